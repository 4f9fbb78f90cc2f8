#pragma once
// Two boxes seen from the second one's axes (private to the physics
// module): the common start of the 15-axis box-against-box tests.
#include <LinearMath/btVector3.h>

#include <cmath>

namespace engine::physics_detail {

struct BoxPairAxes {
  btScalar r[3][3];    // r[i][j] = b_i . a_j
  btScalar abs[3][3];  // |r|, nudged up so near-parallel edges never give a zero cross product
  btScalar t[3];       // the first centre from the second, along b_i

  // `a` and `b` are the boxes' unit axes, `ca` and `cb` their centres.
  BoxPairAxes(const btVector3& ca, const btVector3 a[3], const btVector3& cb,
              const btVector3 b[3]) {
    constexpr btScalar kParallel = btScalar(1e-6);
    const btVector3 d = ca - cb;
    for (int i = 0; i < 3; ++i) {
      t[i] = b[i].dot(d);
      for (int j = 0; j < 3; ++j) {
        r[i][j] = b[i].dot(a[j]);
        abs[i][j] = std::abs(r[i][j]) + kParallel;
      }
    }
  }
};

}  // namespace engine::physics_detail
