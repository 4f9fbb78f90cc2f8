#include "content/builder/track/lamp_posts.h"

#include <algorithm>
#include <cmath>

#include "content/builder/common/mesh_builder.h"

namespace content {
namespace {

using engine::Vector3;
namespace Vec3 = engine::Vec3;

// Whether p keeps `room` from the footprint of every station.
bool Clear(const TrackLayout& layout, const Vector3& p, float room) {
  for (const Station& st : layout.stations()) {
    const float need = layout.FootprintHalfWidth(st) + room;
    if (std::hypot(p.x - st.center.x, p.z - st.center.z) < need) return false;
  }
  return true;
}

}  // namespace

LampPosts BuildLampPosts(const TrackLayout& layout, const TrackMeshes& meshes) {
  LampPosts out;
  MeshBuilder posts, glow;
  const LampSettings& lamps = layout.data().lamps;
  const engine::Color pole = Rgb(70, 74, 80), housing = Rgb(40, 42, 46);
  const engine::Color lens{std::min(1.0f, lamps.color.r * 1.1f),
                           std::min(1.0f, lamps.color.g * 1.1f),
                           std::min(1.0f, lamps.color.b * 1.1f), 1.0f};
  const int count =
      lamps.spacing > 0.0f ? static_cast<int>(std::floor(layout.length() / lamps.spacing)) : 0;
  for (int i = 0; i < count; ++i) {
    // Half a spacing past the line, so no post stands on the start gantry.
    const Station st = layout.At((static_cast<float>(i) + 0.5f) * lamps.spacing);
    if (st.bridge) continue;
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const Vector3 across = Vec3::Normalized(Vector3(st.right.x, 0.0f, st.right.z)) * side;
    const float half = layout.FootprintHalfWidth(st);
    Vector3 foot = st.center + across * (half + 0.8f);
    // The post's own stretch of road is beside it by design; only the rest
    // of the track must keep clear, so test a point a little farther out.
    if (!Clear(layout, foot + across * kLampPostClearance, 0.0f)) continue;
    const float top = st.center.y + lamps.height;
    const Vector3 base(foot.x, std::min(meshes.groundHeight, st.center.y), foot.z);
    const Vector3 mast(foot.x, top + 0.3f, foot.z);
    posts.Prism(base, mast, 0.16f, 0.11f, 6, pole, Vec3::right);
    // The arm reaches back over the road's edge.
    const float reach = st.width * 0.5f * 0.55f + (half - st.width * 0.5f);
    const Vector3 head = mast - across * reach;
    posts.Beam(mast, head, 0.14f, pole);
    const engine::Quaternion turn = engine::Quat::LookRotation(
        Vec3::Normalized(Vector3(st.forward.x, 0.0f, st.forward.z)), Vec3::up);
    posts.Box(head + Vec3::up * 0.05f, turn, Vector3(0.55f, 0.22f, 1.1f), housing);
    glow.Box(head - Vec3::up * 0.1f, turn, Vector3(0.45f, 0.08f, 0.95f), lens);
    out.lights.push_back({head - Vec3::up * 0.5f, lamps.range, lamps.intensity, lamps.color});
  }
  out.posts = posts.Finish("Lamp Posts");
  out.glow = glow.Finish("Lamp Glow");
  return out;
}

}  // namespace content
