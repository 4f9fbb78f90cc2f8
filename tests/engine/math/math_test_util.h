#pragma once
// Comparisons for vectors and rotations in the math tests.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"

namespace engine::testing {

inline ::testing::AssertionResult VecNear(const Vector3& actual, const Vector3& expected,
                                          float tolerance = 1e-5f) {
  if (Vec3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q count as equal), within `degrees`.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float degrees = 0.01f) {
  const float angle = Quat::Angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace engine::testing
