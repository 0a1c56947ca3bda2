// SHEAR panel formulation against closed forms: the unit square and the
// 2 x 1 rectangle (stiffness, energies, mean shear row, edge-flow matrix,
// rods, mass, pressure load) and the failures of degenerate panels; the
// generator on decks: where a panel's values come from, its records in each
// solution type, its input errors, listing and universal-file tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEN05.h"
#include "tests/support/testdeck.h"

namespace {

using namespace zek;

// The point list must hold four corners in order around the panel, since the order fixes the edges
// and the side the normal points to. Each corner's 3 x 3 block in t is stored by columns, so
// entries 0, 4 and 8 are its diagonal and the default is the identity.
struct Quad {
  double x[4], y[4], z[4];
  double t[36];  // grid systems: basic unless a test turns them
  explicit Quad(std::vector<std::array<double, 3>> p) {
    for (int i = 0; i < 4; ++i) {
      x[i] = p[i][0], y[i] = p[i][1], z[i] = p[i][2];
      for (int k = 0; k < 9; ++k) t[9 * i + k] = (k % 4 == 0) ? 1.0 : 0.0;
    }
  }
};

// Asks for stiffness, recovery and mass together, so one formulation fills K, SM, ROD, Q and M,
// and a test can check whichever it needs. The other members of ElSol keep their defaults.
ElSol all() {
  ElSol f;
  f.STIF = f.RCVS = f.MASS = true;
  return f;
}

// Keeps the work area beside the results because several tests look at what the formulation leaves
// in it: the factorised Q, T6, the rod areas and the rod stress rows.
struct Formed {
  ShrWork w;
  ShrPanel p;
  int bad = 0;
};

// Density is 1 and nonstructural mass and gravity keep the defaults 0 and 1, so on the unit square
// at thickness 1 the total mass is 1. With no generator passed, failures show up in the returned
// bits alone.
Formed form(const Quad& q, double G = 1.0, double t = 1.0, int f13 = 0, int f24 = 0, double E = 0.0,
            ElSol fl = all()) {
  Formed f;
  // Grid indices count from 1 while the coordinate arrays count from 0, so corner i of the quad is
  // grid i + 1.
  for (int i = 0; i < 4; ++i) f.w.NOD[i] = i + 1;
  f.p.EID = 7, f.p.G = G, f.p.T = t, f.p.E = E, f.p.RHO = 1.0, f.p.F13 = f13, f.p.F24 = f24;
  f.bad = formShearPanel(f.w, f.p, q.x, q.y, q.z, q.t, fl, nullptr);
  return f;
}

// Half of u'Ku over all 144 entries, so k must be the full matrix by columns; a single stored
// triangle would count the coupling terms half. It serves for the mass matrix too.
double energy(const double* k, const std::vector<double>& u) {
  double e = 0.0;
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) e += 0.5 * u[i] * k[12 * j + i] * u[j];
  return e;
}

// Displacements u(i, c) = f(corner position).
template <class F>
std::vector<double> field(const Quad& q, F f) {
  // Ordered like the corner DOFs of the panel, x, y, z of corner 1 first. The components are basic
  // ones, so they fit K directly only while every corner's grid system is the basic one.
  std::vector<double> u(12);
  for (int i = 0; i < 4; ++i) {
    const auto d = f(q.x[i], q.y[i], q.z[i]);
    for (int c = 0; c < 3; ++c) u[3 * i + c] = d[c];
  }
  return u;
}

// Both shapes run counterclockwise seen from +z, so their normals are +z and the unit-pressure
// load is positive there.
const Quad SQUARE({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
const Quad RECT({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});

TEST(ShearPanel, UnitSquareIsTheOuterProductOfItsMeanShearRow) {
  Formed f = form(SQUARE);
  ASSERT_EQ(f.bad, SHR_OK);
  EXPECT_DOUBLE_EQ(f.p.ASUM, 1.0);
  EXPECT_DOUBLE_EQ(f.p.VOL, 1.0);
  // The row is the mean of du_x/dy + du_y/dx over the square. The top corners 3 and 4 enter u_x
  // with +0.5 and the bottom ones with -0.5; the right corners 2 and 3 enter u_y with +0.5 and the
  // left ones with -0.5.
  const double sm[12] = {-0.5, -0.5, 0, -0.5, 0.5, 0, 0.5, 0.5, 0, 0.5, -0.5, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(f.p.SM[i], sm[i], 1e-12) << i;
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(f.p.K[12 * j + i], sm[i] * sm[j], 1e-12) << i << "," << j;
  // Simple shear u_x = y: energy 0.5 G t A, mean stress 1.
  const std::vector<double> u = field(SQUARE, [](double, double y, double) { return std::array{y, 0.0, 0.0}; });
  // Corners 3 and 4 move by 1 in x, so the row gives 0.5 + 0.5 = 1 and the energy is 0.5 * 1 * 1 *
  // 1 = 0.5.
  EXPECT_NEAR(energy(f.p.K, u), 0.5, 1e-12);
  EXPECT_NEAR(DOTP(f.p.SM, u.data(), 12), 1.0, 1e-12);
  // A unit pressure on area 1 gives a force of 1 along the normal, shared equally by the four
  // corners.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(f.p.V1[3 * i + 0], 0.0, 1e-15);
    EXPECT_NEAR(f.p.V1[3 * i + 1], 0.0, 1e-15);
    EXPECT_NEAR(f.p.V1[3 * i + 2], 0.25, 1e-15);
  }
}

TEST(ShearPanel, UnitSquareEdgeMatrixGivesFourEqualFlows) {
  // Columns before the division of row 4 and the factorisation.
  Quad q = SQUARE;
  ShrWork w;
  for (int i = 0; i < 4; ++i) w.NOD[i] = i + 1;
  double asum = 0.0;
  // Mode 0 has to come first: it sets up the panel axes and reference points from which modes 1 to
  // 4 build their sub-triangles. Each of those adds its quarter of the area to asum.
  SHRAXES(w, q.x, q.y, q.z, q.t, 0, asum);
  for (int k = 1; k <= 4; ++k) SHRAXES(w, q.x, q.y, q.z, q.t, k, asum);
  // Listed by columns, one per edge. Across the four edges rows 1 to 3 sum to 0 and row 4 sums to
  // 4 * 0.25 = 1, so equal flows q on all edges give the right side (0, 0, 0, q).
  const double Q[16] = {-1, 0, -0.5, 0.25, 0, 1, 0.5, 0.25, 1, 0, -0.5, 0.25, 0, -1, 0.5, 0.25};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(w.Q[i], Q[i], 1e-12) << i;
  EXPECT_DOUBLE_EQ(asum, 1.0);

  // The recovery factor solves Q q = (0, 0, 0, tau t) for q = tau t on every edge.
  for (double th : {1.0, 0.25}) {
    Formed f = form(SQUARE, 1.0, th);
    // With thickness 0.25 the right side is (0, 0, 0, 0.75) and each flow must come back as 0.75;
    // thickness 1 alone could not show whether the thickness enters once. GAUSSR works on the
    // factors left in Q and replaces rhs by the solution.
    const double tau = 3.0;
    double rhs[4] = {0, 0, 0, tau * th}, det = 0;
    GAUSSR(f.w.Q, rhs, det, 4, 4, 0, 1);
    for (double v : rhs) EXPECT_NEAR(v, tau * th, 1e-12);
  }
}

// Rods are switched on for both edge pairs with E = 10, so the rod stiffness added into K has to
// vanish for these motions as well as the shear part.
TEST(ShearPanel, RigidMotionsAndTheFlatTwistCarryNothing) {
  for (const Quad& q : {SQUARE, RECT}) {
    Formed f = form(q, 1.0, 1.0, 1, 1, 10.0);
    // In the in-plane rotation du_x/dy = -1 cancels du_y/dx = 1. The twist lifts corners 1 and 3
    // and lowers 2 and 4; a flat panel has no stiffness normal to its plane, so this is no rigid
    // motion and still meets no resistance.
    const std::vector<std::vector<double>> modes = {
        field(q, [](double, double, double) { return std::array{1.0, 0.0, 0.0}; }),
        field(q, [](double, double, double) { return std::array{0.0, 1.0, 0.0}; }),
        field(q, [](double, double, double) { return std::array{0.0, 0.0, 1.0}; }),
        field(q, [](double x, double y, double) { return std::array{-y, x, 0.0}; }),  // in-plane rotation
        {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, -1},                                        // twist
    };
    for (const auto& u : modes) {
      // The full force vector K u is checked rather than the energy, because the energy could
      // cancel to zero while single corner forces did not.
      const std::vector<double> r = [&] {
        std::vector<double> v(12, 0.0);
        for (int j = 0; j < 12; ++j)
          for (int i = 0; i < 12; ++i) v[i] += f.p.K[12 * j + i] * u[j];
        return v;
      }();
      for (double v : r) EXPECT_NEAR(v, 0.0, 1e-12);
    }
  }
}

TEST(ShearPanel, RectangleShearAndEdgeRods) {
  const auto shear = field(RECT, [](double, double y, double) { return std::array{y, 0.0, 0.0}; });
  const auto stretch = field(RECT, [](double x, double, double) { return std::array{x, 0.0, 0.0}; });
  {
    Formed f = form(RECT);
    // Unit shear strain on area 2 gives 0.5 * G * t * A = 0.5 * 1 * 1 * 2 = 1. Stretching along x
    // has no shear strain, so without rods it costs nothing.
    EXPECT_NEAR(energy(f.p.K, shear), 1.0, 1e-12);
    EXPECT_NEAR(DOTP(f.p.SM, shear.data(), 12), 1.0, 1e-12);
    EXPECT_NEAR(energy(f.p.K, stretch), 0.0, 1e-12);
    for (double a : f.w.AREA) EXPECT_EQ(a, 0.0);
  }
  Formed f = form(RECT, 1.0, 1.0, 1, 1, 10.0);
  // Each area is t / 6 times the panel's width across the edge. Edges 1 and 3 are 2 long with
  // width 1, giving 1/6; edges 2 and 4 are 1 long with width 2, giving 1/3.
  const double area[4] = {1.0 / 6, 1.0 / 3, 1.0 / 6, 1.0 / 3};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(f.w.AREA[k], area[k], 1e-14) << k;
  // Two rods of length 2 and area 1/6 at strain 1 hold 2 * 0.5 * 10 * (1/6) * 2 = 10/3. The rods
  // of edges 2 and 4 move without stretching.
  EXPECT_NEAR(energy(f.p.K, stretch), 10.0 / 3.0, 1e-12);
  // Shear leaves the rods out: edges 1 and 3 shift along themselves as a whole, and edges 2 and 4
  // move square to their length, which is no first-order strain.
  EXPECT_NEAR(energy(f.p.K, shear), 1.0, 1e-12);
  // Rod stress rows: u_x = x stretches the rods of edges 1 and 3 by strain
  // 1 (stress E); the rods of edges 2 and 4 stay unstrained.
  const int ea[4] = {0, 1, 2, 3}, eb[4] = {1, 2, 3, 0};
  // Edge k runs from corner k to the next one, and edge 4 closes back to corner 1. The first three
  // entries of a rod row act on the start corner and the last three on the end corner.
  for (int k = 0; k < 4; ++k) {
    double s = 0.0;
    for (int c = 0; c < 3; ++c)
      s += f.w.ROD[6 * k + c] * stretch[3 * ea[k] + c] + f.w.ROD[6 * k + 3 + c] * stretch[3 * eb[k] + c];
    EXPECT_NEAR(s, k % 2 == 0 ? 10.0 : 0.0, 1e-12) << k;
  }
}

TEST(ShearPanel, UnitSquareMassTiesTheCentreToTheCorners) {
  Formed f = form(SQUARE);
  // Each sub-triangle has mass 1/4, so its consistent mass is 2/48 on the diagonal and 1/48 off
  // it. Making the centre the mean of the corners turns a corner's 4/48 into 4/48 + 1/48 + 0.5/48
  // = 11/96; neighbours get 5/96 and opposite corners 3/96. Each row sums to 24/96, a quarter of
  // the panel mass.
  const double m[4][4] = {{11, 5, 3, 5}, {5, 11, 5, 3}, {3, 5, 11, 5}, {5, 3, 5, 11}};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d)
          EXPECT_NEAR(f.p.M[12 * (3 * b + d) + 3 * a + c], c == d ? m[a][b] / 96.0 : 0.0, 1e-14)
              << a << b << c << d;
}

TEST(ShearPanel, GridSystemsTurnTheMatricesButNotTheEnergy) {
  // Corner 3 in a system turned 90 degrees about z: its x is basic y.
  Quad q = SQUARE;
  // Stored by columns, the axes of the grid system in basic components: x is (0, 1, 0) and y is
  // (-1, 0, 0). The block of corner 3 starts at entry 18 of t.
  const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 9; ++k) q.t[18 + k] = turn[k];
  Formed f = form(q, 1.0, 1.0, 1, 1, 10.0);
  Formed b = form(SQUARE, 1.0, 1.0, 1, 1, 10.0);
  // Basic displacement (1, 0, 0) at corner 3 is (0, -1, 0) in its system.
  std::vector<double> ub(12, 0.0), ug(12, 0.0);
  // The basic motion (1, 0.5) of corner 3 has the component 0.5 along the turned x and -1 along
  // the turned y. Energy and mean stress are scalars, so both descriptions must give the same
  // values.
  ub[6] = 1.0, ub[7] = 0.5;
  ug = ub;
  ug[6] = 0.5, ug[7] = -1.0;
  EXPECT_NEAR(energy(f.p.K, ug), energy(b.p.K, ub), 1e-12);
  EXPECT_NEAR(DOTP(f.p.SM, ug.data(), 12), DOTP(b.p.SM, ub.data(), 12), 1e-12);
  EXPECT_NEAR(energy(f.p.M, ug), energy(b.p.M, ub), 1e-14);
}

TEST(ShearPanel, StressTransformationCarriesThePanelShearToBasicAxes) {
  // Column 4 of T6: the basic stresses (xx, yy, zz, xy, yz, zx) of a unit
  // panel shear.
  const double r = std::sqrt(0.5);
  struct Case {
    const char* what;
    Quad q;
    double col[6];
  };
  // For the turned panel x_p = (r, r, 0) and y_p = (-r, r, 0). A unit shear gives xx = 2 * r *
  // (-r) = -1, yy = 2 * r * r = 1 and xy = r * r - r * r = 0.
  const Case cases[] = {
      {"basic plane", SQUARE, {0, 0, 0, 1, 0, 0}},
      {"y-z plane", Quad({{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}), {0, 0, 0, 0, 1, 0}},
      {"turned 45 degrees about z", Quad({{0, 0, 0}, {r, r, 0}, {0, 2 * r, 0}, {-r, r, 0}}), {-1, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Formed f = form(c.q);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(f.w.T6[18 + i], c.col[i], 1e-12) << i;
  }
}

TEST(ShearPanel, DegeneratePanelsAreReported) {
  struct Case {
    const char* what;
    Quad q;
    double G, t;
    int bad;
  };
  // In the first case the corners average to (0.5, 0), which lies on edge 1, so sub-triangle 1 has
  // no area. In the second, edge 2 has no length and sub-triangle 2 collapses. Without G or t the
  // sub-triangles have no stiffness, which leaves a zero pivot at the centre.
  const Case cases[] = {
      {"centre on the line of edge 1", Quad({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, -1, 0}}), 1, 1, SHR_JACOBIAN},
      {"two coincident corners", Quad({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 1, 1, SHR_JACOBIAN},
      {"no shear modulus", SQUARE, 0, 1, SHR_CENTRE},
      {"no thickness", SQUARE, 1, 0, SHR_CENTRE},
      // Crossed edges: every sub-triangle has its centre off the edge line,
      // but edge 1 stands square to the panel x axis.
      {"edge 1 across the panel axis", Quad({{0, 0, 0}, {0, 1, 0}, {3, 0.5, 0}, {1, 1.5, 0}}), 1, 1, SHR_EDGEFLOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Formed f = form(c.q, c.G, c.t);
    // The result gathers the bits of all failures met, so a panel may raise more than the one
    // under study; only the expected bit is asked for.
    EXPECT_EQ(f.bad & c.bad, c.bad);
    // A failed panel must still leave finite numbers, so the formulation has to carry on past a
    // zero Jacobian or pivot without dividing by it.
    for (double v : f.p.K) EXPECT_TRUE(std::isfinite(v));
    for (double v : f.p.SM) EXPECT_TRUE(std::isfinite(v));
  }
}

// --- The generator on decks --------------------------------------------------

using zektest::card;
using zektest::find_line;

// A unit square of grids 1..4 and two materials (Ss 100 and 200).
const std::string SQUARE_DECK = card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."}) +
                                card({"GRID", "3", "", "1.", "1.", "0."}) + card({"GRID", "4", "", "0.", "1.", "0."}) +
                                card({"MAT1", "1", "70000.", "27000.", "", "2.7E-3", "", "", "0.02"}) +
                                card({"+", "", "", "100."}) + card({"MAT1", "2", "70000.", "27000."}) +
                                card({"+", "", "", "200."});

class ShearDeck : public zektest::RunDir {};

// A thickness or material on the CSHEAR card wins over the property's. A rod pair is generated
// when either the property or the global option asks for it. PARAM SHEAR 1 and 2 address the edge
// pairs 1,3 and 2,4.
TEST_F(ShearDeck, PanelValuesComeFromTheCardThePropertyAndTheGlobalOptions) {
  struct Case {
    const char* what;
    double version;
    std::string cards, control;
    double t, crit, ss;
    bool r13, r24;
  };
  // In the newer layout the rod switches for edges 1,3 and 2,4 stand before the critical level:
  // here 1, 0 and 0.3. In the older layout the level comes first and the switches follow it.
  const std::string psh = card({"PSHEAR", "1", "1", "2.", "0.5", "1", "0", "0.3"});
  const Case cases[] = {
      {"all from the property, rods switched on by it", 7.24, psh + card({"CSHEAR", "10", "1", "1", "2", "3", "4"}),
       "", 2.0, 0.3, 100.0, true, false},
      {"thickness and material of the card kept", 7.24,
       psh + card({"CSHEAR", "10", "1", "1", "2", "3", "4", "3.", "2"}), "", 3.0, 0.3, 200.0, true, false},
      {"a thickness of -0 is none", 7.24, psh + card({"CSHEAR", "10", "1", "1", "2", "3", "4", "-0."}), "", 2.0, 0.3,
       100.0, true, false},
      {"a property's 0 does not switch the global rods off", 7.24,
       card({"PSHEAR", "1", "1", "2."}) + card({"CSHEAR", "10", "1", "1", "2", "3", "4"}), "PARAM SHEAR 2 1\n", 2.0,
       0.0, 100.0, false, true},
      {"no property", 7.24, psh + card({"CSHEAR", "10", "0", "1", "2", "3", "4", "1.5", "2"}), "PARAM SHEAR 1 1\n",
       1.5, 0.0, 200.0, true, false},
      {"older layout: level in field 5, material before thickness", 6.5,
       card({"PSHEAR", "1", "1", "2.", "0.5", "0.3", "0", "1"}) + card({"CSHEAR", "10", "1", "1", "2", "3", "4", "2", "3."}),
       "", 3.0, 0.3, -1.0, false, true},  // the allowable stands elsewhere on an older MAT1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ASSERT inside the callback leaves only the callback, and a run that never got there
    // would check nothing. The flag makes the latter fail.
    bool seen = false;
    const std::string v = c.version < 7.0 ? "VERSION 6.50\n" : "VERSION 7.24\n";
    zektest::rundeck(v + "SOLUTION 1\n" + c.control + "BEGIN BULK\n" + SQUARE_DECK + c.cards + "ENDDATA\n",
                     zektest::DeckOpts(zektest::ctl(c.version, 1), [&] {
                       DRVSET(WORKARR(), MAXWRD_STD);
                       // The generator has just written this file in sequence, so it must be
                       // rewound before the panel's record can be read.
                       UREWIND(UNIT_RECOVER);
                       ShrRcv r;
                       ASSERT_TRUE(RCV05R(r));
                       seen = true;
                       EXPECT_EQ(r.EID, 10);
                       EXPECT_EQ(r.T, c.t);
                       EXPECT_EQ(r.CRIT, c.crit);
                       // A negative expected value marks a case whose allowable shear is not
                       // checked.
                       if (c.ss >= 0.0) {
                         EXPECT_EQ(r.SS, c.ss);
                       }
                       EXPECT_DOUBLE_EQ(r.VOL, c.t);
                       // The panel is a unit square, so every generated rod has area t / 6, and
                       // its volume equals the thickness.
                       const double a[4] = {c.r13 ? c.t / 6 : 0.0, c.r24 ? c.t / 6 : 0.0, c.r13 ? c.t / 6 : 0.0,
                                            c.r24 ? c.t / 6 : 0.0};
                       for (int k = 0; k < 4; ++k) EXPECT_NEAR(r.AREA[k], a[k], 1e-15) << k;
                     }));
    EXPECT_TRUE(seen);
  }
}

TEST_F(ShearDeck, RecordsBySolutionType) {
  struct Want {
    int sol;
    bool stif, mass, damp;
    size_t rcv;  // bytes of the one recovery record, 0 for none
  };
  // Solution 0 writes no matrices or recovery record, yet the DOF record is expected in every row.
  // The recovery record is longer in solutions 1 and 7 than in 6, and is absent in 2.
  const Want table[] = {{0, false, false, false, 0},       {1, true, false, false, 8 * 96 + 4},
                        {2, true, true, false, 0},         {6, true, true, true, 8 * 29},
                        {7, true, false, false, 8 * 96 + 4}};
  const std::string bulk = SQUARE_DECK + card({"PSHEAR", "1", "1", "2."}) + card({"CSHEAR", "10", "1", "4", "3", "2", "1"});
  for (const Want& w : table) {
    SCOPED_TRACE(w.sol);
    const zektest::SetupRun r = zektest::setupdeck(w.sol, bulk, [&] {
      int n = 0;
      int32_t l1[MAXDOF], l2[MAXDOF];
      ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
      EXPECT_EQ(n, 12);
      // 78 = 12 * 13 / 2: the symmetric matrices are stored as one triangle including the
      // diagonal.
      double k[78], v1[12], s1 = 0, m[78], d[78];
      // Twelve pairs of grid number and component, one per DOF. Corner i begins at entry 6 * i,
      // and its first pair has component 1.
      int32_t map[24];
      EXPECT_EQ(read_stiffness_record(1, 12, k, map, v1, &s1), w.stif);
      if (w.stif) {
        EXPECT_EQ(s1, 2.0);
        // Grids 4, 3, 2, 1 run clockwise seen from +z: the panel normal is -z.
        for (int i = 0; i < 4; ++i) {
          EXPECT_EQ(map[6 * i], 4 - i);
          EXPECT_EQ(map[6 * i + 1], 1);
          EXPECT_NEAR(v1[3 * i + 2], -0.25, 1e-15);
          EXPECT_EQ(v1[3 * i], 0.0);
        }
      }
      // The unit is tested first so that no read is tried on a file which this solution type never
      // opened.
      EXPECT_EQ(UISOPEN(UNIT_MASS) && read_mass_record(1, 12, m), w.mass);
      if (w.mass) {
        // Thickness 2 times the density of material 1 on area 1, times the corner share 11/96. The
        // division by CTL.GRAV turns the weight density of the card into mass.
        EXPECT_NEAR(m[0], 2 * 2.7e-3 * 11.0 / 96.0 / CTL.GRAV, 1e-15);
      }
      EXPECT_EQ(UISOPEN(UNIT_DAMP) && read_damping_record(1, 12, d), w.damp);
      if (w.damp) {
        // The damping matrix is the stiffness scaled by the 0.02 on the MAT1 card, so this needs
        // the k read above; the one damped row of the table also has stiffness.
        for (int q = 0; q < 78; ++q) EXPECT_NEAR(d[q], 0.02 * k[q], 1e-12);
      }
      std::vector<size_t> rl;
      if (UISOPEN(UNIT_RECOVER)) {
        UREWIND(UNIT_RECOVER);
        RecIn in;
        while (SEQRD(UNIT_RECOVER, in)) rl.push_back(in.size());
      }
      EXPECT_EQ(rl.size(), w.rcv ? 1u : 0u);
      if (w.rcv && !rl.empty()) {
        EXPECT_EQ(rl[0], w.rcv);
      }
    });
    EXPECT_TRUE(r.checked);
  }
}

TEST_F(ShearDeck, InputErrorsNameThePanel) {
  // Panel 10: unknown property, no material 0, unknown grid 99; panel 11 a
  // MAT2 material.
  const std::string bulk = SQUARE_DECK + card({"MAT2", "3", "70000.", "70000.", "0.3", "27000."}) +
                           card({"PSHEAR", "1", "1", "2."}) + card({"CSHEAR", "10", "9", "1", "2", "3", "99", "1."}) +
                           card({"CSHEAR", "11", "0", "1", "2", "3", "4", "1.", "3"});
  const std::vector<std::string> msgs = {
      "ERROR : SHEAR element No :      10 containts unknown PSHEAR card No :       9",
      "ERROR : SHEAR element No :      10 containts unknown MAT1 card No :       0",
      "ERROR : SHEAR element No :      10 containts unknown nodal point No :      99",
      "ERROR : SHEAR element No :      11 containts unregular MAT2 or MAT3 card No :       3"};
  {
    const zektest::SetupRun r = zektest::setupdeck(0, bulk);
    // Each search starts below the previous hit, so the console must show the messages in card
    // order, panel 10 before 11. In the listing their presence is enough.
    int at = 0;
    for (const std::string& m : msgs) {
      const int k = find_line(r.con, m, at);
      EXPECT_GE(k, at) << m;
      EXPECT_GE(find_line(r.lst, m), 0) << m;
      if (k >= 0) at = k + 1;
    }
    // The next panel's progress line starts below the messages.
    EXPECT_GE(find_line(r.con, "SHEAR  No       2 from       2"), 0);
  }
  // The input check of solution 0 goes on to collect every error, while a real run ends at the
  // first, so the second message must not appear.
  const zektest::SetupRun r = zektest::setupdeck(1, bulk);
  EXPECT_FALSE(r.checked);
  EXPECT_GE(find_line(r.con, msgs[0]), 0);
  EXPECT_LT(find_line(r.con, msgs[1]), 0);
}

// PARAM SHEAR 3 4 sets the third option, the rod results, to 4 and leaves both rod generation
// options at 0. Property 1 is used by no panel and must still be listed.
TEST_F(ShearDeck, ListingAndUniversalFileTables) {
  const std::string bulk = SQUARE_DECK + card({"PSHEAR", "1", "1", "0.002", "0.", "1", "0", "0.3"}) +
                           card({"PSHEAR", "2", "1", "2.", "0.5"}) + card({"CSHEAR", "10", "2", "1", "2", "3", "4"});
  const zektest::SetupRun r =
      zektest::setupdeck(1, bulk, {}, "ECHO ELEM ON PROPTABL ON\nUNIVERSA GEOM ON\nPARAM SHEAR 3 4\n");
  ASSERT_TRUE(r.checked);
  const auto& L = r.lst;
  const std::string x(17, ' ');
  const int h = find_line(L, "S H E A R    E L E M E N T S");
  ASSERT_GE(h, 0);
  const std::vector<std::string> head = {x + "S H E A R    E L E M E N T S",
                                         x + std::string(28, '-'),
                                         "",
                                         x + "Number of elements             =       1",
                                         "",
                                         x + "Number of property cards       =       2",
                                         "",
                                         x + "Global option for ROD          =       0",
                                         x + "generation - edges 1 and 3",
                                         x + "=0 no generation",
                                         x + "=1    generation",
                                         "",
                                         x + "Global option for ROD          =       0",
                                         x + "generation - edges 2 and 4",
                                         x + "=0 no generation",
                                         x + "=1    generation",
                                         "",
                                         x + "Global option for ROD results  =       4",
                                         x + "=0 none",
                                         x + "=1 forces",
                                         x + "=2 stress",
                                         x + "=3 areas",
                                         x + "=4 forces, stress, areas"};
  // Printed lines may be padded with blanks on the right, while the expected texts are not.
  auto trim = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  for (size_t k = 0; k < head.size(); ++k) EXPECT_EQ(trim(L[h + k]), head[k]) << k;
  const int p = find_line(L, x + "PSHEAR No :       1");
  ASSERT_GE(p, 0);
  // The line is reached by counting back from the first property block, so it also fixes the
  // number of blank lines between them.
  EXPECT_EQ(L[p - 4], x + std::string(21, '-'));  // the heading's underline, three blank lines
  const std::vector<std::string> block = {x + "PSHEAR No :       1",
                                          x + std::string(19, '-'),
                                          "",
                                          x + "MID                 =        1",
                                          x + "T                   =  2.0000E-03",
                                          x + "Nonstructural mass  =  0.0000E+00",
                                          x + "Critical level      =  3.0000E-01",
                                          x + "Edge 1,3 rod gener. =        1",
                                          x + "=0 no",
                                          x + "=1 yes",
                                          x + "Edge 2,4 rod gener. =        0",
                                          x + "=0 no",
                                          x + "=1 yes"};
  for (size_t k = 0; k < block.size(); ++k) EXPECT_EQ(trim(L[p + k]), block[k]) << k;
  const int t = find_line(L, std::string(33, ' ') + "SHEAR ELEMENTS");
  ASSERT_GE(t, 0);
  EXPECT_EQ(L[t + 1], std::string(33, ' ') + std::string(14, '-'));
  EXPECT_EQ(L[t + 3], "      Elem      Pid       G1       G2       G3       G4      Mid    Thickness");
  EXPECT_EQ(L[t + 5], "        10        2        1        2        3        4        1    2.000E+00");

  // A dataset opens with a -1 line followed by its number. Looking for the pair keeps a data line
  // that happens to read 731 from being taken for the start.
  const std::vector<std::string> uf = zektest::crlf_lines(read("ZEK.UF1"));
  int d = -1;
  for (size_t k = 1; k < uf.size(); ++k)
    if (uf[k] == "   731" && uf[k - 1] == "    -1") d = static_cast<int>(k);
  ASSERT_GE(d, 1);
  // Thickness is the first value of each table and nonstructural mass the seventh. A mass of zero
  // is written as 0.1E-34, as property 1 shows, while property 2 carries its 0.5. The two -1 lines
  // in a row close this dataset and open the element dataset 71.
  const std::vector<std::string> props = {
      "         1        90         7", "SHEAR PHYSICAL PROPERTY TABLE :       1",
      "  0.20000E-02  0.00000E+00  0.00000E+00  0.00000E+00  0.10000E-34  0.10000E-34",
      "  0.10000E-34  0.10000E-34  0.10000E-34  0.00000E+00  0.00000E+00  0.00000E+00",
      "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00",
      "  0.00000E+00",
      "         2        90         7", "SHEAR PHYSICAL PROPERTY TABLE :       2",
      "  0.20000E+01  0.00000E+00  0.00000E+00  0.00000E+00  0.10000E-34  0.10000E-34",
      "  0.50000E+00  0.10000E-34  0.10000E-34  0.00000E+00  0.00000E+00  0.00000E+00",
      "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00",
      "  0.00000E+00",
      "    -1", "    -1", "    71",
      "        10         5        94         2         1         8         4",
      "         1         2         3         4",
      "    -1"};
  for (size_t k = 0; k < props.size(); ++k) EXPECT_EQ(uf[d + 1 + k], props[k]) << k;
}

}  // namespace
