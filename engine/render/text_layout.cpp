#include "engine/render/text_layout.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

struct Char {
  char32_t code;
  const TextRun* run;
  int px;
  const Glyph* glyph;
  float advance;  // layout units
};

struct Line {
  size_t begin, end;  // chars [begin, end)
  float width = 0.0f;
  float maxSize = 0.0f;
};

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x3000 && c <= 0x303F);
}
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

int PixelSize(float size, float scale) {
  return std::clamp(static_cast<int>(std::lround(size * scale)), 1, Font::kMaxPixelSize);
}

std::vector<Char> Shape(Font& font, const std::vector<TextRun>& runs, float scale) {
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
    if (wrap && !IsSpace(c.code) && width + c.advance > maxWidth + 1e-3f && i > line.begin) {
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
    for (size_t k = l.begin; k < l.end; ++k) {
      const Char& c = chars[k];
      if (!c.glyph) continue;
      const Glyph& g = *c.glyph;
      const float unit = c.run->size / static_cast<float>(c.px);
      if (g.width > 0.0f && g.height > 0.0f) {
        GlyphQuad q;
        q.min = Vector2(x + g.bearingX * unit, baseline + (g.bearingY - g.height) * unit);
        q.max = Vector2(q.min.x + g.width * unit, baseline + g.bearingY * unit);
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

Vector2 MeasureText(Font& font, std::string_view text, const TextSettings& settings) {
  TextSettings s = settings;
  s.wrap = false;
  s.truncate = false;
  return LayoutText(font, text, s, Rect{0, 0, 0, 0}).size;
}

}  // namespace engine
