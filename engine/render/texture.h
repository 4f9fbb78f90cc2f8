#pragma once
// A texture: pixels kept in memory and uploaded to the graphics card by the
// renderer when it first draws with it and again after MarkChanged(). Shared
// by materials, sprites and font atlases through TexturePtr. Creating one
// needs no window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace engine {

enum class TextureFormat { RGBA8, Alpha8 };
enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
  static std::shared_ptr<Texture> FromBitmap(const Bitmap& image);
  // From a file under content/ or an absolute path; null with `error` set.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
  // A 1 × 1 white texture (the stand-in when a material has none).
  static const std::shared_ptr<Texture>& White();

  std::string name;
  TextureFilter filter = TextureFilter::Trilinear;
  TextureWrap wrap = TextureWrap::Repeat;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
  // Rows from the top; call MarkChanged() after writing.
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  void MarkChanged() { ++version_; }
  // Grows on every change; the renderer re-uploads when it differs.
  uint64_t version() const { return version_; }

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
