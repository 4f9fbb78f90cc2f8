/*
 * Lays out a string in the widget's rectangle and draws it as one textured quad per glyph.
 * Populate builds a key from the inputs that shape the layout and runs LayoutText only when that
 * key differs from the cached one. Colour, tint and alpha are left out of the key and applied per
 * quad, so a fade costs no new layout.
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
  s.rasterScale = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  return s;
}

Vector2 Text::preferredSize() const {
  FontPtr f = font ? font : Font::Default();
  if (!f || text.empty()) return {0.0f, 0.0f};
  // One pixel per unit, so the result does not depend on the canvas scale.
  return MeasureText(*f, text, settings(1.0f));
}

void Text::Populate(const UiDrawContext& ctx) {
  if (text.empty()) return;
  const Color c = drawColor(ctx.alpha);
  if (c.a <= 0.0f) return;
  FontPtr f = font ? font : Font::Default();
  if (!f) return;
  const TextSettings s = settings(ctx.pixelsPerUnit);
  // Lay out again only when something that moves glyphs changed.
  std::string key = text;
  // The separator keeps digits at the end of the text from running into the numbers that follow.
  key += '\x1f';
  // The scale is rounded to hundredths, so 1.501 and 1.502 share a layout.
  for (float v : {fontSize, lineSpacing, ctx.rect.x, ctx.rect.y, ctx.rect.width, ctx.rect.height,
                  std::round(ctx.pixelsPerUnit * 100.0f)})
    key += std::to_string(v) + ',';
  key += std::to_string(static_cast<int>(fontStyle)) + std::to_string(static_cast<int>(alignment)) +
         (supportRichText ? "r" : "") + std::to_string(static_cast<int>(horizontalOverflow)) +
         std::to_string(static_cast<int>(verticalOverflow)) + f->name();
  Cache& cache = *cache_;
  if (cache.key != key) {
    cache.layout = LayoutText(*f, text, s, ctx.rect);
    cache.key = std::move(key);
  }
  const auto& pages = f->pages();
  for (const GlyphQuad& q : cache.layout.quads) {
    if (q.page < 0 || static_cast<size_t>(q.page) >= pages.size()) continue;
    // The slant moves only the top corners, which leans the glyph while its base stays put.
    const Vector2 corners[4] = {
        q.min, {q.max.x, q.min.y}, {q.max.x + q.slant, q.max.y}, {q.min.x + q.slant, q.max.y}};
    // The bottom corners take uvMax.y because v runs down from the top row.
    const Vector2 uv[4] = {{q.uvMin.x, q.uvMax.y},
                           {q.uvMax.x, q.uvMax.y},
                           {q.uvMax.x, q.uvMin.y},
                           {q.uvMin.x, q.uvMin.y}};
    // A colour tag sets the colour; the text's alpha, tint and fades still apply.
    const Color& t = tint();
    // c.a already holds the fades, so a quad alpha of 0.5 under a c.a of 0.5 draws at 0.25.
    const Color gc = q.customColor
                         ? Color{q.color.r * t.r, q.color.g * t.g, q.color.b * t.b, q.color.a * c.a}
                         : Color{c.r, c.g, c.b, q.color.a * c.a};
    DrawLocalQuad(ctx, corners, uv, gc, pages[static_cast<size_t>(q.page)]);
  }
}

}  // namespace engine
