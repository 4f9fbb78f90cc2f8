#pragma once
// A Component that can be enabled and disabled, run step routines and make
// delayed calls. Game components derive from it.
#include <cstring>
#include <string>
#include <typeinfo>

#include "engine/routines/routine.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/game_object.h"

namespace engine {

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  // OnEnable / OnDisable run when the change matters (object active).
  void SetEnabled(bool enabled);
  bool IsEnabled() const override { return enabled_; }

  // Runs the routine now until its first wait. Refused (with a warning) while
  // the object is inactive.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Calls `method` after `seconds` of game time.
  template <class T>
  void Invoke(void (T::*method)(), float seconds) {
    ScheduleInvoke(method, seconds, 0.0f);
  }
  // Calls `method` after `delay`, then every `rate` seconds.
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delay, float rate) {
    ScheduleInvoke(method, delay, rate);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    const std::string key = MethodKey(method);
    RoutineScheduler::Instance().CancelInvoke(this, &key);
  }
  void CancelInvoke() { RoutineScheduler::Instance().CancelInvoke(this, nullptr); }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    const std::string key = MethodKey(method);
    return RoutineScheduler::Instance().IsInvoking(this, &key);
  }
  bool IsInvoking() const { return RoutineScheduler::Instance().IsInvoking(this, nullptr); }

 private:
  template <class T>
  static std::string MethodKey(void (T::*method)()) {
    std::string key(typeid(T).name());
    key.append(reinterpret_cast<const char*>(&method), sizeof(method));
    return key;
  }
  template <class T>
  void ScheduleInvoke(void (T::*method)(), float delay, float rate) {
    T* self = dynamic_cast<T*>(this);
    if (!self) return;
    Ref<T> ref(self);
    RoutineScheduler::Instance().Invoke(
        this, MethodKey(method),
        [ref, method] {
          if (T* t = ref.Get()) (t->*method)();
        },
        delay, rate);
  }

  bool enabled_ = true;
};

}  // namespace engine
