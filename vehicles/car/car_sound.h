#pragma once
// The vehicle's own sounds: the engine layers, reverse beeper, wind and
// brake, each a looping source on a child of "All Audio Sources", and the
// one-shots (engine start, gear shift, crash) made on demand and removed
// when they end. The levels are kept in the channels whatever the output,
// so tests and displays can read them.
#include <array>

#include "engine/audio/audio_source.h"
#include "vehicles/car/car_sound_laws.h"

class Vexa_CarControllerV3;

// One looping sound on its own child object.
class CarSoundChannel {
 public:
  // Makes the child `name` under `parent` with a looping 3D source.
  void Create(engine::GameObject& parent, const char* name, engine::ClipPtr clip, float minDistance,
              float maxDistance);
  // Volume and pitch this moment; a source with a clip plays while it
  // exists (silent voices cost nothing).
  void Set(float volume, float pitch);
  void Play();
  void Stop();
  // Stops with volume and pitch 0.
  void Silence();
  void SetClip(engine::ClipPtr clip);

  float volume() const { return volume_; }
  float pitch() const { return pitch_; }
  bool playing() const { return playing_; }
  bool exists() const { return created_; }
  engine::AudioSource* source() const { return source_.Get(); }

 private:
  engine::Ref<engine::AudioSource> source_;
  float volume_ = 0.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool created_ = false;
};

enum class CarSoundId {
  EngineHigh,
  EngineMedium,
  EngineLow,
  EngineIdle,
  EngineHighOff,
  EngineMediumOff,
  EngineLowOff,
  Reverse,
  Wind,
  Brake,
  Count
};

class CarSound {
 public:
  // Creates "All Audio Sources" and the sources the car's audio type uses.
  void Create(Vexa_CarControllerV3& car);
  // Engine layers (each frame and physics step).
  void UpdateEngine(const Vexa_CarControllerV3& car);
  // Wind and brake (each frame).
  void UpdateWindAndBrake(const Vexa_CarControllerV3& car);
  // Reverse beeper: plays with the given level while reversing, else stops at 0.
  void UpdateReverse(bool reversing, float level);
  // The vehicle's shared skid source plays the loudest wheel's wish; silent
  // (stopped) at 0.05 or less.
  void UpdateSharedSkid(float volume, float pitch, engine::ClipPtr clip);
  const CarSoundChannel& sharedSkid() const { return skid_; }

  const CarSoundChannel& channel(CarSoundId id) const { return channels_[static_cast<int>(id)]; }
  engine::GameObject* audioRoot() const { return root_.Get(); }

  // A one-shot child `name` playing `clip` once at `volume`, removed when
  // the clip ends. Null without a clip.
  static engine::GameObject* PlayOneShot(engine::GameObject& vehicle, const char* name,
                                         engine::ClipPtr clip, float minDistance, float maxDistance,
                                         float volume);
  // The "All Audio Sources" child of a vehicle (made on first use).
  static engine::GameObject& AudioRoot(engine::GameObject& vehicle);

 private:
  CarSoundChannel& at(CarSoundId id) { return channels_[static_cast<int>(id)]; }
  std::array<CarSoundChannel, static_cast<int>(CarSoundId::Count)> channels_;
  CarSoundChannel skid_;
  engine::Ref<engine::GameObject> root_;
};
