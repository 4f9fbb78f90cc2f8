// The renderer's last pass: the screen overlays (the UI), in screen pixels.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/renderer_impl.h"

namespace engine {

// The overlays fill one list first. It is converted to sprite vertices and uploaded once, and the
// commands then draw their ranges of that upload in list order.
void Renderer::Impl::DrawOverlays() {
  overlay.Clear();
  for (ScreenOverlay* o : Overlays()) o->BuildOverlay(overlay, width, height);
  if (overlay.indices().empty()) return;

  spriteVertices.clear();
  spriteIndices.clear();
  spriteVertices.reserve(overlay.vertices().size());
  for (const Vertex2D& v : overlay.vertices())
    spriteVertices.push_back({v.position.x, v.position.y, 0.0f, v.uv.x, v.uv.y,
                              gl::ToByte(v.color.r), gl::ToByte(v.color.g), gl::ToByte(v.color.b),
                              gl::ToByte(v.color.a)});
  spriteIndices = overlay.indices();

  const Matrix4x4 proj =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  UseSprite(proj, nullptr, 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  stream.Upload(spriteVertices, spriteIndices);
  for (const DrawCommand2D& cmd : overlay.commands()) {
    if (cmd.indexCount == 0) continue;
    if (cmd.clip) {
      // A clip pushed outside its parent has no size, so the bind and the draw call are saved.
      if (cmd.clip->width <= 0.0f || cmd.clip->height <= 0.0f) continue;
      glEnable(GL_SCISSOR_TEST);
      // Scissor boxes count from the bottom-left corner like the list's own pixels, so y needs no
      // flip. Adding 0.5 rounds the size: 20.5 becomes 21.
      glScissor(static_cast<GLint>(cmd.clip->x), static_cast<GLint>(cmd.clip->y),
                static_cast<GLsizei>(cmd.clip->width + 0.5f),
                static_cast<GLsizei>(cmd.clip->height + 0.5f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    textures.Bind(cmd.texture);
    stream.DrawRange(cmd.firstIndex, cmd.indexCount);
    ++stats.drawCalls;
  }
  // The scissor test would also limit later clears and draws, so it must not stay on.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  spriteVertices.clear();
  spriteIndices.clear();
}

}  // namespace engine
