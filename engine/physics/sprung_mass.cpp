#include "engine/physics/sprung_mass.h"

#include <cmath>

namespace engine::physics_detail {

void ComputeSprungMasses(float mass, const Vector2* points, int count, float* out) {
  if (count <= 0) return;
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
    return;
  }
  // Minimum-norm solution of A m = (M, 0, 0) with rows (1, x_i, z_i):
  // m = A^T (A A^T)^-1 b. A small ridge keeps a row of zeros (wheels all on
  // one line through the centre) from making the system singular.
  double g[3][3] = {};
  for (int i = 0; i < count; ++i) {
    const double r[3] = {1.0, points[i].x, points[i].y};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) g[a][b] += r[a] * r[b];
  }
  const double ridge = 1e-9 * (g[0][0] + g[1][1] + g[2][2]) + 1e-12;
  for (int a = 0; a < 3; ++a) g[a][a] += ridge;
  // Solve g λ = (M, 0, 0) by Cramer's rule on the symmetric 3x3.
  const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                     g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                     g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
  double lambda[3] = {0.0, 0.0, 0.0};
  if (std::abs(det) > 1e-30) {
    // First column of the inverse, times M.
    lambda[0] = (g[1][1] * g[2][2] - g[1][2] * g[2][1]) / det * mass;
    lambda[1] = -(g[1][0] * g[2][2] - g[1][2] * g[2][0]) / det * mass;
    lambda[2] = (g[1][0] * g[2][1] - g[1][1] * g[2][0]) / det * mass;
  }
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const double m = lambda[0] + lambda[1] * points[i].x + lambda[2] * points[i].y;
    out[i] = m > 0.0 && std::isfinite(m) ? static_cast<float>(m) : 0.0f;
    sum += out[i];
  }
  for (int i = 0; i < count; ++i)
    out[i] =
        sum > 0.0 ? static_cast<float>(out[i] * (mass / sum)) : mass / static_cast<float>(count);
}

}  // namespace engine::physics_detail
