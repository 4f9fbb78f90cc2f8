#pragma once
// A UI text: rich text (rich_text.h) laid out in the widget's rectangle,
// aligned nine ways, wrapped or overflowing. Headless nothing is laid out:
// `text` is what tests read. Glyphs are drawn at the on-screen pixel size.
#include <string>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text final : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 14.0f;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  FontPtr font;  // null: the default font

  // The text as shown, without its rich-text tags.
  std::string displayedText() const;
  // Width and height the text needs on one line per line break (canvas
  // units); zero when no font can be loaded.
  Vector2 preferredSize() const;
  // The settings the layout uses, for `pixelsPerUnit` screen pixels per unit.
  TextSettings settings(float pixelsPerUnit) const;

  void Populate(const UiDrawContext& context) override;

 private:
  struct Cache {
    std::string key;
    TextLayout layout;
  };
  NotCopied<Cache> cache_;
};

}  // namespace engine
