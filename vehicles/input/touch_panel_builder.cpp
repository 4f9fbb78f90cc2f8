/*
 * Builds the touch panel as a tree: the root holds the drag area, the "Controls" group and the two
 * corner buttons, and the driving controls sit under the group. Widget places an object, Picture
 * gives it an image, and TouchButton adds a Button and a Vexa_UIController. The driving controls
 * are stored in fields of Vexa_MobileButtons, which shows, hides and reads them through those
 * fields.
 */
#include "vehicles/input/touch_panel_builder.h"

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "vehicles/input/vexa_mobile_buttons.h"
#include "vehicles/input/vexa_ui_controller.h"
#include "vehicles/input/vexa_ui_drag.h"
#include "vehicles/input/vexa_ui_joystick.h"
#include "vehicles/input/vexa_ui_steering_wheel_controller.h"

namespace {

constexpr float kWidth = 1920.0f, kHeight = 1080.0f;
const engine::Color kButtonColor{1.0f, 1.0f, 1.0f, 0.35f};

// A widget centred at `center` (canvas units from the bottom-left) of `size`.
engine::GameObject* Widget(engine::GameObject& parent, const char* name, engine::Vector2 center,
                           engine::Vector2 size) {
  engine::GameObject* go = parent.scene()->CreateGameObject(name, parent.transform());
  auto* rect = go->AddComponent<engine::RectTransform>();
  // Anchors at the parent's bottom-left corner make the positions plain coordinates; a group
  // stretched over the canvas keeps the same ones.
  rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
  rect->anchoredPosition = center;
  rect->sizeDelta = size;
  return go;
}

engine::Image* Picture(engine::GameObject& go, const engine::Color& color = kButtonColor) {
  auto* image = go.AddComponent<engine::Image>();
  image->color = color;
  return image;
}

Vexa_UIController* TouchButton(engine::GameObject& parent, const char* name, engine::Vector2 center,
                               engine::Vector2 size = {220.0f, 220.0f}) {
  engine::GameObject* go = Widget(parent, name, center, size);
  Picture(*go);
  go->AddComponent<engine::Button>();
  return go->AddComponent<Vexa_UIController>();
}

}  // namespace

Vexa_MobileButtons* BuildTouchPanel(engine::GameObject& canvas) {
  engine::Scene& scene = *canvas.scene();
  engine::GameObject* root = scene.CreateGameObject("Touch Panel", canvas.transform());
  root->SetActive(false);
  root->AddComponent<engine::RectTransform>()->StretchToParent();
  auto* panel = root->AddComponent<Vexa_MobileButtons>();

  // Behind every control: drags here orbit the camera.
  engine::GameObject* drag =
      Widget(*root, "Drag", {kWidth / 2.0f, kHeight / 2.0f}, {kWidth, kHeight});
  // Replaces the fixed size given above, so the area also covers a canvas that is not 1920 × 1080.
  drag->GetComponent<engine::RectTransform>()->StretchToParent();
  Picture(*drag, {0.0f, 0.0f, 0.0f, 0.0f});
  drag->AddComponent<Vexa_UIDrag>();
  panel->drag = drag;

  engine::GameObject* controls = scene.CreateGameObject("Controls", root->transform());
  controls->AddComponent<engine::RectTransform>()->StretchToParent();
  panel->controllerBtnsParent = controls;

  // Left spans x 60 to 280 and Right 320 to 540, a gap of 40. The wheel and joystick below overlap
  // them, which works because LayoutFor shows one kind of steering at a time.
  panel->leftButton = TouchButton(*controls, "Left", {170.0f, 170.0f});
  panel->rightButton = TouchButton(*controls, "Right", {430.0f, 170.0f});
  panel->gasButton = TouchButton(*controls, "Gas", {kWidth - 170.0f, 220.0f}, {220.0f, 320.0f});
  panel->brakeButton = TouchButton(*controls, "Brake", {kWidth - 430.0f, 170.0f});
  panel->handbrakeButton =
      TouchButton(*controls, "Handbrake", {kWidth - 430.0f, 430.0f}, {180.0f, 180.0f});
  panel->NOSButton = TouchButton(*controls, "NOS", {kWidth - 170.0f, 500.0f}, {180.0f, 180.0f});
  panel->NOSButtonSteeringWheel =
      TouchButton(*controls, "NOS Wheel", {620.0f, 150.0f}, {160.0f, 160.0f});

  engine::GameObject* wheel =
      Widget(*controls, "Steering Wheel", {300.0f, 300.0f}, {420.0f, 420.0f});
  Picture(*wheel);
  panel->steeringWheel = wheel->AddComponent<Vexa_UISteeringWheelController>();

  engine::GameObject* stick = Widget(*controls, "Joystick", {300.0f, 300.0f}, {320.0f, 320.0f});
  Picture(*stick);
  auto* joystick = stick->AddComponent<Vexa_UIJoystick>();
  engine::GameObject* handle = Widget(*stick, "Handle", {0.0f, 0.0f}, {130.0f, 130.0f});
  auto* handleRect = handle->GetComponent<engine::RectTransform>();
  // Moves the anchor from the corner to the middle of the joystick, so that anchoredPosition (0,
  // 0) is its centre.
  handleRect->anchorMin = handleRect->anchorMax = {0.5f, 0.5f};
  // Touches on the handle pass through to the joystick behind it.
  Picture(*handle)->raycastTarget = false;
  joystick->handle = handleRect;
  panel->joystick = joystick;

  engine::GameObject* switchButton =
      Widget(*root, "Controls Switch", {kWidth - 110.0f, kHeight - 110.0f}, {140.0f, 140.0f});
  Picture(*switchButton);
  // The listeners hold a Ref and test it on each click, so a click after the panel is gone does
  // nothing.
  const engine::Ref<Vexa_MobileButtons> self(panel);
  switchButton->AddComponent<engine::Button>()->onClick.AddListener([self] {
    if (Vexa_MobileButtons* p = self.Get()) p->SwitchControls();
  });
  panel->controlsSwitchBtn = switchButton;

  // Not stored on the panel, so HideEverything leaves it as it is.
  engine::GameObject* cameraButton =
      Widget(*root, "Camera", {kWidth - 290.0f, kHeight - 110.0f}, {140.0f, 140.0f});
  Picture(*cameraButton);
  cameraButton->AddComponent<engine::Button>()->onClick.AddListener([self] {
    if (Vexa_MobileButtons* p = self.Get()) p->ChangeCamera();
  });

  // Has to come last: the panel's Start copies the left and right buttons and records the brake's
  // position, which needs those fields filled.
  root->SetActive(true);
  return panel;
}
