#pragma once
// Internal to the renderer: its state and the passes that draw one camera.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shader.h"
#include "engine/render/light.h"
#include "engine/render/local_lights.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace engine {

class MeshRenderer;

namespace gl {

struct MeshUniforms {
  GLint model, normalMatrix, viewProj, uvTransform, color, lit, sunDirection, sunColor, ambient,
      cameraPosition, specular, shininess, emission, alphaCutoff, texture;
  GLint fogMode, fogColor, fogParams;
  GLint lightCount, lightPosRange, lightColorCos, lightDirCos;
};
struct SpriteUniforms {
  GLint viewProj, texture, shape, cameraPosition, fogMode, fogColor, fogParams, light;
};
struct SkyUniforms {
  GLint inverseViewProj, cameraPosition, zenith, horizon, ground, sharpness, sunDirection, sunColor,
      sunSize, sunGlow, stars, mountains, mountainColor, mountainHeight, fog, fogColor;
};

// What one camera's passes need to know.
struct View {
  Camera* camera = nullptr;
  Matrix4x4 view{1.0f}, projection{1.0f}, viewProj{1.0f};
  Vector3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  Vector4 planes[6];
  uint32_t cullingMask = 0xFFFFFFFFu;
  // Lighting and fog of the active scene.
  Vector3 sunDirection{0.3f, -0.8f, 0.5f};
  Vector3 sunColor{0.0f};
  Vector3 ambient{0.4f};
  int fogMode = 0;
  Vector3 fogColor{0.0f};
  Vector3 fogParams{0.0f};
  const Sky* sky = nullptr;
  // The local lights this camera may see, nearest first (local_lights.h).
  std::vector<LocalLight> lights;

  bool Visible(const Bounds& b) const;
};

struct MeshItem {
  const MeshRenderer* renderer;
  const GpuMesh* mesh;
  const Material* material;
  Matrix4x4 model;
  Bounds world;
  float distance;
};

struct CachedText {
  uint32_t generation = 0;
  std::string key;
  TextLayout layout;
  uint64_t lastUsed = 0;
};

}  // namespace gl

// The screen overlays registered with Renderer::AddOverlay.
std::vector<ScreenOverlay*>& Overlays();

struct Renderer::Impl {
  SDL_Window* window = nullptr;
  gl::ShaderProgram meshProgram, spriteProgram, skyProgram;
  gl::MeshUniforms meshU{};
  gl::SpriteUniforms spriteU{};
  gl::SkyUniforms skyU{};
  gl::MeshCache meshes;
  gl::TextureCache textures;
  gl::StreamBuffer stream;
  GLuint skyVao = 0;
  RenderStats stats;
  std::string device;
  uint64_t frame = 0;
  int width = 1, height = 1;

  std::vector<gl::MeshItem> opaque, translucent;
  std::vector<gl::SpriteVertex> spriteVertices;
  std::vector<uint32_t> spriteIndices;
  DrawList2D overlay;
  std::unordered_map<uint32_t, gl::CachedText> texts;

  ~Impl();
  bool Init(std::string* error);
  // Draws everything into the back buffer.
  void DrawFrame();
  Bitmap ReadBack();

  // Passes, for one camera.
  void SetupView(gl::View& v, Camera& cam);
  void DrawSky(const gl::View& v);
  void CollectMeshes(const gl::View& v);
  void DrawMeshes(const gl::View& v, std::vector<gl::MeshItem>& items, bool translucent);
  // Uploads the local lights that reach `bounds` for the next draw.
  void UseLocalLights(const gl::View& v, const Bounds& bounds);
  void DrawSkidMarks(const gl::View& v);
  void DrawParticles(const gl::View& v);
  void DrawTexts(const gl::View& v);
  void DrawOverlays();
  // `lit`: take the scene's ambient and sun light (smoke, skid marks).
  void UseSprite(const Matrix4x4& viewProj, const gl::View* v, int shape, bool lit = false);
  void FlushSprites(const TexturePtr& texture);
};

}  // namespace engine
