#pragma once
// The ears of the scene: the mixer hears from the first active and enabled
// listener (a camera usually carries it). Without one, it hears from the
// world origin facing +Z.
//
// `volume` and `pause` are global: they hold across scenes. `volume` (0..1)
// scales everything heard; `pause` holds every source where it is until it
// is cleared (sources keep reporting isPlaying).
#include "engine/scene/behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
  ENGINE_COMPONENT(AudioListener)
 public:
  static float volume;
  static bool pause;

  AudioListener();
  AudioListener(const AudioListener& other);
  ~AudioListener() override;

 private:
  friend class AudioSystem;
  NotCopied<size_t> registryIndex_;
};

}  // namespace engine
