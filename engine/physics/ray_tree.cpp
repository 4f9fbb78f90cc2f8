/*
 * Builds a bounding box tree over a triangle mesh once, in the constructor, and then answers ray
 * casts by walking it. The build sorts small per-triangle records in place while it appends nodes
 * and leaves, then lays the triangles out in leaf order so that a leaf is just a start and a
 * count. A cast keeps its own stack, goes into nearer boxes first, and lets the receiver of each
 * hit set how far along the ray the search still goes. A cast changes neither nodes nor triangles.
 */
#include "engine/physics/ray_tree.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/triangle_rays.h"

namespace engine::physics_detail {
namespace {

constexpr uint32_t kLeafSize = 4;
constexpr int kBins = 12;
// Past this depth a node is split at its median, which keeps the walk's
// stack bounded: a median split halves the count, so at most 32 more levels
// follow, and the walk holds at most one entry per level plus one.
constexpr int kMedianDepth = 24;
constexpr int kStackSize = 64;
static_assert(kMedianDepth + 32 + 2 <= kStackSize);
// Boxes grow by this much so rounding in the box test never hides a
// triangle that the exact test would hit.
constexpr float kBoxSlack = 1e-3f;  // m
// Stands in for 1/0 on an axis the ray does not move along. Being finite, it turns an origin
// exactly on a face into 0, not NaN. For a box from -1 to 1, origin 0 gives -1e30..1e30, no limit
// at all, while origin 3 gives two large negative values and so a miss.
constexpr float kNoDirection = 1e30f;

// Starts inside out, so the first Grow takes over the given bounds and growing by an empty box
// changes nothing.
struct Box {
  float lo[3] = {1e30f, 1e30f, 1e30f};
  float hi[3] = {-1e30f, -1e30f, -1e30f};
  void Grow(const float* l, const float* h) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], l[k]);
      hi[k] = std::max(hi[k], h[k]);
    }
  }
  void Grow(const float* p) { Grow(p, p); }
  // Half the surface area, enough because costs are only compared with each other. An empty box
  // counts as 0; without the test its negative sides would multiply to a huge positive area.
  float Area() const {
    const float x = hi[0] - lo[0], y = hi[1] - lo[1], z = hi[2] - lo[2];
    return x < 0.0f ? 0.0f : x * y + y * z + z * x;
  }
};

}  // namespace

struct RayTree::Item {
  float lo[3], hi[3], centre[3];
  int triangle;
};

// Every index must name a vertex with all three floats in `vertices`. One or two indices left over
// at the end are ignored.
RayTree::RayTree(const std::vector<float>& vertices, const std::vector<int>& indices) {
  const size_t count = indices.size() / 3;
  std::vector<Item> items;
  items.reserve(count);
  std::vector<Triangle> source;
  source.reserve(count);
  for (size_t t = 0; t < count; ++t) {
    btVector3 v[3];
    Item item;
    for (int k = 0; k < 3; ++k) {
      const size_t i = static_cast<size_t>(indices[3 * t + static_cast<size_t>(k)]) * 3;
      v[k] = btVector3(vertices[i], vertices[i + 1], vertices[i + 2]);
    }
    for (int k = 0; k < 3; ++k) {
      item.lo[k] = std::min({v[0][k], v[1][k], v[2][k]});
      item.hi[k] = std::max({v[0][k], v[1][k], v[2][k]});
      item.centre[k] = 0.5f * (item.lo[k] + item.hi[k]);
    }
    item.triangle = static_cast<int>(t);
    items.push_back(item);
    source.push_back({v[0], v[1], v[2], static_cast<int>(t)});
  }
  triangles_.reserve(count);
  nodes_.reserve(2 * count / kLeafSize + 1);
  nodes_.emplace_back();
  if (count == 0) {
    // Count 0 otherwise marks an inner node, so Cast must return on an empty triangle list before
    // it reads this one.
    nodes_[0] = Node{{0, 0, 0}, 0, {-1, -1, -1}, 0};
    return;
  }
  // Build fills triangles_ with indices; the vertices follow in leaf order.
  BuildInto(0, items, 0, static_cast<uint32_t>(count), 0);
  std::vector<Triangle> ordered;
  ordered.reserve(count);
  for (const Triangle& t : triangles_) ordered.push_back(source[static_cast<size_t>(t.index)]);
  triangles_ = std::move(ordered);
}

// Fills the already allocated nodes_[slot] with the subtree for items[begin, end), reordering only
// that range. The range is never empty: the constructor returns early for no triangles, and both
// halves of a split hold something.
void RayTree::BuildInto(uint32_t slot, std::vector<Item>& items, uint32_t begin, uint32_t end,
                        int depth) {
  Box bounds, centres;
  for (uint32_t i = begin; i < end; ++i) {
    bounds.Grow(items[i].lo, items[i].hi);
    centres.Grow(items[i].centre);
  }
  // Kept as a local and stored by index, since appending children can move the storage of nodes_.
  Node node;
  for (int k = 0; k < 3; ++k) {
    node.lo[k] = bounds.lo[k] - kBoxSlack;
    node.hi[k] = bounds.hi[k] + kBoxSlack;
  }
  const uint32_t n = end - begin;
  auto makeLeaf = [&] {
    node.first = static_cast<uint32_t>(triangles_.size());
    node.count = n;
    for (uint32_t i = begin; i < end; ++i)
      triangles_.push_back({btVector3(), btVector3(), btVector3(), items[i].triangle});
    nodes_[slot] = node;
  };
  if (n <= kLeafSize) return makeLeaf();

  // The split: binned surface-area cost on each axis, or the median.
  int axis = -1;
  float splitAt = 0.0f;
  if (depth < kMedianDepth) {
    // The cost of not splitting at all; a plane must be strictly cheaper to be chosen.
    float best = static_cast<float>(n) * bounds.Area();
    for (int k = 0; k < 3; ++k) {
      const float extent = centres.hi[k] - centres.lo[k];
      if (!(extent > 1e-6f)) continue;
      Box bins[kBins];
      uint32_t counts[kBins] = {};
      const float scale = static_cast<float>(kBins) / extent;
      for (uint32_t i = begin; i < end; ++i) {
        // With centres from 0 to 6 the scale is 2: centre 2.5 falls in bin 5, and centre 6 gives
        // 12, which is pulled back to the last bin, 11.
        const int b = std::min(kBins - 1, static_cast<int>((items[i].centre[k] - centres.lo[k]) * scale));
        bins[b].Grow(items[i].lo, items[i].hi);
        ++counts[b];
      }
      float rightArea[kBins];
      uint32_t rightCount[kBins];
      Box acc;
      uint32_t accCount = 0;
      // Sums from the right first, so entry b covers bins b to the last and each plane below is
      // priced in one pass. Entry 0 is neither set nor read.
      for (int b = kBins - 1; b > 0; --b) {
        acc.Grow(bins[b].lo, bins[b].hi);
        accCount += counts[b];
        rightArea[b] = acc.Area();
        rightCount[b] = accCount;
      }
      Box left;
      uint32_t leftCount = 0;
      for (int b = 0; b < kBins - 1; ++b) {
        left.Grow(bins[b].lo, bins[b].hi);
        leftCount += counts[b];
        if (leftCount == 0 || rightCount[b + 1] == 0) continue;
        const float cost = static_cast<float>(leftCount) * left.Area() +
                           static_cast<float>(rightCount[b + 1]) * rightArea[b + 1];
        if (cost < best) {
          best = cost;
          axis = k;
          splitAt = centres.lo[k] + static_cast<float>(b + 1) / scale;
        }
      }
    }
  }
  uint32_t mid = begin;
  if (axis >= 0) {
    auto it = std::partition(items.begin() + begin, items.begin() + end,
                             [&](const Item& i) { return i.centre[axis] < splitAt; });
    mid = static_cast<uint32_t>(it - items.begin());
  }
  if (mid == begin || mid == end) {
    // Up to 16 triangles that no plane separates at a gain stay together as one leaf; larger
    // groups are halved regardless.
    if (depth < kMedianDepth && axis < 0 && n <= 4 * kLeafSize) return makeLeaf();
    int longest = 0;
    for (int k = 1; k < 3; ++k)
      if (centres.hi[k] - centres.lo[k] > centres.hi[longest] - centres.lo[longest]) longest = k;
    // Splits by count, so it works even when all centres coincide: 17 triangles become 8 and 9.
    mid = begin + n / 2;
    std::nth_element(items.begin() + begin, items.begin() + mid, items.begin() + end,
                     [&](const Item& a, const Item& b) { return a.centre[longest] < b.centre[longest]; });
  }
  // Both children are allocated side by side before either is built, so the parent stores only the
  // left index and the right is one more.
  const uint32_t left = static_cast<uint32_t>(nodes_.size());
  nodes_.emplace_back();
  nodes_.emplace_back();
  node.first = left;
  node.count = 0;
  nodes_[slot] = node;
  BuildInto(left, items, begin, mid, depth + 1);
  BuildInto(left + 1, items, mid, end, depth + 1);
}

void RayTree::Cast(const btVector3& from, const btVector3& to, float limit, unsigned flags,
                   Hits& hits) const {
  if (triangles_.empty()) return;
  // Left unnormalised, so box entries come out as fractions of from..to and compare directly with
  // `limit`.
  const btVector3 dir = to - from;
  float inv[3], origin[3];
  for (int k = 0; k < 3; ++k) {
    inv[k] = dir[k] != 0.0f ? 1.0f / dir[k] : kNoDirection;
    origin[k] = from[k];
  }
  // Where the ray enters the node's box, or false when it misses it before
  // `limit`.
  auto enter = [&](const Node& node, float& t) {
    // Starting at 0 rejects boxes behind the origin and gives entry 0 when the ray starts inside.
    float near = 0.0f, far = limit;
    for (int k = 0; k < 3; ++k) {
      float t0 = (node.lo[k] - origin[k]) * inv[k];
      float t1 = (node.hi[k] - origin[k]) * inv[k];
      if (t0 > t1) std::swap(t0, t1);
      near = std::max(near, t0);
      far = std::min(far, t1);
    }
    t = near;
    return near <= far;
  };

  std::array<std::pair<uint32_t, float>, kStackSize> stack;
  int top = 0;
  float t;
  if (!enter(nodes_[0], t)) return;
  stack[top++] = {0, t};
  while (top > 0) {
    const auto [index, entry] = stack[--top];
    // A hit found since this node was pushed may have lowered the limit: with children entered at
    // 0.2 and 0.6, a hit at 0.4 in the first drops the second here.
    if (entry > limit) continue;
    const Node& node = nodes_[index];
    if (node.count == 0) {
      float tl, tr;
      const bool hitLeft = enter(nodes_[node.first], tl);
      const bool hitRight = enter(nodes_[node.first + 1], tr);
      if (hitLeft && hitRight) {
        // The nearer child is walked first.
        if (tl <= tr) {
          stack[top++] = {node.first + 1, tr};
          stack[top++] = {node.first, tl};
        } else {
          stack[top++] = {node.first, tl};
          stack[top++] = {node.first + 1, tr};
        }
      } else if (hitLeft) {
        stack[top++] = {node.first, tl};
      } else if (hitRight) {
        stack[top++] = {node.first + 1, tr};
      }
      continue;
    }
    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
      const Triangle& tri = triangles_[i];
      float fraction;
      btVector3 normal;
      if (!BulletRayHitsTriangle(from, to, tri.a, tri.b, tri.c, flags, limit, fraction, normal))
        continue;
      // The receiver's answer becomes the new limit for the remaining triangles and boxes, so
      // returning the hit's fraction narrows the search to nearer hits.
      limit = hits.Hit(tri.index, fraction, normal);
    }
  }
}

}  // namespace engine::physics_detail
