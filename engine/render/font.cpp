/*
 * Rasterises glyphs through FreeType on first request and keeps them in atlas pages, so later
 * requests are map lookups. A request clamps the size and builds a key; on a miss Impl renders the
 * glyph from the chosen face, finds room on the last page and copies the pixels there. Lookups by
 * character and by glyph index have separate maps but share faces and pages. Requests can open
 * faces, change a face's pixel size and overwrite its glyph slot, and no lock is taken, so calls
 * on one font must not overlap.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;  // the font's own face, faces[0]
  std::vector<FT_Face> faces;
  // 0 means no size has been set yet. Callers clamp sizes to at least 1, so the first request
  // always sets one.
  std::vector<int> faceSizes;  // pixel size set on each face
  bool fallbacksOpened = false;
  std::string name;
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::unordered_map<uint64_t, Glyph> glyphsByIndex;
  std::vector<TexturePtr> pages;
  // Shelf packing in the last page.
  int penX = 1, penY = 1, shelfHeight = 0;
  std::vector<std::shared_ptr<void>> shaperFaces;  // by face, released before the faces

  ~Impl() {
    // Members are destroyed only after this body has run, which would be too late here: shaper
    // records are made from the FreeType faces and must go while those still exist. The faces in
    // turn go before their library.
    shaperFaces.clear();
    for (FT_Face f : faces) FT_Done_Face(f);
    if (library) FT_Done_FreeType(library);
  }

  void SetSize(int px) { SetFaceSize(0, px); }
  void SetFaceSize(size_t i, int px) {
    if (faceSizes[i] == px) return;
    FT_Set_Pixel_Sizes(faces[i], 0, static_cast<FT_UInt>(px));
    faceSizes[i] = px;
  }

  void OpenFallbacks() {
    if (fallbacksOpened) return;
    // Set before the loop, so files that could not be opened are not tried again on each later
    // miss.
    fallbacksOpened = true;
    for (const char* path : kFallbackPaths) {
      FT_Face f = nullptr;
      if (FT_New_Face(library, path, 0, &f) != 0) continue;  // not installed: skipped
      FT_Select_Charmap(f, FT_ENCODING_UNICODE);
      // A skipped file leaves no gap, so a face's number is not its position in kFallbackPaths.
      // Faces are only ever appended, which keeps numbers already handed out valid.
      faces.push_back(f);
      faceSizes.push_back(0);
    }
  }

  // The font's own face is asked first, so no fallback file is opened until a character is missing
  // from it.
  int FaceFor(char32_t c) {
    if (FT_Get_Char_Index(face, c) != 0) return 0;
    OpenFallbacks();
    for (size_t i = 1; i < faces.size(); ++i)
      if (FT_Get_Char_Index(faces[i], c) != 0) return static_cast<int>(i);
    return -1;
  }

  // Bit 0 is the weight, the size sits above it and the character starts at bit 16. Sizes up to
  // 256 take at most 513 with the weight, so the fields cannot overlap: 'A' (0x41) at 32 pixels in
  // bold gives 0x410041.
  static uint64_t Key(char32_t c, int px, bool bold) {
    return (static_cast<uint64_t>(c) << 16) | (static_cast<uint64_t>(px) << 1) | (bold ? 1 : 0);
  }

  void NewPage() {
    auto page = std::make_shared<Texture>(kPageSize, kPageSize, TextureFormat::Alpha8);
    page->name = name + " atlas " + std::to_string(pages.size());
    page->filter = TextureFilter::Bilinear;
    page->wrap = TextureWrap::Clamp;
    pages.push_back(page);
    penX = penY = 1;
    shelfHeight = 0;
  }

  // Finds room for a w × h bitmap (1 pixel apart); false when it cannot fit.
  bool Place(int w, int h, int& x, int& y) {
    // The largest side that fits is 1022, leaving a pixel free at both edges. This check also
    // guarantees that the bitmap fits once a new shelf or page has been started below.
    if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
    if (pages.empty()) NewPage();
    // The shelf is full, so the next one starts a pixel below its tallest bitmap. Only the last
    // page is filled; space left on earlier pages is not used again.
    if (penX + w + 1 > kPageSize) {
      penX = 1;
      penY += shelfHeight + 1;
      shelfHeight = 0;
    }
    if (penY + h + 1 > kPageSize) NewPage();
    x = penX;
    y = penY;
    penX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    return true;
  }

  Glyph Render(char32_t c, int px, bool bold) {
    const int f = FaceFor(c);
    if (f < 0) return Glyph{};
    return RenderIndex(static_cast<size_t>(f), FT_Get_Char_Index(faces[static_cast<size_t>(f)], c),
                       px, bold);
  }

  // On failure the glyph comes back with present false, and the callers cache that too, so a
  // missing glyph is not looked for again.
  Glyph RenderIndex(size_t faceIndex, FT_UInt index, int px, bool bold) {
    Glyph g;
    if (faceIndex >= faces.size()) return g;
    FT_Face face = faces[faceIndex];
    SetFaceSize(faceIndex, px);
    // Embedded bitmaps are skipped so that the slot holds an outline that can be thickened. The
    // slot belongs to the face and is overwritten by its next load, so the pixels must be copied
    // out before then.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    FT_Pos extra = 0;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // FreeType counts in 1/64 pixel here: 48 pixels give 128, or 2 pixels of thickening, while
      // 10 pixels give 26 and are raised to 32, half a pixel. Thickening the outline leaves the
      // slot's advance alone, so the same amount is added to it below.
      extra = std::max<FT_Pos>(32, px * 64 / 24);
      FT_Outline_Embolden(&slot->outline, extra);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bmp = slot->bitmap;
    g.present = true;
    g.advance = static_cast<float>(slot->advance.x + extra) / 64.0f;
    g.bearingX = static_cast<float>(slot->bitmap_left);
    g.bearingY = static_cast<float>(slot->bitmap_top);
    g.width = static_cast<float>(bmp.width);
    g.height = static_cast<float>(bmp.rows);
    if (bmp.width == 0 || bmp.rows == 0) return g;  // a space
    int x = 0, y = 0;
    if (!Place(static_cast<int>(bmp.width), static_cast<int>(bmp.rows), x, y)) {
      // Too large for a page: the glyph keeps its advance, so the text after it stays in place,
      // but it has nothing to draw.
      g.width = g.height = 0.0f;
      return g;
    }
    Texture& page = *pages.back();
    g.page = static_cast<int>(pages.size()) - 1;
    auto& pixels = page.pixels();
    for (unsigned row = 0; row < bmp.rows; ++row) {
      // Rows are copied one by one because pitch, the distance between rows in FreeType's bitmap,
      // can differ from its width, and the page's rows are kPageSize wide.
      const unsigned char* src = bmp.buffer + static_cast<ptrdiff_t>(row) * bmp.pitch;
      std::copy(src, src + bmp.width,
                pixels.begin() + (static_cast<ptrdiff_t>(y) + row) * kPageSize + x);
    }
    page.MarkChanged();
    const float inv = 1.0f / static_cast<float>(kPageSize);
    g.uvMin = Vector2(static_cast<float>(x) * inv, static_cast<float>(y) * inv);
    g.uvMax = Vector2(static_cast<float>(x + static_cast<int>(bmp.width)) * inv,
                      static_cast<float>(y + static_cast<int>(bmp.rows)) * inv);
    return g;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) {
    if (error) *error = "could not start the font rasteriser for " + path;
    return nullptr;
  }
  if (FT_New_Face(impl->library, path.c_str(), faceIndex, &impl->face) != 0) {
    if (error) *error = "could not read font " + path + " (face " + std::to_string(faceIndex) + ")";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(impl->face)) {
    if (error) *error = "font " + path + " has no outlines";
    // The face is not in faces yet, so the Impl destructor does not close it by itself;
    // FT_Done_FreeType releases it with the library.
    return nullptr;
  }
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  impl->faces.push_back(impl->face);
  impl->faceSizes.push_back(0);
  impl->name = impl->face->family_name ? impl->face->family_name : path;
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  // Tests the flag and not the pointer, so a failed load is neither repeated nor logged again.
  if (!tried) {
    tried = true;
    std::string error;
    font = Load(kDefaultPath, 0, &error);
    if (!font) Log::Error("Text cannot be drawn: " + error + " (install fonts-wqy-microhei)");
  }
  return font;
}

const std::string& Font::name() const { return impl_->name; }

bool Font::HasCharacter(char32_t c) const { return FT_Get_Char_Index(impl_->face, c) != 0; }

int Font::FaceFor(char32_t c) { return impl_->FaceFor(c); }
int Font::faceCount() const { return static_cast<int>(impl_->faces.size()); }
bool Font::FaceHas(int face, char32_t c) const { return GlyphIndex(face, c) != 0; }
uint32_t Font::GlyphIndex(int face, char32_t c) const {
  return face >= 0 && face < faceCount()
             ? FT_Get_Char_Index(impl_->faces[static_cast<size_t>(face)], c)
             : 0;
}
FT_FaceRec_* Font::NativeFace(int face) const {
  return face >= 0 && face < faceCount() ? impl_->faces[static_cast<size_t>(face)] : nullptr;
}
int Font::UnitsPerEm(int face) const {
  const FT_FaceRec_* f = NativeFace(face);
  return f && f->units_per_EM > 0 ? f->units_per_EM : 1000;
}

std::shared_ptr<void> Font::ShaperFace(int face, std::shared_ptr<void> (*make)(FT_FaceRec_*)) {
  if (face < 0 || face >= faceCount()) return nullptr;
  auto& slots = impl_->shaperFaces;
  // Fallback faces may have been opened since the last call, so the slots grow to match. If make
  // returns null the slot stays empty and the next call runs it again.
  if (slots.size() < impl_->faces.size()) slots.resize(impl_->faces.size());
  std::shared_ptr<void>& slot = slots[static_cast<size_t>(face)];
  if (!slot) slot = make(impl_->faces[static_cast<size_t>(face)]);
  return slot;
}

const Glyph& Font::GetGlyphByIndex(int face, uint32_t glyphIndex, int pixelSize, bool bold) {
  const int px = std::clamp(pixelSize, 1, kMaxPixelSize);
  // Puts the face from bit 48 and the glyph index from bit 16, above the size and weight that Key
  // packs into the low bits.
  const uint64_t key = (static_cast<uint64_t>(face) << 48) |
                       (static_cast<uint64_t>(glyphIndex) << 16) | Impl::Key(0, px, bold);
  auto it = impl_->glyphsByIndex.find(key);
  if (it != impl_->glyphsByIndex.end()) return it->second;
  return impl_->glyphsByIndex
      .emplace(key,
               impl_->RenderIndex(static_cast<size_t>(std::max(face, 0)), glyphIndex, px, bold))
      .first->second;
}

// Sizes out of range share the entry of the nearest limit: 300 is drawn and cached as 256. The
// returned reference stays valid while the font lives, since unordered_map does not move its
// elements when it grows and nothing here erases them.
const Glyph& Font::GetGlyph(char32_t c, int pixelSize, bool bold) {
  const int px = std::clamp(pixelSize, 1, kMaxPixelSize);
  const uint64_t key = Impl::Key(c, px, bold);
  auto it = impl_->glyphs.find(key);
  if (it != impl_->glyphs.end()) return it->second;
  return impl_->glyphs.emplace(key, impl_->Render(c, px, bold)).first->second;
}

// Scales design units of the font's own face, not of a fallback: an ascender of 900 in a 1000-unit
// em gives 18 pixels at size 20. The size is not clamped here.
float Font::Ascender(int pixelSize) const {
  const FT_Face f = impl_->face;
  return static_cast<float>(f->ascender) * static_cast<float>(pixelSize) /
         static_cast<float>(f->units_per_EM);
}

float Font::Descender(int pixelSize) const {
  const FT_Face f = impl_->face;
  return static_cast<float>(f->descender) * static_cast<float>(pixelSize) /
         static_cast<float>(f->units_per_EM);
}

float Font::LineHeight(int pixelSize) const {
  const FT_Face f = impl_->face;
  return static_cast<float>(f->height) * static_cast<float>(pixelSize) /
         static_cast<float>(f->units_per_EM);
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
  const FT_Face f = impl_->face;
  if (!FT_HAS_KERNING(f)) return 0.0f;
  // FT_KERNING_DEFAULT gives distances scaled to the face's current size, so the size has to be
  // set first; -64 then means one pixel closer.
  impl_->SetSize(std::clamp(pixelSize, 1, kMaxPixelSize));
  FT_Vector k{};
  if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_DEFAULT,
                     &k) != 0)
    return 0.0f;
  return static_cast<float>(k.x) / 64.0f;
}

const std::vector<TexturePtr>& Font::pages() const { return impl_->pages; }
int Font::glyphCount() const {
  return static_cast<int>(impl_->glyphs.size() + impl_->glyphsByIndex.size());
}

}  // namespace engine
