/*
 * Keeps pixels as bytes and converts to and from 0..1 colours on each access, while stb does the
 * PNG writing and image decoding. The stb implementations are compiled into this source file as
 * static functions, so their names cannot clash with another copy.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// Negative sizes become 0. The buffer size uses the clamped members, which works because width and
// height are declared before rgba.
Bitmap::Bitmap(int w, int h)
    : width(std::max(0, w)),
      height(std::max(0, h)),
      rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

Color Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // Four bytes per pixel, row by row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4
  // = 92.
  const uint8_t* p =
      &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Bitmap::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p =
      &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

bool Bitmap::SavePng(const std::string& path, std::string* error) const {
  if (empty()) {
    if (error) *error = "no picture to write to " + path;
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "could not write PNG file " + path;
    return false;
  }
  return true;
}

std::optional<Bitmap> Bitmap::Load(const std::string& path, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, so the buffer is exactly w * h * 4 bytes,
  // the amount copied below. The file's own channel count lands in n and is not needed.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = "could not read image " + path + ": " + stbi_failure_reason();
    return std::nullopt;
  }
  Bitmap img(w, h);
  std::copy(data, data + img.rgba.size(), img.rgba.begin());
  stbi_image_free(data);
  return img;
}

}  // namespace engine
