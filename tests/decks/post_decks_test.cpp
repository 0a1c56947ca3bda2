// The stiffened-panel post-processing end to end, on the cantilever shear
// beam of tests/decks/shearbeam.dat (SHEAR panels, h = 50, bays of 100,
// between flanges, tip load V = 1000): every panel carries q = V/h = 20,
// the bottom flange force is V (300 - x)/h and the top one its negative.
// Case 1 pulls the tip up (+V), case 2 down (-V).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "common/RESREC.h"
#include "results/line/POST.h"
#include "results/line/POST2D.h"
#include "results/line/STRESS.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using zek::cat;
using zek::fF;
using zek::fI;
using zek::fX;
using zektest::find_line;
using V = std::vector<std::string>;

constexpr double VT = 1000.0, H = 50.0, Q = VT / H;

// A listing line as the reader sees it: the carriage-control column dropped.
std::string shown(const std::string& line) { return line.substr(1); }

// The shear beam with CONTROL after its STRESS requests, both cases, and
// further edits.
std::string shear_beam(const std::string& control, zektest::DeckEdits more = {}) {
  zektest::DeckEdits e = {{"STRESS ROD ALL\n", "STRESS ROD ALL\n" + control},
                          {"SUBCASE 1\n", "SUBCASE 1\nSUBCASE 2\n"},
                          {"ENDDATA", "FORCE   2       4               500.    0.      -1.     0.\n"
                                      "FORCE   2       8               500.    0.      -1.     0.\nENDDATA"}};
  e.insert(e.end(), more.begin(), more.end());
  return zektest::fixture_deck("shearbeam.dat", e);
}

// The rows of element EID after the heading line HEAD: mode 1 the row of
// case ID, modes 2 and 3 the MAX row (at +0) and the rows after it.
int row_of(const V& l, const std::string& head, int eid, int id = 0) {
  const int h = find_line(l, head);
  if (h < 0) return -1;
  for (int k = h + 1; k < static_cast<int>(l.size()); ++k) {
    if (l[k].find("POST-PROCESSING") != std::string::npos && l[k] != l[h]) break;
    if (l[k].size() > 22 && l[k].substr(3, 8) == fI(eid, 8) && (id == 0 || l[k].substr(14, 8) == fI(id, 8))) return k;
  }
  return -1;
}

std::vector<double> values(const V& l, const std::string& head, int eid, int id) {
  const int r = row_of(l, head, eid, id);
  return r < 0 ? std::vector<double>{} : zektest::line_numbers(l[r], 22);
}

void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tol, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " value " << i + 1;
}

// Solves the model of the deck being run and carves the driver's five
// slices of the post-processing from word 1 (the decks have no SET).
struct DriverSlices {
  zek::Carve cv{zek::WORKARR()};
  int32_t *ielem, *setid, *member, *iedge, *lcid;
};
DriverSlices solved_for_post() {
  using namespace zek;
  DRVSET(WORKARR(), MAXWRD_STD);
  DRVSTA(WORKARR(), MAXWRD_STD);
  static_stresses(WORKARR(), MAXWRD_STD);
  DriverSlices d;
  d.ielem = d.cv.I(10 * MOD.NTOT);
  d.setid = d.cv.I(MOD.NSET + 1);
  d.member = d.cv.I(1);
  d.iedge = d.cv.I(8 * MOD.NTOT);
  d.lcid = d.cv.I(MOD.LCASES);
  return d;
}

const char* const TWO_D = "2-D ELEMENTS POST-PROCESSING";
const char* const RODS = "ROD ELEMENTS POST-PROCESSING";

class PostDecks : public zektest::RunDir {};

TEST_F(PostDecks, ShearBeamListsTheFlowOnEveryEdgeAndBalancesEachRod) {
  const V l = run_listing("beam.dat", shear_beam("POST ALL\n"));
  // The headings, exactly.
  const int h2 = find_line(l, TWO_D);
  ASSERT_GE(h2, 0);
  const V head2 = {shown(cat(fX(28), TWO_D)),
                   shown(cat(fX(28), std::string(28, '-'))),
                   "",
                   shown(cat(fX(7), "ELEMENT", fX(5), "LOAD", fX(11), "-SHEAR FLOW-", fX(15), "-SHEAR FLOW-")),
                   shown(cat(fX(9), "ID.", fX(5), "  CASE", fX(6), "EDGE 2-1", fX(5), "EDGE 2-3", fX(6), "EDGE 4-3",
                             fX(5), "EDGE 4-1")),
                   ""};
  EXPECT_EQ(V(l.begin() + h2, l.begin() + h2 + 6), head2);
  const int hr = find_line(l, RODS);
  ASSERT_GT(hr, h2);
  const V headr = {shown(cat(fX(28), RODS)),
                   shown(cat(fX(28), std::string(28, '-'))),
                   "",
                   shown(cat(fX(7), "ELEMENT", fX(5), "LOAD", fX(12), "-AXIAL FORCE-", fX(14), "-SHEAR FLOW-")),
                   shown(cat(fX(9), "ID.", fX(5), "  CASE", fX(9), "END-A", fX(8), "END-B", fX(9), "DELTA", fX(8),
                             "|MAX|")),
                   ""};
  EXPECT_EQ(V(l.begin() + hr, l.begin() + hr + 6), headr);

  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    const double s = id == 1 ? 1.0 : -1.0, q = s * Q;
    for (int panel : {11, 12, 13}) expect_near(values(l, TWO_D, panel, id), {q, q, q, q}, 0.006, "panel");
    for (int bay = 0; bay < 3; ++bay) {
      const double fa = s * VT * (300.0 - 100.0 * bay) / H, fb = s * VT * (200.0 - 100.0 * bay) / H;
      expect_near(values(l, RODS, 1 + bay, id), {fa, fb, q, Q}, 0.006, "bottom flange");
      expect_near(values(l, RODS, 4 + bay, id), {-fa, -fb, -q, Q}, 0.006, "top flange");
    }
    // Inner stiffeners take the flows of two panels that cancel; the tip
    // one brings the load into the last panel.
    for (int rod : {7, 8}) expect_near(values(l, RODS, rod, id), {0.0, 0.0, 0.0, Q}, 0.006, "inner stiffener");
    expect_near(values(l, RODS, 9, id), {-s * VT / 2, s * VT / 2, -q, Q}, 0.006, "tip stiffener");
  }
  // One value line whole: its layout.
  EXPECT_EQ(l[row_of(l, RODS, 1, 1)], shown(cat(fX(4), fI(1, 8), fX(3), fI(1, 8), " ", fF(6000.0, 13, 2),
                                                 fF(4000.0, 13, 2), " ", fF(20.0, 13, 2), fF(20.0, 13, 2))));
  // An empty line after each element.
  EXPECT_EQ(l[row_of(l, RODS, 1, 2) + 1], "");
}

TEST_F(PostDecks, FlatPanelEdgeRecordsSplitTheUniformFlow) {
  // Panel 11 has its grids at (0,0), (a,0), (a,b), (0,b), a = 100, b = 50:
  // its edge records hold FA = FB = -qa/2 on edges 1 and 3 and qb/2 on
  // edges 2 and 4, case 2 the opposite.
  const double a = 100.0, b = H;
  std::vector<std::array<double, 4>> got;  // per record FA, FB of both cases
  std::vector<int32_t> iedge;
  int64_t nedge = 0;
  zektest::DeckOpts o;
  o.after = [&] {
    using namespace zek;
    DriverSlices d = solved_for_post();
    load_element_table(d.ielem);
    Carve rest(d.cv.at(d.cv.next));
    const Post2dCarve w(rest);
    POST2D(d.ielem, d.setid, d.member, d.iedge, d.lcid, w, MOD.MAXSET + 1, MOD.NEQ);
    nedge = MOD.NEDGE2;
    for (int64_t r = 1; r <= nedge; ++r) {
      double fab[4];
      ASSERT_TRUE(read_edge_flow_record(r, fab, 2));
      got.push_back({fab[0], fab[1], fab[2], fab[3]});
    }
    iedge.assign(d.iedge, d.iedge + 2 * nedge);
  };
  const zektest::DeckRun r = zektest::rundeck(shear_beam("POST ALL\n"), o);
  ASSERT_EQ(r.status, zek::EXIT_NORMAL);
  ASSERT_EQ(nedge, 12);  // four edges of each of the three panels
  // Grid labels are their internal numbers here: panel 11 is 1, 2, 6, 5.
  EXPECT_EQ(std::vector<int32_t>(iedge.begin(), iedge.begin() + 8), (std::vector<int32_t>{1, 2, 2, 6, 6, 5, 5, 1}));
  const double want[4] = {-Q * a / 2, Q * b / 2, -Q * a / 2, Q * b / 2};
  for (int m = 0; m < 4; ++m)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[m][k], (k < 2 ? 1 : -1) * want[m], 1e-6 * Q * a) << m + 1 << " " << k;
}

TEST_F(PostDecks, TrianglesAreFiledOnlyAndLargerMembranesSkipped) {
  // membpatch.dat: quadrilateral 1 and triangles 2, 3.  The triangles give
  // three edge records each and no listing; a fifth grid on the
  // quadrilateral makes it one that the post-processing passes over.
  const char* const MEMB = "membpatch.dat";
  V l = run_listing("patch.dat", zektest::fixture_deck(MEMB, {{"STRESS MEMB ALL\n", "POST ALL\nFORMAT 1\n"}}));
  const int r = row_of(l, TWO_D, 1, 1);
  ASSERT_GE(r, 0);
  EXPECT_LT(row_of(l, TWO_D, 2, 1), 0);
  EXPECT_LT(row_of(l, TWO_D, 3, 1), 0);
  // The patch is in uniform tension along its straight edges (Nx = 10):
  // no shear flow on any edge, in exponent form throughout.
  EXPECT_NE(l[r].find("E-"), std::string::npos);
  expect_near(values(l, TWO_D, 1, 1), {0.0, 0.0, 0.0, 0.0}, 1.0e-5, "tension");

  l = run_listing("patch.dat",
                  zektest::fixture_deck(MEMB, {{"STRESS MEMB ALL\n", "POST ALL\n"},
                                               {"CMEMB   1       1       1       2       5       6",
                                                "CMEMB   1       1       1       2       5       6       7"},
                                               {"GRID    2", "GRID    7               .55     0.      0.              3456\nGRID    2"}}),
                  zek::EXIT_REJECTED);
  const int w = find_line(l, "WARNING : Number of nodes > 4, skipping 2-D element :       1");
  ASSERT_GE(w, 0);
  EXPECT_EQ(l[w], "WARNING : Number of nodes > 4, skipping 2-D element :       1");
  EXPECT_EQ(l[w + 1], "");
  EXPECT_LT(row_of(l, TWO_D, 1, 1), 0);
}

TEST_F(PostDecks, DegenerateCornerIsReported) {
  // A membrane quadrilateral whose grid 2 lies on the line from grid 1 to
  // grid 3: the force at that corner cannot be split along its edges.
  const std::string d = "VERSION 7.24\nTITLE Degenerate corner\nSOLUTION 1\nPOST ALL\nBEGIN BULK\n"
                        "GRID    1               0.      0.      0.              123456\n"
                        "GRID    2               1.      0.      0.              3456\n"
                        "GRID    3               2.      0.      0.              3456\n"
                        "GRID    4               0.      1.      0.              123456\n"
                        "CMEMB   1       1       1       2       3       4\n"
                        "PSHELL  1       1       .1\n"
                        "MAT1    1       1000.           .3\n"
                        "FORCE   1       3       0       5.      1.      1.      0.\nENDDATA\n";
  const V l = run_listing("corner.dat", d, zek::EXIT_REJECTED);
  EXPECT_TRUE(zektest::has_line(
      l, "WARNING : Degenerate corner 2 of 2-D element :       1 (edges in one line or of no length) : its force is not split"));
  EXPECT_EQ(find_line(l, "WARNING : Degenerate corner 1"), -1);
  EXPECT_GE(row_of(l, TWO_D, 1, 1), 0);
}

TEST_F(PostDecks, SearchModesListTheExtremesAndTheirCases) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    const V l = run_listing("beam.dat", shear_beam(cat("POST ALL\nPARAM POST 1 ", std::to_string(mode), "\n")));
    const int hr = find_line(l, RODS);
    ASSERT_GE(hr, 0);
    EXPECT_EQ(l[hr + 4], shown(cat(fX(9), "ID.", fX(5), "SEARCH", fX(9), "END-A", fX(8), "END-B", fX(9), "DELTA",
                                   fX(8), "|MAX|")));
    const int r = row_of(l, RODS, 1);
    ASSERT_GE(r, 0);
    EXPECT_EQ(l[r].substr(0, 22), shown(cat(fX(4), fI(1, 8), fX(8), "MAX")));
    expect_near(zektest::line_numbers(l[r], 22), {6000.0, 4000.0, Q, Q}, 0.006, "MAX");
    const int rmin = r + (mode == 3 ? 2 : 1);
    EXPECT_EQ(l[rmin].substr(0, 22), shown(cat(fX(4), fI(1, 8), fX(8), "MIN")));
    expect_near(zektest::line_numbers(l[rmin], 22), {-6000.0, -4000.0, -Q, Q}, 0.006, "MIN");
    if (mode == 3) {
      // Each identifier under its value; equal values keep the first case.
      EXPECT_EQ(l[r + 1], shown(cat(fX(20), "l/c", " ", fI(1, 13), fI(1, 13), " ", fI(1, 13), fI(1, 13))));
      EXPECT_EQ(l[rmin + 1], shown(cat(fX(20), "l/c", " ", fI(2, 13), fI(2, 13), " ", fI(2, 13), fI(1, 13))));
    }
    EXPECT_EQ(l[rmin + (mode == 3 ? 2 : 1)], "");
    const int p = row_of(l, TWO_D, 11);
    ASSERT_GE(p, 0);
    expect_near(zektest::line_numbers(l[p], 22), {Q, Q, Q, Q}, 0.006, "panel MAX");
    expect_near(zektest::line_numbers(l[p + (mode == 3 ? 2 : 1)], 22), {-Q, -Q, -Q, -Q}, 0.006, "panel MIN");
  }
}

TEST_F(PostDecks, ShearForcesAreTheFlowTimesTheEdgeLength) {
  // Edges 2-1 and 4-3 are the bays (100), 2-3 and 4-1 the height (50).
  const V l = run_listing("beam.dat", shear_beam("POST ALL\nPARAM POST 2 2\n"));
  const int h = find_line(l, TWO_D);
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 3], shown(cat(fX(7), "ELEMENT", fX(5), "LOAD", fX(10), "-SHEAR FORCE-", fX(14), "-SHEAR FORCE-")));
  expect_near(values(l, TWO_D, 12, 1), {100 * Q, H * Q, 100 * Q, H * Q}, 0.006, "forces");
  expect_near(values(l, TWO_D, 12, 2), {-100 * Q, -H * Q, -100 * Q, -H * Q}, 0.006, "forces");
}

TEST_F(PostDecks, PrintRangeAndFileSetChooseTheElements) {
  const zektest::DeckEdits set7 = {{"GRID    1", "SET     7       2       12\nGRID    1"}};
  struct Case {
    const char* control;
    std::vector<int> listed, filed;
  };
  const Case cases[] = {
      // The range 5..12 lists rods 5..9 and panels 11, 12; the set files
      // rod 2 and panel 12 only.
      {"POST RANGE 5 12\nNEUTRAL POST ON SET 7\n", {5, 6, 7, 8, 9, 11, 12}, {2, 12}},
      // A print set; without a print request there are no tables.
      {"POST SET 7\n", {2, 12}, {}},
      {"NEUTRAL POST ON\n", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    std::remove("ZEK72.NEU");
    const V l = run_listing("beam.dat", shear_beam(c.control, set7));
    std::vector<int> listed, filed;
    for (int e : {1, 2, 3, 4, 5, 6, 7, 8, 9})
      if (row_of(l, RODS, e, 1) >= 0) listed.push_back(e);
    for (int e : {11, 12, 13})
      if (row_of(l, TWO_D, e, 1) >= 0) listed.push_back(e);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(find_line(l, TWO_D) >= 0, !c.listed.empty());
    if (!exists("ZEK72.NEU")) continue;
    for (const std::string& line : zektest::crlf_lines(read("ZEK72.NEU"))) {
      std::istringstream in(line);
      long kind = 0, anal = 0, id = 0, eid = 0;
      if (in >> kind >> anal >> id >> eid && kind == 100000 && id == 1) filed.push_back(static_cast<int>(eid));
    }
    std::sort(filed.begin(), filed.end());
    EXPECT_EQ(filed, c.filed);
  }
}

// Records of the neutral results file (text form): header words and values.
struct NeuRec {
  std::vector<long> head;
  std::vector<double> v;
};
std::vector<NeuRec> neutral(const std::string& text, long kind) {
  std::vector<NeuRec> out;
  for (const std::string& line : zektest::crlf_lines(text)) {
    std::istringstream in(line);
    NeuRec r;
    long w;
    for (int k = 0; k < 6 && in >> w; ++k) r.head.push_back(w);
    double x;
    while (in >> x) r.v.push_back(x);
    if (r.head.size() == 6 && r.head[0] == kind) out.push_back(r);
  }
  return out;
}

TEST_F(PostDecks, NeutralRecordsOfPanelsAndRods) {
  struct Case {
    const char* control;
    size_t records;
  };
  // 3 panels and 9 rods, two cases each; the print request alone files none.
  for (const Case& c : {Case{"NEUTRAL POST ON\n", 24}, Case{"NEUTRAL STRESS ON\nPOST ALL\n", 0}}) {
    SCOPED_TRACE(c.control);
    run_listing("beam.dat", shear_beam(c.control));
    const std::vector<NeuRec> r = neutral(read("ZEK72.NEU"), 100000);
    ASSERT_EQ(r.size(), c.records);
    if (c.records == 0) continue;
    for (const NeuRec& n : r) {
      SCOPED_TRACE(n.head[3]);
      const double s = n.head[2] == 1 ? 1.0 : -1.0;
      EXPECT_EQ(n.head[1], 100);
      EXPECT_EQ(n.head[5], 0);
      EXPECT_EQ(n.v[0], 0.0);
      if (n.head[3] == 12) {
        EXPECT_EQ(n.head[4], 5);  // SHEAR
        // Thickness, edge lengths, flows, forces.
        expect_near(std::vector<double>(n.v.begin() + 1, n.v.end()),
                    {2.0, 100.0, H, 100.0, H, s * Q, s * Q, s * Q, s * Q, s * 100 * Q, s * H * Q, s * 100 * Q,
                     s * H * Q},
                    1e-3, "panel");
      }
      if (n.head[3] == 2) {
        EXPECT_EQ(n.head[4], 1);  // ROD
        // A = 10, L = Le = 100; the flange forces 4000 and 2000, mean 3000.
        std::vector<double> want = {10.0, 100.0, 100.0, s * Q, Q, s * 400.0, s * 300.0, s * 200.0,
                                    s * 4000.0, s * 3000.0, s * 2000.0};
        want.resize(24, 0.0);
        for (double x : {s * 4000.0, s * 3000.0, s * 2000.0}) want.push_back(x);
        expect_near(std::vector<double>(n.v.begin() + 1, n.v.end()), want, 0.05, "rod");
      }
    }
  }
}

// The output blocks 451 of the FEMAP file: per block its vectors' lines.
std::vector<std::vector<std::string>> femap_blocks(const std::string& text) {
  const V l = zektest::crlf_lines(text);
  std::vector<std::vector<std::string>> out;
  for (size_t k = 0; k + 1 < l.size(); ++k)
    if (l[k] == "   -1" && l[k + 1] == "   451") {
      std::vector<std::string> b;
      size_t e = k + 2;
      while (e < l.size() && l[e] != "   -1") b.push_back(l[e++]);
      out.push_back(b);
      k = e;
    }
  return out;
}

TEST_F(PostDecks, FemapOutputSetsOneBlockPerCase) {
  run_listing("beam.dat", shear_beam("FEMAP POST ON\n"));
  const auto blocks = femap_blocks(read("ZEK_FEM.NEU"));
  ASSERT_EQ(blocks.size(), 2u);
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    const auto& b = blocks[j - 1];
    // 40 vectors of 7 head lines, 9 rods and the closing line.
    ASSERT_EQ(b.size(), 40u * 17u);
    const double s = j == 1 ? 1.0 : -1.0;
    for (int k = 1; k <= 40; ++k) {
      const size_t at = 17 * (k - 1);
      EXPECT_EQ(b[at], cat(fI(j, 6), " ", fI(20000 + k, 6), " ", fI(1, 6))) << k;
      EXPECT_EQ(b[at + 5], " 0 0 3 8") << k;
      EXPECT_EQ(b[at + 6], " 0 0 1") << k;
      EXPECT_EQ(b[at + 16], cat(fI(-1, 8), " ", zek::fPE(0.0, 12, 5))) << k;
    }
    EXPECT_EQ(b[17 * 3 + 1], "Q - balancing shear flow ");
    EXPECT_EQ(b[17 * 39 + 1], "Mt  - torsion moment (E) ");
    // Component links: the ends of each triple from its middle column.
    const std::string none = " 0 0 0 0 0 0 0 0 0 0";
    auto links = [&](int k) { return b[17 * (k - 1) + 3]; };
    auto linked = [](int k) { return cat(fI(19999 + k, 6), fI(20001 + k, 6), " 0 0 0 0 0 0 0 0"); };
    for (int k : {7, 10, 22, 38}) EXPECT_EQ(links(k), linked(k)) << k;
    for (int k : {4, 9, 23, 24, 40}) EXPECT_EQ(links(k), none) << k;
    // Vector 20004 (Q): the balancing flow of every rod in element order.
    const double delta[9] = {Q, Q, Q, -Q, -Q, -Q, 0.0, 0.0, -Q};
    for (int e = 1; e <= 9; ++e) {
      const std::string& line = b[17 * 3 + 6 + e];
      EXPECT_EQ(line.substr(0, 8), fI(e, 8));
      EXPECT_NEAR(std::stod(line.substr(9)), s * delta[e - 1], 1e-3) << e;
    }
  }
}

TEST_F(PostDecks, FewerColumnsAndRoundedValues) {
  // Five columns; the tip load of case 1 raised to V = 1000.3 makes the
  // balancing flow of the bottom flange 20.006, which the critical level
  // rounds to its decimals.
  const zektest::DeckEdits v = {{"500.    0.      1.", "500.15  0.      1."}, {"500.    0.      1.", "500.15  0.      1."}};
  struct Case {
    const char* crit;
    const char* q;
  };
  for (const Case& c : {Case{"5.", " 2.00000E+01"}, Case{"0.05", " 2.00100E+01"}, Case{"0.0005", " 2.00060E+01"}}) {
    SCOPED_TRACE(c.crit);
    run_listing("beam.dat", shear_beam(cat("FEMAP POST COLUMN 5\nPOST CRIT ", c.crit, "\n"), v));
    const auto blocks = femap_blocks(read("ZEK_FEM.NEU"));
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(blocks[0].size(), 5u * 17u);
    EXPECT_EQ(blocks[0][17 * 4], cat(fI(1, 6), " ", fI(20005, 6), " ", fI(1, 6)));
    EXPECT_EQ(blocks[0][17 * 3 + 7], cat(fI(1, 8), " ", c.q));
    // Case 2 (V = 1000) is whole already.
    EXPECT_EQ(blocks[1][17 * 3 + 7], cat(fI(1, 8), " -2.00000E+01"));
  }
}

TEST_F(PostDecks, BarFlangesCarryTheFlowToo) {
  // The flanges as bars with a small bending stiffness: the same flows.
  zektest::DeckEdits bars;
  for (int e = 1; e <= 6; ++e) {
    const char* g[6][2] = {{"1", "2"}, {"2", "3"}, {"3", "4"}, {"5", "6"}, {"6", "7"}, {"7", "8"}};
    bars.push_back({cat("CROD    ", std::to_string(e), "       2       ", g[e - 1][0], "       ", g[e - 1][1], "\n"),
                    cat("CBAR    ", std::to_string(e), "       3       ", g[e - 1][0], "       ", g[e - 1][1],
                        "       0.      0.      1.\n")});
  }
  bars.push_back({"PROD    2", "PBAR    3       1       10.     1.E-3   1.E-3   1.E-3\nPROD    2"});
  const char* const BARS = "BAR ELEMENTS POST-PROCESSING";
  struct Case {
    const char* param;
    const char* mark;
    size_t values;
  };
  for (const Case& c : {Case{"", "(G)", 13}, Case{"PARAM POST 4 2\n", "(E)", 13}, Case{"PARAM POST 3 3\n", "(G)", 8}}) {
    SCOPED_TRACE(c.param);
    const V l = run_listing("bars.dat", shear_beam(cat("POST ALL\n", c.param), bars));
    const int h = find_line(l, BARS);
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h], shown(cat(fX(28), BARS, " ", c.mark)));
    EXPECT_EQ(l[h + 1], shown(cat(fX(28), std::string(32, '-'))));
    const std::string ends = cat(fX(9), "END-A", fX(8), "END-B");
    const std::string l5 = cat(fX(9), "ID.", fX(5), "  CASE", ends, fX(9), "DELTA", fX(8), "|MAX|");
    EXPECT_EQ(l[h + 4], shown(c.values == 13 ? cat(l5, ends, ends, ends, ends, fX(8), "MOMENT") : cat(l5, ends, ends)));
    for (int id : {1, 2}) {
      const double s = id == 1 ? 1.0 : -1.0;
      const std::vector<double> v = values(l, BARS, 1, id);
      ASSERT_EQ(v.size(), c.values);
      // Within the small share that the bars' bending takes.
      EXPECT_NEAR(v[0], s * 6000.0, 6.0);
      EXPECT_NEAR(v[1], s * 4000.0, 6.0);
      EXPECT_NEAR(v[2], s * Q, 0.02);
      EXPECT_NEAR(v[3], Q, 0.02);
    }
    // The rods left are the stiffeners.
    expect_near(values(l, RODS, 9, 1), {-VT / 2, VT / 2, -Q, Q}, 0.006, "tip stiffener");
  }
}

TEST_F(PostDecks, BeamsAwayFromPanelsKeepTheirEndForces) {
  // The cantilever of beamres.dat: case 1 pulls the tip with P/2 = 50
  // along the beams and bends plane 1 (root moment PL = 1.0E5, 5.0E4 at
  // grid 2, shear P = 100); case 2 bends plane 2.
  const char* const BEAMS = "BEAM ELEMENTS POST-PROCESSING";
  const V l = run_listing("beams.dat", zektest::fixture_deck("beamres.dat", {{"STRESS BEAM ALL\n", "POST ALL\n"}}));
  const int h = find_line(l, BEAMS);
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 3], shown(cat(fX(7), "ELEMENT", fX(5), "LOAD", fX(12), "-AXIAL FORCE-", fX(14), "-SHEAR FLOW-",
                                fX(12), "BEND-MOMENT PLANE 1", fX(8), "SHEAR-FORCE PLANE 1", fX(8),
                                "BEND-MOMENT PLANE 2", fX(8), "SHEAR-FORCE PLANE 2", fX(6), "TORSION")));
  const std::vector<double> c1 = values(l, BEAMS, 1, 1), c2 = values(l, BEAMS, 1, 2);
  ASSERT_EQ(c1.size(), 13u);
  ASSERT_EQ(c2.size(), 13u);
  expect_near({c1[0], c1[1], c1[2], c1[3]}, {50.0, 50.0, 0.0, 0.0}, 0.006, "axial, case 1");
  expect_near({std::fabs(c1[4]), std::fabs(c1[5]), std::fabs(c1[6]), std::fabs(c1[7])}, {1.0e5, 5.0e4, 100.0, 100.0},
              0.006, "plane 1, case 1");
  expect_near({c1[8], c1[9], c1[10], c1[11], c1[12]}, {0, 0, 0, 0, 0}, 0.006, "plane 2, case 1");
  expect_near({c2[0], c2[1], c2[2], c2[3], c2[4], c2[5], c2[6], c2[7]}, {0, 0, 0, 0, 0, 0, 0, 0}, 0.006, "case 2");
  expect_near({std::fabs(c2[8]), std::fabs(c2[9]), std::fabs(c2[10]), std::fabs(c2[11])},
              {1.0e5, 5.0e4, 100.0, 100.0}, 0.006, "plane 2, case 2");
  // Both ends of a beam carry the same moment sense along a cantilever.
  EXPECT_GT(c1[4] * c1[5], 0.0);
}

TEST_F(PostDecks, OnePlaneTablesListEightValues) {
  // POSTOPT(3) = 2 lists plane 1 (bent in case 1), = 3 plane 2 (case 2).
  const char* const BEAMS = "BEAM ELEMENTS POST-PROCESSING";
  for (int opt : {2, 3}) {
    SCOPED_TRACE(opt);
    const std::string plane = opt == 2 ? "1" : "2";
    const V l = run_listing("beams.dat", zektest::fixture_deck("beamres.dat", {{"STRESS BEAM ALL\n",
                                                                                cat("POST ALL\nPARAM POST 3 ",
                                                                                    std::to_string(opt), "\n")}}));
    const int h = find_line(l, BEAMS);
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h + 3], shown(cat(fX(7), "ELEMENT", fX(5), "LOAD", fX(12), "-AXIAL FORCE-", fX(14), "-SHEAR FLOW-",
                                  fX(12), "BEND-MOMENT PLANE ", plane, fX(8), "SHEAR-FORCE PLANE ", plane)));
    const std::vector<double> bent = values(l, BEAMS, 1, opt - 1), straight = values(l, BEAMS, 1, 4 - opt);
    ASSERT_EQ(bent.size(), 8u);
    ASSERT_EQ(straight.size(), 8u);
    expect_near({std::fabs(bent[4]), std::fabs(bent[5]), std::fabs(bent[6]), std::fabs(bent[7])},
                {1.0e5, 5.0e4, 100.0, 100.0}, 0.006, "bent plane");
    expect_near({straight[4], straight[5], straight[6], straight[7]}, {0, 0, 0, 0}, 0.006, "other case");
  }
}

TEST_F(PostDecks, TooSmallAWorkArrayStopsThePhaseThatDoesNotFit) {
  // The shear beam: 12 equations, 2 cases, 8 grids, 12 elements.  The edge
  // phase takes 168 words, the line-element phase 184, the output phase 566.
  struct Case {
    int64_t navail;
    const char* label;
    bool panels, rods;
  };
  for (const Case& c : {Case{150, "POST2D  ", false, false}, Case{175, "POST1D  ", true, false},
                        Case{400, "POSTPAT ", true, true}, Case{600, nullptr, true, true}}) {
    SCOPED_TRACE(c.navail);
    zektest::DeckOpts o;
    o.after = [&] {
      DriverSlices d = solved_for_post();
      ASSERT_EQ(zek::MOD.NEQ, 12);
      zek::POST(d.ielem, d.setid, d.member, d.iedge, d.lcid, d.cv.at(d.cv.next), zek::MOD.MAXSET + 1, c.navail);
    };
    const zektest::DeckRun r = zektest::rundeck(shear_beam("POST ALL\nPATRAN POST ON\n"), o);
    EXPECT_EQ(r.status, c.label ? zek::EXIT_ERROR : zek::EXIT_NORMAL);
    EXPECT_EQ(find_line(r.lst, "EXIT from sub-module : POST") >= 0, c.label != nullptr);
    if (c.label) {
      EXPECT_TRUE(zektest::has_line(r.lst, cat("EXIT from sub-module : ", c.label)));
    }
    EXPECT_EQ(find_line(r.lst, TWO_D) >= 0, c.panels);
    EXPECT_EQ(find_line(r.lst, RODS) >= 0, c.rods);
  }
}

}  // namespace
