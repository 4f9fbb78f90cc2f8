#pragma once
// The gear tables of the automatic gearbox, derived from the top speed
// (km/h), the number of forward gears and the shift threshold (fraction of
// top speed at which the shift points are spread).
#include <vector>

#include "vehicles/car/torque_curve.h"

// Top speed of each gear: maxspeed × 1.1 × (i + 1) / totalGears.
std::vector<float> MaxSpeedForGears(float maxspeed, int totalGears);
// Up-shift speeds (one fewer than gears): maxspeed × threshold × (i + 1) / totalGears.
std::vector<float> TargetSpeedsForGears(float maxspeed, float gearShiftingThreshold,
                                        int totalGears);
// One torque curve per gear: first gear pulls hard to a fifth of its top
// and fades to 0 at it; higher gears start weaker, hold 0.15 at their share
// of top speed and fall to -3 (engine braking) at twice that.
std::vector<TorqueCurve> BuildTorqueCurves(float maxspeed, int totalGears);
// Up-shift speed of the first gear, for the clutch: the table's entry, or
// for a single-gear car the formula's value maxspeed × threshold.
float FirstGearShiftSpeed(const std::vector<float>& targetSpeedForGear, float maxspeed,
                          float gearShiftingThreshold);
