#pragma once
// A font face read with FreeType, and the glyph atlas it fills on demand:
// each glyph is drawn once per pixel size and weight into a 1024 × 1024
// alpha texture page (a new page when one is full). Works without a window;
// the renderer uploads the pages when they change.
//
// The default font is /usr/share/fonts/truetype/wqy/wqy-microhei.ttc, which
// covers Latin and the Chinese texts of the game. Every font has a fallback
// chain: a character its own face lacks is drawn from the first face of
// kFallbackPaths that has it (Arabic from Noto Sans Arabic), opened on the
// first miss, into the same atlas.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/texture.h"

struct FT_FaceRec_;

namespace engine {

struct Glyph {
  bool present = false;               // false: the font has no such character
  int page = 0;                       // atlas page
  Vector2 uvMin{0.0f}, uvMax{0.0f};   // in the page, v from the top row
  float width = 0.0f, height = 0.0f;  // bitmap size in pixels
  float bearingX = 0.0f;              // pen to the bitmap's left edge
  float bearingY = 0.0f;              // baseline up to the bitmap's top edge
  float advance = 0.0f;               // pen movement in pixels
};

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPixelSize = 256;
  static constexpr const char* kFallbackPaths[] = {
      "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
  };

  // Null with `error` set (which file, what failed) when it cannot be read.
  static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0,
                                    std::string* error = nullptr);
  // The default font, loaded on first use; null (and an error logged once)
  // when the file is missing.
  static std::shared_ptr<Font> Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const;
  bool HasCharacter(char32_t c) const;
  // The glyph at `pixelSize` (1..kMaxPixelSize), drawn into the atlas the
  // first time. Bold is drawn by thickening the outline.
  const Glyph& GetGlyph(char32_t c, int pixelSize, bool bold = false);
  // Line metrics in pixels at `pixelSize`.
  float Ascender(int pixelSize) const;
  float Descender(int pixelSize) const;  // negative: below the baseline
  float LineHeight(int pixelSize) const;
  float Kerning(char32_t left, char32_t right, int pixelSize);

  // The fallback chain. Face 0 is the font's own; FaceFor is the first face
  // that has `c` (fallbacks opened on the first miss), -1 when none has it.
  int FaceFor(char32_t c);
  int faceCount() const;
  bool FaceHas(int face, char32_t c) const;
  // The glyph index of `c` in face `face` (0: none).
  uint32_t GlyphIndex(int face, char32_t c) const;
  // The glyph with `glyphIndex` in face `face` (a shaper's output), drawn
  // into the atlas the first time.
  const Glyph& GetGlyphByIndex(int face, uint32_t glyphIndex, int pixelSize, bool bold = false);
  // The face's FreeType record, for the text shaper (text_shaping.cpp).
  FT_FaceRec_* NativeFace(int face) const;
  // Design units per em of a face (shaper positions are in these units).
  int UnitsPerEm(int face) const;
  // The shaper's own record of a face, made by `make` on first use and
  // released with the font.
  std::shared_ptr<void> ShaperFace(int face, std::shared_ptr<void> (*make)(FT_FaceRec_*));

  const std::vector<TexturePtr>& pages() const;
  int glyphCount() const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine
