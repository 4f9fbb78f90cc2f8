#pragma once
// A UI picture: a colour, optionally a sprite, drawn whole or filled to a
// fraction (progress bars, the nitro gauge, radial timers).
//
// Fill methods and their origins:
//   Horizontal  0 left, 1 right            Vertical  0 bottom, 1 top
//   Radial90    0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the pie's corner)
//   Radial180   0 bottom, 1 left, 2 top, 3 right (the pie's edge)
//   Radial360   0 bottom, 1 right, 2 top, 3 left (where the sweep starts)
// Radial fills sweep clockwise when fillClockwise, else anticlockwise.
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  SpritePtr sprite;  // null: plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1; NaN reads 0

  // The triangles of the image over `rect` (own space), mapped by `toScreen`.
  void BuildGeometry(DrawList2D& list, const Matrix3x3& toScreen, const Rect& rect,
                     const Color& color) const;
  void Populate(const UiDrawContext& context) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
