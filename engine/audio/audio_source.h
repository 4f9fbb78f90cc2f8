#pragma once
// A sound source on a GameObject: a clip played once or looped, with volume,
// pitch and placement in the world, and one-shot clips played over it.
//
// The plain fields are read by the mixer once a frame (after every Update and
// LateUpdate), so a component may change `pitch` or `volume` every frame.
// Playback runs in real time: it goes on while the game's time scale is 0 and
// holds only while `AudioListener::pause` is set or the source is paused.
// Disabling the source (or its object) stops it; enabling it plays `clip`
// again when `playOnAwake` is set.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

// One sound a source plays: its main clip or a one-shot. Owned by the source,
// driven by the mixer.
struct AudioVoice {
  enum class State : uint8_t { Stopped, Playing, Paused };
  ClipPtr clip;
  float volumeScale = 1.0f;
  double position = 0.0;  // seconds into the clip
  State state = State::Stopped;
  bool restart = false;  // started again since the mixer last saw it
  uint32_t device = 0;   // the output device's source, 0 while not mixed
  bool devicePaused = false;
};

class AudioSource final : public Behaviour {
  ENGINE_COMPONENT(AudioSource)
 public:
  // One-shots playing at once on one source; a new one beyond this replaces
  // the oldest.
  static constexpr int kMaxOneShots = 16;

  AudioSource();
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  ClipPtr clip;         // assigning another clip stops the main clip
  float volume = 1.0f;  // 0..1 (clamped when mixed)
  float pitch = 1.0f;   // speed and frequency factor, 0..3 (clamped); 0 holds
  bool loop = false;
  bool playOnAwake = true;     // play `clip` each time the source becomes enabled
  float spatialBlend = 0.0f;   // 0 = 2D (centred, no attenuation) .. 1 = fully 3D
  float minDistance = 1.0f;    // metres: full volume up to here
  float maxDistance = 500.0f;  // metres: attenuation stops beyond
  bool mute = false;           // plays on silently

  // Plays `clip` from the start. Refused (with a warning) while the source is
  // not active and enabled in a running scene; nothing without a clip.
  void Play();
  // Stops the main clip and every one-shot; time goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `oneShot` once over whatever plays, at volume × volumeScale, with
  // the source's pitch and placement. It does not change `clip`, `time` or
  // `isPlaying`.
  void PlayOneShot(ClipPtr oneShot, float volumeScale = 1.0f);

  // The main clip is playing (also while `AudioListener::pause` holds it).
  // False once a non-looping clip has ended, after Stop or Pause, and as soon
  // as `clip` is changed.
  bool isPlaying() const;
  // Paused by Pause() and not yet resumed.
  bool isPaused() const;
  // Playback position of the main clip in seconds (as of the last mixed frame).
  float time() const;
  void SetTime(float seconds);

  // A new object "One shot audio" at `position` with a fully 3D source that
  // plays `clip` at `volume`; destroyed after the clip's length in game time.
  // Null without a clip.
  static GameObject* PlayClipAtPoint(ClipPtr clip, const Vector3& position, float volume = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  bool CanPlay(const char* what) const;
  NotCopied<AudioVoice> main_;
  NotCopied<std::vector<AudioVoice>> shots_;
  NotCopied<size_t> registryIndex_;
};

// Gain of a source `distance` metres from the listener: 1 up to minDistance,
// then minDistance / distance, held beyond maxDistance. Crossed distances use
// minDistance for both.
float DistanceAttenuation(float distance, float minDistance, float maxDistance);
// The gain a blend between 2D (1) and 3D (attenuated) gives.
float SpatialGain(float spatialBlend, float distance, float minDistance, float maxDistance);

}  // namespace engine
