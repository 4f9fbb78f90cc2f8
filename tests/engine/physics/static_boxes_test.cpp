// The grid of static boxes against a plain scan of every box: a field of
// boxes of mixed sizes and layers (some far larger than a cell, one not
// finite) and random segments and query boxes. Cast must visit exactly the
// boxes the segment meets on the mask, each once, and with a nearest hit
// known it may stop early but never before a box the segment enters
// sooner; Overlap must give exactly the boxes that meet.
#include "engine/physics/static_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using engine::physics_detail::StaticBoxes;

struct Field {
  std::vector<btCollisionObject> objects;
  struct Box {
    btVector3 lo, hi;
    uint32_t layers;
  };
  std::vector<Box> boxes;  // as given, grown by the grid's pad
  StaticBoxes grid;

  explicit Field(int count) : objects(static_cast<size_t>(count) + 1) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-400.0f, 400.0f), size(0.2f, 12.0f);
    for (int i = 0; i < count; ++i) {
      const btVector3 c(place(rng), place(rng) * 0.05f, place(rng));
      btVector3 h(size(rng), size(rng) * 0.3f, size(rng));
      if (i % 50 == 0) h.setX(600.0f);  // a long wall over many cells
      Add(i, c - h, c + h, 1u << (i % 3));
    }
    const float inf = std::numeric_limits<float>::infinity();
    Add(count, btVector3(-inf, -1, -inf), btVector3(inf, 1, inf), 1u << 2);
    grid.Build();
  }
  void Add(int i, const btVector3& lo, const btVector3& hi, uint32_t layers) {
    const btVector3 pad(StaticBoxes::kPad, StaticBoxes::kPad, StaticBoxes::kPad);
    boxes.push_back({lo - pad, hi + pad, layers});
    grid.Add(&objects[static_cast<size_t>(i)], lo, hi, layers);
  }
  int IndexOf(const btCollisionObject* o) const { return static_cast<int>(o - objects.data()); }

  // Where the segment enters the box (0..1), or a negative number.
  static float Entry(const btVector3& from, const btVector3& to, const Box& b) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int k = 0; k < 3; ++k) {
      const float d = to[k] - from[k];
      if (d == 0.0f) {
        if (from[k] < b.lo[k] || from[k] > b.hi[k]) return -1.0f;
        continue;
      }
      float a = (b.lo[k] - from[k]) / d, c = (b.hi[k] - from[k]) / d;
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a);
      t1 = std::min(t1, c);
      if (t0 > t1) return -1.0f;
    }
    return t0;
  }
};

TEST(StaticBoxes, CastVisitsEveryBoxTheSegmentMeetsOnce) {
  Field field(600);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> place(-450.0f, 450.0f), len(-60.0f, 60.0f);
  for (int r = 0; r < 2000; ++r) {
    const btVector3 from(place(rng), place(rng) * 0.02f, place(rng));
    // Some rays straight down or along an axis (a zero direction part).
    btVector3 d(len(rng), len(rng) * 0.1f, len(rng));
    if (r % 7 == 0) d = btVector3(0, -20, 0);
    if (r % 11 == 0) d.setZ(0);
    const btVector3 to = from + d;
    const uint32_t mask = 1u + static_cast<uint32_t>(r % 7);
    std::map<int, int> visits;
    field.grid.Cast(
        from, to, mask, [] { return 1.0f; },
        [&](const btCollisionObject* o) { ++visits[field.IndexOf(o)]; });
    std::set<int> expected;
    for (size_t i = 0; i < field.boxes.size(); ++i)
      if ((field.boxes[i].layers & mask) && Field::Entry(from, to, field.boxes[i]) >= 0.0f)
        expected.insert(static_cast<int>(i));
    std::set<int> got;
    for (const auto& [i, n] : visits) {
      EXPECT_EQ(n, 1) << "box " << i << " visited more than once, ray " << r;
      got.insert(i);
    }
    ASSERT_EQ(got, expected) << "ray " << r;
  }
}

TEST(StaticBoxes, CastStopsOnlyPastTheNearestHit) {
  Field field(600);
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> place(-450.0f, 450.0f), len(-80.0f, 80.0f);
  for (int r = 0; r < 2000; ++r) {
    const btVector3 from(place(rng), 0.0f, place(rng));
    const btVector3 to = from + btVector3(len(rng), 0.5f, len(rng));
    // The first box visited counts as hit where the segment enters it
    // (the layers without the endless box, which every ray starts in).
    constexpr uint32_t kMask = 1u | 2u;
    float closest = 1.0f;
    std::set<int> got;
    field.grid.Cast(
        from, to, kMask, [&] { return closest; },
        [&](const btCollisionObject* o) {
          const int i = field.IndexOf(o);
          got.insert(i);
          closest = std::min(closest, Field::Entry(from, to, field.boxes[static_cast<size_t>(i)]));
        });
    for (size_t i = 0; i < field.boxes.size(); ++i) {
      const float entry = Field::Entry(from, to, field.boxes[i]);
      if ((field.boxes[i].layers & kMask) && entry >= 0.0f && entry < closest) {
        EXPECT_TRUE(got.count(static_cast<int>(i))) << "box " << i << " skipped, ray " << r;
      }
    }
  }
}

TEST(StaticBoxes, OverlapGivesTheBoxesThatMeet) {
  Field field(600);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> place(-450.0f, 450.0f), size(0.1f, 30.0f);
  for (int q = 0; q < 2000; ++q) {
    const btVector3 c(place(rng), place(rng) * 0.02f, place(rng));
    const btVector3 h(size(rng), size(rng), size(rng));
    const uint32_t mask = 1u + static_cast<uint32_t>(q % 7);
    std::multiset<int> got;
    field.grid.Overlap(c - h, c + h, mask,
                       [&](const btCollisionObject* o) { got.insert(field.IndexOf(o)); });
    std::multiset<int> expected;
    for (size_t i = 0; i < field.boxes.size(); ++i) {
      const Field::Box& b = field.boxes[i];
      const btVector3 lo = c - h, hi = c + h;
      if ((b.layers & mask) && b.lo.x() <= hi.x() && lo.x() <= b.hi.x() && b.lo.y() <= hi.y() &&
          lo.y() <= b.hi.y() && b.lo.z() <= hi.z() && lo.z() <= b.hi.z())
        expected.insert(static_cast<int>(i));
    }
    ASSERT_EQ(got, expected) << "query " << q;
  }
}

}  // namespace
