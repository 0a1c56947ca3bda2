// Grids and coordinate systems, run through the setup driver on card files.
#include <cmath>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/INPUTG.h"
#include "tests/support/setup_fixture.h"

using namespace setuptest;
using zektest::has_line;

namespace {

// Record 1 of ZEK003.BIN read back.
struct GrdRec {
  // gid and cd hold one entry per grid, cid and ctype one per coordinate system, so the two pairs
  // are sized by different counts.
  std::vector<int32_t> gid, cd, cid, ctype;
  // td has nine values per grid and tc nine per system, each a 3x3 matrix by columns: direction d
  // of entry k starts at 9(k-1) + 3(d-1). origin has three values per system.
  std::vector<double> x, y, z, td, tc, origin;
};

// Each test writes a deck with cards(), runs setup() or gridmodule(), and then reads back the
// binary records, the listing or the universal file. The control flags have to be set before the
// run they steer.
class Grids : public SetupRun {
 protected:
  // The grid module alone, on the driver's carve.
  void gridmodule() { zek::InputgCarve::run(zek::WORKARR(), zek::MAXWRD_STD); }
  // Reads the record in the order it is laid out, with NUMNP and NCORDS as the lengths, so the run
  // must have come first. Reordering the reads would shift every slice after the change.
  GrdRec grdrec() {
    zek::RecIn in = record(3, 1);
    GrdRec g;
    const int n = zek::MOD.NUMNP, m = zek::MOD.NCORDS;
    // resize comes before data(), since the read needs room for k values; k is 0 for the system
    // slices of a model without systems.
    auto ints = [&in](std::vector<int32_t>& v, int k) { v.resize(k); in.I(v.data(), k); };
    auto reals = [&in](std::vector<double>& v, int k) { v.resize(k); in.R(v.data(), k); };
    ints(g.gid, n);
    reals(g.x, n);
    reals(g.y, n);
    reals(g.z, n);
    ints(g.cd, n);
    reals(g.td, 9 * n);
    ints(g.cid, m);
    ints(g.ctype, m);
    reals(g.tc, 9 * m);
    reals(g.origin, 3 * m);
    // The two checks pin the record length from both sides: a shorter record trips the first, a
    // longer one the second.
    EXPECT_FALSE(in.short_read);
    EXPECT_EQ(in.left(), 0u);
    return g;
  }
  // Seven integers per grid: the first 6*n go by component within grid, and the last n are the
  // superelement marks. For four grids the marks start at 24.
  std::vector<int32_t> ideq(int n) {
    zek::RecIn in = record(35, 1);
    std::vector<int32_t> v(7 * n);
    in.I(v.data(), 7 * n);
    EXPECT_EQ(in.left(), 0u);
    return v;
  }
};

// Takes a pointer to three consecutive values, so one column of td or tc, or one origin, is
// checked per call. The tolerance is absolute because many expected values are 0.
void expect3(const double* v, double a, double b, double c, const char* what) {
  EXPECT_NEAR(v[0], a, 1e-12) << what;
  EXPECT_NEAR(v[1], b, 1e-12) << what;
  EXPECT_NEAR(v[2], c, 1e-12) << what;
}

// Adds the three blanks that start a row of the grid table, so the expected text can be written by
// columns.
std::string grdline(const std::string& body) { return "   " + body; }

// A cylindrical system at the basic origin and a rectangular one turned by
// 90 degrees about z, with grids given and displaced in them.
std::vector<Card> twosystems() {
  // After the label, grid() takes the coordinate system, three coordinates, the displacement
  // system, the constraint digits and the superelement mark. The deck covers a grid off the axis,
  // one in a shifted system, one on the axis and one fully constrained.
  return {grid(1, 1, 2.0, 90.0, 3.0, 1),
          grid(2, 2, 1.0, 0.0, 0.0, 2),
          grid(3, 0, 0.0, 0.0, 5.0, 1),
          grid(4, 0, 1.0, 0.0, 0.0, 0, 123456),
          cord2(CORD2C, 1, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}),
          cord2(CORD2R, 2, 0, {1, 2, 3}, {1, 2, 4}, {1, 3, 3}),
          {MAT1, {{I(1), R(2.1e5), B, R(0.3)}}},
          {PROD, {{I(7), I(1), R(1.0)}}},
          {CROD, {{I(100), I(7), I(1), I(2)}}}};
}

TEST_F(Grids, SystemsResolveAndGridsGoToBasic) {
  zek::CTL.SOL = 7;
  cards(twosystems());
  // -1 means that setup came back without ending the run; a run stopped by an input error gives
  // EXIT_ERROR instead.
  EXPECT_EQ(setup(), -1);
  EXPECT_EQ(zek::MOD.NCORDS, 2);
  // The grid module alone sets 6*4 = 24; numbering takes off the six held components of grid 4.
  EXPECT_EQ(zek::MOD.NEQ, 18);  // numbered: grid 4 is held in all six components
  GrdRec g = grdrec();
  EXPECT_EQ(g.gid, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(g.cd, (std::vector<int32_t>{1, 2, 1, 0}));
  EXPECT_EQ(g.cid, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(g.ctype, (std::vector<int32_t>{1, 2}));
  // (2, 90 deg, 3) in a cylindrical system at the origin.
  EXPECT_NEAR(g.x[0], 0.0, 1e-12);
  // x = 2 cos 90 = 0 and y = 2 sin 90 = 2, while the axial coordinate 3 passes through as z.
  EXPECT_NEAR(g.y[0], 2.0, 1e-12);
  EXPECT_NEAR(g.z[0], 3.0, 1e-12);
  // (1, 0, 0) in the turned system: its axis 1 is basic y.
  EXPECT_NEAR(g.x[1], 1.0, 1e-12);
  // Origin (1, 2, 3) plus one unit along axis 1, which is (0, 1, 0), gives (1, 3, 3).
  EXPECT_NEAR(g.y[1], 3.0, 1e-12);
  EXPECT_NEAR(g.z[1], 3.0, 1e-12);
  // System 2 starts at tc[9]. A to B is basic z and A to C is basic y, so axis 2 is z cross y =
  // (-1, 0, 0).
  expect3(&g.tc[9], 0, 1, 0, "axis 1 of system 2");
  expect3(&g.tc[12], -1, 0, 0, "axis 2 of system 2");
  expect3(&g.tc[15], 0, 0, 1, "axis 3 of system 2");
  expect3(&g.origin[3], 1, 2, 3, "origin of system 2");
  // Grid 1: radial, tangential and axial directions at 90 degrees.
  expect3(&g.td[0], 0, 1, 0, "radial");
  // The tangential direction is (-sin 90, cos 90, 0) = (-1, 0, 0).
  expect3(&g.td[3], -1, 0, 0, "tangential");
  expect3(&g.td[6], 0, 0, 1, "axial");
  // Grid 2: the rectangular system's axes; grid 3 on the axis: the system's axes.
  expect3(&g.td[9], 0, 1, 0, "grid 2 direction 1");
  expect3(&g.td[12], -1, 0, 0, "grid 2 direction 2");
  // k % 4 == 0 picks entries 0, 4 and 8, the diagonal. On the axis the radial direction has no
  // unique angle, and system 1's own axes coincide with the basic ones.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(g.td[18 + k], k % 4 == 0 ? 1.0 : 0.0, 1e-12) << "grid 3 " << k;
  // Compared exactly, because displacement system 0 calls for the identity with no rounding.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(g.td[27 + k], k % 4 == 0 ? 1.0 : 0.0) << "grid 4 " << k;
  // After equation numbering a constrained component has no equation.
  std::vector<int32_t> id = ideq(4);
  // Grid 4's components start at 6*(4-1) = 18.
  EXPECT_EQ(std::vector<int32_t>(id.begin() + 18, id.begin() + 24), std::vector<int32_t>(6, 0));
  for (int k = 0; k < 18; ++k) EXPECT_GT(id[k], 0) << k;
  // The setup went on after the grids: the rod's cards are read.
  EXPECT_EQ(zek::CRD.IREC, records_);
}

TEST_F(Grids, ListingTablesAndUniversalDatasets) {
  zek::CTL.SOL = 7;
  zek::CTL.UFOUT[1] = 1;
  zek::REQ.ECHO[1] = 1;
  zek::REQ.ECHO[10] = 1;
  cards(twosystems());
  EXPECT_EQ(setup(), -1);
  auto lst = listing();
  int h = zektest::find_line(lst, "GRID POINTS DATA");
  // Asserted rather than expected, because a missing title gives -1 and the lines below index from
  // h.
  ASSERT_GE(h, 0);
  EXPECT_EQ(lst[h], std::string(32, ' ') + "GRID POINTS DATA");
  EXPECT_EQ(lst[h + 1], std::string(32, ' ') + std::string(16, '-'));
  EXPECT_EQ(lst[h + 2], "");
  EXPECT_EQ(lst[h + 3], "       GRID    Csys       X1-co       X2-co       X3-co    Dsys    Const");
  EXPECT_EQ(lst[h + 4], "");
  // The table shows the coordinates as typed, (2, 90, 3), not the basic (0, 2, 3) that goes into
  // the record.
  EXPECT_EQ(lst[h + 5], grdline("       1       1       2.000      90.000       3.000       1         "));
  EXPECT_EQ(lst[h + 8], grdline("       4       0       1.000       0.000       0.000       0   123456"));
  int c = zektest::find_line(lst, "COORDINATE SYSTEMS");
  // The systems table must come after the grid table.
  ASSERT_GT(c, h);
  EXPECT_EQ(lst[c], std::string(29, ' ') + "COORDINATE SYSTEMS");
  EXPECT_EQ(lst[c + 1], std::string(29, ' ') + std::string(18, '-'));
  EXPECT_EQ(lst[c + 3], "               Type    Numb    Axis       Cosx       Cosy       Cosz");
  EXPECT_EQ(lst[c + 5], "             CYLIND       1       1      1.000      0.000      0.000");
  EXPECT_EQ(lst[c + 6], std::string(27, ' ') + "       2      0.000      1.000      0.000");
  // System 1 takes the three lines from c + 5, one per axis, so system 2 starts at c + 8.
  EXPECT_EQ(lst[c + 8], "             RECTAN       2       1      0.000      1.000      0.000");
  EXPECT_EQ(lst[c + 9], std::string(27, ' ') + "       2     -1.000      0.000      0.000");

  // The unit is closed first so that everything written to it is in the file before it is read.
  zek::UCLOSE(40);
  std::string uf = read("ZEK.UF1");
  // Each system is given by its origin, a point one unit along axis 1 and one along axis 3: system
  // 2 has (1,2,3), (1,3,3) and (1,2,4). The kind is written as 1 for cylindrical and 0 for
  // rectangular, unlike ctype. Grids keep their card coordinates and name their system, so grid 1
  // reads 2, 90, 3.
  const std::string expect =
      "    -1\r\n    18\r\n"
      "         1         1         0        15         1\r\n"
      "CYLINDRICAL COORDINATE SYSTEM :       1\r\n"
      "  0.00000E+00  0.00000E+00  0.00000E+00  0.10000E+01  0.00000E+00  0.00000E+00\r\n"
      "  0.00000E+00  0.00000E+00  0.10000E+01\r\n"
      "         2         0         0        15         1\r\n"
      "RECTANGULAR COORDINATE SYSTEM :       2\r\n"
      "  0.10000E+01  0.20000E+01  0.30000E+01  0.10000E+01  0.30000E+01  0.30000E+01\r\n"
      "  0.10000E+01  0.20000E+01  0.40000E+01\r\n"
      "    -1\r\n"
      "    -1\r\n    15\r\n"
      "         1         1         1        15  2.00000E+00  9.00000E+01  3.00000E+00\r\n"
      "         2         2         2        15  1.00000E+00  0.00000E+00  0.00000E+00\r\n"
      "         3         0         1        15  0.00000E+00  0.00000E+00  5.00000E+00\r\n"
      "         4         0         0        15  1.00000E+00  0.00000E+00  0.00000E+00\r\n"
      "    -1\r\n";
  EXPECT_EQ(uf.substr(0, expect.size()), expect);  // the material datasets follow
}

TEST_F(Grids, ModelWithoutSystemsWritesGridsOnly) {
  zek::CTL.SOL = 7;
  zek::CTL.UFOUT[1] = 1;
  zek::REQ.ECHO[10] = 1;
  cards({grid(1, 0, 1.0, 2.0, 3.0)});
  EXPECT_EQ(setup(), -1);
  zek::UCLOSE(40);
  // Without systems dataset 18 is left out altogether, not written empty, so the file opens with
  // the grids.
  const std::string expect =
      "    -1\r\n    15\r\n         1         0         0        15  1.00000E+00  2.00000E+00  3.00000E+00\r\n"
      "    -1\r\n";
  EXPECT_EQ(read("ZEK.UF1").substr(0, expect.size()), expect);
  // -1 means the title was not found, although the echo flag is set.
  EXPECT_EQ(zektest::find_line(listing(), "COORDINATE SYSTEMS"), -1);
}

// A rectangular system referred to a CORD1C system whose grids are given in
// a third system: the third system, its grids, then the other two.
TEST_F(Grids, ChainOfSystemsResolvesOverPasses) {
  zek::CTL.SOL = 7;
  cards({grid(11, 30, 0, 0, 0), grid(12, 30, 0, 0, 1), grid(13, 30, 1, 0, 0), grid(14, 20, 1, 0, 0),
         cord1(CORD1C, 10, 11, 12, 13), cord2(CORD2R, 20, 10, {0, 0, 0}, {0, 0, 1}, {1, 90, 0}),
         cord2(CORD2R, 30, 0, {10, 0, 0}, {10, 0, 1}, {11, 0, 0})});
  EXPECT_EQ(setup(), -1);
  GrdRec g = grdrec();
  // System 30 is basic shifted by 10 along x, so grids 11, 12 and 13 land on (10,0,0), (10,0,1)
  // and (11,0,0), which then define system 10.
  expect3(&g.origin[0], 10, 0, 0, "CORD1C origin");
  expect3(&g.origin[3], 10, 0, 0, "CORD2R 20 origin");
  // Point C of system 20 is (1, 90 degrees, 0) in cylindrical system 10, which is basic (10, 1,
  // 0); seen from the origin (10, 0, 0) that is direction y.
  expect3(&g.tc[9], 0, 1, 0, "CORD2R 20 axis 1");
  // The coordinates lie in three separate slices, so they are gathered into one array for expect3.
  const double p14[3] = {g.x[3], g.y[3], g.z[3]};
  expect3(p14, 10, 1, 0, "grid 14");
  const double p13[3] = {g.x[2], g.y[2], g.z[2]};
  expect3(p13, 11, 0, 0, "grid 13");
}

TEST_F(Grids, Cord1CardDefinesTwoSystems) {
  zek::CTL.SOL = 7;
  // The single card holds two groups of four fields, a label and three grids: system 5 from grids
  // 1, 2, 3 and system 6 from grids 1, 4, 2.
  cards({grid(1, 0, 0, 0, 0), grid(2, 0, 0, 0, 1), grid(3, 0, 1, 0, 0), grid(4, 0, 0, 1, 0),
         {CORD1R, {{I(5), I(1), I(2), I(3), I(6), I(1), I(4), I(2)}}}});
  EXPECT_EQ(setup(), -1);
  EXPECT_EQ(zek::MOD.NCORDS, 2);
  GrdRec g = grdrec();
  EXPECT_EQ(g.cid, (std::vector<int32_t>{5, 6}));
  expect3(&g.tc[0], 1, 0, 0, "system 5 axis 1");
  expect3(&g.tc[9], 0, 0, 1, "system 6 axis 1");  // axis 3 towards grid 4, grid 2 in the xz plane
  expect3(&g.tc[15], 0, 1, 0, "system 6 axis 3");
}

TEST_F(Grids, SphericalDirections) {
  zek::CTL.SOL = 7;
  cards({grid(1, 5, 1.0, 90.0, 90.0, 5), grid(2, 0, 0, 0, 0, 5), grid(3, 0, 0, 0, 2, 5),
         cord2(CORD2S, 5, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0})});
  EXPECT_EQ(setup(), -1);
  GrdRec g = grdrec();
  const double p1[3] = {g.x[0], g.y[0], g.z[0]};
  // x = sin 90 cos 90 = 0, y = sin 90 sin 90 = 1, z = cos 90 = 0.
  expect3(p1, 0, 1, 0, "R 1, polar 90, azimuth 90");
  expect3(&g.td[0], 0, 1, 0, "radial");
  // The polar direction points towards growing polar angle, away from axis 3, hence -z at 90
  // degrees.
  expect3(&g.td[3], 0, 0, -1, "polar direction");
  expect3(&g.td[6], -1, 0, 0, "azimuthal direction");
  // At the origin and on axis 3 the azimuth is undefined, so the directions fall back to the
  // system's axes, here the basic ones.
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(g.td[9 + k], k % 4 == 0 ? 1.0 : 0.0, 1e-12) << "grid at the origin " << k;
    EXPECT_NEAR(g.td[18 + k], k % 4 == 0 ? 1.0 : 0.0, 1e-12) << "grid on axis 3 " << k;
  }
}

TEST_F(Grids, ConstraintDigits) {
  const struct {
    // The digits as typed in the constraint field. The cases show that 0 and 7 to 9 constrain
    // nothing, that a sign is ignored, and that a repeated digit or any order of digits counts
    // once.
    int field;
    // Expected flag of components 1 to 6: 1357 sets 1, 3 and 5, and the 7 is dropped.
    std::vector<int32_t> idc;
  } cases[] = {
      {123, {1, 1, 1, 0, 0, 0}}, {1357, {1, 0, 1, 0, 1, 0}}, {0, {0, 0, 0, 0, 0, 0}},
      {-12, {1, 1, 0, 0, 0, 0}}, {7890, {0, 0, 0, 0, 0, 0}}, {6116, {1, 0, 0, 0, 0, 1}},
  };
  std::vector<Card> deck;
  int id = 0;
  // One grid per case, labelled 1, 2, 3 and so on, so a single setup covers the whole table and
  // grid g + 1 belongs to cases[g].
  for (const auto& c : cases) deck.push_back(grid(++id, 0, 0, 0, 0, 0, c.field));
  zek::CTL.SOL = 7;
  cards(deck);
  EXPECT_EQ(setup(), -1);
  // Equation numbering leaves 0 exactly where a digit constrained.
  std::vector<int32_t> v = ideq(id);
  for (int g = 0; g < id; ++g)
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v[6 * g + k] == 0, cases[g].idc[k] == 1) << cases[g].field << " " << k;
}

TEST_F(Grids, SuperelementBoundaryPairs) {
  zek::CTL.SOL = 7;
  const std::vector<Card> deck = {grid(1, 0, 0, 0, 0, 0, 0, 1), grid(2, 0, 1, 0, 0, 0, 0, 2), grid(3, 0, 2, 0, 0),
                                  grid(4, 0, 3, 0, 0, 0, 0, -1)};
  cards(deck);
  EXPECT_EQ(setup(), -1);
  EXPECT_EQ(zek::MOD.NEDGE, 3);  // the edges that the graph keeps
  // Starts again from a clean fixture within the same test, so the first run's files and counters
  // do not mix with the second's; SOL therefore has to be set again.
  TearDown();
  SetUp();
  zek::CTL.SOL = 7;
  cards(deck);
  gridmodule();  // the pair records, before the graph replaces them
  EXPECT_EQ(zek::MOD.NEDGE, 3);
  // The unit stands behind its last record after writing, so it is rewound before reading.
  zek::UREWIND(28);
  zek::RecIn in;
  std::vector<std::pair<int, int>> pairs;
  while (zek::SEQRD(28, in)) {
    // Read into a local first: the order in which function arguments are evaluated is not fixed,
    // so two reads in one call could swap the pair.
    const int a = in.i();
    pairs.emplace_back(a, in.i());
  }
  // Each pair of marked grids appears once, lower number first. Grid 3 has mark 0 and is in no
  // pair, while the negative mark of grid 4 counts.
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {2, 4}}));
  std::vector<int32_t> v = ideq(4);
  // The marks follow the 6*4 = 24 component entries and keep their sign.
  EXPECT_EQ(std::vector<int32_t>(v.begin() + 24, v.end()), (std::vector<int32_t>{1, 2, 0, -1}));
}

TEST_F(Grids, ExponentFormPerLineAndByFormat) {
  zek::CTL.SOL = 7;
  zek::REQ.ECHO[1] = 1;
  cards({grid(1, 0, 1.0, 2.0, 3.0), grid(2, 0, 2.0E6, 0.0, 0.0)});
  EXPECT_EQ(setup(), -1);
  auto lst = listing();
  EXPECT_TRUE(has_line(lst, grdline("       1       0       1.000       2.000       3.000       0         ")));
  // One large coordinate turns all three of its line to exponent form, zeros included, while grid
  // 1's line stays fixed.
  EXPECT_TRUE(has_line(lst, grdline("       2       0  2.0000E+06  0.0000E+00  0.0000E+00       0         ")));
}

TEST_F(Grids, FormatOneWritesEveryLineInExponentForm) {
  zek::CTL.SOL = 7;
  zek::REQ.ECHO[1] = 1;
  zek::CTL.FORMAT = 1;
  cards({grid(1, 0, 1.0, 2.0, 3.0)});
  EXPECT_EQ(setup(), -1);
  EXPECT_TRUE(has_line(listing(), grdline("       1       0  1.0000E+00  2.0000E+00  3.0000E+00       0         ")));
}

TEST_F(Grids, LongTableContinuesOnNewPage) {
  zek::CTL.SOL = 7;
  zek::REQ.ECHO[1] = 1;
  std::vector<Card> deck;
  for (int g = 1; g <= 60; ++g) deck.push_back(grid(g, 0, g, 0, 0));
  cards(deck);
  EXPECT_EQ(setup(), -1);
  auto lst = listing();
  int c = zektest::find_line(lst, "GRID POINTS DATA (continue)");
  ASSERT_GE(c, 0);
  EXPECT_EQ(lst[c], std::string(26, ' ') + "GRID POINTS DATA (continue)");
  EXPECT_EQ(lst[c + 1], std::string(26, ' ') + std::string(27, '-'));
  // The first page holds grids 1 to 46, so the continuation starts with 47. Eleven characters
  // cover the three blanks and the eight-wide label.
  EXPECT_EQ(lst[c + 5].substr(0, 11), grdline("      47"));
  // The remaining 14 rows fit on the second page, so no further continuation may appear.
  EXPECT_EQ(zektest::find_line(lst, "(continue)", c + 1), -1);
}

// A grid with a negative coordinate-system field is in basic, also as a
// defining grid of a system.
TEST_F(Grids, NegativeCoordinateSystemIsBasic) {
  zek::CTL.SOL = 1;
  cards({grid(1, -1, 0, 0, 0), grid(2, 0, 0, 0, 1), grid(3, 0, 1, 0, 0), cord1(CORD1R, 5, 1, 2, 3)});
  EXPECT_EQ(setup(), -1);
  GrdRec g = grdrec();
  // Grid 1 stays at the basic origin, so axis 1 runs to grid 3 at (1, 0, 0).
  expect3(&g.tc[0], 1, 0, 0, "axis 1");
}

// ---- input errors ----

struct ErrCase {
  // Shown in the failure trace, and also compared as text in the input check test to skip cases,
  // so a renamed case must be renamed there too.
  const char* name;
  std::vector<Card> deck;
  std::vector<std::string> lines;  // the message, carriage control first
};

// The combined deck of the input check test looks for these same messages, so its labels have to
// match: grid 5 is the duplicate in both, system 6 misses grid 99 in both.
std::vector<ErrCase> errcases() {
  return {
      {"duplicate grid",
       {grid(5, 0, 0, 0, 0), grid(5, 0, 1, 0, 0)},
       {" ERROR : Two GRID points with the same label :       5"}},
      {"system through itself",
       {cord2(CORD2R, 3, 3, {0, 0, 0}, {0, 0, 1}, {1, 0, 0})},
       {" ERROR : Coordinate systems defined in the closed loop manner."}},
      {"ring of two systems",
       {cord2(CORD2R, 1, 2, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}), cord2(CORD2R, 2, 1, {0, 0, 0}, {0, 0, 1}, {1, 0, 0})},
       {" ERROR : Coordinate systems defined in the closed loop manner."}},
      {"unknown reference",
       {cord2(CORD2R, 3, 9, {0, 0, 0}, {0, 0, 1}, {1, 0, 0})},
       {" ERROR : Coordinate system :       3 is defined in the unknown  coordinate system :       9"}},
      {"colinear points",
       {cord2(CORD2R, 4, 0, {0, 0, 0}, {0, 0, 1}, {0, 0, 2})},
       {" ERROR : Coordinate system :       4 is defined by three colinear grids points."}},
      {"coincident points",
       {cord2(CORD2R, 4, 0, {1, 1, 1}, {1, 1, 1}, {0, 0, 2})},
       {" ERROR : Coordinate system :       4 is defined by coincident grids points."}},
      {"unknown defining grid",
       {grid(1, 0, 0, 0, 0), grid(2, 0, 0, 0, 1), grid(3, 0, 1, 0, 0), cord1(CORD1R, 6, 1, 2, 99)},
       {" ERROR : Coordinate system :       6 contains unknown grid point :      99"}},
      {"unknown coordinate system of a grid",
       {grid(1, 7, 0, 0, 0)},
       {" ERROR : GRID        1 coordinates are defined in unknown", "         coordinate system :       7"}},
      {"unknown displacement system",
       {grid(1, 0, 0, 0, 0, 8)},
       {" ERROR : GRID        1 displacements are defined in unknown", "         coordinate system :       8"}},
  };
}

// The message lines framed by empty lines, at the end of what was shown.
bool framed(const std::vector<std::string>& shown, const std::vector<std::string>& msg) {
  // i starts at 1 and stops short of the end so that a line exists on both sides of the message
  // for the two blank checks. A match at any position counts.
  for (size_t i = 1; i + msg.size() < shown.size(); ++i) {
    bool ok = shown[i - 1].empty() && shown[i + msg.size()].empty();
    // substr(1) drops the carriage control character, which is not part of the shown line; a
    // message line therefore needs at least that one character.
    for (size_t k = 0; ok && k < msg.size(); ++k) ok = shown[i + k] == msg[k].substr(1);
    if (ok) return true;
  }
  return false;
}

TEST_F(Grids, EachErrorEndsTheRun) {
  for (const auto& c : errcases()) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test, not per loop turn, so each deck gets its own clean fixture by
    // hand.
    TearDown();
    SetUp();
    zek::CTL.SOL = 1;
    cards(c.deck);
    EXPECT_EQ(setup(), zek::EXIT_ERROR);
    EXPECT_TRUE(framed(console(), c.lines));
    EXPECT_TRUE(framed(listing(), c.lines));
    EXPECT_FALSE(exists("ZEK003.BIN"));  // the end of the run cleaned up
  }
}

TEST_F(Grids, InputCheckReportsEveryErrorAndFinishes) {
  // One deck with several faults at once: a run that stopped at the first would miss the later
  // messages.
  std::vector<Card> deck = {grid(1, 7, 0, 0, 0, 8), grid(2, 0, 0, 0, 0), grid(5, 0, 0, 0, 0), grid(5, 0, 1, 0, 0),
                            cord1(CORD1R, 6, 1, 2, 99),
                            cord2(CORD2R, 3, 9, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}),
                            cord2(CORD2R, 4, 0, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}),
                            cord2(CORD2R, 33, 33, {0, 0, 0}, {0, 0, 1}, {1, 0, 0})};
  zek::CTL.SOL = 0;
  cards(deck);
  // With SOL = 0 errors do not end the run, so setup returns -1 as after good input; only
  // run_failed() tells that something was wrong.
  EXPECT_EQ(setup(), -1);
  EXPECT_TRUE(zek::run_failed());
  auto con = console();
  for (const auto& c : errcases()) {
    // The deck holds no ring and no coincident points. The ring's message would be found anyway,
    // through system 33, which refers to itself.
    if (std::string(c.name) == "ring of two systems" || std::string(c.name) == "coincident points") continue;
    EXPECT_TRUE(framed(con, c.lines)) << c.name;
  }
  // Systems 6, 3, 4 and 33 are all counted, although each is faulty.
  EXPECT_EQ(zek::MOD.NCORDS, 4);
  EXPECT_TRUE(exists("ZEK003.BIN"));
}

// An input check must not reach past the grids for a stand-in grid.
TEST_F(Grids, InputCheckWithFewerGridsThanDefiningPoints) {
  for (int ngrid : {0, 1}) {
    SCOPED_TRACE(ngrid);
    TearDown();
    SetUp();
    std::vector<Card> deck;
    if (ngrid) deck.push_back(grid(1, 0, 0, 0, 0));
    // None of grids 7, 8 and 9 exists in either round.
    deck.push_back(cord1(CORD1C, 6, 7, 8, 9));
    zek::CTL.SOL = 0;
    cards(deck);
    EXPECT_EQ(setup(), -1);
    auto con = console();
    EXPECT_TRUE(has_line(con, "ERROR : Coordinate system :       6 contains unknown grid point :       9"));
    EXPECT_TRUE(has_line(con, "ERROR : Coordinate system :       6 is defined by coincident grids points."));
    GrdRec g = grdrec();
    // With all three points coincident an axis has length zero; dividing by it would put NaN into
    // tc.
    for (double v : g.tc) EXPECT_TRUE(std::isfinite(v));
  }
}

}  // namespace
