#pragma once
// A race-kit vehicle of the catalogue (a "Car_Controller" or
// "Motorbike_Controller" file) built into a template: the kit builder's
// vehicle (vehicles/kit/kit_builder.h) with its low-poly body, wheel
// models, brake lights and, on the motorbike, the rider in the leaning
// chassis; Statistics (racerDetails.vehicleName = the name) and
// ProgressTracker on the root. Held on the grid (`controllable` false)
// until the race starts. An opponent's template carries the race's
// OpponentControl (AddRaceKitDriver); the race scenes draw their opponents
// from the formula cars unless a grid is chosen for the race.
#include "content/builder/catalogue/content_catalogue.h"
#include "content/builder/common/load_error.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"

namespace content {

struct VehicleMaterials;

// The kit builder's verdict on the file's "vehicle" object; nothing when it reads.
std::optional<LoadError> CheckKitBlueprint(const CatalogueVehicle& vehicle);

Loaded<engine::GameObject*> BuildKitVehicleTemplate(engine::Scene& scene,
                                                    const CatalogueVehicle& vehicle, bool player,
                                                    const VehicleMaterials& materials);

}  // namespace content
