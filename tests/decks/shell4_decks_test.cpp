// SHELL4 shells end to end against closed forms: the straight cantilever
// under an in-plane tip shear, with and without the incompatible modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

using namespace zektest;

namespace {

const char* const TRANS = "NODAL TRANSLATIONS - L.case :       ";

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%#.7g", v);
  return std::string(b).substr(0, 8);
}
std::string grid(int id, double x, double y, double z, const std::string& ps) {
  return card({"GRID", std::to_string(id), "", num(x), num(y), num(z), "", ps});
}
std::string shell4(int e, int a, int b, int c, int d) {
  return card({"CSHELL4", std::to_string(e), "1", std::to_string(a), std::to_string(b), std::to_string(c),
               std::to_string(d)});
}

class Shell4Decks : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& name, const std::string& deck, int want = 0) {
    write(name + ".DAT", deck);
    const RunResult r = run({name + ".DAT"});
    EXPECT_EQ(r.status, want) << r.console;
    return shown(read(name + ".REZ"));
  }
};

}  // namespace

TEST_F(Shell4Decks, StraightCantileverUnderInPlaneShearMeetsTheBeamWithModes) {
  // 6 x 0.2, t = 0.1, E = 1E7, nu = 0.3 in 6 x 1 rectangles, the root held
  // (its second grid free along the depth), a unit tip shear in the plane:
  // 0.1081 with the shear deflection.  Without the modes the bilinear
  // membrane locks in bending and falls far short.
  std::string b;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 6; ++i) {
      const std::string ps = i > 0 ? "6" : j == 0 ? "123456" : "13456";
      b += grid(7 * j + i + 1, i, 0.2 * j, 0.0, ps);
    }
  for (int i = 1; i <= 6; ++i) b += shell4(i, i, i + 1, i + 8, i + 7);
  b += card({"PSHELL", "1", "1", "0.1", "1"}) + card({"MAT1", "1", "1.E7", "", "0.3"});
  for (int g : {7, 14}) b += card({"FORCE", "1", std::to_string(g), "", "0.5", "0.", "1.", "0."});
  struct Case {
    const char* modes;
    double lo, hi;
  } cases[] = {{"", 0.98 * 0.1081, 1.02 * 0.1081}, {"PARAM SHELL4 6 2\n", 0.0, 0.5 * 0.1081}};
  for (const Case& c : cases) {
    const auto l = solve("CANT", deck_text(std::string("SOLUTION 1\nDISPLACE ALL\nFORMAT 1\n") + c.modes, b));
    for (int g : {7, 14}) {
      const auto u = node_values(l, std::string(TRANS) + "1", g);
      ASSERT_EQ(u.size(), 3u) << g;
      EXPECT_GT(u[1], c.lo) << c.modes << g;
      EXPECT_LT(u[1], c.hi) << c.modes << g;
      EXPECT_NEAR(u[2], 0.0, 1e-12) << g;
    }
  }
}
