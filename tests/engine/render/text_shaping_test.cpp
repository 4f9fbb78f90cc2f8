// Shaping of joined, right-to-left text: Arabic words come out as the
// font's glyphs for their standard contextual forms, in visual order; bidi
// levels and line order follow the Unicode rules; laid-out Arabic runs
// from the right.
#include "engine/render/text_shaping.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_layout.h"

namespace engine {
namespace {

FontPtr DefaultFont() {
  FontPtr f = Font::Default();
  if (!f) ADD_FAILURE() << "the default font is missing (scripts/setup.sh)";
  return f;
}

TEST(TextShaping, ArabicWordsTakeTheirContextualFormsRightToLeft) {
  FontPtr font = DefaultFont();
  ASSERT_TRUE(font);
  struct Case {
    const char* word;
    std::u32string forms;  // presentation forms, left to right on screen
  };
  const Case cases[] = {
      // meem initial, hah initial after a non-joining reh, beh medial, alef final
      {"مرحبا", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
      {"لا", U"\uFEFB"},               // lam-alef ligature, alone
      {"بيت", U"\uFE96\uFEF4\uFE91"},  // beh initial, yeh medial, teh final
      {"كتب", U"\uFE90\uFE98\uFEDB"},  // kaf initial, teh medial, beh final
      {"سلا", U"\uFEFC\uFEB3"},        // seen initial, lam-alef ligature final
  };
  for (const Case& c : cases) {
    const std::u32string text = DecodeUtf8(c.word);
    const int face = font->FaceFor(text[0]);
    ASSERT_GT(face, 0) << "no Arabic face in the fallback chain";
    const std::vector<ShapedGlyph> glyphs = ShapeRun(*font, face, text, 0, text.size(), true, 32);
    std::vector<uint32_t> got, expected;
    for (const ShapedGlyph& g : glyphs) got.push_back(g.index);
    for (char32_t form : c.forms) expected.push_back(font->GlyphIndex(face, form));
    EXPECT_EQ(got, expected) << c.word;
  }
}

TEST(TextShaping, DiacriticsAreKeptAsMarksOnTheirLetters) {
  FontPtr font = DefaultFont();
  ASSERT_TRUE(font);
  const std::u32string text = DecodeUtf8("بِسْمِ");  // three letters, three marks
  const int face = font->FaceFor(text[0]);
  const auto glyphs = ShapeRun(*font, face, text, 0, text.size(), true, 32);
  ASSERT_EQ(glyphs.size(), 6u);
  int marks = 0;
  for (const ShapedGlyph& g : glyphs) marks += g.advance == 0.0f ? 1 : 0;
  EXPECT_EQ(marks, 3);
}

TEST(TextShaping, BidiLevelsAndVisualOrder) {
  struct Case {
    const char* text;
    std::vector<uint8_t> levels;
  };
  const Case cases[] = {
      {"ab", {0, 0}},
      {"اب", {1, 1}},
      {"a ب", {0, 0, 1}},      // left-to-right paragraph
      {"ب 12", {1, 1, 2, 2}},  // digits in an Arabic paragraph
  };
  for (const Case& c : cases) EXPECT_EQ(BidiLevels(DecodeUtf8(c.text)), c.levels) << c.text;
  struct Order {
    std::vector<uint8_t> levels;
    std::vector<size_t> visual;
  };
  const Order orders[] = {
      {{0, 0, 0}, {0, 1, 2}},
      {{1, 1, 1}, {2, 1, 0}},
      {{0, 1, 1, 0}, {0, 2, 1, 3}},
      {{1, 1, 2, 2}, {2, 3, 1, 0}},  // the number reads left to right, left of the letters
  };
  for (const Order& o : orders) EXPECT_EQ(VisualOrder(o.levels), o.visual);
}

TEST(TextShaping, LaidOutArabicRunsFromTheRightAndLatinStaysPlain) {
  FontPtr font = DefaultFont();
  ASSERT_TRUE(font);
  TextSettings s;
  s.base.size = 32.0f;
  const Rect box{0, 0, 600, 100};
  // "مرحبا" logically starts with meem: on screen the meem is the right-most glyph.
  const TextLayout arabic = LayoutText(*font, "مرحبا", s, box);
  ASSERT_EQ(arabic.quads.size(), 5u);
  EXPECT_GT(arabic.quads.back().min.x, arabic.quads.front().min.x);
  const float meemWidth =
      font->GetGlyphByIndex(font->FaceFor(U'م'), font->GlyphIndex(font->FaceFor(U'م'), 0xFEE3), 32)
          .width;
  EXPECT_NEAR(arabic.quads.back().max.x - arabic.quads.back().min.x, meemWidth, 0.5f);
  // A Latin word before an Arabic one stays on the left in a left-to-right line.
  const TextLayout mixed = LayoutText(*font, "Lap مرحبا", s, box);
  ASSERT_EQ(mixed.quads.size(), 8u);
  EXPECT_LT(mixed.quads[0].max.x, mixed.quads[3].min.x);
  // Shaping changes nothing for texts without such letters.
  const TextLayout latin = LayoutText(*font, "Lap 1/3", s, box);
  EXPECT_EQ(latin.quads.size(), 6u);
  // Wrapping keeps words whole: two Arabic words in a narrow box give two lines.
  const TextLayout wrapped = LayoutText(*font, "مرحبا مرحبا", s, Rect{0, 0, 100, 200});
  EXPECT_EQ(wrapped.lineCount, 2);
}

}  // namespace
}  // namespace engine
