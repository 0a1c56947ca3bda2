// Checks an engineer makes on a finished program, end to end against closed
// forms: decks of tests/decks/ edited case by case.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/zektest.h"
#include "translator/trtest.h"

namespace {

using zektest::find_line;

constexpr double PI = std::numbers::pi;

std::string source(const std::string& name) {
  std::ifstream f(std::string(ZEK_SOURCE_DIR) + "/tests/decks/" + name);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The deck with each (from, to) replaced once; a missing text fails.
std::string edited(std::string d, const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const size_t p = d.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) d.replace(p, from.size(), to);
  }
  return d;
}

// The frequencies of the listing's table, in mode order.
std::vector<double> frequencies(const std::vector<std::string>& l) {
  std::vector<double> f;
  const int h = find_line(l, "MODE      FREQUENCY");
  if (h < 0) return f;
  for (size_t i = h + 1; i < l.size(); ++i) {
    std::istringstream s(l[i]);
    int mode;
    double v;
    if (!(s >> mode >> v)) {
      if (!f.empty()) break;
      continue;
    }
    f.push_back(v);
  }
  return f;
}

class EngineeringChecks : public zektest::RunDir {};

TEST_F(EngineeringChecks, LumpedMassOfABeamIsTheSameInBothPlanesAndAnyUnits) {
  // The lumped diagonal takes no translation-rotation coupling of the
  // consistent beam mass: summed in, it added lengths to masses (9.15 Hz
  // came out 6.66 and 7.52 Hz, one per bending plane, in N and mm).
  const double f1 = 1.875104068711961 * 1.875104068711961 / (2 * PI) *
                    std::sqrt(2.1e5 * 1000.0 / (7.85e-9 * 100.0 * 1.0e12));
  std::vector<std::pair<std::string, std::string>> metres;
  for (int g = 2; g <= 11; ++g) {
    const std::string id = std::to_string(g), head = "GRID    " + id + std::string(16 - id.size(), ' ');
    const std::string mm = std::to_string(100 * (g - 1)) + ".", m = g == 11 ? "1." : "0." + std::to_string(g - 1);
    metres.push_back({head + mm, head + m + std::string(mm.size() - m.size(), ' ')});
  }
  metres.push_back({"PBEAM   1       1       100.                    2000.   1000.   1000.",
                    "PBEAM   1       1       1.E-4                   2.E-9   1.E-9   1.E-9"});
  metres.push_back({"MAT1    1       2.1E5           0.3     7.85E-9", "MAT1    1       2.1E11          0.3     7850."});
  std::vector<std::pair<std::string, std::string>> bar;
  for (int e = 1; e <= 10; ++e) bar.push_back({"CBEAM   " + std::to_string(e) + " ", "CBAR    " + std::to_string(e) + " "});
  bar.push_back({"PBEAM   1       1       100.                    2000.   1000.   1000.",
                 "PBAR    1       1       100.    1000.   1000.   2000."});
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
  };
  const Case cases[] = {
      {"BEAM, N and mm", {}},
      {"BEAM, a shift below the first frequency", {{"MASTYP LUMPED\n", "MASTYP LUMPED\nSHIFT 2.\n"}}},
      {"BEAM, N and m", metres},
      {"BAR", bar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("L.DAT", edited(source("lumpbeam.dat"), c.edits));
    const auto r = run({"L.DAT"});
    EXPECT_EQ(r.status, 0);
    const auto f = frequencies(zektest::shown(read("L.REZ")));
    ASSERT_EQ(f.size(), 4u);
    EXPECT_NEAR(f[0], f[1], 1e-5 * f1);
    EXPECT_LT(f[0], f1);
    EXPECT_GT(f[0], 0.99 * f1);
  }
}

class ZekToNastranCases : public trtest::TrDir {};

TEST_F(ZekToNastranCases, ADeckWithoutSubcasesKeepsItsLoadsThroughNastran) {
  // A ZEK deck that names no SUBCASE solves every load set of its cards; the
  // NASTRAN deck applies only the sets its subcases select, so it needs a
  // subcase per set, or it solves with no load at all.
  struct Case {
    const char* deck;
    std::vector<std::string> lines;  // the subcase lines of the NASTRAN deck
    std::string result;              // a line of the listing after the way back
  };
  const Case cases[] = {
      {"rod.dat", {"SUBCASE =       1", "   LOAD =       1"}, "NODAL TRANSLATIONS"},
      {"heat.dat", {"SUBCASE =       1", "   TEMPERATURE(LOAD) =       1"}, "ROD ELEMENTS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    for (const auto& f : files()) std::filesystem::remove_all(f);
    write("D.DAT", source(c.deck));
    ASSERT_EQ(zektra("2\nD.DAT\n").status, 0);
    ASSERT_TRUE(exists("D.NAS"));
    const auto nas = zektest::shown(read("D.NAS"));
    const int at = find_line(nas, c.lines[0]);
    ASSERT_GE(at, 0) << read("D.NAS");
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(nas[at + i], c.lines[i]);
    EXPECT_LT(at, find_line(nas, "BEGIN BULK"));
    // Back to ZEK and solved: the answer of the original deck.
    std::filesystem::rename("D.NAS", "B.NAS");
    ASSERT_EQ(zektra("1\nB.NAS\n").status, 0);
    ASSERT_EQ(run({"B.ZEK"}).status, 0);
    const auto l = zektest::shown(read("B.REZ"));
    if (std::string(c.deck) == "rod.dat") {
      const auto u = zektest::node_values(l, "NODAL TRANSLATIONS", 2);
      ASSERT_GE(u.size(), 1u);
      EXPECT_NEAR(u[0], 0.238095, 0.0005);  // PL/EA
    } else {
      // -alpha E A dT in both rods.
      const int h = find_line(l, c.result);
      ASSERT_GE(h, 0);
      EXPECT_GE(find_line(l, "    -504.00", h), 0);
    }
  }
}

}  // namespace

namespace {

TEST_F(EngineeringChecks, ALoadWhereTheStructureHasNoStiffnessIsNotACleanAnswer) {
  // A rod without area: singularity fixing removes the loaded direction and
  // the 1000 N go nowhere.  The reactions cannot balance the load, and the
  // run must not end as a clean one; the sound rod balances, and so does a
  // grid held by a spring to ground, whose force is a reaction that the
  // table of the constrained grids does not list.
  struct Case {
    const char* what;
    const char* deck;
    std::vector<std::pair<std::string, std::string>> edits;
    bool balanced;
  };
  const Case cases[] = {
      {"a rod with its area", "rod.dat", {{"PROD    1       1       2.", "PROD    1       1       2."}}, true},
      {"a rod without area", "rod.dat", {{"PROD    1       1       2.", "PROD    1       1       0."}}, false},
      {"a spring to ground", "spring.dat", {{"DISPLACE ALL", "DISPLACE ALL\nREACT ALL"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("R.DAT", edited(source(c.deck), c.edits));
    const auto r = run({"R.DAT"});
    const auto l = zektest::shown(read("R.REZ"));
    const int w = find_line(l, "WARNING : The reactions of load case       1 do not balance the applied forces");
    ASSERT_GE(find_line(l, "FORCE AND MOMENT SUM - L.case :       1"), 0);
    if (c.balanced) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(w, -1);
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(w, -1);
    }
  }
}

}  // namespace
