#pragma once
// Runs the step routines and the delayed calls of every behaviour. Owned by
// the frame loop; behaviours reach it through their StartCoroutine / Invoke
// members.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {

class Behaviour;

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

struct RoutineTask {
  uint64_t id = 0;
  Ref<Behaviour> owner;
  Routine::Handle root;
  Routine::Handle leaf;
  RoutineWait wait;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  bool detached = false;
};

class RoutineScheduler {
 public:
  static RoutineScheduler& Instance();

  RoutineHandle Start(Behaviour* owner, Routine routine);
  // A routine that belongs to no behaviour (delayed destroys); it runs to
  // its end unless the run is reset.
  RoutineHandle StartDetached(Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* owner);
  bool IsRunning(RoutineHandle handle) const;
  int CountFor(const Behaviour* owner) const;

  // Delayed calls. `key` identifies the method for CancelInvoke/IsInvoking.
  void Invoke(Behaviour* owner, std::string key, std::function<void()> call, float delay,
              float repeatRate);
  void CancelInvoke(const Behaviour* owner, const std::string* key);
  bool IsInvoking(const Behaviour* owner, const std::string* key) const;

  // Called by the frame loop.
  void OnFixedStep(uint64_t stepNumber);  // after FixedUpdate of that step
  void OnFrame();                         // after Update
  void Clear();                           // drops everything (end of run)

  // Used by the waits while a routine suspends.
  uint64_t fixedStepNumber() const { return fixedStep_; }

 private:
  void Resume(RoutineTask& task);
  void Destroy(RoutineTask& task);
  void Compact();
  bool WaitOver(const RoutineWait& wait, bool fixedPhase) const;

  struct InvokeEntry {
    Ref<Behaviour> owner;
    std::string key;
    std::function<void()> call;
    double due;
    float repeatRate;
    bool cancelled = false;
  };

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<InvokeEntry> invokes_;
  uint64_t nextId_ = 1;
  uint64_t fixedStep_ = 0;
  int depth_ = 0;  // > 0 while resuming: removal waits for Compact
};

}  // namespace engine
