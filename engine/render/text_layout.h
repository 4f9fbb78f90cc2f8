#pragma once
// Lays out a (rich) text in a box: lines broken at the box's width (between
// words, and between any two Chinese characters), aligned in nine ways, each
// glyph a quad in the font atlas. Layout units are whatever the caller uses
// (canvas units for the UI, metres for 3D text); glyphs are drawn at
// fontSize × rasterScale pixels so they stay sharp on screen.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/rect.h"
#include "engine/render/rich_text.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  TextStyleBase base;  // size in layout units, colour, weight
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // break lines at the box's width
  bool truncate = false;  // drop lines that end below the box (the first stays)
  float lineSpacing = 1.0f;
  float rasterScale = 1.0f;  // pixels per layout unit
};

struct GlyphQuad {
  Vector2 min{0.0f}, max{0.0f};      // layout units, y up
  Vector2 uvMin{0.0f}, uvMax{0.0f};  // v from the top row: uvMin is the top-left
  int page = 0;
  Color color;
  bool customColor = false;  // from a colour tag, not the text's own colour
  float slant = 0.0f;        // italic: the top edge moves right by this much
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  Vector2 size{0.0f};  // width of the widest line, height of all lines
  int lineCount = 0;
};

// `box` is the rectangle to fill (lower-left corner and size).
TextLayout LayoutText(Font& font, std::string_view text, const TextSettings& settings,
                      const Rect& box);
// How many layouts LayoutText has made since the process started: tests and
// benchmarks check that texts which did not change make none.
uint64_t TextLayoutCount();
// Size of the text without wrapping.
Vector2 MeasureText(Font& font, std::string_view text, const TextSettings& settings);

}  // namespace engine
