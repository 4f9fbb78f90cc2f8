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
  GLint shadowTaps, shadowMap, shadowMatrix, shadowTexel;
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

// The 3D picture drawn off screen: at the quality level's render scale and
// with its multisamples, then stretched over the window.
struct PictureTarget {
  int width = 0, height = 0, samples = 0;
  GLuint multisampleFbo = 0, multisampleColor = 0, multisampleDepth = 0;
  GLuint fbo = 0, color = 0, depth = 0;
  ~PictureTarget();
  void Release();
  // (Re)makes the buffers for this size and sample count; false when the
  // driver refuses them.
  bool Ensure(int width, int height, int samples);
  // The framebuffer the 3D passes draw into.
  GLuint drawFbo() const { return samples > 0 ? multisampleFbo : fbo; }
  // Resolves the multisamples into the texture read by the stretch.
  void Resolve() const;
};

// The sun's shadow map: depth seen from the sun over a box around the main
// camera.
struct SunShadowMap {
  GLuint fbo = 0, depth = 0;
  int size = 0;
  Matrix4x4 lightViewProj{1.0f};
  Matrix4x4 textureMatrix{1.0f};  // world to 0..1 map space
  bool active = false;            // drawn this frame
  ~SunShadowMap();
  // A 1 x 1 map at first, so the mesh shader always has one bound.
  bool Ensure(int size);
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
  gl::ShaderProgram meshProgram, spriteProgram, skyProgram, shadowProgram, pictureProgram;
  GLint shadowModelLoc = -1, shadowLightViewProjLoc = -1, pictureTextureLoc = -1;
  gl::PictureTarget picture;
  gl::SunShadowMap sunShadow;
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
  // Size of the 3D picture this frame (the window's, or scaled).
  int pictureWidth = 1, pictureHeight = 1;

  // Cleared and refilled by CollectMeshes, which lets them keep their capacity between cameras.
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
  // Quality passes (gl_shadow_pass.cpp, gl_picture_target.cpp).
  bool InitQualityPasses(std::string* error);
  // Binds the framebuffer the 3D picture is drawn into; false: the window's.
  bool BeginPicture();
  void EndPicture();
  void DrawSunShadowMap();
  void DrawContactShadows(const gl::View& v);
  // Binds the shadow map and sets the mesh program's shadow uniforms.
  void UseSunShadows();
  // `lit`: take the scene's ambient and sun light (smoke, skid marks).
  void UseSprite(const Matrix4x4& viewProj, const gl::View* v, int shape, bool lit = false);
  void FlushSprites(const TexturePtr& texture);
};

}  // namespace engine
