/*
 * Walks the layout's stations in pairs, each with the next and the last with the first, and lays
 * quads between their cross-sections to form the road, kerbs, margins and barriers of each
 * section. The corners come from CrossSectionAt and Side, so neighbouring strips meet at the same
 * points. The ground height is fixed before anything else, because the walls, gantry and land all
 * use it. Walls, markings, gantry and ground are single meshes for the whole lap, and the markings
 * also need the grid poses already placed in the markers.
 */
#include "content/builder/track/track_meshes.h"

#include <algorithm>
#include <cmath>

#include "content/builder/common/mesh_builder.h"
#include "content/builder/track/environment_palette.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;
namespace Vec3 = engine::Vec3;
namespace Quat = engine::Quat;

const Color kWhite = Rgb(236, 236, 236);
const Color kRed = Rgb(200, 30, 30);
const Color kBarrierFace = Rgb(214, 214, 210);
const Color kBarrierStripe = Rgb(40, 90, 190);

// Drops the banking from the station's right vector, so barriers stand upright and their tops stay
// level across on a tilted road. The right vector must keep some horizontal part, or there is
// nothing to normalise.
Vector3 FlatSide(const Station& st, float sign) {
  Vector3 r(st.right.x, 0.0f, st.right.z);
  return Vec3::Normalized(r) * sign;
}

// Points of one side (sign -1 left, +1 right) at a station.
struct SidePoints {
  // marginOuter is also the foot of the barrier's inner face, so moving it moves the margin and
  // the barrier together.
  Vector3 roadEdge, kerbOuter, marginOuter, barrierOuterBase;
};

SidePoints Side(const TrackLayout& layout, const Station& st, float sign) {
  const CrossSection cs = CrossSectionAt(layout, st);
  const Vector3 drop = st.up * kMarginDrop;
  SidePoints p;
  p.roadEdge = st.center + st.right * (sign * cs.roadHalf);
  p.kerbOuter =
      st.center + st.right * (sign * (cs.roadHalf + layout.data().kerbs.width)) + st.up * kKerbRise;
  p.marginOuter = st.center + st.right * (sign * cs.barrierInner) - drop;
  // The thickness is measured horizontally, not along the banked road, so both feet of the barrier
  // are at the same height.
  p.barrierOuterBase = p.marginOuter + FlatSide(st, sign) * (cs.barrierOuter - cs.barrierInner);
  return p;
}

void RoadQuads(MeshBuilder& b, const Station& s0, const Station& s1, const CrossSection& c0,
               const CrossSection& c1, Color color) {
  const Vector3 l0 = s0.center - s0.right * c0.roadHalf, r0 = s0.center + s0.right * c0.roadHalf;
  const Vector3 l1 = s1.center - s1.right * c1.roadHalf, r1 = s1.center + s1.right * c1.roadHalf;
  const Vector3 m0 = s0.center, m1 = s1.center;
  // Split at the centre so the two halves follow a change of banking.
  b.Quad(l0, m0, m1, l1, s0.up + s1.up, color);
  b.Quad(m0, r0, r1, m1, s0.up + s1.up, Shade(color, 0.02f));
}

void MarginQuads(MeshBuilder& b, const SidePoints& a0, const SidePoints& a1, const Vector3& up,
                 Color color) {
  // The strip starts at the road edge, not at the kerb, so it runs on beneath the kerb and leaves
  // no hole where a stretch has none.
  const Vector3 drop = up * kMarginDrop;
  b.Quad(a0.roadEdge - drop, a0.marginOuter, a1.marginOuter, a1.roadEdge - drop, up, color);
}

void KerbQuad(MeshBuilder& b, const SidePoints& a0, const SidePoints& a1, const Vector3& up,
              bool red) {
  // Keeps the kerb's inner edge 5 mm above the road edge, so the two surfaces do not coincide
  // there. From there the kerb slopes up to kKerbRise.
  const Vector3 lift = up * 0.005f;
  b.Quad(a0.roadEdge + lift, a0.kerbOuter, a1.kerbOuter, a1.roadEdge + lift, up,
         red ? kRed : kWhite);
}

// The barrier's faces, into `b` (drawn) and `solid` (its collider), which
// also gets an unseen fence kFenceHeight tall on top of the inner face: a
// car thrown up by a kerb or another car meets it instead of flying over.
void BarrierQuads(MeshBuilder& b, MeshBuilder& solid, const TrackLayout& layout,
                  const SidePoints& a0, const SidePoints& a1, const Vector3& inward, bool stripe) {
  const float h = layout.data().barriers.height;
  const Vector3 y = Vec3::up * h;
  const Vector3 sink = Vec3::up * 0.3f;  // reaches under the margin, so no gap shows
  const Color face = stripe ? kBarrierStripe : kBarrierFace;
  // Both builders get the same three faces, so what a car hits matches what is drawn up to height
  // h. Only the inner face takes the stripe colour.
  for (MeshBuilder* m : {&b, &solid}) {
    m->Quad(a0.marginOuter - sink, a1.marginOuter - sink, a1.marginOuter + y, a0.marginOuter + y,
            inward, face);
    m->Quad(a0.marginOuter + y, a1.marginOuter + y, a1.barrierOuterBase + y,
            a0.barrierOuterBase + y, Vec3::up, Shade(kBarrierFace, 0.1f));
    m->Quad(a0.barrierOuterBase - sink, a1.barrierOuterBase - sink, a1.barrierOuterBase + y,
            a0.barrierOuterBase + y, -inward, Shade(kBarrierFace, -0.15f));
  }
  // Measured from the barrier's foot, so the fence spans h to h + kFenceHeight and starts exactly
  // where the inner face ends.
  const Vector3 fence = Vec3::up * (h + kFenceHeight);
  solid.Quad(a0.marginOuter + y, a1.marginOuter + y, a1.marginOuter + fence, a0.marginOuter + fence,
             inward, face);
}

// Closes the side below the barrier. A positive depth gives a skirt of that height; zero runs the
// wall down to groundY.
void WallQuad(MeshBuilder& b, const SidePoints& a0, const SidePoints& a1, const Vector3& outward,
              float groundY, float depth, Color color) {
  // The top is 0.3 m under the barrier's foot, where the sunk outer face ends. Keep it equal to
  // the sink in BarrierQuads or a slit opens.
  const Vector3 t0 = a0.barrierOuterBase - Vec3::up * 0.3f,
                t1 = a1.barrierOuterBase - Vec3::up * 0.3f;
  const float bottom0 = depth > 0.0f ? t0.y - depth : groundY;
  const float bottom1 = depth > 0.0f ? t1.y - depth : groundY;
  // Skipped only when both ends are within 5 cm of the bottom or below it. If one end is higher,
  // the tapering quad is still needed.
  if (t0.y <= bottom0 + 0.05f && t1.y <= bottom1 + 0.05f) return;
  b.Quad(t0, t1, Vector3(t1.x, bottom1, t1.z), Vector3(t0.x, bottom0, t0.z), outward, color);
}

void Markings(MeshBuilder& b, const TrackLayout& layout, const TrackMarkers& markers) {
  const auto& st = layout.stations();
  const size_t n = st.size();
  // Edge lines just inside both road edges.
  for (size_t i = 0; i < n; ++i) {
    const Station& s0 = st[i];
    const Station& s1 = st[(i + 1) % n];
    for (float sign : {-1.0f, 1.0f}) {
      // The line is 0.25 m wide and stops 0.1 m short of the edge: on a 12 m road it runs from
      // 5.65 to 5.9 m off centre.
      const float in0 = s0.width * 0.5f - 0.35f, in1 = s1.width * 0.5f - 0.35f;
      const Vector3 lift0 = s0.up * 0.01f, lift1 = s1.up * 0.01f;
      b.Quad(s0.center + s0.right * (sign * in0) + lift0,
             s0.center + s0.right * (sign * (in0 + 0.25f)) + lift0,
             s1.center + s1.right * (sign * (in1 + 0.25f)) + lift1,
             s1.center + s1.right * (sign * in1) + lift1, s0.up, kWhite);
    }
  }
  // Chequered start/finish line, two rows of squares.
  const Station line = layout.At(0.0f);
  // Rounds down to whole squares that fill the width exactly: 12 m gives 13 squares of about 0.92
  // m. Narrow roads still get 8.
  const int squares = std::max(8, static_cast<int>(line.width / 0.9f));
  const float size = line.width / static_cast<float>(squares);
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < squares; ++k) {
      // Row 0 runs from one square before the line up to it and row 1 from it to one square after,
      // so the pattern straddles arc length 0. The negative value relies on At wrapping.
      const Station a = layout.At((static_cast<float>(row) - 1.0f) * size);
      const Station c = layout.At(static_cast<float>(row) * size);
      const float x0 = -line.width * 0.5f + size * static_cast<float>(k), x1 = x0 + size;
      const Color col = (row + k) % 2 == 0 ? kWhite : Rgb(24, 24, 24);
      // Slightly higher than the 0.01 m of the edge lines, which cross this area, so the squares
      // lie on top of them.
      const Vector3 la = a.up * 0.012f, lc = c.up * 0.012f;
      b.Quad(a.center + a.right * x0 + la, a.center + a.right * x1 + la,
             c.center + c.right * x1 + lc, c.center + c.right * x0 + lc, line.up, col);
    }
  }
  // A box outline in front of each starting position.
  for (const MarkerPose& slot : markers.grid) {
    const Station s = layout.At(slot.s);
    // The pose holds no lateral offset, so it is recovered from the position. The spawn height is
    // along the station's up, at right angles to right, and drops out.
    const float lateral = Vec3::Dot(slot.position - s.center, s.right);
    const Vector3 front = s.center + s.right * lateral + s.forward * 2.6f + s.up * 0.01f;
    const Vector3 half = s.right * 1.2f, depth = s.forward * 0.25f;
    b.Quad(front - half, front + half, front + half + depth, front - half + depth, s.up, kWhite);
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 edge = front + half * side;
      const Vector3 w = s.right * (0.12f * side);
      // The side strokes run back 1.5 m from the front bar, ending 1.1 m ahead of the slot's
      // position.
      b.Quad(edge - w, edge + w, edge + w - s.forward * 1.5f, edge - w - s.forward * 1.5f, s.up,
             kWhite);
    }
  }
}

void Gantry(MeshBuilder& b, const TrackLayout& layout, float groundY) {
  const Station st = layout.At(0.0f);
  const CrossSection cs = CrossSectionAt(layout, st);
  // Puts the post centres 1.2 m beyond the barrier. With posts 0.8 m wide, 0.8 m stays clear
  // between them on a level road.
  const float reach = cs.barrierOuter + 1.2f;
  const Vector3 flat = FlatSide(st, 1.0f);
  const Vector3 flatForward = Vec3::Normalized(Vector3(st.forward.x, 0.0f, st.forward.z));
  const auto rot = Quat::LookRotation(flatForward, Vec3::up);
  const float top = st.center.y + 8.0f;
  const Color steel = Rgb(70, 74, 82);
  for (float sign : {-1.0f, 1.0f}) {
    const Vector3 foot = st.center + flat * (sign * reach);
    // Sinks the post to the ground plane, or at least 1 m below the centre line where the road
    // lies close to the ground.
    const float base = std::min(groundY, foot.y - 1.0f);
    b.Box(Vector3(foot.x, (base + top) * 0.5f, foot.z), rot, Vector3(0.8f, top - base, 0.8f),
          steel);
  }
  // The beam is 1.8 m deep and flush with the post tops, so its underside is 6.2 m above the
  // centre line.
  const Vector3 mid(st.center.x, top - 0.9f, st.center.z);
  b.Box(mid, rot, Vector3(2.0f * reach + 0.8f, 1.8f, 0.7f), Rgb(30, 30, 34));
  // Chequered banner on both faces of the beam.
  const int squares = 24;
  const float w = (2.0f * reach) / static_cast<float>(squares);
  for (float face : {-1.0f, 1.0f}) {
    for (int row = 0; row < 2; ++row) {
      for (int k = 0; k < squares; ++k) {
        // The beam's half depth is 0.35 m, so 0.36 puts the banner 1 cm in front of its face. The
        // two 0.8 m rows meet at mid height and leave a 0.1 m border above and below.
        const Vector3 o = mid + flatForward * (face * 0.36f) +
                          flat * (-reach + w * static_cast<float>(k)) +
                          Vec3::up * (0.8f * static_cast<float>(row) - 0.8f);
        const Color col = (row + k) % 2 == 0 ? kWhite : Rgb(20, 20, 20);
        b.Quad(o, o + flat * w, o + flat * w + Vec3::up * 0.8f, o + Vec3::up * 0.8f,
               flatForward * face, col);
      }
    }
  }
}

}  // namespace

// Distances outward from the centre line. The kerb width counts even where no kerb is built, so
// the barrier does not jump sideways where kerbs begin. InnerHalf in track_markers.cpp repeats the
// barrierInner sum to size the trigger boxes, so change both together.
CrossSection CrossSectionAt(const TrackLayout& layout, const Station& st) {
  CrossSection cs;
  cs.roadHalf = st.width * 0.5f;
  cs.barrierInner = cs.roadHalf + layout.data().kerbs.width + layout.data().margins.width;
  cs.barrierOuter = cs.barrierInner + layout.data().barriers.thickness;
  return cs;
}

// True when the curve's radius is under maxRadius. Multiplying instead of dividing copes with a
// straight, whose curvature is 0. With a maxRadius of 200, a 100 m curve gives 0.01 * 200 = 2 and
// gets kerbs.
bool HasKerbs(const TrackLayout& layout, const Station& st) {
  return !st.bridge && std::fabs(st.curvature) * layout.data().kerbs.maxRadius > 1.0f;
}

TrackMeshes BuildTrackMeshes(const TrackLayout& layout, const TrackMarkers& markers) {
  TrackMeshes out;
  const EnvironmentPalette& palette = PaletteFor(layout.data().environment);
  const auto& st = layout.stations();
  const size_t n = st.size();
  // The 5 cm keeps the land from coinciding with the lowest part of the footprint.
  out.groundHeight = layout.LowestFootprintHeight() - 0.05f;

  const size_t perSection =
      std::max<size_t>(8, static_cast<size_t>(kSectionLength / layout.stationSpacing()));
  // Rounds to the nearest count, so no short section is left over: 1000 stations at 60 each give
  // 17 sections.
  const size_t sectionCount = std::max<size_t>(1, (n + perSection / 2) / perSection);
  MeshBuilder walls;
  for (size_t sec = 0; sec < sectionCount; ++sec) {
    // Each section ends where the next begins and the last ends at n, so every station pair is
    // built once. With 1000 stations and 17 sections, the first two cover 0 to 58 and 58 to 117.
    const size_t begin = sec * n / sectionCount, end = (sec + 1) * n / sectionCount;
    MeshBuilder road, kerbs, margins, barriers, barrierSolid;
    for (size_t i = begin; i < end; ++i) {
      const Station& s0 = st[i];
      const Station& s1 = st[(i + 1) % n];
      RoadQuads(road, s0, s1, CrossSectionAt(layout, s0), CrossSectionAt(layout, s1), palette.road);
      const Vector3 up = Vec3::Normalized(s0.up + s1.up);
      // Both ends must qualify, since the quad spans the whole gap between the stations.
      const bool kerb = HasKerbs(layout, s0) && HasKerbs(layout, s1);
      for (float sign : {-1.0f, 1.0f}) {
        const SidePoints a0 = Side(layout, s0, sign), a1 = Side(layout, s1, sign);
        // The patterns here and below use the lap-wide index i, so they carry on unbroken across
        // section borders. The barrier stripe covers two station gaps in every eight.
        MarginQuads(margins, a0, a1, up, Shade(palette.margin, (i / 3) % 2 == 0 ? 0.0f : -0.05f));
        if (kerb) KerbQuad(kerbs, a0, a1, up, i % 2 == 0);
        BarrierQuads(barriers, barrierSolid, layout, a0, a1, FlatSide(s0, -sign), (i / 2) % 4 == 0);
        const Vector3 outward = FlatSide(s0, sign);
        // A bridge gets only a shallow skirt; a wall down to the ground would block the road
        // passing beneath.
        if (s0.bridge)
          WallQuad(walls, a0, a1, outward, out.groundHeight, 1.4f, Shade(palette.wall, -0.1f));
        else
          WallQuad(walls, a0, a1, outward, out.groundHeight, 0.0f, palette.wall);
      }
      if (s0.bridge) {
        // The underside of the deck.
        const SidePoints l0 = Side(layout, s0, -1.0f), l1 = Side(layout, s1, -1.0f);
        const SidePoints r0 = Side(layout, s0, 1.0f), r1 = Side(layout, s1, 1.0f);
        // The 0.3 m above the wall's top plus the 1.4 m skirt, so the underside meets the skirt's
        // lower edges. Change the three together.
        const Vector3 d = Vec3::up * 1.7f;
        walls.Quad(l0.barrierOuterBase - d, r0.barrierOuterBase - d, r1.barrierOuterBase - d,
                   l1.barrierOuterBase - d, -Vec3::up, Shade(palette.wall, -0.3f));
      }
    }
    TrackSection section;
    section.index = static_cast<int>(sec);
    section.startS = st[begin].s;
    // The last section ends at the lap length; wrapping to station 0 would put its end before its
    // start.
    section.endS = end < n ? st[end].s : layout.length();
    const std::string tag = std::to_string(sec);
    section.road = road.Finish("Road " + tag);
    // A section without tight curves has no kerb quads, so its kerbs are left unset.
    if (!kerbs.empty()) section.kerbs = kerbs.Finish("Kerbs " + tag);
    section.margins = margins.Finish("Margins " + tag);
    section.barriers = barriers.Finish("Barriers " + tag);
    section.barrierCollider = barrierSolid.Finish("Barrier fence " + tag);
    out.sections.push_back(std::move(section));
  }
  out.walls = walls.Finish("Walls");

  MeshBuilder markings;
  Markings(markings, layout, markers);
  out.markings = markings.Finish("Markings");

  MeshBuilder gantry;
  Gantry(gantry, layout, out.groundHeight);
  out.gantry = gantry.Finish("Gantry");

  // Flat land reaching well past the track on every side.
  Vector3 lo(1e30f), hi(-1e30f);
  // The bounds follow the centre line only; the padding below also has to cover the road's half
  // width and barriers.
  for (const Station& s : st) {
    lo = glm::min(lo, s.center);
    hi = glm::max(hi, s.center);
  }
  const float pad = 500.0f, y = out.groundHeight;
  MeshBuilder ground;
  const int tiles = 8;
  for (int ix = 0; ix < tiles; ++ix) {
    for (int iz = 0; iz < tiles; ++iz) {
      // A tile's far edge uses the same formula as its neighbour's near edge, so the tiles meet. A
      // track 600 m across gives 1600 m of land in 200 m tiles.
      const float x0 = lo.x - pad + (hi.x - lo.x + 2 * pad) * static_cast<float>(ix) / tiles;
      const float x1 = lo.x - pad + (hi.x - lo.x + 2 * pad) * static_cast<float>(ix + 1) / tiles;
      const float z0 = lo.z - pad + (hi.z - lo.z + 2 * pad) * static_cast<float>(iz) / tiles;
      const float z1 = lo.z - pad + (hi.z - lo.z + 2 * pad) * static_cast<float>(iz + 1) / tiles;
      // The remainder runs from 0 to 4, giving shades from -0.03 to 0.03: tile (1, 2) has 13 % 5 =
      // 3, so 0.015.
      const float shade = ((ix * 7 + iz * 3) % 5) * 0.015f - 0.03f;
      ground.Quad(Vector3(x0, y, z0), Vector3(x1, y, z0), Vector3(x1, y, z1), Vector3(x0, y, z1),
                  Vec3::up, Shade(palette.ground, shade));
    }
  }
  out.ground = ground.Finish("Ground");
  return out;
}

}  // namespace content
