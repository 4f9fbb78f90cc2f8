/*
 * Advances the game from a given real duration, split into fixed physics steps and one variable
 * update. Scaled time gathers in an accumulator that outlives the frame, so a remainder too short
 * for a step counts toward the next one. Time::deltaTime holds the fixed step while physics runs
 * and the scaled frame time afterwards. BeginRun and EndRun bracket a headless run to measure it.
 */
#include "engine/time/frame_loop.h"

#include <algorithm>
#include <cmath>

#include "engine/routines/scheduler.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {
std::vector<EngineSystem*>& Systems() {
  static std::vector<EngineSystem*> systems;
  return systems;
}
double gAccumulator = 0.0;
uint64_t gFixedSteps = 0;
}  // namespace

void FrameLoop::AddSystem(EngineSystem* system) {
  auto& s = Systems();
  if (std::find(s.begin(), s.end(), system) == s.end()) s.push_back(system);
}

// Frame works on a copy of the list, so a system removed during a frame is still called until that
// frame ends and must stay alive that long.
void FrameLoop::RemoveSystem(EngineSystem* system) {
  auto& s = Systems();
  s.erase(std::remove(s.begin(), s.end(), system), s.end());
}

uint64_t FrameLoop::fixedStepCount() { return gFixedSteps; }

void FrameLoop::Frame(float realSeconds) {
  const float real = std::clamp(realSeconds, 0.0f, Time::maximumDeltaTime);
  ++Time::frameCount;
  Time::unscaledDeltaTime = real;
  Time::unscaledTime += real;
  const float scale = std::max(0.0f, Time::timeScale);
  const float scaled = real * scale;

  // Copy: a system may add or remove systems while it runs.
  const std::vector<EngineSystem*> systems = Systems();
  for (EngineSystem* s : systems) s->BeginFrame();

  // Physics: whole steps of fixedDeltaTime owed by the scaled clock, at most
  // kMaxStepsPerFrame; with timeScale 0 nothing is owed.
  gAccumulator += scaled;
  const double fixed = Time::fixedDeltaTime;
  int steps = 0;
  // With steps of 0.02 s, 0.05 s owed gives two steps and leaves 0.01 s. The 1e-9 lets a sum that
  // rounding left just short of a step still count.
  while (fixed > 0.0 && gAccumulator + 1e-9 >= fixed && steps < kMaxStepsPerFrame) {
    gAccumulator -= fixed;
    ++steps;
    ++gFixedSteps;
    Time::fixedTime += fixed;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    for (Scene* scene : SceneManager::RunningScenes()) scene->RunEarlyFixedUpdate();
    for (Scene* scene : SceneManager::RunningScenes()) scene->RunFixedUpdate();
    RoutineScheduler::Instance().OnFixedStep(gFixedSteps);
    for (Scene* scene : SceneManager::RunningScenes()) scene->StepSystems(Time::fixedDeltaTime);
    Time::inFixedTimeStep = false;
  }
  // At the cap at most one step stays owed: of 0.3 s, ten steps of 0.02 s take 0.2 s and the
  // remaining 0.1 s is cut to 0.02 s.
  if (steps == kMaxStepsPerFrame) gAccumulator = std::min(gAccumulator, fixed);

  Time::deltaTime = scaled;
  Time::time += scaled;

  for (Scene* scene : SceneManager::RunningScenes()) scene->RunStart();
  for (Scene* scene : SceneManager::RunningScenes()) scene->RunUpdate();
  RoutineScheduler::Instance().OnFrame();
  for (Scene* scene : SceneManager::RunningScenes()) scene->RunLateUpdate();
  for (EngineSystem* s : systems) s->LateFrame();

  for (Scene* scene : SceneManager::RunningScenes()) scene->ProcessDestroys();
  SceneManager::ProcessPendingLoad();

  for (EngineSystem* s : systems) s->Render();
  for (EngineSystem* s : systems) s->Audio();
}

RunStats FrameLoop::RunHeadless(uint64_t frames, float frameSeconds) {
  return RunHeadless(frames, frameSeconds, [] { return false; });
}

double FrameLoop::BeginRun() { return Time::WallClockSeconds(); }

RunStats FrameLoop::EndRun(double wallStart, uint64_t frames, double gameStart) {
  RunStats stats;
  stats.frames = frames;
  stats.simulatedSeconds = Time::time - gameStart;
  stats.wallSeconds = Time::WallClockSeconds() - wallStart;
  return stats;
}

void FrameLoop::Reset() {
  SceneManager::Shutdown();
  RoutineScheduler::Instance().Clear();
  Time::Reset();
  // A leftover here would make the next run's first step come early. Registered systems stay in
  // the list.
  gAccumulator = 0.0;
  gFixedSteps = 0;
}

}  // namespace engine
