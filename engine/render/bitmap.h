#pragma once
// A picture in memory: RGBA, 8 bits per channel, rows from the top. Used for
// screenshots and for loading textures from content files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/mesh.h"

namespace engine {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4, top row first

  Bitmap() = default;
  Bitmap(int w, int h);
  bool empty() const { return width <= 0 || height <= 0; }
  // Colour of a pixel (x right, y down from the top row); clear outside.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);

  // Writes a PNG file; false with `error` (what and where) when it fails.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;
  // Reads a PNG (or JPEG/TGA/BMP) file; nothing with `error` when it fails.
  static std::optional<Bitmap> Load(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
