// RaceUI and the keyboard and controller focus: the dialog that opens (the
// grid, pause, results, fail) takes the focus on its main button and keeps
// the arrows inside it; the race itself leaves the focus free, so the arrow
// keys and the d-pad drive. Escape or B on the pause panel resumes.
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "race/core/race_manager.h"
#include "race_ui/race_ui.h"

using engine::EventSystem;
using engine::GameObject;

namespace {
bool IsUnder(const GameObject* object, const GameObject* root) {
  for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}
}  // namespace

void RaceUI::ListenToBack() {
  const engine::Ref<RaceUI> self(this);
  backListener_ = EventSystem::onBack.AddListener([self] {
    if (RaceUI* ui = self.Get()) ui->ResumeOnBack();
  });
}

void RaceUI::ResumeOnBack() {
  // The back press is read at the start of the frame; the resume waits for
  // the end of it. Escape is also the race's pause key, read during the
  // frame (RaceKeys, a kit car's controls): when one of those has already
  // resumed the race, the back press does nothing more, so one press never
  // toggles the pause twice.
  const RaceManager* race = RaceManager::instance.Get();
  if (race && race->raceState == RaceState::Paused && pausePanel && pausePanel->activeInHierarchy())
    backWhilePaused_ = true;
}

void RaceUI::LateUpdate() {
  if (!backWhilePaused_) return;
  backWhilePaused_ = false;
  const RaceManager* race = RaceManager::instance.Get();
  if (race && race->raceState == RaceState::Paused) PauseResume();
}

void RaceUI::FocusPanel(GameObject* panel, engine::Selectable* main) {
  GameObject* old = focusScope_.Get();
  if (old && old != panel) EventSystem::PopFocusScope(old);
  focusScope_ = nullptr;
  if (!panel || !panel->activeInHierarchy()) {
    // No dialog: a focus left on one of the screen's buttons goes with it.
    if (IsUnder(EventSystem::currentSelectedGameObject(), gameObject()))
      EventSystem::SetSelectedGameObject(nullptr);
    return;
  }
  if (old != panel) EventSystem::PushFocusScope(panel);
  focusScope_ = panel;
  if (main && main->IsNavigable() && IsUnder(main->gameObject(), panel))
    main->Select();
  else
    EventSystem::SelectFirst(panel);
}
