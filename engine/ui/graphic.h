#pragma once
// A widget that draws (Image, Text): its colour, whether pointers can hit it,
// and the geometry it adds to the frame's overlay list. A Selectable (a
// button) tints its target graphic by state on top of `color`.
#include "engine/math/vector.h"
#include "engine/render/draw_list_2d.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/mesh.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Where and how a graphic draws this frame.
struct UiDrawContext {
  DrawList2D* list = nullptr;
  Matrix3x3 toScreen{1.0f};    // own space to screen pixels
  Rect rect;                   // own rectangle
  float alpha = 1.0f;          // canvas groups above
  float pixelsPerUnit = 1.0f;  // screen pixels per own unit (text sharpness)
};

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Multiplies `color` when drawn; set by a Selectable's state.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  // Colour as drawn: color × tint × the canvas groups' alpha (found above the
  // object, or given).
  Color drawColor() const;
  Color drawColor(float groupAlpha) const;

  Rect rect() const { return RectTransform::RectOf(gameObject()); }
  virtual void Populate(const UiDrawContext& context) = 0;
  // Whether a pointer at `local` (own space, inside the rectangle) hits it.
  virtual bool HitTest(Vector2 /*local*/) const { return true; }

 private:
  Color tint_ = Color::White();
};

// Helper for subclasses: a rectangle in own space drawn through the context.
void DrawLocalQuad(const UiDrawContext& context, const Vector2 corners[4], const Vector2 uv[4],
                   const Color& color, const TexturePtr& texture);

}  // namespace engine
