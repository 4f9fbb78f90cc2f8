#include "engine/render/text_layout.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/text_shaping.h"

namespace engine {
namespace {

struct Char {
  char32_t code;
  const TextRun* run;
  int px;
  const Glyph* glyph;
  float advance;  // layout units
  // Shaped texts only: the glyph's offset (layout units), its bidi level,
  // and whether it starts a cluster (a line never breaks inside one).
  float xOffset = 0.0f, yOffset = 0.0f;
  uint8_t level = 0;
  bool clusterStart = true;
};

struct Line {
  size_t begin, end;  // chars [begin, end)
  float width = 0.0f;
  float maxSize = 0.0f;
};

// Also covers kana, Hangul syllables and full-width forms, so lines may break between those as
// well.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x3000 && c <= 0x303F);
}
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

int PixelSize(float size, float scale) {
  return std::clamp(static_cast<int>(std::lround(size * scale)), 1, Font::kMaxPixelSize);
}

std::vector<Char> ShapeComplex(Font& font, const std::vector<TextRun>& runs, float scale);

std::vector<Char> Shape(Font& font, const std::vector<TextRun>& runs, float scale) {
  for (const TextRun& run : runs)
    if (NeedsShaping(run.text)) return ShapeComplex(font, runs, scale);
  std::vector<Char> chars;
  for (const TextRun& run : runs) {
    const int px = PixelSize(run.size, scale);
    // Sizes past the atlas limit are drawn at the limit and stretched.
    const float unit = run.size / static_cast<float>(px);
    for (char32_t c : run.text) {
      if (c == U'\r') continue;
      if (c == U'\n') {
        chars.push_back({c, &run, px, nullptr, 0.0f});
        continue;
      }
      const char32_t shown = c == U'\t' ? U' ' : c;
      const Glyph* g = &font.GetGlyph(shown, px, run.bold);
      if (!g->present) g = &font.GetGlyph(U'?', px, run.bold);
      chars.push_back({c, &run, px, g, g->advance * unit});
    }
  }
  // Kerning between neighbours of the same size.
  for (size_t i = 1; i < chars.size(); ++i) {
    if (chars[i].px != chars[i - 1].px || chars[i].code == U'\n' || chars[i - 1].code == U'\n')
      continue;
    const float unit = chars[i - 1].run->size / static_cast<float>(chars[i - 1].px);
    chars[i - 1].advance += font.Kerning(chars[i - 1].code, chars[i].code, chars[i].px) * unit;
  }
  return chars;
}

// Texts with joined or right-to-left letters: each paragraph gets its bidi
// levels, and each stretch of one style, level and face is shaped whole.
// The glyphs are kept in logical order (cluster by cluster), so lines break
// as in any text; LayoutText puts each line into visual order.
std::vector<Char> ShapeComplex(Font& font, const std::vector<TextRun>& runs, float scale) {
  std::u32string all;
  std::vector<const TextRun*> runOf;
  for (const TextRun& run : runs)
    for (char32_t c : run.text) {
      if (c == U'\r') continue;
      all.push_back(c == U'\t' ? U' ' : c);
      runOf.push_back(&run);
    }
  std::vector<Char> chars;
  size_t start = 0;
  while (start <= all.size()) {
    size_t stop = all.find(U'\n', start);
    if (stop == std::u32string::npos) stop = all.size();
    const std::u32string_view para(all.data() + start, stop - start);
    const std::vector<uint8_t> levels = BidiLevels(para);
    // The face of each character: its own when it has one, else the face
    // of the stretch it is in (spaces and digits join their neighbours).
    std::vector<int> faces(para.size(), 0);
    int current = 0;
    for (size_t i = 0; i < para.size(); ++i) {
      const char32_t ch = para[i];
      const bool neutral = ch < 0x80 && !((ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z'));
      if (!(neutral && font.FaceHas(current, ch))) {
        const int f = font.FaceFor(ch);
        if (f >= 0) current = f;
      }
      faces[i] = current;
    }
    size_t i = 0;
    while (i < para.size()) {
      size_t j = i + 1;
      while (j < para.size() && runOf[start + j] == runOf[start + i] && levels[j] == levels[i] &&
             faces[j] == faces[i])
        ++j;
      const TextRun& run = *runOf[start + i];
      const int px = PixelSize(run.size, scale);
      const float unit = run.size / static_cast<float>(px);
      const bool rtl = levels[i] % 2 == 1;
      std::vector<ShapedGlyph> glyphs = ShapeRun(font, faces[i], para, i, j, rtl, px);
      // Right to left the shaper gives visual order: back to logical order
      // cluster by cluster, keeping each cluster's glyphs as they are.
      if (rtl) {
        std::vector<ShapedGlyph> logical;
        logical.reserve(glyphs.size());
        size_t end = glyphs.size();
        while (end > 0) {
          size_t begin = end - 1;
          while (begin > 0 && glyphs[begin - 1].cluster == glyphs[end - 1].cluster) --begin;
          logical.insert(logical.end(), glyphs.begin() + static_cast<ptrdiff_t>(begin),
                         glyphs.begin() + static_cast<ptrdiff_t>(end));
          end = begin;
        }
        glyphs = std::move(logical);
      }
      for (size_t g = 0; g < glyphs.size(); ++g) {
        const ShapedGlyph& sg = glyphs[g];
        const bool first = g == 0 || glyphs[g - 1].cluster != sg.cluster;
        const char32_t code = sg.cluster < para.size() ? para[sg.cluster] : U' ';
        const Glyph* glyph = &font.GetGlyphByIndex(sg.face, sg.index, px, run.bold);
        Char c{code, &run, px, glyph, sg.advance * unit};
        c.xOffset = sg.xOffset * unit;
        c.yOffset = sg.yOffset * unit;
        c.level = levels[i];
        c.clusterStart = first;
        chars.push_back(c);
      }
      i = j;
    }
    if (stop < all.size()) chars.push_back({U'\n', runOf[stop], 0, nullptr, 0.0f});
    start = stop + 1;
  }
  return chars;
}

std::vector<Line> BreakLines(const std::vector<Char>& chars, float maxWidth, bool wrap,
                             float baseSize) {
  std::vector<Line> lines;
  Line line{0, 0, 0.0f, 0.0f};
  size_t breakAt = SIZE_MAX;  // chars before this index may end the line
  auto finish = [&](size_t end, size_t next) {
    line.end = end;
    // Trailing spaces take no room.
    float w = 0.0f;
    size_t last = line.begin;
    for (size_t k = line.begin; k < end; ++k)
      if (!IsSpace(chars[k].code)) last = k + 1;
    for (size_t k = line.begin; k < last; ++k) w += chars[k].advance;
    line.width = w;
    line.maxSize = 0.0f;
    for (size_t k = line.begin; k < end; ++k)
      line.maxSize = std::max(line.maxSize, chars[k].run->size);
    if (line.maxSize <= 0.0f) line.maxSize = next < chars.size() ? chars[next].run->size : baseSize;
    if (line.maxSize <= 0.0f) line.maxSize = baseSize;
    lines.push_back(line);
    line = Line{next, next, 0.0f, 0.0f};
    breakAt = SIZE_MAX;
  };
  float width = 0.0f;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    if (c.code == U'\n') {
      finish(i, i + 1);
      width = 0.0f;
      continue;
    }
    if (wrap && !IsSpace(c.code) && c.clusterStart && width + c.advance > maxWidth + 1e-3f &&
        i > line.begin) {
      size_t cut = breakAt != SIZE_MAX && breakAt > line.begin ? breakAt : i;
      finish(cut, cut);
      // Spaces at the start of the new line are dropped.
      while (line.begin < i && IsSpace(chars[line.begin].code)) ++line.begin;
      width = 0.0f;
      for (size_t k = line.begin; k < i; ++k) width += chars[k].advance;
      line.end = line.begin;
    }
    width += c.advance;
    // A line may end after a space or a Chinese character, or before the latter.
    if (IsSpace(c.code) || IsCjk(c.code) || (i + 1 < chars.size() && IsCjk(chars[i + 1].code)))
      breakAt = i + 1;
  }
  finish(chars.size(), chars.size());
  return lines;
}

}  // namespace

namespace {
std::atomic<uint64_t> gLayouts{0};
}  // namespace

uint64_t TextLayoutCount() { return gLayouts.load(std::memory_order_relaxed); }

TextLayout LayoutText(Font& font, std::string_view text, const TextSettings& s, const Rect& box) {
  gLayouts.fetch_add(1, std::memory_order_relaxed);
  TextLayout out;
  const float scale = s.rasterScale > 0.0f ? s.rasterScale : 1.0f;
  const std::vector<TextRun> runs = ParseRichText(text, s.base, s.richText);
  const std::vector<Char> chars = Shape(font, runs, scale);
  const std::vector<Line> lines =
      BreakLines(chars, box.width, s.wrap && box.width > 0.0f, s.base.size);

  // Line boxes: height from the largest size on the line.
  std::vector<float> heights, baselines;
  float total = 0.0f;
  for (const Line& l : lines) {
    const int px = PixelSize(l.maxSize, scale);
    const float unit = l.maxSize / static_cast<float>(px);
    const float asc = font.Ascender(px) * unit;
    const float desc = font.Descender(px) * unit;
    const float h = std::max(asc - desc, font.LineHeight(px) * unit) * s.lineSpacing;
    heights.push_back(h);
    baselines.push_back(asc + (h - (asc - desc)) * 0.5f);
    total += h;
    out.size.x = std::max(out.size.x, l.width);
  }
  out.size.y = total;

  const int a = static_cast<int>(s.alignment);
  const int column = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
  const float top = row == 0   ? box.y + box.height
                    : row == 1 ? box.y + (box.height + total) * 0.5f
                               : box.y + total;
  float lineTop = top;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const float lineBottom = lineTop - heights[li];
    if (s.truncate && li > 0 && lineBottom < box.y - 1e-3f) break;
    ++out.lineCount;
    float x = column == 0   ? box.x
              : column == 1 ? box.x + (box.width - l.width) * 0.5f
                            : box.x + box.width - l.width;
    const float baseline = lineTop - baselines[li];
    // Visual order of the line's clusters (only shaped texts have levels).
    std::vector<size_t> order;
    bool mixed = false;
    for (size_t k = l.begin; k < l.end && !mixed; ++k) mixed = chars[k].level != 0;
    if (mixed) {
      std::vector<size_t> starts;
      std::vector<uint8_t> levels;
      for (size_t k = l.begin; k < l.end; ++k)
        if (chars[k].clusterStart || starts.empty()) {
          starts.push_back(k);
          levels.push_back(chars[k].level);
        }
      for (size_t u : VisualOrder(levels)) {
        const size_t end = u + 1 < starts.size() ? starts[u + 1] : l.end;
        for (size_t k = starts[u]; k < end; ++k) order.push_back(k);
      }
    } else {
      for (size_t k = l.begin; k < l.end; ++k) order.push_back(k);
    }
    for (size_t k : order) {
      const Char& c = chars[k];
      if (!c.glyph) continue;
      const Glyph& g = *c.glyph;
      const float unit = c.run->size / static_cast<float>(c.px);
      if (g.width > 0.0f && g.height > 0.0f) {
        GlyphQuad q;
        q.min = Vector2(x + c.xOffset + g.bearingX * unit,
                        baseline + c.yOffset + (g.bearingY - g.height) * unit);
        q.max = Vector2(q.min.x + g.width * unit, q.min.y + g.height * unit);
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.page = g.page;
        q.color = c.run->color;
        q.customColor = c.run->customColor;
        q.slant = c.run->italic ? (q.max.y - q.min.y) * 0.2f : 0.0f;
        out.quads.push_back(q);
      }
      x += c.advance;
    }
    lineTop = lineBottom;
  }
  return out;
}

// With no wrapping, the empty box affects only quad positions, which are discarded.
Vector2 MeasureText(Font& font, std::string_view text, const TextSettings& settings) {
  TextSettings s = settings;
  s.wrap = false;
  s.truncate = false;
  return LayoutText(font, text, s, Rect{0, 0, 0, 0}).size;
}

}  // namespace engine
