// Test fixture of the quadrilateral patch tests: the irregular patch of
// five quadrilaterals in a 0.24 x 0.12 rectangle, the solution for the
// interior DOFs with the others held, and the membrane and bending states
// of the patch as grid displacements.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/MATMUL.h"

namespace patchtest {

// Corners G1..G4 of the rectangle, then the four interior grids.
inline constexpr double XY[8][2] = {{0, 0},       {0.24, 0},    {0.24, 0.12}, {0, 0.12},
                                    {0.04, 0.02}, {0.18, 0.03}, {0.16, 0.08}, {0.08, 0.08}};
inline const std::vector<std::array<int, 4>> QUADS = {
    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};

// Solves K u = 0 (K of order n by columns) for the DOFs `free`, the others
// held at u.
inline void solve_free(const std::vector<double>& k, int n, const std::vector<int>& free, std::vector<double>& u) {
  const int nf = static_cast<int>(free.size());
  std::vector<double> a(nf * nf), b(nf, 0.0);
  std::vector<bool> isfree(n, false);
  for (int f : free) isfree[f] = true;
  for (int j = 0; j < nf; ++j)
    for (int i = 0; i < nf; ++i) a[nf * j + i] = k[n * free[j] + free[i]];
  for (int i = 0; i < nf; ++i)
    for (int j = 0; j < n; ++j)
      if (!isfree[j]) b[i] -= k[n * j + free[i]] * u[j];
  double det = 0;
  zek::GAUSSR(a.data(), b.data(), det, nf, nf, 1, 1);
  ASSERT_NE(det, 0.0);
  for (int i = 0; i < nf; ++i) u[free[i]] = b[i];
}

// u = 1E-3 (x + y/2), v = 1E-3 (y + x/2): strains 1E-3, 1E-3, 1E-3.
inline void membrane(double x, double y, double* u) {
  u[0] = 1e-3 * (x + y / 2), u[1] = 1e-3 * (y + x / 2);
  u[2] = u[3] = u[4] = u[5] = 0.0;
}
// w = 1E-3 (1 + x + y + x^2 + xy + y^2) / 2 and its rotations: curvatures
// -1E-3, -1E-3, -1E-3.
inline void bending(double x, double y, double* u) {
  u[0] = u[1] = u[5] = 0.0;
  u[2] = 1e-3 * (1 + x + y + x * x + x * y + y * y) / 2;
  u[3] = 1e-3 * (1 + x + 2 * y) / 2;   // dw/dy
  u[4] = -1e-3 * (1 + 2 * x + y) / 2;  // -dw/dx
}

}  // namespace patchtest
