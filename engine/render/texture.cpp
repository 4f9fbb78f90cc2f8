/*
 * Holds pixel data in memory as tightly packed rows, four bytes per pixel for RGBA8 and one for
 * Alpha8. Textures come from a size, a decoded bitmap or a file, and loading passes through the
 * bitmap route. Pixel access converts between float colours and bytes and ignores coordinates
 * outside the picture.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/resources.h"

namespace engine {
namespace {
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  // RGBA8 starts opaque white, Alpha8 starts fully transparent.
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                     static_cast<size_t>(bytesPerPixel()),
                 format == TextureFormat::RGBA8 ? 255 : 0);
}

std::shared_ptr<Texture> Texture::FromBitmap(const Bitmap& image) {
  auto t = std::make_shared<Texture>(image.width, image.height);
  // An empty bitmap keeps the constructor's white pixels.
  if (!image.empty()) t->pixels_ = image.rgba;
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
  std::string full = path;
  // Relative paths must be accepted by Resources::ContentPath; absolute ones go straight to the
  // bitmap loader.
  if (!path.empty() && path[0] != '/') {
    auto p = Resources::ContentPath(path);
    if (!p) {
      if (error) *error = "texture path refused: " + path;
      return nullptr;
    }
    full = *p;
  }
  auto image = Bitmap::Load(full, error);
  if (!image) return nullptr;
  auto t = FromBitmap(*image);
  t->name = path;
  return t;
}

// One instance shared by all callers, so a change to it shows everywhere it is used.
const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1);
    t->name = "white";
    t->filter = TextureFilter::Point;
    return t;
  }();
  return white;
}

// Leaves the version alone, so many writes can share one MarkChanged() call afterwards.
void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Byte offset of the pixel: in an RGBA8 texture 4 wide, x = 1, y = 2 gives (2 * 4 + 1) * 4 = 36.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                   static_cast<size_t>(bytesPerPixel());
  if (format_ == TextureFormat::Alpha8) {
    pixels_[i] = ToByte(c.a);
    return;
  }
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                   static_cast<size_t>(bytesPerPixel());
  // Only coverage is stored, so the colour reads back as white.
  if (format_ == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, pixels_[i] / 255.0f};
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
          pixels_[i + 3] / 255.0f};
}

}  // namespace engine
