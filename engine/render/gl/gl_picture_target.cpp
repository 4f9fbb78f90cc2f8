// The off-screen 3D picture: drawn at the quality level's render scale and
// multisamples, then resolved and stretched over the window, under the UI.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/renderer_impl.h"
#include "engine/render/graphics_quality.h"

namespace engine {
namespace gl {

PictureTarget::~PictureTarget() { Release(); }

void PictureTarget::Release() {
  const GLuint fbos[] = {multisampleFbo, fbo};
  const GLuint rbs[] = {multisampleColor, multisampleDepth, depth};
  for (GLuint f : fbos)
    if (f) glDeleteFramebuffers(1, &f);
  for (GLuint r : rbs)
    if (r) glDeleteRenderbuffers(1, &r);
  if (color) glDeleteTextures(1, &color);
  *this = PictureTarget{};
}

namespace {

// Leaves the new renderbuffer bound and hands its name to the caller, who must delete it.
GLuint DepthBuffer(int w, int h, int samples) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  return rb;
}

// Checks whichever framebuffer is bound at the moment, so it must be called before the binding
// changes.
bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

// Builds one of two arrangements. Without multisampling, fbo has the colour texture and a depth
// buffer and is drawn into directly. With it, drawing goes to multisampleFbo and fbo only receives
// the resolved colour. Building leaves framebuffer 0 bound, so the caller has to bind the target
// it wants.
bool PictureTarget::Ensure(int w, int h, int s) {
  // Called for each picture, so an unchanged size and sample count must cost nothing; a zero fbo
  // means nothing has been built yet.
  if (fbo && w == width && h == height && s == samples) return true;
  Release();
  width = w;
  height = h;
  samples = s;
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Linear, so a scaled picture is stretched smoothly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping stops the linear filter from mixing in the opposite edge of the picture along its
  // border.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  // With multisampling the depth test runs in the other framebuffer, so this one needs no depth
  // buffer.
  if (s == 0) {
    depth = DepthBuffer(w, h, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  bool ok = Complete();
  if (ok && s > 0) {
    glGenRenderbuffers(1, &multisampleColor);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampleColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    // Colour and depth must have the same number of samples, or the framebuffer is not complete.
    multisampleDepth = DepthBuffer(w, h, s);
    glGenFramebuffers(1, &multisampleFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              multisampleColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              multisampleDepth);
    ok = Complete();
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) Release();
  return ok;
}

// Averages the samples into the colour texture, since a multisampled renderbuffer cannot be
// sampled by a shader. Such a blit needs equal source and destination sizes, so any stretching is
// left to EndPicture. It changes the read and draw bindings.
void PictureTarget::Resolve() const {
  if (samples == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace gl

bool Renderer::Impl::InitQualityPasses(std::string* error) {
  if (!shadowProgram.Build("shadow", gl::shaders::kShadowVertex, gl::shaders::kShadowFragment,
                           error) ||
      !pictureProgram.Build("picture", gl::shaders::kPictureVertex, gl::shaders::kPictureFragment,
                            error))
    return false;
  shadowModelLoc = shadowProgram.Loc("uModel");
  shadowLightViewProjLoc = shadowProgram.Loc("uLightViewProj");
  pictureTextureLoc = pictureProgram.Loc("uPicture");
  // glUniform1i writes to the current program, so the program must be in use first. Unit 0 is
  // where EndPicture binds the picture.
  pictureProgram.Use();
  glUniform1i(pictureTextureLoc, 0);
  if (!sunShadow.Ensure(1)) {
    if (error) *error = "no depth texture for the sun's shadows";
    return false;
  }
  return true;
}

// Returns true when drawing goes to the off-screen picture, which EndPicture must then bring to
// the window. False means the window itself is bound and there is nothing to bring over.
bool Renderer::Impl::BeginPicture() {
  const QualityLevel& q = GraphicsQuality::current();
  const float scale = std::clamp(q.renderScale, 0.25f, 1.0f);
  // A window of 1920 by 1080 at scale 0.75 gives a picture of 1440 by 810. The floor of 1 keeps a
  // window of zero size from asking for an empty texture.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  int samples = std::clamp(GraphicsQuality::antiAliasing(), 0, 16);
  if (samples > 0) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for more samples than the card offers is an error in GL, so a request for 16 on a
    // card that allows 8 becomes 8.
    samples = std::min(samples, static_cast<int>(most));
  }
  // Set to the window's size first, so both early returns leave the right values; the scaled size
  // replaces them only once the target exists.
  pictureWidth = width;
  pictureHeight = height;
  if (w == width && h == height && samples == 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  if (!picture.Ensure(w, h, samples)) {
    // Keep drawing straight into the window rather than drawing nothing.
    static bool told = false;
    if (!told) Log::Warning("Renderer: no off-screen picture; drawing at the window's size");
    told = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  pictureWidth = w;
  pictureHeight = h;
  glBindFramebuffer(GL_FRAMEBUFFER, picture.drawFbo());
  return true;
}

void Renderer::Impl::EndPicture() {
  picture.Resolve();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A scissor box or viewport left from a camera would cut the picture down to that camera's part
  // of the window.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // The triangle runs counter-clockwise while DrawMeshes leaves clockwise as the front, so with
  // culling on it could vanish.
  glDisable(GL_CULL_FACE);
  pictureProgram.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture.color);
  // The vertex shader makes its corners from gl_VertexID and reads no buffers, but the core
  // profile still needs a vertex array bound to draw.
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

}  // namespace engine
