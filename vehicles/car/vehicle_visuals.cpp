/*
 * Decides afresh on each call whether the visual parts are posed.
 */
#include "vehicles/car/vehicle_visuals.h"

#include "engine/render/renderer.h"

bool VehicleVisuals::Posed() { return poseWithoutRenderer || engine::Renderer::Instance() != nullptr; }
