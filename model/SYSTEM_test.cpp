// Equation numbering and constraint equations through the setup phase.
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/SYSTEM.h"
#include "tests/support/setup_fixture.h"

#include <gtest/gtest.h>

#include <cmath>


using namespace setuptest;

namespace {

// Builds a straight chain: n grids spaced dx along x, one material, one property, and n - 1 rods
// labelled from 11. For example, rods(4, 10.0) gives grids at x = 0, 10, 20, 30 and rods 11 to 13,
// so 24 components before constraints.
std::vector<Card> rods(int n, double dx) {
  std::vector<Card> d;
  for (int g = 1; g <= n; ++g) d.push_back(grid(g, 0, dx * (g - 1), 0, 0));
  d.push_back({MAT1, {{I(1), R(2.1e5), B, R(0.3)}}});
  d.push_back({PROD, {{I(7), I(1), R(1.0)}}});
  for (int g = 1; g < n; ++g) d.push_back({CROD, {{I(10 + g), I(7), I(g), I(g + 1)}}});
  return d;
}

void add(std::vector<Card>& d, Card c) {
  // Cards stand in registry order in the card file.
  auto at = std::find_if(d.begin(), d.end(), [&](const Card& x) { return x.type > c.type; });
  // Inserting before the first larger type puts the card after those of its own type, so repeated
  // add calls keep their order. This relies on d being sorted by type already.
  d.insert(at, std::move(c));
}

// One constraint equation, read as u(dof[0]) = sum of a[k] * u(dof[k]) for k >= 1. Entry 0 is the
// dependent term, and the three vectors run in parallel.
struct Eqn {
  std::vector<int32_t> eq, dof;
  std::vector<double> a;
};

// Both helpers read back files that setup() leaves behind, so call them only after it.
class Numbering : public SetupRun {
 protected:
  std::vector<Eqn> mpcs() {
    std::vector<Eqn> all;
    zek::RecIn in;
    zek::UOPENX(60, zek::scratch_name(14), zek::UKind::SEQ, zek::UStat::OLD);
    while (zek::SEQRD(60, in)) {
      int n = in.i();
      Eqn e{std::vector<int32_t>(n), std::vector<int32_t>(n), std::vector<double>(n)};
      // The record is consumed in sequence: count, equation numbers, coefficients, then component
      // numbers. Changing the order of these reads would mix up the fields.
      in.I(e.eq.data(), n);
      in.R(e.a.data(), n);
      in.I(e.dof.data(), n);
      all.push_back(e);
    }
    zek::UCLOSE(60);
    return all;
  }
  // Component k of the g-th grid sits at 6 * (g - 1) + (k - 1); a zero there means that it has no
  // equation.
  std::vector<int32_t> ids() {
    zek::RecIn in = record(35, 1);
    std::vector<int32_t> v(6 * zek::MOD.NUMNP);
    in.I(v.data(), static_cast<int64_t>(v.size()));
    return v;
  }
};

}  // namespace

TEST_F(Numbering, ConstraintsAndEnforcedValues) {
  auto d = rods(4, 10.0);
  add(d, {SPC1, {{I(1), I(123456), I(1)}}});
  add(d, {SPC, {{I(1), I(2), I(3), R(0.5)}}});
  add(d, {SPC, {{I(2), I(3), I(123456), R(0.0)}}});  // another set: ignored
  add(d, {MPC, {{I(1), I(3), I(2), R(1.0), I(4), I(1), R(-2.0)}}});
  add(d, {COUPG, {{I(1), I(3), I(4), I(3)}}});
  zek::CTL.SOL = 7;
  zek::CTL.SPC = 1;
  zek::CTL.MPC = 1;
  zek::REQ.ECHO[2] = 1;
  cards(d);
  ASSERT_EQ(setup(), -1);
  // Only the six components held on grid 1 leave the count: 24 - 6 = 18. The enforced component
  // and the two dependent ones keep their numbers.
  EXPECT_EQ(zek::MOD.NEQ, 18);
  EXPECT_EQ(zek::MOD.NENFOR, 1);
  EXPECT_EQ(zek::MOD.IEQINT, 19);
  std::vector<int32_t> id = ids();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(id[k], 0);
  // The enforced component keeps its equation and its value.
  const int e23 = id[6 + 2];
  // The number serves as a direct-access record number below, so a zero has to stop the test here.
  ASSERT_GT(e23, 0);
  zek::RecIn in;
  ASSERT_TRUE(zek::DIRRD(8, e23, in));
  EXPECT_EQ(in.i(), 2);
  EXPECT_EQ(in.i(), 3);
  EXPECT_EQ(in.r(), 0.5);
  // Every equation record names the grid and component that carry its
  // number, and nothing follows the last one.
  for (int g = 1; g <= 4; ++g)
    for (int k = 1; k <= 6; ++k) {
      const int e = id[6 * (g - 1) + (k - 1)];
      if (e == 0) continue;
      SCOPED_TRACE(e);
      ASSERT_TRUE(zek::DIRRD(8, e, in));
      EXPECT_EQ(in.i(), g);
      EXPECT_EQ(in.i(), k);
      EXPECT_EQ(in.r(), g == 2 && k == 3 ? 0.5 : 0.0);
    }
  EXPECT_FALSE(zek::DIRRD(8, zek::MOD.NEQ + 1, in));
  // u(3,2) = 2 u(4,1), then u(4,3) = u(3,3), in equation form.
  auto m = mpcs();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].eq, (std::vector<int32_t>{id[12 + 1], id[18 + 0]}));
  // The card states 1.0 * u(3,2) - 2.0 * u(4,1) = 0. Moving the independent term to the right-hand
  // side turns its -2.0 into 2.0.
  EXPECT_EQ(m[0].a, (std::vector<double>{1.0, 2.0}));
  // Components are numbered through the grids, six to each: 6 * (3 - 1) + 2 = 14 and 6 * (4 - 1) +
  // 1 = 19.
  EXPECT_EQ(m[0].dof, (std::vector<int32_t>{14, 19}));
  EXPECT_EQ(m[1].eq, (std::vector<int32_t>{id[18 + 2], id[12 + 2]}));
  // The echo lists every grid in the numbering order.
  auto l = listing();
  EXPECT_GE(zektest::find_line(l, "EQUATION NUMBERS"), 0);
  EXPECT_TRUE(zektest::has_line(
      l, std::string(12, ' ') + "Grid       u1       u2       u3       r1       r2       r3"));
  EXPECT_TRUE(zektest::has_line(l, std::string(15, ' ') + "1        0        0        0        0        0        0"));
}

TEST_F(Numbering, ThruRangeConstrainsTheGridsThatExist) {
  // Grids 10, 12 and 20 (and 30 outside the range); SPC1 10 THRU 20.
  std::vector<Card> d = {grid(10, 0, 0, 0, 0), grid(12, 0, 1, 0, 0), grid(20, 0, 2, 0, 0), grid(30, 0, 3, 0, 0)};
  d.push_back({MAT1, {{I(1), R(2.1e5), B, R(0.3)}}});
  d.push_back({PROD, {{I(7), I(1), R(1.0)}}});
  d.push_back({CROD, {{I(11), I(7), I(10), I(30)}}});
  add(d, {SPC1, {{I(1), I(123), I(10), K(1), I(20)}}});
  zek::CTL.SOL = 7;
  zek::CTL.SPC = 1;
  cards(d);
  ASSERT_EQ(setup(), -1);
  // Three components go on each of grids 10, 12 and 20; the labels in the range that have no grid
  // take nothing away and raise no error.
  EXPECT_EQ(zek::MOD.NEQ, 24 - 9);
  std::vector<int32_t> id = ids();
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 6; ++k) EXPECT_EQ(id[6 * g + k] == 0, g < 3 && k < 3) << g << " " << k;
}

TEST_F(Numbering, RigidLinkGivesTheRigidBodyPattern) {
  std::vector<Card> d = {grid(1, 0, 0, 0, 0), grid(2, 0, 1, 2, 3)};
  d.push_back({MAT1, {{I(1), R(2.1e5), B, R(0.3)}}});
  d.push_back({PROD, {{I(7), I(1), R(1.0)}}});
  d.push_back({CROD, {{I(11), I(7), I(1), I(2)}}});
  add(d, {RBE2, {{I(5), I(1), I(123456), I(2)}}});
  zek::CTL.SOL = 7;
  cards(d);
  ASSERT_EQ(setup(), -1);
  auto m = mpcs();
  ASSERT_EQ(m.size(), 6u);
  // For any (u, theta) of grid 1, grid 2 moves by u + theta x d.
  const double u[6] = {0.3, -0.2, 0.7, 0.01, -0.03, 0.02}, dd[3] = {1, 2, 3};
  // The cross product written out by component. For the first, 0.3 + (-0.03) * 3 - 0.02 * 2 =
  // 0.17.
  const double want[6] = {u[0] + u[4] * dd[2] - u[5] * dd[1], u[1] + u[5] * dd[0] - u[3] * dd[2],
                          u[2] + u[3] * dd[1] - u[4] * dd[0], u[3], u[4], u[5]};
  for (int c = 0; c < 6; ++c) {
    // One dependent term plus all six components of grid 1; terms with a zero coefficient are
    // expected to stay in the record.
    ASSERT_EQ(m[c].eq.size(), 7u);
    EXPECT_EQ(m[c].dof[0], 6 + c + 1);
    double s = 0.0;
    // Starts at 1 to leave out the dependent term, so s is the right-hand side alone.
    for (int k = 1; k < 7; ++k) {
      EXPECT_EQ(m[c].dof[k], k);
      s += m[c].a[k] * u[k - 1];
    }
    EXPECT_NEAR(s, want[c], 1e-12) << c;
  }
  EXPECT_EQ(zek::MOD.NMPCL, 7);
}

TEST_F(Numbering, DependentComponentHeldBySpcEndsTheRun) {
  std::vector<Card> d = {grid(1, 0, 0, 0, 0), grid(2, 0, 1, 0, 0)};
  d.push_back({MAT1, {{I(1), R(2.1e5), B, R(0.3)}}});
  d.push_back({PROD, {{I(7), I(1), R(1.0)}}});
  d.push_back({CROD, {{I(11), I(7), I(1), I(2)}}});
  add(d, {RBE2, {{I(5), I(1), I(123), I(2)}}});
  // Component 1 of grid 2 is already dependent through the rigid element, so a single shared
  // component is enough to end the run.
  add(d, {SPC1, {{I(1), I(1), I(2)}}});
  zek::CTL.SOL = 7;
  zek::CTL.SPC = 1;
  cards(d);
  EXPECT_EQ(setup(), zek::EXIT_ERROR);
  auto c = console();
  int k = zektest::find_line(c, "ERROR : MPC/RBE2 dependent DOF at grid");
  ASSERT_GE(k, 0);
  EXPECT_EQ(c[k], "ERROR : MPC/RBE2 dependent DOF at grid        2 is constrained with SPC.");
}

TEST_F(Numbering, EverythingConstrainedIsAnError) {
  auto d = rods(2, 10.0);
  add(d, {SPC1, {{I(1), I(123456), I(1), K(1), I(2)}}});
  zek::CTL.SOL = 7;
  zek::CTL.SPC = 1;
  cards(d);
  EXPECT_EQ(setup(), zek::EXIT_ERROR);
  EXPECT_GE(zektest::find_line(console(), "ERROR : Every degree of freedom of the model is constrained"), 0);
}

TEST_F(Numbering, HugeRealGridLabelOfSpcIsAnUnknownGrid) {
  auto d = rods(2, 10.0);
  // The label is a real far beyond the int32_t range, where a plain C++ conversion would be
  // undefined. The run must end with the unknown-grid message, its label field filled with
  // asterisks.
  add(d, {SPC, {{I(1), R(1.0e30), I(123456)}}});
  zek::CTL.SOL = 7;
  zek::CTL.SPC = 1;
  cards(d);
  EXPECT_EQ(setup(), zek::EXIT_ERROR);
  EXPECT_GE(zektest::find_line(console(), "ERROR : SPC* card, set       1 contains unknown grid point :********."), 0);
}

TEST_F(Numbering, CoupledGridWithRepeatedDigitsStaysInItsEquations) {
  auto d = rods(2, 10.0);
  // Eight digits name just three different components. One equation per digit would give eight,
  // more than the six components a grid has.
  add(d, {COUPG, {{I(1), I(1), I(2), I(11222333)}}});
  zek::CTL.SOL = 0;
  zek::CTL.MPC = 1;
  cards(d);
  setup();
  auto m = mpcs();
  EXPECT_EQ(m.size(), 3u);  // components 1, 2, 3 once each
}
