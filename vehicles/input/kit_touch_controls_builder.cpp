/*
 * Builds the on-screen driving controls for a race scene out of plain scene objects, with no
 * prefab. One call creates the input manager, then a canvas root whose two panels come from the
 * same table of button places, the second leaving out the steering pair. Each button carries only
 * its action and a look; nothing here connects it to a vehicle, which happens later when the
 * returned manager is asked to wire its buttons.
 */
#include "vehicles/input/kit_touch_controls_builder.h"

#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "vehicles/input/input_manager.h"
#include "vehicles/input/mobile_control_manager.h"
#include "vehicles/input/ui_button.h"

namespace {

struct Place {
  ButtonAction action;
  const char* name;
  float x, y;  // from the anchor corner, reference pixels
  bool right;  // anchored bottom right (else bottom left), top when y < 0
};

void Button(engine::Scene& scene, engine::GameObject* panel, const Place& p) {
  engine::GameObject* go = scene.CreateGameObject(p.name, panel->transform());
  auto* rect = go->AddComponent<engine::RectTransform>();
  // The sign of y picks the vertical anchor, while x is stored as a positive distance and negated
  // for the right side. Pause at (140, -120) on the right gets anchor (1, 1) and position (-140,
  // -120), so it sits 140 left of and 120 below the top right corner.
  const float ax = p.right ? 1.0f : 0.0f, ay = p.y < 0.0f ? 1.0f : 0.0f;
  rect->anchorMin = rect->anchorMax = {ax, ay};
  rect->anchoredPosition = {p.right ? -p.x : p.x, p.y};
  rect->sizeDelta = {150.0f, 150.0f};
  go->AddComponent<engine::Image>()->color = engine::Color{1.0f, 1.0f, 1.0f, 0.35f};
  go->AddComponent<UIButton>()->buttonAction = p.action;
}

engine::GameObject* Panel(engine::Scene& scene, engine::GameObject* root, const char* name,
                          bool steerButtons) {
  engine::GameObject* panel = scene.CreateGameObject(name, root->transform());
  panel->AddComponent<engine::RectTransform>()->StretchToParent();
  const Place places[] = {
      {ButtonAction::SteerLeft, "Steer Left", 140.0f, 160.0f, false},
      {ButtonAction::SteerRight, "Steer Right", 320.0f, 160.0f, false},
      {ButtonAction::Accelerate, "Accelerate", 140.0f, 200.0f, true},
      {ButtonAction::Brake, "Brake", 320.0f, 160.0f, true},
      {ButtonAction::Handbrake, "Handbrake", 500.0f, 140.0f, true},
      {ButtonAction::Nitro, "Nitro", 140.0f, 380.0f, true},
      {ButtonAction::Respawn, "Respawn", 320.0f, -120.0f, true},
      {ButtonAction::Pause, "Pause", 140.0f, -120.0f, true},
  };
  for (const Place& p : places)
    if (steerButtons ||
        (p.action != ButtonAction::SteerLeft && p.action != ButtonAction::SteerRight))
      Button(scene, panel, p);
  return panel;
}

}  // namespace

MobileControlManager* BuildKitMobileControls(engine::Scene& scene) {
  scene.CreateGameObject("Input Manager")->AddComponent<InputManager>();
  engine::GameObject* root = scene.CreateGameObject("Kit Mobile Controls");
  // Kept inactive until both panels are assigned, so the manager and its buttons become active as
  // a complete set.
  root->SetActive(false);
  root->AddComponent<engine::Canvas>()->referenceResolution = {1920.0f, 1080.0f};
  auto* manager = root->AddComponent<MobileControlManager>();
  manager->touchPanel = Panel(scene, root, "Touch Panel", true);
  manager->tiltPanel = Panel(scene, root, "Tilt Panel", false);
  root->SetActive(true);
  return manager;
}
