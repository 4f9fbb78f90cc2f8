#pragma once
// A number text that counts up (the reward on the results): from `start`
// to `end` in about 50 steps of `countingDelay` seconds of real time (so it
// counts on while the game is paused), each step at least 1; the last text
// is always `end`. An audio source on the same object plays looped while it
// counts. A count whose end is below its start shows the end at once.
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
class AudioSource;
}  // namespace engine

class DelayedCounter final : public engine::Behaviour {
  ENGINE_COMPONENT(DelayedCounter)
 public:
  float countingDelay = 0.1f;  // real seconds between steps
  engine::Ref<engine::Text> textUi;
  engine::Ref<engine::AudioSource> audioSfx;

  void Start() override;
  // Stops a count still running and starts this one.
  void StartCounting(int start, int end);
  bool counting() const;

 private:
  void Acquire();
  engine::Routine Count(int start, int end);
  engine::RoutineHandle running_;
};
