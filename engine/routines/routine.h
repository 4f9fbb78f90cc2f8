#pragma once
// Step routines: C++20 coroutines owned by a Behaviour. A routine runs inside
// one frame until it awaits one of the waits below, then goes on in a later
// frame (or physics step). Start one with Behaviour::StartCoroutine; it stops
// when it returns, when its owner is destroyed or deactivated, or when
// stopped by handle.
//
//   engine::Routine Countdown() {
//     co_await engine::WaitForSeconds(1.0f);    // game time: holds at timeScale 0
//     co_await engine::WaitForSecondsRealtime(2.0f);
//     co_await engine::NextFrame();
//     co_await engine::WaitForFixedUpdate();
//     co_await OtherRoutine();                  // runs it to its end first
//   }
//
// A wait of zero (or fewer) seconds goes on in the same frame.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

struct RoutineTask;

struct RoutineWait {
  enum class Kind { None, GameSeconds, RealSeconds, NextFrame, FixedStep, Until };
  Kind kind = Kind::None;
  double until = 0.0;               // GameSeconds / RealSeconds: clock value to reach
  uint64_t mark = 0;                // NextFrame: frame number; FixedStep: step number
  std::function<bool()> predicate;  // Until
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<promise_type> parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine from another one runs it as a sub-routine.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Base of the waits: records what the routine waits for in its task.
struct RoutineAwaiter {
  RoutineWait wait;
  bool ready = false;
  bool await_ready() const noexcept { return ready; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Waits `seconds` of game (scaled) time.
RoutineAwaiter WaitForSeconds(float seconds);
// Waits `seconds` of real time, going on while the time scale is 0.
RoutineAwaiter WaitForSecondsRealtime(float seconds);
// Goes on in the next frame.
RoutineAwaiter NextFrame();
// Goes on after the next physics step's FixedUpdate calls.
RoutineAwaiter WaitForFixedUpdate();
// Goes on in the first frame where the predicate is true (checked once a frame).
RoutineAwaiter WaitUntil(std::function<bool()> predicate);
RoutineAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace engine
