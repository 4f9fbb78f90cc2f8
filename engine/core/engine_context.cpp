#include "engine/core/engine_context.h"

#include <utility>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/object.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"

namespace engine {
namespace {
EngineContext* gCurrent = nullptr;

struct Service {
  const void* key;
  EngineContext::Reset reset;
};
std::vector<Service>& Services() {
  static std::vector<Service> services;
  return services;
}
}  // namespace

EngineContext::EngineContext() {
  ENGINE_ASSERT(gCurrent == nullptr, "one engine context at a time");
  gCurrent = this;
  Clear();
}

EngineContext::~EngineContext() {
  Clear();
  // Last registered first: a later service may use an earlier one.
  const std::vector<Service> services = Services();
  for (size_t i = services.size(); i-- > 0;) services[i].reset();
  gCurrent = nullptr;
}

void EngineContext::Clear() {
  FrameLoop::Reset();
  SceneManager::ClearRegistry();
}

EngineContext* EngineContext::Current() { return gCurrent; }

void EngineContext::Frame(float realSeconds) { FrameLoop::Frame(realSeconds); }

void EngineContext::Frames(int n, float realSeconds) {
  for (int i = 0; i < n; ++i) FrameLoop::Frame(realSeconds);
}

RoutineScheduler& EngineContext::routines() { return RoutineScheduler::Instance(); }

uint64_t EngineContext::liveObjects() const { return ObjectRegistry::liveCount(); }

void EngineContext::RegisterService(const void* key, Reset reset) {
  for (Service& s : Services())
    if (s.key == key) {
      s.reset = std::move(reset);
      return;
    }
  Services().push_back({key, std::move(reset)});
}

}  // namespace engine
