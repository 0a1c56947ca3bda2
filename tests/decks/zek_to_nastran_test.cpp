// ZEK decks translated into NASTRAN decks by ZEKTRA: the NASTRAN -> ZEK ->
// NASTRAN round trip, and whole decks of both bulk-data layouts run
// through the program as an engineer runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "translator/NASIN.h"
#include "translator/GETFLDS.h"
#include "translator/trtest.h"

using namespace zektest;
using trtest::card;

namespace {

// A card's lines as their data fields 2-9 (names, continuation fields
// and identifiers left out), each a number's value or a trimmed text.
std::vector<std::string> data_fields(const std::vector<std::string>& lines) {
  std::vector<std::string> v;
  for (const auto& l : lines) {
    // Padding to 72 columns lets the loop cut eight whole fields even from a short line: k = 1
    // starts at offset 8 and k = 8 ends at 72, so the first field and anything past column 72 stay
    // out of the comparison.
    const std::string p = zek::pad(l, 72);
    std::string f;
    for (int k = 1; k <= 8; ++k) {
      const std::string t = p.substr(8 * k, 8);
      double x = 0.0;
      // A blank field stays empty text and is not read as 0, so a field left open and a written 0
      // compare as different. The flag also keeps npos from reaching substr below, which would
      // throw.
      const bool blank = t.find_first_not_of(' ') == std::string::npos;
      // std::to_string gives numbers one spelling with six decimals: .5 and 0.5 both become
      // 0.500000, so a number may be rewritten on the way without failing the comparison.
      if (!blank && zek::RDREAL(t, x)) f += std::to_string(x);
      else f += std::string(zek::rtrim(t.substr(blank ? 0 : t.find_first_not_of(' '))));
      // The separator keeps field borders in the joined text; without it the fields 1 and 23 would
      // equal 12 and 3.
      f += "|";
    }
    v.push_back(f);
  }
  return v;
}

// The cards of a bulk section by first line: each with its continuation
// lines (those that begin with "+" or "*").
std::multimap<std::string, std::vector<std::string>> by_card(const std::vector<std::string>& lines) {
  // A multimap keeps entries with equal keys in the order they were inserted, so repeated cards
  // such as GRID come out of equal_range in deck order.
  std::multimap<std::string, std::vector<std::string>> m;
  std::vector<std::string> cur;
  // The guard is for the first line of the section, which calls flush before a card has been
  // collected. The key is the card name from the first eight columns without trailing blanks.
  auto flush = [&] {
    if (!cur.empty()) m.emplace(std::string(zek::rtrim(zek::pad(cur[0], 8))), data_fields(cur));
    cur.clear();
  };
  for (const auto& l : lines) {
    if (!l.empty() && (l[0] == '+' || l[0] == '*')) {
      cur.push_back(l);
      continue;
    }
    flush();
    cur.push_back(l);
  }
  // No further line follows the last card to close it, so it is stored here.
  flush();
  return m;
}

class ZekToNastran : public trtest::TrDir {};

// A deck of the current layout, with a large-field card and a card the
// translator does not know.
const std::string PLATE = R"($ A plate on a beam
TITLE = PLATE ON A BEAM
SOL 1
VERSION 7.24
SPC = 1
SUBCASE 1
DISP = ALL
BEGIN BULK
$ grid points
GRID    1               0.      0.      0.
GRID    2               1.      0.      0.
GRID    3               1.      1.      0.
GRID    4               0.      1.      0.
GRID*   5                             0.5             0.5
*       0.
CQUAD4  1       1       1       2       3       4
CBEAM   2       2       1       2       0.      0.      1.
PSHELL  1       1       .01     1
PBEAM   2       1       1.      .5      .5      .1      .1      .1
MAT1    1       2.1E5           .3
SPC1    1       123456  1       4
DISP    2               0.      0.      .001
FORCE   1       3       0       100.    0.      0.      -1.
TABLE   5
+       0.      1.      100.    1.
RLOAD   7       1       5
FREQ1   8       1.      1.      10
QLOAD1  1       2       1.
ENDDATA
)";

const std::vector<std::string> PLATE_NAS = {
    "$", "SOL  24", "TIME 100000", "CEND", "$",
    "SPC =       1",
    "$", "TITLE  = \"ZEK TO NASTRAN TRANSLATED FILE, ver  7.24\"", "$",
    "DISP   = ALL", "SPCF   = ALL", "FORCE  = ALL", "STRESS = ALL", "STRAIN = ALL", "$",
    "SUBCASE =       1", "   LOAD =       1",
    "BEGIN BULK",
    "$ grid points",
    "GRID    1               0.      0.      0.",
    "GRID    2               1.      0.      0.",
    "GRID    3               1.      1.      0.",
    "GRID    4               0.      1.      0.",
    "CQUAD4  1       1       1       2       3       4",
    "CBAR    2       2       1       2       0.      0.      1.",
    "PSHELL  1       1       .01     1",
    // Shear areas Ay = Az = .5 of A = 1. as the bar's factors K1 = K2 = .5.
    "PBAR    2       1       1.      .1      .1      .1                      +S    19",
    "+S    19                                                                +T    19",
    "+T    19     0.5     0.5",
    "MAT1    1       2.1E5           .3",
    "SPC1    1       123456  1       4",
    "SPC            12              4.001",
    "FORCE   1       3       0       100.    0.      0.      -1.",
    "TABLED1 5                                                               +     24",
    "+     240.      1.      100.    1.      ENDT",
    "RLOAD2  7       1                       5",
    "FREQ1   8       1.      1.      10",
    "ENDDATA",
};

// A deck of the layout below 7.0, with every warning of that layout.
const std::string OLD = R"(VERSION 6.5
SPC 3
BEGIN BULK
GRID    1               0.      0.      0.
GRID    2               1.      0.      0.
GRID    3               1.      1.      0.
GRID    4               0.      1.      0.
GRID    5               0.      0.      1.
GRID    6               1.      0.      1.
GRID    7               1.      1.      1.
GRID    8               0.      1.      1.
CORD2R* 9                              0.              0.
*       0.
CSHELL1 1       1       1       2       3       4               .01
CBEAM   2       2       1       2               0.      0.      1.
+       0       6
CSOLID  3       3       1       2       3       4       5       6       7
+       8
LAYERS  1       0       .1      0.      TOP
+       1       .05     0.      1       .05     90.     1
PSHELL  1       1       .01
PBEAM   2       1       1.      .5      .5      .1      .1      .1
PSOLID  3       1
MAT1    1       2.1E5           .3      7.85E-9 1.2E-5
MAT2    2       1.E5    1.E4    .3      5.E3
AVECTOR 1       0.      0.      9.81
FORCE   1       3       0       0.      0.      -100.
DISP    5                       .002
TABLE   5
+       0.      1.      100.    1.
CTRIA3  9       1       1       2       3
ENDDATA
)";

// As in PLATE_NAS, continuation names carry the input line number, here 14 for CSHELL1. Fields
// move between the layouts: the CBEAM orientation goes from fields 7-9 to 6-8, the one CSHELL1
// thickness .01 is repeated for four corners, and grids 7 and 8 of CSOLID go to the CHEXA
// continuation. FORCE gains a scale factor 1. before its vector, so "1.0." is two fields, 1. and
// 0. AVECTOR changes sign: 9.81 along Z becomes -9.810 on GRAV.
const std::vector<std::string> OLD_BULK = {
    "BEGIN BULK",
    "GRID    1               0.      0.      0.",
    "GRID    2               1.      0.      0.",
    "GRID    3               1.      1.      0.",
    "GRID    4               0.      1.      0.",
    "GRID    5               0.      0.      1.",
    "GRID    6               1.      0.      1.",
    "GRID    7               1.      1.      1.",
    "GRID    8               0.      1.      1.",
    "CQUAD4  1       1       1       2       3       4                       +     14",
    "+     14                .01     .01     .01     .01",
    "CBAR    2       2       1       2       0.      0.      1.              +     15",
    "+     150       6",
    "CHEXA   3       3       1       2       3       4       5       6       +     17",
    "+     177       8",
    "PCOMP   1       0.      .1                                              +     19",
    "+     191       .05     0.              1       .05     90.",
    "PSHELL  1       1       .01     1             1.1        .833333",
    "PBAR    2       1       1.      .1      .1      .1                      +S    22",
    "+S    22                                                                +T    22",
    "+T    22     0.5     0.5",
    "PSOLID  3       1",
    "MAT1    1       2.1E5           .3      7.85E-9                         +     24",
    "+     241.2E-5",
    "MAT8    2       1.E5    1.E4    .3      5.E3",
    "GRAV    1              0      1.      0.      0.  -9.810",
    "FORCE   1       3       0             1.0.      0.      -100.",
    "SPC            35              3.002",
    "TABLED1 5                                                               +     29",
    "+     290.      1.      100.    1.      ENDT",
    "ENDDATA",
};

TEST_F(ZekToNastran, CurrentLayoutDeckTranslatesWithItsWarnings) {
  write("plate.zek", PLATE);
  // The console input answers two prompts: 2 selects the ZEK to NASTRAN direction, then comes the
  // deck name. The result takes the deck's name with the extension NAS, and the warnings go to
  // ZEKTRA.ERR.
  RunResult r = zektra("2\nplate.zek\n");
  // The output is written to its end, but the large-field GRID* and the QLOAD1 card are left out
  // of it, so the status must differ from that of a full translation.
  EXPECT_EQ(r.status, zek::EXIT_INCOMPLETE);
  bool crlf = false;
  EXPECT_EQ(crlf_lines(read("plate.NAS"), &crlf), PLATE_NAS);
  EXPECT_TRUE(crlf);
  const std::vector<std::string> warnings = {
      " WARNING : GRID*    is LARGE field card - not transfered.",
      " WARNING : *        is LARGE field card - not transfered.",
      " WARNING : The following ZEK card is not translated : ",
      " " + zek::pad("QLOAD1  1       2       1.", 81),
  };
  EXPECT_EQ(crlf_lines(read("ZEKTRA.ERR")), warnings);
  const auto con = shown(r.console);
  const int at = find_line(con, "WARNING : GRID*");
  // find_line gives -1 when nothing matches, and begin() - 1 below would be undefined, so the test
  // has to stop here.
  ASSERT_GE(at, 0);
  std::vector<std::string> tail(con.begin() + at, con.end());
  // The console shows the warnings without the leading blank they have in ZEKTRA.ERR, hence
  // substr(1). Cards that were not transferred are not counted: GRID* makes a fifth point in the
  // deck, yet the summary says 4. CBEAM counts as CBAR, and the two properties are PSHELL and
  // PBEAM.
  const std::vector<std::string> expected = {
      warnings[0].substr(1), warnings[1].substr(1), warnings[2].substr(1), warnings[3].substr(1),
      "", "", "ZEK -> NASTRAN translation summary : ", "",
      "GRID points............     4", "SPC cards .............     1", "CBAR elements .........     1",
      "CQUAD4 elements .......     1", "PROPerty cards ........     2", "MATerial cards ........     1",
      "LOAD cards ............     1", "",
  };
  EXPECT_EQ(tail, expected);
  // The translator must leave its input deck byte for byte as it was.
  EXPECT_EQ(read("plate.zek"), PLATE);
}

TEST_F(ZekToNastran, OlderLayoutDeckTranslatesWithItsWarnings) {
  write("old.zek", OLD);
  RunResult r = zektra("2\nold.zek\n");
  EXPECT_EQ(r.status, zek::EXIT_INCOMPLETE);
  auto out = crlf_lines(read("old.NAS"));
  // Only the bulk section is compared whole; the control lines that depend on this deck are
  // checked one by one below. Were BEGIN BULK absent, find would return end() and the comparison
  // would fail on an empty list.
  const auto begin = std::find(out.begin(), out.end(), "BEGIN BULK");
  EXPECT_EQ(std::vector<std::string>(begin, out.end()), OLD_BULK);
  EXPECT_TRUE(has_line(out, "SPC =       3"));
  EXPECT_TRUE(has_line(out, "TITLE  = \"ZEK TO NASTRAN TRANSLATED FILE, ver  6.50\""));
  // CTRIA3 is refused in this layout, while the round trip below translates it, so the set of
  // known cards depends on the deck's version.
  const std::vector<std::string> warnings = {
      " WARNING : CORD2R*  is LARGE field card - not transfered.",
      " WARNING : *        is LARGE field card - not transfered.",
      " WARNING : LAYERS are translated to PCOMP, althought the ply",
      "           lay-up has to be reversed (from bottom to the top).",
      "           Check PCOMP card for lay-up and Zo offset.",
      " WARNING : LAYERS to PCOMP transformation is not completed.",
      " WARNING : The following ZEK card is not translated : ",
      " " + zek::pad("CTRIA3  9       1       1       2       3", 81),
  };
  EXPECT_EQ(crlf_lines(read("ZEKTRA.ERR")), warnings);
  const auto con = shown(r.console);
  const int at = find_line(con, "WARNING : CORD2R*");
  ASSERT_GE(at, 0);
  std::vector<std::string> tail(con.begin() + at, con.end());
  std::vector<std::string> expected;
  for (const auto& w : warnings) expected.push_back(w.substr(1));
  // The four properties are LAYERS, PSHELL, PBEAM and PSOLID, the two materials MAT1 and MAT2, and
  // the two loads AVECTOR and FORCE.
  for (const char* l : {"", "", "ZEK -> NASTRAN translation summary : ", "", "GRID points............     8",
                        "SPC cards .............     1", "CBAR elements .........     1", "CHEXA elements ........     1",
                        "CQUAD4 elements .......     1", "PROPerty cards ........     4", "MATerial cards ........     2",
                        "LOAD cards ............     2"})
    expected.push_back(l);
  EXPECT_EQ(tail, expected);
}

TEST_F(ZekToNastran, RoundTripKeepsTheDataFields) {
  // GRID 3 writes 0 in field 7 where the other points leave it blank, and both forms must survive.
  // SPC1 and RBE2 fill their first line, so their last grids test the continuation; the second MPC
  // line starts with a blank field that must keep its place.
  const std::vector<std::string> bulk = {
      card("GRID|1||0.|0.|0.||123456"), card("GRID|2||1.|0.|0."), card("GRID|3||1.|1.|0.|0"),
      card("GRID|4||0.|1.|0."),         card("GRID|5||.5|.5|1.5"),
      card("CTRIA3|10|1|1|2|5|30.|.01"),
      card("CQUAD4|11|1|1|2|3|4|45.|-.01"),
      card("PSHELL|1|7|.1|7||7"),
      card("MAT1|7|2.1E5||.3|7.85E-9|1.2E-5|20.|.02"), card("+|250.|200.|150."),
      card("FORCE|3|3|0|100.|0.|0.|-1."),
      card("FORCE|4|4|0|50.|1.|0.|0."),
      card("SPC1|1|123|1|2|3|4|5|6"), card("+|7|8"),
      card("MPC|2|5|3|1.|3|3|-1."), card("+||4|3|-.5"),
      card("RBE2|20|5|123456|1|2|3|4|6"), card("+|7|8"),
      card("LOAD|1|1.|2.|3|.5|4"),
  };
  const std::string nastran = "SOL 101\nCEND\nSPC = 1\nMPC = 2\nLOAD = 1\nBEGIN BULK\n" + trtest::text(bulk) + "ENDDATA\n";
  trtest::Translation to_zek = translate(nastran);
  // The way back is meaningful only if the first translation lost nothing, so a nonzero status
  // ends the test and prints the translator's warnings.
  ASSERT_EQ(to_zek.status, 0) << trtest::text(to_zek.err);
  trtest::Translation back = translate_out(trtest::text(to_zek.out));
  ASSERT_EQ(back.status, 0) << trtest::text(back.err);
  const auto in = by_card(bulk), out = by_card(cards(back));
  // Cards are compared name by name, so the translators may reorder different card types, but not
  // cards of the same type. PSHELL goes through both translations without being compared here.
  for (const char* name : {"GRID", "CTRIA3", "CQUAD4", "MAT1", "FORCE", "SPC1", "MPC", "RBE2", "LOAD"}) {
    std::vector<std::vector<std::string>> a, b;
    for (auto [i, e] = in.equal_range(name); i != e; ++i) a.push_back(i->second);
    for (auto [i, e] = out.equal_range(name); i != e; ++i) b.push_back(i->second);
    // A name missing from both decks would give two equal empty lists and pass; this check rules
    // that out.
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_EQ(b, a) << name;
  }
  // The selections come back too.
  EXPECT_TRUE(has_line(back.out, "SPC =       1"));
  EXPECT_TRUE(has_line(back.out, "MPC =       2"));
}

}  // namespace
