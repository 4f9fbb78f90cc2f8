/*
 * Sets up the OpenGL programs and draws whole frames, either shown in the window or read back as a
 * bitmap. Create builds the Impl and publishes the renderer only once Init succeeds. Render and
 * Capture both go through DrawFrame, which draws the sun's shadow map, the camera views and then
 * the overlays; Render then swaps, while Capture reads the back buffer instead. The current
 * instance and the overlay list are process-wide, and the GL calls need the window's context
 * current.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/renderer_impl.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace engine {
namespace {

Renderer* gInstance = nullptr;

std::string Join(const char* a, const char* b) { return std::string(a) + b; }

}  // namespace

// The list only borrows its overlays, so each owner must call RemoveOverlay before its overlay is
// destroyed.
std::vector<ScreenOverlay*>& Overlays() {
  static std::vector<ScreenOverlay*> overlays;
  return overlays;
}

Renderer* Renderer::Instance() { return gInstance; }

void Renderer::AddOverlay(ScreenOverlay* overlay) {
  auto& o = Overlays();
  // Adding an overlay twice keeps its first place in the drawing order.
  if (std::find(o.begin(), o.end(), overlay) == o.end()) o.push_back(overlay);
}

void Renderer::RemoveOverlay(ScreenOverlay* overlay) { std::erase(Overlays(), overlay); }

std::unique_ptr<Renderer> Renderer::Create(void* sdlWindow, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->window = static_cast<SDL_Window*>(sdlWindow);
  // On failure the Impl is destroyed and gInstance keeps its value, so a half-built renderer is
  // never visible through Instance.
  if (!impl->Init(error)) return nullptr;
  std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
  gInstance = r.get();
  return r;
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
  // A newer renderer may have taken the slot already; destroying the older one must not clear it.
  if (gInstance == this) gInstance = nullptr;
}

Renderer::Impl::~Impl() {
  if (skyVao) glDeleteVertexArrays(1, &skyVao);
}

bool Renderer::Impl::Init(std::string* error) {
  // The fog functions are spliced between head and body, so mesh and sprite shaders compute fog
  // with the same code.
  const std::string meshFs = Join(gl::shaders::kMeshFragmentHead, gl::shaders::kFogFunctions) +
                             gl::shaders::kMeshFragmentBody;
  const std::string spriteFs = Join(gl::shaders::kSpriteFragmentHead, gl::shaders::kFogFunctions) +
                               gl::shaders::kSpriteFragmentBody;
  if (!meshProgram.Build("mesh", gl::shaders::kMeshVertex, meshFs.c_str(), error) ||
      !spriteProgram.Build("sprite", gl::shaders::kSpriteVertex, spriteFs.c_str(), error) ||
      !skyProgram.Build("sky", gl::shaders::kSkyVertex, gl::shaders::kSkyFragment, error))
    return false;

  auto& m = meshProgram;
  // Filled by position: the names must stay in the order of the struct's fields, or values reach
  // the wrong uniforms.
  meshU = {m.Loc("uModel"),          m.Loc("uNormalMatrix"),  m.Loc("uViewProj"),
           m.Loc("uUvTransform"),    m.Loc("uColor"),         m.Loc("uLit"),
           m.Loc("uSunDirection"),   m.Loc("uSunColor"),      m.Loc("uAmbient"),
           m.Loc("uCameraPosition"), m.Loc("uSpecular"),      m.Loc("uShininess"),
           m.Loc("uEmission"),       m.Loc("uAlphaCutoff"),   m.Loc("uTexture"),
           m.Loc("uFogMode"),        m.Loc("uFogColor"),      m.Loc("uFogParams"),
           m.Loc("uLightCount"),     m.Loc("uLightPosRange"), m.Loc("uLightColorCos"),
           m.Loc("uLightDirCos"),    m.Loc("uShadowTaps"),    m.Loc("uShadowMap"),
           m.Loc("uShadowMatrix"),   m.Loc("uShadowTexel")};
  auto& s = spriteProgram;
  spriteU = {s.Loc("uViewProj"), s.Loc("uTexture"),  s.Loc("uShape"),     s.Loc("uCameraPosition"),
             s.Loc("uFogMode"),  s.Loc("uFogColor"), s.Loc("uFogParams"), s.Loc("uLight")};
  auto& k = skyProgram;
  skyU = {k.Loc("uInverseViewProj"), k.Loc("uCameraPosition"), k.Loc("uZenith"),
          k.Loc("uHorizon"),         k.Loc("uGround"),         k.Loc("uSharpness"),
          k.Loc("uSunDirection"),    k.Loc("uSunColor"),       k.Loc("uSunSize"),
          k.Loc("uSunGlow"),         k.Loc("uStars"),          k.Loc("uMountains"),
          k.Loc("uMountainColor"),   k.Loc("uMountainHeight"), k.Loc("uFog"),
          k.Loc("uFogColor")};
  if (!InitQualityPasses(error)) return false;
  // glUniform acts on the program in use, so Use comes first. The samplers keep these units: 0 for
  // the texture, 1 for the shadow map.
  meshProgram.Use();
  glUniform1i(meshU.texture, 0);
  glUniform1i(meshU.shadowMap, 1);
  spriteProgram.Use();
  glUniform1i(spriteU.texture, 0);
  glGenVertexArrays(1, &skyVao);
  stream.Init();

  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  device = std::string("OpenGL ") + (version ? version : "?") + ", " + (renderer ? renderer : "?");
  Log::Info("Renderer: " + device);
  return true;
}

void Renderer::Impl::DrawFrame() {
  const double start = Time::WallClockSeconds();
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(window, &w, &h);
  // A drawable size of zero would make the scale factors below divide by zero.
  width = std::max(1, w);
  height = std::max(1, h);
  Screen::SetSize(width, height);
  ++frame;
  stats = RenderStats{};

  // glClear obeys the scissor box and the write masks, so state left by the last frame must be
  // reset before clearing.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The world is left-handed and meshes wind clockwise seen from the front.
  glFrontFace(GL_CW);

  DrawSunShadowMap();
  const bool offscreen = BeginPicture();
  stats.pictureWidth = pictureWidth;
  stats.pictureHeight = pictureHeight;
  stats.multisamples = offscreen ? picture.samples : 0;
  if (offscreen) {
    glViewport(0, 0, pictureWidth, pictureHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Camera rectangles are in window pixels; the picture may be smaller.
  const float sx = static_cast<float>(pictureWidth) / static_cast<float>(width);
  // A window 1080 high with a picture 540 high gives sy = 0.5, so a camera rectangle starting at y
  // = 540 lands on row 270.
  const float sy = static_cast<float>(pictureHeight) / static_cast<float>(height);
  const bool skidMarks = GraphicsQuality::current().skidMarks;

  for (Camera* cam : Camera::allCameras()) {
    const Rect r = cam->pixelRect();
    if (r.width < 1.0f || r.height < 1.0f) continue;
    ++stats.cameras;
    const auto x = static_cast<GLint>(std::lround(r.x * sx)),
               y = static_cast<GLint>(std::lround(r.y * sy));
    // Scaling can round a thin view to nothing: 1 pixel at scale 0.4 gives 0, raised here to 1.
    const auto cw = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(r.width * sx))),
               ch = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(r.height * sy)));
    glViewport(x, y, cw, ch);
    glScissor(x, y, cw, ch);
    // The viewport does not limit glClear; the scissor keeps this camera's clears inside its own
    // rectangle.
    glEnable(GL_SCISSOR_TEST);

    gl::View v;
    SetupView(v, *cam);
    stats.frameLights = std::max(stats.frameLights, static_cast<int>(v.lights.size()));
    glDepthMask(GL_TRUE);
    // False too when the camera asks for a sky and the view has none; the background colour then
    // fills in.
    const bool sky = cam->clearFlags == CameraClearFlags::Skybox && v.sky;
    switch (cam->clearFlags) {
      case CameraClearFlags::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);
        if (!sky) {
          const Color& c = cam->backgroundColor;
          glClearColor(c.r, c.g, c.b, 1.0f);
          glClear(GL_COLOR_BUFFER_BIT);
        }
        break;
      case CameraClearFlags::SolidColor: {
        const Color& c = cam->backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      // Keeps the colours already there, so this camera's picture lies over that of earlier ones.
      case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    CollectMeshes(v);
    // Opaque meshes fill the depth buffer first; blended passes come later because they mix with
    // the colours already drawn.
    DrawMeshes(v, opaque, false);
    if (sky) DrawSky(v);
    if (skidMarks) DrawSkidMarks(v);
    DrawContactShadows(v);
    DrawMeshes(v, translucent, true);
    DrawParticles(v);
    DrawTexts(v);
  }

  if (offscreen) EndPicture();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  DrawOverlays();

  // Text entries unused for over 240 frames are dropped. At frame 480 one last used at 239 goes
  // (479 < 480), one used at 240 stays.
  if (frame % 240 == 0) {
    meshes.Collect();
    textures.Collect();
    for (auto it = texts.begin(); it != texts.end();)
      it = it->second.lastUsed + 240 < frame ? texts.erase(it) : std::next(it);
  }
  stats.cpuMilliseconds = (Time::WallClockSeconds() - start) * 1000.0;
}

// Must run before the buffers are swapped, as the back buffer's contents are undefined afterwards.
Bitmap Renderer::Impl::ReadBack() {
  Bitmap img(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  std::vector<uint8_t> rows(img.rgba.size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL's rows start at the bottom.
  const size_t stride = static_cast<size_t>(width) * 4;
  // With a height of 3, image row 0 comes from GL row 2, and image row 2 from GL row 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride),
                stride, img.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * stride));
  // Blending can leave any alpha in the frame; without this the saved image could be partly
  // see-through.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

void Renderer::Render() {
  impl_->DrawFrame();
  SDL_GL_SwapWindow(impl_->window);
}

Bitmap Renderer::Capture() {
  // Counts as a frame: the counter moves on and lastFrameStats then describes this capture.
  impl_->DrawFrame();
  return impl_->ReadBack();
}

bool Renderer::Screenshot(const std::string& path, std::string* error) {
  const Bitmap img = Capture();
  std::string why;
  if (!img.SavePng(path, &why)) {
    Log::Error("Screenshot failed: " + why);
    if (error) *error = why;
    return false;
  }
  Log::Info("Screenshot written to " + path);
  return true;
}

void Renderer::Finish() { glFinish(); }

int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
const RenderStats& Renderer::lastFrameStats() const { return impl_->stats; }
const std::string& Renderer::deviceDescription() const { return impl_->device; }

// A context that starts or ends lets visuals run only with a renderer again.
bool RegisterRendererFlagReset() {
  return EngineContext::RegisterService(&Renderer::visualsWithoutRenderer,
                                        [] { Renderer::visualsWithoutRenderer = false; });
}

}  // namespace engine
