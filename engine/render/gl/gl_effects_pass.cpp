// The renderer's effect passes for one camera: skid mark strips, particles
// (camera-facing quads) and 3D text, all through the sprite program and the
// stream buffer.
#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/renderer_impl.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/skid_marks.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

gl::SpriteVertex SV(const Vector3& p, float u, float v, const Color& c) {
  return {p.x, p.y, p.z, u, v, gl::ToByte(c.r), gl::ToByte(c.g), gl::ToByte(c.b), gl::ToByte(c.a)};
}

// Appends to both lists without clearing them, so quads pile up until FlushSprites. The corners
// must run round the edge of the quad, since the two triangles share the diagonal from corner 0 to
// corner 2. With 4 vertices already queued, base is 4 and the new indices are 4, 5, 6 and 4, 6, 7.
void AddQuad(std::vector<gl::SpriteVertex>& vs, std::vector<uint32_t>& is, const Vector3 p[4],
             const Vector2 uv[4], const Color& c) {
  const auto base = static_cast<uint32_t>(vs.size());
  for (int i = 0; i < 4; ++i) vs.push_back(SV(p[i], uv[i].x, uv[i].y, c));
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) is.push_back(base + i);
}

// Does not limit t, so a value outside 0..1 would run past either colour; DrawParticles clamps it
// first.
Color LerpColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Dereferences the component and its game object, so callers do their null check earlier in the
// same condition.
bool InMask(const gl::View& v, const Component* c) {
  return (v.cullingMask & Layers::Mask(c->gameObject()->layer())) != 0;
}

}  // namespace

// Makes the sprite program current and sets its uniforms, so it has to run before the FlushSprites
// that draws with them. Without a view the light stays at 1, which leaves colours as given.
void Renderer::Impl::UseSprite(const Matrix4x4& viewProj, const gl::View* v, int shape, bool lit) {
  spriteProgram.Use();
  glUniformMatrix4fv(spriteU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(spriteU.shape, shape);
  Vector3 light(1.0f);
  // The sun direction is the way the light travels, so a sun overhead has a negative y. With
  // ambient 0.2, a white sun and y = -0.8 the light is 0.2 + 0.8 * 0.6 = 0.68; a sun below the
  // horizon adds nothing.
  if (lit && v) {
    // Roughly what a surface facing the sky receives.
    light = glm::min(Vector3(1.0f),
                     v->ambient + v->sunColor * std::max(0.0f, -v->sunDirection.y) * 0.6f);
  }
  glUniform3fv(spriteU.light, 1, glm::value_ptr(light));
  if (v) {
    glUniform3fv(spriteU.cameraPosition, 1, glm::value_ptr(v->position));
    glUniform1i(spriteU.fogMode, v->fogMode);
    glUniform3fv(spriteU.fogColor, 1, glm::value_ptr(v->fogColor));
    glUniform3fv(spriteU.fogParams, 1, glm::value_ptr(v->fogParams));
  } else {
    // Mode 0 makes ApplyFog return the colour unchanged, so the camera position and the other fog
    // uniforms need no values here.
    glUniform1i(spriteU.fogMode, 0);
  }
}

// Draws whatever has been queued as one call with one texture, then empties both lists so that the
// next batch numbers its vertices from 0. An empty batch costs no bind and no draw call.
void Renderer::Impl::FlushSprites(const TexturePtr& texture) {
  if (spriteIndices.empty()) return;
  textures.Bind(texture);
  stream.Draw(spriteVertices, spriteIndices, 0, static_cast<uint32_t>(spriteIndices.size()));
  ++stats.drawCalls;
  spriteVertices.clear();
  spriteIndices.clear();
}

// Gathers the marks of all the lists this camera sees into a single batch, which works because
// they share one texture, one blend mode and one set of uniforms.
void Renderer::Impl::DrawSkidMarks(const gl::View& v) {
  spriteVertices.clear();
  spriteIndices.clear();
  for (const Ref<SkidMarks>& ref : RenderRegistry::SkidMarkLists().items()) {
    const SkidMarks* marks = ref.Get();
    if (!marks || !marks->isActiveAndEnabled() || !InMask(v, marks)) continue;
    const auto& segs = marks->segments();
    const float half = marks->markWidth * 0.5f;
    for (const SkidMarks::Segment& s : segs) {
      // A segment draws the piece between itself and its predecessor, so one with no valid
      // predecessor is only the start of a strip and gives no quad.
      if (s.previous < 0 || s.previous >= static_cast<int>(segs.size())) continue;
      const SkidMarks::Segment& p = segs[static_cast<size_t>(s.previous)];
      // Only the newer end of the piece is measured against the limit.
      if (Vec3::Distance(s.position, v.position) > 400.0f) continue;
      // Two corners across the previous point, then two across this one in the opposite order, to
      // go round the edge. The next piece reuses this segment's position and tangent, so
      // neighbouring pieces meet without a gap.
      const Vector3 q[4] = {p.position - p.tangent * half, p.position + p.tangent * half,
                            s.position + s.tangent * half, s.position - s.tangent * half};
      const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      AddQuad(spriteVertices, spriteIndices, q, uv,
              Color{0.04f, 0.04f, 0.04f, 0.75f * s.intensity});
      ++stats.skidMarkSegments;
    }
  }
  if (spriteIndices.empty()) return;
  UseSprite(v.viewProj, &v, 0, true);
  glEnable(GL_DEPTH_TEST);
  // Marks are tested against the scene's depth but do not write their own, so overlapping marks
  // blend instead of cutting each other off.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // A negative offset pulls the marks towards the viewer in depth, so they win over the surface
  // they lie on instead of flickering with it.
  glPolygonOffset(-1.0f, -2.0f);
  FlushSprites(nullptr);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws each system as its own batch, because the blend mode and the light uniform depend on it.
// It queues onto the shared sprite lists without clearing them, so they must be empty on entry, as
// FlushSprites leaves them.
void Renderer::Impl::DrawParticles(const gl::View& v) {
  struct Item {
    const ParticleSystem* system;
    float distance;
  };
  std::vector<Item> items;
  for (const Ref<ParticleSystem>& ref : RenderRegistry::ParticleSystems().items()) {
    const ParticleSystem* ps = ref.Get();
    if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0 || !InMask(v, ps)) continue;
    // Systems are ordered as wholes by the distance of their transforms, so the particles of two
    // overlapping systems are not interleaved.
    items.push_back({ps, Vec3::Distance(ps->transform()->position(), v.position)});
  }
  if (items.empty()) return;
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  std::vector<std::pair<float, size_t>> order;
  for (const Item& item : items) {
    const ParticleSystem& ps = *item.system;
    const auto& parts = ps.particles();
    // Far to near inside the emitter too.
    order.clear();
    // Sorts pairs of depth and index, leaving the system's own particle list untouched. Depth is
    // measured along the view direction, so its sign also tells what lies behind the camera.
    for (size_t i = 0; i < parts.size(); ++i)
      order.emplace_back(Vec3::Dot(parts[i].position - v.position, v.forward), i);
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, i] : order) {
      if (depth < 0.0f) continue;
      const ParticleSystem::Particle& p = parts[i];
      // The floor on the lifetime avoids dividing by zero. Age 1.5 of lifetime 2 gives t = 0.75;
      // with sizes going from 0.2 to 1.0 the particle is then 0.8 wide and half is 0.4.
      const float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
      const float half = 0.5f * (ps.startSize + (ps.endSize - ps.startSize) * t);
      const Color c = LerpColor(ps.startColor, ps.endColor, t);
      // Building the corners from the camera's own right and up axes is what keeps the quad facing
      // the viewer.
      const Vector3 r = v.right * half, u = v.up * half;
      const Vector3 q[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                            p.position - r + u};
      const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      AddQuad(spriteVertices, spriteIndices, q, uv, c);
      ++stats.particles;
    }
    // Glowing effects (flames, sparks) give their own light.
    UseSprite(v.viewProj, &v, 1, !ps.additive);
    // Additive particles add their colour, weighted by alpha, to what is behind them and so only
    // brighten it; the others cover it in proportion to their alpha.
    glBlendFunc(GL_SRC_ALPHA, ps.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    FlushSprites(nullptr);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Lays a text out only when something that shapes it has changed; on other frames the cached glyph
// quads are just placed in the world and coloured. The GL state is set when the first text is
// really drawn and put back at the end only in that case.
void Renderer::Impl::DrawTexts(const gl::View& v) {
  bool started = false;
  for (const Ref<TextMesh>& ref : RenderRegistry::TextMeshes().items()) {
    const TextMesh* tm = ref.Get();
    if (!tm || !tm->isActiveAndEnabled() || tm->text.empty() || !InMask(v, tm)) continue;
    FontPtr font = tm->font ? tm->font : Font::Default();
    if (!font) return;
    const Transform* tr = tm->transform();
    const Vector3 origin = tr->position();
    // Depth along the view direction, not straight distance. Texts at or behind the near plane are
    // dropped here, before the depth is used as a divisor for the screen size.
    const float distance = Vec3::Dot(origin - v.position, v.forward);
    if (distance <= v.camera->nearClipPlane) continue;
    const float em = tm->emSize() * std::max(tr->lossyScale().y, 1e-4f);
    // Pixel size from the em's height on screen, in steps so the atlas does
    // not fill with every size a moving text passes through.
    float screenPx = 64.0f;
    // An em of 0.5 at depth 10, with a 60 degree field of view and a full-height view of 1080
    // pixels, is 0.5 / (2 * 10 * 0.577) * 1080, about 47 pixels, and takes the 48 step.
    // Orthographic cameras keep the fixed 64.
    if (!v.camera->orthographic)
      screenPx = em / (2.0f * distance * std::tan(v.camera->fieldOfView * 0.5f * 0.0174533f)) *
                 static_cast<float>(height) * v.camera->rect.height;
    static const int kSteps[] = {16, 24, 32, 48, 64, 96, 128};
    // The steps rise, so the first one that is large enough is the smallest that fits; anything
    // above 128 stays at 128 and is magnified.
    int px = kSteps[6];
    for (int s : kSteps)
      if (s >= screenPx) {
        px = s;
        break;
      }

    TextSettings settings;
    settings.base.size = tm->emSize();
    settings.base.color = Color::White();  // the text's colour is applied when drawn
    settings.base.bold = tm->bold;
    settings.richText = tm->richText;
    settings.lineSpacing = tm->lineSpacing;
    settings.wrap = false;
    settings.rasterScale = static_cast<float>(px) / std::max(tm->emSize(), 1e-4f);
    const int a = static_cast<int>(tm->anchor);
    settings.alignment = static_cast<TextAnchor>(static_cast<int>(tm->alignment));  // upper row

    // Creates an empty entry on first use. Entries are found by index alone, so the generation is
    // compared below to avoid showing the layout of another object that had the same index.
    gl::CachedText& cache = texts[tm->id().index];
    // Holds the values the layout depends on; a new setting that affects the layout must be added
    // here or the old layout stays in use. The colour is left out on purpose, so fading a text
    // does not lay it out again.
    std::string key = tm->text + '\x1f' + std::to_string(px) + '\x1f' +
                      std::to_string(settings.base.size) + '\x1f' +
                      std::to_string(static_cast<int>(tm->alignment)) + (tm->bold ? "b" : "") +
                      (tm->richText ? "r" : "") + std::to_string(tm->lineSpacing) +
                      std::to_string(a) + font->name();
    if (cache.generation != tm->id().generation || cache.key != key) {
      const Vector2 size = MeasureText(*font, tm->text, settings);
      // The anchor puts the object's origin on that point of the text block.
      const float ax = (a % 3) * 0.5f, ay = 1.0f - (a / 3) * 0.5f;
      // Anchor 0 gives ax = 0 and ay = 1, so the block hangs right of and below the origin. Anchor
      // 4 gives 0.5 and 0.5: a block of 4 by 1 starts at (-2, -0.5) and is centred.
      const Rect box{-ax * size.x, -ay * size.y, size.x, size.y};
      cache.layout = LayoutText(*font, tm->text, settings, box);
      cache.generation = tm->id().generation;
      cache.key = std::move(key);
    }
    cache.lastUsed = frame;

    // Text plane axes: its own, or turned towards the camera.
    Vector3 right = tr->right() * tr->lossyScale().x;
    Vector3 up = tr->up() * tr->lossyScale().y;
    // Facing the camera replaces only the directions; the object's scale still sizes the text.
    if (tm->faceCamera) {
      right = v.right * tr->lossyScale().x;
      up = v.up * tr->lossyScale().y;
    }
    if (!started) {
      UseSprite(v.viewProj, &v, 0);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      started = true;
    }
    const auto& pages = font->pages();
    // A draw call binds one texture, so the glyphs are batched by atlas page. A page this text
    // does not use queues nothing and its flush does nothing.
    for (size_t page = 0; page < pages.size(); ++page) {
      for (const GlyphQuad& q : cache.layout.quads) {
        if (static_cast<size_t>(q.page) != page) continue;
        auto at = [&](float x, float y) { return origin + right * x + up * y; };
        // The slant moves only the two upper corners sideways, which makes the glyph lean.
        const Vector3 p[4] = {at(q.min.x, q.min.y), at(q.max.x, q.min.y),
                              at(q.max.x + q.slant, q.max.y), at(q.min.x + q.slant, q.max.y)};
        // The lower corners take the larger v, because v runs down the glyph while y runs up.
        const Vector2 uv[4] = {{q.uvMin.x, q.uvMax.y},
                               {q.uvMax.x, q.uvMax.y},
                               {q.uvMax.x, q.uvMin.y},
                               {q.uvMin.x, q.uvMin.y}};
        const Color& tc = tm->color;
        // A glyph with its own colour keeps its red, green and blue but is still multiplied by the
        // text's alpha, so fading the text fades every glyph.
        const Color gc = q.customColor ? Color{q.color.r, q.color.g, q.color.b, q.color.a * tc.a}
                                       : Color{tc.r, tc.g, tc.b, q.color.a * tc.a};
        AddQuad(spriteVertices, spriteIndices, p, uv, gc);
      }
      FlushSprites(pages[page]);
    }
  }
  if (started) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

}  // namespace engine
