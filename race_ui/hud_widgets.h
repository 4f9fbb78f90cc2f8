#pragma once
// Small makers the race screen's builders share: a placed rectangle, a
// text, a picture, a button with its label, and a drop shadow that repeats
// a text a little below and to the right. Positions and sizes in canvas
// units; `anchor` is both anchor and pivot unless a pivot is given.
#include <functional>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/text_layout.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"
#include "engine/ui/sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
struct HudTheme;

namespace hud {

struct Place {
  engine::Vector2 anchor{0.5f, 0.5f};
  engine::Vector2 position{0.0f, 0.0f};
  engine::Vector2 size{100.0f, 100.0f};
  engine::Vector2 pivot{-1.0f, -1.0f};  // negative: the anchor
};

engine::GameObject* Node(engine::GameObject& parent, const std::string& name, const Place& at);
// A node that fills its parent.
engine::GameObject* Fill(engine::GameObject& parent, const std::string& name);
engine::Text* Label(engine::GameObject& parent, const std::string& name, const Place& at,
                    float fontSize, engine::TextAnchor align, const engine::Color& color,
                    const std::string& text = "");
engine::Image* Picture(engine::GameObject& parent, const std::string& name, const Place& at,
                       const engine::Color& color, engine::SpritePtr sprite = nullptr);
// A button: its picture, and its label as the child "Text".
engine::Button* MakeButton(engine::GameObject& parent, const std::string& name, const Place& at,
                           const std::string& label, const HudTheme& theme, bool primary,
                           std::function<void()> onClick);
// A copy of `source` drawn under it, offset by `offset`, following its text.
engine::Text* Shadow(engine::Text& source, engine::Vector2 offset, const engine::Color& color);

}  // namespace hud

// Keeps a text equal to another one's (a drop shadow).
class TextShadow final : public engine::Behaviour {
  ENGINE_COMPONENT(TextShadow)
 public:
  engine::Ref<engine::Text> source;
  float alpha = 0.6f;  // the shadow's alpha at the source's full alpha
  void LateUpdate() override;
};

// Sizes a panel to the rows shown in it (its active children, each
// `rowHeight` tall, plus `padding` above and below) and hides its picture
// when none is shown: one backdrop behind a list instead of one per row
// keeps the list's texts in one draw call.
class FitToShownRows final : public engine::Behaviour {
  ENGINE_COMPONENT(FitToShownRows)
 public:
  float rowHeight = 23.0f;
  float padding = 6.0f;
  void LateUpdate() override;

 private:
  int shown_ = -1;
};
