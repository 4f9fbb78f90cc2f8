// Rich-text tags and the layout of UI texts.
#include <functional>

#include "engine/render/draw_list_2d.h"
#include "engine/render/font.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_layout.h"
#include "ui_fixture.h"

using namespace engine;

TEST(RichTextTest, TagsSetSizeColourAndWeightAndNest) {
  TextStyleBase base;
  base.size = 40.0f;
  base.color = Color::White();
  // Text outside tags forms runs of its own, even the single space between the two tagged parts,
  // while the nested colour and bold tags end up in one run.
  const auto runs =
      ParseRichText("123 \n<size=200>kmph</size> <color=#FF000080><b>冲!</b></color>", base);
  // Stops the test here on a wrong count, since the lines below index the runs directly.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, U"123 \n");
  EXPECT_EQ(runs[0].size, 40.0f);
  EXPECT_EQ(runs[1].text, U"kmph");
  EXPECT_EQ(runs[1].size, 200.0f);
  EXPECT_EQ(runs[2].text, U" ");
  EXPECT_EQ(runs[2].size, 40.0f);
  EXPECT_EQ(runs[3].text, U"冲!");
  EXPECT_TRUE(runs[3].bold);
  // Tells a colour set by a tag from the inherited one: the first run has the base's white and the
  // flag stays false.
  EXPECT_TRUE(runs[3].customColor);
  EXPECT_NEAR(runs[3].color.r, 1.0f, 1e-6f);
  EXPECT_NEAR(runs[3].color.g, 0.0f, 1e-6f);
  // The last two of the eight hex digits are alpha: 80 in hex is 128, out of 255.
  EXPECT_NEAR(runs[3].color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_FALSE(runs[0].customColor);
}

// A tag that is understood vanishes from the text, even when it is never closed. One that is not
// understood stays as typed, and so does its closing tag, which has nothing to close.
TEST(RichTextTest, WhatIsShownWithoutTheTags) {
  struct Case {
    const char* in;
    const char* shown;
  };
  const Case cases[] = {
      {"<size=200>kmph</size>", "kmph"},
      {"<color=red>新纪录!</color>", "新纪录!"},
      {"<color=#00FF00>ok</color>", "ok"},
      {"<b><size=150%>big</size></b>", "big"},
      {"a < b", "a < b"},                      // not a tag
      {"<size=>x</size>", "<size=>x</size>"},  // malformed open, so the close is stray
      {"<color=#12345>x</color>", "<color=#12345>x</color>"},  // bad colour
      {"<u>under</u>", "<u>under</u>"},                        // unknown tag
      {"</b>close first", "</b>close first"},                  // closes nothing
      {"<b>runs to the end", "runs to the end"},
      {"<size=-3>neg</size>", "<size=-3>neg</size>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(StripRichText(c.in), c.shown);
  }
}

TEST(RichTextTest, PercentSizesAreOfTheEnclosingSizeAndClosingRestoresIt) {
  TextStyleBase base;
  base.size = 20.0f;
  // 50% inside size 50 gives 25, not 10 as it would from the base of 20. Each closing tag goes
  // back one level, so "d" is 50 again and "e" is 20.
  const auto runs = ParseRichText("a<size=50>b<size=50%>c</size>d</size>e", base);
  ASSERT_EQ(runs.size(), 5u);
  const float sizes[] = {20, 50, 25, 50, 20};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].size, sizes[i]);
}

TEST(RichTextTest, WithoutRichTextTheTagsAreText) {
  // The last argument turns tag parsing off, so the whole string comes back as one run.
  const auto runs = ParseRichText("<b>x</b>", TextStyleBase{}, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, U"<b>x</b>");
}

TEST(RichTextTest, MalformedUtf8ReadsAsReplacementCharacters) {
  // C3 opens a two-byte sequence, but "(" cannot continue it. The lone byte becomes one U+FFFD,
  // "(" is kept, and the valid three-byte sequence after it still decodes.
  const std::u32string decoded = DecodeUtf8("a\xC3(\xE5\x86\xB2");
  EXPECT_EQ(decoded, std::u32string(U"a\uFFFD(冲"));
  EXPECT_EQ(EncodeUtf8(U"最后一圈"), "最后一圈");
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so the tests may dereference font_
  // without checking it.
  void SetUp() override {
    font_ = Font::Default();
    if (!font_) GTEST_SKIP() << "font " << Font::kDefaultPath << " missing";
  }
  FontPtr font_;
};

TEST_F(TextLayoutTest, TheFontHasTheGamesChineseTexts) {
  for (char32_t c : std::u32string(U"冲!最后一圈新纪录比赛完成kmph")) {
    EXPECT_TRUE(font_->HasCharacter(c)) << static_cast<uint32_t>(c);
    const Glyph& g = font_->GetGlyph(c, 32);
    EXPECT_TRUE(g.present);
    EXPECT_GT(g.advance, 0.0f);
  }
  // The glyphs fetched above must have created a page, or indexing the pages below would be out of
  // range.
  ASSERT_FALSE(font_->pages().empty());
  // The atlas holds coverage for a drawn glyph.
  const Glyph& g = font_->GetGlyph(U'圈', 48);
  // The glyph's uv corners run from 0 to 1 across its page, so multiplying by the page size gives
  // the pixels to scan.
  const auto& page = *font_->pages()[static_cast<size_t>(g.page)];
  int covered = 0;
  for (int y = static_cast<int>(g.uvMin.y * Font::kPageSize);
       y < static_cast<int>(g.uvMax.y * Font::kPageSize); ++y)
    for (int x = static_cast<int>(g.uvMin.x * Font::kPageSize);
         x < static_cast<int>(g.uvMax.x * Font::kPageSize); ++x)
      covered += page.GetPixel(x, y).a > 0.5f ? 1 : 0;
  // A loose limit: it shows that the glyph was really drawn into the page without depending on its
  // exact shape.
  EXPECT_GT(covered, 100);
}

TEST_F(TextLayoutTest, LinesBreakBetweenWordsAndBetweenChineseCharacters) {
  TextSettings s;
  s.base.size = 20.0f;
  // Boxes are sized from measured text rather than fixed numbers, so the line counts do not hang
  // on the font's exact widths.
  const Vector2 one = MeasureText(*font_, "racer", s);
  // A box a little wider than one word: three words make three lines.
  const Rect box{0, 0, one.x * 1.3f, 500};
  TextLayout l = LayoutText(*font_, "racer racer racer", s, box);
  EXPECT_EQ(l.lineCount, 3);
  // Two characters fit in 1.2 times their width but a third does not, so four characters make two
  // lines with no space to break at.
  const Vector2 han = MeasureText(*font_, "最后", s);
  l = LayoutText(*font_, "最后一圈", s, Rect{0, 0, han.x * 1.2f, 500});
  EXPECT_EQ(l.lineCount, 2);
  // No wrap: one line however narrow.
  s.wrap = false;
  l = LayoutText(*font_, "racer racer racer", s, box);
  EXPECT_EQ(l.lineCount, 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInTheBox) {
  TextSettings s;
  s.base.size = 30.0f;
  const Rect box{100, 100, 600, 200};
  // Lays the text out with the given alignment and returns the box round its glyph quads. It
  // changes the shared settings, so each call sets the alignment again.
  auto extent = [&](TextAnchor a) {
    s.alignment = a;
    const TextLayout l = LayoutText(*font_, "比赛完成", s, box);
    // The bounds start inside out so that the first quad replaces both. A layout without quads
    // leaves them at huge values and the checks fail.
    Vector2 lo(1e9f), hi(-1e9f);
    for (const GlyphQuad& q : l.quads) {
      lo = glm::min(lo, q.min);
      hi = glm::max(hi, q.max);
    }
    return std::pair{lo, hi};
  };
  // The box spans x 100..700 and y 100..300 with y upwards, so "upper" is 300 and the centre is
  // (400, 200). Glyphs do not fill their line exactly, hence the tolerances, wider in height than
  // in width.
  const auto [ulLo, ulHi] = extent(TextAnchor::UpperLeft);
  EXPECT_NEAR(ulLo.x, 100.0f, 4.0f);
  EXPECT_NEAR(ulHi.y, 300.0f, 8.0f);
  const auto [mcLo, mcHi] = extent(TextAnchor::MiddleCenter);
  EXPECT_NEAR((mcLo.x + mcHi.x) * 0.5f, 400.0f, 3.0f);
  EXPECT_NEAR((mcLo.y + mcHi.y) * 0.5f, 200.0f, 6.0f);
  const auto [lrLo, lrHi] = extent(TextAnchor::LowerRight);
  EXPECT_NEAR(lrHi.x, 700.0f, 4.0f);
  EXPECT_NEAR(lrLo.y, 100.0f, 10.0f);
}

TEST_F(TextLayoutTest, SizeTagsMakeBiggerGlyphs) {
  TextSettings s;
  s.base.size = 20.0f;
  const Vector2 small = MeasureText(*font_, "kmph", s);
  const Vector2 big = MeasureText(*font_, "<size=200>kmph</size>", s);
  // 200 / 20 = 10; comparing the ratio keeps the font's own widths out of the check.
  EXPECT_NEAR(big.x / small.x, 10.0f, 0.5f);
}

TEST_F(UiTest, TextsAreReadByObjectName) {
  auto* go = Widget("FinishedText", {640, 360}, {600, 100});
  auto* t = go->AddComponent<Text>();
  t->text = "<size=60>比赛完成</size>";
  // TextOf gives the raw string with its tags, displayedText what the player sees, and an unknown
  // name gives an empty string rather than a failure.
  EXPECT_EQ(UiQuery::TextOf("FinishedText"), "<size=60>比赛完成</size>");
  EXPECT_EQ(UiQuery::FindText("FinishedText")->displayedText(), "比赛完成");
  EXPECT_EQ(UiQuery::TextOf("NoSuchText"), "");
}

// A text that does not change is not laid out again, and what it draws from
// its cache is what a fresh layout draws; each change that moves glyphs
// makes exactly one new layout.
TEST_F(UiTest, UnchangedTextsMakeNoLayoutAndChangesMakeOne) {
  if (!Font::Default()) GTEST_SKIP() << "no default font";
  auto* go = Widget("Position", {300, 600}, {400, 80});
  Text* t = go->AddComponent<Text>();
  t->text = "名次 3/8";
  t->fontSize = 40;
  auto* other = Widget("Lap", {300, 500}, {400, 80});
  other->AddComponent<Text>()->text = "圈数 1/3";
  Frames();
  DrawList2D first;
  UiQuery::BuildDrawList(first);
  // Counted after the first draw, which has already laid out both texts and filled their caches.
  const uint64_t before = TextLayoutCount();
  DrawList2D again;
  for (int i = 0; i < 5; ++i) {
    Frames();
    UiQuery::BuildDrawList(again);
  }
  EXPECT_EQ(TextLayoutCount(), before) << "five frames, nothing changed";
  // The sizes must match before the loop indexes both lists by the same position.
  ASSERT_EQ(again.vertices().size(), first.vertices().size());
  for (size_t i = 0; i < first.vertices().size(); ++i)
    EXPECT_EQ(again.vertices()[i].position, first.vertices()[i].position);

  struct Change {
    const char* name;
    std::function<void()> apply;
    // New layouts expected over the two draws that follow the change.
    uint64_t layouts;
  };
  auto* rt = go->GetComponent<RectTransform>();
  // The changes pile up on the same text in this order. Colour comes last, and the check for red
  // at the end relies on it.
  const Change changes[] = {
      {"string", [&] { t->text = "名次 2/8"; }, 1},
      {"size", [&] { t->fontSize = 44; }, 1},
      {"rectangle",
       [&] {
         // Widening the box from 400 to 420 can move line breaks and alignment, so it costs a
         // layout, unlike a plain move.
         rt->sizeDelta = {420, 80};
       },
       1},
      {"position only", [&] { rt->anchoredPosition += Vector2(10, 0); }, 0},
      {"colour only",
       [&] {
         t->color = {1, 0, 0, 1};
       },
       0},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const uint64_t n = TextLayoutCount();
    c.apply();
    DrawList2D list;
    // Drawn twice without a frame between: the first draw may lay the text out, the second must
    // reuse the result, or the count would be 2.
    UiQuery::BuildDrawList(list);
    UiQuery::BuildDrawList(list);
    EXPECT_EQ(TextLayoutCount() - n, c.layouts);
  }
  // The moved, recoloured text draws where and how it now is.
  DrawList2D list;
  UiQuery::BuildDrawList(list);
  bool red = false;
  // One pure red vertex is enough, which shows that the new colour reached the drawing although no
  // new layout was made for it.
  for (const Vertex2D& v : list.vertices()) red = red || (v.color.g == 0.0f && v.color.r == 1.0f);
  EXPECT_TRUE(red);
}
