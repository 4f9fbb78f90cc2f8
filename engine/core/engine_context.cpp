/*
 * Keeps the single live engine context and brings shared state back to a known start. Constructor
 * and destructor both run Clear and then the registered resets; the per-frame calls simply forward
 * to the frame loop. Modules may register resets during static initialisation, before any context
 * exists.
 */
#include "engine/core/engine_context.h"

#include <utility>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {
EngineContext* gCurrent = nullptr;

struct Service {
  const void* key;
  EngineContext::Reset reset;
};
std::vector<Service>& Services() {
  // A function-local static exists from the first call, so initialisers in other source files can
  // register in whatever order they run.
  static std::vector<Service> services;
  return services;
}

void ResetServices() {
  // Last registered first: a later service may use an earlier one. A copy,
  // because a reset may register a service it touches for the first time.
  const std::vector<Service> services = Services();
  for (size_t i = services.size(); i-- > 0;) services[i].reset();
}

// The random source is the core's own state: seeded as at process start.
[[maybe_unused]] const bool kRandomReset =
    EngineContext::RegisterService(&kRandomReset, [] { Random::InitState(1); });
}  // namespace

EngineContext::EngineContext() {
  ENGINE_ASSERT(gCurrent == nullptr, "one engine context at a time");
  // Set before the resets and, in the destructor, cleared after them, so a reset can still reach
  // the context through Current().
  gCurrent = this;
  Clear();
  ResetServices();
}

EngineContext::~EngineContext() {
  Clear();
  ResetServices();
  gCurrent = nullptr;
}

void EngineContext::Clear() {
  FrameLoop::Reset();
  SceneManager::ClearRegistry();
}

EngineContext* EngineContext::Current() { return gCurrent; }

EngineContext& EngineContext::Get() {
  ENGINE_ASSERT(gCurrent != nullptr, "no engine context: make an engine::EngineContext first");
  return *gCurrent;
}

void EngineContext::Frame(float realSeconds) { FrameLoop::Frame(realSeconds); }

void EngineContext::Frames(int n, float realSeconds) {
  for (int i = 0; i < n; ++i) FrameLoop::Frame(realSeconds);
}

RunStats EngineContext::RunHeadless(uint64_t frames, float frameSeconds) {
  return FrameLoop::RunHeadless(frames, frameSeconds);
}

void EngineContext::ResetRun() { FrameLoop::Reset(); }

RoutineScheduler& EngineContext::routines() { return RoutineScheduler::Instance(); }

uint64_t EngineContext::liveObjects() const { return ObjectRegistry::liveCount(); }

uint64_t EngineContext::fixedSteps() const { return FrameLoop::fixedStepCount(); }

bool EngineContext::RegisterService(const void* key, Reset reset) {
  // A replaced reset keeps its old place in the list, and so its turn in the reset order.
  for (Service& s : Services())
    if (s.key == key) {
      s.reset = std::move(reset);
      return true;
    }
  Services().push_back({key, std::move(reset)});
  return true;
}

}  // namespace engine
