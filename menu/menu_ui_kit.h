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

// The garage's colours, from the UI theme (content/ui/theme.json) when the
// screens are built.
struct Palette {
  static inline engine::Color panel, panelLight, primary, accent, gold, text, dim, button, green,
      red, fill, track;
  static void FromTheme();
};

// A rectangle under `parent`: anchors, pivot, position from the anchor
// point and size.
engine::GameObject* Rect(engine::GameObject* parent, const std::string& name,
                         engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                         engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
// Stretched over the parent with the given insets (left, bottom, right, top).
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name,
                         engine::Vector4 insets = {0, 0, 0, 0});
engine::Image* Paint(engine::GameObject* go, engine::Color color, bool raycast = true);
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                    float size, engine::TextAnchor align, engine::Color color = Palette::text,
                    bool bold = false);
// A button with a centred label child named `name` + " Label".
engine::Button* MakeButton(engine::GameObject* go, const std::string& label, engine::Color color,
                           std::function<void()> onClick, float fontSize = 24.0f,
                           engine::Color textColor = Palette::text);
// A horizontal bar: a dim track and a filled image over it; returns the fill.
engine::Image* Bar(engine::GameObject* go, engine::Color fill);

}  // namespace menu_ui
