// The SOLID formulation on single elements: volume, mass, rigid-body and
// linear displacement fields on distorted parallelepipeds, the effect of the
// incompatible modes, and the Jacobian check.
#include "elements/line/SOLSTF.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/STOP.h"
#include "tests/support/zektest.h"

namespace {

using zek::SOLSTF;
using zek::SOLWRK;
using zek::SolidWork;

using P3 = std::array<double, 3>;

// Reference nodes of the shapes in their natural node order.
const std::vector<P3> HEX = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const std::vector<P3> WEDGE = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
const std::vector<P3> TET = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// An affine map with shear in every plane (positive determinant).
constexpr double MAP[9] = {2.0, 0.4, -0.3, 0.2, 1.5, 0.35, -0.25, 0.3, 1.2};
P3 mapped(const P3& p) {
  return {MAP[0] * p[0] + MAP[1] * p[1] + MAP[2] * p[2], MAP[3] * p[0] + MAP[4] * p[1] + MAP[5] * p[2],
          MAP[6] * p[0] + MAP[7] * p[1] + MAP[8] * p[2]};
}
double det3(const double* m) {
  return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Isotropic D of E = 1000, nu = 0.3.
void isotropic(double* D) {
  const double E = 1000, nu = 0.3, l = E * nu / ((1 + nu) * (1 - 2 * nu)), m = E / (2 * (1 + nu));
  for (int k = 0; k < 36; ++k) D[k] = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) D[6 * j + i] = l + (i == j ? 2 * m : 0);
  for (int i = 3; i < 6; ++i) D[7 * i] = m;
}

// Loads the nodes (centred) and the material into the work data and forms
// the element; returns the volume.
double form(const std::vector<P3>& ref, bool map, int incop, int sol, int& nerr, double rho = 0.0) {
  SolidWork& w = SOLWRK();
  const int ncv = static_cast<int>(ref.size());
  P3 c{};
  std::vector<P3> p;
  for (const P3& r : ref) p.push_back(map ? mapped(r) : r);
  for (const P3& q : p)
    for (int i = 0; i < 3; ++i) c[i] += q[i] / ncv;
  for (int n = 1; n <= ncv; ++n)
    for (int k = 1; k <= 3; ++k) w.xl(n, k) = p[n - 1][k - 1] - c[k - 1];
  isotropic(w.DE);
  for (int k = 0; k < 6; ++k) w.DA[k] = 0;
  double vol = 0;
  SOLSTF(rho, 1.0, vol, 1, ncv, incop, ncv == 4 ? 1 : ncv, sol, 0, nerr);
  return vol;
}

struct Shape {
  const char* name;
  const std::vector<P3>* nodes;
  double volume;  // of the reference shape
  int slots;      // integration slots filled (8..7+slots)
};
const Shape SHAPES[] = {{"hexahedron", &HEX, 1.0, 8}, {"wedge", &WEDGE, 0.5, 6}, {"tetrahedron", &TET, 1.0 / 6, 1}};

}  // namespace

TEST(SOLSTF, LinearFieldsGiveTheirStrainsAtEveryPointAndRigidMotionsNoForces) {
  // Displacements u = A x of the mapped nodes: every filled point gives
  // the strain of A (engineering shears), with and without the
  // incompatible modes (condensed out: a parallelepiped does not excite
  // them); K times the three translations and three rotations is zero.
  zek::CTL.SOL = 1;
  const double A[9] = {1e-3, 2e-4, -3e-4, -1.5e-4, -4e-4, 5e-4, 2.5e-4, 3.5e-4, 6e-4};
  const double eps[6] = {A[0], A[4], A[8], A[1] + A[3], A[5] + A[7], A[6] + A[2]};
  for (const Shape& s : SHAPES)
    for (int incop : {1, 2}) {
      SCOPED_TRACE(std::string(s.name) + (incop == 1 ? " incompatible" : " plain"));
      int nerr = 0;
      const double vol = form(*s.nodes, true, incop, 1, nerr);
      EXPECT_EQ(nerr, 0);
      EXPECT_NEAR(vol, s.volume * det3(MAP), 1e-12);
      SolidWork& w = SOLWRK();
      const int ncv = static_cast<int>(s.nodes->size()), n = 3 * ncv;
      std::vector<double> u(n);
      for (int k = 0; k < ncv; ++k) {
        const P3 x = mapped((*s.nodes)[k]);
        for (int i = 0; i < 3; ++i) u[3 * k + i] = A[3 * i] * x[0] + A[3 * i + 1] * x[1] + A[3 * i + 2] * x[2];
      }
      std::vector<int> slots = {1, 2, 3, 4, 5, 6, 7};
      for (int k = 1; k <= s.slots; ++k) slots.push_back(7 + k);
      for (int q : slots) {
        const double* B = w.b(q);
        for (int r = 0; r < 6; ++r) {
          double e = 0;
          for (int j = 0; j < n; ++j) e += B[6 * j + r] * u[j];
          EXPECT_NEAR(e, eps[r], 1e-15) << "slot " << q << " strain " << r;
        }
      }
      // Rigid motions: translations and the rotations about x, y, z.
      for (int m = 0; m < 6; ++m) {
        for (int k = 0; k < ncv; ++k) {
          const P3 x = mapped((*s.nodes)[k]);
          P3 v{};
          if (m < 3) v[m] = 1.0;
          if (m == 3) v = {0, -x[2], x[1]};
          if (m == 4) v = {x[2], 0, -x[0]};
          if (m == 5) v = {-x[1], x[0], 0};
          for (int i = 0; i < 3; ++i) u[3 * k + i] = v[i];
        }
        for (int i = 1; i <= n; ++i) {
          double f = 0;
          for (int j = 1; j <= n; ++j) f += w.kel(i, j) * u[j - 1];
          EXPECT_NEAR(f, 0.0, 1e-9) << "mode " << m << " row " << i;
        }
      }
    }
}

TEST(SOLSTF, UnitCubeHasItsVolumeAndConsistentMass) {
  // Unit cube: DET 0.125 at each of the 8 points, so VOL = 1; the mass terms
  // of one direction sum to RHO/GRAV; the tetrahedron's 20m rule gives its
  // mass RHO VOL per direction.
  zek::CTL.SOL = 2;
  for (const Shape& s : SHAPES) {
    SCOPED_TRACE(s.name);
    int nerr = 0;
    const double rho = 7.5;
    const double vol = form(*s.nodes, false, 1, 2, nerr, rho);
    EXPECT_NEAR(vol, s.volume, 1e-12);
    SolidWork& w = SOLWRK();
    const int n = 3 * static_cast<int>(s.nodes->size());
    for (int d = 1; d <= 3; ++d) {
      double sum = 0, cross = 0;
      for (int i = d; i <= n; i += 3)
        for (int j = 1; j <= n; ++j) ((j - d) % 3 == 0 ? sum : cross) += w.mel(i, j);
      EXPECT_NEAR(sum, rho * vol, 1e-12) << d;
      EXPECT_EQ(cross, 0.0) << d;
    }
  }
}

TEST(SOLSTF, IncompatibleModesMakeTheBrickExactInPureBending) {
  // A 4 x 1 x 1 brick at the nodal values of the exact pure-bending field
  // (curvature k about y): with incompatible modes the strain energy is the
  // beam's E I k^2 L / 2 and every recovery and integration point gives the
  // exact strains (the condensed strain matrices); the plain brick is far
  // stiffer (shear locking).
  zek::CTL.SOL = 1;
  const std::vector<P3> bar = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}, {0, 0, 1}, {4, 0, 1}, {4, 1, 1}, {0, 1, 1}};
  const double kap = 1e-3, nu = 0.3, E = 1000;
  double energy[2];
  for (int incop : {1, 2}) {
    int nerr = 0;
    form(bar, false, incop, 1, nerr);
    SolidWork& w = SOLWRK();
    double u[24];
    for (int k = 0; k < 8; ++k) {
      // Centred coordinates, as the element sees them.
      const double x = bar[k][0] - 2, y = bar[k][1] - 0.5, z = bar[k][2] - 0.5;
      u[3 * k] = -kap * x * z;
      u[3 * k + 1] = nu * kap * y * z;
      u[3 * k + 2] = kap * (x * x + nu * (z * z - y * y)) / 2;
    }
    double e = 0;
    for (int i = 1; i <= 24; ++i)
      for (int j = 1; j <= 24; ++j) e += 0.5 * u[i - 1] * w.kel(i, j) * u[j - 1];
    energy[incop - 1] = e;
    if (incop != 1) continue;
    // Natural zeta of the points: the strains of -k z, nu k z, nu k z.
    const double zeta[16] = {0, 0, -1, 1, 0, 0, 0, 0, -0.5773502691896, -0.5773502691896, -0.5773502691896,
                             -0.5773502691896, 0.5773502691896, 0.5773502691896, 0.5773502691896, 0.5773502691896};
    for (int q = 1; q <= 15; ++q) {
      const double z = 0.5 * zeta[q], want[6] = {-kap * z, nu * kap * z, nu * kap * z, 0, 0, 0};
      for (int r = 0; r < 6; ++r) {
        double s = 0;
        for (int j = 0; j < 24; ++j) s += w.b(q)[6 * j + r] * u[j];
        EXPECT_NEAR(s, want[r], 1e-14) << "slot " << q << " strain " << r;
      }
    }
  }
  const double EI = E / 12.0, exact = 0.5 * EI * kap * kap * 4;
  EXPECT_NEAR(energy[0], exact, 1e-9 * exact);
  EXPECT_GT(energy[1], 2 * exact);
}

TEST(SOLSTF, ANonPositiveJacobianIsReportedAndTheInputCheckGoesOn) {
  // Node 4 of a tetrahedron below face 1-2-3: DET < 0, one error, the
  // message; in an input check the point counts with DET 1.
  zek::CTL.SOL = 0;
  zektest::Console con;
  int nerr = 0;
  const std::vector<P3> flat = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
  const double vol = form(flat, false, 1, 0, nerr);
  EXPECT_EQ(nerr, 1);
  EXPECT_NEAR(vol, 1.0 / 6, 1e-15);
  const auto lines = con.lines();
  EXPECT_TRUE(zektest::has_line(lines, "ERROR : Element No :       1  has Jacobian DET = -1.000E+00")) << con.text();
  zek::CTL.SOL = 1;
}
