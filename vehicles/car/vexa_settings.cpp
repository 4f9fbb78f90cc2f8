/*
 * Reads the shared vehicle settings from JSON into a record and holds the single instance. The
 * inline accessor goes through a raw pointer; when that is null it calls Load, which fills the
 * owning slot from the file and sets the pointer. Replacing and resetting also change slot and
 * pointer together, so the accessor does not return a freed record. A read that fails is logged
 * and ends in a record of defaults.
 */
#include "vehicles/car/vexa_settings.h"

#include <memory>

#include "content/builder/common/json_fields.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace {
// An engine context that starts or ends reads the shipped settings again on
// the next use (a test or the garage may have put others in place).
[[maybe_unused]] const bool kSettingsReset =
    engine::EngineContext::RegisterService(&kSettingsReset, &Vexa_Settings::Reset);
}  // namespace

namespace {
constexpr const char* kSettingsFile = "vehicles/vexa_settings.json";
// Owns the instance. A function-local static is built on the first call, so it does not depend on
// the order in which source files are initialised.
std::unique_ptr<Vexa_Settings>& Slot() {
  static std::unique_ptr<Vexa_Settings> instance;
  return instance;
}

Vexa_Settings LoadShipped() {
  Vexa_Settings settings;
  const auto text = engine::Resources::ReadContentFile(kSettingsFile);
  if (!text) {
    engine::Log::Error(std::string("Vehicle settings not found: ") + kSettingsFile +
                       "; using the defaults");
    return settings;
  }
  if (LoadStatus status = LoadVexaSettings(*text, kSettingsFile, settings); !status) {
    engine::Log::Error(status.message() + "; using the defaults");
    return Vexa_Settings{};
  }
  return settings;
}
}  // namespace

// The slot is filled even when the read failed, so the error is logged once and not on each
// access.
Vexa_Settings& Vexa_Settings::Load() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<Vexa_Settings>(LoadShipped());
  current_ = slot.get();
  return *slot;
}

// Frees the previous record, so a reference kept from an earlier Instance() call must not be used
// afterwards. The copy is made before the old record goes, so the current instance may itself be
// passed in.
void Vexa_Settings::SetInstance(const Vexa_Settings& settings) {
  Slot() = std::make_unique<Vexa_Settings>(settings);
  current_ = Slot().get();
}

void Vexa_Settings::Reset() {
  Slot().reset();
  current_ = nullptr;
}

// Fills a local record and moves it to `out` only once everything has passed, so on failure the
// caller's record keeps its values.
LoadStatus LoadVexaSettings(const std::string& text, const std::string& file, Vexa_Settings& out) {
  content::Loaded<content::Json> json = content::ParseJsonText(text, file);
  if (!json) return LoadStatus::Fail(json.error());
  Vexa_Settings s;
  content::JsonReader reader(file);
  content::JsonFields r(reader, json.value(), "");
  r.Read("overrideFixedTimeStep", s.overrideFixedTimeStep);
  // The limits correspond to 1000 and 10 physics steps per second; the default 0.02 gives 50.
  r.Read("fixedTimeStep", s.fixedTimeStep, 0.001f, 0.1f);
  r.Read("maxAngularVelocity", s.maxAngularVelocity, 0.1f, 1000.0f);
  r.ReadEnum("behaviorType", s.behaviorType, &BehaviorTypeFromName);
  r.Read("useFixedWheelColliders", s.useFixedWheelColliders);
  r.ReadEnum("controllerType", s.controllerType, &ControllerTypeFromName);
  r.Read("verticalInput", s.verticalInput);
  r.Read("horizontalInput", s.horizontalInput);
  r.Read("handbrakeKB", s.handbrakeKB);
  r.Read("startEngineKB", s.startEngineKB);
  r.Read("lowBeamHeadlightsKB", s.lowBeamHeadlightsKB);
  r.Read("highBeamHeadlightsKB", s.highBeamHeadlightsKB);
  r.Read("rightIndicatorKB", s.rightIndicatorKB);
  r.Read("leftIndicatorKB", s.leftIndicatorKB);
  r.Read("hazardIndicatorKB", s.hazardIndicatorKB);
  r.Read("shiftGearUp", s.shiftGearUp);
  r.Read("shiftGearDown", s.shiftGearDown);
  r.Read("NGear", s.NGear);
  r.Read("boostKB", s.boostKB);
  r.Read("slowMotionKB", s.slowMotionKB);
  r.Read("changeCameraKB", s.changeCameraKB);
  r.Read("recordKB", s.recordKB);
  r.Read("playbackKB", s.playbackKB);
  r.Read("lookBackKB", s.lookBackKB);
  r.Read("useAutomaticGear", s.useAutomaticGear);
  r.Read("runEngineAtAwake", s.runEngineAtAwake);
  r.Read("autoReverse", s.autoReverse);
  r.Read("autoReset", s.autoReset);
  r.ReadEnum("units", s.units, &UnitsFromName);
  r.ReadEnum("mobileController", s.mobileController, &MobileControllerFromName);
  r.Read("UIButtonSensitivity", s.UIButtonSensitivity, 0.0f, 100.0f);
  r.Read("UIButtonGravity", s.UIButtonGravity, 0.0f, 100.0f);
  r.Read("gyroSensitivity", s.gyroSensitivity, 0.0f, 100.0f);
  r.Read("useTelemetry", s.useTelemetry);
  r.Read("useSharedAudioSources", s.useSharedAudioSources);
  r.Read("dontUseAnyParticleEffects", s.dontUseAnyParticleEffects);
  r.Read("dontUseSkidmarks", s.dontUseSkidmarks);
  r.Read("maxGearShiftingSoundVolume", s.maxGearShiftingSoundVolume, 0.0f, 1.0f);
  r.Read("maxCrashSoundVolume", s.maxCrashSoundVolume, 0.0f, 1.0f);
  r.Read("maxWindSoundVolume", s.maxWindSoundVolume, 0.0f, 1.0f);
  r.Read("maxBrakeSoundVolume", s.maxBrakeSoundVolume, 0.0f, 1.0f);
  r.Read("gearShiftingClips", s.gearShiftingClips);
  r.Read("crashClips", s.crashClips);
  r.Read("blowoutClip", s.blowoutClip);
  r.Read("skidmarksManager", s.skidmarksManager);
  EmitterLook sparks;
  bool hasSparks = false;
  ReadEmitterLook(r, "contactParticles", sparks, hasSparks);
  if (hasSparks) s.contactParticles = sparks;
  r.Finish();
  // The reads above are not checked one by one: errors gather in `reader`, and this single test
  // after Finish decides for the whole record.
  if (!reader.ok()) return LoadStatus::Of(reader);
  out = std::move(s);
  return LoadStatus::Ok();
}
