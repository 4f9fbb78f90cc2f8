/*
 * Collects triangles into one shared vertex array and one index array, and cuts the indices into
 * runs that can be drawn with a single texture and clip. The adding methods call Begin first,
 * which opens or extends a run, and then append exactly the number of indices they announced. The
 * clip on top of the stack at that moment applies, so PushClip and PopClip affect only what is
 * added after them.
 */
#include "engine/render/draw_list_2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawList2D::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  clips_.clear();
}

// Must run before the indices are appended: firstIndex is taken from the current end of indices_,
// and indexCount is raised in advance. Only the last command is compared, so drawing order is
// kept: textures A, B, A give three commands, not two.
void DrawList2D::Begin(const TexturePtr& texture, uint32_t indexCount) {
  const std::optional<Rect> clip =
      clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back());
  if (commands_.empty() || commands_.back().texture != texture || commands_.back().clip != clip) {
    DrawCommand2D cmd;
    cmd.texture = texture;
    cmd.clip = clip;
    cmd.firstIndex = static_cast<uint32_t>(indices_.size());
    commands_.push_back(cmd);
  }
  commands_.back().indexCount += indexCount;
}

void DrawList2D::AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color& color,
                         const TexturePtr& texture) {
  const Color c[4] = {color, color, color, color};
  AddQuad(p, uv, c, texture);
}

void DrawList2D::AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color c[4],
                         const TexturePtr& texture) {
  Begin(texture, 6);
  // Indices count from the start of the whole list, not of the command, so the base is read before
  // the new vertices go in.
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], uv[i], c[i]});
  const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  for (uint32_t i : idx) indices_.push_back(base + i);
}

void DrawList2D::AddQuads(const Vertex2D* v, size_t quadCount, const TexturePtr& texture) {
  // Without this return, Begin could leave a command with no indices in the list.
  if (quadCount == 0) return;
  Begin(texture, static_cast<uint32_t>(quadCount * 6));
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), v, v + quadCount * 4);
  indices_.reserve(indices_.size() + quadCount * 6);
  for (uint32_t q = 0; q < quadCount; ++q) {
    const uint32_t b = base + q * 4;
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(b + i);
  }
}

void DrawList2D::AddRect(const Rect& r, const Color& color, const TexturePtr& texture,
                         const Rect& uv) {
  const Vector2 p[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  // uv.y counts from the top row, so the bottom of the rectangle takes the
  // bottom of the uv rectangle.
  const Vector2 t[4] = {{uv.x, uv.y + uv.height},
                        {uv.x + uv.width, uv.y + uv.height},
                        {uv.x + uv.width, uv.y},
                        {uv.x, uv.y}};
  AddQuad(p, t, color, texture);
}

void DrawList2D::AddConvex(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs,
                           const Color& color, const TexturePtr& texture) {
  // Also keeps size() - 2 below from wrapping round, as it is unsigned.
  if (points.size() < 3) return;
  Begin(texture, static_cast<uint32_t>((points.size() - 2) * 3));
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (size_t i = 0; i < points.size(); ++i)
    vertices_.push_back({points[i], i < uvs.size() ? uvs[i] : Vector2(0.0f), color});
  // Five points give the triangles 0 1 2, 0 2 3 and 0 3 4: nine indices, matching the (5 - 2) * 3
  // given to Begin.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

void DrawList2D::PushClip(const Rect& r) {
  Rect c = r;
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    const float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
    const float x1 = std::min(c.x + c.width, o.x + o.width);
    const float y1 = std::min(c.y + c.height, o.y + o.height);
    // An outer clip from x 0 to 100 and a new one from 80 to 130 leave x 80, width 20. Rectangles
    // that do not meet give a size of zero instead of a negative one, and are still pushed so that
    // the matching PopClip removes the right entry.
    c = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(c);
}

void DrawList2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// Adds half the cross product of two edges per triangle; fabs makes the winding irrelevant.
// Overlaps count twice and clips are ignored. A 10 by 4 rectangle gives 20 + 20 = 40.
float DrawList2D::CoveredArea() const {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vector2 a = vertices_[indices_[i]].position;
    const Vector2 b = vertices_[indices_[i + 1]].position;
    const Vector2 c = vertices_[indices_[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace engine
