// Superelements end to end: a cantilever of ten BEAM elements split at its
// middle (tests/decks/supgen.dat, supuse.dat, supwhole.dat).  The root half
// is condensed onto grid 6 by a SOL 4 run; a SOL 1 run of the tip half with
// the superelement placed by a "CSUPEL" card gives the tip deflection of the
// whole model and the closed form, and the boundary forces of the
// superelement hold the tip half in balance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/UNITS.h"
#include "executive/DRVSUP.h"
#include "model/DRVSET.h"
#include "tests/support/testdeck.h"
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

// The records of a sequential file, each as its bytes.
std::vector<std::vector<unsigned char>> records(const std::string& name) {
  std::vector<std::vector<unsigned char>> v;
  if (!zek::UOPEN(60, name, zek::UKind::SEQ, zek::UStat::OLD)) return v;
  zek::RecIn in;
  while (zek::SEQRD(60, in)) v.push_back(in.buf);
  zek::UCLOSE(60);
  return v;
}
void rewrite(const std::string& name, const std::vector<std::vector<unsigned char>>& recs) {
  zek::UOPEN(60, name, zek::UKind::SEQ, zek::UStat::REPLACE);
  for (const auto& r : recs) {
    zek::Rec out;
    for (size_t k = 0; k + 4 <= r.size(); k += 4) {
      int32_t w;
      std::memcpy(&w, r.data() + k, 4);
      out.i(w);
    }
    zek::SEQWR(60, out);
  }
  zek::UCLOSE(60);
}
int32_t word(const std::vector<unsigned char>& r, size_t k) {
  int32_t w;
  std::memcpy(&w, r.data() + 4 * k, 4);
  return w;
}
double real(const std::vector<unsigned char>& r, size_t byte) {
  double x;
  std::memcpy(&x, r.data() + byte, 8);
  return x;
}

// Edits of supuse.dat that put the stress type option opt in the deck.
Edits option(int opt) { return {{"PARAM SUPEL 1 6", "PARAM SUPEL 1 " + std::to_string(opt)}}; }

TEST_F(Superelement, CondensedHalfGivesTheTipDeflectionOfTheWholeModel) {
  solve("supgen.dat", 0);
  ASSERT_TRUE(exists("HALF.SUP"));
  const V use = solve("supuse.dat", 0);
  const V whole = solve("supwhole.dat", 0);
  // Three decimals in the table.
  EXPECT_NEAR(translation(use, 11)[1], TIP, 0.0006);
  EXPECT_NEAR(translation(whole, 11)[1], TIP, 0.0006);
  EXPECT_NEAR(translation(use, 6)[1], translation(whole, 6)[1], 1e-9);

  // The superelement holds the tip half: -P along Y and -P L/2 about Z at
  // grid 6 balance the tip load, whatever the superelement's own load.
  const int t = find_line(use, "SUPEL ELEMENTS - L.case :       1");
  ASSERT_GE(t, 0);
  EXPECT_EQ(use[t], std::string(24, ' ') + "SUPEL ELEMENTS - L.case :       1");
  EXPECT_EQ(use[t + 1], std::string(24, ' ') + std::string(33, '-'));
  const int r = find_line(use, "      20       6       0", t);
  ASSERT_GE(r, 0);
  const std::vector<double> f = numbers(use[r]), m = numbers(use[r + 1]);
  ASSERT_EQ(f.size(), 7u);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_NEAR(f[3], 0.0, 0.006);
  EXPECT_NEAR(f[4], -100.0, 0.006);
  EXPECT_NEAR(f[6], 100.0, 0.006);
  EXPECT_NEAR(m[2], -50000.0, 0.006);
  EXPECT_NEAR(m[3], 50000.0, 0.006);

}

TEST_F(Superelement, BoundaryLoadsAreCardsThatTheDeckVersionReadsBack) {
  // Below 7.0 a FORCE card holds the components in fields 4 to 6 and a
  // CSUPEL card its file name from column 25; from 7.0 on a factor in
  // field 4 and the components in fields 5 to 7.
  struct Case {
    const char* version;
    Edits gen, use;
    const char* line2;  // the second line of the first card
  };
  const std::string old3 = "FORCE   1       3               0.      100.    0.";
  const std::string old11 = "FORCE   1       11              0.      100.    0.";
  const Case cases[] = {
      {"7.24", {}, {}, "*         0.00000000E+00  1.00000000E+02  0.00000000E+00"},
      {"6.0",
       {{"VERSION 7.24", "VERSION 6.0"}, {"FORCE   1       3               100.    0.      1.      0.", old3}},
       {{"VERSION 7.24", "VERSION 6.0"},
        {"FORCE   1       11              100.    0.      1.      0.", old11},
        {"CSUPEL  20      0       0.      0.      HALF.SUP", "CSUPEL  20      0       HALF.SUP"}},
       "*         1.00000000E+02  0.00000000E+00"},
  };
  const V whole = solve("supwhole.dat", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    solve("supgen.dat", 0, c.gen);
    EXPECT_NEAR(translation(solve("supuse.dat", 0, c.use), 11)[1], TIP, 0.0006);
    bool crlf = false;
    const V l = zektest::crlf_lines(read("ZEK.SUP"), &crlf);
    EXPECT_TRUE(crlf);
    const int k = find_line(l, "FORCE*  ");
    ASSERT_GE(k, 0);
    EXPECT_EQ(l[k + 1], c.line2);
    // Read by a static run of the root half, the boundary loads give its
    // grids the displacements they have in the whole model.
    write("BOUND.DAT", read("ZEK.SUP"));
    Edits root = c.gen;
    root.insert(root.end(), {{"SOLUTION 4", "SOLUTION 1\nDISPLACE ALL"},
                             {"SUPNAME HALF.SUP\n", ""},
                             {"ENDDATA", "INCLUDE BOUND.DAT\nENDDATA"}});
    const V half = solve("supgen.dat", 0, root);
    for (int g : {3, 6}) EXPECT_NEAR(translation(half, g)[1], translation(whole, g)[1], 0.0006) << g;
  }
}

// A bulk-data line of 8-column fields.
std::string line8(const std::vector<std::string>& f) {
  std::string l;
  for (const std::string& x : f) l += x + std::string(x.size() < 8 ? 8 - x.size() : 0, ' ');
  while (!l.empty() && l.back() == ' ') l.pop_back();
  return l + "\n";
}

TEST_F(Superelement, BasicSystemOfTheCardTurnsStiffnessLoadsAndBoundaryForces) {
  // The tip half along basic Y; system 5 has its x axis along basic Y and
  // its y axis along -X, so the superelement's beam continues the tip half
  // and its own load Q turns to -X with it.  P along -X at the tip.
  solve("supgen.dat", 0);
  std::string d = "VERSION 7.24\nTITLE Turned tip half\nSOLUTION 1\nDISPLACE ALL\nSTRESS SUPEL ALL\nPARAM SUPEL 1 4\nBEGIN BULK\n";
  for (int g = 6; g <= 11; ++g) d += line8({"GRID", std::to_string(g), "", "0.", zek::fF(100.0 * (g - 1), 8, 1), "0."});
  for (int e = 6; e <= 10; ++e)
    d += line8({"CBEAM", std::to_string(e), "1", std::to_string(e), std::to_string(e + 1), "0.", "0.", "1."});
  d += line8({"PBEAM", "1", "1", "100.", "", "", "2000.", "1000.", "1000."}) + line8({"MAT1", "1", "2.1E5", "", "0.3"});
  d += line8({"CORD2R", "5", "0", "0.", "0.", "0.", "0.", "0.", "1."}) + line8({"+", "0.", "1.", "0."});
  d += "CSUPEL  20      5       0.      0.      HALF.SUP\n";
  d += line8({"FORCE", "1", "11", "", "100.", "-1.", "0.", "0."}) + "ENDDATA\n";
  write("turned.dat", d);
  last = run({"turned.dat"});
  ASSERT_EQ(last.status, 0) << last.console;
  const V l = shown(read("turned.REZ"));
  const std::vector<double> u = translation(l, 11);
  EXPECT_NEAR(u[0], -TIP, 0.0006);
  EXPECT_NEAR(u[1], 0.0, 0.0006);
  // On the structure side, in basic axes: the superelement pushes grid 6
  // along +X with P.
  const int t = find_line(l, "SUPEL ELEMENTS - L.case :       1");
  ASSERT_GE(t, 0);
  const std::vector<double> v = numbers(l[t + 6]);
  ASSERT_EQ(v.size(), 7u);
  EXPECT_NEAR(v[3], 100.0, 0.006);
  EXPECT_NEAR(v[4], 0.0, 0.006);
}

TEST_F(Superelement, FileHoldsTheCondensedStiffnessAndLoadOfTheHalf) {
  // Condensed onto the end of a 500 long cantilever: 12EI/L^3, 6EI/L^2 and
  // 4EI/L; the load Q = 100 at a = 200 as the clamped end's reaction
  // Q a^2 (3b + a)/L^3 = 35.2 and moment Q a^2 b/L^2 = 4800 (b = 300).
  solve("supgen.dat", 0);
  const auto rec = records("HALF.SUP");
  ASSERT_EQ(rec.size(), 4u);
  EXPECT_EQ(word(rec[0], 0), 1);  // one pair
  EXPECT_EQ(word(rec[0], 1), 1);  // one grid
  EXPECT_EQ(word(rec[0], 2), 1);  // one case
  EXPECT_EQ(word(rec[1], 0), 6);
  EXPECT_EQ(word(rec[2], 0), 1);
  const auto& p = rec[3];
  ASSERT_EQ(p.size(), 4u + 8 * 21 + 8 * 6 + 8 * 6);
  EXPECT_EQ(word(p, 0), 6);
  auto k = [&](int i, int j) { return real(p, 4 + 8 * (j * (j - 1) / 2 + i - 1)); };
  const double L = 500.0;
  EXPECT_NEAR(k(2, 2), 12.0 * EI / (L * L * L), 1e-9);
  EXPECT_NEAR(std::fabs(k(2, 6)), 6.0 * EI / (L * L), 1e-6);
  EXPECT_NEAR(k(6, 6), 4.0 * EI / L, 1e-3);
  EXPECT_NEAR(k(1, 1), 2.1e5 * 100.0 / L, 1e-6);
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(word(p, 1 + 2 * 21 + 2 * (c - 1)), 6);
    EXPECT_EQ(word(p, 1 + 2 * 21 + 2 * (c - 1) + 1), c);
  }
  const size_t loads = 4 + 8 * 21 + 8 * 6;
  EXPECT_NEAR(real(p, loads + 8), 35.2, 1e-9);
  EXPECT_NEAR(std::fabs(real(p, loads + 40)), 4800.0, 1e-6);
  for (int c : {1, 3, 4, 5}) EXPECT_NEAR(real(p, loads + 8 * (c - 1)), 0.0, 1e-9) << c;
}

TEST_F(Superelement, GenelCardsOnlyWithTheSwitchOfTheSuperelementGroup) {
  struct Case {
    const char* param;
    bool genel;
  };
  for (const Case& c : {Case{"", false}, Case{"PARAM SUPEL 6 1\n", true}, Case{"PARAM SUPEL 6 0\n", false}}) {
    SCOPED_TRACE(c.param);
    if (exists("GENEL.SUP")) std::remove("GENEL.SUP");
    solve("supgen.dat", 0, {{"BEGIN BULK", std::string(c.param) + "BEGIN BULK"}});
    ASSERT_EQ(exists("GENEL.SUP"), c.genel);
    if (!c.genel) continue;
    bool crlf = false;
    const V g = zektest::crlf_lines(read("GENEL.SUP"), &crlf);
    EXPECT_TRUE(crlf);
    ASSERT_GE(g.size(), 14u);
    EXPECT_EQ(g[0], "$");
    EXPECT_EQ(g[1], "$  ZEK_7.2 : GENERAL ELEMENT");
    EXPECT_EQ(g[2], "$");
    EXPECT_EQ(g[3], "GENEL     900001               6       1       6       2       6       3");
    EXPECT_EQ(g[4], "+              6       4       6       5       6       6");
    EXPECT_EQ(g[5].substr(0, 24), "*       K               ");
    EXPECT_EQ(g.size(), 2u + 1 + 2 + 6 + 1 + 4);  // heading, GENEL of 21 values, case 1: FORCE* and MOMENT*
    EXPECT_EQ(g[11], "$");
    EXPECT_EQ(g[12].substr(0, 56), "FORCE*                 1               6               0");
    const std::vector<double> v = numbers(g[13].substr(1));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[1], 35.2, 1e-6);
    EXPECT_EQ(g[14].substr(0, 8), "MOMENT* ");
  }
}

TEST_F(Superelement, GenelSwitchIsTheSuperelementOptionWhateverTheGroupCount) {
  // Nine element groups: the ninth (SHELL3) has 1 as its sixth option by
  // default, which must not be taken for the superelement's switch.
  const std::string more =
      "GRID    7               150.    50.     0.\n"
      "CROD    11      2       1       2\nPROD    2       1       2.\n"
      "CMASS   12      2       0       2.\n"
      "CELAS2  13      100.    2       1\n"
      "CBAR    14      3       2       3       0.      0.      1.\nPBAR    3       1       100.    1000.   1000.   2000.\n"
      "CDAMP2  15      1.      2       1       3       1\n"
      "CVISC   16      4       2       3\nPVISC   4       1.      1.\n"
      "CTRIA3  17      5       2       3       7\n"
      "CSHELL3 18      5       3       4       7\nPSHELL  5       1       0.1     1\n"
      "ENDDATA";
  struct Case {
    const char* param;
    bool genel;
  };
  for (const Case& c : {Case{"", false}, Case{"PARAM SUPEL 6 1\n", true}}) {
    SCOPED_TRACE(c.param);
    if (exists("GENEL.SUP")) std::remove("GENEL.SUP");
    const V l = solve("supgen.dat", 0, {{"BEGIN BULK", std::string(c.param) + "BEGIN BULK"}, {"ENDDATA", more}});
    EXPECT_EQ(exists("GENEL.SUP"), c.genel);
    EXPECT_TRUE(exists("HALF.SUP"));
  }
}

TEST_F(Superelement, TwoBoundaryGridsMakeDiagonalAndCouplingPairs) {
  // Grids 5 and 6 on the boundary: pairs (5,5), (5,6), (6,6), the coupling
  // pair of twelve DOFs.  The tip half then holds grid 5 through the
  // superelement only, and still deflects as the whole model.
  const Edits two = {{"GRID    5               400.0   0.      0.", "GRID    5               400.0   0.      0.                      1"},
                     {"BEGIN BULK", "PARAM SUPEL 6 1\nBEGIN BULK"}};
  solve("supgen.dat", 0, two);
  const auto rec = records("HALF.SUP");
  ASSERT_EQ(rec.size(), 3u + 3u);
  EXPECT_EQ(word(rec[0], 0), 3);
  EXPECT_EQ(word(rec[0], 1), 2);
  EXPECT_EQ(word(rec[1], 0), 5);
  EXPECT_EQ(word(rec[1], 1), 6);
  const int n[3] = {6, 12, 6};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(word(rec[2 + 1 + k], 0), n[k]) << k;
  // Rows of grid 5, columns of grid 6 in the coupling pair.
  EXPECT_EQ(word(rec[4], 1 + 78 * 2), 5);
  EXPECT_EQ(word(rec[4], 1 + 78 * 2 + 2 * 6), 6);

  bool crlf = false;
  const V g = zektest::crlf_lines(read("GENEL.SUP"), &crlf);
  // Heading; a diagonal pair of 2 + 6 lines, the coupling pair of 4 + 20,
  // the second diagonal pair; each after a "$".
  const int at[3] = {2, 2 + 9, 2 + 9 + 25};
  const char* ids[3] = {"900001", "900002", "900003"};
  for (int k = 0; k < 3; ++k) {
    ASSERT_LT(at[k] + 1, static_cast<int>(g.size()));
    EXPECT_EQ(g[at[k]], "$");
    EXPECT_EQ(g[at[k] + 1].substr(0, 16), std::string("GENEL     ") + ids[k]) << k;
  }
  EXPECT_EQ(g[at[1] + 1], "GENEL     900002               5       1       5       2       5       3");
  // 24 integers on four lines: three pairs, then four a line.
  EXPECT_EQ(g[at[1] + 2], "+              5       4       5       5       5       6       6       1");
  EXPECT_EQ(g[at[1] + 3], "+              6       2       6       3       6       4       6       5");
  EXPECT_EQ(g[at[1] + 4], "+              6       6");
  // 78 values on 20 lines (3, then 4 a line, 3 on the last), 21 on six (2 on the last).
  EXPECT_EQ(g[at[1] + 5].substr(0, 24), "*       K               ");
  EXPECT_EQ(g[at[1] + 24].size(), 8u + 3 * 16);
  EXPECT_EQ(g[at[2] + 8].size(), 8u + 2 * 16);
  EXPECT_EQ(g[at[2] + 9], "$");  // then the loads of case 1

  const V use = solve("supuse.dat", 0,
                      {{"GRID    6 ", "GRID    5               400.0   0.      0.\nGRID    6 "}});
  EXPECT_NEAR(translation(use, 11)[1], TIP, 0.0006);
}

TEST_F(Superelement, RerunReplacesTheSuperelementFileAndTheBoundaryLoads) {
  solve("supgen.dat", 0);
  const double first = real(records("HALF.SUP")[3], 4 + 8 * 21 + 8 * 6 + 8);
  solve("supgen.dat", 0, {{"FORCE   1       3               100.", "FORCE   1       3               200."}});
  const auto rec = records("HALF.SUP");
  ASSERT_EQ(rec.size(), 4u);
  EXPECT_NEAR(real(rec[3], 4 + 8 * 21 + 8 * 6 + 8), 2.0 * first, 1e-9);
  write("ZEK.SUP", "$ stale boundary loads");
  solve("supuse.dat", 0);
  const std::string sup = read("ZEK.SUP");
  EXPECT_EQ(sup.find("stale"), std::string::npos);
  EXPECT_EQ(sup.rfind("$\r\n$\r\n$   SUPERELEMENT No :      20\r\n", 0), 0u);
  for (const std::string& f : files()) EXPECT_EQ(f.find(".~ZK"), std::string::npos) << f;
}

TEST_F(Superelement, SecondCaseIsAppendedToTheBoundaryLoads) {
  solve("supgen.dat", 0);
  solve("supuse.dat", 0, {{"FORCE   1       11", "FORCE   2       11               50.     0.      1.      0.\nFORCE   1       11"}});
  bool crlf = false;
  const V l = zektest::crlf_lines(read("ZEK.SUP"), &crlf);
  EXPECT_TRUE(crlf);
  // Case 1 (forces, then moments), then case 2; the superelement has no
  // load of its own in case 2, so its grid carries -P = -50 of the tip.
  std::vector<std::string> cases;
  for (const std::string& s : l)
    if (s.rfind("$   LOAD CASE    No :", 0) == 0) cases.push_back(s);
  ASSERT_EQ(cases.size(), 4u);
  EXPECT_EQ(cases[0], "$   LOAD CASE    No :       1");
  EXPECT_EQ(cases[2], "$   LOAD CASE    No :       2");
  const int last = find_line(l, "FORCE*                 2               6               0");
  ASSERT_GE(last, 0);
  // Structure to superelement: the superelement is pushed with +P.
  EXPECT_NEAR(numbers(l[last + 1].substr(1))[1], 50.0, 1e-6);
  EXPECT_EQ(l[last].substr(56), "  1.00000000E+00");
}

TEST_F(Superelement, StressTypeOptionChoosesTheSideAndTheValues) {
  solve("supgen.dat", 0);
  struct Case {
    int opt;
    const char* cols;      // the column line's value titles
    std::vector<double> row;  // label, system, values of the first line
    size_t lines;          // lines of the row
  };
  const std::string lead = "      Elem    Node    Dsys";
  const Case cases[] = {
      {1, "           R1           R2           R3         Rtot", {20, 6, 0, 0, 100, 0, 100}, 1},
      {2, "           M1           M2           M3         Mtot", {20, 6, 0, 0, 0, 50000, 50000}, 1},
      {3, "        R1/M1        R2/M2        R3/M3    Rtot/Mtot", {20, 6, 0, 0, 100, 0, 100}, 2},
      {4, "           R1           R2           R3         Rtot", {20, 6, 0, 0, -100, 0, 100}, 1},
      {5, "           M1           M2           M3         Mtot", {20, 6, 0, 0, 0, -50000, 50000}, 1},
      {6, "        R1/M1        R2/M2        R3/M3    Rtot/Mtot", {20, 6, 0, 0, -100, 0, 100}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opt);
    const V l = solve("supuse.dat", 0, option(c.opt));
    const int t = find_line(l, "SUPEL ELEMENTS - L.case :       1");
    ASSERT_GE(t, 0);
    EXPECT_EQ(l[t + 4], lead + c.cols);
    const std::vector<double> v = numbers(l[t + 6]);
    ASSERT_EQ(v.size(), c.row.size());
    for (size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(v[k], c.row[k], 0.006) << k;
    EXPECT_EQ(numbers(l[t + 7]).size(), c.lines == 2 ? 4u : 0u);
  }
}

TEST_F(Superelement, LargeValueSwitchesTheRowToTheExponentForm) {
  solve("supgen.dat", 0);
  struct Case {
    const char* p;
    std::string row;  // the first line of the superelement's row, option 4
  };
  const Case cases[] = {
      {"100.", "        20       6       0         0.00      -100.00         0.00       100.00"},
      // The moment, P L/2 = 5.0E8, is beyond the fixed form: the whole row
      // takes the exponent form, forces included.
      {"1.E6", "        20       6       0   0.0000E+00  -1.0000E+06   0.0000E+00   1.0000E+06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    Edits e = option(4);
    e.push_back({"FORCE   1       11              100.", std::string("FORCE   1       11              ") + c.p +
                                                             std::string(8 - std::string(c.p).size(), ' ')});
    const V l = solve("supuse.dat", 0, e);
    const int t = find_line(l, "SUPEL ELEMENTS - L.case :       1");
    ASSERT_GE(t, 0);
    EXPECT_EQ(l[t + 6], c.row);
  }
}

TEST_F(Superelement, ElementListingShowsTheOptionsAndTheNodeTable) {
  solve("supgen.dat", 0);
  const V l = solve("supuse.dat", 0, {{"STRESS SUPEL ALL", "STRESS SUPEL ALL\nECHO ELEM ON"}});
  const std::string h = std::string(17, ' ');  // 18 blanks after the carriage control
  const int k = find_line(l, "S U P E R   E L E M E N T S");
  ASSERT_GE(k, 0);
  const V head = {h + "S U P E R   E L E M E N T S", h + std::string(30, '-'), "",
                  h + "Number of elements                          =       1", "",
                  h + "Stress type option                          =       6",
                  h + "=1 Forces  acting on superelements"};
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(l[k + i].substr(0, head[i].size()), head[i]) << i;
  const int z = find_line(l, "ZEK.SUP file contains forces                =       1", k);
  ASSERT_GE(z, 0);
  EXPECT_EQ(l[z + 1], h + "which act on superelements                   ");
  const std::string b = std::string(25, ' ');
  const int e = find_line(l, b + "SUPEL ELEMENT No :      20");
  ASSERT_GE(e, 0);
  const V block = {b + std::string(26, '-'), "", b + "Superelement name         : HALF.SUP",
                   b + "Number of nodes           :       1", b + "Number of subelements     :       1",
                   b + "Number of el. loads       :       1", b + "Superelement basic system :       0", "",
                   b + "Nod     Sup.nod     Str.nod", b + std::string(27, '-'),
                   std::string(20, ' ') + "       1           6           6"};
  for (size_t i = 0; i < block.size(); ++i) EXPECT_EQ(l[e + 1 + i], block[i]) << i;
}

TEST_F(Superelement, LinksPlaceTheSuperelementOnGridsOfOtherLabels) {
  solve("supgen.dat", 0);
  // The tip half numbered 106 to 111: node 6 of the superelement linked to 106.
  std::string d;
  {
    std::istringstream in(source("supuse.dat"));
    std::string l;
    while (std::getline(in, l)) {
      // Grid fields of GRID (1), CBEAM (3, 4) and FORCE (2) cards.
      std::vector<int> fields;
      if (l.rfind("GRID ", 0) == 0) fields = {1};
      if (l.rfind("CBEAM ", 0) == 0) fields = {3, 4};
      if (l.rfind("FORCE ", 0) == 0) fields = {2};
      for (int f : fields) {
        const std::string v = std::to_string(100 + std::stoi(l.substr(8 * f, 8)));
        l.replace(8 * f, 8, v + std::string(8 - v.size(), ' '));
      }
      d += l + "\n";
    }
  }
  write("supuse.dat", d);
  auto link = [&](const std::string& pair) {
    std::string t = d;
    const size_t p = t.find("HALF.SUP\n") + 9;
    t.insert(p, pair);
    write("linked.dat", t);
    last = run({"linked.dat"});
    return shown(read("linked.REZ"));
  };
  const V ok = link("+       6       106\n");
  EXPECT_EQ(last.status, 0) << last.console;
  EXPECT_NEAR(translation(ok, 111)[1], TIP, 0.0006);
  const V bad = link("+       7       106\n");
  EXPECT_NE(last.status, 0);
  const int k = find_line(bad, "ERROR : SUPEL element No  :      20 is defined by link");
  ASSERT_GE(k, 0);
  EXPECT_EQ(bad[k + 1], "        Superelement node :       7");
  EXPECT_EQ(bad[k + 2], "        Structure    node :     106");
  EXPECT_EQ(bad[k + 3], "        Superelement node does not exist.");
}

TEST_F(Superelement, FileWhoseCountsDisagreeIsAnInputError) {
  solve("supgen.dat", 0);
  const auto good = records("HALF.SUP");
  ASSERT_EQ(good.size(), 4u);
  auto set = [](std::vector<unsigned char> r, size_t k, int32_t w) {
    std::memcpy(r.data() + 4 * k, &w, 4);
    return r;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<unsigned char>> recs;
  };
  auto shorter = good[3];
  shorter.resize(shorter.size() - 8);
  const Case cases[] = {
      {"more subelements than records", {set(good[0], 0, 2), good[1], good[2], good[3]}},
      {"more nodes than labels", {set(good[0], 1, 2), good[1], good[2], good[3]}},
      {"no node", {set(good[0], 1, 0), std::vector<unsigned char>{}, good[2], good[3]}},
      {"a subelement of 7 DOFs", {good[0], good[1], good[2], set(good[3], 0, 7)}},
      {"a subelement record cut short", {good[0], good[1], good[2], shorter}},
      {"a DOF out of component order", {good[0], good[1], good[2], set(good[3], 1 + 42 + 1, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rewrite("HALF.SUP", c.recs);
    const V l = solve("supuse.dat", 1);
    EXPECT_GE(find_line(l, "ERROR : Unregular superelement file : HALF.SUP"), 0);
    EXPECT_GE(find_line(zektest::shown(last.console), "ERROR : Unregular superelement file : HALF.SUP"), 0);
  }
}

TEST_F(Superelement, FailedGenerationLeavesTheOldFile) {
  struct Case {
    const char* what;
    Edits edits;
    const char* message;
  };
  const Case cases[] = {
      {"no boundary grid", {{"0.                      1\n", "0.\n"}}, "superelement nodes"},
      {"an input error", {{"FORCE   1       3", "FORCE   1       99"}}, "ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("HALF.SUP", "old superelement");
    solve("supgen.dat", 1, c.edits);
    EXPECT_NE(last.console.find(c.message), std::string::npos) << last.console;
    EXPECT_EQ(read("HALF.SUP"), "old superelement");
    for (const std::string& f : files()) EXPECT_EQ(f.find(".~ZK"), std::string::npos) << f;
  }
}

TEST_F(Superelement, BoundaryAcrossStiffnessBlocksEndsTheRunBeforeAssembly) {
  // Every grid of the root half on the boundary: with 400 words the
  // profile takes two blocks; with 1000 words one.
  std::string d = source("supgen.dat");
  for (int g = 2; g <= 5; ++g) {
    const size_t p = d.find("GRID    " + std::to_string(g) + " "), e = d.find('\n', p);
    d.replace(p, e - p, d.substr(p, e - p) + std::string(64 - (e - p), ' ') + "1");
  }
  struct Case {
    int64_t words;
    int status;
  };
  for (const Case& c : {Case{400, 1}, Case{1000, 0}}) {
    SCOPED_TRACE(c.words);
    write("HALF.SUP", "old superelement");
    int32_t nblk = 0;
    zektest::DeckRun r = zektest::rundeck(d, zektest::DeckOpts(zektest::ctl(7.24, 4), [&] {
      zek::DRVSET(zek::WORKARR(), zek::MAXWRD_STD);
      try {
        zek::DRVSUP(zek::WORKARR(), c.words);
      } catch (...) {
        nblk = zek::MOD.NBLK;
        throw;
      }
      nblk = zek::MOD.NBLK;
    }));
    EXPECT_EQ(r.status, c.status);
    const bool assembled = find_line(r.con, "ADDSTF No") >= 0;
    if (c.status != 0) {
      EXPECT_EQ(nblk, 2);
      const int k = find_line(r.con, "ERROR : SOLUTION =     4 (superelement generation)");
      ASSERT_GE(k, 0);
      EXPECT_EQ(r.con[k + 1], "        but superelement span more than one stiffness block");
      EXPECT_FALSE(assembled);
      EXPECT_EQ(read("HALF.SUP"), "old superelement");
    } else {
      EXPECT_EQ(nblk, 1);
      EXPECT_TRUE(assembled);
      // Five diagonal pairs and the four of neighbouring grids: the others
      // couple nothing.
      EXPECT_EQ(records("HALF.SUP").size(), 3u + 5u + 4u);
    }
  }
}

}  // namespace
