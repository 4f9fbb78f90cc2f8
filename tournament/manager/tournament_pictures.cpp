#include "tournament/manager/tournament_pictures.h"

#include <cmath>
#include <functional>
#include <optional>

#include "engine/render/bitmap.h"
#include "engine/render/texture.h"

using engine::Color;

namespace {

// What a picture shows at a point (pixel units, y down); none is clear.
using Shade = std::function<std::optional<Color>(float x, float y)>;

// Four samples a pixel, so the edges are smooth.
engine::SpritePtr Paint(int size, const std::string& name, const Shade& shade) {
  engine::Bitmap image(size, size);
  constexpr float kOffsets[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (const auto& o : kOffsets) {
        if (std::optional<Color> c =
                shade(static_cast<float>(x) + o[0], static_cast<float>(y) + o[1])) {
          r += c->r * c->a;
          g += c->g * c->a;
          b += c->b * c->a;
          a += c->a;
        }
      }
      if (a <= 0.0f) {
        image.SetPixel(x, y, Color::Clear());
        continue;
      }
      image.SetPixel(x, y, Color{r / a, g / a, b / a, a / 4.0f});
    }
  auto texture = engine::Texture::FromBitmap(image);
  texture->name = name;
  texture->filter = engine::TextureFilter::Bilinear;
  texture->wrap = engine::TextureWrap::Clamp;
  return engine::Sprite::FromTexture(texture);
}

Color Scaled(const Color& c, float k) {
  auto ch = [k](float v) { return std::fmin(1.0f, std::fmax(0.0f, v * k)); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

}  // namespace

engine::SpritePtr PaintHelmetAvatar(const HelmetAvatarData& a) {
  return Paint(64, "avatar " + a.name, [a](float x, float y) -> std::optional<Color> {
    // The shell: a circle cut flat at the chin, lit from the upper left.
    const float cx = 32.0f, cy = 33.0f, radius = 23.0f;
    const float dx = x - cx, dy = y - cy;
    const bool shell = dx * dx + dy * dy <= radius * radius && y <= 53.0f;
    if (!shell) return a.background;
    // The visor: a band across the face, open to the right.
    if (y >= 27.0f && y <= 39.0f && x >= 24.0f) return Scaled(a.visor, x > 44.0f ? 1.25f : 1.0f);
    // The stripe over the crown.
    if (std::fabs(dx + 2.0f) <= 3.5f && y < 27.0f) return a.stripe;
    const float light = 1.15f - 0.25f * ((dx + dy) / radius + 1.0f) * 0.5f;
    return Scaled(a.helmet, light);
  });
}

engine::SpritePtr PaintTrophy(const TrophyData& t) {
  return Paint(128, "trophy " + t.name, [t](float x, float y) -> std::optional<Color> {
    const float cx = 64.0f, dx = x - cx;
    // Lighter on the left, as if lit from there.
    auto metal = [&](float halfWidth) {
      const float across = halfWidth > 0.0f ? dx / halfWidth : 0.0f;
      return Scaled(t.metal, 1.15f - 0.35f * (across + 1.0f) * 0.5f);
    };
    // The bowl: widest at the rim, closing toward the stem.
    if (y >= 18.0f && y <= 70.0f) {
      const float k = (y - 18.0f) / 54.0f;
      const float halfWidth = 36.0f * std::sqrt(std::fmax(0.0f, 1.0f - k * k));
      if (std::fabs(dx) <= halfWidth) return y <= 22.0f ? Scaled(t.metal, 1.25f) : metal(halfWidth);
    }
    // The handles: rings on both sides of the bowl.
    for (float side : {-1.0f, 1.0f}) {
      const float hx = x - (cx + side * 36.0f), hy = y - 38.0f;
      const float d = std::sqrt(hx * hx + hy * hy);
      if (d >= 8.0f && d <= 13.0f && hx * side > 0.0f) return Scaled(t.metal, 0.9f);
    }
    if (y > 70.0f && y <= 90.0f && std::fabs(dx) <= 6.0f + (90.0f - y) * 0.1f) return metal(8.0f);
    if (y > 90.0f && y <= 100.0f && std::fabs(dx) <= 14.0f + (y - 90.0f) * 0.8f)
      return metal(22.0f);
    if (y > 100.0f && y <= 118.0f && std::fabs(dx) <= 28.0f) {
      // A name plate on the plinth.
      if (y >= 105.0f && y <= 113.0f && std::fabs(dx) <= 16.0f) return Scaled(t.metal, 0.95f);
      return t.base;
    }
    return std::nullopt;
  });
}
