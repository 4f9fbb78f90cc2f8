#pragma once
// Small builders for the menu scene's widget tree: rectangles placed by
// anchors, panels, labels and buttons in the garage's look. Layout is in
// canvas units of a 1280 × 720 reference.
#include <functional>
#include <string>

#include "engine/render/text_layout.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace menu_ui {

// The garage's colours.
struct Palette {
  static constexpr engine::Color panel{0.04f, 0.05f, 0.07f, 0.86f};
  static constexpr engine::Color panelLight{0.10f, 0.11f, 0.14f, 0.92f};
  static constexpr engine::Color accent{0.96f, 0.36f, 0.08f, 1.0f};
  static constexpr engine::Color accentDark{0.55f, 0.18f, 0.04f, 1.0f};
  static constexpr engine::Color gold{1.0f, 0.78f, 0.22f, 1.0f};
  static constexpr engine::Color text{0.96f, 0.96f, 0.97f, 1.0f};
  static constexpr engine::Color dim{0.62f, 0.65f, 0.70f, 1.0f};
  static constexpr engine::Color button{0.16f, 0.17f, 0.21f, 0.95f};
  static constexpr engine::Color green{0.22f, 0.74f, 0.32f, 1.0f};
  static constexpr engine::Color red{0.86f, 0.16f, 0.16f, 1.0f};
};

// A rectangle under `parent`: anchors, pivot, position from the anchor
// point and size.
engine::GameObject* Rect(engine::GameObject* parent, const std::string& name, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                         engine::Vector2 size);
// Stretched over the parent with the given insets (left, bottom, right, top).
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name, engine::Vector4 insets = {0, 0, 0, 0});
engine::Image* Paint(engine::GameObject* go, engine::Color color, bool raycast = true);
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    engine::TextAnchor align, engine::Color color = Palette::text, bool bold = false);
// A button with a centred label child named `name` + " Label".
engine::Button* MakeButton(engine::GameObject* go, const std::string& label, engine::Color color,
                           std::function<void()> onClick, float fontSize = 24.0f,
                           engine::Color textColor = Palette::text);
// A horizontal bar: a dim track and a filled image over it; returns the fill.
engine::Image* Bar(engine::GameObject* go, engine::Color fill);

}  // namespace menu_ui
