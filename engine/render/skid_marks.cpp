/*
 * Lays skid strips into a ring of segments, with two parallel arrays holding each slot's follower
 * and the lap it was written in. A wheel passes back the index it last received, which is decoded
 * and checked before the new segment is joined to the old one. Reusing a slot first cuts its links
 * in both directions, so no strip runs through a foreign segment. Changes to the ring raise the
 * version, which tells the renderer to rebuild.
 */
#include "engine/render/skid_marks.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/render/render_registry.h"

namespace engine {

int SkidMarks::AddSkidMark(const Vector3& position, const Vector3& normal, float intensity,
                           int lastIndex) {
  auto& segs = *segments_;
  auto& follow = *continuedBy_;
  auto& wraps = *slotWrap_;
  const int capacity = std::max(1, maxMarks);
  const Vector3 unit = Vec3::Normalized(normal);
  const Vector3 n = unit == Vec3::zero ? Vec3::up : unit;
  const Vector3 point = position + n * groundOffset;

  // The wheel's last segment, if it is still the one the wheel laid.
  int last = -1;
  // The index packs slot and lap: with a capacity of 1024, 2053 means slot 5 on lap 2. A different
  // lap means the slot has been reused, and an existing follower means the strip already continues
  // elsewhere.
  if (lastIndex >= 0) {
    const int slot = lastIndex % capacity;
    const int wrap = lastIndex / capacity;
    if (slot < static_cast<int>(segs.size()) && wraps[static_cast<size_t>(slot)] == wrap &&
        follow[static_cast<size_t>(slot)] == -1) {
      const float d = Vec3::Distance(segs[static_cast<size_t>(slot)].position, point);
      // Returning the old index keeps measuring from the same segment, so slow travel adds up
      // until it reaches minDistance.
      if (d < minDistance) return lastIndex;
      if (d <= kMaxJoinDistance) last = slot;
    }
  }

  // Take the next slot of the ring, unlinking whatever used it.
  int slot = *next_;
  if (slot >= capacity) {
    slot = 0;
    ++*wrap_;
  }
  *next_ = slot + 1;
  if (slot >= static_cast<int>(segs.size())) {
    segs.resize(static_cast<size_t>(slot) + 1);
    follow.resize(static_cast<size_t>(slot) + 1, -1);
    wraps.resize(static_cast<size_t>(slot) + 1, 0);
  } else {
    // The follower link is cleared only if it still points here; the segment after this one
    // becomes the start of its strip.
    const Segment& old = segs[static_cast<size_t>(slot)];
    if (old.previous >= 0 && follow[static_cast<size_t>(old.previous)] == slot)
      follow[static_cast<size_t>(old.previous)] = -1;
    if (const int after = follow[static_cast<size_t>(slot)]; after >= 0)
      segs[static_cast<size_t>(after)].previous = -1;
  }
  // The slot just taken can be the wheel's own last segment, as with a capacity of 1; joining
  // would link it to itself.
  if (last == slot) last = -1;

  Segment seg;
  seg.position = point;
  seg.normal = n;
  seg.intensity = Mathf::Clamp01(intensity);
  seg.previous = last;
  seg.tangent = Vec3::zero;
  if (last >= 0) {
    Segment& prev = segs[static_cast<size_t>(last)];
    seg.tangent = Vec3::Normalized(Vec3::Cross(n, point - prev.position));
    // The cross product is zero when the wheel moved only along the normal, so the previous
    // direction is kept.
    if (seg.tangent == Vec3::zero) seg.tangent = prev.tangent;
    // The first segment of a strip takes the direction of the second.
    if (prev.tangent == Vec3::zero) prev.tangent = seg.tangent;
    follow[static_cast<size_t>(last)] = slot;
  }
  segs[static_cast<size_t>(slot)] = seg;
  follow[static_cast<size_t>(slot)] = -1;
  wraps[static_cast<size_t>(slot)] = *wrap_;
  ++*version_;
  return slot + capacity * *wrap_;
}

void SkidMarks::Clear() {
  segments_->clear();
  continuedBy_->clear();
  slotWrap_->clear();
  *next_ = 0;
  *wrap_ = 0;
  ++*version_;
}

void SkidMarks::OnEnable() { RenderRegistry::SkidMarkLists().Add(this); }
void SkidMarks::OnDisable() { RenderRegistry::SkidMarkLists().Remove(this); }

}  // namespace engine
