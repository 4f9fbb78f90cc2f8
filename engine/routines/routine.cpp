/*
 * Passes control between routines, their sub-routines and the scheduler. A task's `leaf` is the
 * innermost routine: awaiting a Routine moves it down to the child, and the child's end moves it
 * back to the parent. Awaiting a RoutineAwaiter stores the wait in the task and suspends, which
 * returns control to the scheduler's Resume.
 */
#include "engine/routines/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/routines/scheduler.h"
#include "engine/time/time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // A sub-routine ended: its caller goes on at once.
    if (p.task) p.task->leaf = p.parent;
    return p.parent;
  }
  // No parent means the root itself ended; the no-op handle returns control to whoever called
  // resume().
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

// Called while the exception is being handled, so a bare `throw` can sort it by type. Nothing
// leaves this method, so the routine goes on to its final suspend: a sub-routine that threw ends
// like any other and its caller continues.
void Routine::promise_type::unhandled_exception() const noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.parent = parent;
  child.task = parent.promise().task;
  // If A awaits B and B waits a second, the scheduler must later resume B, not A.
  if (child.task) child.task->leaf = handle_;
  return handle_;  // run the sub-routine now
}

// Marks are taken when the routine suspends, not when the awaiter is made, so the wait counts from
// the frame or step in which it began.
void RoutineAwaiter::await_suspend(Routine::Handle h) {
  if (RoutineTask* task = h.promise().task) {
    task->wait = std::move(wait);
    if (task->wait.kind == RoutineWait::Kind::FixedStep)
      task->wait.mark = RoutineScheduler::Instance().fixedStepNumber();
    if (task->wait.kind == RoutineWait::Kind::NextFrame) task->wait.mark = Time::frameCount;
  }
}

RoutineAwaiter WaitForSeconds(float seconds) {
  RoutineAwaiter a;
  // Written as a negation so that NaN also counts as no wait.
  a.ready = !(seconds > 0.0f);
  a.wait.kind = RoutineWait::Kind::GameSeconds;
  a.wait.until = Time::time + static_cast<double>(seconds);
  return a;
}

RoutineAwaiter WaitForSecondsRealtime(float seconds) {
  RoutineAwaiter a;
  a.ready = !(seconds > 0.0f);
  a.wait.kind = RoutineWait::Kind::RealSeconds;
  a.wait.until = Time::realtimeSinceStartup() + static_cast<double>(seconds);
  return a;
}

RoutineAwaiter NextFrame() {
  RoutineAwaiter a;
  a.wait.kind = RoutineWait::Kind::NextFrame;
  return a;
}

RoutineAwaiter WaitForFixedUpdate() {
  RoutineAwaiter a;
  a.wait.kind = RoutineWait::Kind::FixedStep;
  return a;
}

RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
  RoutineAwaiter a;
  // Tested at once, so a condition that already holds goes on without suspending. The predicate
  // must not be empty, and it has to be called before it is moved below.
  a.ready = predicate();
  a.wait.kind = RoutineWait::Kind::Until;
  a.wait.predicate = std::move(predicate);
  return a;
}

RoutineAwaiter WaitWhile(std::function<bool()> predicate) {
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}

}  // namespace engine
