/*
 * Supplies the motorbike's default settings and overrides a vehicle's settings from a JSON object,
 * with a range check on each number. The values are read into a working copy of the caller's
 * tuning, and one reader collects the errors of the whole object. The caller's tuning is replaced
 * only if that reader ends without an error. Callers therefore fill the tuning with the right
 * family's defaults before reading.
 */
#include "vehicles/kit/kit_tuning.h"

#include "content/builder/common/json_fields.h"

namespace {

// Names must match exactly, case included: "rwd" gives nullopt, as does any other unknown name.
std::optional<Propulsion> PropulsionFromName(std::string_view name) {
  if (name == "RWD") return Propulsion::RWD;
  if (name == "FWD") return Propulsion::FWD;
  if (name == "AWD") return Propulsion::AWD;
  return std::nullopt;
}

std::optional<SpeedUnit> SpeedUnitFromName(std::string_view name) {
  if (name == "MPH") return SpeedUnit::MPH;
  if (name == "KPH") return SpeedUnit::KPH;
  return std::nullopt;
}

}  // namespace

// Fields not assigned here keep the struct's initialisers, which are also the car's defaults:
// topSpeed stays 150 and maxSteerAngle 30. A new field whose initialiser suits only the car needs
// a line here.
KitTuning KitTuning::MotorbikeDefaults() {
  KitTuning t;
  t.engineTorque = 1000.0f;
  t.brakeTorque = 1000.0f;
  t.boost = 2000.0f;
  t.brakeForce = 8000.0f;
  t.downforce = 100.0f;
  t.steerHelper = 0.5f;
  t.traction = 0.5f;
  t.maxReverseSpeed = 10.0f;
  t.antiRollAmount = 0.0f;
  t.handbrakeTourque = 0.0f;
  return t;
}

LoadStatus ReadKitTuning(const content::Json& object, const std::string& file,
                         const std::string& path, KitTuning& out) {
  content::JsonReader reader(file);
  KitTuning t = out;
  content::JsonFields f(reader, object, path);
  f.ReadEnum("_propulsion", t._propulsion, &PropulsionFromName);
  f.ReadEnum("_speedUnit", t._speedUnit, &SpeedUnitFromName);
  f.Read("engineTorque", t.engineTorque, 0.0f, 100000.0f);
  f.Read("brakeTorque", t.brakeTorque, 0.0f, 100000.0f);
  f.Read("handbrakeTourque", t.handbrakeTourque, 0.0f, 100000.0f);
  f.Read("maxSteerAngle", t.maxSteerAngle, 0.0f, 80.0f);
  f.Read("maxSteerAngleAtHighSpeed", t.maxSteerAngleAtHighSpeed, 0.0f, 80.0f);
  // The lower bound of 1 keeps topSpeed usable as a divisor in the steering rule.
  f.Read("topSpeed", t.topSpeed, 1.0f, 1000.0f);
  f.Read("boost", t.boost, 0.0f, 100000.0f);
  f.Read("maxReverseSpeed", t.maxReverseSpeed, 0.0f, 1000.0f);
  f.Read("brakeForce", t.brakeForce, 0.0f, 1000000.0f);
  f.Read("numberOfGears", t.numberOfGears, 1, 20);
  f.Read("antiRollAmount", t.antiRollAmount, 0.0f, 1000000.0f);
  f.Read("downforce", t.downforce, 0.0f, 100000.0f);
  f.Read("steerHelper", t.steerHelper, 0.0f, 1.0f);
  f.Read("traction", t.traction, 0.0f, 10.0f);
  f.Read("forwardSlipLimit", t.forwardSlipLimit, 0.0f, 10.0f);
  f.Read("sidewaySlipLimit", t.sidewaySlipLimit, 0.0f, 10.0f);
  f.Read("centerOfMass", t.centerOfMass, -10.0f, 10.0f);
  f.Read("enableSlipstream", t.enableSlipstream);
  f.Read("slipstreamRayHeight", t.slipstreamRayHeight, -10.0f, 10.0f);
  f.Read("slipstreamRayLength", t.slipstreamRayLength, 0.0f, 500.0f);
  f.Read("slipstreamStrength", t.slipstreamStrength, 0.0f, 100.0f);
  f.Read("enableNitro", t.enableNitro);
  f.Read("nitroStrength", t.nitroStrength, 0.0f, 100.0f);
  f.Read("addedNitroSpeed", t.addedNitroSpeed, 0.0f, 500.0f);
  f.Read("nitroAddedSpeed", t.nitroAddedSpeed, 0.0f, 500.0f);
  f.Read("nitroRegenerationRate", t.nitroRegenerationRate, 0.0f, 10.0f);
  f.Read("nitroDepletionRate", t.nitroDepletionRate, 0.0f, 10.0f);
  f.Read("leanAmount", t.leanAmount, 0.0f, 1000.0f);
  f.Read("maxLeanAngle", t.maxLeanAngle, 0.0f, 89.0f);
  f.Read("leanDamping", t.leanDamping, 0.0f, 100.0f);
  f.Read("engineSound", t.engineSound);
  f.Read("nitroSound", t.nitroSound);
  f.Read("crashSounds", t.crashSounds);
  f.Read("skidSound", t.skidSound);
  f.Finish();
  if (!reader.ok()) return LoadStatus::Of(reader);
  // This single assignment makes the load all or nothing; reading straight into `out` would leave
  // it half changed after an error.
  out = t;
  return LoadStatus::Ok();
}
