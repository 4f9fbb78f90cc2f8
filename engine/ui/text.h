#pragma once
// A UI text: rich text (rich_text.h) laid out in the widget's rectangle,
// aligned nine ways, wrapped or overflowing. Headless nothing is laid out:
// `text` is what tests read. Glyphs are drawn at the on-screen pixel size.
//
// A text that does not change costs nothing per frame beyond a comparison:
// its layout is kept until its string, size, style, rectangle or pixel
// scale changes, and its glyph quads (in screen pixels, with colours) until
// it also moves or changes colour; they are copied into the frame's list as
// they are. The glyphs themselves live in the font's atlas, drawn once.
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
  // What the layout was made from.
  struct LayoutKey {
    std::string text;
    float fontSize = 0.0f, lineSpacing = 0.0f, pixelsPerUnit = 0.0f;
    Rect rect;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical = VerticalWrapMode::Truncate;
    const Font* font = nullptr;
    bool operator==(const LayoutKey&) const = default;
  };
  struct Cache {
    bool valid = false;
    LayoutKey key;
    TextLayout layout;
    // The quads as drawn last time, by atlas page in drawing order.
    bool quadsValid = false;
    Matrix3x3 toScreen{1.0f};
    Color color, tint;
    std::vector<Vertex2D> vertices;
    struct Run {
      int page;
      size_t firstQuad, quadCount;
    };
    std::vector<Run> runs;
  };
  bool SameLayout(const Cache& cache, const Font* f, float pixelsPerUnit, const Rect& rect) const;
  void BuildQuads(Cache& cache, const UiDrawContext& ctx, const Color& c) const;
  NotCopied<Cache> cache_;
};

}  // namespace engine
