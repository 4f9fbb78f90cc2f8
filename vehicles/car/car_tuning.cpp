/*
 * Reads one vehicle's tuning record from JSON by handing a single JsonFieldReader through a long
 * run of keyed reads, each filling a field of a working copy. The three helpers here cover shapes
 * the reader has no method for: number lists, per-gear torque curves and layer masks. Errors
 * collect in the reader rather than stopping the run, so the outcome is known only when Finish is
 * called after the last read. The caller's record is replaced in one move at the end, so a failed
 * load leaves it as it was.
 */
#include "vehicles/car/car_tuning.h"

#include <nlohmann/json.hpp>

#include "vehicles/car/json_fields.h"

namespace {

// An absent key leaves `out` alone, while an empty list in the JSON replaces it with an empty
// vector.
void ReadFloatList(JsonFieldReader& r, std::string_view key, std::vector<float>& out) {
  const nlohmann::json* list = r.Array(key);
  if (!list) return;
  // Values gather in a local vector, so a bad element halfway through leaves `out` untouched.
  std::vector<float> values;
  for (const auto& v : *list) {
    if (!v.is_number()) return r.Fail(key, "expected a list of numbers");
    values.push_back(v.get<float>());
  }
  out = std::move(values);
}

// [[[speed, multiplier], ...] per gear]
void ReadCurves(JsonFieldReader& r, std::string_view key, std::vector<TorqueCurve>& out) {
  const nlohmann::json* gears = r.Array(key);
  if (!gears) return;
  // The outer list has one entry per gear, each a list of pairs: [[[0, 2], [40, 0]], [[0, 1]]]
  // gives two curves, the first with two keys and the second with one. Nothing here compares the
  // number of curves with totalGears.
  std::vector<TorqueCurve> curves;
  for (const auto& gear : *gears) {
    if (!gear.is_array()) return r.Fail(key, "expected a list of [speed, multiplier] lists");
    std::vector<CurveKey> keys;
    for (const auto& k : gear) {
      // The size test comes before k[0] and k[1] are touched, because indexing past the end of a
      // const JSON array is undefined behaviour.
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
        return r.Fail(key, "expected [speed, multiplier] keys");
      keys.push_back({k[0].get<float>(), k[1].get<float>()});
    }
    curves.emplace_back(std::move(keys));
  }
  out = std::move(curves);
}

// Turns a list of layer names into a bit mask. The list replaces the previous mask instead of
// adding to it, so a template has to name every layer it wants.
void ReadLayerMask(JsonFieldReader& r, std::string_view key, uint32_t& out) {
  const nlohmann::json* list = r.Array(key);
  if (!list) return;
  // Starting from 0 means an empty list yields a mask with no layers, unlike an absent key, which
  // keeps the mask `out` came in with.
  uint32_t mask = 0;
  for (const auto& v : *list) {
    if (!v.is_string()) return r.Fail(key, "expected a list of layer names");
    const int layer = engine::Layers::NameToLayer(v.get<std::string>());
    // A name the layer table doesn't know is an error, so a misspelt layer stops the load instead
    // of quietly dropping out of the mask.
    if (layer < 0) return r.Fail(key, "unknown layer \"" + v.get<std::string>() + "\"");
    // Masks are combined with OR, so naming a layer twice changes nothing.
    mask |= engine::Layers::Mask(layer);
  }
  out = mask;
}

}  // namespace

// `out` is both input and output: its values on entry are the defaults for absent keys. Calling
// this twice on one record therefore layers the second object over the first.
LoadStatus ReadCarTuning(const nlohmann::json& object, const std::string& where,
                         VexaCarTuning& out) {
  // All reads go to this copy. On any error return below, `out` still holds its old values, even
  // if many keys had been read by then.
  VexaCarTuning t = out;
  JsonFieldReader r(object, where);
  // The string key is what the JSON must contain. A new field needs its own read in this block,
  // before Finish, or a template that sets it is rejected for an unknown key.
  r.ReadEnum("_wheelTypeChoise", t._wheelTypeChoise, &WheelTypeFromName);
  r.Read("biasedWheelTorque", t.biasedWheelTorque);
  r.Read("applyEngineTorqueToExtraRearWheelColliders", t.applyEngineTorqueToExtraRearWheelColliders);
  r.ReadEnum("steeringWheelRotateAround", t.steeringWheelRotateAround,
             &SteeringWheelRotateAroundFromName);
  r.Read("steeringWheelAngleMultiplier", t.steeringWheelAngleMultiplier);
  r.Read("chassisVerticalLean", t.chassisVerticalLean);
  r.Read("chassisHorizontalLean", t.chassisHorizontalLean);
  r.Read("engineTorque", t.engineTorque);
  r.Read("brakeTorque", t.brakeTorque);
  r.Read("minEngineRPM", t.minEngineRPM);
  r.Read("maxEngineRPM", t.maxEngineRPM);
  r.Read("engineInertia", t.engineInertia);
  r.Read("useRevLimiter", t.useRevLimiter);
  r.Read("useExhaustFlame", t.useExhaustFlame);
  r.Read("autoGenerateGearCurves", t.autoGenerateGearCurves);
  r.Read("autoGenerateTargetSpeedsForChangingGear", t.autoGenerateTargetSpeedsForChangingGear);
  // The tables are read whether or not the auto-generate flags above are on; this function doesn't
  // check the two against each other.
  ReadCurves(r, "engineTorqueCurve", t.engineTorqueCurve);
  ReadFloatList(r, "maxSpeedForGear", t.maxSpeedForGear);
  ReadFloatList(r, "targetSpeedForGear", t.targetSpeedForGear);
  r.Read("steerAngle", t.steerAngle);
  r.Read("highspeedsteerAngle", t.highspeedsteerAngle);
  r.Read("highspeedsteerAngleAtspeed", t.highspeedsteerAngleAtspeed);
  r.Read("antiRollFrontHorizontal", t.antiRollFrontHorizontal);
  r.Read("antiRollRearHorizontal", t.antiRollRearHorizontal);
  r.Read("antiRollVertical", t.antiRollVertical);
  r.Read("maxspeed", t.maxspeed);
  r.Read("useFuelConsumption", t.useFuelConsumption);
  r.Read("fuelTankCapacity", t.fuelTankCapacity);
  r.Read("fuelTank", t.fuelTank);
  r.Read("fuelConsumptionRate", t.fuelConsumptionRate);
  r.Read("useEngineHeat", t.useEngineHeat);
  r.Read("engineHeat", t.engineHeat);
  r.Read("engineCoolingWaterThreshold", t.engineCoolingWaterThreshold);
  r.Read("engineHeatRate", t.engineHeatRate);
  r.Read("engineCoolRate", t.engineCoolRate);
  r.Read("totalGears", t.totalGears);
  r.Read("gearShiftingDelay", t.gearShiftingDelay);
  r.Read("gearShiftingThreshold", t.gearShiftingThreshold);
  r.Read("clutchInertia", t.clutchInertia);
  r.Read("useClutchMarginAtFirstGear", t.useClutchMarginAtFirstGear);
  r.Read("semiAutomaticGear", t.semiAutomaticGear);
  r.Read("permanentGas", t.permanentGas);
  r.Read("ABS", t.ABS);
  r.Read("TCS", t.TCS);
  r.Read("ESP", t.ESP);
  r.Read("steeringHelper", t.steeringHelper);
  r.Read("tractionHelper", t.tractionHelper);
  r.Read("ABSThreshold", t.ABSThreshold);
  r.Read("TCSStrength", t.TCSStrength);
  r.Read("ESPThreshold", t.ESPThreshold);
  r.Read("ESPStrength", t.ESPStrength);
  r.Read("steerHelperLinearVelStrength", t.steerHelperLinearVelStrength);
  r.Read("steerHelperAngularVelStrength", t.steerHelperAngularVelStrength);
  r.Read("tractionHelperStrength", t.tractionHelperStrength);
  r.Read("applyCounterSteering", t.applyCounterSteering);
  r.Read("counterSteeringFactor", t.counterSteeringFactor);
  r.Read("useNOS", t.useNOS);
  r.Read("NoS", t.NoS);
  r.Read("NoSConsumption", t.NoSConsumption);
  r.Read("NoSRegenerateTime", t.NoSRegenerateTime);
  r.Read("useTurbo", t.useTurbo);
  r.Read("useDamage", t.useDamage);
  ReadLayerMask(r, "damageFilter", t.damageFilter);
  r.Read("minimumCollisionForce", t.minimumCollisionForce);
  r.Read("damageMultiplier", t.damageMultiplier);
  r.Read("maximumContactSparkle", t.maximumContactSparkle);
  r.ReadEnum("audioType", t.audioType, &AudioTypeFromName);
  r.Read("engineClipHigh", t.engineClipHigh);
  r.Read("engineClipMed", t.engineClipMed);
  r.Read("engineClipLow", t.engineClipLow);
  r.Read("engineClipIdle", t.engineClipIdle);
  r.Read("engineClipHighOff", t.engineClipHighOff);
  r.Read("engineClipMedOff", t.engineClipMedOff);
  r.Read("engineClipLowOff", t.engineClipLowOff);
  r.Read("engineStartClip", t.engineStartClip);
  r.Read("reversingClip", t.reversingClip);
  r.Read("windClip", t.windClip);
  r.Read("brakeClip", t.brakeClip);
  r.Read("NOSClip", t.NOSClip);
  r.Read("turboClip", t.turboClip);
  r.Read("minEngineSoundPitch", t.minEngineSoundPitch);
  r.Read("maxEngineSoundPitch", t.maxEngineSoundPitch);
  r.Read("minEngineSoundVolume", t.minEngineSoundVolume);
  r.Read("maxEngineSoundVolume", t.maxEngineSoundVolume);
  // Must follow the last read, since Finish treats any key not yet asked for as unknown. It also
  // comes ahead of the range checks, so a wrong type is reported before a bad value.
  if (LoadStatus s = r.Finish(); !s) return s;
  // The check runs on the merged value, so an out-of-range number already in `out` fails too, even
  // when the JSON leaves the key out. Both 0 and 64 are accepted.
  if (t.maximumContactSparkle < 0 || t.maximumContactSparkle > 64)
    return LoadStatus::Fail(where + ": key \"maximumContactSparkle\": must be 0..64");
  // Zero passes; only values below it are refused.
  if (t.maxspeed < 0.0f) return LoadStatus::Fail(where + ": key \"maxspeed\": must not be negative");
  out = std::move(t);
  return LoadStatus::Ok();
}
