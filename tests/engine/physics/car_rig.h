#pragma once
// A 1,200 kg four-wheel test car: a root with the Rigidbody, the chassis box
// on a child object (off the road), and four wheel objects. At rest on flat
// ground at height 0 the root sits at kRestHeight.
#include <array>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/game_object.h"

namespace test {

struct CarRig {
  static constexpr float kMass = 1200.0f;
  static constexpr float kRadius = 0.35f;
  static constexpr float kTravel = 0.3f;
  static constexpr float kTarget = 0.5f;
  static constexpr float kHalfTrack = 0.8f;
  static constexpr float kHalfBase = 1.3f;
  // Wheel tops at the root's height: contact + radius + extension at rest.
  static constexpr float kRestHeight = kRadius + kTravel * (1.0f - kTarget);

  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::BoxCollider* chassis = nullptr;
  std::array<engine::WheelCollider*, 4> wheels{};  // FL, FR, RL, RR

  engine::WheelCollider* frontLeft() const { return wheels[0]; }
  engine::WheelCollider* rearLeft() const { return wheels[2]; }

  void SetMotor(float front, float rear) {
    wheels[0]->motorTorque = wheels[1]->motorTorque = front;
    wheels[2]->motorTorque = wheels[3]->motorTorque = rear;
  }
  void SetBrake(float torque) {
    for (auto* w : wheels) w->brakeTorque = torque;
  }
  void SetSteer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  float speed() const { return engine::Vec3::Magnitude(body->velocity()); }
  float forwardSpeed() const {
    return engine::Vec3::Dot(body->velocity(), root->transform()->forward());
  }
};

inline CarRig BuildCarRig(const engine::Vector3& position, const char* name = "Car") {
  using namespace engine;
  CarRig rig;
  rig.root = GameObject::Create(name);
  rig.root->transform()->SetPosition(position);
  rig.body = rig.root->AddComponent<Rigidbody>();
  rig.body->mass = CarRig::kMass;
  GameObject* chassis = GameObject::Create("Chassis");
  chassis->transform()->SetParent(rig.root->transform(), false);
  chassis->transform()->SetLocalPosition({0.0f, 0.2f, 0.0f});
  rig.chassis = chassis->AddComponent<BoxCollider>();
  rig.chassis->size = {1.8f, 0.6f, 4.2f};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  const Vector3 spots[4] = {{-CarRig::kHalfTrack, 0.0f, CarRig::kHalfBase},
                            {CarRig::kHalfTrack, 0.0f, CarRig::kHalfBase},
                            {-CarRig::kHalfTrack, 0.0f, -CarRig::kHalfBase},
                            {CarRig::kHalfTrack, 0.0f, -CarRig::kHalfBase}};
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create(names[i]);
    w->transform()->SetParent(rig.root->transform(), false);
    w->transform()->SetLocalPosition(spots[i]);
    WheelCollider* wc = w->AddComponent<WheelCollider>();
    wc->radius = CarRig::kRadius;
    wc->suspensionDistance = CarRig::kTravel;
    wc->suspensionSpring.targetPosition = CarRig::kTarget;
    wc->mass = 20.0f;
    rig.wheels[static_cast<size_t>(i)] = wc;
  }
  return rig;
}

// Puts the rig's parts (not its root) on `layer`, as the race does to a
// knocked-out racer.
inline void SetPartsLayer(const CarRig& rig, int layer) {
  for (engine::Transform* child : rig.root->transform()->children())
    child->gameObject()->SetLayerRecursively(layer);
}

}  // namespace test
