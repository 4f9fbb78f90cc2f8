/*
 * Combines a widget's colour with its state tint and group alpha, and adds its quads to the draw
 * list in screen pixels.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

Color Graphic::drawColor() const { return drawColor(CanvasGroup::AlphaOf(gameObject())); }

Color Graphic::drawColor(float groupAlpha) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

void DrawLocalQuad(const UiDrawContext& ctx, const Vector2 corners[4], const Vector2 uv[4],
                   const Color& color, const TexturePtr& texture) {
  Vector2 p[4];
  // The third component of 1 makes the matrix's translation apply to the corner.
  for (int i = 0; i < 4; ++i) p[i] = Vector2(ctx.toScreen * Vector3(corners[i], 1.0f));
  ctx.list->AddQuad(p, uv, color, texture);
}

}  // namespace engine
