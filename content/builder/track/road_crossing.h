#pragma once
// Finds where the road's footprint (road, kerbs, margins, barriers) runs
// into another part of itself. Two parts may overlap in plan only as a
// bridge: the upper one flagged as a bridge deck and at least
// kBridgeClearance above the lower one. Neighbouring stations along the
// road are not compared (within pi times the half-width, which a curve no
// tighter than the road's footprint never folds back into).
#include <optional>
#include <vector>

#include "content/builder/track/track_layout.h"

namespace content {

struct RoadCrossing {
  size_t stationA = 0;
  size_t stationB = 0;
  float verticalGap = 0.0f;
};

std::optional<RoadCrossing> FindUnbridgedCrossing(const std::vector<Station>& stations,
                                                  const std::vector<float>& halfWidths,
                                                  float lapLength);

}  // namespace content
