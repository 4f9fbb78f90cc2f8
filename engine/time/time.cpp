/*
 * Defines the shared clocks and their start values; they are plain data, while WallClockSeconds
 * reads the machine's steady clock.
 */
#include "engine/time/time.h"

#include <chrono>

namespace engine {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::fixedDeltaTime = 0.02f;
float Time::timeScale = 1.0f;
float Time::maximumDeltaTime = 0.3333333f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
double Time::fixedTime = 0.0;
uint64_t Time::frameCount = 0;
bool Time::inFixedTimeStep = false;

double Time::WallClockSeconds() {
  // Set on the first call, so only differences between two calls carry meaning.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Repeats the initial values above; a changed default must be changed in both places.
void Time::Reset() {
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  fixedDeltaTime = 0.02f;
  timeScale = 1.0f;
  maximumDeltaTime = 0.3333333f;
  time = 0.0;
  unscaledTime = 0.0;
  fixedTime = 0.0;
  frameCount = 0;
  inFixedTimeStep = false;
}

}  // namespace engine
