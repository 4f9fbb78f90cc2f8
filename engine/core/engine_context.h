#pragma once
// The engine's process-wide state, owned by one context: the object
// registry, the frame loop with its clocks and scenes, the routine scheduler
// and the services that keep state between frames (the audio system). A
// program, a benchmark or a test makes one, runs frames, and destroys it;
// creating it starts from nothing (clocks at zero, no scenes, no routines,
// no scene builders registered), destroying it unloads every scene, stops
// every routine, closes the services and puts the clocks back, so the next
// context starts clean. One context exists at a time.
//
// The parts are still reachable directly (FrameLoop, RoutineScheduler,
// ObjectRegistry, AudioSystem::Instance()); the context is the one place
// that starts and ends them.
#include <cstdint>
#include <functional>

namespace engine {

class RoutineScheduler;

class EngineContext {
 public:
  EngineContext();
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The live context; null when there is none.
  static EngineContext* Current();

  // One frame of `realSeconds` (FrameLoop::Frame) and `n` of them.
  void Frame(float realSeconds = 0.02f);
  void Frames(int n, float realSeconds = 0.02f);

  RoutineScheduler& routines();
  // Objects and components alive in the registry.
  uint64_t liveObjects() const;

  // A service with state of its own (the audio system) hands the context
  // how to put it back; every registered service is reset when a context
  // ends, last registered first. Registering the same key again replaces it.
  using Reset = std::function<void()>;
  static void RegisterService(const void* key, Reset reset);

 private:
  void Clear();
};

}  // namespace engine
