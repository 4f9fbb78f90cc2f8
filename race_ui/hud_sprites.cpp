/*
 * Rasterises each shape from a yes/no test on a square running from -1 to 1, with v pointing up.
 * Draw counts how many sample points fall inside and stores the share as alpha. Get runs this on
 * its first call and hands out the same set afterwards.
 */
#include "race_ui/hud_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// A white picture whose alpha is `coverage(x, y)` for pixel centres in
// -1..1, 4 × 4 samples per pixel for smooth edges.
engine::SpritePtr Draw(int size, const std::function<bool(float, float)>& inside) {
  auto texture = std::make_shared<engine::Texture>(size, size);
  texture->filter = engine::TextureFilter::Bilinear;
  texture->wrap = engine::TextureWrap::Clamp;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const float u =
              ((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / size) * 2.0f -
              1.0f;
          // Flipped, so row y = 0 lies at the v = 1 edge.
          const float v =
              1.0f -
              ((static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / size) * 2.0f;
          if (inside(u, v)) ++hits;
        }
      // 8 hits of 16 give alpha 0.5. The colour stays white even at alpha 0, so filtering mixes no
      // dark tint into the edge.
      texture->SetPixel(x, y, engine::Color{1.0f, 1.0f, 1.0f, static_cast<float>(hits) / 16.0f});
    }
  texture->MarkChanged();
  return engine::Sprite::FromTexture(texture);
}
}  // namespace

const HudSprites& HudSprites::Get() {
  static const HudSprites sprites = [] {
    HudSprites s;
    s.disc = Draw(64, [](float u, float v) { return u * u + v * v <= 1.0f; });
    s.ring = Draw(128, [](float u, float v) {
      const float r = std::sqrt(u * u + v * v);
      return r <= 1.0f && r >= 0.9f;
    });
    s.arrowHead = Draw(64, [](float u, float v) {
      // A chevron-like triangle: tip at the top, notch at the bottom.
      if (v > 0.9f || v < -0.8f) return false;
      // The half width grows from 0 at the tip (v = 0.9) to 0.85 at the base (v = -0.8).
      const float half = (0.9f - v) / 1.7f * 0.85f;
      if (std::fabs(u) > half) return false;
      // The notch opens below v = -0.35; at the base it removes |u| < 0.405 and leaves two barbs.
      return !(v < -0.35f && std::fabs(u) < (-0.35f - v) * 0.9f);
    });
    return s;
  }();
  return sprites;
}
