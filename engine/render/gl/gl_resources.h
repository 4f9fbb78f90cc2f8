#pragma once
// Internal to the renderer: the graphics-card copies of meshes and textures,
// made on first use and kept while their owners live. Meshes are treated as
// unchanging once shared (a builder that changes geometry makes a new Mesh);
// textures are re-sent when their version changes.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/texture.h"
#include "engine/scene/mesh.h"

namespace engine::gl {

struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  size_t sourceVertices = 0, sourceIndices = 0;
  Bounds bounds;
  uint64_t lastUsed = 0;
};

class MeshCache {
 public:
  ~MeshCache();
  // Null for an empty mesh.
  const GpuMesh* Get(const MeshPtr& mesh, uint64_t frame);
  // Frees the copies of meshes nobody holds any more.
  void Collect();

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

struct GpuTexture {
  std::weak_ptr<Texture> owner;
  GLuint id = 0;
  uint64_t version = 0;
};

class TextureCache {
 public:
  ~TextureCache();
  // Binds the texture (white when null) to texture unit 0.
  void Bind(const TexturePtr& texture);
  void Collect();

 private:
  std::unordered_map<const Texture*, GpuTexture> textures_;
};

// Vertex of billboards, strips, 3D text and the 2D overlay.
struct SpriteVertex {
  float x, y, z;
  float u, v;
  uint8_t r, g, b, a;
};

// A vertex and index buffer refilled every draw (orphaned, so the card never
// waits for its previous contents).
class StreamBuffer {
 public:
  ~StreamBuffer();
  void Init();
  void Draw(const std::vector<SpriteVertex>& vertices, const std::vector<uint32_t>& indices,
            uint32_t firstIndex, uint32_t indexCount);
  void Upload(const std::vector<SpriteVertex>& vertices, const std::vector<uint32_t>& indices);
  void DrawRange(uint32_t firstIndex, uint32_t indexCount);

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

uint8_t ToByte(float v);

}  // namespace engine::gl
