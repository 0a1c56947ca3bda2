// The rod family end to end: a twisted rod and a rod heated between walls.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/zektest.h"

using namespace zektest;

namespace {

class RodFamily : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& name) {
    return run_listing(name + ".dat", fixture_deck(name + ".dat"));
  }
};

}  // namespace

TEST_F(RodFamily, TwistedRodTurnsByTLOverGJ) {
  auto l = solve("twist");
  const double g = 2.1e5 / (2.0 * 1.3), want = 1000.0 * 100.0 / (g * 0.5);
  auto v = node_values(l, "NODAL ROTATIONS - L.case :       1", 2);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[0], want, 5e-5 * want);  // five digits printed
  EXPECT_EQ(v[1], 0.0);
  EXPECT_EQ(v[2], 0.0);
}

TEST_F(RodFamily, RodHeatedBetweenWallsCarriesMinusAlphaEADeltaT) {
  auto l = solve("heat");
  const double n = 1.2e-5 * 2.1e5 * 2.0 * 100.0;  // 504
  // The walls push the rod back: its force is -alpha E A dT.
  auto r1 = node_values(l, "NODAL REACTIVE FORCES - L.case :       1", 1);
  auto r3 = node_values(l, "NODAL REACTIVE FORCES - L.case :       1", 3);
  ASSERT_GE(r1.size(), 3u);
  ASSERT_GE(r3.size(), 3u);
  EXPECT_NEAR(r1[0], n, 0.005);
  EXPECT_NEAR(r3[0], -n, 0.005);
  auto u2 = node_values(l, "NODAL TRANSLATIONS - L.case :       1", 2);
  ASSERT_EQ(u2.size(), 3u);
  EXPECT_NEAR(u2[0], 0.0, 0.0005);
}
