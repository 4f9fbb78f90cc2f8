/*
 * Holds the out-of-line code of Component and Behaviour. Component's queries forward to the owning
 * GameObject, with fallbacks while there is none. Behaviour pairs OnEnable with OnDisable through
 * enableCalled_, a flag Scene and GameObject also write, and hands its routines to
 * RoutineScheduler with itself as owner.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

// Of Component's own fields only hooks_ is copied. The owner link and the awoken, started and list
// flags restart at their defaults, so a clone gets its own Attach and Awake.
Component::Component(const Component& other) : Object(other), hooks_(other.hooks_) {}
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return tag() == t; }

void Component::ResumeUpdate() {
  if (!updatePaused_) return;
  updatePaused_ = false;
  // If the pause ends before an Update pass dropped the entry, inUpdateList_ is still true and
  // clearing the flag is enough; relisting would run Update twice a frame.
  if (!inUpdateList_ && (hooks_ & kUpdate) && !IsDestroying() && gameObject_ &&
      gameObject_->scene())
    gameObject_->scene()->RelistUpdate(this);
}

bool Component::isActiveAndEnabled() const {
  return gameObject_ && gameObject_->activeInHierarchy() && IsEnabled();
}

Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() { RoutineScheduler::Instance().StopAll(this); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_ || !awoken_ || IsDestroying()) return;
  if (!gameObject_->activeInHierarchy()) return;
  // The flag changes before the hook runs, so an OnEnable that calls SetEnabled(false) gets its
  // OnDisable at once.
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + name() +
                 "' is inactive!");
    return {};
  }
  return RoutineScheduler::Instance().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { RoutineScheduler::Instance().Stop(handle); }
void Behaviour::StopAllCoroutines() { RoutineScheduler::Instance().StopAll(this); }

}  // namespace engine
