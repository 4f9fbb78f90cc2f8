// The renderer's 3D passes for one camera: view set-up, sky, and the opaque
// and translucent meshes.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/renderer_impl.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace gl {

// A box is outside as soon as even its furthest corner is behind one plane. For the plane (1, 0,
// 0, 5) and a box from x = -8 to -6, that corner gives -6 + 5 = -1, so it is culled. A box near a
// frustum corner can pass while unseen, which costs a draw but loses nothing. Only the sign
// matters, so the planes need not be normalised.
bool View::Visible(const Bounds& b) const {
  for (const Vector4& p : planes) {
    // The box corner furthest along the plane's normal.
    const Vector3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                      p.z >= 0 ? b.max.z : b.min.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace gl

namespace {
Vector3 Rgb(const Color& c, float k = 1.0f) { return {c.r * k, c.g * k, c.b * k}; }
}  // namespace

// Collects what the passes need to know about one camera. The view keeps plain pointers to the
// camera and the skybox, so it must not outlive them.
void Renderer::Impl::SetupView(gl::View& v, Camera& cam) {
  v.camera = &cam;
  v.view = cam.worldToCameraMatrix();
  v.projection = cam.projectionMatrix();
  v.viewProj = v.projection * v.view;
  const Transform* t = cam.transform();
  v.position = t->position();
  // Normalised so that a scale on the camera's transform cannot resize the billboards built from
  // these axes.
  v.right = Vec3::Normalized(t->right());
  v.up = Vec3::Normalized(t->up());
  v.forward = Vec3::Normalized(t->forward());
  v.cullingMask = cam.cullingMask;
  // Frustum planes from the rows of the view-projection matrix.
  const Matrix4x4 m = glm::transpose(v.viewProj);
  const Vector4 r0 = m[0], r1 = m[1], r2 = m[2], r3 = m[3];
  // A point is inside when its clip x, y and z lie between -w and w. The condition -w <= x becomes
  // (r3 + r0) dot p >= 0 and x <= w becomes (r3 - r0) dot p >= 0; the other two axes follow the
  // same pattern.
  v.planes[0] = r3 + r0;
  v.planes[1] = r3 - r0;
  v.planes[2] = r3 + r1;
  v.planes[3] = r3 - r1;
  v.planes[4] = r3 + r2;
  v.planes[5] = r3 - r2;

  RenderSettings& rs = RenderSettings::Active();
  if (Light* sun = rs.ResolveSun()) {
    v.sunDirection = sun->direction();
    v.sunColor = Rgb(sun->color, sun->intensity);
  } else {
    // Without a sun its colour is black, so it lights nothing, but the shaders still get a
    // direction of unit length.
    v.sunDirection = Vec3::Normalized(Vector3(0.3f, -0.8f, 0.5f));
    v.sunColor = Vector3(0.0f);
  }
  v.ambient = Rgb(rs.ambientLight, rs.ambientIntensity);
  // Shifted by one because the shaders take 0 as no fog: the enum's value 0 is sent as 1, the
  // linear mode.
  v.fogMode = rs.fog ? static_cast<int>(rs.fogMode) + 1 : 0;
  v.fogColor = Rgb(rs.fogColor);
  v.fogParams = Vector3(rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
  v.sky = rs.skybox.get();
  // The lights are filtered with Visible, so the planes above have to be filled in first.
  v.lights = GatherLocalLights(v.position, [&v](const Bounds& b) { return v.Visible(b); });
}

// Writes to the current program, so the mesh program must be in use. The count is sent even when
// it is 0; otherwise the lights of the previous mesh would carry over to this one.
void Renderer::Impl::UseLocalLights(const gl::View& v, const Bounds& bounds) {
  int picked[kMaxLightsPerDraw];
  const int n = v.lights.empty() ? 0 : PickLightsFor(v.lights, bounds, kMaxLightsPerDraw, picked);
  glUniform1i(meshU.lightCount, n);
  if (n == 0) return;
  // Four floats per light for each array, matching the vec4 arrays in the mesh shader. Those have
  // 8 elements, so kMaxLightsPerDraw must not exceed 8 unless they grow too.
  float posRange[kMaxLightsPerDraw * 4], colorCos[kMaxLightsPerDraw * 4],
      dirCos[kMaxLightsPerDraw * 4];
  for (int i = 0; i < n; ++i) {
    const LocalLight& l = v.lights[static_cast<size_t>(picked[i])];
    float* p = posRange + i * 4;
    float* c = colorCos + i * 4;
    float* d = dirCos + i * 4;
    p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = l.range;
    c[0] = l.color.x, c[1] = l.color.y, c[2] = l.color.z, c[3] = l.cosOuter;
    d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z, d[3] = l.cosInner;
  }
  glUniform4fv(meshU.lightPosRange, n, posRange);
  glUniform4fv(meshU.lightColorCos, n, colorCos);
  glUniform4fv(meshU.lightDirCos, n, dirCos);
  // Counts lights per draw: one lamp that reaches three meshes adds three.
  stats.localLights += n;
}

// Dereferences the sky without a check, so call it only for a view that has one.
void Renderer::Impl::DrawSky(const gl::View& v) {
  const Sky& s = *v.sky;
  // At the far plane, behind whatever was drawn.
  glEnable(GL_DEPTH_TEST);
  // The sky triangle sits at depth 1, equal to a buffer cleared to 1, and a strict less-than test
  // would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  // The triangle winds counter-clockwise, the opposite of the front face used for meshes, so
  // culling would remove it.
  glDisable(GL_CULL_FACE);
  skyProgram.Use();
  // Rotation only, so the far points are directions from the eye.
  const Matrix4x4 inv = glm::inverse(v.viewProj);
  glUniformMatrix4fv(skyU.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(skyU.cameraPosition, 1, glm::value_ptr(v.position));
  glUniform3f(skyU.zenith, s.zenith.r, s.zenith.g, s.zenith.b);
  glUniform3f(skyU.horizon, s.horizon.r, s.horizon.g, s.horizon.b);
  glUniform3f(skyU.ground, s.ground.r, s.ground.g, s.ground.b);
  glUniform1f(skyU.sharpness, std::max(0.1f, s.horizonSharpness));
  glUniform3fv(skyU.sunDirection, 1, glm::value_ptr(v.sunDirection));
  glUniform3f(skyU.sunColor, s.sunColor.r, s.sunColor.g, s.sunColor.b);
  glUniform1f(skyU.sunSize, s.sunSize);
  glUniform1f(skyU.sunGlow, s.sunGlow);
  glUniform1f(skyU.stars, s.stars);
  glUniform1i(skyU.mountains, s.mountains ? 1 : 0);
  glUniform3f(skyU.mountainColor, s.mountainColor.r, s.mountainColor.g, s.mountainColor.b);
  glUniform1f(skyU.mountainHeight, s.mountainHeight);
  glUniform1i(skyU.fog, v.fogMode != 0 ? 1 : 0);
  glUniform3fv(skyU.fogColor, 1, glm::value_ptr(v.fogColor));
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// Refills the two lists that DrawMeshes takes, leaving out what this camera cannot show. The items
// point into the mesh cache and at the renderers' materials, so they must be drawn before either
// can go away.
void Renderer::Impl::CollectMeshes(const gl::View& v) {
  opaque.clear();
  translucent.clear();
  const float drawDistance = GraphicsQuality::current().drawDistance;
  const float sqrDrawDistance = drawDistance * drawDistance;
  for (const Ref<MeshRenderer>& ref : RenderRegistry::MeshRenderers().items()) {
    const MeshRenderer* r = ref.Get();
    if (!r || r->IsDestroying() || !r->isActiveAndEnabled()) continue;
    const GameObject* go = r->gameObject();
    if (!(v.cullingMask & Layers::Mask(go->layer()))) continue;
    const MeshFilter* filter = go->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) continue;
    // The pointer stays good while later meshes are added, because an unordered_map does not move
    // its elements; erasing the entry would end that.
    const gl::GpuMesh* mesh = meshes.Get(filter->mesh, frame);
    if (!mesh) continue;
    const Matrix4x4 model = r->transform()->localToWorldMatrix();
    const Bounds world = Bounds::Transformed(mesh->bounds, model);
    // Past the level's draw distance (along the ground, from the camera to
    // the nearest point of the box, so a camera high above still sees the
    // land under it), or outside the view.
    const Vector3 nearest = glm::clamp(v.position, world.min, world.max);
    // With the camera at x = 100, z = 0 and a box from x = 130 to 150 across z = 0, dx is 30 and
    // dz is 0. A camera above or inside the box gets 0 for both and never loses it to distance.
    const float dx = nearest.x - v.position.x, dz = nearest.z - v.position.z;
    if (dx * dx + dz * dz > sqrDrawDistance || !v.Visible(world)) {
      ++stats.meshesCulled;
      continue;
    }
    const Material& mat = r->drawMaterial();
    gl::MeshItem item{r, mesh, &mat, model, world, Vec3::Distance(world.center(), v.position)};
    (mat.IsTransparent() ? translucent : opaque).push_back(item);
  }
  // Opaque: near to far (cheaper for the depth test), grouped by texture;
  // translucent: far to near so blending comes out right.
  std::sort(opaque.begin(), opaque.end(), [](const gl::MeshItem& a, const gl::MeshItem& b) {
    const Texture* ta = a.material->mainTexture.get();
    const Texture* tb = b.material->mainTexture.get();
    // The texture outranks the distance, so near to far holds only within one texture. Comparing
    // addresses gives no meaningful order, but it puts equal textures side by side, which saves
    // binds in DrawMeshes.
    if (ta != tb) return ta < tb;
    return a.distance < b.distance;
  });
  std::sort(translucent.begin(), translucent.end(),
            [](const gl::MeshItem& a, const gl::MeshItem& b) {
              if (a.distance != b.distance) return a.distance > b.distance;
              // At equal distance the lower sorting order is drawn first, so the higher one ends
              // up on top.
              return a.renderer->sortingOrder < b.renderer->sortingOrder;
            });
}

// Sets the state shared by the whole list once, then the material, matrices and lights of each
// item. It draws in the order given and relies on CollectMeshes for the sorting.
void Renderer::Impl::DrawMeshes(const gl::View& v, std::vector<gl::MeshItem>& items, bool blended) {
  if (items.empty()) return;
  meshProgram.Use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Translucent surfaces leave depth alone, so one drawn earlier cannot hide another that should
  // blend with it.
  glDepthMask(blended ? GL_FALSE : GL_TRUE);
  if (blended)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  glUniformMatrix4fv(meshU.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
  glUniform3fv(meshU.sunDirection, 1, glm::value_ptr(v.sunDirection));
  glUniform3fv(meshU.sunColor, 1, glm::value_ptr(v.sunColor));
  glUniform3fv(meshU.ambient, 1, glm::value_ptr(v.ambient));
  glUniform3fv(meshU.cameraPosition, 1, glm::value_ptr(v.position));
  glUniform1i(meshU.fogMode, v.fogMode);
  glUniform3fv(meshU.fogColor, 1, glm::value_ptr(v.fogColor));
  glUniform3fv(meshU.fogParams, 1, glm::value_ptr(v.fogParams));
  UseSunShadows();

  // Starts as null so that the first item is sure to bind its texture.
  const Texture* bound = nullptr;
  for (const gl::MeshItem& it : items) {
    const Material& m = *it.material;
    const TexturePtr& tex = m.mainTexture ? m.mainTexture : Texture::White();
    if (tex.get() != bound) {
      textures.Bind(tex);
      bound = tex.get();
    }
    if (blended) {
      if (m.renderMode == RenderMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (m.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    }
    // The upper 3x3 part leaves out the translation, which affects neither the winding nor the
    // normals. A scale of (-1, 1, 1) has determinant -1 and so flips the front face.
    const glm::mat3 linear(it.model);
    // A mirroring scale turns the winding round.
    glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the model matrix itself would tilt them.
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    glUniformMatrix4fv(meshU.model, 1, GL_FALSE, glm::value_ptr(it.model));
    glUniformMatrix3fv(meshU.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(meshU.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                m.textureOffset.y);
    glUniform4f(meshU.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1i(meshU.lit, m.unlit ? 0 : 1);
    if (m.unlit)
      glUniform1i(meshU.lightCount, 0);
    else
      UseLocalLights(v, it.world);
    glUniform1f(meshU.specular, std::clamp(m.specular, 0.0f, 1.0f));
    // Maps smoothness 0, 0.5 and 1 to highlight exponents of 4, 66 and 128.
    glUniform1f(meshU.shininess, 4.0f + std::clamp(m.smoothness, 0.0f, 1.0f) * 124.0f);
    glUniform3f(meshU.emission, m.emission.r, m.emission.g, m.emission.b);
    // Alpha is not below 0, so a cutoff of 0 discards nothing and translucent materials keep their
    // faintest parts.
    glUniform1f(meshU.alphaCutoff, m.renderMode == RenderMode::Opaque ? m.alphaCutoff : 0.0f);
    // Vertex colours are always in the buffer (white when the mesh has
    // none); a material that ignores them gets white through the attribute.
    glBindVertexArray(it.mesh->vao);
    if (!m.vertexColors) {
      glDisableVertexAttribArray(3);
      glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    // Whether an attribute is enabled is stored in the vertex array, which other items with the
    // same mesh share, so it must be turned on again before the next draw.
    if (!m.vertexColors) glEnableVertexAttribArray(3);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
    stats.triangles += it.mesh->indexCount / 3;
  }
  // Clockwise is the usual front face here; a mirrored last item would otherwise leave it reversed
  // for later passes.
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
