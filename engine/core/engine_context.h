#pragma once
// The engine's process-wide state, owned by one context: the object
// registry, the frame loop with its clocks and scenes (and the registered
// scene builders), the routine scheduler, and the services that keep state
// between frames. A program, a benchmark or a test makes one, runs frames
// through it, and destroys it. Making one starts from nothing; destroying it
// unloads every scene, stops every routine, forgets every scene builder,
// resets every registered service and puts the clocks back, so the next
// context starts clean. One context exists at a time.
//
// Services: a module whose state outlives a frame registers how to put it
// back (RegisterService), once, when that state is first made. Every
// registered service is reset when a context starts and when it ends, last
// registered first. The engine's own:
//   preference store   back to a fresh, empty in-memory store
//   input              no key, button, touch or pad state; default axes
//   UI event system    no focus, pointers, focus scopes or back listeners
//   tweens             none running
//   physics layers     the default collision matrix
//   audio              output closed, the listener at full volume, unpaused
//   clip library       no clip cached
//   analytics          a fresh in-memory service
//   random source      seed 1
//   application        no quit request
//   data directory     the default folder (no override)
//   log                every line to stderr again, from info up
//   ad service         none in place
//   renderer flag      visuals run only with a renderer
// Game modules register one reset hook each for their own process-wide state
// (race links and events, the shell's game state, the tournament links...).
//
// Entry points that remain static, and why: FrameLoop::Frame/RunHeadless
// and Time are read by the loop's own code and by about a hundred call sites
// in the game and its tools; RoutineScheduler::Instance() is reached from
// Behaviour's members and destructors, which also run for templates after
// the last context has ended; AudioSystem::Instance() lives in the audio
// library, which the core does not link; ObjectRegistry is the handles'
// own look-up, read on every Ref access. New code runs frames and reaches
// routines through the context (Current()).
#include <cstdint>
#include <functional>

#include "engine/time/frame_loop.h"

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
  // The live context; asserts that there is one.
  static EngineContext& Get();

  // One frame of `realSeconds` (the frame loop's order) and `n` of them.
  void Frame(float realSeconds = 0.02f);
  void Frames(int n, float realSeconds = 0.02f);
  // Headless frames of a fixed length as fast as the machine allows, until
  // `frames` have run or `stop` returns true (checked after each frame).
  template <class Stop>
  RunStats RunHeadless(uint64_t frames, float frameSeconds, Stop stop) {
    return FrameLoop::RunHeadless(frames, frameSeconds, stop);
  }
  RunStats RunHeadless(uint64_t frames, float frameSeconds = 0.02f);

  // Ends what runs (every scene, routine and delayed call; clocks back to
  // zero) and keeps the scene builders and the services: a program's second
  // race in the same context.
  void ResetRun();

  RoutineScheduler& routines();
  // Objects and components alive in the registry.
  uint64_t liveObjects() const;
  // Physics steps run since the context (or the run) started.
  uint64_t fixedSteps() const;

  // A module with state of its own hands the context how to put it back;
  // registering the same key again replaces the reset. See above. Returns
  // true, so a module can register from a namespace-scope initializer:
  //   [[maybe_unused]] const bool kReset = EngineContext::RegisterService(&state, Reset);
  using Reset = std::function<void()>;
  static bool RegisterService(const void* key, Reset reset);

 private:
  void Clear();
};

}  // namespace engine
