#pragma once
// A picture for UI images: a texture and the part of it to show.
#include <memory>

#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
  TexturePtr texture;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // part of the texture, v from the top row
  // Size in pixels of that part (for preserving the aspect ratio).
  Vector2 pixelSize() const {
    if (!texture) return {0.0f, 0.0f};
    return {uv.width * static_cast<float>(texture->width()),
            uv.height * static_cast<float>(texture->height())};
  }
  static std::shared_ptr<Sprite> FromTexture(TexturePtr texture) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    return s;
  }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
