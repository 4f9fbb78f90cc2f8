#pragma once
// A car's lamps: dark lenses at the front of the sidepods and on the tail
// (always drawn), and the "Lamps Lit" group, inactive until the race's
// environment lights the cars (CarLamps): two headlight spots that throw
// light on the road ahead, and glowing head and tail lenses over the dark
// ones.
#include "content/builder/vehicle/formula_car_mesh.h"
#include "engine/scene/scene.h"

namespace content {

void AddVehicleLamps(engine::Scene& scene, engine::GameObject* root,
                     const FormulaCarMeshes& meshes);

}  // namespace content
