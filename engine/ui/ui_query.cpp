/*
 * Looks widgets up by object name and drives them along the path a finger's touch takes. The typed
 * look-ups share one template. Tap asks IsReachable, which refreshes the layout and raycasts at
 * the object's centre, and then queues a touch at that same point.
 */
#include "engine/ui/ui_query.h"

#include "engine/input/input_simulator.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_registry.h"

namespace engine {
namespace {
template <class T>
T* Find(std::string_view name) {
  GameObject* go = GameObject::Find(name);
  // Null both when no object has the name and when the one found lacks the component; no second
  // object of that name is tried.
  return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

Text* UiQuery::FindText(std::string_view name) { return Find<Text>(name); }
Button* UiQuery::FindButton(std::string_view name) { return Find<Button>(name); }
Image* UiQuery::FindImage(std::string_view name) { return Find<Image>(name); }
Toggle* UiQuery::FindToggle(std::string_view name) { return Find<Toggle>(name); }
Slider* UiQuery::FindSlider(std::string_view name) { return Find<Slider>(name); }
Selectable* UiQuery::FindSelectable(std::string_view name) { return Find<Selectable>(name); }

std::string UiQuery::SelectedName() {
  const GameObject* go = EventSystem::currentSelectedGameObject();
  return go ? go->name() : std::string();
}

void UiQuery::BuildDrawList(DrawList2D& list) {
  list.Clear();
  ui_detail::BuildOverlayList(list);
}

std::string UiQuery::TextOf(std::string_view name) {
  const Text* t = FindText(name);
  return t ? t->text : std::string();
}

Vector2 UiQuery::ScreenCenter(const GameObject* object) {
  const Canvas* canvas = Canvas::RootOf(object);
  if (!canvas) return {0.0f, 0.0f};
  const Rect r = RectTransform::RectOf(object);
  // The third component of 1 makes the matrix apply its translation too. The result is in canvas
  // units, and the scale factor turns it into pixels: at factor 2, (100, 50) becomes (200, 100).
  const Vector2 c = Vector2(RectTransform::LocalToCanvas(object) * Vector3(r.center(), 1.0f));
  return c * canvas->scaleFactor();
}

bool UiQuery::IsReachable(const GameObject* object) {
  // Laid out first, so that a widget changed since the last frame is tested where it now belongs.
  ui_detail::LayoutCanvases();
  if (!object || !object->activeInHierarchy() || !Canvas::RootOf(object)) return false;
  const Vector2 at = ScreenCenter(object);
  if (at.x < 0.0f || at.y < 0.0f || at.x >= static_cast<float>(Screen::width()) ||
      at.y >= static_cast<float>(Screen::height()))
    return false;
  const GameObject* hit = EventSystem::RaycastTop(at);
  // Climbs from the hit object, so hitting a label inside a button counts as reaching the button.
  for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == object) return true;
  return false;
}

bool UiQuery::Tap(const GameObject* object, int fingerId) {
  if (!IsReachable(object)) return false;
  const Vector2 at = ScreenCenter(object);
  InputSimulator::TouchBegin(fingerId, at);
  InputSimulator::TouchEnd(fingerId);
  return true;
}

bool UiQuery::TapButton(std::string_view name, int fingerId) {
  const Button* b = FindButton(name);
  return b && Tap(b->gameObject(), fingerId);
}

}  // namespace engine
