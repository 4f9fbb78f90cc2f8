/*
 * Turns enabled point and spot lights into plain records for one camera, then picks a few of them
 * for each draw. GatherLocalLights sorts by distance from the eye and PickLightsFor keeps that
 * order, stopping at its limit, so the lights nearest the camera win, not those nearest the mesh.
 */
#include "engine/render/local_lights.h"

#include <algorithm>
#include <cmath>

#include "engine/render/light.h"
#include "engine/render/render_registry.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Squared distance from p to the nearest point of the box.
float DistanceSquared(const Bounds& b, const Vector3& p) {
  // A point inside the box clamps to itself, giving distance 0.
  const Vector3 q = glm::clamp(p, b.min, b.max);
  const Vector3 d = p - q;
  return glm::dot(d, d);
}

}  // namespace

std::vector<LocalLight> GatherLocalLights(const Vector3& eye,
                                          const std::function<bool(const Bounds&)>& visible,
                                          int max) {
  std::vector<LocalLight> out;
  if (max <= 0) return out;
  for (const Ref<Light>& ref : RenderRegistry::Lights()) {
    const Light* l = ref.Get();
    if (!l || l->IsDestroying() || !l->isActiveAndEnabled() || !l->isLocal()) continue;
    if (l->range <= 0.0f || l->intensity <= 0.0f) continue;
    LocalLight ll;
    ll.position = l->position();
    ll.range = l->range;
    ll.color = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
    if (l->type == LightType::Spot) {
      // A 60 degree spot has a half angle of 30, so cosOuter is 0.866; an inner fraction of 0.6
      // gives 18 degrees and cosInner 0.951. The 0.99 cap keeps the two cosines apart.
      const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
      ll.direction = l->direction();
      ll.cosOuter = std::cos(half);
      ll.cosInner = std::cos(half * std::clamp(l->spotInnerFraction, 0.0f, 0.99f));
    }
    const Bounds reach{ll.position - Vector3(ll.range), ll.position + Vector3(ll.range)};
    if (visible && !visible(reach)) continue;
    ll.distance = Vec3::Distance(ll.position, eye);
    out.push_back(ll);
  }
  const size_t keep = std::min(out.size(), static_cast<size_t>(max));
  // Only the kept lights need sorting; the rest are cut off next.
  std::partial_sort(
      out.begin(), out.begin() + static_cast<ptrdiff_t>(keep), out.end(),
      [](const LocalLight& a, const LocalLight& b) { return a.distance < b.distance; });
  out.resize(keep);
  return out;
}

int PickLightsFor(const std::vector<LocalLight>& lights, const Bounds& bounds, int max, int* out) {
  int n = 0;
  for (size_t i = 0; i < lights.size() && n < max; ++i)
    if (DistanceSquared(bounds, lights[i].position) < lights[i].range * lights[i].range)
      out[n++] = static_cast<int>(i);
  return n;
}

}  // namespace engine
