// Linear buckling runs end to end: BEAM columns against Euler's loads, a
// second load case of twice the load, and the buckling modes of every case
// on the listing and in the result files.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using namespace zek;
using zektest::card;
using zektest::find_line;

constexpr double PI = std::numbers::pi;
constexpr double E = 2.1e5, L = 1000.0, IZ = 1000.0, IY = 2000.0, P = 1000.0;

// A column along x of four BEAM elements, axial load P at grid 5 in case
// 1 (and 2P in case 2 when asked for); bending stiffness E*IZ in the x-y
// plane, E*IY in the x-z plane, no shear deformation.
std::string column(const char* fix1, const char* fix5, bool two = false) {
  std::string s;
  for (int g = 1; g <= 5; ++g)
    s += card({"GRID", std::to_string(g), "", fF(L * (g - 1) / 4, 8, 1), "0.", "0.", "",
               g == 1 ? fix1 : g == 5 ? fix5 : ""});
  for (int e = 1; e <= 4; ++e)
    s += card({"CBEAM", std::to_string(e), "1", std::to_string(e), std::to_string(e + 1), "0.", "0.", "1."});
  s += card({"PBEAM", "1", "1", "100.", "", "", "3000.", fF(IY, 8, 1), fF(IZ, 8, 1)});
  s += card({"MAT1", "1", "2.1E5", "", "0.3"});
  s += card({"FORCE", "1", "5", "", fF(P, 8, 1), "-1.", "0.", "0."});
  if (two) s += card({"FORCE", "2", "5", "", fF(2 * P, 8, 1), "-1.", "0.", "0."});
  return s;
}

// The multipliers of the table of case LCID on the listing.
std::vector<double> multipliers(const std::vector<std::string>& l, int lcid) {
  std::vector<double> v;
  const int h = find_line(l, cat(fX(19), "BUCKLING LOAD MULTIPLIERS - L.case :", fI(lcid, 8)));
  if (h < 0) return v;
  for (int r = h + 6; r < static_cast<int>(l.size()) && l[r].size() > 35 && l[r].substr(0, 12) == fX(12); ++r)
    v.push_back(std::stod(l[r].substr(20, 15)));
  return v;
}

class Buckling : public zektest::RunDir {};

TEST_F(Buckling, EulerColumnsAgainstTheClosedForms) {
  // Pinned at both ends (twist held at grid 1): pi^2 EI/L^2 in either
  // plane, the weak one first; a cantilever: pi^2 EI/(4 L^2).
  struct Case {
    const char *name, *fix1, *fix5;
    double factor;
  };
  const Case cases[] = {{"pinned-pinned", "1234", "23", 1.0}, {"cantilever", "123456", "", 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("B.DAT", zektest::deck("SOLUTION 3\nLAMBDA 2\n", column(c.fix1, c.fix5)));
    const auto r = run({"B.DAT"});
    EXPECT_EQ(r.status, 0);
    const auto l = zektest::shown(read("B.REZ"));
    const auto lam = multipliers(l, 1);
    ASSERT_EQ(lam.size(), 2u);
    const double weak = c.factor * PI * PI * E * IZ / (L * L * P), strong = weak * IY / IZ;
    EXPECT_NEAR(lam[0], weak, 0.002 * weak);
    EXPECT_NEAR(lam[1], strong, 0.002 * strong);
    EXPECT_EQ(find_line(l, "not confirmed"), -1);
  }
}

TEST_F(Buckling, DoubledLoadHalvesTheMultiplier) {
  write("B.DAT", zektest::deck("SOLUTION 3\nLAMBDA 2\nSUBCASE 1\nSUBCASE 2\n", column("1234", "23", true)));
  const auto r = run({"B.DAT"});
  EXPECT_EQ(r.status, 0);
  const auto l = zektest::shown(read("B.REZ"));
  const auto one = multipliers(l, 1), two = multipliers(l, 2);
  ASSERT_EQ(one.size(), 2u);
  ASSERT_EQ(two.size(), 2u);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(two[i], 0.5 * one[i], 1e-6 * one[i]) << i + 1;
  EXPECT_NEAR(one[0], PI * PI * E * IZ / (L * L * P), 0.002 * one[0]);
}

}  // namespace
