/*
 * Translates small decks of bulk-data version 7.2 from end to end and holds the result against the
 * NASTRAN lines expected. Four tests use tables of Case: Nasout7::check turns the input lines of a
 * case into a deck, translates it and compares the cards, the warnings, the error file flag, the
 * exit status and the ENDDATA at the end. Decks that do not fit this pattern, such as one with a
 * blank line that warns but keeps status 0, are translated directly in their test, as are those
 * that check the summary.
 */
#include "translator/NASOUT7.h"

#include <gtest/gtest.h>

#include "common/EDIT.h"
#include "translator/trtest.h"

using trtest::card;
using zek::pad;

namespace {

// Goes in pairs with record() or marked(), since an untranslated card is reported in two lines.
const std::string NOTTR = " WARNING : The following ZEK card is not translated : ";

// The second line of the not-translated warning: the record, 81 columns.
std::string record(const std::string& line) { return " " + pad(line, 80) + " "; }
// For a card with a continuation after it: the '+' that the rules look for in column 81 is printed
// with the record, where record() has a blank.
std::string marked(const std::string& line, char mark) { return " " + pad(line, 80) + mark; }

struct Case {
  // Shown when a comparison fails, to say which entry of the table it was.
  const char* what;
  std::vector<std::string> in;    // bulk lines, the first one record 3
  // Trailing blanks count in the comparison: the CROD and CSHEAR lines come out at a fixed 40 and
  // 56 columns and are padded to match.
  std::vector<std::string> out;   // NASTRAN bulk lines
  std::vector<std::string> warn;  // ZEKTRA.ERR
};

class Nasout7 : public trtest::TrDir {
 protected:
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      trtest::Translation t = translate_out(trtest::zekdeck("7.2", c.in));
      EXPECT_EQ(cards(t), c.out) << c.what;
      EXPECT_EQ(t.err, c.warn) << c.what;
      // The flag is checked apart from the text, so a case without warnings also fails when it is
      // set.
      EXPECT_EQ(t.errfile, !c.warn.empty()) << c.what;
      // A case fits this table when its warnings make the translation incomplete; the blank
      // record, which warns and keeps status 0, is tested apart.
      EXPECT_EQ(t.status, c.warn.empty() ? 0 : zek::EXIT_INCOMPLETE) << c.what;
      EXPECT_EQ(t.out.back(), "ENDDATA") << c.what;
    }
  }
};

TEST_F(Nasout7, GridCoordinateSystemAndElementCards) {
  // The name and four fields of 16 columns fill columns 1-72, which puts the identifier *C1 at 73.
  // Such names are replaced by record numbers: the first line, record 3, closes with "*      3",
  // and the second opens with that and closes with "*      4".
  const std::string cord1 = pad("CORD2R*", 8) + zek::fA("1", 16) + zek::fA("0", 16) + zek::fA("0.", 16) +
                            zek::fA("0.", 16) + "*C1";
  const std::string cord2 = pad("*C1", 8) + zek::fA("0.", 16) + zek::fA("0.", 16) + zek::fA("1.", 16) +
                            zek::fA("1.", 16) + "*C2";
  // With no identifier at column 73 the chain of star lines ends here, and the first eight columns
  // are all that changes in this line.
  const std::string cord3 = pad("*C2", 8) + zek::fA("0.", 16);
  // Without a continuation CSOLID is told by its length: four points end in columns 49-56 and give
  // CTETRA, six reach column 65 and give CPENTA, while five end in 57-64, fit neither and are
  // reported. A CROD whose property is blank or not positive gives CONROD, and its fields move
  // eight columns left over the missing property. In the CTRIA3 case th and zo move from 57-72 to
  // 49-64, over the field named skip; the identifier says 4, the continuation's record, because
  // the rule reads it before it chains.
  check({
      {"GRIDA becomes GRID", {card("GRIDA|7|3|1.|2.|3.")}, {card("GRID|7|3|1.|2.|3.")}, {}},
      {"large-field coordinate system with its star lines",
       {cord1, cord2, cord3},
       {cord1.substr(0, 72) + "*      3", "*      3" + cord2.substr(8, 64) + "*      4", "*      4" + cord3.substr(8)},
       {}},
      {"CROD with a property keeps 40 columns",
       {card("CROD|1|10|1|2|junk")},
       {pad(card("CROD|1|10|1|2"), 40)},
       {}},
      {"CROD without a property becomes CONROD",
       {card("CROD|5||1|2|3|.5|.1|.2|.3")},
       {card("CONROD|5|1|2|3|.5|.1|.2|.3")},
       {}},
      {"CROD with a negative property becomes CONROD", {card("CROD|5|-1|1|2|3")}, {card("CONROD|5|1|2|3")}, {}},
      {"CBAR with two continuations",
       {card("CBAR|1|2|1|2|0.|1.|0.|q"), card("+|a|b|c|d|e|f|g|h|x"), card("+|i")},
       {card("CBAR|1|2|1|2|0.|1.|0.||+      3"), card("+      3|a|b|c|d|e|f|g|h|+      4"), card("+      4|i")},
       {}},
      {"CBEAM keeps its orientation vector and pin flags",
       {card("CBEAM|10|1|1|2|0.|1.|0.|7"), card("+|1|2|3")},
       {card("CBAR|10|1|1|2|0.|1.|0.||+      3"), card("+      3|1|2")},
       {}},
      {"CBEAM with an orientation grid", {card("CBEAM|10|1|1|2|9")}, {card("CBAR|10|1|1|2|9")}, {}},
      {"CBEAM takes one continuation",
       {card("CBEAM|10|1|1|2|0.|1.|0."), card("+|1|2"), card("+|x")},
       {card("CBAR|10|1|1|2|0.|1.|0.||+      3"), card("+      3|1|2")},
       {NOTTR, record(card("+|x"))}},
      {"CMEMB to CQUAD8",
       {card("CMEMB|1|2|1|2|3|4|5|6"), card("+|7|8|9|x|y|z|t|u")},
       {card("CQUAD8|1|2|1|2|3|4|5|6|+      3"), card("+      3|7|8|9||||t")},
       {}},
      {"CSOLID of four grid points", {card("CSOLID|1|2|1|2|3|4")}, {card("CTETRA|1|2|1|2|3|4")}, {}},
      {"CSOLID of six grid points",
       {card("CSOLID|1|2|1|2|3|4|5|6")},
       {card("CPENTA|1|2|1|2|3|4|5|6")},
       {}},
      {"CSOLID of eight grid points",
       {card("CSOLID|1|2|1|2|3|4|5|6"), card("+|7|8|x")},
       {card("CHEXA|1|2|1|2|3|4|5|6|+      3"), card("+      3|7|8")},
       {}},
      {"CSOLID of five grid points is no NASTRAN solid",
       {card("CSOLID|1|2|1|2|3|4|5"), card("GRID|1")},
       {card("GRID|1")},
       {NOTTR, record(card("CSOLID|1|2|1|2|3|4|5"))}},
      {"CSHEAR keeps 56 columns", {card("CSHEAR|1|2|1|2|3|4|99")}, {pad(card("CSHEAR|1|2|1|2|3|4"), 56)}, {}},
      {"CTRIA3 with a continuation numbers the continuation",
       {card("CTRIA3|1|2|1|2|3|skip|th|zo"), card("+|x|y|tf|t1")},
       {card("CTRIA3|1|2|1|2|3|th|zo||+      4"), card("+      4|||tf")},
       {}},
      {"CSHELL4 to CQUAD4", {card("CSHELL4|1|2|1|2|3|4|th|zo")}, {card("CQUAD4|1|2|1|2|3|4|th|zo")}, {}},
      {"CMASS to CONM2",
       {card("CMASS|1|2|0|m|x|y|z|w"), card("+|a|b|c|d|e|f|g")},
       {card("CONM2|1|2|0|m|x|y|z|w|+      3"), card("+      3|a|b|c|d|e|f")},
       {}},
      {"CELAS2 is cut after column 64",
       {card("CELAS2|1|2|1|1|2|2|3|4") + "xyzabc"},
       {card("CELAS2|1|2|1|1|2|2|3")},
       {}},
      {"CDAMP2 and CVISC as they stand",
       {card("CDAMP2|1|2|1|1|2|2") + "   z", card("CVISC|3|4|1|2")},
       {card("CDAMP2|1|2|1|1|2|2") + "   z", card("CVISC|3|4|1|2")},
       {}},
      {"CSTRIP to CQUAD4", {card("CSTRIP|1|2|1|2|3|4|x|y")}, {card("CQUAD4|1|2|1|2|3|4")}, {}},
  });
}

TEST_F(Nasout7, PropertyAndMaterialCards) {
  // MAT2 compares a whole eight-column field, so STRAIN becomes 1. and STRESS a blank, but STRAINX
  // stays. PBEAM has letters in its area fields, so no shear factors are made, and the lines after
  // the first continuation go out empty but for their identifiers. LAYERS overwrites q and z with
  // YES, and the line with one ply gets one flag. PSHELL1 and PSHELL2 are told by the number in
  // columns 73-80: 2 is membrane only, 3 bending only, blank takes membrane, bending and shear,
  // and a word leaves the card untranslated.
  check({
      {"MAT1 takes one continuation",
       {card("MAT1|1|2.1E5||.3|7.8|a|b|c|x"), card("+|s|t|u|v")},
       {card("MAT1|1|2.1E5||.3|7.8|a|b|c|+      3"), card("+      3|s|t|u")},
       {}},
      {"MAT2 to MAT8 with the allowables' form",
       {card("MAT2|1|2|3|4|5|6|7|8"), card("+|a|b|STRAIN|c"), card("+|d|e|  STRESS|f"), card("+|g|h| STRAINX")},
       {card("MAT8|1|2|3|4|5|6|7|8|+      3"), card("+      3|a|b|      1.|c|||||+      4"),
        card("+      4|d|e||f|||||+      5"), card("+      5|g|h| STRAINX")},
       {}},
      {"PROD is cut after column 56", {card("PROD|1|2|3.|4.|5.|6.|7.")}, {card("PROD|1|2|3.|4.|5.|6.")}, {}},
      {"PBEAM to PBAR with three continuations",
       {card("PBEAM|1|2|a|b|c|d|e|f"), card("+|1|2|3|4|5|6|7|8"), card("+|9"), card("+|10")},
       {card("PBAR|1|2|a|f|e|d|||+      3"), card("+      3|1|2|3|4|5|6|7|8|+      4"), card("+      4|||||||||+      5"),
        card("+      5")},
       {}},
      {"LAYERS to PCOMP with one ply on a line",
       {card("LAYERS|1|2|3|4|5|6|7|8"), card("+|m|t|a|q|m2|t2|a2|z"), card("+|m|t|a")},
       {card("PCOMP|1|2|3|||6|7|8|+      3"), card("+      3|m|t|a|     YES|m2|t2|a2|     YES|+      4"),
        card("+      4|m|t|a|     YES")},
       {}},
      {"PSHEAR flags", {card("PSHEAR|1|2|.1|a|b|c|d")}, {card("PSHEAR|1|2|.1|a|    1.02|    1.02|d")}, {}},
      {"PSHEAR without flags", {card("PSHEAR|1|2|.1")}, {card("PSHEAR|1|2|.1")}, {}},
      {"PMEMB to PSHELL", {card("PMEMB|1|2|x|t|n|y")}, {card("PSHELL|1|2|t|||||n")}, {}},
      {"PSHELL skips its continuations",
       {card("PSHELL|1|2|.1|3|1.|4|.8|x|y"), card("+|z")},
       {card("PSHELL|1|2|.1|3|1.|4|.8|x")},
       {}},
      {"PSHELL1 of membrane, bending and shear",
       {card("PSHELL1|1|2|t|n")},
       {card("PSHELL|1|2|t|2|      1.|2| .833333|n")},
       {}},
      {"PSHELL1 of membrane only", {card("PSHELL2|1|2|t|n|||||       2")}, {card("PSHELL|1|2|t|||||n")}, {}},
      {"PSHELL1 of bending only",
       {card("PSHELL1|1|2|t|n|||||       3")},
       {card("PSHELL|1||t|2|      1.|||n")},
       {}},
      {"PSHELL1 with a word for its type",
       {card("PSHELL1|1|2|t|n|||||ABC")},
       {},
       {NOTTR, record(card("PSHELL1|1|2|t|n|||||ABC"))}},
      {"PSOLID keeps 32 columns", {card("PSOLID|1|2|3|4|5")}, {card("PSOLID|1|2|3")}, {}},
      {"PSTRIP without continuation", {card("PSTRIP|1|x|y|z|w|t|m|n")}, {card("PSHELL|1||t||||||+      3"), card("+      3||||m|n")}, {}},
      {"PSTRIP with a continuation",
       {card("PSTRIP|1|x|y|z|w|t|m|n"), card("+|p|q|r")},
       {card("PSHELL|1||t||||||+      3"), card("+      3||||m|n|p|q")},
       {}},
  });
}

TEST_F(Nasout7, LoadConstraintTableAndAerodynamicCards) {
  // COUPG with 123 gives three MPC lines, one per digit, with the factors 1. and -1. on the two
  // grid points; the letter in 12A stops the card before its first line is written. TABLE puts
  // ENDT behind the last value: four values fill columns 9-40 and ENDT stands at 41, while eight
  // fill the line and ENDT needs another. Identifiers count through the cards of a case, so SPC1
  // as the second card, record 4, chains with 4.
  check({
      {"AERO", {card("AERO|1|2|3|4|5|6|7|8")}, {card("AERO|1|6|3")}, {}},
      {"GUST, and an AESTAT without values", {card("AESTAT|1"), card("GUST|1|2|3|4")}, {"AESTAT", card("GUST|1||3")}, {}},
      // An AESTAT is the aerodynamic load of its case, which NASTRAN's lacks.
      {"AESTAT with values", {card("AESTAT|1|2")}, {"AESTAT"}, {" WARNING : AESTAT 1 aerodynamic load is not transfered"}},
      {"SPLINE to SPLINE2, continuations dropped",
       {card("SPLINE|1|2|3"), card("+|4")},
       {card("SPLINE2|1|||||||2")},
       {}},
      {"LOAD with a continuation",
       {card("LOAD|1|1.|1.|2|.5|3|.1|4"), card("+|.2|5")},
       {card("LOAD|1|1.|1.|2|.5|3|.1|4|+      3"), card("+      3|.2|5")},
       {}},
      {"FORCE and TEMP keep 64 columns",
       {card("FORCE|1|2|0|1.|0.|0.|1.|x"), card("TEMPD|1|20.")},
       {card("FORCE|1|2|0|1.|0.|0.|1."), card("TEMPD|1|20.")},
       {}},
      {"AVECTOR to GRAV", {card("AVECTOR|1|0|9.81|0.|0.|-1.|x")}, {card("GRAV|1|0|9.81|0.|0.|-1.")}, {}},
      {"PLOAD4 drops its continuation",
       {pad(card("PLOAD4|1|2|1.|1.|1.|1.|3|4"), 72) + "xx", card("+|0|1.")},
       {card("PLOAD4|1|2|1.|1.|1.|1.|3|4")},
       {}},
      {"RANDPS as it stands", {card("RANDPS|1|1|1|1.|0.|3")}, {card("RANDPS|1|1|1|1.|0.|3")}, {}},
      {"MPC, MPCADD and RBE2 with continuations",
       {card("MPC|1|2|1|1.|3|2|-1."), card("+||4|1|.5"), card("MPCADD|9|1|2"), card("RBE2|1|2|123456|3|4")},
       {card("MPC|1|2|1|1.|3|2|-1.||+      3"), card("+      3||4|1|.5"), card("MPCADD|9|1|2"),
        card("RBE2|1|2|123456|3|4")},
       {}},
      {"COUPG gives an MPC line per component",
       {card("COUPG|5|1|2|     123")},
       {card("MPC|5|1|       1|      1.|2|       1|     -1."), card("MPC|5|1|       2|      1.|2|       2|     -1."),
        card("MPC|5|1|       3|      1.|2|       3|     -1.")},
       {}},
      {"COUPG with a letter among its components",
       {card("COUPG|5|1|2|    12A")},
       {},
       {NOTTR, record(card("COUPG|5|1|2|    12A"))}},
      {"SPC as it stands, SPC1 and SEQGP with 72 columns",
       {card("SPC|1|2|123|0."), card("SPC1|1|123|1|2|3|4|5|6|x"), card("+|7|8"), card("SEQGP|1|2|3|4|5|6|7|8|x")},
       {card("SPC|1|2|123|0."), card("SPC1|1|123|1|2|3|4|5|6|+      4"), card("+      4|7|8"), card("SEQGP|1|2|3|4|5|6|7|8")},
       {}},
      {"TABLE ends on its last line",
       {card("TABLE|11|x"), card("+|0.|1.|10.|2.")},
       {card("TABLED1|11||||||||+      3"), card("+      3|0.|1.|10.|2.|ENDT")},
       {}},
      {"TABLE whose last line is full",
       {card("TABLE|11"), card("+|0.|1.|1.|2.|2.|3.|3.|4.")},
       {card("TABLED1|11||||||||+      3"), card("+      3|0.|1.|1.|2.|2.|3.|3.|4.|+      4"), card("+      4|ENDT")},
       {}},
      {"TABLE without points", {card("TABLE|11")}, {card("TABLED1|11||||||||+      3"), card("+      3|ENDT")}, {}},
      {"TABLE that has its end mark", {card("TABLE|11"), card("+|0.|1.|ENDT")}, {card("TABLED1|11||||||||+      3"), card("+      3|0.|1.|ENDT")}, {}},
      {"TABRND1 ends with ENDT",
       {card("TABRND1|3|LOG|LOG"), card("+|1.|.1|100.|.1")},
       {card("TABRND1|3|LOG|LOG||||||+      3"), card("+      3|1.|.1|100.|.1|ENDT")},
       {}},
      {"TABRNDG as it stands", {card("TABRNDG|4|1|2.|3.")}, {card("TABRNDG|4|1|2.|3.")}, {}},
      {"FREQ1 and FREQ with continuations",
       {card("FREQ1|1|1.|1.|10|x"), card("FREQ|2|1.|2.|3.|4.|5.|6.|7."), card("+|8.")},
       {card("FREQ1|1|1.|1.|10|x"), card("FREQ|2|1.|2.|3.|4.|5.|6.|7.|+      4"), card("+      4|8.")},
       {}},
      {"RLOAD keeps its amplitude and phase tables",
       {card("RLOAD|1|2|11|12")},
       {card("RLOAD2|1|2|||11|12")},
       {}},
      {"RLOAD without tables", {card("RLOAD|1|2")}, {card("RLOAD2|1|2")}, {}},
      {"SET to SET1", {card("SET|1|1|2|3"), card("+|4|5")}, {card("SET1|1|1|2|3|||||+      3"), card("+      3|4|5")}, {}},
  });
}

TEST_F(Nasout7, RecordsThatNoRuleTakes) {
  // The star in the name marks a large-field card, which gets a single warning line in place of
  // the usual pair; its star line gets another.
  const std::string large = pad("GRID*", 8) + zek::fA("1", 16) + zek::fA("", 16) + zek::fA("0.", 16) + zek::fA("0.", 16);
  // CSHELL1 and QLOAD1 match no entry in the table of NASOUT7. The GRID rule does not read on, so
  // a continuation behind it reaches the loop as a record of its own.
  check({
      {"comments and INCLUDE lines are copied",
       {"$ grid points", "INCLUDE 'more.dat'", card("GRID|1")},
       {"INCLUDE 'more.dat'", card("GRID|1")},
       {}},
      {"a GRID continuation is not taken",
       {card("GRID|1||0.|0.|0.|||x"), card("+|y")},
       {card("GRID|1||0.|0.|0.|||x")},
       {NOTTR, record(card("+|y"))}},
      {"large-field GRID and its star line",
       {large, pad("*", 8) + zek::fA("0.", 16)},
       {},
       {" WARNING : GRID*    is LARGE field card - not transfered.", " WARNING : *        is LARGE field card - not transfered."}},
      {"unknown card and a card the older versions only know",
       {card("CSHELL1|1|2|1|2|3"), card("QLOAD1|1")},
       {},
       {NOTTR, record(card("CSHELL1|1|2|1|2|3")), NOTTR, record(card("QLOAD1|1"))}},
  });
  // A blank line is reported but lacks nothing: the translation is complete.
  trtest::Translation t = translate_out(trtest::zekdeck("7.2", {card("GRID|1"), "", card("GRID|2")}));
  EXPECT_EQ(t.err, (std::vector<std::string>{NOTTR, record("")}));
  EXPECT_EQ(t.status, 0);
  // The mark of a continued record stands in column 81 of the warning.
  t = translate_out(trtest::zekdeck("7.2", {card("FOO|1"), card("+|2")}));
  // Entry 0 is the warning text and entry 1 the record; FOO is continued, so its mark is '+'.
  EXPECT_EQ(t.err[1], marked(card("FOO|1"), '+'));
}

TEST_F(Nasout7, SummaryListsTheCountedCards) {
  // Input cards are counted under what they become: GRID and GRIDA give 2, CROD and the CONROD
  // made from a CROD give 2, DISP counts with SPC, CBEAM with CBAR, CSTRIP with CQUAD4 and AVECTOR
  // with LOAD. MPC and SET raise nothing.
  trtest::Translation t = translate_out(trtest::zekdeck(
      "7.2", {card("GRID|1"), card("GRIDA|2"), card("CROD|1|1|1|2"), card("CROD|2||1|2"), card("CBEAM|3|1|1|2"),
              card("CSOLID|4|1|1|2|3|4|5|6"), card("+|7|8"), card("CSTRIP|5|1|1|2|3|4"), card("CVISC|6|1|1|2"),
              card("MAT1|1|1."), card("PVISC|1|1."), card("DISP|1||1."), card("SPC|1|1|1"), card("AVECTOR|1|0|1."),
              card("MPC|1|1|1|1."), card("SET|1|1")}));
  // A kind with a count of zero has no line, so CTRIA3 and CPENTA do not appear. The last entry is
  // a blank line, which the 6.5 summary lacks.
  const std::vector<std::string> summary = {
      "", "", "ZEK -> NASTRAN translation summary : ", "",
      "GRID points............     2", "SPC cards .............     2", "CROD elements .........     2",
      "CBAR elements .........     1", "CHEXA elements ........     1", "CQUAD4 elements .......     1",
      "CVISC elements ........     1", "PROPerty cards ........     1", "MATerial cards ........     1",
      "LOAD cards ............     1", "",
  };
  ASSERT_GE(t.con.size(), summary.size());
  EXPECT_EQ(std::vector<std::string>(t.con.end() - summary.size(), t.con.end()), summary);
  EXPECT_EQ(t.status, 0);
  EXPECT_FALSE(t.errfile);
  // Cards that raise no counter: the head of the summary only.
  t = translate_out(trtest::zekdeck("7.2", {card("MPC|1|1|1|1."), card("SET|1|1")}));
  // The five entries are the four lines of the head and the closing blank; no count may stand
  // between them.
  EXPECT_EQ(std::vector<std::string>(t.con.end() - 5, t.con.end()),
            (std::vector<std::string>{"", "", "ZEK -> NASTRAN translation summary : ", "", ""}));
}

}  // namespace
