/*
 * Keeps the started coroutines and the delayed calls in two lists and moves them on when the frame
 * loop calls OnFixedStep and OnFrame. Start runs a routine at once up to its first wait; later
 * passes compare the wait recorded in its task with the clocks and resume it when that wait is
 * over. Stopping and cancelling only set flags, and Compact frees the flagged entries. While a
 * routine is being resumed, depth_ is above 0 and Start, Stop and StopAll leave the compacting to
 * the outer call.
 */
#include "engine/routines/scheduler.h"

#include <algorithm>

#include "engine/scene/behaviour.h"
#include "engine/time/time.h"

namespace engine {
namespace {
// Frame times are floats added up in double clocks: 5 x 0.02f falls a hair
// short of 0.1f. A wait counts as over within this slack.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler& RoutineScheduler::Instance() {
  static RoutineScheduler scheduler;
  return scheduler;
}

// Takes over the coroutine's handle, which is suspended at its start. An empty routine gives a
// handle with id 0. The task pointer must be in the promise before Resume, since the waits record
// themselves through it. The handle is copied first because a routine without waits finishes
// inside Resume and Compact then frees its task; the caller gets an id for which IsRunning is
// false.
RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = nextId_++;
  task->owner = owner;
  // Tells "never had an owner" from "owner is gone"; without it Compact would destroy detached
  // routines.
  task->detached = owner == nullptr;
  task->root = routine.Release();
  task->leaf = task->root;
  task->root.promise().task = task.get();
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  const RoutineHandle handle{ref.id};
  Resume(ref);  // runs until its first wait, as a routine does when started
  if (depth_ == 0) Compact();
  return handle;
}

RoutineHandle RoutineScheduler::StartDetached(Routine routine) {
  return Start(nullptr, std::move(routine));
}

void RoutineScheduler::Resume(RoutineTask& task) {
  if (task.finished || task.stopRequested || task.running) return;
  // Cleared before resuming because the routine writes its next wait during resume().
  task.wait = RoutineWait{};
  task.running = true;
  ++depth_;
  task.leaf.resume();
  --depth_;
  task.running = false;
  // Judged by the root: a leaf that ended may be just a sub-routine of a chain that goes on.
  if (task.root.done()) task.finished = true;
}

void RoutineScheduler::Destroy(RoutineTask& task) {
  if (task.root) {
    task.root.destroy();
    task.root = nullptr;
  }
  task.finished = true;
}

// Tasks are looked up by id, so an outdated handle matches nothing. A routine that stops itself
// runs on to its next wait and is not resumed after it.
void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& t : tasks_)
    if (t->id == handle.id) t->stopRequested = true;
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  if (!owner) return;
  const ObjectId id = owner->id();
  bool any = false;
  for (auto& t : tasks_)
    if (!t->detached && t->owner.id() == id) {
      t->stopRequested = true;
      any = true;
    }
  for (auto& e : invokes_)
    if (e.owner.id() == id) e.cancelled = true;
  if (any && depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& t : tasks_)
    if (t->id == handle.id) return !t->finished && !t->stopRequested;
  return false;
}

int RoutineScheduler::CountFor(const Behaviour* owner) const {
  int n = 0;
  for (const auto& t : tasks_)
    if (!t->detached && t->owner.id() == owner->id() && !t->finished && !t->stopRequested) ++n;
  return n;
}

void RoutineScheduler::Compact() {
  // A task that is running (we are inside it) is destroyed once it yields.
  for (auto& t : tasks_) {
    if (t->running) continue;
    const bool ownerGone = !t->detached && !t->owner;
    if (t->finished || t->stopRequested || ownerGone) Destroy(*t);
  }
  // Destroy has nulled the root of each task that is to go, and that is what marks it for removal
  // here.
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const std::unique_ptr<RoutineTask>& t) {
                                return !t->running && t->root == nullptr;
                              }),
               tasks_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeEntry& e) { return e.cancelled || !e.owner; }),
                 invokes_.end());
}

// Each wait belongs to one phase: FixedStep can end only in OnFixedStep, the others only in
// OnFrame. Marks must be passed, not just reached: a mark of 7 holds during step 7 and ends at
// step 8. An Until wait with no predicate does not end.
bool RoutineScheduler::WaitOver(const RoutineWait& wait, bool fixedPhase) const {
  using K = RoutineWait::Kind;
  switch (wait.kind) {
    case K::FixedStep:
      return fixedPhase && fixedStep_ > wait.mark;
    case K::None:
      return !fixedPhase;
    case K::NextFrame:
      return !fixedPhase && Time::frameCount > wait.mark;
    case K::GameSeconds:
      return !fixedPhase && Time::time + kTimeSlack >= wait.until;
    case K::RealSeconds:
      return !fixedPhase && Time::realtimeSinceStartup() + kTimeSlack >= wait.until;
    case K::Until:
      return !fixedPhase && wait.predicate && wait.predicate();
  }
  return false;
}

void RoutineScheduler::OnFixedStep(uint64_t stepNumber) {
  fixedStep_ = stepNumber;
  // The count is taken beforehand, so routines started during this pass, which have already run to
  // their first wait, are not looked at until a later one. The reference `t` outlives a growing
  // list because tasks are held by pointer.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.finished || t.stopRequested) continue;
    if (!t.detached && !t.owner) continue;
    if (WaitOver(t.wait, true)) Resume(t);
  }
  Compact();
}

void RoutineScheduler::OnFrame() {
  // Delayed calls first, in the order they fall due.
  const size_t invokeCount = invokes_.size();
  for (size_t i = 0; i < invokeCount; ++i) {
    if (invokes_[i].cancelled || !invokes_[i].owner) continue;
    if (Time::time + kTimeSlack < invokes_[i].due) continue;
    std::function<void()> call = invokes_[i].call;  // the call may add invokes
    if (invokes_[i].repeatRate > 0.0f) {
      // Steps from the previous due time, not from now, so late frames cause no drift: due 1.0
      // with rate 0.5, called at 1.02, is next due at 1.5.
      invokes_[i].due += invokes_[i].repeatRate;
    } else {
      invokes_[i].cancelled = true;
    }
    call();
  }
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.finished || t.stopRequested) continue;
    if (!t.detached && !t.owner) continue;
    if (WaitOver(t.wait, false)) Resume(t);
  }
  Compact();
}

// Due times are in game time. A negative delay counts as 0, and a repeatRate of 0 or less means a
// single call.
void RoutineScheduler::Invoke(Behaviour* owner, std::string key, std::function<void()> call,
                              float delay, float repeatRate) {
  invokes_.push_back(InvokeEntry{Ref<Behaviour>(owner), std::move(key), std::move(call),
                                 Time::time + std::max(0.0f, delay), repeatRate});
}

// A null key matches all of the owner's calls; `owner` itself must not be null. Entries are only
// flagged, as this may run from inside a delayed call.
void RoutineScheduler::CancelInvoke(const Behaviour* owner, const std::string* key) {
  for (auto& e : invokes_)
    if (e.owner.id() == owner->id() && (!key || e.key == *key)) e.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Behaviour* owner, const std::string* key) const {
  for (const auto& e : invokes_)
    if (!e.cancelled && e.owner.id() == owner->id() && (!key || e.key == *key)) return true;
  return false;
}

// nextId_ is not reset, so handles kept from before cannot match routines started afterwards.
void RoutineScheduler::Clear() {
  fixedStep_ = 0;
  for (auto& t : tasks_) t->stopRequested = true;
  for (auto& e : invokes_) e.cancelled = true;
  Compact();
}

}  // namespace engine
