/*
 * Fills a vehicle's tuning record from one JSON object, all or nothing. Values are read into a
 * copy of the caller's record, so absent keys keep what was there, and the copy replaces the
 * original only once the fields and the check between the two rpm limits have passed. Numbers,
 * switches and clip names come from the header's field lists, while tables, enumerations and the
 * layer list have readers of their own. Errors gather in the shared reader, whose state decides
 * the outcome.
 */
#include "vehicles/car/car_tuning.h"

#include <nlohmann/json.hpp>

#include "content/builder/common/json_fields.h"

namespace {

using content::Json;
using content::JsonFields;

// One line of the field list, by the field's type.
void ReadField(JsonFields& f, std::string_view key, float& out, double lo, double hi) {
  f.Read(key, out, static_cast<float>(lo), static_cast<float>(hi));
}
void ReadField(JsonFields& f, std::string_view key, int& out, double lo, double hi) {
  f.Read(key, out, static_cast<int>(lo), static_cast<int>(hi));
}
// The 0 and 1 on a switch's line only fill the macro's range columns, so they are ignored.
void ReadField(JsonFields& f, std::string_view key, bool& out, double, double) { f.Read(key, out); }

// A speed in km/h in the gear tables and curves.
constexpr float kMaxTableSpeed = 1000.0f;

// Collects into a local list first, so a bad entry halfway through leaves `out` as it was.
void ReadSpeedList(JsonFields& f, std::string_view key, std::vector<float>& out) {
  const Json* list = f.Array(key);
  if (!list) return;
  std::vector<float> values;
  for (const auto& v : *list) {
    if (!v.is_number()) return f.Fail(key, "expected a list of numbers");
    const double d = v.get<double>();
    // The negated range test also refuses NaN, which fails both comparisons.
    if (!(d >= 0.0 && d <= kMaxTableSpeed)) return f.Fail(key, "a speed must lie in 0 .. 1000");
    values.push_back(static_cast<float>(d));
  }
  out = std::move(values);
}

// [[[speed, multiplier], ...] per gear]
void ReadCurves(JsonFields& f, std::string_view key, std::vector<TorqueCurve>& out) {
  const Json* gears = f.Array(key);
  if (!gears) return;
  std::vector<TorqueCurve> curves;
  for (const auto& gear : *gears) {
    if (!gear.is_array()) return f.Fail(key, "expected a list of [speed, multiplier] lists");
    std::vector<CurveKey> keys;
    for (const auto& k : gear) {
      // The array and size tests must come before k[0] and k[1] are touched; the || chain stops at
      // the first failure.
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
        return f.Fail(key, "expected [speed, multiplier] keys");
      const double speed = k[0].get<double>(), multiplier = k[1].get<double>();
      if (!(speed >= 0.0 && speed <= kMaxTableSpeed) || !(multiplier >= 0.0 && multiplier <= 10.0))
        return f.Fail(key, "a key's speed must lie in 0 .. 1000 and its multiplier in 0 .. 10");
      keys.push_back({static_cast<float>(speed), static_cast<float>(multiplier)});
    }
    curves.emplace_back(std::move(keys));
  }
  out = std::move(curves);
}

// Names are joined by OR, so their order and repeats make no difference; an empty list gives mask
// 0.
void ReadLayerMask(JsonFields& f, std::string_view key, uint32_t& out) {
  const Json* list = f.Array(key);
  if (!list) return;
  uint32_t mask = 0;
  for (const auto& v : *list) {
    if (!v.is_string()) return f.Fail(key, "expected a list of layer names");
    const int layer = engine::Layers::NameToLayer(v.get<std::string>());
    if (layer < 0) return f.Fail(key, "unknown layer \"" + v.get<std::string>() + "\"");
    mask |= engine::Layers::Mask(layer);
  }
  out = mask;
}

}  // namespace

void ReadCarTuning(content::JsonReader& reader, const nlohmann::json& object,
                   const std::string& path, VexaCarTuning& out) {
  VexaCarTuning t = out;
  JsonFields f(reader, object, path);
// The key text and the member come from the same macro argument, so they cannot drift apart; the
// member's type picks the ReadField overload.
#define VEXA_TUNING_READ(type, name, value, lo, hi) ReadField(f, #name, t.name, lo, hi);
  VEXA_CAR_TUNING_NUMBERS(VEXA_TUNING_READ)
#undef VEXA_TUNING_READ
#define VEXA_TUNING_READ_CLIP(name, value) f.Read(#name, t.name);
  VEXA_CAR_TUNING_CLIPS(VEXA_TUNING_READ_CLIP)
#undef VEXA_TUNING_READ_CLIP
  f.ReadEnum("_wheelTypeChoise", t._wheelTypeChoise, &WheelTypeFromName);
  f.ReadEnum("steeringWheelRotateAround", t.steeringWheelRotateAround,
             &SteeringWheelRotateAroundFromName);
  ReadCurves(f, "engineTorqueCurve", t.engineTorqueCurve);
  ReadSpeedList(f, "maxSpeedForGear", t.maxSpeedForGear);
  ReadSpeedList(f, "targetSpeedForGear", t.targetSpeedForGear);
  ReadLayerMask(f, "damageFilter", t.damageFilter);
  f.ReadEnum("audioType", t.audioType, &AudioTypeFromName);
  // Must follow the last read, since a key not asked for by then counts as unknown.
  f.Finish();
  if (!reader.ok()) return;
  // Checked on the merged record: with the default maximum of 7000, a file that sets only
  // minEngineRPM to 8000 is refused.
  if (!(t.minEngineRPM < t.maxEngineRPM))
    return f.Fail("maxEngineRPM", "must be above minEngineRPM");
  out = std::move(t);
}
