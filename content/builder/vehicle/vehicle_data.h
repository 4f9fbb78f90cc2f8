#pragma once
// A vehicle as written in content/vehicles/<id>.json: its name (the unlock
// key), resource name, the look of its low-poly formula-car body, and the
// "vehicle" object: the physics and controller blueprint read by the car
// builder (vehicles/car/car_builder.h: "tuning", "body", "wheels").
// docs/content.md describes the format.
#include <string>

#include "content/builder/common/json_reader.h"
#include "engine/scene/mesh.h"

namespace content {

struct FormulaCarLook {
  engine::Color body{0.8f, 0.1f, 0.1f, 1.0f};
  engine::Color accent{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color helmet{1.0f, 0.85f, 0.0f, 1.0f};
  engine::Color rims{0.15f, 0.15f, 0.15f, 1.0f};
  float noseLength = 1.1f;      // m ahead of the front axle to the nose tip
  float sidepodWidth = 0.45f;   // m each side of the tub
  float rearWingWidth = 1.0f;   // m
  float frontWingWidth = 1.8f;  // m
  float airboxHeight = 0.35f;   // m above the tub
  float tyreWidth = 0.32f;      // m, front; the rear tyres are 25 % wider
  int number = 1;               // race number shown on the nose and the engine cover
};

struct VehicleData {
  std::string file;
  std::string id;            // file name without extension
  std::string name;          // display name and unlock key, e.g. "Formula Car 1"
  std::string resourceName;  // stored as "PlayerVehicle" when a race starts
  FormulaCarLook look;
  // Which controller drives it: "Vexa_CarControllerV3" (the formula cars,
  // the default), or the race kit's "Car_Controller" or
  // "Motorbike_Controller"; the "vehicle" object is that builder's blueprint.
  std::string controller = "Vexa_CarControllerV3";
  Json vehicle;  // the builder's blueprint object
  bool isKitVehicle() const { return controller != "Vexa_CarControllerV3"; }
};

Loaded<VehicleData> ReadVehicleData(const std::string& path);
Loaded<VehicleData> ParseVehicleData(const Json& json, const std::string& file,
                                     const std::string& id);

// "#RRGGBB" to a colour; nothing for any other text.
std::optional<engine::Color> ParseHexColor(const std::string& text);

}  // namespace content
