/*
 * Builds HUD objects in layers: Node places a rectangle, Label and Picture add a graphic to it,
 * and MakeButton combines the two. Shadow copies a text's placement and style once, then attaches
 * a TextShadow that repeats the changing parts every frame. Both behaviours work in LateUpdate, so
 * they pick up what Update methods changed in the same frame.
 */
#include "race_ui/hud_widgets.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race_ui/hud_theme.h"

namespace hud {

engine::GameObject* Node(engine::GameObject& parent, const std::string& name, const Place& at) {
  engine::GameObject* go = parent.scene()->CreateGameObject(name, parent.transform());
  auto* rect = go->AddComponent<engine::RectTransform>();
  // Both anchors are one point, so sizeDelta is the rectangle's actual size and does not stretch
  // with the parent.
  rect->anchorMin = rect->anchorMax = at.anchor;
  // Only x is tested: a pivot of {-1, 0.5} also becomes the anchor, y included.
  rect->pivot = at.pivot.x < 0.0f ? at.anchor : at.pivot;
  rect->anchoredPosition = at.position;
  rect->sizeDelta = at.size;
  return go;
}

engine::GameObject* Fill(engine::GameObject& parent, const std::string& name) {
  engine::GameObject* go = parent.scene()->CreateGameObject(name, parent.transform());
  go->AddComponent<engine::RectTransform>()->StretchToParent();
  return go;
}

engine::Text* Label(engine::GameObject& parent, const std::string& name, const Place& at,
                    float fontSize, engine::TextAnchor align, const engine::Color& color,
                    const std::string& text) {
  engine::GameObject* go = Node(parent, name, at);
  auto* t = go->AddComponent<engine::Text>();
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  t->text = text;
  // With overflow both ways a text longer than its place is neither wrapped nor cut; the size then
  // matters for alignment.
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  t->verticalOverflow = engine::VerticalWrapMode::Overflow;
  return t;
}

engine::Image* Picture(engine::GameObject& parent, const std::string& name, const Place& at,
                       const engine::Color& color, engine::SpritePtr sprite) {
  engine::GameObject* go = Node(parent, name, at);
  auto* image = go->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  // Pictures let pointer hits through by default, so decoration cannot cover a button. MakeButton
  // turns this back on for its face.
  image->raycastTarget = false;
  return image;
}

engine::Button* MakeButton(engine::GameObject& parent, const std::string& name, const Place& at,
                           const std::string& label, const HudTheme& theme, bool primary,
                           std::function<void()> onClick) {
  engine::Image* face = Picture(parent, name, at, primary ? theme.buttonPrimary : theme.button);
  face->raycastTarget = true;
  engine::GameObject* go = face->gameObject();
  auto* button = go->AddComponent<engine::Button>();
  button->targetGraphic = face;
  // An empty function is not registered, since calling one would throw.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  // The label has the button's own size and is centred in it, so MiddleCenter centres the text on
  // the face.
  engine::Text* text = Label(*go, "Text", Place{{0.5f, 0.5f}, {0.0f, 0.0f}, at.size},
                             theme.buttonSize, engine::TextAnchor::MiddleCenter,
                             primary ? engine::Color::Black() : theme.buttonText, label);
  text->fontStyle = engine::FontStyle::Bold;
  return button;
}

// The source must already have a parent and a RectTransform. Finish its placement, font size,
// style and alignment before calling this, because later changes to them are not carried over.
engine::Text* Shadow(engine::Text& source, engine::Vector2 offset, const engine::Color& color) {
  engine::GameObject& parent = *source.transform()->parent()->gameObject();
  const engine::RectTransform* from = source.GetComponent<engine::RectTransform>();
  // Being a sibling, the shadow can take the source's local scale as it is; as a child it would be
  // scaled twice.
  engine::GameObject* go =
      parent.scene()->CreateGameObject(source.gameObject()->name() + " Shadow", parent.transform());
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->anchorMin = from->anchorMin;
  rect->anchorMax = from->anchorMax;
  rect->pivot = from->pivot;
  rect->sizeDelta = from->sizeDelta;
  rect->anchoredPosition = from->anchoredPosition + offset;
  // Drawn before its source: a later sibling draws on top.
  go->transform()->SetSiblingIndex(source.transform()->GetSiblingIndex());
  auto* t = go->AddComponent<engine::Text>();
  t->fontSize = source.fontSize;
  t->fontStyle = source.fontStyle;
  t->alignment = source.alignment;
  t->horizontalOverflow = source.horizontalOverflow;
  t->verticalOverflow = source.verticalOverflow;
  t->color = color;
  t->text = source.text;
  auto* follow = go->AddComponent<TextShadow>();
  follow->source = &source;
  // The starting alpha is kept apart because LateUpdate overwrites the one in the text's colour.
  follow->alpha = color.a;
  return t;
}

}  // namespace hud

void TextShadow::LateUpdate() {
  const engine::Text* from = source.Get();
  engine::Text* own = GetComponent<engine::Text>();
  // Once the source is gone, the shadow keeps its last state.
  if (!from || !own) return;
  if (own->text != from->text) own->text = from->text;
  const engine::Vector3 s = from->transform()->localScale();
  if (own->transform()->localScale() != s) own->transform()->SetLocalScale(s);
  // The shadow fades with its source: alpha 0.6 under a source at 0.5 gives 0.3.
  own->color.a = alpha * from->color.a;
  // activeSelf is enough, as both share a parent and are hidden with it. The shadow's text
  // component is switched, not its object, so this method keeps running and can show it again.
  const bool shown = from->enabled() && from->gameObject()->activeSelf();
  if (own->enabled() != shown) own->SetEnabled(shown);
}

void FitToShownRows::LateUpdate() {
  int n = 0;
  for (const engine::Transform* child : transform()->children())
    if (child->gameObject()->activeSelf()) ++n;
  // shown_ starts at -1, so the first pass applies even with no rows. A later change to rowHeight
  // or padding takes effect only when the row count next changes.
  if (n == shown_) return;
  shown_ = n;
  // Three rows at the default sizes give 3 * 23 + 2 * 6 = 81; no rows give 0, without the padding.
  if (auto* rect = GetComponent<engine::RectTransform>())
    rect->sizeDelta.y = n > 0 ? static_cast<float>(n) * rowHeight + 2.0f * padding : 0.0f;
  // Only the picture is disabled, so the panel stays active and notices when a row returns.
  if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(n > 0);
}
