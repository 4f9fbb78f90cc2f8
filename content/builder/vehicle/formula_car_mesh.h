#pragma once
// The low-poly open-wheel race car of a vehicle: body meshes (front wing,
// nose, tub with the driver's helmet and halo, sidepods, engine cover with
// airbox, rear wing, floor, suspension arms, mirrors and the race number)
// and the wheel meshes, in the vehicle's local frame (x right, y up, z
// forward). Wheels are cylinders about x centred on their origin, so the
// wheel model pivots on its own centre.
#include "content/builder/vehicle/vehicle_data.h"
#include "engine/scene/mesh.h"

namespace content {

struct FormulaCarShape {
  float frontZ = 1.55f, rearZ = -1.45f;  // axle positions, m
  float halfTrack = 0.8f;                // wheel centre to the car's centre line, m
  float wheelCentreY = 0.3f;             // wheel centre height at rest, local
  float wheelRadius = 0.33f;
  FormulaCarLook look;

  float groundY() const { return wheelCentreY - wheelRadius; }
};

struct LocalBox {
  engine::Vector3 center{0.0f};
  engine::Vector3 size{1.0f};
};

struct FormulaCarMeshes {
  engine::MeshPtr body;  // wings, carbon, helmet, number: vertex colours
  engine::MeshPtr
      paint;  // nose, tub, sidepods, cover, endplates: white, coloured by the body material
  engine::MeshPtr frontWheel, rearWheel;  // tyres, vertex colours
  engine::MeshPtr frontRim, rearRim;      // white, coloured by the rim material
  // Collision boxes: the nose, the front wing, the rear wing and a guard
  // across each axle as wide as its wheels (so walls and other cars meet a
  // box before a wheel). Their bottoms stay 18 cm or more above the road,
  // clear of kerbs.
  LocalBox nose;
  LocalBox frontWing;
  LocalBox rearWing;
  LocalBox frontAxle, rearAxle;
  // The tub and sidepods between the axles, and the narrow tail behind.
  LocalBox chassis;
  LocalBox tail;
};

FormulaCarMeshes BuildFormulaCarMeshes(const FormulaCarShape& shape);

}  // namespace content
