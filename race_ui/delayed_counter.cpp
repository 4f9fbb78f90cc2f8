/*
 * Runs each count as one coroutine whose handle, running_, is the only state carried between
 * calls, so a new count replaces the old one instead of competing for the text.
 */
#include "race_ui/delayed_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"

void DelayedCounter::Acquire() {
  textUi = GetComponent<engine::Text>();
  audioSfx = GetComponent<engine::AudioSource>();
}

void DelayedCounter::Start() { Acquire(); }

bool DelayedCounter::counting() const {
  return engine::RoutineScheduler::Instance().IsRunning(running_);
}

void DelayedCounter::StartCounting(int start, int end) {
  // A count can be asked for before Start has run, so the components are fetched here when
  // missing.
  if (!textUi) Acquire();
  if (counting()) StopCoroutine(running_);
  running_ = StartCoroutine(Count(start, end));
}

engine::Routine DelayedCounter::Count(int start, int end) {
  if (engine::AudioSource* sfx = audioSfx.Get()) {
    sfx->loop = true;
    sfx->Play();
  }
  // The step's integer part is added each time; at least 1.
  const double step = std::max((static_cast<double>(end) - start) / 50.0, 1.0);
  // 0 to 120 gives a step of 2.4, cut to 2, so the loop writes 61 texts.
  const long long add = static_cast<long long>(std::trunc(step));
  for (long long i = start; i <= end; i += add) {
    if (engine::Text* t = textUi.Get()) t->text = std::to_string(i);
    co_await engine::WaitForSecondsRealtime(countingDelay);
  }
  // 0 to 1010 adds 20 each time and leaves the loop after 1000, so the end is written separately.
  if (engine::Text* t = textUi.Get()) t->text = std::to_string(end);
  if (engine::AudioSource* sfx = audioSfx.Get()) sfx->Stop();
}
