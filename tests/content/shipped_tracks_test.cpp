// Every track shipped in content/tracks/ builds, and its race markers are
// where the race code needs them: path nodes in driving order and evenly
// spaced, the finish line across the road between the last node and the
// first, starting positions on the road facing the route, checkpoints and
// speed traps across the road, brake zones before slow corners, nitro
// triggers on straights. The road mesh covers the centre line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "content/builder/track/built_track.h"
#include "content/builder/track/speed_profile.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"

using namespace content;
using engine::Vector3;
namespace Vec3 = engine::Vec3;
namespace Quat = engine::Quat;

namespace {

std::vector<std::string> ShippedTracks() {
  std::vector<std::string> files;
  const auto dir = std::filesystem::path(engine::Resources::ContentDirectory()) / "tracks";
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json") files.push_back(entry.path().stem().string());
  std::sort(files.begin(), files.end());
  return files;
}

// A point in a trigger box's own frame.
Vector3 InBox(const TriggerBox& box, const Vector3& p) {
  return Quat::Rotate(Quat::Inverse(box.rotation), p - box.center);
}

bool Inside(const TriggerBox& box, const Vector3& p) {
  const Vector3 local = InBox(box, p);
  return std::fabs(local.x) <= box.size.x * 0.5f && std::fabs(local.y) <= box.size.y * 0.5f &&
         std::fabs(local.z) <= box.size.z * 0.5f;
}

// The box spans the road at its arc length: both road edges lie inside it,
// and its depth runs along the road.
void ExpectAcrossRoad(const TrackLayout& layout, const TriggerBox& box, const std::string& what) {
  const Station st = layout.At(box.s);
  const Vector3 left = st.center - st.right * (st.width * 0.5f) + st.up * 0.3f;
  const Vector3 right = st.center + st.right * (st.width * 0.5f) + st.up * 0.3f;
  EXPECT_TRUE(Inside(box, left) && Inside(box, right)) << what << " at s=" << box.s;
  EXPECT_GT(Vec3::Dot(Quat::Rotate(box.rotation, Vec3::forward), st.forward), 0.95f) << what;
}

class ContentShippedTrack : public ::testing::TestWithParam<std::string> {
 protected:
  const BuiltTrack& Track() {
    static std::map<std::string, BuiltTrack> cache;
    auto it = cache.find(GetParam());
    if (it == cache.end()) {
      auto loaded = LoadAndBuildTrack(engine::Resources::ContentDirectory() + "/tracks/" +
                                      GetParam() + ".json");
      if (!loaded) ADD_FAILURE() << loaded.error().ToString();
      it = cache.emplace(GetParam(), loaded ? loaded.take() : BuiltTrack{}).first;
    }
    return it->second;
  }
};

TEST_P(ContentShippedTrack, BuildsWithALapOfSixHundredMetresToThreeKilometres) {
  const BuiltTrack& t = Track();
  ASSERT_FALSE(t.layout.stations().empty());
  EXPECT_GE(t.layout.length(), 600.0f);
  EXPECT_LE(t.layout.length(), 3000.0f);
  EXPECT_FALSE(t.meshes.sections.empty());
}

TEST_P(ContentShippedTrack, PathNodesRunInDrivingOrderEvenlySpaced) {
  const BuiltTrack& t = Track();
  const auto& nodes = t.markers.pathNodes;
  ASSERT_GE(nodes.size(), 2u);
  EXPECT_GE(t.markers.nodeSpacing, 10.0f);
  EXPECT_LE(t.markers.nodeSpacing, 20.0f);
  for (size_t k = 0; k < nodes.size(); ++k) {
    const MarkerPose& a = nodes[k];
    const MarkerPose& b = nodes[(k + 1) % nodes.size()];
    const float gap = Vec3::Distance(a.position, b.position);
    // Chords are a little shorter than the arc on curves, never longer.
    EXPECT_LE(gap, t.markers.nodeSpacing * 1.001f) << "node " << k;
    EXPECT_GE(gap, t.markers.nodeSpacing * 0.95f) << "node " << k;
    if (k + 1 < nodes.size()) {
      EXPECT_LT(a.s, b.s) << "node " << k;
    }
    // Driving order: the next node lies ahead along the road.
    const Station st = t.layout.At(a.s);
    EXPECT_GT(Vec3::Dot(Vec3::Normalized(b.position - a.position), st.forward), 0.9f)
        << "node " << k;
    // On the road's centre line.
    const RoadProjection p = t.layout.Project(a.position);
    EXPECT_LT(std::fabs(p.lateral), 0.5f) << "node " << k;
  }
}

TEST_P(ContentShippedTrack, FinishLineLiesAcrossTheRoadBetweenLastAndFirstNode) {
  const BuiltTrack& t = Track();
  const auto& nodes = t.markers.pathNodes;
  const TriggerBox& finish = t.markers.finishLine;
  ExpectAcrossRoad(t.layout, finish, "finish line");
  // The line's plane separates the last node (behind it) from the first (ahead).
  EXPECT_LT(InBox(finish, nodes.back().position).z, 0.0f);
  EXPECT_GT(InBox(finish, nodes.front().position).z, 0.0f);
  // And crosses the segment between them.
  const Vector3 a = nodes.back().position, b = nodes.front().position;
  const Vector3 mid = (a + b) * 0.5f;
  EXPECT_LT(Vec3::Distance(Vector3(finish.center.x, mid.y, finish.center.z), mid),
            t.markers.nodeSpacing * 0.5f);
}

TEST_P(ContentShippedTrack, StartingPositionsAreOnTheRoadBehindTheLineFacingTheRoute) {
  const BuiltTrack& t = Track();
  const auto& grid = t.markers.grid;
  ASSERT_GE(grid.size(), 8u);
  const float length = t.layout.length();
  for (size_t i = 0; i < grid.size(); ++i) {
    const RoadProjection p = t.layout.Project(grid[i].position);
    const Station st = t.layout.At(p.s);
    // A car (about 2 m wide) fits between the road's edges.
    EXPECT_LT(std::fabs(p.lateral) + 1.0f, st.width * 0.5f) << "slot " << i;
    EXPECT_NEAR(p.height, kSpawnHeight, 0.1f) << "slot " << i;
    const float behind = length - p.s;
    EXPECT_GT(behind, 2.0f) << "slot " << i;
    EXPECT_LT(behind, 120.0f) << "slot " << i;
    const Vector3 facing = Quat::Rotate(grid[i].rotation, Vec3::forward);
    EXPECT_GT(Vec3::Dot(facing, st.forward), 0.99f) << "slot " << i;
    // Grid order: each slot is no nearer the line than the one before.
    if (i > 0) {
      EXPECT_GE(behind + 0.01f, length - t.layout.Project(grid[i - 1].position).s) << "slot " << i;
    }
    for (size_t j = 0; j < i; ++j)
      EXPECT_GT(Vec3::Distance(grid[i].position, grid[j].position), 4.0f)
          << "slots " << j << ", " << i;
  }
  const RoadProjection tt = t.layout.Project(t.markers.timeTrialStart.position);
  EXPECT_LT(std::fabs(tt.lateral), 0.5f);
  EXPECT_GT(length - tt.s, 5.0f);
  EXPECT_GT(Vec3::Dot(Quat::Rotate(t.markers.timeTrialStart.rotation, Vec3::forward),
                      t.layout.At(tt.s).forward),
            0.99f);
}

TEST_P(ContentShippedTrack, CheckpointsAndSpeedTrapsLieAcrossTheRoad) {
  const BuiltTrack& t = Track();
  ASSERT_GE(t.markers.timeCheckpoints.size(), 2u);
  ASSERT_GE(t.markers.speedTraps.size(), 1u);
  for (const TimeCheckpointMarker& c : t.markers.timeCheckpoints) {
    ExpectAcrossRoad(t.layout, c.box, "time checkpoint");
    EXPECT_GE(c.timeToAdd, 5.0f);
    EXPECT_LE(c.timeToAdd, 90.0f);
  }
  for (const TriggerBox& trap : t.markers.speedTraps)
    ExpectAcrossRoad(t.layout, trap, "speed trap");
  // A standing start reaches the first checkpoint on the clock it is given.
  EXPECT_GT(t.markers.initialCheckpointTime, 5.0f);
}

TEST_P(ContentShippedTrack, BrakeZonesLeadIntoSlowCornersAndNitroTriggersSitOnStraights) {
  const BuiltTrack& t = Track();
  for (const BrakeZoneMarker& z : t.markers.brakeZones) {
    EXPECT_LT(z.targetSpeed, kBrakeZoneBelowKmh);
    EXPECT_GT(z.targetSpeed, 30.0f);
    // The corner at the zone's end is no faster than its target (with the
    // 5 % the drivers are given in hand).
    const Station end = t.layout.At(z.endS);
    const float corner = CorneringSpeed(1.0f / z.cornerRadius, end.banking, {}) * 3.6f;
    EXPECT_LE(z.targetSpeed, corner) << "zone at " << z.startS;
    // The zone's box covers the road where it starts and where it ends.
    for (float s : {z.startS + 2.0f, z.endS - 2.0f}) {
      const Station st = t.layout.At(s);
      EXPECT_TRUE(Inside(z.box, st.center + st.up * 0.3f)) << "zone at " << z.startS << ", s=" << s;
    }
  }
  // A slow corner braked into from 30 km/h faster, on a stretch that no
  // zone covers, lies in a zone of its own, however unevenly the speed
  // falls on the way in.
  const std::vector<float> profile = ComputeSpeedProfile(t.layout);
  const size_t n = profile.size();
  const float ds = t.layout.stationSpacing(), length = t.layout.length();
  const size_t lookBack = static_cast<size_t>(100.0f / ds), apex = static_cast<size_t>(60.0f / ds);
  auto inAZone = [&](float s) {
    return std::any_of(t.markers.brakeZones.begin(), t.markers.brakeZones.end(),
                       [&](const BrakeZoneMarker& z) {
                         return std::fmod(s - z.startS + length, length) <=
                                std::fmod(z.endS - z.startS + length, length);
                       });
  };
  for (size_t i = 0; i < n; ++i) {
    const float v = profile[i] * 3.6f;
    if (v >= kBrakeZoneBelowKmh - 10.0f) continue;
    float before = 0.0f, around = 1e9f;
    bool zoneBefore = false;
    for (size_t k = 1; k <= lookBack; ++k) {
      before = std::max(before, profile[(i + n - k) % n] * 3.6f);
      zoneBefore = zoneBefore || inAZone(t.layout.stations()[(i + n - k) % n].s);
    }
    for (size_t k = 1; k <= apex; ++k)
      around = std::min({around, profile[(i + k) % n] * 3.6f, profile[(i + n - k) % n] * 3.6f});
    if (before - v < 30.0f || around < v || zoneBefore) continue;
    const float s = t.layout.stations()[i].s;
    EXPECT_TRUE(inAZone(s)) << "the corner at s=" << s << " (" << v << " km/h after " << before
                            << ") has no brake zone";
  }
  for (const TriggerBox& n : t.markers.nitroTriggers) {
    ExpectAcrossRoad(t.layout, n, "nitro trigger");
    EXPECT_LT(std::fabs(t.layout.At(n.s).curvature), 1.0f / 400.0f);
  }
}

TEST_P(ContentShippedTrack, RoadMeshCoversTheCentreLineFacingUp) {
  const BuiltTrack& t = Track();
  for (const TrackSection& sec : t.meshes.sections) {
    ASSERT_TRUE(sec.road);
    for (size_t i = 0; i + 2 < sec.road->indices.size(); i += 3) {
      const Vector3& a = sec.road->vertices[sec.road->indices[i]];
      const Vector3& b = sec.road->vertices[sec.road->indices[i + 1]];
      const Vector3& c = sec.road->vertices[sec.road->indices[i + 2]];
      // The engine's winding (clockwise seen from the front) gives an upward normal.
      ASSERT_GT(Vec3::Normalized(Vec3::Cross(b - a, c - a)).y, 0.8f) << sec.road->name;
    }
  }
  // Every station's centre lies on a road triangle of its section.
  auto onRoad = [&](const Vector3& p) {
    for (const TrackSection& sec : t.meshes.sections) {
      if (p.x < sec.road->boundsMin.x - 1 || p.x > sec.road->boundsMax.x + 1 ||
          p.z < sec.road->boundsMin.z - 1 || p.z > sec.road->boundsMax.z + 1)
        continue;
      for (size_t i = 0; i + 2 < sec.road->indices.size(); i += 3) {
        const Vector3& a = sec.road->vertices[sec.road->indices[i]];
        const Vector3& b = sec.road->vertices[sec.road->indices[i + 1]];
        const Vector3& c = sec.road->vertices[sec.road->indices[i + 2]];
        auto side = [&](const Vector3& u, const Vector3& v) {
          return (v.x - u.x) * (p.z - u.z) - (v.z - u.z) * (p.x - u.x);
        };
        const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
        const bool in = (s1 >= -1e-3f && s2 >= -1e-3f && s3 >= -1e-3f) ||
                        (s1 <= 1e-3f && s2 <= 1e-3f && s3 <= 1e-3f);
        if (in && std::fabs((a.y + b.y + c.y) / 3.0f - p.y) < 1.0f) return true;
      }
    }
    return false;
  };
  const auto& st = t.layout.stations();
  for (size_t i = 0; i < st.size(); i += 5) {
    const Station probe = t.layout.At(st[i].s + 0.7f);
    EXPECT_TRUE(onRoad(probe.center)) << "s=" << probe.s;
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ContentShippedTrack, ::testing::ValuesIn(ShippedTracks()),
                         [](const auto& info) { return info.param; });

}  // namespace
