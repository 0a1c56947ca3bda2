// The layered-shell frequency items against the thin-plate closed forms:
// bending stresses -+6M/t^2, the offset acting on the membrane strains
// only, QUAD4's transverse shear forces, and the degenerate sections.
#include "dynamics/FSTRES15.h"

#include <gtest/gtest.h>

#include <complex>

namespace zek {
namespace {

using C = std::complex<double>;
constexpr double TOL = 1e-12;

// Isotropic section [A 0; 0 D] (K x K) of a plate E, nu, t, with a
// transverse shear block G t in 7..8 when K = 8.
void plate(double E, double nu, double t, int K, double* d) {
  for (int i = 0; i < K * K; ++i) d[i] = 0.0;
  const double a = E * t / (1 - nu * nu), b = E * t * t * t / (12 * (1 - nu * nu));
  auto at = [&](int i, int j) -> double& { return d[K * (j - 1) + (i - 1)]; };
  for (int o : {0, 3}) {
    const double s = o == 0 ? a : b;
    at(o + 1, o + 1) = at(o + 2, o + 2) = s;
    at(o + 1, o + 2) = at(o + 2, o + 1) = nu * s;
    at(o + 3, o + 3) = s * (1 - nu) / 2;
  }
  if (K == 8) at(7, 7) = at(8, 8) = E / (2 * (1 + nu)) * t;
}

void expect_near(C got, C want, const char* what) {
  EXPECT_NEAR(got.real(), want.real(), TOL * (1 + std::abs(want))) << what;
  EXPECT_NEAR(got.imag(), want.imag(), TOL * (1 + std::abs(want))) << what;
}

TEST(FSTRES15, UnitMomentGivesSixMOverTSquaredAtTheSurfaces) {
  // T = 0.1, R = 1, N = 0, M = (1, 0): -600 at the top, 0 in the middle,
  // +600 at the bottom.  A unit bending section and a curvature of -1 give
  // that moment after the sign change.
  double d[36] = {};
  d[21] = 1.0;  // (4, 4)
  C e[6] = {{}, {}, {}, {-1.0, 0.0}, {}, {}};
  C item[30] = {};
  layered_frequency_items(d, 6, 0.1, 0.0, 1.0, e, item);
  expect_near(item[8], 1.0, "Mx");
  expect_near(item[15], -600.0, "SigX-top");
  expect_near(item[18], 0.0, "SigX-mid");
  expect_near(item[21], 600.0, "SigX-bot");
}

TEST(FSTRES15, PlateUnderMembraneAndBendingMatchesTheClosedForms) {
  // Both parts of a complex response go through the same real arithmetic:
  // the imaginary strains are twice the real ones, so are the items.
  const double E = 70000.0, nu = 0.3, t = 2.0;
  for (int K : {6, 8}) {
    double d[64];
    plate(E, nu, t, K, d);
    const double ex = 1e-4, ky = 2e-5, g = 3e-4;
    C e[8] = {C(ex, 2 * ex), {}, {}, {}, C(ky, 2 * ky), {}, C(g, 2 * g), C(-g, -2 * g)};
    C item[30] = {};
    layered_frequency_items(d, K, t, 0.0, 1.0, e, item);
    const double a = E * t / (1 - nu * nu), b = E * t * t * t / (12 * (1 - nu * nu));
    const C Nx = C(1, 2) * a * ex, Ny = C(1, 2) * nu * a * ex;
    const C Mx = -C(1, 2) * nu * b * ky, My = -C(1, 2) * b * ky;
    expect_near(item[5], Nx, "Nx");
    expect_near(item[6], Ny, "Ny");
    expect_near(item[8], Mx, "Mx");
    expect_near(item[9], My, "My");
    for (int i = 0; i < 2; ++i) {
      const C N = i == 0 ? Nx : Ny, M = i == 0 ? Mx : My;
      expect_near(item[15 + i], N / t - 6.0 * M / (t * t), "top");
      expect_near(item[18 + i], N / t, "mid");
      expect_near(item[21 + i], N / t + 6.0 * M / (t * t), "bottom");
    }
    // Transverse shear forces only for QUAD4; they enter no stress.
    const C Q = K == 8 ? C(1, 2) * E / (2 * (1 + nu)) * t * g : C{};
    expect_near(item[11], Q, "Qx");
    expect_near(item[12], -Q, "Qy");
    for (int k : {1, 2, 3, 4, 5, 14, 15, 25, 26, 27, 28, 29, 30}) EXPECT_EQ(item[k - 1], C{}) << "item " << k;
  }
}

TEST(FSTRES15, OffsetMovesOnlyTheMembraneStrains) {
  double d[36];
  plate(1000.0, 0.0, 1.0, 6, d);
  C e[6] = {{}, {}, {}, {0.01, 0.0}, {}, {}};
  C item[30] = {};
  layered_frequency_items(d, 6, 1.0, 0.5, 1.0, e, item);
  // Mid-surface strain 0.5 * 0.01; the curvature and the moment unchanged.
  expect_near(item[5], 1000.0 * 0.005, "Nx");
  expect_near(item[8], -1000.0 / 12.0 * 0.01, "Mx");
}

TEST(FSTRES15, DegenerateSections) {
  struct Case {
    const char* what;
    double t, r;
    double top, mid, bot;  // SigX with Nx = 1, Mx = 1
  };
  const Case cases[] = {
      {"no thickness: no stresses, forces kept", 0.0, 1.0, 0.0, 0.0, 0.0},
      {"no bending inertia: membrane part only", 0.5, 0.0, 2.0, 2.0, 2.0},
      {"bending-inertia ratio 2 halves the bending part", 0.5, 2.0, 2.0 - 12.0, 2.0, 2.0 + 12.0},
  };
  double d[36] = {};
  d[0] = 1.0, d[21] = 1.0;
  for (const Case& c : cases) {
    C e[6] = {{1.0, 0.0}, {}, {}, {-1.0, 0.0}, {}, {}};
    C item[30] = {};
    layered_frequency_items(d, 6, c.t, 0.0, c.r, e, item);
    expect_near(item[5], 1.0, c.what);
    expect_near(item[8], 1.0, c.what);
    expect_near(item[15], c.top, c.what);
    expect_near(item[18], c.mid, c.what);
    expect_near(item[21], c.bot, c.what);
  }
}

}  // namespace
}  // namespace zek
