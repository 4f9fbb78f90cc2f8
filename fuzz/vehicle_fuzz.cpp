// A vehicle file: its name, look and car blueprint (tuning, body, wheels),
// read as the game reads it before it builds the car.
#include <string>

#include "content/builder/vehicle/vehicle_data.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"
#include "vehicles/car/car_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  content::Loaded<content::Json> json = content::ParseJsonText(text, "vehicle.json");
  if (!json) return 0;
  content::Loaded<content::VehicleData> vehicle =
      content::ParseVehicleData(json.value(), "vehicle.json", "vehicle");
  if (!vehicle) return 0;
  VexaCarBlueprint blueprint;
  (void)ReadCarBlueprint(vehicle.value().vehicle, "vehicle.json", "vehicle", blueprint);
  return 0;
}
