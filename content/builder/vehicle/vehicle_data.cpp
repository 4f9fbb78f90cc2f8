/*
 * Turns a vehicle's JSON file into a VehicleData. ReadVehicleData loads the file and passes the
 * parsed JSON to ParseVehicleData, which reads field after field through one JsonReader. Problems
 * are noted in that reader rather than returned on the spot, and its state decides at the end
 * between the error and the finished value.
 */
#include "content/builder/vehicle/vehicle_data.h"

#include <cctype>
#include <filesystem>

namespace content {
namespace {

// An absent or empty colour quietly gives the fallback. Text that is no colour gives it too, but
// also marks the reader as failed, so the whole vehicle is refused later.
engine::Color ReadColor(JsonReader& r, const Json& look, std::string_view key,
                        engine::Color fallback) {
  const std::string path = "look";
  const std::string text = r.StringOr(look, key, path, "");
  if (!r.ok() || text.empty()) return fallback;
  auto c = ParseHexColor(text);
  if (!c) {
    r.Fail(JsonReader::Join(path, key), "expected a colour \"#RRGGBB\", found \"" + text + "\"");
    return fallback;
  }
  return *c;
}

}  // namespace

std::optional<engine::Color> ParseHexColor(const std::string& text) {
  // The length check keeps the index 1 + 2 * i + k, at most 6, inside the text.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    int byte = 0;
    for (int k = 0; k < 2; ++k) {
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a plain char can hold for non-ASCII bytes.
      const char ch =
          static_cast<char>(std::tolower(static_cast<unsigned char>(text[1 + 2 * i + k])));
      int d;
      if (ch >= '0' && ch <= '9')
        d = ch - '0';
      else if (ch >= 'a' && ch <= 'f')
        d = ch - 'a' + 10;
      else
        return std::nullopt;
      // The first digit ends up as the sixteens: for "80" byte goes from 0 to 8 and then to 8 * 16
      // + 0 = 128.
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  // Dividing by 255 maps FF to exactly 1, so "#FF8000" becomes about (1, 0.502, 0). Alpha is
  // always 1.
  return engine::Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, 1.0f};
}

Loaded<VehicleData> ReadVehicleData(const std::string& path) {
  Loaded<Json> json = ReadJsonFile(path);
  if (!json) return json.error();
  // The id is the file name without folder and extension: "vehicles/kart.json" gives "kart".
  return ParseVehicleData(json.value(), path, std::filesystem::path(path).stem().string());
}

Loaded<VehicleData> ParseVehicleData(const Json& j, const std::string& file,
                                     const std::string& id) {
  JsonReader r(file);
  VehicleData v;
  v.file = file;
  v.id = id;
  r.InRange(r.Int(j, "format", ""), 1, 1, "format");
  v.name = r.String(j, "name", "");
  // The check for r.ok() keeps a missing name from being reported as an empty one as well.
  if (r.ok() && v.name.empty()) r.Fail("name", "must not be empty");
  v.resourceName = r.String(j, "resourceName", "");
  if (r.ok() && v.resourceName.empty()) r.Fail("resourceName", "must not be empty");
  v.controller = r.StringOr(j, "controller", "", v.controller);
  if (r.ok() && v.controller != "Vexa_CarControllerV3" && v.controller != "Car_Controller" &&
      v.controller != "Motorbike_Controller")
    r.Fail("controller",
           "expected \"Vexa_CarControllerV3\", \"Car_Controller\" or "
           "\"Motorbike_Controller\", found \"" +
               v.controller + "\"");
  if (const Json* look = r.Object(j, "look", "")) {
    // Each field's current value is passed as its fallback, so an absent key leaves the struct's
    // default. The defaults go through the range checks too and must lie inside them.
    FormulaCarLook& l = v.look;
    l.body = ReadColor(r, *look, "body", l.body);
    l.accent = ReadColor(r, *look, "accent", l.accent);
    l.helmet = ReadColor(r, *look, "helmet", l.helmet);
    l.rims = ReadColor(r, *look, "rims", l.rims);
    l.noseLength = r.InRange(r.FloatOr(*look, "noseLength", "look", l.noseLength), 0.6f, 2.0f,
                             "look.noseLength");
    l.sidepodWidth = r.InRange(r.FloatOr(*look, "sidepodWidth", "look", l.sidepodWidth), 0.2f, 0.7f,
                               "look.sidepodWidth");
    l.rearWingWidth = r.InRange(r.FloatOr(*look, "rearWingWidth", "look", l.rearWingWidth), 0.6f,
                                1.6f, "look.rearWingWidth");
    l.frontWingWidth = r.InRange(r.FloatOr(*look, "frontWingWidth", "look", l.frontWingWidth), 1.0f,
                                 2.4f, "look.frontWingWidth");
    l.airboxHeight = r.InRange(r.FloatOr(*look, "airboxHeight", "look", l.airboxHeight), 0.1f, 0.6f,
                               "look.airboxHeight");
    l.tyreWidth = r.InRange(r.FloatOr(*look, "tyreWidth", "look", l.tyreWidth), 0.15f, 0.5f,
                            "look.tyreWidth");
    l.number = r.InRange(r.IntOr(*look, "number", "look", l.number), 0, 99, "look.number");
  }
  // Kept as raw JSON; nothing inside it is checked here.
  if (const Json* vehicle = r.Object(j, "vehicle", "")) v.vehicle = *vehicle;
  if (!r.ok()) return r.error();
  return v;
}

}  // namespace content
