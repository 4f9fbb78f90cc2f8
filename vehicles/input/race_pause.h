#pragma once
// The pause and resume the player's buttons and the desktop's pause keys
// ask for. The race display installs its PauseResume (which pauses the race
// and shows the pause panel); unset, the race is paused directly
// (RaceManager::PauseRace), nothing without a race.
#include <functional>

struct RacePause {
  static inline std::function<void()> pauseResume;
  static void Toggle();
};
