#pragma once
// A vehicle of the catalogue built into a template: a hierarchy in the
// templates scene (outside any running scene) that the race copies with
// engine::Instantiate. The root "Formula Car N" carries the Rigidbody, the
// Vexa_CarControllerV3 (held: canControl false until the race releases it),
// Statistics (racerDetails.vehicleName = the name) and ProgressTracker;
// colliders sit on child objects ("Body", "NoseCollider", ...), the four
// wheels under "Wheels", the painted body under "Model" (the controller's
// leaning chassis) and the wheel models under "WheelModels".
//
// The player's template is tagged "Player"; an opponent's carries a
// Vexa_AICarController.
#include <optional>
#include <string>

#include "content/builder/catalogue/content_catalogue.h"
#include "content/builder/common/load_error.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"

namespace content {

enum class VehicleRole { Player, Opponent };

// The two materials the garage recolours: the body paint and the rims.
struct VehicleMaterials {
  engine::MaterialPtr body;
  engine::MaterialPtr rims;
  static VehicleMaterials Stock(const FormulaCarLook& look, const std::string& name);
};

// The car builder's verdict on the vehicle's "vehicle" object, naming the
// file; nothing when it reads.
std::optional<LoadError> CheckVehicleBlueprint(const CatalogueVehicle& vehicle);

// Builds the template in `scene` (normally the templates scene). Fails
// with the car builder's message, naming the file, when the "vehicle"
// object does not read.
Loaded<engine::GameObject*> BuildVehicleTemplate(engine::Scene& scene,
                                                 const CatalogueVehicle& vehicle, VehicleRole role,
                                                 const VehicleMaterials& materials);

}  // namespace content
