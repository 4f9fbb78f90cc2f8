/*
 * Keeps GPU copies of meshes and textures, and refills one buffer for short-lived sprite geometry.
 * The caches look entries up by address; a weak reference then tells whether the entry still
 * belongs to the same object, and the data is uploaded again if it does not, or if the recorded
 * counts or version differ. Collect frees entries whose owner is gone. Uploading, drawing and
 * destroying all need the GL context to be current.
 */
#include "engine/render/gl/gl_resources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gl {
namespace {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  uint8_t r, g, b, a;
};

// Missing uvs stay zero through the value initialisation, and missing colours become white. Unless
// flat is set, m.normals must reach index i, which Upload ensures by comparing the sizes.
MeshVertex MakeVertex(const Mesh& m, uint32_t i, const Vector3& flatNormal, bool flat) {
  MeshVertex out{};
  const Vector3& p = m.vertices[i];
  out.px = p.x;
  out.py = p.y;
  out.pz = p.z;
  const Vector3 n = flat ? flatNormal : m.normals[i];
  out.nx = n.x;
  out.ny = n.y;
  out.nz = n.z;
  if (i < m.uvs.size()) {
    out.u = m.uvs[i].x;
    out.v = m.uvs[i].y;
  }
  const Color c = i < m.colors.size() ? m.colors[i] : Color::White();
  out.r = ToByte(c.r);
  out.g = ToByte(c.g);
  out.b = ToByte(c.b);
  out.a = ToByte(c.a);
  return out;
}

// Fills the buffers from the mesh, creating them on first use. If the normal count differs from
// the vertex count the mesh is shaded flat, with corners duplicated so that a triangle can carry
// its own normal: a cube of 8 vertices and 36 indices becomes 36 vertices.
void Upload(GpuMesh& g, const Mesh& m) {
  std::vector<MeshVertex> verts;
  std::vector<uint32_t> idx;
  const bool flat = m.normals.size() != m.vertices.size();
  const size_t nv = m.vertices.size();
  if (flat) {
    // Without normals every triangle gets its own three corners.
    verts.reserve(m.indices.size());
    // Testing t + 2 leaves out one or two indices that remain after the last full triangle.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
      if (a >= nv || b >= nv || c >= nv) continue;
      // The direction follows the winding: corners seen counter-clockwise give a normal towards
      // the viewer.
      const Vector3 n = Vec3::Normalized(
          glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]));
      for (uint32_t k : {a, b, c}) {
        idx.push_back(static_cast<uint32_t>(verts.size()));
        verts.push_back(MakeVertex(m, k, n, true));
      }
    }
  } else {
    verts.reserve(nv);
    for (uint32_t i = 0; i < nv; ++i) verts.push_back(MakeVertex(m, i, Vector3(0.0f), false));
    idx.reserve(m.indices.size());
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      // Indices past the vertices would read outside the buffer: drop them.
      if (m.indices[t] >= nv || m.indices[t + 1] >= nv || m.indices[t + 2] >= nv) continue;
      idx.insert(idx.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    }
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // The vertex array records the index buffer and the attribute layout, so it is bound before they
  // are set. It is unbound at the end so that later bindings do not change it.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)),
               verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
               idx.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, r)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(idx.size());
  // These count the source, not the uploaded data, which differs after flat shading or dropped
  // triangles. MeshCache::Get compares them with the source again.
  g.sourceVertices = m.vertices.size();
  g.sourceIndices = m.indices.size();
  g.bounds = Bounds{m.vertices.empty() ? Vector3(0.0f) : m.vertices.front(),
                    m.vertices.empty() ? Vector3(0.0f) : m.vertices.front()};
  for (const Vector3& v : m.vertices) g.bounds.Encapsulate(v);
}

void Free(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  // Zero marks the objects as absent, which Upload tests before creating them.
  g.vao = g.vbo = g.ibo = 0;
}

}  // namespace

uint8_t ToByte(float v) {
  // Clamping first keeps values above one from wrapping round. 0.5 gives 127.5, which rounds to
  // 128.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

MeshCache::~MeshCache() {
  for (auto& [ptr, g] : meshes_) Free(g);
}

const GpuMesh* MeshCache::Get(const MeshPtr& mesh, uint64_t frame) {
  if (!mesh || mesh->vertices.empty() || mesh->indices.size() < 3) return nullptr;
  GpuMesh& g = meshes_[mesh.get()];
  // A new mesh may be allocated at the address of a deleted one. The weak owner then no longer
  // matches, and the entry is filled again with its GL objects reused.
  const bool stale = g.owner.lock() != mesh || g.sourceVertices != mesh->vertices.size() ||
                     g.sourceIndices != mesh->indices.size();
  if (!g.vao || stale) {
    g.owner = mesh;
    Upload(g, *mesh);
  }
  g.lastUsed = frame;
  // Null when every triangle was dropped, so a caller that gets an entry has something to draw.
  return g.indexCount > 0 ? &g : nullptr;
}

void MeshCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Expiry of the owner decides, not lastUsed. erase returns the next iterator, so that branch
    // must not advance it again.
    if (it->second.owner.expired()) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::~TextureCache() {
  for (auto& [ptr, t] : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
}

void TextureCache::Bind(const TexturePtr& texture) {
  // Null means plain colour, so the white texture stands in and the caller needs no separate
  // program.
  const TexturePtr& tex = texture ? texture : Texture::White();
  GpuTexture& g = textures_[tex.get()];
  const bool stale = g.owner.lock() != tex;
  if (!g.id) glGenTextures(1, &g.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.id);
  // The bind above comes before this test because the caller needs the texture bound even when
  // there is nothing to upload.
  if (!stale && g.version == tex->version()) return;
  const bool alpha = tex->format() == TextureFormat::Alpha8;
  // Alpha rows are width bytes long without padding. The default alignment of 4 would step 8 bytes
  // for a row of 5.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, tex->width(), tex->height(), 0,
               alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
  // Glyph atlases hold coverage only: white with that alpha.
  const GLint alphaSwizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  const GLint plainSwizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alpha ? alphaSwizzle : plainSwizzle);
  const bool mips = tex->filter == TextureFilter::Trilinear;
  // The mipmap filter chosen below needs the full chain, or the texture counts as incomplete. An
  // upload replaces only level 0, so the chain is rebuilt after it.
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = tex->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  const GLint min = tex->filter == TextureFilter::Point ? GL_NEAREST
                    : mips                              ? GL_LINEAR_MIPMAP_LINEAR
                                                        : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  const GLint wrap = tex->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.owner = tex;
  g.version = tex->version();
}

void TextureCache::Collect() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

StreamBuffer::~StreamBuffer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

void StreamBuffer::Init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // This binding is stored in the vertex array, which is why Upload binds vao_ but not ibo_ again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
  glBindVertexArray(0);
}

// Replaces the contents of both buffers, so ranges of an earlier upload can no longer be drawn.
// One Upload may serve several DrawRange calls.
void StreamBuffer::Upload(const std::vector<SpriteVertex>& vertices,
                          const std::vector<uint32_t>& indices) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STREAM_DRAW);
}

void StreamBuffer::DrawRange(uint32_t firstIndex, uint32_t indexCount) {
  glBindVertexArray(vao_);
  // GL takes the start as a byte offset: firstIndex 6 becomes 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
}

void StreamBuffer::Draw(const std::vector<SpriteVertex>& vertices,
                        const std::vector<uint32_t>& indices, uint32_t firstIndex,
                        uint32_t indexCount) {
  Upload(vertices, indices);
  DrawRange(firstIndex, indexCount);
}

}  // namespace engine::gl
