// The aerodynamic data module on decks: reference values, the two
// aerodynamic systems, trim variables per load case, the selected gust and
// correction factors, ZEK034.BIN, the listing tables and the messages.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/AERREC.h"
#include "common/CONTROL.h"
#include "common/GETCRD.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/aero_fixture.h"

using namespace zektest;
using namespace aerotest;

namespace {

// Blanks for expected listing lines. The lines compared have lost their first column, so fX(18) in
// the module is b(17) here.
std::string b(int n) { return std::string(n, ' '); }

// Each component of a unit vector along the space diagonal. It has no exact binary value, so the
// dot product of such axes can round past 1.
const double S3 = 1.0 / std::sqrt(3.0);
// Rectangular 10 at (1, 2, 3) turned 90 degrees about z; 11 the same x axis
// turned about it; cylindrical 12; rectangular 13 and 14 with opposite x
// axes along the space diagonal.
const std::vector<Sys> SYSTEMS = {
    {10, 2, {1, 2, 3}, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
    {11, 2, {0, 0, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
    {12, 1, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {13, 2, {0, 0, 0}, {S3, S3, S3, -std::sqrt(0.5), std::sqrt(0.5), 0, -S3 / std::sqrt(2.0), -S3 / std::sqrt(2.0),
                        2 * S3 / std::sqrt(2.0)}},
    {14, 2, {0, 0, 0}, {-S3, -S3, -S3, std::sqrt(0.5), -std::sqrt(0.5), 0, -S3 / std::sqrt(2.0), -S3 / std::sqrt(2.0),
                        2 * S3 / std::sqrt(2.0)}},
};

// The least model under the aerodynamic cards. Its PROD card is the one the cursor should reach
// once the module has read its own.
const std::string MODEL = card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."}) +
                          card({"CROD", "1", "1", "1", "2"}) + card({"PROD", "1", "100", "1."}) +
                          card({"MAT1", "100", "1000.", "", ".3"});

// What the module left: the shared values, ZEK034.BIN and the card type the
// cursor reached next.
struct Aero {
  // A copy, taken inside the run, so that the tests can look at the values after it has ended.
  zek::ModData mod;
  std::vector<double> wtf, trim;
  // Record lengths in bytes, kept apart from the values so that a record longer than its table is
  // noticed.
  size_t bytes1 = 0, bytes2 = 0;
  int after = -1;
  // Stays false when an error ends the run inside the module.
  bool ran = false;
};

// Runs the base model with the given cards and control lines, and fills a from within the run.
// Solution 0 is the input check, which reads on after an error; with solution 7 the first error
// ends the run. The checks write to a through a reference, so it must outlive the run.
DeckRun deckrun(Aero& a, int sol, const std::string& bulk, const std::string& control = "") {
  auto checks = [&a] {
    using namespace zek;
    // The module reads at the cursor, so the cards before the aerodynamic ones have to be passed
    // first.
    skipto(ICARD("AERO"));
    // Has to come before aerodata(), which looks the AERO systems up in this record.
    grdrec(SYSTEMS);
    aerodata();
    a.ran = true;
    int it = 0, nx = 0;
    // Reading one more card shows whether the module took exactly its own: a card too few or too
    // many gives another type.
    GETCRD(0, it, nx);
    a.after = it;
    a.mod = MOD;
    RecIn r1 = record(34, 1), r2 = record(34, 2);
    a.bytes1 = r1.size(), a.bytes2 = r2.size();
    // The entry count is the one the module has just set, so this cannot move ahead of aerodata().
    a.wtf = take<double>(r1, WTFWDS * int64_t{MOD.NWTELM});
    a.trim = take<double>(r2, TRMWDS * int64_t{MOD.LCASES});
  };
  return rundeck(soldeck(sol, MODEL + bulk, control), {ctl(7.24, sol), checks});
}

// Compares the leading want.size() values, so v must hold at least that many; anything after them
// is not looked at.
void expect_vec(const double* v, std::vector<double> want, const char* what) {
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(v[i], want[i], 1e-12) << what << " " << i;
}

class AeroDeck : public RunDir {};

TEST_F(AeroDeck, AllCardsIntoSharedDataFileAndListing) {
  Aero a;
  // The cards mix values to keep with values to drop. Q is negative and MACH zero, so both meet
  // their limits. AESTAT 5 names no load case, GUST 8 and WTFACT 4 are not selected, and element 0
  // is no element.
  const std::string bulk =
      card({"AERO", "10", "11", "2.5", "20.", "50.", "-3.", "100.", "0."}) +
      card({"AESTAT", "1", ".1", ".02"}) + card({"AESTAT", "2", ".2"}) + card({"AESTAT", "5", "9.", "9."}) +
      card({"GUST", "7", ".1", "-.2", "4"}) + card({"GUST", "8", ".5", ".5", "9"}) +
      card({"WTFACT", "3"}) + card({"+", "101", "1.1", "1.2", "1.3", "1.4"}) +
      card({"+", "102", "2.1", "2.2", "2.3", "2.4"}) + card({"+", "0", "9.", "9.", "9.", "9."}) +
      card({"WTFACT", "4"}) + card({"+", "103", "3.1", "3.2", "3.3", "3.4"}) +
      // A second card of the selected set: the table holds both.
      card({"WTFACT", "3"}) + card({"+", "104", "4.1"}) + card({"+", "105", "5.1"}) + card({"+", "106", "6.1"});
  // The two subcases make two load cases, so the trim table has four reals.
  DeckRun r = deckrun(a, 7, bulk,
                      "SUBCASE 1\nSUBCASE 2\nGUST 7\nWTFACT 3\nECHO PROPTABL ON LOADS ON TABLES ON\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(a.ran);
  EXPECT_EQ(find_line(r.con, "ERROR"), -1);
  EXPECT_EQ(a.after, zek::ICARD("PROD"));
  const zek::ModData& m = a.mod;
  EXPECT_EQ(m.REFC, 2.5);
  EXPECT_EQ(m.REFB, 20.0);
  EXPECT_EQ(m.REFS, 50.0);
  EXPECT_EQ(m.Q, 0.0);
  EXPECT_EQ(m.VELO, 100.0);
  EXPECT_EQ(m.MACH, 1.0E-30);
  // The origin (1, 2, 3) comes first, then the three axes of system 10 one after the other.
  expect_vec(m.AEROT, {1, 2, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1}, "AEROT");
  // System 11 has the same X axis (0, 1, 0) as system 10, so the pair passes the axis test.
  expect_vec(m.AEROR, {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}, "AEROR");
  // (VELO, VELO WY, VELO WZ) in the aerodynamic system, in basic components.
  EXPECT_EQ(m.GUSTID, 7);
  EXPECT_EQ(m.GUSTTB, 4);
  // With w = (100, 10, -20) and the axes of system 10: 100 * (0, 1, 0) + 10 * (-1, 0, 0) - 20 *
  // (0, 0, 1) = (-10, 100, -20).
  expect_vec(m.GUSTV, {-10.0, 100.0, -20.0}, "GUSTV");
  // Two elements from the first card of set 3 and three from its second; element 0 and element 103
  // of set 4 are left out.
  ASSERT_EQ(m.NWTELM, 5);
  // Five entries of five reals, eight bytes each.
  ASSERT_EQ(a.bytes1, 8u * 25);
  std::vector<double> elems;
  for (int e = 0; e < 5; ++e) elems.push_back(a.wtf[5 * e]);
  EXPECT_EQ(elems, (std::vector<double>{101, 102, 104, 105, 106}));
  // Element 104 gives WLA alone, and its blank fields are stored as zeros.
  expect_vec(a.wtf.data(), {101, 1.1, 1.2, 1.3, 1.4, 102, 2.1, 2.2, 2.3, 2.4, 104, 4.1, 0, 0, 0}, "WTFACT");
  // Two reals per case, ANGLEA before SIDES; the second card leaves SIDES blank, hence the last
  // zero.
  EXPECT_EQ(a.trim, (std::vector<double>{0.1, 0.02, 0.2, 0.0}));
  EXPECT_EQ(a.bytes2, 8u * 4);

  // The listing tables.
  int h = find_line(r.lst, "A E R O D Y N A M I C   P A R A M E T E R S");
  ASSERT_GE(h, 0);
  // MACH and Q appear here as limited, not as they stand on the card.
  const std::vector<std::string> block = {
      b(17) + "A E R O D Y N A M I C   P A R A M E T E R S",
      b(17) + std::string(43, '-'),
      "",
      b(17) + "Aerodynamic system  (ASID)   =       10",
      b(17) + "Reference system    (RSID)   =       11",
      b(17) + "Reference coord     (REFC)   =  2.5000E+00",
      b(17) + "Reference span      (REFB)   =  2.0000E+01",
      b(17) + "Reference wing area (REFS)   =  5.0000E+01",
      b(17) + "Dynamic pressure    (Q)      =  0.0000E+00",
      b(17) + "Aircraft velocity   (VELO)   =  1.0000E+02",
      b(17) + "Mach number         (MACH)   =  1.0000E-30",
  };
  // Stepping h line by line also proves that no other line stands between these.
  for (const auto& l : block) EXPECT_EQ(r.lst[h++], l);
  h = find_line(r.lst, "AERODYNAMIC TRIM VARIABLES");
  ASSERT_GE(h, 0);
  const std::vector<std::string> trim = {
      b(26) + "AERODYNAMIC TRIM VARIABLES",
      b(26) + std::string(26, '-'),
      "",
      b(22) + "SID" + b(9) + "ANGLEA" + b(10) + "SIDES",
      "",
      b(17) + "       1     1.0000E-01     2.0000E-02",
      b(17) + "       2     2.0000E-01     0.0000E+00",
  };
  for (const auto& l : trim) EXPECT_EQ(r.lst[h++], l);
  EXPECT_EQ(find_line(r.lst, "       5     9.0000E+00"), -1);  // the case that is not a load case is not shown
  h = find_line(r.lst, "AERODYNAMIC GUST VECTOR");
  ASSERT_GE(h, 0);
  const std::vector<std::string> gust = {
      b(27) + "AERODYNAMIC GUST VECTOR",
      b(27) + std::string(23, '-'),
      "",
      b(17) + "SID" + b(13) + "WY" + b(13) + "WZ" + b(8) + "TF",
      "",
      b(12) + "       7     1.0000E-01    -2.0000E-01         4",
      b(12) + "       8     5.0000E-01     5.0000E-01         9",
  };
  for (const auto& l : gust) EXPECT_EQ(r.lst[h++], l);
  // Set 4 is looked for because it is not selected: the echo must not depend on the selection.
  h = find_line(r.lst, "AERODYNAMIC CORRECTIONS WTFACT No :       4");
  ASSERT_GE(h, 0);
  const std::vector<std::string> wtf = {
      b(19) + "AERODYNAMIC CORRECTIONS WTFACT No :       4",
      b(19) + std::string(43, '-'),
      "",
      "",
      b(12) + "Elem" + b(10) + "WLa" + b(10) + "WMa" + b(10) + "WLo" + b(10) + "WMo",
      "",
      b(8) + "     103   3.1000E+00   3.2000E+00   3.3000E+00   3.4000E+00",  // echoed, not selected
  };
  for (const auto& l : wtf) EXPECT_EQ(r.lst[h++], l);
  EXPECT_GE(find_line(r.lst, b(8) + "       0   9.0000E+00"), 0);  // an element number 0 is only echoed
}

TEST_F(AeroDeck, NoAerodynamicCards) {
  Aero a;
  // With no subcases given, the load cases come from the set numbers of the two FORCE cards.
  DeckRun r = deckrun(a, 7, card({"FORCE", "3", "1", "", "1.", "1."}) + card({"FORCE", "5", "1", "", "1.", "1."}),
                      "ECHO PROPTABL ON LOADS ON TABLES ON\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(a.ran);
  EXPECT_EQ(a.after, zek::ICARD("PROD"));
  const zek::ModData& m = a.mod;
  // Origin zero and unit axes: system number 0 is the basic system.
  expect_vec(m.AEROT, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "AEROT");
  expect_vec(m.AEROR, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "AEROR");
  EXPECT_EQ(m.Q, 0.0);
  EXPECT_EQ(m.VELO, 1.0E-30);
  EXPECT_EQ(m.MACH, 1.0E-30);
  EXPECT_EQ(m.GUSTID, 0);
  EXPECT_EQ(m.NWTELM, 0);
  // The correction record is empty but still present, so the trim table is found as record 2.
  EXPECT_EQ(a.bytes1, 0u);
  EXPECT_EQ(a.trim, std::vector<double>(4, 0.0));  // load cases 3 and 5
  // The parameter block is printed without an "AERO" card; the other tables are not.
  EXPECT_GE(find_line(r.lst, "Aerodynamic system  (ASID)   =        0"), 0);
  EXPECT_EQ(find_line(r.lst, "AERODYNAMIC TRIM"), -1);
  EXPECT_EQ(find_line(r.lst, "AERODYNAMIC GUST"), -1);
}

// The same two cards run three ways: as a solution, as an input check and with a selection that
// neither matches.
TEST_F(AeroDeck, TwoSelectedGustCards) {
  const std::string bulk = card({"GUST", "7", ".1", "0.", "4"}) + card({"GUST", "7", ".3", "0.", "6"});
  const std::string msg = "ERROR : Selected GUST set :       7 has more than one GUST cards";
  {
    Aero a;
    DeckRun r = deckrun(a, 7, bulk, "GUST 7\n");
    EXPECT_EQ(r.status, zek::EXIT_ERROR);
    // The second card ends the run inside the module, before anything can be collected.
    EXPECT_FALSE(a.ran);
    EXPECT_EQ(count_lines(r.con, msg), 1);
    EXPECT_EQ(count_lines(r.lst, msg), 1);
  }
  {
    // An input check goes on with the later card.
    Aero a;
    DeckRun r = deckrun(a, 0, bulk, "GUST 7\n");
    EXPECT_NE(r.status, 0);
    ASSERT_TRUE(a.ran);
    EXPECT_EQ(count_lines(r.con, msg), 1);
    EXPECT_EQ(a.mod.GUSTTB, 6);
    // There is no AERO card, so VELO is at its limit of 1.0E-30, and WY 0.3 of the later card
    // gives 0.3E-30.
    expect_vec(a.mod.GUSTV, {1.0E-30, 0.3E-30, 0.0}, "GUSTV");
    EXPECT_EQ(a.after, zek::ICARD("PROD"));
  }
  {
    // A selection that matches no card.
    Aero a;
    DeckRun r = deckrun(a, 7, bulk, "GUST 9\n");
    EXPECT_EQ(r.status, 0);
    // The selection is stored because GUST cards exist, although none has this number; table and
    // vector are left at zero.
    EXPECT_EQ(a.mod.GUSTID, 9);
    EXPECT_EQ(a.mod.GUSTTB, 0);
    expect_vec(a.mod.GUSTV, {0, 0, 0}, "GUSTV");
  }
}

TEST_F(AeroDeck, BadSystemsInAnInputCheckReadOn) {
  Aero a;
  // System 99 is not in SYSTEMS and system 12 is cylindrical, so each lookup fails for its own
  // reason.
  const std::string bulk = card({"AERO", "99", "12", "1.", "1.", "1.", "1.", "50."}) +
                           card({"AESTAT", "1", ".5", ".25"}) + card({"GUST", "7", "0.", "1.", "4"}) +
                           card({"WTFACT", "3"}) + card({"+", "101", "1.", "1.", "1.", "1."}) +
                           card({"+", "101", "2.", "2.", "2.", "2."});
  DeckRun r = deckrun(a, 0, bulk, "SUBCASE 1\nGUST 7\nWTFACT 3\n");
  EXPECT_NE(r.status, 0);
  ASSERT_TRUE(a.ran);
  for (const char* msg : {"ERROR : AERO ASID system :      99 does not exist.",
                          "ERROR : AERO RSID system :      12 must be rectangular.",
                          "ERROR : WTFACT element No :     101 is defined more than once."}) {
    EXPECT_EQ(count_lines(r.con, msg), 1) << msg;
    EXPECT_EQ(count_lines(r.lst, msg), 1) << msg;
  }
  // The axes are not compared after a failed lookup, so the faulty systems bring no third message.
  EXPECT_EQ(find_line(r.con, "coolinear"), -1);
  // The rest of the cards were read and filed; the basic system stands in.
  EXPECT_EQ(a.after, zek::ICARD("PROD"));
  EXPECT_EQ(a.trim, (std::vector<double>{0.5, 0.25}));
  // In the basic system VELO 50 with WY 0 and WZ 1 gives (50, 0, 50).
  expect_vec(a.mod.GUSTV, {50.0, 0.0, 50.0}, "GUSTV");
  // Both entries of the repeated element are kept, in card order.
  ASSERT_EQ(a.mod.NWTELM, 2);
  EXPECT_EQ(a.wtf[0], 101.0);
  EXPECT_EQ(a.wtf[5], 101.0);
  // Index 6 is WLA of the second entry: five reals for the first, then the element number.
  EXPECT_EQ(a.wtf[6], 2.0);
  // Without the input check the first error ends the run.
  Aero b;
  DeckRun r7 = deckrun(b, 7, bulk, "SUBCASE 1\nGUST 7\nWTFACT 3\n");
  EXPECT_EQ(r7.status, zek::EXIT_ERROR);
  EXPECT_FALSE(b.ran);
  EXPECT_EQ(count_lines(r7.con, "ERROR : AERO ASID system :      99 does not exist."), 1);
  // The run ended at the ASID lookup, so the RSID system was not looked at.
  EXPECT_EQ(find_line(r7.con, "RSID"), -1);
}

// Angles of 0, pi and between, and both number fields blank. The rounding cases would give acos a
// value outside its range without the clamp.
TEST_F(AeroDeck, ReferenceSystemXAxis) {
  struct Case {
    const char *asid, *rsid;
    bool apart;
  } cases[] = {
      {"10", "11", false},  // turned about the common x axis
      {"13", "13", false},  // one system: a dot product a rounding above 1
      {"13", "14", true},   // opposite x axes, a rounding below -1
      {"10", "13", true},
      {"", "", false},
  };
  for (const auto& c : cases) {
    Aero a;
    // As an input check, so the pairs that are refused also reach the end of the module.
    DeckRun r = deckrun(a, 0, card({"AERO", c.asid, c.rsid, "1.", "1.", "1.", "1.", "1.", "1."}));
    ASSERT_TRUE(a.ran);
    const int k = find_line(r.con, "ERROR : AERO RSID system :");
    EXPECT_EQ(k >= 0, c.apart) << c.asid << " " << c.rsid;
    if (k >= 0 && c.apart) {
      EXPECT_EQ(r.con[k], std::string("ERROR : AERO RSID system :      ") + c.rsid);
      // The message has two lines, and this one too has lost its first blank.
      EXPECT_EQ(r.con[k + 1], "        X-axis must be coolinear with AERO system X-axis");
    }
  }
}

TEST_F(AeroDeck, MoreThanOneAeroCard) {
  Aero a;
  // The count is tested once after all cards are read, so two cards give one message and not one
  // per card.
  DeckRun r = deckrun(a, 0, card({"AERO", "0", "0", "1."}) + card({"AERO", "0", "0", "2."}));
  ASSERT_TRUE(a.ran);
  EXPECT_EQ(count_lines(r.con, "ERROR : More than one AERO card."), 1);
  EXPECT_EQ(a.mod.REFC, 2.0);  // the last card holds
}

TEST_F(AeroDeck, TablesGoOnOverPages) {
  Aero a;
  std::string bulk;
  // Fifty rows do not fit on one page, so the gust table and, below, the correction table each
  // need a continuation heading.
  for (int k = 1; k <= 50; ++k) bulk += card({"GUST", std::to_string(k), "1.", "2.", "3"});
  bulk += card({"WTFACT", "3"});
  for (int k = 1; k <= 50; ++k) bulk += card({"+", std::to_string(k), "1.", "2.", "3.", "4."});
  DeckRun r = deckrun(a, 7, bulk, "GUST 1\nWTFACT 3\nECHO LOADS ON TABLES ON\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(a.ran);
  EXPECT_EQ(a.mod.NWTELM, 50);
  int h = find_line(r.lst, "AERODYNAMIC GUST VECTOR (Continue)");
  ASSERT_GE(h, 0);
  EXPECT_EQ(r.lst[h], b(23) + "AERODYNAMIC GUST VECTOR (Continue)");
  EXPECT_EQ(r.lst[h + 1], b(23) + std::string(34, '-'));
  EXPECT_EQ(r.lst[h + 3], b(17) + "SID" + b(13) + "WY" + b(13) + "WZ" + b(8) + "TF");
  // Rows 1 to 46 are on the page before. The title, underline, empty line, column line and empty
  // line come first, so the next row is at h + 5.
  EXPECT_EQ(r.lst[h + 5], b(12) + "      47     1.0000E+00     2.0000E+00         3");
  // Both headings of this table hold the same title text. This search finds the first of them, and
  // the next one, started a line later, the continuation.
  h = find_line(r.lst, "AERODYNAMIC CORRECTIONS WTFACT No :       3", h);
  ASSERT_GE(h, 0);
  h = find_line(r.lst, "AERODYNAMIC CORRECTIONS WTFACT No :       3", h + 1);
  ASSERT_GE(h, 0);
  // The continuation mark has a line of its own here, unlike in the gust table, and the underline
  // is 54 long instead of 43.
  const std::vector<std::string> cont = {
      b(19) + "AERODYNAMIC CORRECTIONS WTFACT No :       3",
      "(continue)",
      b(19) + std::string(54, '-'),
      "",
      "",
      b(12) + "Elem" + b(10) + "WLa" + b(10) + "WMa" + b(10) + "WLo" + b(10) + "WMo",
      "",
      b(8) + "      47   1.0000E+00   2.0000E+00   3.0000E+00   4.0000E+00",
  };
  for (const auto& l : cont) EXPECT_EQ(r.lst[h++], l);
}

}  // namespace
