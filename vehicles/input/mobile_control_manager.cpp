/*
 * Shows the touch or tilt panel according to the saved preference and connects the on-screen
 * buttons to a driver. UpdateControls rebuilds the wiring each time: driving buttons go into the
 * InputManager's slots, the others get click listeners. The panels are switched first because
 * visibility decides which button wins a slot.
 */
#include "vehicles/input/mobile_control_manager.h"

#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "vehicles/cameras/player_camera.h"
#include "vehicles/input/input_manager.h"
#include "vehicles/input/player_control.h"
#include "vehicles/input/race_pause.h"
#include "vehicles/input/ui_button.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get())
    if (go->activeSelf() != on) go->SetActive(on);
}
// A shown button takes the slot from a hidden one of the same action.
void Offer(engine::Ref<UIButton>& slot, UIButton* button) {
  // The first button found fills the slot, and a later one replaces it only if the holder is
  // hidden and the newcomer visible. Between two visible buttons the first stays.
  const UIButton* current = slot.Get();
  if (!current ||
      (!current->gameObject()->activeInHierarchy() && button->gameObject()->activeInHierarchy()))
    slot = button;
}
}  // namespace

void MobileControlManager::Awake() {
  instance = this;
  // Written only when the key is absent, so a choice the player saved earlier survives.
  if (!engine::PlayerPrefs::HasKey("MobileControlType"))
    engine::PlayerPrefs::SetString("MobileControlType", "Touch");
}

void MobileControlManager::OnDestroy() {
  // Another manager's Awake may have taken over `instance` meanwhile, and that one must stay
  // registered.
  if (instance.Get() == this) instance = nullptr;
}

void MobileControlManager::HidePanels() {
  Show(touchPanel, false);
  Show(tiltPanel, false);
}

void MobileControlManager::Unwire() {
  for (auto& [button, id] : clickListeners_)
    if (UIButton* b = button.Get()) b->onClick.RemoveListener(id);
  clickListeners_.clear();
}

void MobileControlManager::UpdateControls(PlayerControl* control) {
  const std::string type = engine::PlayerPrefs::GetString("MobileControlType");
  // Any other stored value leaves the panels and the steer type as they are.
  if (type == "Touch") {
    Show(touchPanel, true);
    Show(tiltPanel, false);
    if (control) control->mobileSteerType = MobileSteerType::TouchSteer;
  } else if (type == "Tilt") {
    Show(touchPanel, false);
    Show(tiltPanel, true);
    if (control) control->mobileSteerType = MobileSteerType::TiltToSteer;
  }
  playerControl = control;

  // Old listeners must go before new ones are added. Otherwise a second call would leave two on
  // the pause button, and one tap would toggle the pause twice.
  Unwire();
  InputManager* input = InputManager::instance.Get();
  if (input) input->mobileInput = {};
  // Listeners capture this reference and test it at click time, since the driver may be null or
  // gone by then.
  const engine::Ref<PlayerControl> driver(control);
  for (UIButton* button : GetComponentsInChildren<UIButton>(true)) {
    auto listen = [&](std::function<void()> action) {
      clickListeners_.emplace_back(button, button->onClick.AddListener(std::move(action)));
    };
    switch (button->buttonAction) {
      case ButtonAction::Accelerate:
        if (input) Offer(input->mobileInput.accelerate, button);
        break;
      case ButtonAction::Brake:
        if (input) Offer(input->mobileInput.brake, button);
        break;
      case ButtonAction::Handbrake:
        if (input) Offer(input->mobileInput.handBrake, button);
        break;
      case ButtonAction::SteerLeft:
        if (input) Offer(input->mobileInput.steerLeft, button);
        break;
      case ButtonAction::SteerRight:
        if (input) Offer(input->mobileInput.steerRight, button);
        break;
      case ButtonAction::Nitro:
        if (input) Offer(input->mobileInput.nitro, button);
        break;
      case ButtonAction::Respawn:
        listen([driver] {
          if (PlayerControl* p = driver.Get()) p->Respawn();
        });
        break;
      case ButtonAction::SwitchCamera:
        // The camera is looked up during wiring, not on click; if none exists yet, the button gets
        // no listener until the next UpdateControls.
        if (PlayerCamera* camera = engine::FindObjectOfType<PlayerCamera>()) {
          const engine::Ref<PlayerCamera> cam(camera);
          listen([cam] {
            if (PlayerCamera* c = cam.Get()) c->SwitchCameras();
          });
        }
        break;
      case ButtonAction::Pause:
        listen([] { RacePause::Toggle(); });
        break;
    }
  }
}
