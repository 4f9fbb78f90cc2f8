#pragma once
// Triangles drawn over the 3D view, in screen pixels with the origin at the
// bottom-left corner. The UI fills one list per frame; the renderer draws it
// in order (later triangles on top), one draw call per run of triangles with
// the same texture and clip rectangle. Building a list needs no window.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

struct Vertex2D {
  Vector2 position{0.0f};
  Vector2 uv{0.0f};  // v from the top row of the texture
  Color color;
};

struct DrawCommand2D {
  TexturePtr texture;        // null: plain colour
  std::optional<Rect> clip;  // pixels; nothing outside it is drawn
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class DrawList2D {
 public:
  void Clear();
  // Corners counter-clockwise from the bottom-left: p[0] bl, p[1] br, p[2] tr, p[3] tl.
  void AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color& color,
               const TexturePtr& texture);
  void AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color c[4],
               const TexturePtr& texture);
  void AddRect(const Rect& r, const Color& color, const TexturePtr& texture = nullptr,
               const Rect& uv = Rect{0.0f, 0.0f, 1.0f, 1.0f});
  // Quads already in screen pixels, four vertices each (bl, br, tr, tl), all
  // with one texture: cached text glyphs appended without recomputing.
  void AddQuads(const Vertex2D* vertices, size_t quadCount, const TexturePtr& texture);
  // A fan of triangles around points[0] (convex polygon).
  void AddConvex(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs,
                 const Color& color, const TexturePtr& texture);
  void PushClip(const Rect& r);  // intersected with the current clip
  void PopClip();

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand2D>& commands() const { return commands_; }
  // Sum of the triangles' areas in square pixels (tests measure fills).
  float CoveredArea() const;

 private:
  void Begin(const TexturePtr& texture, uint32_t indexCount);
  std::vector<Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<DrawCommand2D> commands_;
  std::vector<Rect> clips_;
};

// Something drawn over every camera (the UI's canvases), lowest order first.
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual void BuildOverlay(DrawList2D& list, int screenWidth, int screenHeight) = 0;
};

}  // namespace engine
