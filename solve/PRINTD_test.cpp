/*
 * Runs PRINTD end to end on small models and compares the text it leaves in the listing, console
 * and post-processor files. A test writes a model through the fixture, sets the requests in REQ
 * and CTL, then runs call() and reads the output back by line number. Most tests share
 * three_grids(), whose turned grid 20 shows whether a writer uses the displacement system or basic
 * components. The order matters: call() sizes its arrays from MOD, so the model has to be written
 * first, and the universal, FEMAP and neutral units are opened by the test before the call.
 */
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/PRINTD.h"
#include "solve/nodal_fixture.h"

#include <vector>


namespace zek {
namespace {

using nodfix::Model;
using zektest::find_line;
using zektest::has_line;

// Grid 10 fixed; grid 20 with displacement system 5 (axes turned 90 degrees
// about z: local x along basic y); grid 30 free.
Model three_grids() {
  // Equations 1, 2 and 3 belong to U1, U2 and F3 of grid 20, and 4 to 9 to grid 30. In case 7 grid
  // 20 thus has (0.001, -0.25, 0) and (0, 0, 0.0005) in its own system. Case 12345 loads equation
  // 1 alone, with a value too large for the fixed format.
  Model m;
  nodfix::Grid a{10};
  nodfix::Grid b{20, 1.0, 0.0, 0.0, 5, {0, 1, 0, -1, 0, 0, 0, 0, 1}, {1, 2, 0, 0, 0, 3}};
  nodfix::Grid c{30, 2.0, 0.0, 0.0, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {4, 5, 6, 7, 8, 9}};
  m.grids = {a, b, c};
  m.neq = 9;
  m.lcid = {7, 12345};
  m.u = {{0.001, -0.25, 0.0005, 1.5, -2.5, 3.5, 1e-3, 2e-3, -3e-3}, {2.0e6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
  return m;
}

class Printd : public nodfix::NodalTest {
 protected:
  // Supplies the work arrays that PRINTD fills. The extra element in each keeps the pointers
  // usable when a count is 0. U is copied into a local vector, so the caller's data is not
  // changed, and it stays zero when none is given, as in the static tests where it is read from
  // file.
  void call(double time = 0.0, int step = 0, double* u = nullptr) {
    const size_t n = MOD.NUMNP + 1;
    std::vector<double> uu(MOD.NEQ + 1, 0.0), t(9 * n);
    std::vector<int32_t> gid(n), id(6 * n), cd(n), setid(MOD.NSET + 1);
    std::vector<int32_t> member((MOD.MAXSET + 1) * MOD.NSET + 1), lcid(MOD.LCASES + 1);
    if (u) std::copy(u, u + MOD.NEQ, uu.begin());
    PRINTD(uu.data(), gid.data(), id.data(), cd.data(), t.data(), setid.data(), member.data(), lcid.data(),
           MOD.MAXSET + 1, time, step);
  }
};

// The model is complete, so the silence comes from the request check at the top of PRINTD, which
// returns before the timer and banner.
TEST_F(Printd, NoRequestWritesNothingNotEvenTheBanner) {
  three_grids().write();
  call();
  EXPECT_EQ(console(), "");
  EXPECT_EQ(find_line(listing(), "NODAL"), -1);
  EXPECT_FALSE(exists("ZEK_SUB7.DIS"));
}

TEST_F(Printd, TranslationAndRotationTablesInTheGridsOwnSystems) {
  three_grids().write();
  REQ.PRTREQ(1, 1, 1) = 1, REQ.PRTREQ(2, 1, 1) = BIG;
  REQ.PRTREQ(1, 2, 1) = 1, REQ.PRTREQ(2, 2, 1) = BIG;
  call();
  auto l = listing();
  int h = find_line(l, "NODAL TRANSLATIONS - L.case :       7");
  ASSERT_GE(h, 0);
  // The listing as read back has one column less than PRINTD composes: 23 blanks there are 22
  // here, and the same holds for every row below.
  EXPECT_EQ(l[h], cat(fX(22), "NODAL TRANSLATIONS - L.case :       7"));
  EXPECT_EQ(l[h + 1], cat(fX(22), std::string(37, '-')));
  EXPECT_EQ(l[h + 2], "");
  EXPECT_EQ(l[h + 3], "           Node    Dsys             U1             U2             U3");
  EXPECT_EQ(l[h + 4], "");
  // Every grid passes a zero critical level, the fixed one too.
  EXPECT_EQ(l[h + 5], "             10       0          0.000          0.000          0.000");
  // These are the values as solved, in system 5. In basic components the row would read 0.250 and
  // 0.001.
  EXPECT_EQ(l[h + 6], "             20       5          0.001         -0.250          0.000");
  EXPECT_EQ(l[h + 7], "             30       0          1.500         -2.500          3.500");
  // Case 12345: the one line above 999999.999 alone in exponent form.
  int h2 = find_line(l, "NODAL TRANSLATIONS - L.case :   12345");
  ASSERT_GT(h2, h);
  EXPECT_EQ(l[h2 + 6], "             20       5    2.00000E+06    0.00000E+00    0.00000E+00");
  EXPECT_EQ(l[h2 + 7], "             30       0          0.000          0.000          0.000");
  // Rotations come after every translation table, always in exponent form.
  int r = find_line(l, "NODAL ROTATIONS - L.case :       7");
  ASSERT_GT(r, h2);
  EXPECT_EQ(l[r], cat(fX(24), "NODAL ROTATIONS - L.case :       7"));
  EXPECT_EQ(l[r + 1], cat(fX(24), std::string(34, '-')));
  EXPECT_EQ(l[r + 3], "           Node    Dsys             F1             F2             F3");
  // F1 and F2 of grid 20 have no equation and print as zero; F3 is the third value of the vector.
  EXPECT_EQ(l[r + 6], "             20       5    0.00000E+00    0.00000E+00    5.00000E-04");
  EXPECT_EQ(l[r + 7], "             30       0    1.00000E-03    2.00000E-03   -3.00000E-03");
  EXPECT_TRUE(has_line(zektest::shown(console()), "PRINTD"));
}

// Changes one selection rule at a time and collects the labels listed for case 7. A negative pair
// names a set: set 4 holds the range 5 to 10 and label 30, so grid 20 drops out. In a model
// without sets the same request lists every grid. At level 3.0 grid 30 stays through its 3.5,
// while grid 20 peaks at 0.25.
TEST_F(Printd, SelectionByRangeSetLevelAndFormat) {
  struct Case {
    const char* what;
    int32_t first, last;
    double level;
    int format;
    bool sets;
    std::vector<int32_t> shown;  // labels listed in case 7
  };
  const std::vector<Case> cases = {
      {"range", 15, 30, 0.0, 0, false, {20, 30}},
      {"critical level", 1, BIG, 3.0, 0, false, {30}},
      {"set", -4, -4, 0.0, 0, true, {10, 30}},
      {"undefined set", -9, -9, 0.0, 0, true, {}},
      {"set without sets", -4, -4, 0.0, 0, false, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = three_grids();
    if (c.sets) {
      m.setid = {3, 4};
      m.members = {{20}, {-5, 10, 30}};
    }
    m.write();
    // The requests are global, so they are cleared to keep one case from leaking into the next.
    REQ = ReqData{};
    REQ.PRTREQ(1, 1, 1) = c.first, REQ.PRTREQ(2, 1, 1) = c.last;
    REQ.CRITLV(1, 1) = c.level;
    CTL.FORMAT = c.format;
    call();
    auto l = listing();
    int h = find_line(l, "NODAL TRANSLATIONS - L.case :       7");
    int h2 = find_line(l, "NODAL TRANSLATIONS - L.case :   12345");
    ASSERT_GE(h, 0);
    ASSERT_GT(h2, h);  // every case gets its heading
    std::vector<int32_t> got;
    // A data row is 8 + 8 + 8 + 3 * 15 = 69 columns as composed and 68 as read, with the label in
    // the eight columns after seven blanks. Headings and blank lines fail this check.
    for (int i = h + 5; i < h2; ++i)
      if (l[i].size() == 68 && l[i].compare(0, 7, fX(7)) == 0) got.push_back(std::stoi(l[i].substr(7, 8)));
    EXPECT_EQ(got, c.shown);
    // The next pass writes its model files again, so no unit may stay open from this one.
    UCLOSEALL();
  }
}

// The values of grid 30 are far below the 999999.999 limit, so only FORMAT can cause the exponent
// form here.
TEST_F(Printd, FormatOneSwitchesEveryTranslationLine) {
  three_grids().write();
  REQ.PRTREQ(1, 1, 1) = 30, REQ.PRTREQ(2, 1, 1) = 30;
  CTL.FORMAT = 1;
  call();
  EXPECT_TRUE(has_line(listing(), "             30       0    1.50000E+00   -2.50000E+00    3.50000E+00"));
}

TEST_F(Printd, ContinuationHeadingAfterAPageBreak) {
  Model m;
  // Fifty grids are more than one page holds, and at critical level 0 each of them gives a row
  // even with zero displacements.
  for (int g = 1; g <= 50; ++g) m.grids.push_back(nodfix::Grid{g});
  m.lcid = {3};
  m.u = {{}};
  m.write();
  CTL.PAGES = 1;
  REQ.PRTREQ(1, 1, 1) = 1, REQ.PRTREQ(2, 1, 1) = BIG;
  call();
  auto l = listing();
  int c = find_line(l, "NODAL TRANSLATIONS - L.case :       3 (continue)");
  ASSERT_GE(c, 0);
  EXPECT_EQ(l[c], cat(fX(17), "NODAL TRANSLATIONS - L.case :       3 (continue)"));
  EXPECT_EQ(l[c + 1], cat(fX(17), std::string(48, '-')));
  // 46 rows on the first page, the 47th after the continuation heading.
  EXPECT_EQ(l[c + 5].substr(7, 8), "      47");
}

TEST_F(Printd, UniversalDataset55InBasicComponents) {
  three_grids().write();
  CTL.UFOUT[2] = 1;
  ASSERT_TRUE(UOPEN(UNIT_UF, "ZEK.UF2", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(UNIT_UF);
  auto u = lines("ZEK.UF2");
  // Per case there are ten head lines, two lines for each of three grids and one end line, 17 in
  // all. The second dataset therefore starts at index 17 and its title is at 19.
  ASSERT_EQ(u.size(), 2u * (10 + 6 + 1));
  const std::vector<std::string> head = {
      "    -1",
      "    55",
      "ZEK_7.2 : NODAL DISPLACEMENTS -  L.case :       7",
      "NONE",
      "NONE",
      "NONE",
      "NONE",
      "         1         1         3         8         2         6",
      "         1         1         7",
      "  0.00000E+00",
  };
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(u[i], head[i]);
  EXPECT_EQ(u[10], "        10");
  EXPECT_EQ(u[12], "        20");
  // (0.001, -0.25, 0) in the turned system is (0.25, 0.001, 0) in basic.
  EXPECT_EQ(u[13], "  2.50000E-01  1.00000E-03  0.00000E+00  0.00000E+00  0.00000E+00  5.00000E-04");
  EXPECT_EQ(u[16], "    -1");
  EXPECT_EQ(u[19], "ZEK_7.2 : NODAL DISPLACEMENTS -  L.case :   12345");
}

TEST_F(Printd, PatranFileNames) {
  // Each further digit eats one more character of the stem, until eight digits leave nothing of
  // it.
  const std::vector<std::pair<int64_t, std::string>> names = {
      {1, "ZEK_SUB1.DIS"},     {7, "ZEK_SUB7.DIS"},        {12, "ZEK_SU12.DIS"},
      {42, "ZEK_SU42.DIS"},    {123, "ZEK_S123.DIS"},      {1234, "ZEK_1234.DIS"},
      {12345, "ZEK12345.DIS"}, {12345678, "12345678.DIS"}, {0, "ZEK_SUB0.DIS"},
  };
  for (auto& [n, name] : names) EXPECT_EQ(patran_file_name("ZEK_SUB", n, ".DIS"), name);
  EXPECT_EQ(patran_file_name("ZEK_MOD", 3, ".NOD"), "ZEK_MOD3.NOD");
}

TEST_F(Printd, DisFilesOnePerCaseReplacingOldOnes) {
  three_grids().write();
  // The stale file must vanish entirely; the line count below would show any remainder.
  write("ZEK_SUB7.DIS", "old contents\n");
  CTL.POSTFMT = 1;
  REQ.POSTOUT[2] = 1;
  CTL.TITLE = pad("DIS TEST", 60);
  call();
  auto d = lines("ZEK_SUB7.DIS");
  ASSERT_EQ(d.size(), 4u + 6u);
  EXPECT_EQ(d[0], "ZEK_7.2 : Load case     7");
  // Largest translation: grid 30.
  EXPECT_EQ(d[1], cat("        3       30", fE(std::sqrt(20.75), 15, 6), "       30        6"));
  EXPECT_EQ(d[2], pad("DIS TEST", 60));
  EXPECT_EQ(d[3], "Nodal deflections, Load case :     7");
  // E13.7 fills its columns: positive values run together, as the format reads them.
  EXPECT_EQ(d[4], "      100.0000000E+000.0000000E+000.0000000E+000.0000000E+000.0000000E+00");
  EXPECT_EQ(d[6], "      200.2500000E+000.1000000E-020.0000000E+000.0000000E+000.0000000E+00");
  // A negative value drops its leading zero to stay within 13 columns. The sixth value goes on a
  // line of its own, so each grid takes two lines.
  EXPECT_EQ(d[8], "      300.1500000E+01-.2500000E+010.3500000E+010.1000000E-020.2000000E-02");
  EXPECT_EQ(d[9], "-.3000000E-02");
  EXPECT_TRUE(exists("ZEK12345.DIS"));
}

// No length exceeds the initial 0.0, so the location stays at the first grid, 10, while the
// highest label still advances to 30.
TEST_F(Printd, DisHeaderOfAllZeroDisplacements) {
  Model m = three_grids();
  m.u = {std::vector<double>(9, 0.0), std::vector<double>(9, 0.0)};
  m.write();
  CTL.POSTFMT = 1;
  REQ.POSTOUT[2] = 1;
  call();
  EXPECT_EQ(lines("ZEK_SUB7.DIS")[1], "        3       30   0.000000E+00       10        6");
}

TEST_F(Printd, FemapBlock451PerCaseNumberedByPosition) {
  three_grids().write();
  CTL.POSTFMT = 2;
  REQ.POSTOUT[2] = 1;
  ASSERT_TRUE(UOPEN(UNIT_FEMAP, "ZEK_FEM.NEU", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(UNIT_FEMAP);
  auto f = lines("ZEK_FEM.NEU");
  // A block has two head lines, eight vectors of 11 lines and an end line, 91 in all. Vector 2
  // starts at 2 + 11 = 13, and its row for grid 20 is at 13 + 8 = 21.
  const size_t per = 7 + 3 + 1;  // a vector's lines: seven, three grids, the end line
  ASSERT_EQ(f.size(), 2 * (2 + 8 * per + 1));
  EXPECT_EQ(f[0], "   -1");
  EXPECT_EQ(f[1], "   451");
  EXPECT_EQ(f[2], "     1      1      1");
  EXPECT_EQ(f[3], "Total Translation");
  EXPECT_EQ(f[4], "  1.00000E+00  0.00000E+00  0.00000E+00");
  EXPECT_EQ(f[5], " 2 3 4 0 0 0 0 0 0 0");
  EXPECT_EQ(f[6], " 0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(f[7], " 0 0 1 7");
  EXPECT_EQ(f[8], " 0 1 1");
  EXPECT_EQ(f[9], "      10  0.00000E+00");
  EXPECT_EQ(f[12], "      -1  0.00000E+00");
  // Vector 2, T1 in basic components.
  EXPECT_EQ(f[13], "     1      2      1");
  EXPECT_EQ(f[14], "T1 Translation   ");
  EXPECT_EQ(f[16], " 2 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(f[21], "      20  2.50000E-01");
  // Vector 8, R3; then the second case is set 2.
  EXPECT_EQ(f[2 + 7 * per], "     1      8      1");
  EXPECT_EQ(f[2 + 7 * per + 1], "R3 Rotation      ");
  EXPECT_EQ(f[2 + 7 * per + 8], "      20  5.00000E-04");
  EXPECT_EQ(f[2 + 7 * per + 9], "      30 -3.00000E-03");
  EXPECT_EQ(f[2 + 8 * per], "   -1");
  // Index 90 ends the first block and 91 and 92 open the second, so 93 holds its first vector
  // head. The set number is 2, not the case identifier 12345.
  EXPECT_EQ(f[2 + 8 * per + 3], "     2      1      1");
}

TEST_F(Printd, NeutralRecordsInTheDisplacementSystem) {
  three_grids().write();
  CTL.POSTFMT = 3;
  REQ.POSTOUT[2] = 1;
  ASSERT_TRUE(UOPEN(UNIT_NEUTRAL, "ZEK72.NEU", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(UNIT_NEUTRAL);
  auto n = lines("ZEK72.NEU");
  // One record per grid and case, so index 3 is the first grid of the second case.
  ASSERT_EQ(n.size(), 6u);
  // The fixed grid's record stops after the time value, with no components, whereas grid 20 below
  // keeps its zeros beside the nonzero values.
  EXPECT_EQ(n[0], cat(fI(10000, 10), fI(100, 10), fI(7, 10), fI(10, 10), fI(0, 10), fI(0, 10), fE(0.0, 15, 7)));
  // The components are expected with single-precision digits, hence 0.001f and 0.0005f. They are
  // not turned, and the 5 in the head names their system.
  EXPECT_EQ(n[1], cat(fI(10000, 10), fI(100, 10), fI(7, 10), fI(20, 10), fI(0, 10), fI(5, 10), fE(0.0, 15, 7),
                      fE(0.001f, 15, 7), fE(-0.25, 15, 7), fE(0.0, 15, 7), fE(0.0, 15, 7), fE(0.0, 15, 7),
                      fE(0.0005f, 15, 7)));
  EXPECT_EQ(n[3].substr(20, 10), fI(12345, 10));
}

TEST_F(Printd, TransientStepUsesTimeHeadingsAndStepNumbers) {
  Model m = three_grids();
  m.write();
  // Any other SOL value would make PRINTD read the load cases from file and ignore the vector
  // passed in.
  CTL.SOL = 5;
  REQ.PRTREQ(1, 1, 1) = 1, REQ.PRTREQ(2, 1, 1) = BIG;
  CTL.UFOUT[2] = 1;
  CTL.POSTFMT = 1;
  REQ.POSTOUT[2] = 1;
  ASSERT_TRUE(UOPEN(UNIT_UF, "ZEK.UF2", UKind::TXT, UStat::NEW));
  std::vector<double> u = m.u[0];
  call(0.25, 3, u.data());
  UCLOSE(UNIT_UF);
  auto l = listing();
  int h = find_line(l, "NODAL TRANSLATIONS - Time : 2.50000E-01");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(21), "NODAL TRANSLATIONS - Time : 2.50000E-01"));
  EXPECT_EQ(l[h + 1], cat(fX(21), std::string(39, '-')));
  EXPECT_EQ(l[h + 6], "             20       5          0.001         -0.250          0.000");
  auto uf = lines("ZEK.UF2");
  EXPECT_EQ(uf[2], "ZEK_7.2 : NODAL DISPLACEMENTS -  Time : 2.50000E-01");
  EXPECT_EQ(uf[7], "         1         4         3         8         2         6");
  // The fourth integer is the step. The static head has three, ending in the case identifier.
  EXPECT_EQ(uf[8], "         2         1         1         3");
  EXPECT_EQ(uf[9], "  2.50000E-01");
  EXPECT_TRUE(exists("ZEK_SUB3.DIS"));
  EXPECT_FALSE(has_line(zektest::shown(console()), "PRINTD"));
}

TEST_F(Printd, ShortDisplacementRecordEndsTheRun) {
  Model m = three_grids();
  m.neq = 9;
  m.write();
  // Raising NEQ leaves the equation numbers valid, so the run gets as far as reading the vectors.
  // Lowering it below 9 would stop earlier, at the equation number check.
  MOD.NEQ = 12;  // the vectors on file are shorter than the model says
  REQ.PRTREQ(1, 1, 1) = 1, REQ.PRTREQ(2, 1, 1) = BIG;
  EXPECT_EQ(ended([&] { call(); }), EXIT_ERROR);
  EXPECT_TRUE(has_line(zektest::shown(console()), "ERROR : Damaged record in file ZEK007.BIN"));
}

}  // namespace
}  // namespace zek
