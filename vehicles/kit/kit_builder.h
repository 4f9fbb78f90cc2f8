#pragma once
// A drivable race-kit vehicle made in code. The root (layer "Vehicle")
// carries the Rigidbody and the controller (Car_Controller, or
// Motorbike_Controller with a BikeControl); a child "Body" the box
// collider; "Wheels" the wheel objects (FL, FR, RL, RR for the car; Front,
// Rear for the bike), each with an engine::WheelCollider and a Wheels;
// "BrakeLights" (hidden until braking), "Nitro" (its flame particles),
// "EngineSound" and "NitroSound" with their sources; "WheelModels" empty
// placeholders the content builder fills with meshes; and on the bike a
// "Chassis" (the leaning body and rider) with its "Handlebars".
// Dimensions, wheels and tuning come from a blueprint, which a vehicle
// file's "vehicle" object fills (keys as the field names below).
#include <string>

#include "content/builder/common/json_reader.h"
#include "engine/math/quaternion.h"
#include "engine/physics/wheel_collider.h"
#include "vehicles/car/load_status.h"
#include "vehicles/kit/kit_tuning.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

enum class KitKind { Car, Motorbike };

struct KitBodyLayout {
  float mass = 1200.0f;  // kg
  float drag = 0.01f;
  float angularDrag = 0.0f;
  engine::Vector3 size{1.8f, 0.7f, 4.0f};            // box collider, m
  engine::Vector3 colliderCenter{0.0f, 0.8f, 0.0f};  // local to the root
};

struct KitWheelLayout {
  float radius = 0.34f;
  float suspensionDistance = 0.2f;
  float targetPosition = 0.5f;
  float forceAppPointDistance = 0.1f;
  // Wheel object positions (the suspension top), local to the root. A
  // motorbike's wheels sit on the centre line (halfTrack unused).
  float frontZ = 1.3f, rearZ = -1.3f, halfTrack = 0.8f, mountY = 0.55f;
  engine::WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  engine::WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
};

struct KitBlueprint {
  std::string name = "Kit Car";
  std::string tag = "Untagged";
  KitKind kind = KitKind::Car;
  KitTuning tuning;
  KitBodyLayout body;
  KitWheelLayout wheels;
};

// Defaults of each family (a test car and a test motorbike on flat ground).
KitBlueprint KitCarBlueprint();
KitBlueprint KitMotorbikeBlueprint();

// {"tuning": {...}, "body": {...}, "wheels": {...}} at `path` of `file`.
// The kind comes from the caller (the vehicle file's "controller"); absent
// keys keep `out`'s values, unknown keys and values out of range fail
// naming the field, leaving `out` as it was.
LoadStatus ReadKitBlueprint(const content::Json& object, const std::string& file,
                            const std::string& path, KitBlueprint& out);

// Builds the vehicle at the pose; assembled inactive, then activated (when
// `active`) so the controller wakes with its wheels in place.
engine::GameObject* BuildKitVehicle(engine::Scene& scene, const KitBlueprint& blueprint,
                                    const engine::Vector3& position = engine::Vec3::zero,
                                    const engine::Quaternion& rotation = engine::Quat::identity,
                                    bool active = true);
