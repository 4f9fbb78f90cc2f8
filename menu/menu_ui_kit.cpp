/*
 * Builds widgets as child objects with a RectTransform and adds the graphic components to them.
 * Rect creates the object, Fill stretches one over its parent, and Label, MakeButton and Bar
 * combine these with Paint. The shared Palette colours must be loaded with FromTheme before
 * anything is built, because they are copied into the widgets, and the header's default text
 * colour is read at each call.
 */
#include "menu/menu_ui_kit.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_theme.h"

namespace menu_ui {

// Theme names and field names don't match one to one: `primary` comes from "button", `button` from
// "panelLight", and `gold` has the same source as `accent`. Widgets already painted keep their old
// colours after a new call.
void Palette::FromTheme() {
  const engine::UiTheme& theme = engine::UiTheme::Current();
  panel = theme.color("panel");
  panelLight = theme.color("panelLight");
  primary = theme.color("button");
  accent = theme.color("accent");
  gold = theme.color("accent");
  text = theme.color("text");
  dim = theme.color("textDim");
  button = theme.color("panelLight");
  green = theme.color("good");
  red = theme.color("danger");
  fill = theme.color("fill");
  track = theme.color("track");
}

// The new object joins the parent's scene, so `parent` must not be null.
engine::GameObject* Rect(engine::GameObject* parent, const std::string& name,
                         engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                         engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, *parent->scene());
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

// Insets {14, 0, 14, 0} give position (14, 0) and size (-28, 0), so a parent 380 wide holds a
// child 352 wide.
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name,
                         engine::Vector4 insets) {
  // Stretched: the size beyond the anchors is minus the insets.
  return Rect(parent, name, {0, 0}, {1, 1}, {0, 0}, {insets.x, insets.y},
              {-insets.x - insets.z, -insets.y - insets.w});
}

engine::Image* Paint(engine::GameObject* go, engine::Color color, bool raycast) {
  auto* image = go->AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

// The text sits on its own stretched child, so the parent can carry an Image as well.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                    float size, engine::TextAnchor align, engine::Color color, bool bold) {
  engine::GameObject* go = Fill(parent, name);
  auto* t = go->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  t->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  t->verticalOverflow = engine::VerticalWrapMode::Overflow;
  return t;
}

engine::Button* MakeButton(engine::GameObject* go, const std::string& label, engine::Color color,
                           std::function<void()> onClick, float fontSize, engine::Color textColor) {
  Paint(go, color);
  auto* button = go->AddComponent<engine::Button>();
  // An empty function adds no listener; the caller can attach one later to the returned button.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!label.empty())
    Label(go, go->name() + " Label", label, fontSize, engine::TextAnchor::MiddleCenter, textColor,
          true);
  return button;
}

// Neither image takes pointers, and the fill starts at 0, so nothing shows over the track until
// the caller sets an amount.
engine::Image* Bar(engine::GameObject* go, engine::Color fill) {
  Paint(go, Palette::track, false);
  auto* f = Paint(Fill(go, go->name() + " Fill"), fill, false);
  f->type = engine::ImageType::Filled;
  f->fillMethod = engine::FillMethod::Horizontal;
  f->fillOrigin = 0;
  f->SetFillAmount(0.0f);
  return f;
}

}  // namespace menu_ui
