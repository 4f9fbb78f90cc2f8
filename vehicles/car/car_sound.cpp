/*
 * Wraps each looping sound in a channel that remembers its wished volume, pitch and playing state
 * apart from the real audio source. CarSound creates the channels under one audio root, then the
 * update methods feed them levels from the sound laws. Channels the audio type leaves out are
 * never created, and the engine update passes over them. One-shots bypass the channels and get an
 * object of their own that is destroyed after the clip's length.
 */
#include "vehicles/car/car_sound.h"

#include "engine/scene/scene.h"
#include "vehicles/car/vehicle_clips.h"
#include "vehicles/car/vexa_car_controller.h"

namespace {

// A source is started only while it is active and its scene is running; otherwise the channel just
// keeps its levels.
bool CanPlay(const engine::AudioSource& s) {
  const engine::GameObject* go = s.gameObject();
  return s.isActiveAndEnabled() && go->scene() && go->scene()->running();
}

struct SourceSpec {
  CarSoundId id;
  const char* name;
  // A pointer to member, so one static table serves every car and the clip name is read from that
  // car's own tuning.
  std::string VexaCarTuning::*clip;
  float minDistance, maxDistance;
};

}  // namespace

void CarSoundChannel::Create(engine::GameObject& parent, const char* name, engine::ClipPtr clip,
                             float minDistance, float maxDistance) {
  engine::GameObject* go = engine::GameObject::Create(name, *parent.scene());
  go->transform()->SetParent(parent.transform(), false);
  go->SetLayer(parent.layer());
  auto* s = go->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->loop = true;
  s->spatialBlend = 1.0f;
  s->minDistance = minDistance;
  s->maxDistance = maxDistance;
  s->volume = 0.0f;
  s->clip = std::move(clip);
  // The search goes up through the parents because `parent` is normally the audio root, not the
  // vehicle. Muting is read here once, so a later change of `soundsMuted` does not reach this
  // source through this code.
  if (const auto* car = parent.GetComponentInParent<Vexa_CarControllerV3>();
      car && car->soundsMuted())
    s->mute = true;
  source_ = s;
  // Stays true even if the source object is destroyed later; the other methods therefore check
  // `source_` for null themselves.
  created_ = true;
  volume_ = 0.0f;
}

void CarSoundChannel::Set(float volume, float pitch) {
  volume_ = volume;
  pitch_ = pitch;
  Play();
}

void CarSoundChannel::Play() {
  // The wish is recorded before the source is checked, so `playing()` holds even when nothing can
  // be heard.
  playing_ = true;
  engine::AudioSource* s = source_.Get();
  if (!s) return;
  s->volume = volume_;
  s->pitch = pitch_;
  // Set comes through here each time, so a source that could not start earlier starts on a later
  // update, and one already playing is not restarted.
  if (s->clip && !s->isPlaying() && CanPlay(*s)) s->Play();
}

void CarSoundChannel::Stop() {
  // Keeps the stored volume and pitch, unlike Silence, so a later Play resumes at the same levels.
  playing_ = false;
  if (engine::AudioSource* s = source_.Get(); s && s->isPlaying()) s->Stop();
}

void CarSoundChannel::Silence() {
  Stop();
  volume_ = 0.0f;
  pitch_ = 0.0f;
  if (engine::AudioSource* s = source_.Get()) {
    s->volume = 0.0f;
    s->pitch = 0.0f;
  }
}

void CarSoundChannel::SetClip(engine::ClipPtr clip) {
  engine::AudioSource* s = source_.Get();
  // Without this check a caller that passes the same clip each frame would restart it each time.
  if (!s || s->clip == clip) return;
  s->clip = std::move(clip);  // a new clip stops the old one
  // Playback resumes only for a channel meant to be playing; a stopped one just holds the new
  // clip.
  if (playing_) Play();
}

engine::GameObject& CarSound::AudioRoot(engine::GameObject& vehicle) {
  // Looking for the child first lets CarNitro and CarSound call this in either order and share one
  // root.
  if (engine::Transform* t = vehicle.transform()->Find("All Audio Sources"))
    return *t->gameObject();
  engine::GameObject* go = engine::GameObject::Create("All Audio Sources", *vehicle.scene());
  go->transform()->SetParent(vehicle.transform(), false);
  go->SetLayer(vehicle.layer());
  return *go;
}

void CarSound::Create(Vexa_CarControllerV3& car) {
  engine::GameObject& root = AudioRoot(*car.gameObject());
  root_ = &root;
  static const SourceSpec kEngine[] = {
      {CarSoundId::EngineHigh, "Engine Sound High AudioSource", &VexaCarTuning::engineClipHigh, 5,
       50},
      {CarSoundId::EngineMedium, "Engine Sound Medium AudioSource", &VexaCarTuning::engineClipMed,
       5, 50},
      {CarSoundId::EngineLow, "Engine Sound Low AudioSource", &VexaCarTuning::engineClipLow, 5, 50},
      {CarSoundId::EngineIdle, "Engine Sound Idle AudioSource", &VexaCarTuning::engineClipIdle, 5,
       50},
      {CarSoundId::EngineHighOff, "Engine Sound High Off AudioSource",
       &VexaCarTuning::engineClipHighOff, 5, 50},
      {CarSoundId::EngineMediumOff, "Engine Sound Medium Off AudioSource",
       &VexaCarTuning::engineClipMedOff, 5, 50},
      {CarSoundId::EngineLowOff, "Engine Sound Low Off AudioSource",
       &VexaCarTuning::engineClipLowOff, 5, 50},
  };
  // Picks the engine layers to create. TwoSource drops both medium layers and keeps high, low,
  // idle and the two matching Off layers, five in all.
  auto uses = [&](CarSoundId id) {
    switch (car.tuning().audioType) {
      case AudioType::OneSource:
        return id == CarSoundId::EngineHigh;
      case AudioType::TwoSource:
        return id != CarSoundId::EngineMedium && id != CarSoundId::EngineMediumOff;
      case AudioType::ThreeSource:
        return true;
      case AudioType::Off:
        return false;
    }
    return false;
  };
  for (const SourceSpec& s : kEngine)
    if (uses(s.id))
      at(s.id).Create(root, s.name, VehicleClips::Get(car.tuning().*s.clip), s.minDistance,
                      s.maxDistance);
  // Reverse, wind and brake are created for every audio type, even Off, which silences only the
  // engine layers.
  at(CarSoundId::Reverse)
      .Create(root, "Reverse Sound AudioSource", VehicleClips::Get(car.tuning().reversingClip), 1,
              10);
  at(CarSoundId::Wind)
      .Create(root, "Wind Sound AudioSource", VehicleClips::Get(car.tuning().windClip), 1, 10);
  at(CarSoundId::Brake)
      .Create(root, "Brake Sound AudioSource", VehicleClips::Get(car.tuning().brakeClip), 1, 10);
  // Starts without a clip, since UpdateSharedSkid supplies one with each audible update.
  if (car.VexaSettingsInstance().useSharedAudioSources)
    skid_.Create(root, "Skid Sound AudioSource", nullptr, 5, 50);
}

void CarSound::UpdateSharedSkid(float volume, float pitch, engine::ClipPtr clip) {
  if (!skid_.exists()) return;
  if (volume <= 0.05f) {
    // Silence runs once on the way down; after that the channel is stopped at volume 0 and is left
    // alone.
    if (skid_.playing() || skid_.volume() != 0.0f) skid_.Silence();
    return;
  }
  // The clip goes in before Set, which may start playback; the other way round, a stopped channel
  // would first start the old clip.
  skid_.SetClip(std::move(clip));
  skid_.Set(volume, pitch);
}

void CarSound::UpdateEngine(const Vexa_CarControllerV3& car) {
  EngineSoundInputs in;
  in.audioType = car.tuning().audioType;
  in.engineRunning = car.engineRunning;
  in.engineRPM = car.engineRPM;
  in.maxEngineRPM = car.tuning().maxEngineRPM;
  in.gas = car._gasInput();
  in.minEngineSoundPitch = car.tuning().minEngineSoundPitch;
  in.maxEngineSoundPitch = car.tuning().maxEngineSoundPitch;
  in.minEngineSoundVolume = car.tuning().minEngineSoundVolume;
  in.maxEngineSoundVolume = car.tuning().maxEngineSoundVolume;
  const EngineSoundLevels l = EngineSoundMix(in);
  const std::pair<CarSoundId, float> levels[] = {
      {CarSoundId::EngineHigh, l.high},       {CarSoundId::EngineMedium, l.medium},
      {CarSoundId::EngineLow, l.low},         {CarSoundId::EngineIdle, l.idle},
      {CarSoundId::EngineHighOff, l.highOff}, {CarSoundId::EngineMediumOff, l.mediumOff},
      {CarSoundId::EngineLowOff, l.lowOff},
  };
  // All layers share one pitch, so they stay in tune while their volumes cross-fade.
  for (const auto& [id, volume] : levels)
    if (at(id).exists()) at(id).Set(volume, l.pitch);
}

void CarSound::UpdateWindAndBrake(const Vexa_CarControllerV3& car) {
  const Vexa_Settings& s = car.VexaSettingsInstance();
  at(CarSoundId::Wind).Set(WindVolume(car.speed, s.maxWindSoundVolume), 1.0f);
  at(CarSoundId::Brake).Set(BrakeVolume(car._brakeInput(), car.speed, s.maxBrakeSoundVolume), 1.0f);
}

void CarSound::UpdateReverse(bool reversing, float level) {
  CarSoundChannel& c = at(CarSoundId::Reverse);
  if (reversing) {
    // The level serves as both volume and pitch, so the beeper rises in tone as the car backs up
    // faster.
    c.Set(level, level);
  } else if (c.playing() || c.volume() != 0.0f) {
    c.Silence();
  }
}

engine::GameObject* CarSound::PlayOneShot(engine::GameObject& vehicle, const char* name,
                                          engine::ClipPtr clip, float minDistance,
                                          float maxDistance, float volume) {
  if (!clip) return nullptr;
  engine::GameObject* go = engine::GameObject::Create(name, *vehicle.scene());
  go->transform()->SetParent(vehicle.transform(), false);
  auto* s = go->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->loop = false;
  s->spatialBlend = 1.0f;
  s->minDistance = minDistance;
  s->maxDistance = maxDistance;
  s->volume = volume;
  // Copied rather than moved, because the clip's length is still needed for the delayed Destroy.
  s->clip = clip;
  if (const auto* car = vehicle.GetComponent<Vexa_CarControllerV3>(); car && car->soundsMuted())
    s->mute = true;
  if (CanPlay(*s)) s->Play();
  // Scheduled even when playback could not start, so the object does not linger in a scene that is
  // not running.
  engine::Destroy(go, clip->length());
  return go;
}
