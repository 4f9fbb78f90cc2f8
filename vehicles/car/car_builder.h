#pragma once
// A complete drivable car made in code: the root carries the body
// (Rigidbody) and the controller, a child "Body" the box collider, a child
// "COM" the centre of mass, and "Wheels" four children (front-left,
// front-right, rear-left, rear-right) each with a physics wheel and a
// Vexa_WheelCollider. Dimensions, wheels and tuning come from a blueprint,
// which a vehicle's JSON can fill (keys as the field names below).
#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/wheel_collider.h"
#include "vehicles/car/car_tuning.h"
#include "vehicles/car/load_status.h"
#include "vehicles/car/vexa_wheel_collider.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

struct CarBodyLayout {
  float mass = 1350.0f;  // kg
  float drag = 0.05f;
  float angularDrag = 0.05f;
  engine::Vector3 size{1.8f, 0.6f, 4.2f};             // box collider, m
  engine::Vector3 colliderCenter{0.0f, 0.75f, 0.0f};  // local to the root
  engine::Vector3 centerOfMass{0.0f, 0.35f, 0.0f};    // the "COM" child, local
};

struct CarWheelLayout {
  float radius = 0.34f;             // m
  float mass = 20.0f;               // kg (body mass / 20 with fixed wheel colliders)
  float suspensionDistance = 0.2f;  // m of travel
  float spring = 35000.0f;          // N/m
  float damper = 3500.0f;           // N·s/m
  float targetPosition = 0.5f;
  float forceAppPointDistance = 0.1f;  // m
  float wheelDampingRate = 1.0f;
  // Wheel object positions (the top of the suspension), local to the root.
  float frontZ = 1.35f, rearZ = -1.3f, halfTrack = 0.78f, mountY = 0.55f;
  engine::WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  engine::WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  VexaWheelTuning tuning;
};

struct VexaCarBlueprint {
  std::string name = "Vexa Car";
  std::string tag = "Untagged";
  VexaCarTuning tuning;
  CarBodyLayout body;
  CarWheelLayout wheels;
};

// A ready tuned car for tests and demos: the defaults with four-wheel drive
// and 3000 N·m, enough to reach the 220 km/h top speed against the
// gearbox's body drag. (A template left silent gets the plain defaults.)
VexaCarBlueprint TestCarBlueprint();

// {"name", "tag", "tuning": {...}, "body": {...}, "wheels": {... "forwardFriction": {...}}},
// the object at `path` of the content file `file` ("vehicle" in a vehicle
// file). Absent keys keep `out`'s values; unknown keys, wrong types and
// values outside their ranges fail naming the file and the field
// ("vehicle.body.mass"), and leave `out` as it was.
LoadStatus ReadCarBlueprint(const nlohmann::json& object, const std::string& file,
                            const std::string& path, VexaCarBlueprint& out);
// The same from a file's text, the blueprint at its top level.
LoadStatus LoadCarBlueprint(const std::string& text, const std::string& file,
                            VexaCarBlueprint& out);

// Builds the car in `scene` at the pose. The hierarchy is assembled inactive
// and then activated (when `active`), so the controller wakes up with its
// wheels in place. In the templates scene nothing wakes until Instantiate.
engine::GameObject* BuildVexaCar(engine::Scene& scene, const VexaCarBlueprint& blueprint,
                                 const engine::Vector3& position = engine::Vec3::zero,
                                 const engine::Quaternion& rotation = engine::Quat::identity,
                                 bool active = true);
