#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// The rectangle's point in the direction `angle` (radians, 0 = +x,
// anticlockwise) from `c`, which lies inside or on it.
Vector2 RayToEdge(const Rect& r, Vector2 c, float angle) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  float t = 1e30f;
  if (d.x > 1e-5f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-5f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-5f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-5f) t = std::min(t, (r.y - c.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  return c + d * std::max(0.0f, t);
}

float AngleOf(Vector2 v) { return std::atan2(v.y, v.x); }

// Wedge of the rectangle seen from `c`, from angle a0 sweeping by `sweep`
// (negative = clockwise), as a fan polygon (c first).
std::vector<Vector2> Wedge(const Rect& r, Vector2 c, float a0, float sweep) {
  std::vector<Vector2> poly{c};
  if (std::fabs(sweep) < 1e-6f) return poly;
  // The rectangle's corners inside the sweep, in sweep order.
  std::vector<float> stops{0.0f};
  const Vector2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  const float dir = sweep > 0.0f ? 1.0f : -1.0f;
  for (const Vector2& k : corners) {
    if (Vec3::Distance(Vector3(k, 0), Vector3(c, 0)) < 1e-6f) continue;
    float rel = (AngleOf(k - c) - a0) * dir;  // how far along the sweep
    rel = Mathf::Repeat(rel, 2.0f * Mathf::PI);
    if (rel > 1e-6f && rel < std::fabs(sweep) - 1e-6f) stops.push_back(rel);
  }
  stops.push_back(std::fabs(sweep));
  std::sort(stops.begin(), stops.end());
  for (float s : stops) poly.push_back(RayToEdge(r, c, a0 + s * dir));
  return poly;
}

Vector2 UvAt(const Rect& rect, const Rect& uv, Vector2 p) {
  const float fx = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
  const float fy = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
  // uv.y counts from the top row of the texture.
  return {uv.x + fx * uv.width, uv.y + (1.0f - fy) * uv.height};
}

}  // namespace

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::BuildGeometry(DrawList2D& list, const Matrix3x3& toScreen, const Rect& area,
                          const Color& color) const {
  Rect r = area;
  const Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  const TexturePtr texture = sprite ? sprite->texture : nullptr;
  if (preserveAspect && sprite) {
    const Vector2 px = sprite->pixelSize();
    if (px.x > 0 && px.y > 0 && r.width > 0 && r.height > 0) {
      const float want = px.x / px.y;
      if (r.width / r.height > want) {
        const float w = r.height * want;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else {
        const float h = r.width / want;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
    }
  }
  if (r.width == 0.0f || r.height == 0.0f) return;
  auto emit = [&](const std::vector<Vector2>& poly) {
    if (poly.size() < 3) return;
    std::vector<Vector2> screen, uvs;
    for (const Vector2& p : poly) {
      screen.push_back(Vector2(toScreen * Vector3(p, 1.0f)));
      uvs.push_back(UvAt(area, uv, p));
    }
    list.AddConvex(screen, uvs, color, texture);
  };
  auto quad = [&](const Rect& q) {
    emit({q.min(), {q.x, q.y + q.height}, q.max(), {q.x + q.width, q.y}});
  };

  if (type == ImageType::Simple) {
    quad(r);
    return;
  }
  const float f = fillAmount_;
  if (f <= 0.0f) return;
  const float cw = fillClockwise ? -1.0f : 1.0f;
  constexpr float kPi = Mathf::PI;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      Rect q = r;
      q.width *= f;
      if (fillOrigin == 1) q.x = r.x + r.width - q.width;
      quad(q);
      return;
    }
    case FillMethod::Vertical: {
      Rect q = r;
      q.height *= f;
      if (fillOrigin == 1) q.y = r.y + r.height - q.height;
      quad(q);
      return;
    }
    case FillMethod::Radial90: {
      // Pie centred on a corner, sweeping the quarter from one edge to the other.
      const int o = ((fillOrigin % 4) + 4) % 4;
      const Vector2 corner[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
      // Clockwise from the corner: the edge the sweep starts along.
      const float startCw[4] = {kPi * 0.5f, 0.0f, -kPi * 0.5f, kPi};
      const float start = fillClockwise ? startCw[o] : startCw[o] - kPi * 0.5f;
      emit(Wedge(r, corner[o], start, cw * f * kPi * 0.5f));
      return;
    }
    case FillMethod::Radial180: {
      const int o = ((fillOrigin % 4) + 4) % 4;
      const Vector2 c = r.center();
      const Vector2 edge[4] = {{c.x, r.y}, {r.x, c.y}, {c.x, r.y + r.height}, {r.x + r.width, c.y}};
      // Clockwise start: from the left of the bottom edge's centre, and so on.
      const float startCw[4] = {kPi, kPi * 0.5f, 0.0f, -kPi * 0.5f};
      const float start = fillClockwise ? startCw[o] : startCw[o] - kPi;
      emit(Wedge(r, edge[o], start, cw * f * kPi));
      return;
    }
    case FillMethod::Radial360: {
      const int o = ((fillOrigin % 4) + 4) % 4;
      const float starts[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};  // bottom, right, top, left
      if (f >= 1.0f) {
        quad(r);
        return;
      }
      // Two halves keep each fan inside a half turn (a fan over more than
      // half a turn would still be convex from the centre, but this keeps
      // the corner stops simple).
      const float total = f * 2.0f * kPi;
      const float first = std::min(total, kPi);
      emit(Wedge(r, r.center(), starts[o], cw * first));
      if (total > kPi) emit(Wedge(r, r.center(), starts[o] + cw * kPi, cw * (total - kPi)));
      return;
    }
  }
}

void Image::Populate(const UiDrawContext& ctx) {
  const Color c = drawColor(ctx.alpha);
  if (c.a <= 0.0f) return;
  BuildGeometry(*ctx.list, ctx.toScreen, ctx.rect, c);
}

}  // namespace engine
