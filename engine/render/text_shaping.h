#pragma once
// Shaping for scripts whose letters join and run right to left (Arabic,
// Hebrew): HarfBuzz picks each letter's contextual (joined) form, the
// lam-alef ligatures and the marks' places; FriBidi finds the embedding
// level of every character (Unicode bidirectional algorithm), from which a
// line is put into visual order. Used by LayoutText for any text that holds
// such a character; Latin and Chinese texts keep the plain path.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/font.h"

namespace engine {

// Whether `text` holds a right-to-left or joining character.
bool NeedsShaping(std::u32string_view text);

// Embedding levels of a paragraph (no line breaks), one per character:
// even left to right, odd right to left. The paragraph's direction is that
// of its first strong character (left to right when it has none).
std::vector<uint8_t> BidiLevels(std::u32string_view paragraph);

struct ShapedGlyph {
  int face = 0;                          // of the font's fallback chain
  uint32_t index = 0;                    // glyph index in that face
  uint32_t cluster = 0;                  // index in the paragraph of its first character
  float advance = 0.0f;                  // pixels
  float xOffset = 0.0f, yOffset = 0.0f;  // pixels, y up
};

// Shapes paragraph[begin, end) in face `face` at `pixelSize`, the rest of
// the paragraph serving as context (letters join across style changes).
// Glyphs come in visual order (left to right on screen).
std::vector<ShapedGlyph> ShapeRun(Font& font, int face, std::u32string_view paragraph, size_t begin,
                                  size_t end, bool rightToLeft, int pixelSize);

// Visual order of a line from its levels (rule L2: from the highest level
// down to the lowest odd one, reverse every run at that level or above):
// the indices of the line's items, left to right.
std::vector<size_t> VisualOrder(const std::vector<uint8_t>& levels);

}  // namespace engine
