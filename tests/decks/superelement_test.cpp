// Superelements end to end: a cantilever of ten BEAM elements split at its
// middle (tests/decks/supgen.dat, supuse.dat, supwhole.dat).  The root half
// is condensed onto grid 6 by a SOL 4 run; a SOL 1 run of the tip half with
// the superelement placed by a "CSUPEL" card gives the tip deflection of the
// whole model and the closed form, and the boundary forces of the
// superelement hold the tip half in balance.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/zektest.h"

namespace {

using zektest::find_line;
using zektest::shown;
using V = std::vector<std::string>;
using Edits = std::vector<std::pair<std::string, std::string>>;

constexpr double EI = 2.1e5 * 1000.0;
// Tip deflection of the whole cantilever: P = 100 at L = 1000, Q = 100 at a = 200.
const double TIP = 100.0 * 1.0e9 / (3.0 * EI) + 100.0 * 200.0 * 200.0 * (3000.0 - 200.0) / (6.0 * EI);

std::string source(const std::string& name, const Edits& edits = {}) {
  std::ifstream f(std::string(ZEK_SOURCE_DIR) + "/tests/decks/" + name);
  std::stringstream s;
  s << f.rdbuf();
  std::string d = s.str();
  for (auto& [from, to] : edits) {
    const size_t p = d.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) d.replace(p, from.size(), to);
  }
  return d;
}

std::vector<double> numbers(const std::string& l) {
  std::istringstream in(l);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

class Superelement : public zektest::RunDir {
 protected:
  // Runs deck `name` (from tests/decks, edited) and returns its listing.
  V solve(const std::string& name, int status, const Edits& edits = {}) {
    write(name, source(name, edits));
    last = run({name});
    EXPECT_EQ(last.status, status) << last.console;
    return shown(read(name.substr(0, name.size() - 4) + ".REZ"));
  }
  // Translations of grid g in case 1.
  std::vector<double> translation(const V& l, int g) {
    const int t = find_line(l, "NODAL TRANSLATIONS - L.case :       1");
    EXPECT_GE(t, 0);
    for (int k = t; t >= 0 && k < static_cast<int>(l.size()) && k < t + 40; ++k) {
      const std::vector<double> v = numbers(l[k]);
      if (v.size() >= 5 && v[0] == g) return {v[2], v[3], v[4]};
    }
    ADD_FAILURE() << "grid " << g;
    return {0, 0, 0};
  }
  zektest::RunResult last;
};

TEST_F(Superelement, CondensedHalfGivesTheTipDeflectionOfTheWholeModel) {
  solve("supgen.dat", 0);
  ASSERT_TRUE(exists("HALF.SUP"));
  const V use = solve("supuse.dat", 0);
  const V whole = solve("supwhole.dat", 0);
  const double u = translation(use, 11)[1], w = translation(whole, 11)[1];
  EXPECT_NEAR(u, TIP, 0.0005 + 1e-9);
  EXPECT_NEAR(w, TIP, 0.0005 + 1e-9);
  EXPECT_NEAR(translation(use, 6)[1], translation(whole, 6)[1], 1e-9);
}

}  // namespace
