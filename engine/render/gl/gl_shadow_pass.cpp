// Shadows: the sun's shadow map (depth from the sun over a box around the
// main camera, at the graphics levels that have it) and the soft contact
// patches under objects (every level).
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/contact_shadow.h"
#include "engine/render/gl/renderer_impl.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace gl {

// Zero names were never created. Deleting the others needs the GL context to be still current.
SunShadowMap::~SunShadowMap() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (depth) glDeleteTextures(1, &depth);
}

// The texture and framebuffer names are made once and kept, so a new size only replaces the
// texture's storage. A rebuild leaves framebuffer 0 bound.
bool SunShadowMap::Ensure(int s) {
  if (depth && s == size) return true;
  if (!depth) glGenTextures(1, &depth);
  glBindTexture(GL_TEXTURE_2D, depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  // Linear with compare: each lookup is a filtered 2 x 2 test.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With compare on, a lookup returns how the reference depth tests against the map, not the depth
  // itself: 1 where the reference is no further from the sun than the stored surface.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (!fbo) glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  // The framebuffer has depth only, so colour drawing and reading are switched off.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  size = s;
  return ok;
}

}  // namespace gl

namespace {

// Planes of a view-projection box, as View::Visible reads them.
bool InBox(const Matrix4x4& viewProj, const Bounds& b) {
  // glm indexes columns, so the transpose makes m[i] a row. Each plane is the w row plus or minus
  // another, which is the clip rule -w <= x, y, z <= w.
  const Matrix4x4 m = glm::transpose(viewProj);
  const Vector4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                             m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (const Vector4& p : planes) {
    // Takes the corner furthest along the plane's normal: if even that one is outside, the whole
    // box is. A box near an edge of the volume may still pass, which costs a draw but loses no
    // caster.
    const Vector3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                      p.z >= 0 ? b.max.z : b.min.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace

void Renderer::Impl::DrawSunShadowMap() {
  // Cleared before the early returns, so whichever one is taken, UseSunShadows sets zero taps.
  sunShadow.active = false;
  const QualityLevel& q = GraphicsQuality::current();
  if (!q.sunShadows) return;
  Camera* cam = Camera::main();
  const Light* sun = RenderSettings::Active().ResolveSun();
  if (!cam || !sun || sun->intensity <= 0.0f) return;
  const Vector3 d = Vec3::Normalized(sun->direction());
  // A sun at or below the horizon casts nothing worth drawing.
  if (d.y > -0.05f) return;
  const int size = std::clamp(q.shadowMapSize, 256, 4096);
  if (!sunShadow.Ensure(size)) return;

  // The box: half the shadow distance around a point ahead of the camera,
  // deep enough along the light for the tall things that cast into it.
  const float half = std::max(5.0f, q.shadowDistance * 0.5f);
  const Transform* t = cam->transform();
  Vector3 forward = t->forward();
  forward.y = 0.0f;
  // A camera looking straight up or down has no heading along the ground, and normalising a zero
  // vector would fail, so +Z stands in.
  forward = Vec3::SqrMagnitude(forward) > 1e-6f ? Vec3::Normalized(forward) : Vector3(0, 0, 1);
  // Most of the box goes in front of the camera. With half = 35 the centre lies 24.5 m ahead,
  // which leaves 10.5 m behind the camera under an overhead sun, looking along a side of the box.
  const Vector3 center = t->position() + forward * (half * 0.7f);
  // The up vector must not be parallel to the light, so a nearly vertical sun uses Z.
  const Vector3 up = std::abs(d.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // The eye stays at the origin, so this matrix only rotates. Camera movement then enters through
  // c alone, which is what lets the snapping below hold the texel grid still in the world.
  const Matrix4x4 lightView = glm::lookAtLH(Vector3(0.0f), d, up);
  Vector3 c = Vector3(lightView * Vector4(center, 1.0f));
  // Whole texels, so the shadows' edges do not crawl as the camera moves.
  const float texel = 2.0f * half / static_cast<float>(size);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float depthRange = half + 120.0f;
  const Matrix4x4 proj = glm::orthoLH_NO(c.x - half, c.x + half, c.y - half, c.y + half,
                                         c.z - depthRange, c.z + depthRange);
  sunShadow.lightViewProj = proj * lightView;
  // Scales first, then shifts, taking clip space -1..1 to 0..1: -1 becomes 0 and 1 becomes 1, for
  // depth as well.
  const Matrix4x4 toTexture =
      glm::translate(Matrix4x4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.0f), Vector3(0.5f));
  sunShadow.textureMatrix = toTexture * sunShadow.lightViewProj;

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, sunShadow.fbo);
  // Both the scissor and the depth mask limit glClear, so they are set before it.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more on steep slopes, so that rounding does not
  // make a surface shadow itself.
  glPolygonOffset(1.5f, 3.0f);
  shadowProgram.Use();
  glUniformMatrix4fv(shadowLightViewProjLoc, 1, GL_FALSE, glm::value_ptr(sunShadow.lightViewProj));
  const uint32_t mask = cam->cullingMask;
  for (const Ref<MeshRenderer>& ref : RenderRegistry::MeshRenderers().items()) {
    const MeshRenderer* r = ref.Get();
    if (!r || !r->castShadows || r->IsDestroying() || !r->isActiveAndEnabled()) continue;
    const GameObject* go = r->gameObject();
    if (!(mask & Layers::Mask(go->layer()))) continue;
    const Material& mat = r->drawMaterial();
    if (mat.IsTransparent()) continue;
    const MeshFilter* filter = go->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) continue;
    const gl::GpuMesh* mesh = meshes.Get(filter->mesh, frame);
    if (!mesh) continue;
    const Matrix4x4 model = r->transform()->localToWorldMatrix();
    // Tested against the sun's box, not the camera's view: an object off screen can still cast
    // into the picture.
    if (!InBox(sunShadow.lightViewProj, Bounds::Transformed(mesh->bounds, model))) continue;
    if (mat.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      // Back faces into the map: a lit front face never shadows itself.
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
    }
    // A mirrored model, such as one scaled by (-1, 1, 1), has a negative determinant and reversed
    // winding, so the front face is swapped to match.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    glUniformMatrix4fv(shadowModelLoc, 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.shadowCasters;
  }
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  sunShadow.active = true;
  stats.sunShadows = true;
}

// The mesh program must be in use, since glUniform writes to the current program. Unit 0 is made
// active again for later texture binds.
void Renderer::Impl::UseSunShadows() {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sunShadow.depth);
  glActiveTexture(GL_TEXTURE0);
  // An active map of 1024 texels gets 2, one of 2048 gets 3.
  const int taps = !sunShadow.active ? 0 : GraphicsQuality::current().shadowMapSize >= 2048 ? 3 : 2;
  glUniform1i(meshU.shadowTaps, taps);
  glUniformMatrix4fv(meshU.shadowMatrix, 1, GL_FALSE, glm::value_ptr(sunShadow.textureMatrix));
  glUniform1f(meshU.shadowTexel, 1.0f / static_cast<float>(std::max(1, sunShadow.size)));
}

// Gathers every visible patch into the shared sprite buffers, then draws them with one flush.
void Renderer::Impl::DrawContactShadows(const gl::View& v) {
  spriteVertices.clear();
  spriteIndices.clear();
  int drawn = 0;
  for (const Ref<ContactShadow>& ref : RenderRegistry::ContactShadows().items()) {
    const ContactShadow* s = ref.Get();
    if (!s || !s->isActiveAndEnabled() || s->strength <= 0.0f) continue;
    if (!(v.cullingMask & Layers::Mask(s->gameObject()->layer()))) continue;
    const Vector3 n = Vec3::Normalized(s->groundNormal);
    Vector3 f = s->transform()->forward();
    // Drops the part of forward along the normal, so the patch lies flat on a slope. A forward
    // parallel to the normal leaves no heading, and the patch is skipped.
    f = f - n * Vec3::Dot(f, n);
    if (Vec3::SqrMagnitude(f) < 1e-6f) continue;
    f = Vec3::Normalized(f);
    const Vector3 r = Vec3::Cross(n, f);
    // A little larger than the object, so the soft edge reaches past it.
    const Vector3 hx = r * (s->size.x * 0.5f * 1.35f), hz = f * (s->size.y * 0.5f * 1.2f);
    // Raised 3 cm so the patch does not flicker against the ground.
    const Vector3 c = s->groundPoint + n * 0.03f;
    if (!v.Visible(Bounds{c - glm::abs(hx) - glm::abs(hz) - Vector3(0.1f),
                          c + glm::abs(hx) + glm::abs(hz) + Vector3(0.1f)}))
      continue;
    const Vector3 q[4] = {c - hx - hz, c + hx - hz, c + hx + hz, c - hx + hz};
    const auto base = static_cast<uint32_t>(spriteVertices.size());
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint8_t a = gl::ToByte(s->strength);
    for (int i = 0; i < 4; ++i)
      spriteVertices.push_back({q[i].x, q[i].y, q[i].z, uv[i].x, uv[i].y, 0, 0, 0, a});
    // Two triangles share the 0-2 diagonal. The second patch has base 4 and adds 4, 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) spriteIndices.push_back(base + i);
    ++drawn;
  }
  stats.contactShadows += drawn;
  if (spriteIndices.empty()) return;
  UseSprite(v.viewProj, &v, 2, false);
  glEnable(GL_DEPTH_TEST);
  // Depth is tested but not written, so nearer objects hide the patches while overlapping patches
  // still blend.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  FlushSprites(nullptr);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
