// Test fixture of the quadrilateral patch tests: the irregular patch of
// five quadrilaterals in a 0.24 x 0.12 rectangle, the solution for the
// interior DOFs with the others held, and the membrane and bending states
// of the patch as grid displacements.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "common/MATMUL.h"
#include "elements/shell/shellgrids.h"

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

// Directions of the rigid motions that the shell tests try.
inline constexpr double ZERO3[3] = {0, 0, 0};
inline constexpr double DIRS[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -0.5, 0.8}, {1, 1, 0}, {0, 0.2, -1}};

// The consistent mass MM (24 x 24) of the quadrilateral of grids IX in G:
// the kinetic measure u' MM u of a unit rigid translation along each of
// the NDIR directions is WANT, and the rotations carry no mass.
inline void expect_translation_mass(const std::vector<double>& mm, const shelltest::GridSet& g, const int* ix,
                                    const double (*dirs)[3], int ndir, double want) {
  for (int k = 0; k < ndir; ++k) {
    const double* d = dirs[k];
    const double n = std::sqrt(zek::DOTP(d, d, 3));
    const double du[3] = {d[0] / n, d[1] / n, d[2] / n};
    const std::vector<double> r = g.rigid(ix, 4, du, ZERO3);
    double e = 0;
    for (int j = 0; j < 24; ++j)
      for (int i = 0; i < 24; ++i) e += r[i] * mm[24 * j + i] * r[j];
    EXPECT_NEAR(e, want, 1e-12 * want) << "direction " << k;
  }
  for (int q = 0; q < 4; ++q)
    for (int c = 3; c < 6; ++c) EXPECT_EQ(mm[24 * (6 * q + c) + 6 * q + c], 0.0);
}

// The 24 x 24 element matrix A with its lower triangle from the upper one.
inline std::vector<double> full_matrix(const double* a) {
  std::vector<double> k(a, a + 576);
  zek::SYMMAT(k.data(), 24, 24);
  return k;
}

// K u = PT for the free thermal expansion u = alpha (P - P1) of the NN grids
// IX of G (basic displacement systems): K of order 6 NN, PT the thermal load
// per degree in element axes, EAXEST to basic.
inline void expect_free_expansion_load(const shelltest::GridSet& g, const int* ix, int nn, double alpha,
                                       const std::vector<double>& k, const double* eaxest, const double* pt,
                                       double tol) {
  const int nd = 6 * nn;
  std::vector<double> u(nd, 0.0);
  for (int n = 0; n < nn; ++n) {
    const int q = ix[n] - 1;
    u[6 * n] = alpha * (g.x[q] - g.x[0]);
    u[6 * n + 1] = alpha * (g.y[q] - g.y[0]);
    u[6 * n + 2] = alpha * (g.z[q] - g.z[0]);
  }
  for (int n = 0; n < nn; ++n)
    for (int h = 0; h < 2; ++h) {
      double basic[3];
      zek::MATVEC(eaxest, pt + 6 * n + 3 * h, basic, 3, 3);
      for (int i = 0; i < 3; ++i) {
        double f = 0;
        for (int j = 0; j < nd; ++j) f += k[nd * j + 6 * n + 3 * h + i] * u[j];
        EXPECT_NEAR(basic[i], f, tol) << n << " " << h << " " << i;
      }
    }
  EXPECT_GT(std::fabs(pt[0]) + std::fabs(pt[1]), 0.0);
}

}  // namespace patchtest
