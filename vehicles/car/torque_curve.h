#pragma once
// A torque multiplier over wheel speed (km/h on the scale of the vehicle's
// `speed`): straight lines between keys, the end values held beyond the
// first and last key. An empty curve gives 1.
#include <vector>

struct CurveKey {
  float time;
  float value;
  bool operator==(const CurveKey&) const = default;
};

class TorqueCurve {
 public:
  TorqueCurve() = default;
  // Keys in any order; they are sorted by time (stable for equal times).
  explicit TorqueCurve(std::vector<CurveKey> keys);

  float Evaluate(float time) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool operator==(const TorqueCurve&) const = default;

 private:
  std::vector<CurveKey> keys_;
};
