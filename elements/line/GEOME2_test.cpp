#include "common/ELMREC.h"
#include "common/UNITS.h"
#include "elements/line/GEOM11.h"
#include "elements/line/GEOME1.h"
#include "elements/line/GEOME2.h"
#include "elements/line/linefix.h"

#include <gtest/gtest.h>

#include <cmath>


using namespace zek;
using namespace linetest;

namespace {

constexpr double E = 200000.0, G = 80000.0, Iz = 10000.0, Iy = 20000.0, A = 100.0, J = 5000.0;
const double PI = std::acos(-1.0);

std::string pbeam() { return card({"PBEAM", "1", "1", rl(A), "", "", rl(J), rl(Iy), rl(Iz)}); }
std::string cbeam(int eid, int ga, int gb, const std::string& pa = "", const std::string& pb = "") {
  return card({"CBEAM", std::to_string(eid), "1", std::to_string(ga), std::to_string(gb), "0.", "1.", "0.", "", pa, pb});
}
std::string pbar() { return card({"PBAR", "2", "1", rl(A), rl(Iz), rl(Iy), rl(J)}); }
std::string cbar(int eid, int ga, int gb, const std::vector<double>& wa = {0, 0, 0},
                 const std::vector<double>& wb = {0, 0, 0}) {
  return card({"CBAR", std::to_string(eid), "2", std::to_string(ga), std::to_string(gb), "0.", "1.", "0.", "", "", "",
               rl(wa[0]), rl(wa[1]), rl(wa[2]), rl(wb[0]), rl(wb[1]), rl(wb[2])});
}

class Geometric : public LineRun {
 protected:
  // One load case of a buckling run: the internal loads of each element of
  // the geometric-stiffness types in element-table order (12 values, or 1
  // for a ROD; the records of later cases may follow), then the routines of
  // the groups in group order.  Without loads the case reads on from where
  // the case before ended.
  void kgcase(const std::vector<std::vector<double>>& loads) {
    if (!loads.empty()) {
      for (const auto& f : loads) SEQWR(UNIT_PHASE, Rec().R(f.data(), static_cast<int64_t>(f.size())));
      UREWIND(UNIT_PHASE);
    }
    UREWIND(UNIT_BUCKLE);
    std::vector<int32_t> ielem(10 * MOD.NTOT);
    int64_t ndone = 0;
    for (int g = 1; g <= MOD.NELTYP; ++g) {
      const int64_t nel = MOD.EGRP[g][3];
      switch (MOD.EGRP[g][1]) {
        case 1: GEOME1(ielem.data(), MOD.NTOT, nel, ndone, 1); break;
        case 2: GEOME2(ielem.data(), MOD.NTOT, nel, ndone, 1); break;
        case 11: GEOM11(ielem.data(), MOD.NTOT, nel, ndone, 1); break;
        default: ndone += nel;
      }
    }
    EXPECT_EQ(ndone, MOD.NTOT);
  }
  // The geometric stiffness of an element, 12 x 12 by columns.
  std::vector<double> kgt(int eid) {
    std::vector<double> k(144);
    double p[78];
    EXPECT_TRUE(read_mass_record(rec(eid), 12, p));
    unpack_symmetric(p, 12, k.data(), 12);
    return k;
  }
};

// Largest |K u| over the entries.
double maxabs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// u of a grid-system DOF vector for a rigid translation d (basic) and a
// rigid rotation r (basic) about the point c: per grid, T' (d + r x (X - c)),
// T' r.
std::vector<double> rigid(const std::vector<Grid>& g, int a, int b, const double* d, const double* r,
                          const double* c) {
  std::vector<double> u(12);
  for (int e = 0; e < 2; ++e) {
    const Grid& p = g[e == 0 ? a : b];
    const double x[3] = {p.x - c[0], p.y - c[1], p.z - c[2]};
    const double t[3] = {d[0] + r[1] * x[2] - r[2] * x[1], d[1] + r[2] * x[0] - r[0] * x[2],
                         d[2] + r[0] * x[1] - r[1] * x[0]};
    for (int i = 0; i < 3; ++i) {
      u[6 * e + i] = p.T[3 * i] * t[0] + p.T[3 * i + 1] * t[1] + p.T[3 * i + 2] * t[2];
      u[6 * e + 3 + i] = p.T[3 * i] * r[0] + p.T[3 * i + 1] * r[1] + p.T[3 * i + 2] * r[2];
    }
  }
  return u;
}

// Rigid translations produce no geometric force whatever the end loads, for
// a skew BEAM with a turned grid system and for a BAR with offsets.
TEST_F(Geometric, RigidTranslationGivesNoForce) {
  const double tb[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  grids = {{1, 0, 0, 0}, {2, 300, 400, 1200}, {3, 900, -200, 100}};
  std::copy(tb, tb + 9, grids[1].T);
  mats = {{1, E, G}};
  bulk = pbeam() + cbeam(1, 1, 2) + pbar() + cbar(2, 2, 3, {10, 20, -30}, {-40, 0, 15});
  ASSERT_EQ(build(), -1);
  const std::vector<double> f = {3, -2, 5, 7, -11, 13, 1500, -4, 6, -9, 17, -8};
  kgcase({f, f});
  const double c[3] = {0, 0, 0}, r0[3] = {0, 0, 0};
  for (int eid : {1, 2}) {
    const auto k = kgt(eid);
    const double scale = maxabs(k);
    ASSERT_GT(scale, 0.0);
    for (int d = 0; d < 3; ++d) {
      double t[3] = {0, 0, 0};
      t[d] = 1.0;
      const auto u = eid == 1 ? rigid(grids, 0, 1, t, r0, c) : rigid(grids, 1, 2, t, r0, c);
      EXPECT_LT(maxabs(mul(k.data(), 12, u)), 1e-12 * scale) << eid << " " << d;
    }
  }
}

// A rigid twist about the element axis under an axial load and a constant
// bending moment produces no force: the torsional coupling Kg(10,4) has the
// sign opposite to the diagonal J P/(A L).
TEST_F(Geometric, RigidTwistGivesNoForce) {
  const double L = 1000.0;
  grids = {{1, 0, 0, 0}, {2, L, 0, 0}};
  mats = {{1, E, G}};
  bulk = pbeam() + cbeam(1, 1, 2);
  ASSERT_EQ(build(), -1);
  const double p = 250.0, m5 = 40.0, m6 = -70.0;
  kgcase({{0, 0, 0, 0, m5, m6, p, 0, 0, 0, -m5, -m6}});
  const auto k = kgt(1);
  EXPECT_NEAR(k[12 * 3 + 3], J * p / (A * L), 1e-12);
  EXPECT_NEAR(k[12 * 3 + 9], -J * p / (A * L), 1e-12);
  const double c[3] = {0, 0, 0}, d0[3] = {0, 0, 0}, rx[3] = {1, 0, 0};
  EXPECT_LT(maxabs(mul(k.data(), 12, rigid(grids, 0, 1, d0, rx, c))), 1e-12 * maxabs(k));
}

// An axial load alone leaves only the P terms; the end-moment terms follow
// the end loads.
TEST_F(Geometric, AxialLoadAloneAndEndLoadTerms) {
  const double L = 800.0;
  grids = {{1, 0, 0, 0}, {2, L, 0, 0}};
  mats = {{1, E, G}};
  bulk = pbeam() + cbeam(1, 1, 2);
  ASSERT_EQ(build(), -1);
  const double p = 100.0;
  kgcase({{9, 9, 9, 9, 0, 0, p, 0, 0, 9, 0, 0}, {0, 0, 0, 0, 5, 6, 0, 8, 9, 0, 11, 12}});
  auto k = kgt(1);
  auto at = [&](int i, int j) { return k[12 * (j - 1) + (i - 1)]; };
  EXPECT_NEAR(at(2, 2), 6 * p / (5 * L), 1e-14);
  EXPECT_NEAR(at(2, 8), -6 * p / (5 * L), 1e-14);
  EXPECT_NEAR(at(2, 6), p / 10, 1e-14);
  EXPECT_NEAR(at(3, 5), -p / 10, 1e-14);
  EXPECT_NEAR(at(6, 6), 2 * p * L / 15, 1e-10);
  EXPECT_NEAR(at(6, 12), -p * L / 30, 1e-10);
  EXPECT_EQ(at(4, 2), 0.0);
  EXPECT_EQ(at(4, 5), 0.0);
  EXPECT_EQ(at(1, 1), 0.0);
  kgcase({});
  k = kgt(1);
  EXPECT_NEAR(at(4, 2), 5 / L, 1e-15);
  EXPECT_NEAR(at(4, 9), -6 / L, 1e-15);
  EXPECT_NEAR(at(10, 2), 11 / L, 1e-15);
  EXPECT_NEAR(at(10, 9), -12 / L, 1e-15);
  EXPECT_NEAR(at(11, 4), L * 8 / 6, 1e-12);
  EXPECT_NEAR(at(12, 10), -L * 9 / 6, 1e-12);
  EXPECT_EQ(at(2, 2), 0.0);
}

// A BAR without offsets has the geometric stiffness of a BEAM with the same
// axes, length, section and end loads.
TEST_F(Geometric, BarWithoutOffsetsIsABeam) {
  const double tb[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  grids = {{1, 100, 0, 50}, {2, 700, 300, -150}};
  std::copy(tb, tb + 9, grids[1].T);
  mats = {{1, E, G}};
  // The BEAM's orientation point (0, 1, 0) and the BAR's vector (0, 1, 0)
  // differ; both are given as the same direction from GA.
  bulk = pbeam() + card({"CBEAM", "1", "1", "1", "2", "100.", "1.", "50."}) + pbar() + cbar(2, 1, 2);
  ASSERT_EQ(build(), -1);
  const std::vector<double> f = {1, 2, 3, 4, 50, -60, 700, 8, -9, 10, 110, 120};
  kgcase({f, f});
  const auto kb = kgt(1), kr = kgt(2);
  for (int i = 0; i < 144; ++i) EXPECT_NEAR(kr[i], kb[i], 1e-12 * maxabs(kb)) << i;
}

// The smallest eigenvalue of K x = lambda Kg x over the free DOFs, by
// inverse iteration (Kg positive semi-definite for compression).
double buckle(const std::vector<double>& k, const std::vector<double>& kg, int n, const std::vector<int>& free) {
  const int m = static_cast<int>(free.size());
  std::vector<double> kr(m * m), gr(m * m);
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < m; ++i) {
      kr[m * j + i] = k[n * (free[j] - 1) + (free[i] - 1)];
      gr[m * j + i] = kg[n * (free[j] - 1) + (free[i] - 1)];
    }
  double det = 0;
  std::vector<double> fac = kr, x(m);
  for (int i = 0; i < m; ++i) x[i] = 1.0 + 0.01 * i;
  GAUSSR(fac.data(), x.data(), det, m, m, 1, 0);
  double lam = 0;
  for (int it = 0; it < 400; ++it) {
    std::vector<double> y = mul(gr.data(), m, x);
    GAUSSR(fac.data(), y.data(), det, m, m, 0, 1);
    const auto ky = mul(kr.data(), m, y), gy = mul(gr.data(), m, y);
    double a = 0, b = 0;
    for (int i = 0; i < m; ++i) a += y[i] * ky[i], b += y[i] * gy[i];
    lam = a / b;
    const double s = std::sqrt(b > 0 ? b : 1.0);
    for (int i = 0; i < m; ++i) x[i] = y[i] / s;
  }
  return lam;
}

class Column : public Geometric {
 protected:
  // A column of four BEAMs along X, total length L, unit compression; the
  // global stiffness and geometric stiffness of its five grids.
  void column(double L, const std::string& top_pins, std::vector<double>& k, std::vector<double>& kg) {
    grids.clear();
    for (int i = 0; i < 5; ++i) grids.push_back({i + 1, L * i / 4, 0, 0});
    mats = {{1, E, G}};
    bulk = pbeam();
    for (int e = 1; e <= 4; ++e) bulk += cbeam(e, e, e + 1, "", e == 4 ? top_pins : "");
    control = "SOLUTION 3";
    ASSERT_EQ(build(), -1);
    kgcase(std::vector<std::vector<double>>(4, {0, 0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 0}));
    k.assign(30 * 30, 0.0);
    kg.assign(30 * 30, 0.0);
    for (int e = 1; e <= 4; ++e) {
      double ke[144];
      ASSERT_TRUE(stiff(rec(e), ke));
      assemble(k, 5, e, e + 1, ke);
      assemble(kg, 5, e, e + 1, kgt(e).data());
    }
  }
};

// Pinned-pinned column of four BEAMs: the Euler load pi^2 E I / L^2 of the
// weaker plane, within 0.2 %.
TEST_F(Column, PinnedPinnedEulerLoad) {
  const double L = 1000.0;
  std::vector<double> k, kg;
  column(L, "", k, kg);
  std::vector<int> free;
  for (int d = 1; d <= 30; ++d)
    if (d > 4 && d != 26 && d != 27) free.push_back(d);  // grid 1: u, v, w, rx; grid 5: v, w
  const double lam = buckle(k, kg, 30, free);
  const double euler = PI * PI * E * Iz / (L * L);
  EXPECT_NEAR(lam, euler, 0.002 * euler);
}

// Fixed base, laterally held top hinged by the top element's pin flags: the
// hinged member's geometric stiffness acts on its condensed DOFs, and the
// column buckles at the fixed-pinned load 20.19 E I / L^2 (within 1 %), as
// the same column with a free top rotation does.
TEST_F(Column, HingedTopByPinFlags) {
  const double L = 1000.0;
  const double want = 20.1907 * E * Iz / (L * L);
  std::vector<double> k, kg;
  column(L, "56", k, kg);
  std::vector<int> free;
  for (int d = 7; d <= 30; ++d)
    if (d < 26 || d == 28) free.push_back(d);  // grid 5: only the twist is free
  const double hinged = buckle(k, kg, 30, free);
  EXPECT_NEAR(hinged, want, 0.01 * want);
  column(L, "", k, kg);
  free.clear();
  for (int d = 7; d <= 30; ++d)
    if (d < 26 || d >= 28) free.push_back(d);  // grid 5: rotations free
  const double freetop = buckle(k, kg, 30, free);
  EXPECT_NEAR(freetop, want, 0.01 * want);
  EXPECT_NEAR(hinged, freetop, 0.01 * want);
}

// ROD, BEAM and BAR groups in one case: each routine takes its elements'
// records in turn; a second case replaces the first one's matrices and
// reads the internal loads on from where the first case ended.
TEST_F(Geometric, GroupsInTurnAndASecondCase) {
  const double L = 500.0;
  grids = {{1, 0, 0, 0}, {2, L, 0, 0}, {3, 2 * L, 0, 0}, {4, 3 * L, 0, 0}};
  mats = {{1, E, G}};
  bulk = card({"PROD", "5", "1", rl(A), rl(J)}) + card({"CROD", "3", "5", "3", "4"}) + pbeam() + cbeam(1, 1, 2) +
         pbar() + cbar(2, 2, 3);
  ASSERT_EQ(build(), -1);
  const std::vector<double> b1 = {0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0};
  auto b2 = b1;
  b2[6] = 20;
  // Element-table order: the ROD (type 1) first, then BEAM, then BAR.
  kgcase({{10}, b1, b1, {20}, b2, b2});
  const auto r1 = kgt(3), m1 = kgt(1), s1 = kgt(2);
  // The ROD: +P/L on the transverse translations.
  EXPECT_NEAR(r1[12 * 1 + 1], 10 / L, 1e-14);
  EXPECT_NEAR(r1[12 * 7 + 1], -10 / L, 1e-14);
  EXPECT_NEAR(r1[0], 0.0, 1e-14);
  EXPECT_NEAR(m1[12 * 1 + 1], 6 * 10 / (5 * L), 1e-14);
  // The second case follows the first on the internal-load file.
  kgcase({});
  const auto r2 = kgt(3), m2 = kgt(1), s2 = kgt(2);
  for (int i = 0; i < 144; ++i) {
    EXPECT_NEAR(r2[i], 2 * r1[i], 1e-14) << i;
    EXPECT_NEAR(m2[i], 2 * m1[i], 1e-12) << i;
    EXPECT_NEAR(s2[i], 2 * s1[i], 1e-12) << i;
  }
}

// With offsets the BAR's geometric stiffness uses the flexible length and
// reaches the grids through the offset arms.
TEST_F(Geometric, BarOffsetsUseTheFlexibleLength) {
  grids = {{1, 0, 0, 0}, {2, 1200, 0, 0}};
  mats = {{1, E, G}};
  bulk = pbar() + cbar(2, 1, 2, {100, 0, 0}, {-100, 0, 0});
  ASSERT_EQ(build(), -1);
  kgcase({{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}});
  const auto k = kgt(2);
  EXPECT_NEAR(k[12 * 1 + 1], 6.0 / (5 * 1000.0), 1e-15);
  // Axial offsets move the end rotation's lever: Kg(2,6) at the grid is
  // P/10 + 100 * 6P/(5L).
  EXPECT_NEAR(k[12 * 5 + 1], 0.1 + 100 * 6.0 / (5 * 1000.0), 1e-12);
}

}  // namespace
