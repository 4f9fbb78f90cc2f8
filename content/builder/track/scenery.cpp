/*
 * Builds the decorative meshes around a finished layout: plants and rocks, grandstands, hills and
 * peaks. A station grid answers whether a spot is clear of the road, and items or stands that fail
 * are dropped, not moved. One seeded generator feeds the items, then the hills, then the peaks, so
 * an added or removed draw shifts everything random after it. The grandstands draw nothing from
 * it, so switching them off leaves the hills and peaks unchanged.
 */
#include "content/builder/track/scenery.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

#include "content/builder/common/mesh_builder.h"
#include "content/builder/track/environment_palette.h"
#include "engine/math/mathf.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;
namespace Vec3 = engine::Vec3;
namespace Quat = engine::Quat;

// A horizontal grid of stations for clearance look-ups.
class StationGrid {
 public:
  // The grid keeps a reference to the layout and indices into its stations, so the layout must
  // outlive it and stay unchanged.
  StationGrid(const TrackLayout& layout, float cell) : layout_(layout), cell_(cell) {
    const auto& st = layout.stations();
    for (size_t i = 0; i < st.size(); ++i) cells_[Key(st[i].center.x, st[i].center.z)].push_back(i);
  }
  // Whether p lies at least `room` outside the footprint of every station near it.
  bool Clear(const Vector3& p, float room) const {
    const int cx = static_cast<int>(std::floor(p.x / cell_)),
              cz = static_cast<int>(std::floor(p.z / cell_));
    const auto& st = layout_.stations();
    // Searching the 3 by 3 block is only sure to find stations within one cell size of p. The
    // footprint half-width plus room must therefore not exceed the cell, 40 m as BuildScenery sets
    // it.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz) {
        auto it = cells_.find(Pack(cx + dx, cz + dz));
        if (it == cells_.end()) continue;
        for (size_t i : it->second) {
          const float need = layout_.FootprintHalfWidth(st[i]) + room;
          const float d = std::hypot(p.x - st[i].center.x, p.z - st[i].center.z);
          if (d < need) return false;
        }
      }
    return true;
  }

 private:
  static int64_t Pack(int x, int z) {
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z);
  }
  int64_t Key(float x, float z) const {
    return Pack(static_cast<int>(std::floor(x / cell_)), static_cast<int>(std::floor(z / cell_)));
  }
  const TrackLayout& layout_;
  float cell_;
  std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

// Builds one plant on base with sizes multiplied by scale. The leaf tint takes one random draw and
// a palm takes two more for its lean, so the kinds use up the generator at different rates.
void Tree(MeshBuilder& b, TreeKind kind, const Vector3& base, float scale,
          const EnvironmentPalette& pal, std::mt19937& rng) {
  std::uniform_real_distribution<float> jitter(-0.08f, 0.08f);
  const Color leaf = Shade(pal.foliage, jitter(rng));
  switch (kind) {
    case TreeKind::Broadleaf: {
      b.Prism(base, base + Vec3::up * (2.2f * scale), 0.25f * scale, 0.18f * scale, 5, pal.trunk,
              Vec3::right);
      b.Ball(base + Vec3::up * (3.6f * scale), Vector3(2.0f, 1.8f, 2.0f) * scale, Quat::identity,
             leaf);
      break;
    }
    case TreeKind::Conifer: {
      b.Prism(base, base + Vec3::up * (1.2f * scale), 0.22f * scale, 0.2f * scale, 5, pal.trunk,
              Vec3::right);
      for (int tier = 0; tier < 3; ++tier) {
        // At scale 1 the tiers start at 1.0, 2.6 and 4.2 m and are 2.6 m tall, so each overlaps
        // the next by 1 m and the tip is at 6.8 m. The trunk ends at 1.2 m, inside the lowest
        // tier.
        const float y0 = (1.0f + 1.6f * tier) * scale;
        const float r = (2.0f - 0.5f * tier) * scale;
        b.Prism(base + Vec3::up * y0, base + Vec3::up * (y0 + 2.6f * scale), r, 0.0f, 7,
                Shade(leaf, -0.05f * tier), Vec3::forward);
      }
      break;
    }
    case TreeKind::Cactus: {
      const float h = 3.0f * scale;
      b.Prism(base, base + Vec3::up * h, 0.35f * scale, 0.3f * scale, 6, leaf, Vec3::right);
      for (float side : {-1.0f, 1.0f}) {
        // The arms leave the stem at different heights, 1.35 m on the right and 1.8 m on the left
        // at scale 1, so the plant is not symmetrical.
        const Vector3 joint = base + Vec3::up * (h * (side > 0 ? 0.45f : 0.6f));
        const Vector3 elbow = joint + Vec3::right * (0.9f * scale * side);
        b.Prism(joint, elbow, 0.2f * scale, 0.2f * scale, 5, leaf, Vec3::up);
        b.Prism(elbow, elbow + Vec3::up * (1.1f * scale), 0.2f * scale, 0.17f * scale, 5, leaf,
                Vec3::right);
      }
      break;
    }
    case TreeKind::Palm: {
      // The jitter of up to 0.08 times 8 shifts the crown by at most 0.64 m on each axis at scale
      // 1.
      const Vector3 lean(jitter(rng) * 8.0f, 0.0f, jitter(rng) * 8.0f);
      const Vector3 top = base + Vec3::up * (6.0f * scale) + lean * scale;
      b.Prism(base, top, 0.3f * scale, 0.2f * scale, 6, pal.trunk, Vec3::right);
      for (int k = 0; k < 6; ++k) {
        // Six fronds stand 60 degrees apart. The downward part of dir drops each tip 1.05 m below
        // the crown at scale 1.
        const float a = static_cast<float>(k) * engine::Mathf::PI / 3.0f;
        const Vector3 dir(std::cos(a), -0.35f, std::sin(a));
        const Vector3 tip = top + dir * (3.0f * scale);
        const Vector3 side = Vec3::Normalized(Vec3::Cross(dir, Vec3::up)) * (0.6f * scale);
        b.Quad(top - side * 0.2f, top + side * 0.2f, tip + side * 0.1f, tip - side * 0.1f, Vec3::up,
               leaf);
      }
      break;
    }
  }
}

// Each axis is stretched on its own by 0.7 to 1.3 and the result is turned by a random yaw, so
// rocks from the same call pattern look different. The same range less 1 gives a tint shift of
// -0.3 to 0.3.
void Rock(MeshBuilder& b, const Vector3& base, float scale, const EnvironmentPalette& pal,
          std::mt19937& rng) {
  std::uniform_real_distribution<float> u(0.7f, 1.3f);
  std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
  const Vector3 r(1.2f * u(rng) * scale, 0.8f * u(rng) * scale, 1.0f * u(rng) * scale);
  b.Ball(base + Vec3::up * (r.y * 0.4f), r, Quat::Euler(0.0f, yaw(rng), 0.0f),
         Shade(pal.rock, u(rng) - 1.0f));
}

// Builds six seat rows rising away from the track, with a roof over them. The vectors along and
// outward must be level unit vectors at right angles, because offsets in metres are multiplied
// straight onto them.
void Grandstand(MeshBuilder& b, const Vector3& front, const Vector3& along, const Vector3& outward,
                float length, float groundY) {
  const auto rot = Quat::LookRotation(along, Vec3::up);
  const Color seat[3] = {Rgb(30, 80, 170), Rgb(210, 210, 215), Rgb(190, 40, 40)};
  // Starting from the lower of ground and road keeps the stand from floating where the road is
  // raised.
  const float base = std::min(groundY, front.y);
  for (int step = 0; step < 6; ++step) {
    // Each row is a full-height block, from 1.0 m at the front to 5.0 m at the back. Centres are
    // 1.2 m apart, equal to the block depth, so rows touch without gaps.
    const float h = 1.0f + 0.8f * step;
    const Vector3 c = Vector3(front.x, base, front.z) + outward * (1.0f + 1.2f * step);
    b.Box(c + Vec3::up * (h * 0.5f), rot, Vector3(1.2f, h, length), seat[step % 3]);
  }
  // Roof on posts.
  const Vector3 back = Vector3(front.x, base, front.z) + outward * 8.0f;
  for (float end : {-0.5f, 0.5f}) {
    b.Box(back + along * (length * end * 0.95f) + Vec3::up * 4.5f, rot, Vector3(0.4f, 9.0f, 0.4f),
          Rgb(80, 80, 86));
  }
  b.Box(Vector3(front.x, base, front.z) + outward * 4.5f + Vec3::up * 9.2f, rot,
        Vector3(8.5f, 0.3f, length), Rgb(230, 230, 232));
}

}  // namespace

SceneryMeshes BuildScenery(const TrackLayout& layout, const TrackMeshes& meshes) {
  SceneryMeshes out;
  const TrackData& data = layout.data();
  const EnvironmentPalette& pal = PaletteFor(data.environment);
  // Unsigned arithmetic wraps by definition, so any seed is valid and the same seed repeats the
  // same stream.
  std::mt19937 rng(static_cast<uint32_t>(data.scenery.seed) * 2654435761u + 17u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const StationGrid grid(layout, 40.0f);
  const float groundY = meshes.groundHeight;

  MeshBuilder vegetation;
  const auto& st = layout.stations();
  // This is the number of attempts: a 3000 m lap at density 1 gives 360, and itemCount ends lower
  // when spots are refused.
  const int items = static_cast<int>(layout.length() / 100.0f * 12.0f * data.scenery.density);
  for (int k = 0; k < items; ++k) {
    const Station& s = st[static_cast<size_t>(unit(rng) * static_cast<float>(st.size() - 1))];
    const float side = unit(rng) < 0.5f ? -1.0f : 1.0f;
    // Multiplying two draws crowds items towards the road: the extra distance averages 17.5 m
    // although it can reach 70 m.
    const float away =
        layout.FootprintHalfWidth(s) + kSceneryClearance + 2.0f + 70.0f * unit(rng) * unit(rng);
    // On a banked road the right vector tilts, so it is levelled first; otherwise the sideways
    // offset would come out short in plan.
    Vector3 flat(s.right.x, 0.0f, s.right.z);
    flat = Vec3::Normalized(flat);
    Vector3 p = s.center + flat * (side * away) + s.forward * ((unit(rng) - 0.5f) * 8.0f);
    p.y = groundY;
    const float scale = 0.8f + 0.6f * unit(rng);
    // The station picked above is not the only one that matters, since the spot may lie beside
    // another leg of the road. Scale runs from 0.8 to 1.4, so the room asked for is 6 to 7.5 m.
    if (!grid.Clear(p, kSceneryClearance + 2.5f * scale)) continue;
    // With a treeShare of 0.7, about 56% of placed items are the main tree, 14% the second kind
    // and 30% rocks.
    if (unit(rng) < pal.treeShare)
      Tree(vegetation, unit(rng) < 0.8f ? pal.trees : pal.secondTrees, p, scale, pal, rng);
    else
      Rock(vegetation, p, scale, pal, rng);
    ++out.itemCount;
  }
  out.vegetation = vegetation.Finish("Vegetation");

  MeshBuilder stands;
  if (data.scenery.grandstands) {
    // Along the start straight, outside the barrier, on whichever side is clear.
    for (float side : {-1.0f, 1.0f}) {
      // The centre is 10 m before the line, so the 50 m stand runs from about 35 m before it to 15
      // m past it.
      const Station s = layout.At(-10.0f);
      const CrossSection cs = CrossSectionAt(layout, s);
      Vector3 outward = Vec3::Normalized(Vector3(s.right.x, 0.0f, s.right.z)) * side;
      const Vector3 along = Vec3::Normalized(Vector3(s.forward.x, 0.0f, s.forward.z));
      const Vector3 front = s.center + outward * (cs.barrierOuter + 3.0f);
      const float length = 50.0f;
      bool clear = true;
      // Nine probes cover both ends and the middle at three depths. One blocked probe drops the
      // stand on that side, and both sides get one if both are clear.
      for (float f : {-0.5f, 0.0f, 0.5f})
        for (float o : {1.0f, 5.0f, 9.0f}) {
          const Vector3 probe = front + along * (length * f) + outward * o;
          clear = clear && grid.Clear(probe, 1.0f);
        }
      if (!clear) continue;
      Grandstand(stands, front, along, outward, length, groundY);
      ++out.itemCount;
    }
  }
  out.stands = stands.Finish("Grandstands");

  // A ring of hills on the horizon.
  MeshBuilder backdrop;
  // The bounds start inside out, so the first station sets both corners.
  Vector3 lo(1e30f), hi(-1e30f);
  for (const Station& s : st) {
    lo = glm::min(lo, s.center);
    hi = glm::max(hi, s.center);
  }
  const Vector3 centre = (lo + hi) * 0.5f;
  // Half the diagonal of the bounding box gives a circle around all station centres: a 600 by 800
  // m track has a reach of 500 m.
  const float reach = 0.5f * std::hypot(hi.x - lo.x, hi.z - lo.z);
  const int hills = 14;
  for (int k = 0; k < hills; ++k) {
    const float a = 2.0f * engine::Mathf::PI * (static_cast<float>(k) + 0.3f * unit(rng)) / hills;
    const float h = pal.backdropHeight * (0.6f + 0.8f * unit(rng));
    // With a backdropHeight of 180, h lies between 108 and 252 m; the tallest could be 655 m wide
    // here, and the cap holds it to 600.
    const float w = std::min(h * (1.6f + unit(rng)), 600.0f);
    // Each hill's foot stays 400 m or more beyond the farthest part of the track.
    const float radius = reach + 400.0f + w;
    const Vector3 base(centre.x + std::cos(a) * radius, groundY, centre.z + std::sin(a) * radius);
    // The lower part narrows to 0.35 of w at 0.7 of the height, and the cap starts with that same
    // width, so the two colours meet without a step.
    backdrop.Prism(base, base + Vec3::up * (h * 0.7f), w, w * 0.35f, 7, pal.backdrop, Vec3::right);
    backdrop.Prism(base + Vec3::up * (h * 0.7f), base + Vec3::up * h, w * 0.35f, 0.0f, 7,
                   pal.backdropTop, Vec3::right);
  }
  out.backdrop = backdrop.Finish("Backdrop");

  // High peaks with snow on top, beyond the hills.
  MeshBuilder range;
  // The peaks are built for every environment; nothing here depends on the palette.
  const int peaks = 18;
  for (int k = 0; k < peaks; ++k) {
    // The jitter covers at most half of the 20 degree step, so peaks keep their order round the
    // ring and stay at least 10 degrees apart.
    const float a = 2.0f * engine::Mathf::PI * (static_cast<float>(k) + 0.5f * unit(rng)) / peaks;
    const float h = 260.0f + 220.0f * unit(rng);
    const float w = h * (1.0f + 0.4f * unit(rng));
    // Within the race camera's 1 km from the near side of the track.
    const float radius = reach + 450.0f + w * 0.5f;
    const Vector3 base(centre.x + std::cos(a) * radius, groundY, centre.z + std::sin(a) * radius);
    range.Prism(base, base + Vec3::up * (h * 0.72f), w, w * 0.3f, 6, Rgb(92, 98, 112), Vec3::right);
    range.Prism(base + Vec3::up * (h * 0.72f), base + Vec3::up * h, w * 0.3f, 0.0f, 6,
                Rgb(236, 240, 246), Vec3::right);
  }
  out.mountainRange = range.Finish("Mountain Range");
  return out;
}

}  // namespace content
