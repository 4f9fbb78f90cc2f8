/*
 * Works out reading direction with FriBidi and glyph shapes with HarfBuzz for texts whose letters
 * join or run right to left. Layout asks NeedsShaping first, then takes each paragraph's levels
 * from BidiLevels and cuts it into stretches that ShapeRun turns into glyphs. Lines are broken
 * while the text is still in logical order, so VisualOrder runs last, once per line that has a
 * non-zero level.
 */
#include "engine/render/text_shaping.h"

#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// The font holds its own reference to the face, so the local one is dropped at once; the deleter
// then releases both with the last owner.
std::shared_ptr<void> MakeShaperFont(FT_FaceRec_* face) {
  hb_face_t* hbFace = hb_ft_face_create_referenced(face);
  hb_font_t* font = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  // Positions in design units; the caller scales them to pixels.
  const int upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  // ShapeRun divides by font.UnitsPerEm, so this scale has to agree with that value.
  hb_font_set_scale(font, upem, upem);
  return std::shared_ptr<void>(font, [](void* f) { hb_font_destroy(static_cast<hb_font_t*>(f)); });
}

}  // namespace

// One hit anywhere sends all runs of the text through shaping, plain Latin ones included.
bool NeedsShaping(std::u32string_view text) {
  for (char32_t c : text)
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF) || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069))
      return true;
  return false;
}

// One level per code point, odd for right to left: "ab " and two Hebrew letters give 0 0 0 1 1. If
// FriBidi fails, all levels stay 0.
std::vector<uint8_t> BidiLevels(std::u32string_view paragraph) {
  const auto n = static_cast<FriBidiStrIndex>(paragraph.size());
  std::vector<uint8_t> out(paragraph.size(), 0);
  if (n == 0) return out;
  std::vector<FriBidiChar> text(paragraph.begin(), paragraph.end());
  std::vector<FriBidiCharType> types(paragraph.size());
  std::vector<FriBidiBracketType> brackets(paragraph.size());
  std::vector<FriBidiLevel> levels(paragraph.size());
  fribidi_get_bidi_types(text.data(), n, types.data());
  fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
  // The first strong letter decides the paragraph's direction.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                          levels.data()) == 0)
    return out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(levels[i]);
  return out;
}

std::vector<ShapedGlyph> ShapeRun(Font& font, int face, std::u32string_view paragraph, size_t begin,
                                  size_t end, bool rightToLeft, int pixelSize) {
  std::vector<ShapedGlyph> out;
  const std::shared_ptr<void> handle = font.ShaperFace(face, MakeShaperFont);
  if (!handle || begin >= end) return out;
  auto* hbFont = static_cast<hb_font_t*>(handle.get());
  hb_buffer_t* buffer = hb_buffer_create();
  // The whole paragraph goes in, so letters at the stretch's edges join with their neighbours and
  // cluster values index the paragraph, not the stretch.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(paragraph.data()),
                      static_cast<int>(paragraph.size()), static_cast<unsigned>(begin),
                      static_cast<int>(end - begin));
  hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // Fills in only what is unset, so the direction must be set before it.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(hbFont, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  // With 2048 units per em at 32 px, an advance of 1024 becomes 16 px.
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(font.UnitsPerEm(face));
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i)
    out.push_back(
        {face, info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_advance) * scale,
         static_cast<float>(pos[i].x_offset) * scale, static_cast<float>(pos[i].y_offset) * scale});
  // info and pos point into the buffer, so it goes only after the copy.
  hb_buffer_destroy(buffer);
  return out;
}

// Reverses stretches from the highest level down to the lowest odd one: levels 0 1 1 2 2 give 0 1
// 2 4 3, then 0 3 4 2 1.
std::vector<size_t> VisualOrder(const std::vector<uint8_t>& levels) {
  std::vector<size_t> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (levels.empty()) return order;
  const uint8_t highest = *std::max_element(levels.begin(), levels.end());
  uint8_t lowestOdd = 255;
  for (uint8_t l : levels)
    if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
  if (lowestOdd == 255) return order;
  for (int level = highest; level >= lowestOdd; --level) {
    size_t i = 0;
    while (i < order.size()) {
      // Levels are looked up through order, since earlier passes have moved entries.
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && levels[order[j]] >= level) ++j;
      std::reverse(order.begin() + static_cast<ptrdiff_t>(i),
                   order.begin() + static_cast<ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

}  // namespace engine
