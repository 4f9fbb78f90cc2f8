/*
 * Turns each frame's player input into a KitDriverInputs and hands it to the vehicle on the same
 * object. Update picks touch or desktop, ReadTouch or ReadDesktop gathers raw values through the
 * InputManager, the kit_input functions turn them into driver inputs, and ForSending has the last
 * word before ApplyDriverInputs. Start settles the auto acceleration and whether the touch panels
 * are set up or hidden.
 */
#include "vehicles/input/player_control.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "vehicles/input/input_manager.h"
#include "vehicles/input/mobile_control_manager.h"
#include "vehicles/input/touch_control_rules.h"
#include "vehicles/input/ui_button.h"

namespace {
// The flag lets kit_input tell an absent button from one resting at 0; both give the value 0.
void Read(const engine::Ref<UIButton>& ref, bool& has, float& value) {
  const UIButton* b = ref.Get();
  has = b != nullptr;
  value = b ? b->inputValue : 0.0f;
}
}  // namespace

// A kitVehicle set beforehand is kept; otherwise the first component that implements
// KitDrivenVehicle is taken.
void PlayerControl::Awake() {
  if (kitVehicle) return;
  for (const auto& c : gameObject()->components())
    if (dynamic_cast<KitDrivenVehicle*>(c.get())) {
      kitVehicle = c.get();
      break;
    }
}

KitDrivenVehicle* PlayerControl::Vehicle() const {
  return dynamic_cast<KitDrivenVehicle*>(kitVehicle.Get());
}

void PlayerControl::Start() {
  if (!InputManager::instance) {
    engine::Log::Error(
        "No Input Manager Found! Please Create an Input Manager by going to "
        "Window/Vantorkit/RaceComponents");
    SetEnabled(false);
    return;
  }
  autoAcceleration = touch_controls::AutoAccelerationFromStored(
      engine::PlayerPrefs::GetString("AutoAcceleration"));
  MobileControlManager* manager = MobileControlManager::instance.Get();
  if (!manager) return;
  if (kit_input::UsesTouch(inputType, engine::Input::touchSupported()))
    manager->UpdateControls(this);
  else
    manager->HidePanels();
}

void PlayerControl::Respawn() {
  RaceManager* race = RaceManager::instance.Get();
  const Statistics* stats = GetComponent<Statistics>();
  engine::GameObject* node = stats ? stats->lastPassedNode.Get() : nullptr;
  if (race && node) race->RespawnRacer(transform(), node->transform(), 3.0f);
}

KitDriverInputs PlayerControl::ReadTouch() const {
  kit_input::TouchButtons b;
  if (const InputManager* input = InputManager::instance.Get()) {
    const KitMobileInput& m = input->mobileInput;
    Read(m.accelerate, b.hasAccelerate, b.accelerate);
    Read(m.brake, b.hasBrake, b.brake);
    Read(m.handBrake, b.hasHandbrake, b.handbrake);
    Read(m.steerLeft, b.hasLeft, b.left);
    Read(m.steerRight, b.hasRight, b.right);
    // Nitro is taken from the pressed state, not the ramped inputValue, so it is on as soon as the
    // button is held.
    const UIButton* nitro = m.nitro.Get();
    b.nitroHeld = nitro && nitro->buttonPressed;
  }
  // Reached even without an InputManager: the buttons then keep their defaults, while tilt and
  // auto acceleration are still passed on.
  return kit_input::FromTouch(b, mobileSteerType, engine::Input::acceleration().x,
                              autoAcceleration);
}

KitDriverInputs PlayerControl::ReadDesktop() {
  using engine::Input;
  const InputManager* input = InputManager::instance.Get();
  // Default inputs, which Update still passes on towards the vehicle.
  if (!input) return {};
  if (input->inputDevice == InputDevice::XboxController) {
    const KitControllerInput& x = input->xboxControllerInput;
    if (Input::GetButtonDown(x.pauseButton))
      if (RaceManager* race = RaceManager::instance.Get()) race->PauseRace();
    if (Input::GetButton(x.respawnButton)) Respawn();
    return kit_input::FromController(
        Input::GetAxis(x.verticalAxis), Input::GetAxis(x.negativeVerticalAxis),
        Input::GetAxis(x.horizontalAxis), Input::GetButton(x.handbrakeButton),
        Input::GetButton(x.nitroButton), autoAcceleration);
  }
  const KitKeyboardInput& k = input->keyboardInput;
  if (Input::GetKeyDown(k.pauseKey))
    if (RaceManager* race = RaceManager::instance.Get()) race->PauseRace();
  if (Input::GetKeyDown(k.respawnKey)) Respawn();
  return kit_input::FromKeyboard(Input::GetAxis(k.verticalAxis), Input::GetAxis(k.horizontalAxis),
                                 Input::GetAxis(k.handbrakeAxis), Input::GetKey(k.nitroKey),
                                 autoAcceleration);
}

// The source is chosen anew each frame, so a change of inputType takes effect at once, though the
// panels were set up or hidden in Start. lastSent is updated even when there is no vehicle to
// receive it.
void PlayerControl::Update() {
  const bool touch = kit_input::UsesTouch(inputType, engine::Input::touchSupported());
  lastSent = kit_input::ForSending(touch ? ReadTouch() : ReadDesktop());
  if (KitDrivenVehicle* vehicle = Vehicle()) vehicle->ApplyDriverInputs(lastSent);
}
