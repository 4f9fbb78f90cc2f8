/*
 * Looks a value up on straight lines between keys, which the constructor sorts once so that
 * Evaluate can scan them in time order.
 */
#include "vehicles/car/torque_curve.h"

#include <algorithm>

TorqueCurve::TorqueCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float TorqueCurve::Evaluate(float time) const {
  if (keys_.empty()) return 1.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (time >= keys_.back().time) return keys_.back().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const CurveKey& b = keys_[i];
    if (time <= b.time) {
      const CurveKey& a = keys_[i - 1];
      const float span = b.time - a.time;
      if (span <= 0.0f) return b.value;
      // Keys (0, 1.0) and (100, 0.5) at time 50 give 1.0 - 0.5 × 0.5 = 0.75.
      return a.value + (b.value - a.value) * ((time - a.time) / span);
    }
  }
  return keys_.back().value;
}
