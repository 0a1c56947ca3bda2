// The mass and centre-of-gravity summary: sums, the shift to the centre of
// gravity, principal moments and the printed layout.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/MASSCG.h"
#include "tests/support/setup_fixture.h"

using zektest::find_line;

namespace {

// Drives MASSCG through its last argument: -1 clears the sums, 0 adds one element and 1 prints the
// summary and hands back the total. The sums live in global state and build up between calls, so
// SetUp clears them before each test. A test then calls groups, add and print in that order.
class Mass : public setuptest::SetupRun {
 protected:
  void SetUp() override {
    SetupRun::SetUp();
    double none = 0.0;
    zek::MASSCG(none, nullptr, nullptr, nullptr, nullptr, 0, -1);
  }
  // Groups of the given type codes; group g is KGRP = g.
  void groups(std::vector<int> types) {
    zek::MOD.NELTYP = static_cast<int>(types.size());
    for (size_t g = 0; g < types.size(); ++g) zek::MOD.EGRP[g + 1][1] = types[g];
  }
  // One element of mass m at the given grids (coordinates by grid).
  void add(int grp, double m, std::vector<std::array<double, 3>> pts) {
    std::vector<double> x, y, z;
    std::vector<int32_t> inod;
    for (const auto& p : pts) {
      x.push_back(p[0]);
      y.push_back(p[1]);
      z.push_back(p[2]);
      // The size is taken after the push, which makes the grid numbers 1-based: the first point
      // gets number 1.
      inod.push_back(static_cast<int32_t>(x.size()));
    }
    // The element's group reaches MASSCG through MOD.KGRP and not through an argument, so it must
    // be set before the call.
    zek::MOD.KGRP = grp;
    zek::MASSCG(m, x.data(), y.data(), z.data(), inod.data(), static_cast<int>(pts.size()), 0);
  }
  double print() {
    // Starting from -1 shows whether the call really stores a total, even for a model whose mass
    // is 0.
    double total = -1.0;
    zek::MASSCG(total, nullptr, nullptr, nullptr, nullptr, 0, 1);
    return total;
  }
  // The cosines of line I11, I22 or I33.
  static std::array<double, 3> cosines(const std::string& line) {
    std::array<double, 3> c{};
    size_t p = 0;
    for (int k = 0; k < 3; ++k) {
      // p stays on the last equals sign found, so the next search for Cos moves on to the
      // following cosine of the same line.
      p = line.find("=", line.find("Cos", p));
      c[k] = std::stod(line.substr(p + 1, 6));
    }
    return c;
  }
};

const std::string IND(9, ' ');

TEST_F(Mass, TwoMassesOnALineLayout) {
  groups({1, 8});
  add(1, 1.0, {{0, 0, 0}});
  add(1, 1.0, {{2, 0, 0}});
  // The centre lies at x = 1, so each unit mass is 1 away from it and Iyy = Izz = 1 + 1 = 2. Group
  // 2 has no element but still gets its own line with 0.00.
  EXPECT_DOUBLE_EQ(print(), 2.0);
  auto lst = listing();
  int t = find_line(lst, "S T R U C T U R A L");
  ASSERT_GE(t, 0);
  const std::vector<std::string> expect = {
      IND + "S T R U C T U R A L   M A S S   A N D   I N E R T I A",
      IND + std::string(53, '-'),
      "",
      "",
      "",
      IND + "ELEMENT TYPE MASS",
      "",
      IND + "ROD    =        2.00",
      IND + "CMASS  =        0.00",
      IND + std::string(20, '-'),
      IND + "Wtotal =        2.00",
      "",
      "",
      "",
      IND + "CENTER OF GRAVITY - LOCATION AND INERTIA VALUES",
      "",
      IND + "Xcg =        1.00    Ixx =        0.00    Ixy =        0.00",
      IND + "Ycg =        0.00    Iyy =        2.00    Ixz =        0.00",
      IND + "Zcg =        0.00    Izz =        2.00    Iyz =        0.00",
      "",
      "",
      IND + "CENTER OF GRAVITY - INERTIA EIGENVALUES",
      "",
  };
  ASSERT_GE(lst.size(), t + expect.size() + 3);
  for (size_t k = 0; k < expect.size(); ++k) EXPECT_EQ(lst[t + k], expect[k]) << k;
  const size_t e = t + expect.size();
  EXPECT_EQ(lst[e].substr(0, 26), IND + "I11 =        0.00");
  EXPECT_EQ(lst[e + 1].substr(0, 26), IND + "I22 =        2.00");
  EXPECT_EQ(lst[e + 2].substr(0, 26), IND + "I33 =        2.00");
  auto c1 = cosines(lst[e]);
  // An eigenvector may come out with either sign, so the absolute value is compared.
  EXPECT_NEAR(std::fabs(c1[0]), 1.0, 1e-9);
  EXPECT_NEAR(c1[1], 0.0, 1e-9);
  // 26 characters for the moment plus three cosines of 10 + 6 characters each make 74.
  EXPECT_EQ(lst[e].size(), 74u);
  EXPECT_EQ(lst[e].substr(26, 10), "    Cosx =");
  EXPECT_EQ(lst[e].substr(42, 10), "    Cosy =");
  EXPECT_EQ(lst[e].substr(58, 10), "    Cosz =");
}

// Unit masses at (1,1,0) and (-1,-1,0): no moment about (1,1,0)/sqrt 2,
// 4 about the two axes across it.
TEST_F(Mass, PrincipalMomentsAndDirections) {
  groups({8});
  add(1, 1.0, {{1, 1, 0}});
  add(1, 1.0, {{-1, -1, 0}});
  print();
  auto lst = listing();
  EXPECT_GE(find_line(lst, "Xcg =        0.00    Ixx =        2.00    Ixy =        2.00"), 0);
  EXPECT_GE(find_line(lst, "Zcg =        0.00    Izz =        4.00    Iyz =        0.00"), 0);
  int e = find_line(lst, "I11 =");
  ASSERT_GE(e, 0);
  EXPECT_EQ(lst[e].substr(0, 26), IND + "I11 =        0.00");
  EXPECT_EQ(lst[e + 1].substr(0, 26), IND + "I22 =        4.00");
  EXPECT_EQ(lst[e + 2].substr(0, 26), IND + "I33 =        4.00");
  auto c = cosines(lst[e]);
  EXPECT_NEAR(std::fabs(c[0]), 0.707, 1e-9);
  // The equal signs matter: Ixy is printed as the plain sum of m*x*y = 2 and enters the inertia
  // tensor as -2. With +2 the zero moment would belong to (1,-1,0) instead.
  EXPECT_NEAR(c[1], c[0], 1e-9);
  EXPECT_NEAR(c[2], 0.0, 1e-9);
  // The moment 4 occurs twice, so any perpendicular pair across the first axis is valid. Only
  // length and orthogonality are tested, with 2e-3 to absorb the printed rounding.
  for (int j = 1; j <= 2; ++j) {  // unit vectors across the first one
    auto d = cosines(lst[e + j]);
    EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 2e-3);
    EXPECT_NEAR(d[0] * c[0] + d[1] * c[1] + d[2] * c[2], 0.0, 2e-3);
  }
}

TEST_F(Mass, ElementPointIsTheMeanOfItsGrids) {
  groups({16});
  add(1, 4.0, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  EXPECT_DOUBLE_EQ(print(), 4.0);
  auto lst = listing();
  // The whole mass acts at the mean point (1,1,0), so the moments about the centre are 0 although
  // the grids lie away from it.
  EXPECT_GE(find_line(lst, "Xcg =        1.00    Ixx =        0.00"), 0);
  EXPECT_GE(find_line(lst, "Ycg =        1.00    Iyy =        0.00"), 0);
  EXPECT_GE(find_line(lst, "QUAD4  =        4.00"), 0);
}

TEST_F(Mass, ExponentFormForLargeValuesOrFormatOne) {
  groups({1});
  add(1, 2.0E7, {{0, 0, 0}});
  print();
  auto lst = listing();
  EXPECT_GE(find_line(lst, "ROD    =  2.0000E+07"), 0);
  EXPECT_GE(find_line(lst, "Xcg =  0.0000E+00    Ixx =  0.0000E+00"), 0);
  int e = find_line(lst, "I11 =  0.0000E+00    Cosx =");
  EXPECT_GE(e, 0);

  // A fresh setup clears the 2.0E7 already summed, which would otherwise force the exponent form
  // and hide the effect of FORMAT 1 on a value as small as 3.
  TearDown();
  SetUp();
  zek::CTL.FORMAT = 1;
  groups({1});
  add(1, 3.0, {{0, 0, 0}});
  print();
  EXPECT_GE(find_line(listing(), "Wtotal =  3.0000E+00"), 0);
}

TEST_F(Mass, ModelWithoutMass) {
  groups({10});
  // With no mass the centre of gravity would be 0/0, so the summary has to print zeros instead.
  EXPECT_EQ(print(), 0.0);
  auto lst = listing();
  EXPECT_GE(find_line(lst, "ELAS2  =        0.00"), 0);
  EXPECT_GE(find_line(lst, "Xcg =        0.00    Ixx =        0.00"), 0);
}

TEST_F(Mass, ResetClearsTheSums) {
  groups({1});
  // The point is off all three coordinate planes, so the moments 5, 10 and 15 are nonzero and a
  // sum left uncleared would show.
  add(1, 5.0, {{1, 2, 3}});
  double none = 0.0;
  zek::MASSCG(none, nullptr, nullptr, nullptr, nullptr, 0, -1);
  EXPECT_EQ(zek::MAS.MASTOT[1], 0.0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(zek::MAS.MASMOM[k], 0.0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(zek::MAS.MASINR[k], 0.0);
}

}  // namespace
