#pragma once
// Skid mark strips laid on the ground: a ring buffer of quads shared by the
// wheels of a scene. A wheel adds a segment each step it slides and gets
// back the index to continue from, or -1 to start a new strip. When the ring
// wraps, a strip whose start is reused simply begins later; a wheel whose
// last segment was reused (or that jumped more than kMaxJoinDistance) starts
// a new strip instead of drawing a band across another wheel's marks.
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

class SkidMarks final : public Behaviour {
  ENGINE_COMPONENT(SkidMarks)
 public:
  static constexpr float kMaxJoinDistance = 3.0f;  // metres

  int maxMarks = 1024;      // segments kept; the oldest is reused
  float markWidth = 0.25f;  // metres
  float groundOffset = 0.02f;
  float minDistance = 0.1f;  // a new segment needs this much travel

  // Adds a segment from the wheel's previous one (lastIndex, -1 for none) to
  // `position` on a surface with `normal`; intensity 0..1 is the darkness.
  // Returns the index to pass next time: the segment's slot while the ring
  // has not wrapped, an opaque number after that (slot + maxMarks × wraps).
  int AddSkidMark(const Vector3& position, const Vector3& normal, float intensity, int lastIndex);

  struct Segment {
    Vector3 position;
    Vector3 normal;
    Vector3 tangent;  // unit vector across the strip
    float intensity;
    int previous;  // -1 starts a strip
  };
  // Removes every mark.
  void Clear();
  const std::vector<Segment>& segments() const { return *segments_; }
  // Bumped on every change, so the renderer rebuilds its strip mesh lazily.
  uint64_t version() const { return *version_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  NotCopied<std::vector<Segment>> segments_;
  NotCopied<std::vector<int>> continuedBy_;  // slot of the segment that follows, -1
  NotCopied<std::vector<int>> slotWrap_;     // ring lap in which each slot was written
  NotCopied<int> wrap_;
  NotCopied<int> next_;
  NotCopied<uint64_t> version_;
};

}  // namespace engine
