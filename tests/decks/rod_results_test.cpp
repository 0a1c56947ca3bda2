// ROD element results end to end: the listing table, the universal-file
// stresses, the PATRAN, FEMAP and neutral post-processor files, against
// the closed forms of tests/decks/rodres.dat.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/line/STRESS.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using zek::cat;
using zek::fI;
using zek::fX;
using zektest::crlf_lines;
using zektest::find_line;
using zektest::fixture_deck;
using zektest::line_numbers;
using zektest::shown;
using V = std::vector<std::string>;

// Closed forms of the deck (see its head).
constexpr double SIG1 = 250.0, TAU1 = 125.0, P1 = 500.0, T1 = 250.0, SIGT = -252.0, PT = -504.0;

// Every test here starts a run and then reads what it left in the test's directory, so solve() or
// run() has to come before lines(). The rod deck has two load cases. In case 1 rod 1 is pulled and
// rod 2 is pushed with the same force. In case 2 both rods carry the same thermal compression and
// no torque.
class RodResults : public zektest::RunDir {
 protected:
  // Runs rodres.dat with the edits; the listing's lines.
  V solve(const std::vector<std::pair<std::string, std::string>>& edits = {}, int status = 0) {
    // Each edit is a pair of old text and new text. An empty new text takes the card out, and the
    // old text has to match the deck to the blank.
    return run_listing("rodres.dat", fixture_deck("rodres.dat", edits), status);
  }
  // A wrong line end is only recorded as a failure, so the caller still gets the lines and can go
  // on comparing them.
  V lines(const std::string& name) {
    bool crlf = false;
    V l = crlf_lines(read(name), &crlf);
    EXPECT_TRUE(crlf) << name;
    return l;
  }
};

// The row of element EID in the ROD table of case ID.
std::string rodrow(const V& l, int id, int eid) {
  // The case number is part of the heading looked for, in its eight-column field, so the table of
  // another case is not taken.
  const int h = find_line(l, cat("ROD ELEMENTS - L.case :", fI(id, 8)));
  if (h < 0) return "";
  // Only the 11 lines after the heading are searched. The label stands in columns 9 to 16 counted
  // from 0, and the length test comes first because substr throws when its start is past the end
  // of a short line.
  for (int k = h + 1; k < static_cast<int>(l.size()) && k < h + 12; ++k)
    if (l[k].size() > 17 && l[k].substr(9, 8) == fI(eid, 8)) return l[k];
  // Callers have to check the size or emptiness of the result before they index it or call back()
  // on it.
  return "";
}

// The constants agree with the section on the PROD card: 500 / 2 = 250 for Sig and 250 * 0.25 /
// 0.5 = 125 for Tau. In case 2 the force -504 over the same area gives -252.
TEST_F(RodResults, ListingGivesForceTorqueAndStressesWithTheThermalTerm) {
  const V l = solve();
  const int h = find_line(l, "ROD ELEMENTS - L.case :       1");
  // This must stop the test, because a heading that is not found gives -1 and the next lines index
  // with it.
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(24), "ROD ELEMENTS - L.case :       1"));
  // The underline is as long as the heading: 23 characters of text and the 8 of the case number.
  EXPECT_EQ(l[h + 1], cat(fX(24), std::string(31, '-')));
  EXPECT_EQ(l[h + 4], cat(fX(13), "Elem", fX(8), "Force", fX(7), "Torque", fX(10), "Sig", fX(10), "Tau"));
  struct Case {
    int id, eid;
    double p, t, sig, tau;
  };
  for (const Case& c : {Case{1, 1, P1, T1, SIG1, TAU1}, Case{1, 2, -P1, -T1, -SIG1, -TAU1},
                        Case{2, 1, PT, 0.0, SIGT, 0.0}, Case{2, 2, PT, 0.0, SIGT, 0.0}}) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.eid));
    const std::vector<double> v = line_numbers(rodrow(l, c.id, c.eid));
    // The five numbers are the element label, then force, torque, Sig and Tau, so the values start
    // at v[1].
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[1], c.p, 0.005);
    EXPECT_NEAR(v[2], c.t, 0.005);
    EXPECT_NEAR(v[3], c.sig, 0.005);
    EXPECT_NEAR(v[4], c.tau, 0.005);
  }
}

// Options 1, 2 and 3 each look at one ratio, tension, compression or shear, and option 0 takes the
// largest. With option 1 and level 0.5, rod 1 is marked for 0.625 but rod 2 is not, although its
// shear ratio is 1.25. With option 0 the level 1.2 marks both rods and 1.3 neither. Without a
// level or without allowables there is no mark.
TEST_F(RodResults, RatingsMarkRowsByFailureOption) {
  // Case 1: rod 1 Sig 250, rod 2 Sig -250, |Tau| 125 in both; allowables
  // St 400, Sc 300, Ss 100 give the ratios 0.625 (tension), 0.833
  // (compression) and 1.25 (shear).
  struct Case {
    const char* fop;
    const char* crit;
    bool allow;
    char mark1, mark2;
  };
  for (const Case& c : {Case{"1", "0.5", true, '*', ' '}, Case{"2", "0.5", true, ' ', '*'},
                        Case{"3", "1.2", true, '*', '*'}, Case{"0", "1.2", true, '*', '*'},
                        Case{"0", "1.3", true, ' ', ' '}, Case{"0", "", true, ' ', ' '},
                        Case{"0", "0.1", false, ' ', ' '}}) {
    SCOPED_TRACE(cat("option ", c.fop, " level ", c.crit));
    const std::string prod = zektest::card({"PROD", "1", "1", "2.", "0.5", "0.25", "", c.crit, c.fop});
    const std::string mat = zektest::card({"MAT1", "1", "2.1E5", "", "0.3", "", "1.2E-5", "20."}) +
                            (c.allow ? zektest::card({"+", "400.", "300.", "100."}) : "");
    // Both old texts include their line end, so the whole card is replaced and the allowables can
    // follow as a continuation line.
    const V l = solve({{"PROD    1       1       2.      0.5     0.25\n", prod},
                       {"MAT1    1       2.1E5           0.3             1.2E-5  20.\n", mat}});
    const std::string r1 = rodrow(l, 1, 1), r2 = rodrow(l, 1, 2);
    // The mark is the last column and stays as a blank when there is none. The fixed width makes
    // sure that back() reads that column, and stops the test if the row was not found.
    ASSERT_EQ(r1.size(), 71u);
    ASSERT_EQ(r2.size(), 71u);
    EXPECT_EQ(r1.back(), c.mark1);
    EXPECT_EQ(r2.back(), c.mark2);
  }
}

TEST_F(RodResults, LargeValuesAndFormatSwitchTheRowToExponentForm) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    bool expo1, expo2;  // rows of case 1 and case 2
  };
  // The blanks after the value belong to the text: old and new value both fill eight columns, so
  // the fields behind them do not move.
  const std::string force = "FORCE   1       2               1000.   ";
  for (const Case& c : {Case{"a force of 1.25E7", {{force, "FORCE   1       2               2.5E7   "}}, true, false},
                        Case{"FORMAT 1", {{"SOLUTION 1\n", "SOLUTION 1\nFORMAT 1\n"}}, true, true},
                        Case{"neither", {}, false, false}}) {
    SCOPED_TRACE(c.what);
    const V l = solve(c.edits);
    // The large force acts in case 1 only, so the row of case 2 has to keep the plain form. The
    // switch does not spread from one case to the other.
    for (int id : {1, 2}) {
      const std::string r = rodrow(l, id, 1);
      ASSERT_FALSE(r.empty());
      EXPECT_EQ(r.find('E') != std::string::npos, id == 1 ? c.expo1 : c.expo2) << r;
    }
  }
  const V l = solve({{force, "FORCE   1       2               2.5E7   "}});
  // Rod 1 takes half of the load, 1.25E7 of 2.5E7. The force field is 13 columns wide and starts
  // right after the label.
  EXPECT_EQ(rodrow(l, 1, 1).substr(17, 13), "   1.2500E+07");
}

TEST_F(RodResults, PatranFilesOfBothCasesWithTheirHeaders) {
  solve();
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    const std::string n = cat("ZEK_SUB", fI(id, 1));
    const V nod = lines(n + ".NOD"), els = lines(n + ".ELS");
    ASSERT_GE(nod.size(), 4u);
    EXPECT_EQ(nod[0], cat("ZEK_7.2 : Load case", fI(id, 6)));
    EXPECT_EQ(nod[1], "        3        0   0.000000E+00        0       41");
    EXPECT_EQ(nod[2], zek::pad("Rod results", 60));
    EXPECT_EQ(nod[3], cat("Nodal stresses, load case", fI(id, 6)));
    // 41 columns per grid: the label and five values, then five a line.
    ASSERT_EQ(nod.size(), 4u + 3 * 9);
    // A grid takes nine lines: 5 values beside the label, seven lines of 5, and one line with the
    // last value, 5 + 35 + 1 = 41.
    for (int g = 0; g < 3; ++g) {
      const int at = 4 + 9 * g;
      EXPECT_EQ(nod[at].substr(0, 8), fI(g + 1, 8));
      EXPECT_EQ(nod[at].size(), 8u + 5 * 13);
      for (int k = 1; k < 8; ++k) EXPECT_EQ(nod[at + k].size(), 5u * 13);
      EXPECT_EQ(nod[at + 8].size(), 13u);
      // No element adds to a grid here: all zero but the margin of safety.
      EXPECT_EQ(nod[at].substr(34, 13), "0.5000000E+01");
    }
    // An element takes five lines: one with its label and shape, then four lines of six values,
    // which makes the 24 columns.
    ASSERT_EQ(els.size(), 4u + 2 * 5);
    EXPECT_EQ(els[0], cat("ZEK_7.2 : Load case", fI(id, 6)));
    EXPECT_EQ(els[1], "   24");
    EXPECT_EQ(els[2], zek::pad("Rod results", 60));
    EXPECT_EQ(els[3], cat("Element stresses, load case", fI(id, 6)));
    EXPECT_EQ(els[4], "       1       2");  // element 1, the bar shape
    std::vector<double> v;
    for (int k = 5; k < 9; ++k)
      for (size_t j = 0; j + 13 <= els[k].size(); j += 13) v.push_back(std::stod(els[k].substr(j, 13)));
    ASSERT_EQ(v.size(), 24u);
    const double sig = id == 1 ? SIG1 : SIGT, p = id == 1 ? P1 : PT, t = id == 1 ? T1 : 0.0;
    for (int k = 1; k <= 24; ++k) {
      double want = 0.0;
      if (k == 1 || (k >= 12 && k <= 15) || (k >= 19 && k <= 21)) want = sig;
      if (k == 4) want = 2.0;  // the area
      if (k >= 6 && k <= 8) want = p;
      if (k >= 9 && k <= 11) want = t;
      // The tolerance grows with the value, 0.025 for a stress of 250. A column expected to be
      // zero therefore has to be exactly zero, which includes the torque columns of case 2.
      EXPECT_NEAR(v[k - 1], want, 1e-4 * std::abs(want)) << "column " << k;
    }
  }
}

// The counts lie on both sides of a full line: 5 and 10 must not leave an empty line behind them,
// while 6 and 11 need one more line for a single value.
TEST_F(RodResults, NodalColumnCountSetsTheContinuationLines) {
  struct Case {
    int columns;
    size_t per_grid;  // lines of a grid record
    size_t last;      // length of its last line
  };
  for (const Case& c : {Case{5, 1, 8 + 5 * 13}, Case{6, 2, 13}, Case{10, 2, 5 * 13}, Case{11, 3, 13}}) {
    SCOPED_TRACE(c.columns);
    solve({{"PATRAN STRESS ON FORCE ON", "PATRAN STRESS COLUMN " + std::to_string(c.columns)}});
    const V nod = lines("ZEK_SUB1.NOD");
    ASSERT_EQ(nod.size(), 4 + 3 * c.per_grid);
    EXPECT_EQ(nod[1].substr(42), fI(c.columns, 9));
    // This is the last line of the first grid's record, which starts at index 4.
    EXPECT_EQ(nod[3 + c.per_grid].size(), c.last);
    EXPECT_FALSE(exists("ZEK_SUB1.ELS"));  // no element columns asked for
  }
}

TEST_F(RodResults, UniversalFileHoldsDataset57OfEachCase) {
  solve();
  const V u = lines("ZEK.UF2");
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    int h = -1;
    // The title is compared as well as the number, since every case has a dataset 57 of its own.
    // The bound keeps u[k + 2] inside the file.
    for (size_t k = 0; k + 3 < u.size(); ++k)
      if (u[k] == "    57" && u[k + 2] == cat("ZEK_7.2 : Load case :", fI(id, 8), "    ")) h = static_cast<int>(k);
    // The line before the number is compared too, so a match at index 0 would not do.
    ASSERT_GE(h, 1);
    const V want = {"    -1",
                    "    57",
                    "ZEK_7.2 : ROD STRESSES",
                    cat("ZEK_7.2 : Load case :", fI(id, 8), "    "),
                    "NONE",
                    "NONE",
                    "NONE",
                    "         1         1         4         2         2         6",
                    cat("         1         1", fI(id, 10)),
                    "  0.00000E+00",
                    "         1         1         2         6"};
    // Six lines follow the 11 of the head: two rows for element 1, the label line and two rows of
    // element 2, and the closing -1.
    ASSERT_LE(h - 1 + want.size() + 6, u.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(u[h - 1 + k], want[k]) << k;
    // The rod lies along x: its tensor is Sig in xx only, at both ends.
    const std::string sig = zek::fPE(id == 1 ? SIG1 : SIGT, 13, 5), zero = zek::fPE(0.0, 13, 5);
    const std::string row = cat(sig, zero, zero, zero, zero, zero);
    EXPECT_EQ(u[h - 1 + want.size()], row);
    EXPECT_EQ(u[h + want.size()], row);
    EXPECT_EQ(u[h + want.size() + 1], "         2         1         2         6");
    EXPECT_EQ(u[h + want.size() + 4], "    -1");
  }
}

TEST_F(RodResults, FemapOutputVectorsOfEachCase) {
  solve({{"PATRAN STRESS ON FORCE ON", "FEMAP STRESS ON FORCE ON"}});
  EXPECT_FALSE(exists("ZEK_SUB1.ELS"));
  EXPECT_FALSE(exists("ZEK_SUB1.NOD"));
  const V f = lines("ZEK_FEM.NEU");
  for (int set : {1, 2}) {
    SCOPED_TRACE(set);
    int nodal = 0, elem = 0;
    for (const std::string& l : f) {
      const std::vector<double> v = line_numbers(l);
      // A vector starts with a line of set, vector number and 1, in three fields of six with a
      // blank between them, 20 characters in all. The length keeps out other lines that happen to
      // hold three numbers.
      if (v.size() == 3 && v[0] == set && v[2] == 1 && l.size() == 20) {
        if (v[1] > 1000 && v[1] <= 1041) ++nodal;
        if (v[1] > 10000 && v[1] <= 10024) ++elem;
      }
    }
    // The counts are those of the PATRAN columns: 41 for each grid and 24 for each element.
    EXPECT_EQ(nodal, 41);
    EXPECT_EQ(elem, 24);
    // Nodal vector 3, "M.S.  (min)": 5.0 at every grid; element vector 1 the stress.
    const int m = find_line(f, cat(fI(set, 6), " ", fI(1003, 6), " ", fI(1, 6)));
    ASSERT_GE(m, 0);
    EXPECT_EQ(f[m + 1], zek::pad("M.S.  (min)", 25));
    EXPECT_EQ(f[m + 5], " 0 0 4 7");
    EXPECT_EQ(f[m + 6], " 0 0 1");
    EXPECT_EQ(f[m + 7], "       1  5.00000E+00");
    const int e = find_line(f, cat(fI(set, 6), " ", fI(10001, 6), " ", fI(1, 6)));
    ASSERT_GE(e, 0);
    EXPECT_EQ(f[e + 1], zek::pad("ZEK Element Output  1", 25));
    EXPECT_EQ(f[e + 2], "  1.00000E+00  0.00000E+00  0.00000E+00");
    EXPECT_EQ(f[e + 5], " 0 0 3 8");
    // Rod 2 has the opposite sign in case 1 only; the thermal stress of case 2 is the same in both
    // rods.
    const double s2 = set == 1 ? -SIG1 : SIGT;
    EXPECT_EQ(f[e + 7], cat(fI(1, 8), " ", zek::fPE(set == 1 ? SIG1 : SIGT, 12, 5)));
    EXPECT_EQ(f[e + 8], cat(fI(2, 8), " ", zek::fPE(s2, 12, 5)));
    // A row with the label -1 ends the list of values, here right after the second rod.
    EXPECT_EQ(f[e + 9], cat(fI(-1, 8), " ", zek::fPE(0.0, 12, 5)));
  }
}

TEST_F(RodResults, NeutralRecordsOfGridsAndElements) {
  solve({{"PATRAN STRESS ON FORCE ON", "NEUTRAL STRESS ON FORCE ON"}});
  EXPECT_FALSE(exists("ZEK_SUB1.ELS"));
  EXPECT_FALSE(exists("ZEK_SUB2.ELS"));
  const V n = lines("ZEK72.NEU");
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    int grids = 0, elems = 0;
    for (const std::string& l : n) {
      const std::vector<double> v = line_numbers(l);
      // The size is tested first, so that the indices up to v[6] exist. The result columns follow
      // these seven numbers: column n is v[6 + n], which puts the stress at v[7] and the margin of
      // safety at v[9].
      if (v.size() < 7 || v[1] != 100 || v[2] != id) continue;
      if (v[0] == 80000) {
        ++grids;
        ASSERT_EQ(v.size(), 10u);  // up to the last non-zero column, M.S.
        EXPECT_EQ(v[9], 5.0);
      }
      if (v[0] == 90000) {
        ++elems;
        EXPECT_EQ(v[4], 1);  // the ROD type
        // Only rod 2 in case 1 changes the sign, v[3] being the element label.
        EXPECT_NEAR(v[7], (id == 1 ? SIG1 : SIGT) * (v[3] == 2 && id == 1 ? -1 : 1), 1e-3);
        EXPECT_EQ(v[10], 2.0);  // column 4, the area
      }
    }
    EXPECT_EQ(grids, 3);
    EXPECT_EQ(elems, 2);
  }
}

TEST_F(RodResults, NoRequestTouchesNoResultFile) {
  // A file from an earlier run shows that the run neither deletes nor rewrites result files it was
  // not asked for.
  write("ZEK_SUB1.NOD", "old");
  const V l = solve({{"STRESS ROD ALL\n", ""}, {"UNIVERSA STRESS ON\n", ""}, {"PATRAN STRESS ON FORCE ON\n", ""}});
  EXPECT_EQ(find_line(l, "ROD ELEMENTS"), -1);
  EXPECT_EQ(read("ZEK_SUB1.NOD"), "old");
  for (const char* f : {"ZEK_SUB1.ELS", "ZEK_SUB2.NOD", "ZEK_SUB2.ELS", "ZEK.UF2"}) EXPECT_FALSE(exists(f)) << f;
}

TEST_F(RodResults, CaseIdentifiersAboveEightDigitsNameDistinctFiles) {
  // No load card names these cases (their numbers do not fit a card
  // field): they solve to zeros, which the run reports.
  solve({{"SUBCASE 1\n", "SUBCASE 123456789\n"}, {"SUBCASE 2\n", "SUBCASE 123456790\n"}}, zek::EXIT_REJECTED);
  // With nine digits the file name is the number alone, without the ZEK_SUB in front.
  for (const char* f : {"123456789.NOD", "123456789.ELS", "123456790.NOD", "123456790.ELS"})
    EXPECT_TRUE(exists(f)) << f;
}

TEST_F(RodResults, RodsAmongScalarElementsOfOtherGroups) {
  write("rodmix.dat", fixture_deck("rodmix.dat"));
  zektest::RunResult r = run({"rodmix.dat"});
  EXPECT_EQ(r.status, 0);
  const V l = shown(read("rodmix.REZ"));
  // The load of 1000 is shared by stiffness, 4200 + 4200 + 100 = 8500: each rod carries about
  // 494.12 and the spring 11.76.
  const double p = 4200.0 * 1000.0 / 8500.0;
  for (int eid : {1, 2}) {
    const std::vector<double> v = line_numbers(rodrow(l, 1, eid));
    ASSERT_EQ(v.size(), 5u) << eid;
    EXPECT_NEAR(v[1], eid == 1 ? p : -p, 0.005);
    EXPECT_NEAR(v[3], (eid == 1 ? p : -p) / 2.0, 0.005);
  }
  // The element rows: the two rods and the spring, none of the groups
  // without results.
  const V els = lines("ZEK_SUB1.ELS");
  // Three elements of five lines each after the four heading lines, so the label lines are at 4, 9
  // and 14.
  ASSERT_EQ(els.size(), 4u + 3 * 5);
  EXPECT_EQ(els[4], "       1       2");
  EXPECT_EQ(els[9], "       2       2");
  EXPECT_EQ(els[14], "       6       2");
  // Column 65 is where the sixth value of the first value line starts, 5 * 13, and column 6 is the
  // force.
  EXPECT_NEAR(std::stod(els[15].substr(65, 13)), 100.0 * 1000.0 / 8500.0, 1e-5);  // the spring force
}

TEST_F(RodResults, ADeckNamedAfterAPostProcessorFileIsRefused) {
  // The run would replace it with the case's element rows.
  const std::string d = fixture_deck("rodres.dat");
  write("ZEK_SUB1.ELS", d);
  zektest::RunResult r = run({"ZEK_SUB1.ELS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(zektest::has_line(shown(r.console),
                                "ERROR : Input file ZEK_SUB1.ELS has the name of a file that the run deletes or replaces"));
  // The deck has to be unchanged, so the refusal must come before the run deletes or opens any of
  // its result files.
  EXPECT_EQ(read("ZEK_SUB1.ELS"), d);
}

}  // namespace
