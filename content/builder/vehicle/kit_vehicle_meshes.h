#pragma once
// The low-poly bodies of the race kit's vehicles, in the vehicle's local
// frame (x right, y up, z forward; y = 0 is the ground under the wheels at
// rest):
// - a closed-wheel rally-style car: painted lower body, cabin with glass,
//   bumpers, lights, rear spoiler;
// - a motorbike: painted tank and fairing, seat, frame, forks, exhaust, and
//   a rider (helmet, torso, arms, legs) in the leaning chassis, with the
//   handlebars apart so they can turn.
// Wheels are cylinders about x centred on their origin. Painted parts are
// white, coloured by the body material; the rest carries vertex colours.
#include "content/builder/vehicle/vehicle_data.h"
#include "engine/scene/mesh.h"

namespace content {

struct KitCarShape {
  float frontZ = 1.3f, rearZ = -1.3f, halfTrack = 0.8f;
  float wheelRadius = 0.34f;
  float wheelCentreY = 0.34f;  // above the ground at rest
  FormulaCarLook look;         // body, accent, helmet and rim colours
};

struct KitCarMeshes {
  engine::MeshPtr paint, details, wheel, rim, brakeLights;
};
KitCarMeshes BuildKitCarMeshes(const KitCarShape& shape);

struct MotorbikeShape {
  float frontZ = 0.75f, rearZ = -0.7f;
  float wheelRadius = 0.32f;
  float wheelCentreY = 0.32f;
  FormulaCarLook look;
};

struct MotorbikeMeshes {
  engine::MeshPtr paint, details, rider, handlebars, wheel, rim, brakeLight;
};
MotorbikeMeshes BuildMotorbikeMeshes(const MotorbikeShape& shape);

}  // namespace content
