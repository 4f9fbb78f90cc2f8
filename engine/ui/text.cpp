/*
 * Draws text through two caches, one resting on the other. Populate lays the string out again only
 * when an input in LayoutKey differs, and rebuilds the screen-space vertices only when the layout,
 * the map to the screen or a colour differs. The vertices then go to the draw list in runs that
 * share an atlas page. A new setting that affects layout must be added to both LayoutKey and
 * SameLayout, or changing it would leave the old layout on screen.
 */
#include "engine/ui/text.h"

#include <cmath>

namespace engine {

std::string Text::displayedText() const { return supportRichText ? StripRichText(text) : text; }

TextSettings Text::settings(float pixelsPerUnit) const {
  TextSettings s;
  s.base.size = fontSize;
  s.base.color = Color::White();  // the graphic's colour multiplies it when drawn
  s.base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  s.richText = supportRichText;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  s.lineSpacing = lineSpacing;
  // A scale of zero or less falls back to one pixel per unit.
  s.rasterScale = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  return s;
}

Vector2 Text::preferredSize() const {
  FontPtr f = font ? font : Font::Default();
  if (!f || text.empty()) return {0.0f, 0.0f};
  // No rectangle is passed, so the widget's current width does not affect the result.
  return MeasureText(*f, text, settings(1.0f));
}

bool Text::SameLayout(const Cache& cache, const Font* f, float ppu, const Rect& rect) const {
  // Compared field by field, so no key with its own copy of the string has to be built each frame.
  const LayoutKey& k = cache.key;
  return cache.valid && k.font == f && k.fontSize == fontSize && k.lineSpacing == lineSpacing &&
         k.pixelsPerUnit == ppu && k.rect == rect && k.fontStyle == fontStyle &&
         k.alignment == alignment && k.richText == supportRichText &&
         k.horizontal == horizontalOverflow && k.vertical == verticalOverflow && k.text == text;
}

void Text::BuildQuads(Cache& cache, const UiDrawContext& ctx, const Color& c) const {
  cache.vertices.clear();
  cache.runs.clear();
  const Color& t = tint();
  for (const GlyphQuad& q : cache.layout.quads) {
    // The slant shifts only the upper corners: a glyph from (0, 0) to (8, 10) with slant 2 has its
    // top edge from 2 to 10.
    const Vector2 corners[4] = {
        q.min, {q.max.x, q.min.y}, {q.max.x + q.slant, q.max.y}, {q.min.x + q.slant, q.max.y}};
    // y grows upwards but v grows down the atlas, so the lower corners take uvMax.y.
    const Vector2 uv[4] = {{q.uvMin.x, q.uvMax.y},
                           {q.uvMax.x, q.uvMax.y},
                           {q.uvMax.x, q.uvMin.y},
                           {q.uvMin.x, q.uvMin.y}};
    // A colour tag sets the colour; the text's alpha, tint and fades still apply.
    const Color gc = q.customColor
                         ? Color{q.color.r * t.r, q.color.g * t.g, q.color.b * t.b, q.color.a * c.a}
                         : Color{c.r, c.g, c.b, q.color.a * c.a};
    // A run ends whenever the page changes, which keeps the drawing order: pages 0, 0, 1, 0 give
    // three runs of 2, 1 and 1 quads. The first quad's index is read before its own four vertices
    // are added.
    if (cache.runs.empty() || cache.runs.back().page != q.page)
      cache.runs.push_back({q.page, cache.vertices.size() / 4, 0});
    ++cache.runs.back().quadCount;
    for (int i = 0; i < 4; ++i)
      cache.vertices.push_back({Vector2(ctx.toScreen * Vector3(corners[i], 1.0f)), uv[i], gc});
  }
  cache.toScreen = ctx.toScreen;
  cache.color = c;
  cache.tint = t;
  cache.quadsValid = true;
}

void Text::Populate(const UiDrawContext& ctx) {
  if (text.empty()) return;
  const Color c = drawColor(ctx.alpha);
  // Fully faded text leaves before the caches are touched, so they can still serve when it fades
  // back in.
  if (c.a <= 0.0f) return;
  FontPtr f = font ? font : Font::Default();
  if (!f) return;
  Cache& cache = *cache_;
  // The pixel scale in hundredths: a tiny change of scale (a pulse) moves
  // glyphs without needing new ones.
  const float ppu = std::round(ctx.pixelsPerUnit * 100.0f);
  // Scales 1.501 and 1.504 both round to 150 and share a layout; 1.506 gives 151 and makes a new
  // one.
  if (!SameLayout(cache, f.get(), ppu, ctx.rect)) {
    cache.layout = LayoutText(*f, text, settings(ctx.pixelsPerUnit), ctx.rect);
    cache.key = LayoutKey{text,
                          fontSize,
                          lineSpacing,
                          ppu,
                          ctx.rect,
                          fontStyle,
                          alignment,
                          supportRichText,
                          horizontalOverflow,
                          verticalOverflow,
                          f.get()};
    cache.valid = true;
    // The map and colours may be unchanged, so the check below would otherwise keep the old
    // glyphs.
    cache.quadsValid = false;
  }
  // The tint is compared separately because glyphs with a colour tag are multiplied by it
  // directly, not through `c`.
  if (!cache.quadsValid || cache.toScreen != ctx.toScreen || cache.color != c ||
      cache.tint != tint())
    BuildQuads(cache, ctx, c);
  const auto& pages = f->pages();
  for (const Cache::Run& run : cache.runs) {
    // A run whose page the font does not hold is skipped; the others are still drawn.
    if (run.page < 0 || static_cast<size_t>(run.page) >= pages.size()) continue;
    // Runs count quads while the array holds four vertices for each: firstQuad 3 starts at vertex
    // 12.
    ctx.list->AddQuads(&cache.vertices[run.firstQuad * 4], run.quadCount,
                       pages[static_cast<size_t>(run.page)]);
  }
}

}  // namespace engine
