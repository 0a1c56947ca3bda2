// Springs and concentrated masses end to end: a grounded spring, two
// springs in series and the mass summary of offset masses.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/zektest.h"

using namespace zektest;

namespace {

// The number after "label =" on the line that holds it.
double value(const std::vector<std::string>& l, const std::string& label) {
  const int at = find_line(l, label + " =");
  if (at < 0) return -1e30;
  std::istringstream in(l[at].substr(l[at].find(label + " =") + label.size() + 2));
  double v = -1e30;
  in >> v;
  return v;
}

class ScalarFamily : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& name) {
    return run_listing(name + ".dat", fixture_deck(name + ".dat"));
  }
};

const char* const U = "NODAL TRANSLATIONS - L.case :       1";

}  // namespace

TEST_F(ScalarFamily, GroundedSpringMovesByPOverK) {
  auto l = solve("spring");
  auto u = node_values(l, U, 1);
  ASSERT_EQ(u.size(), 3u);
  EXPECT_NEAR(u[0], 1000.0 / 250.0, 5e-4);  // three decimals printed
  EXPECT_EQ(u[1], 0.0);
  EXPECT_EQ(u[2], 0.0);
}

TEST_F(ScalarFamily, SpringsInSeriesAddTheirFlexibilities) {
  auto l = solve("series");
  const double p = 200.0, k1 = 100.0, k2 = 400.0;
  auto u2 = node_values(l, U, 2), u3 = node_values(l, U, 3);
  ASSERT_EQ(u2.size(), 3u);
  ASSERT_EQ(u3.size(), 3u);
  EXPECT_NEAR(u2[0], p / k1, 5e-4);
  EXPECT_NEAR(u3[0], p / k1 + p / k2, 5e-4);
  auto r1 = node_values(l, "NODAL REACTIVE FORCES - L.case :       1", 1);
  ASSERT_GE(r1.size(), 1u);
  EXPECT_NEAR(r1[0], -p, 5e-3);
}

TEST_F(ScalarFamily, MassSummaryOfOffsetMassesWithTheirOwnInertia) {
  auto l = solve("cmass");
  // m1 = 2 at (0, 0, 1) with Ixx = Iyy = Izz = 0.5 and Ixy = 0.25 of its
  // own; m2 = 6 at (4, 2, 1).  Parallel axes about the common centre.
  const double m1 = 2, m2 = 6, m = m1 + m2;
  const double c1[3] = {0, 0, 1}, c2[3] = {4, 2, 1};
  double cg[3], r1[3], r2[3];
  for (int k = 0; k < 3; ++k) {
    cg[k] = (m1 * c1[k] + m2 * c2[k]) / m;
    r1[k] = c1[k] - cg[k];
    r2[k] = c2[k] - cg[k];
  }
  auto sq = [](const double* r, int a, int b) { return r[a] * r[a] + r[b] * r[b]; };
  const double ixx = 0.5 + m1 * sq(r1, 1, 2) + m2 * sq(r2, 1, 2);
  const double iyy = 0.5 + m1 * sq(r1, 0, 2) + m2 * sq(r2, 0, 2);
  const double izz = 0.5 + m1 * sq(r1, 0, 1) + m2 * sq(r2, 0, 1);
  const double ixy = 0.25 + m1 * r1[0] * r1[1] + m2 * r2[0] * r2[1];
  const double tol = 0.005;  // two decimals printed
  EXPECT_NEAR(value(l, "CMASS "), m, tol);
  EXPECT_NEAR(value(l, "Wtotal"), m, tol);
  EXPECT_NEAR(value(l, "Xcg"), cg[0], tol);
  EXPECT_NEAR(value(l, "Ycg"), cg[1], tol);
  EXPECT_NEAR(value(l, "Zcg"), cg[2], tol);
  EXPECT_NEAR(value(l, "Ixx"), ixx, tol);
  EXPECT_NEAR(value(l, "Iyy"), iyy, tol);
  EXPECT_NEAR(value(l, "Izz"), izz, tol);
  EXPECT_NEAR(value(l, "Ixy"), ixy, tol);
  EXPECT_NEAR(value(l, "Ixz"), 0.0, tol);
  EXPECT_NEAR(value(l, "Iyz"), 0.0, tol);
}
