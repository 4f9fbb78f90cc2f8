/*
 * Runs the touch panel: Start settles handedness, the steering method and whether this device uses
 * the panel at all, and LateUpdate then repeats one cycle of layout, reading, mapping and feeding
 * the car. The steering method lives in the shared vehicle settings, so the switch functions only
 * change it there and the next cycle shows the matching controls. The arithmetic and the choice of
 * controls are left to the touch_controls functions; this code moves values between them, the
 * widgets and the car.
 */
#include "vehicles/input/vexa_mobile_buttons.h"

#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/find.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "vehicles/cameras/vexa_camera.h"
#include "vehicles/car/vexa_car_controller.h"
#include "vehicles/car/vexa_settings.h"
#include "vehicles/input/touch_control_rules.h"
#include "vehicles/input/vexa_ui_controller.h"
#include "vehicles/input/vexa_ui_joystick.h"
#include "vehicles/input/vexa_ui_steering_wheel_controller.h"

namespace tc = touch_controls;

namespace {
// Acts only when the state differs, so it can be called every frame without switching objects on
// again and again. An unset reference is skipped, which lets a panel leave out controls.
template <class T>
void Show(const engine::Ref<T>& ref, bool on) {
  if (T* c = ref.Get())
    if (c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get())
    if (go->activeSelf() != on) go->SetActive(on);
}
float Value(const engine::Ref<Vexa_UIController>& button) {
  const Vexa_UIController* b = button.Get();
  return b ? b->input : 0.0f;
}
engine::RectTransform* RectOf(const engine::Ref<Vexa_UIController>& button) {
  Vexa_UIController* b = button.Get();
  return b ? b->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void Vexa_MobileButtons::Start() {
  Vexa_Settings& settings = Vexa_Settings::Instance();
  autoAcceleration_ =
      tc::AutoAccelerationFromStored(engine::PlayerPrefs::GetString("AutoAcceleration"));

  // The authored pair is saved first, because both assignments below read from it; exchanging the
  // fields directly would lose one button.
  tempLeftBtn = leftButton;
  tempRightBtn = rightButton;
  const bool leftHanded = tc::IsLeftHanded(engine::PlayerPrefs::GetInt("LEFT_HANDED", 0));
  if (engine::GameObject* parent = controllerBtnsParent.Get())
    parent->transform()->SetLocalScale({leftHanded ? -1.0f : 1.0f, 1.0f, 1.0f});
  // Mirrored, the authored right button sits on the left of the screen.
  leftButton = leftHanded ? tempRightBtn : tempLeftBtn;
  rightButton = leftHanded ? tempLeftBtn : tempRightBtn;
  // Taken after the parent's scale is set, so the remembered place belongs to the panel as it is
  // shown. ApplyLayout returns the brake here when tilt steering ends.
  if (engine::RectTransform* brake = RectOf(brakeButton))
    orgBrakeButtonPos = brake->canvasPosition();

  drives_ = engine::Input::touchSupported();
  if (drives_) {
    settings.controllerType = ControllerType::Mobile;
    // Unknown or absent text leaves the method already held in the settings.
    if (auto method =
            tc::MobileControllerFromStored(engine::PlayerPrefs::GetString("MobileControlType")))
      settings.mobileController = *method;
    RefreshSwitchIcon();
  } else {
    // No touch screen: the vehicle reads keys and game controllers itself.
    if (settings.controllerType == ControllerType::Mobile)
      settings.controllerType = ControllerType::Keyboard;
    HideEverything();
  }
}

// Used once, from Start, when the panel does not drive. LateUpdate then returns before
// ApplyLayout, so nothing here shows the controls again.
void Vexa_MobileButtons::HideEverything() {
  Show(controllerBtnsParent, false);
  Show(gasButton, false);
  Show(gradualGasButton, false);
  Show(brakeButton, false);
  Show(leftButton, false);
  Show(rightButton, false);
  Show(handbrakeButton, false);
  Show(NOSButton, false);
  Show(NOSButtonSteeringWheel, false);
  Show(steeringWheel, false);
  Show(joystick, false);
  Show(gearButton, false);
  Show(controlsSwitchBtn, false);
}

void Vexa_MobileButtons::SetMobileController(int index) {
  if (auto method = tc::MobileControllerFromIndex(index)) {
    Vexa_Settings::Instance().mobileController = *method;
    RefreshSwitchIcon();
  }
}

void Vexa_MobileButtons::SwitchControls() {
  // Only the setting and the icon change now; the controls themselves follow in the next
  // LateUpdate.
  Vexa_Settings& settings = Vexa_Settings::Instance();
  settings.mobileController = tc::NextSteeringMethod(settings.mobileController);
  RefreshSwitchIcon();
}

void Vexa_MobileButtons::ChangeCamera() {
  if (Vexa_Camera* camera = Vexa_Camera::activePlayerCamera.Get()) camera->ChangeCamera();
}

// Must be called after each change of method, since the icon is not refreshed per frame. It shows
// what the next press selects: with the buttons active, the steering wheel sprite.
void Vexa_MobileButtons::RefreshSwitchIcon() {
  engine::GameObject* button = controlsSwitchBtn.Get();
  engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  switch (tc::IconFor(Vexa_Settings::Instance().mobileController)) {
    case tc::SwitchIcon::Steering:
      image->sprite = steeringSelectSprite;
      break;
    case tc::SwitchIcon::Tilt:
      image->sprite = tiltSelectSprite;
      break;
    case tc::SwitchIcon::Touch:
      image->sprite = touchSelectSprite;
      break;
  }
}

void Vexa_MobileButtons::ApplyLayout() {
  const Vexa_Settings& settings = Vexa_Settings::Instance();
  const tc::PanelLayout layout = tc::LayoutFor(settings.mobileController, canUseNos);
  Show(steeringWheel, layout.steeringWheel);
  Show(joystick, layout.joystick);
  Show(leftButton, layout.leftRightButtons);
  Show(rightButton, layout.leftRightButtons);
  Show(NOSButton, layout.nosButton);
  Show(NOSButtonSteeringWheel, layout.nosSteeringWheelButton);
  // The target is worked out afresh each frame from the saved place, so leaving tilt steering
  // needs no separate undo step. The left button is hidden under tilt but still supplies its
  // position, and the small tolerance avoids setting a position the brake already has.
  if (engine::RectTransform* brake = RectOf(brakeButton)) {
    engine::Vector2 at = orgBrakeButtonPos;
    if (layout.brakeAtLeftButton)
      if (engine::RectTransform* left = RectOf(leftButton)) at = left->canvasPosition();
    const engine::Vector2 now = brake->canvasPosition();
    if (engine::Vec3::Distance({now, 0.0f}, {at, 0.0f}) > 1e-3f) brake->SetCanvasPosition(at);
  }
  // Reset to zero outside tilt steering, because MapPanel adds all steering sources together and a
  // stale tilt would keep pulling the car sideways.
  gyroInput = layout.readsTilt ? engine::Input::acceleration().x * settings.gyroSensitivity : 0.0f;
}

void Vexa_MobileButtons::LateUpdate() {
  Vexa_CarControllerV3* car = Vexa_CarControllerV3::activePlayerVehicle.Get();
  // Comes before the early return, so the stored auto acceleration also reaches a car driven
  // without a touch screen. It is set every frame, which covers a change of active vehicle.
  if (car && autoAcceleration_) car->permanentGas = true;
  // Off a touch screen the race's own keys (RaceKeys) pause the race.
  if (!drives_ || Vexa_Settings::Instance().controllerType != ControllerType::Mobile) return;
  // Runs before the readings, as it also refreshes the tilt value used below.
  ApplyLayout();

  tc::PanelReadings r;
  r.gas = Value(gasButton);
  r.gradualGas = Value(gradualGasButton);
  r.brake = Value(brakeButton);
  r.left = Value(leftButton);
  r.right = Value(rightButton);
  r.handbrake = Value(handbrakeButton);
  r.nos = Value(NOSButton);
  r.nosSteeringWheel = Value(NOSButtonSteeringWheel);
  const Vexa_UISteeringWheelController* wheel = steeringWheel.Get();
  r.steeringWheel = wheel ? wheel->input : 0.0f;
  r.tilt = gyroInput;
  const Vexa_UIJoystick* stick = joystick.Get();
  r.joystick = stick ? stick->inputHorizontal() : 0.0f;

  const tc::VehicleInputs inputs = tc::MapPanel(r);
  steer_ = inputs.steer;
  gasInput = inputs.gas;
  brakeInput = inputs.brake;
  leftInput = r.left;
  rightInput = r.right;
  handbrakeInput = inputs.handbrake;
  NOSInput = inputs.boost;
  steeringWheelInput = r.steeringWheel;
  joystickInput = r.joystick;

  if (car) Feed(*car);
}

void Vexa_MobileButtons::Feed(Vexa_CarControllerV3& car) {
  // Updated even when the car may not be controlled, so the layout still learns whether to offer
  // nitrous. ApplyLayout has already run this frame, so a change shows one frame later.
  canUseNos = car.tuning().useNOS;
  if (!car.canControl || car.externalController) return;
  // Permanent gas holds whatever the buttons say (auto acceleration).
  car.input = VehicleInput{car.permanentGas ? 1.0f : gasInput, brakeInput, steer_, handbrakeInput,
                           NOSInput};
}
