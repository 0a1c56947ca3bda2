// The first decks a new user runs, end to end, against closed-form answers:
// bulk data, model setup, elements, loads, assembly, factorisation,
// solution and the nodal results.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "tests/support/zektest.h"

namespace {

using zek::cat;
using zek::fF;
using zek::fI;
using zek::fPE;
using zek::fX;
using zektest::find_line;
using zektest::shown;


// Each test writes a fixture deck as DECK.DAT, runs the program on it and compares what it printed
// with hand-calculated answers. run_deck does the writing and running, keeps the exit status in a
// member and returns the lines of DECK.REZ, which the static helpers then search by heading and
// fixed offsets. neutral instead opens ZEK72.NEU of the latest run at each call, so it needs a
// run_deck before it. The listing is compared as text or to its printed decimals, the neutral file
// to a relative 1e-6.
class Decks : public zektest::RunDir {
 protected:
  // Runs a deck of tests/decks (after the replacements) and returns the
  // listing's lines.
  std::vector<std::string> run_deck(const std::string& name,
                                    const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    write("DECK.DAT", zektest::fixture_deck(name, edits));
    status = run({"DECK.DAT"}).status;
    return shown(read("DECK.REZ"));
  }
  // Value k (1..) of the neutral displacement record of grid G in case C.
  double neutral(int32_t c, int32_t g, int k) {
    std::istringstream in(read("ZEK72.NEU"));
    std::string line;
    while (std::getline(in, line)) {
      // The length test must stay first: it keeps stoi away from short or blank lines, where it
      // would throw.
      if (line.size() < 75 || std::stoi(line.substr(0, 10)) != 10000) continue;
      if (std::stoi(line.substr(20, 10)) != c || std::stoi(line.substr(30, 10)) != g) continue;
      // A record that ends before value k counts as zero. For k = 2 the line must reach 75 + 30 =
      // 105 columns, and the value sits at offsets 90 to 104.
      if (line.size() < 75 + 15 * static_cast<size_t>(k)) return 0.0;
      return std::stod(line.substr(75 + 15 * (k - 1), 15));
    }
    ADD_FAILURE() << "no displacement record of grid " << g;
    return 0.0;
  }
  static std::string row(int32_t g, double a, double b, double c) {
    return cat(fX(6), fI(g, 8), fI(0, 8), fF(a, 13, 2), fF(b, 13, 2), fF(c, 13, 2),
               fF(std::sqrt(a * a + b * b + c * c), 13, 2));
  }
  // The six differences of the balance of case ID.
  static void balanced(const std::vector<std::string>& l, int32_t id) {
    // An ASSERT here leaves only this helper, so the calling test goes on with its own checks.
    int b = find_line(l, cat("FORCE AND MOMENT SUM - L.case :", fI(id, 8)));
    ASSERT_GE(b, 0) << id;
    int d = find_line(l, "ABSOLUTE DIFFERENCE (input and reactions)", b);
    ASSERT_GT(d, b);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(l[d + 3 + k].substr(35), fF(0.0, 12, 2)) << "case " << id << " " << k;
  }
  // Sum of the grid-point forces P1..P3 at grid G in case ID (rows: 1X,
  // I8 element, 1X, I8 grid, I8 system, F13.2 values, as shown).
  static std::vector<double> gpsum(const std::vector<std::string>& l, int32_t id, int32_t g) {
    std::vector<double> s(3, 0.0);
    int h = find_line(l, cat("ELEMENT GRID POINT FORCES - L.case :", fI(id, 8)));
    EXPECT_GE(h, 0) << id;
    if (h < 0) return s;
    for (size_t i = h + 5; i < l.size() && !l[i].empty() && l[i][0] != '\f'; ++i)
      if (std::stoi(l[i].substr(10, 8)) == g)
        for (int k = 0; k < 3; ++k) s[k] += std::stod(l[i].substr(26 + 13 * k, 13));
    return s;
  }
  // Starts at -1 so that a test that has run nothing cannot pass a check for status 0.
  int status = -1;
};

TEST_F(Decks, AxialRod) {
  auto l = run_deck("rod.dat");
  EXPECT_EQ(status, 0);
  // P L / (E A) = 100000 / 420000 = 0.238095, which the listing shows as 0.238.
  const double u = 1000.0 * 100.0 / (2.1e5 * 2.0);
  EXPECT_NEAR(neutral(1, 2, 1), u, 1e-6 * u);
  int h = find_line(l, "NODAL TRANSLATIONS - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 3], "           Node    Dsys             U1             U2             U3");
  EXPECT_EQ(l[h + 6], "              2       0          0.238          0.000          0.000");
  int r = find_line(l, "NODAL REACTIVE FORCES - L.case :       1");
  ASSERT_GE(r, 0);
  EXPECT_EQ(l[r + 5], row(1, -1000.0, 0.0, 0.0));
  balanced(l, 1);
  int e = find_line(l, "SYSTEM STRAIN ENERGY");
  ASSERT_GE(e, 0);
  // The energy equals the work of the load, 0.5 * 1000 * 0.238095 = 119.05.
  EXPECT_EQ(l[e + 5], cat(fX(9), fI(1, 8), fX(6), fPE(0.5 * 1000.0 * u, 10, 3)));
  EXPECT_EQ(gpsum(l, 1, 2), (std::vector<double>{1000.0, 0.0, 0.0}));
}

TEST_F(Decks, CantileversOfBeamAndBar) {
  const double P = 100.0, L = 1000.0, E = 2.1e5, I = 1000.0;
  // 1.0E11 / 6.3E8 = 158.73; the end rotation checked below is 1.0E8 / 4.2E8 = 0.2381.
  const double tip = P * L * L * L / (3 * E * I);
  for (const char* deck : {"cantbeam.dat", "cantbar.dat"}) {
    SCOPED_TRACE(deck);
    // The added request prints the reactive moments, whose table is looked up below.
    auto l = run_deck(deck, {{"REACT ALL", "REACT ALL\nREACT MOMENT ALL"}});
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(neutral(1, 11, 2), tip, 1e-6 * tip);
    EXPECT_NEAR(neutral(1, 11, 6), P * L * L / (2 * E * I), 1e-6 * P * L * L / (2 * E * I));
    int f = find_line(l, "NODAL REACTIVE FORCES - L.case :       1");
    ASSERT_GE(f, 0);
    EXPECT_EQ(l[f + 5], row(1, 0.0, -P, 0.0));
    int m = find_line(l, "NODAL REACTIVE MOMENTS - L.case :       1");
    ASSERT_GE(m, 0);
    EXPECT_EQ(l[m + 5], row(1, 0.0, 0.0, -P * L));
    balanced(l, 1);
  }
}

TEST_F(Decks, PortalFrameWithACombination) {
  auto l = run_deck("portal.dat");
  EXPECT_EQ(status, 0);
  struct Case {
    int32_t id;
    std::vector<double> at2, at3;
  };
  // Case 3 equals 1.5 times case 1 plus 0.5 times case 2: 1500 at grid 2 and -1000 at grid 3.
  for (const Case& c :
       {Case{1, {1000, 0, 0}, {0, 0, 0}}, Case{2, {0, 0, 0}, {0, -2000, 0}}, Case{3, {1500, 0, 0}, {0, -1000, 0}}}) {
    SCOPED_TRACE(c.id);
    balanced(l, c.id);
    auto s2 = gpsum(l, c.id, 2), s3 = gpsum(l, c.id, 3);
    for (int k = 0; k < 3; ++k) {
      // The sums add values printed to two decimals, each off by up to 0.005, so an exact match
      // cannot be asked for.
      EXPECT_NEAR(s2[k], c.at2[k], 0.02) << k;
      EXPECT_NEAR(s3[k], c.at3[k], 0.02) << k;
    }
  }
}

TEST_F(Decks, InputCheckPrintsLoadsAndEquationsAndAssemblesNothing) {
  struct Case {
    const char* deck;
    // For the cantilevers, ten grids beyond the held grid 1 with six components each give 60.
    int32_t neq;
  };
  for (const Case& c :
       {Case{"rod.dat", 1}, Case{"cantbeam.dat", 60}, Case{"cantbar.dat", 60}, Case{"portal.dat", 12}}) {
    SCOPED_TRACE(c.deck);
    auto l = run_deck(c.deck, {{"SOLUTION 1", "SOLUTION 0\nECHO LOADS ON\nECHO SYSTEM ON"}});
    EXPECT_EQ(status, 0);
    EXPECT_GE(find_line(l, "TOTAL LOAD VALUES"), 0);
    EXPECT_GE(find_line(l, "S Y S T E M    P A R A M E T E R S"), 0);
    EXPECT_GE(find_line(l, cat("Number of equations        =", fI(c.neq, 12))), 0);
    EXPECT_EQ(find_line(l, "SYSTEM DECOMPOSITION REPORT"), -1);
    EXPECT_EQ(find_line(l, "SYSTEM STRAIN ENERGY"), -1);
    EXPECT_EQ(find_line(l, "NODAL TRANSLATIONS"), -1);
    EXPECT_EQ(find_line(l, "NODAL REACTIVE FORCES"), -1);
  }
}

}  // namespace
