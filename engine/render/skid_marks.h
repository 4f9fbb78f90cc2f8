#pragma once
// Skid mark strips laid on the ground: a ring buffer of quads shared by the
// wheels of a scene. A wheel adds a segment each step it slides and gets
// back the index to continue from, or -1 to start a new strip.
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace engine {

class SkidMarks final : public Behaviour {
  ENGINE_COMPONENT(SkidMarks)
 public:
  int maxMarks = 1024;      // segments kept; the oldest is reused
  float markWidth = 0.25f;  // metres
  float groundOffset = 0.02f;
  float minDistance = 0.1f;  // a new segment needs this much travel

  // Adds a segment from the wheel's previous one (lastIndex, -1 for none) to
  // `position` on a surface with `normal`; intensity 0..1 is the darkness.
  // Returns the index to pass next time.
  int AddSkidMark(const Vector3& position, const Vector3& normal, float intensity, int lastIndex);

  struct Segment {
    Vector3 position;
    Vector3 normal;
    Vector3 tangent;  // across the strip
    float intensity;
    int previous;     // -1 starts a strip
  };
  const std::vector<Segment>& segments() const { return *segments_; }
  // Bumped on every change, so the renderer rebuilds its strip mesh lazily.
  uint64_t version() const { return *version_; }

 private:
  NotCopied<std::vector<Segment>> segments_;
  NotCopied<int> next_;
  NotCopied<uint64_t> version_;
};

}  // namespace engine
