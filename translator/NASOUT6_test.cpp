/*
 * Runs small decks of bulk-data version 6.5 through the whole translator and compares the result
 * with expected lines. Two tests hand tables of Case to Nasout6::check, which builds a deck from
 * the input lines, translates it and compares the cards, the warnings, the exit status and the
 * closing ENDDATA. The third test looks at the counts on the console instead. The input starts at
 * record 3, so the number in an expected continuation identifier follows from the place of the
 * card in its list.
 */
#include "translator/NASOUT6.h"

#include <gtest/gtest.h>

#include "common/EDIT.h"
#include "translator/trtest.h"

using trtest::card;
using zek::pad;

namespace {

// Heads a pair of warning lines, this text and then the record as record() lays it out, so an
// untranslated card adds two entries to warn.
const std::string NOTTR = " WARNING : The following ZEK card is not translated : ";
// Expected when a LAYERS card does not have BOTTOM starting in column 41, 42 or 43; a case may add
// further warnings behind these.
const std::vector<std::string> LAYUP = {
    " WARNING : LAYERS are translated to PCOMP, althought the ply",
    "           lay-up has to be reversed (from bottom to the top).",
    "           Check PCOMP card for lay-up and Zo offset.",
};

// The padding to 80 puts the mark behind the full record, so a short card still gives a line of 82
// characters with the leading blank.
std::string record(const std::string& line, char mark = ' ') { return " " + pad(line, 80) + mark; }

struct Case {
  // Added to the failure message, as the cases share one loop and the source line would not tell
  // them apart.
  const char* what;
  std::vector<std::string> in;    // bulk lines, the first one record 3
  std::vector<std::string> out;   // NASTRAN bulk lines
  std::vector<std::string> warn;  // ZEKTRA.ERR
};

class Nasout6 : public trtest::TrDir {
 protected:
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      trtest::Translation t = translate_out(trtest::zekdeck("6.5", c.in));
      EXPECT_EQ(cards(t), c.out) << c.what;
      EXPECT_EQ(t.err, c.warn) << c.what;
      // An expected warning also asks for EXIT_INCOMPLETE, so a warning that leaves the status at
      // 0 cannot be tested through this table.
      EXPECT_EQ(t.status, c.warn.empty() ? 0 : zek::EXIT_INCOMPLETE) << c.what;
      EXPECT_EQ(t.out.back(), "ENDDATA") << c.what;
    }
  }
};

// Which record an identifier names depends on the rule. With the card at record 3, the CORD2R,
// CBAR and CHEXA lines carry "+      3", while the CSHELL1 card with a continuation carries "+
// 4", the number of the record after it.
TEST_F(Nasout6, GridCoordinateSystemAndElementCards) {
  const std::string cord = card("CORD2R|1||0.|0.|0.|0.|0.|1.|1.");
  // In the CMEMB case the 7 of columns 73-80 opens the second line, followed by 8 and 10 from the
  // first and fifth data fields of the continuation; its 9 goes to columns 57-64, and 12 and x are
  // dropped. A shell thickness t is repeated once per corner, three times for CTRIA3 and four for
  // CQUAD4. Five grid points make no solid, so that record is reported and the card after it still
  // translated.
  check({
      {"GRIDA and CORD1R as they stand",
       {card("GRIDA|1||1.|2.|3.|||x"), card("CORD1R|2|1|2|3")},
       {card("GRIDA|1||1.|2.|3.|||x"), card("CORD1R|2|1|2|3")},
       {}},
      {"CORD2R of one line", {card("CORD2R|1||0.|0.|0.|0.|0.|1.")}, {card("CORD2R|1||0.|0.|0.|0.|0.|1.")}, {}},
      {"CORD2R: the third point from column 73 on",
       {cord, card("+|0.|1.|x")},
       {card("CORD2R|1||0.|0.|0.|0.|0.|1.|+      3"), card("+      3|1.|0.|1.")},
       {}},
      {"large-field coordinate system is refused",
       {pad("CORD2R*", 8) + zek::fA("1", 16)},
       {},
       {" WARNING : CORD2R*  is LARGE field card - not transfered."}},
      {"CMASS of one line", {card("CMASS|1|2|0|m|a|b|c")}, {card("CONM2|1|2|0|m|a|b|c")}, {}},
      {"CMASS with a continuation",
       {card("CMASS|1|2|0|m|a|b|c|i1|i2"), card("+|i3|i4|i5|i6|x")},
       {card("CONM2|1|2|0|m|a|b|c||+      3"), card("+      3|i1|i2|i3|i4|i5|i6")},
       {}},
      {"CELAS2 is cut after column 56", {card("CELAS2|1|2|1|1|2|2|3")}, {card("CELAS2|1|2|1|1|2|2")}, {}},
      {"CBAR takes one continuation",
       {card("CBAR|1|2|1|2|0.|1.|0.|x"), card("+|a|b|c|d|e|f|g|h"), card("+|y")},
       {card("CBAR|1|2|1|2|0.|1.|0.||+      3"), card("+      3|a|b|c|d|e|f|g|h")},
       {NOTTR, record(card("+|y"))}},
      {"CBEAM with an orientation grid", {card("CBEAM|1|2|1|2|9|x|y|z|q")}, {card("CBAR|1|2|1|2|9")}, {}},
      {"CBEAM with an orientation vector and pin flags",
       {card("CBEAM|1|2|1|2||0.|1.|0.|7"), card("+|1|2")},
       {card("CBAR|1|2|1|2|0.|1.|0.||+      3"), card("+      3|1|2")},
       {}},
      {"CBEAM with a real field 5 takes the vector", {card("CBEAM|1|2|1|2|0.|0.|0.|1.")}, {card("CBAR|1|2|1|2|0.|0.|1.")}, {}},
      {"CMEMB with a continuation",
       {card("CMEMB|1|2|1|2|3|4|5|6|7"), card("+|8|12|       9|x|10")},
       {card("CQUAD8|1|2|1|2|3|4|5|6|+      3"), card("+      3|7|8|10||||       9")},
       {}},
      {"CSHELL1 of three corners without thickness", {card("CSHELL1|1|2|1|2|3")}, {card("CTRIA3|1|2|1|2|3")}, {}},
      {"CSHELL2 of three corners with thickness",
       {card("CSHELL2|1|2|1|2|3||x|t")},
       {card("CTRIA3|1|2|1|2|3||||+      3"), card("+      3|||t|t|t")},
       {}},
      {"CSHELL1 of four corners with a continuation",
       {card("CSHELL1|1|2|1|2|3|4|x|t"), card("+|a|th")},
       {card("CQUAD4|1|2|1|2|3|4|th||+      4"), card("+      4|||t|t|t|t")},
       {}},
      {"CSOLID of four grid points", {card("CSOLID|1|2|1|2|3|4") + "xxxx"}, {card("CTETRA|1|2|1|2|3|4") + "xxxx"}, {}},
      {"CSOLID of six grid points", {card("CSOLID|1|2|1|2|3|4|5|6")}, {card("CPENTA|1|2|1|2|3|4|5|6")}, {}},
      {"CSOLID of eight grid points",
       {card("CSOLID|1|2|1|2|3|4|5|6|7"), card("+|8|x")},
       {card("CHEXA|1|2|1|2|3|4|5|6|+      3"), card("+      3|7|8")},
       {}},
      {"CSOLID without its continuation leaves the next card alone",
       {card("CSOLID|1|2|1|2|3|4|5|6|7"), card("GRID|9")},
       {card("CHEXA|1|2|1|2|3|4|5|6|+      3"), card("+      3|7"), card("GRID|9")},
       {" WARNING : CSOLID 1 has no continuation line - CHEXA is without its 8th grid point"}},
      {"CSOLID of five grid points",
       {card("CSOLID|1|2|1|2|3|4|5"), card("CSHELL1|1|2|1|2|3")},
       {card("CTRIA3|1|2|1|2|3")},
       {NOTTR, record(card("CSOLID|1|2|1|2|3|4|5"))}},
  });
}

TEST_F(Nasout6, LoadMaterialPropertyAndTableCards) {
  // The LAYERS cases sit on either side of a limit: BOTTOM behind two blanks starts in column 43
  // and is found, behind three it starts in 44 and brings the LAYUP warnings. In the longer MAT2
  // case 7, 8 and 9 fill columns 33-56 of the second line, a and b follow up to 72, and c needs a
  // third line. The PBEAM case has letters where the areas stand, so there are no shear factors
  // and no third bar line.
  check({
      {"FORCE and FORCE1 get the scale factor 1",
       {card("FORCE|1|2|0|1.|0.|0.|x"), card("FORCE1|1|2|10.|3|4")},
       {card("FORCE|1|2|0|      1.|1.|0.|0."), card("FORCE1|1|2|10.|      1.|3|4")},
       {}},
      {"AVECTOR to GRAV, the vector reversed",
       {card("AVECTOR|1|0.|0.|9.81")},
       {card("GRAV|1|       0|      1.|      0.|      0.|  -9.810")},
       {}},
      {"PLOAD4 drops its continuations",
       {card("PLOAD4|1|2|1."), card("+|a"), card("+|b")},
       {card("PLOAD4|1|2|1.")},
       {}},
      {"MAT1 of one line", {card("MAT1|1|2.|3.|.3|7.8")}, {card("MAT1|1|2.|3.|.3|7.8")}, {}},
      {"MAT1 with data past column 48",
       {card("MAT1|1|2.|3.|.3|7.8|a|b|c")},
       {card("MAT1|1|2.|3.|.3|7.8||||+      3"), card("+      3|a|b|c")},
       {}},
      {"MAT1 takes no continuation record",
       {card("MAT1|1|2."), card("+|x")},
       {card("MAT1|1|2.")},
       {NOTTR, record(card("+|x"))}},
      {"MAT2 of one line past column 56",
       {card("MAT2|1|2|3|4|5|6|7|8|9")},
       {card("MAT8|1|2|3|4|5|||6|+      3"), card("+      3||||7|8|9")},
       {}},
      {"MAT2 with a continuation holding 25-32",
       {card("MAT2|1|2|3|4|5|6|7|8|9"), card("+|a|b|c")},
       {card("MAT8|1|2|3|4|5|||6|+      3"), card("+      3||||7|8|9|a|b|+      4"), card("+      4|||c")},
       {}},
      {"PBAR: the identifier numbers the record that follows",
       {card("PBAR|1|2|3|4|5|6|7|x"), card("+|a|b|c|d|e|f|g|h")},
       {card("PBAR|1|2|3|4|5|6|7||+      4"), card("+      4|a|b|c|d|e|f|g|h")},
       {}},
      {"PBEAM to PBAR",
       {card("PBEAM|1|2|a|b|c|d|e|f"), card("+|1|2|3|4|5|6|7|8|9"), card("+|x")},
       {card("PBAR|1|2|a|f|e|d|9||+      4"), card("+      4|1|2|3|4|5|6|7|8")},
       {}},
      {"LAYERS with BOTTOM from column 43",
       {card("LAYERS|1|1|z|t|  BOTTOM"), card("+|m|t|a|m2|t2|a2"), card("+|m3|t3|a3")},
       {card("PCOMP|1|t|z|||||     SYM|+      3"), card("+      3|m|t|a||m2|t2|a2||+      4"), card("+      4|m3|t3|a3")},
       {}},
      {"LAYERS with BOTTOM from column 44 and a ply past column 56",
       {card("LAYERS|1|2|z|t|   BOTTOM"), card("+|m|t|a|m2|t2|a2|x")},
       {card("PCOMP|1|t|z||||||+      3"), card("+      3|m|t|a||m2|t2|a2")},
       {LAYUP[0], LAYUP[1], LAYUP[2], " WARNING : LAYERS to PCOMP transformation is not completed."}},
      {"PSHEAR as it stands", {card("PSHEAR|1|2|.1|a|b|c|d")}, {card("PSHEAR|1|2|.1|a|b|c|d")}, {}},
      {"PSHELL of every kind",
       {card("PSHELL|1|2|t|n"), card("PSHELL2|1|2|t|n|||||       2"), card("PSHELL1|1|2|t|n|||||       3"), card("+|x")},
       {card("PSHELL|1|2|t|2|      1.|2| .833333|n"), card("PSHELL|1|2|t|||||n"), card("PSHELL|1||t|2|      1.|||n")},
       {}},
      {"TABLE with two continuations",
       {card("TABLE|5|x"), card("+|0.|1.|1.|2.|2.|3.|3.|4."), card("+|4.|5.")},
       {card("TABLED1|5||||||||+      3"), card("+      3|0.|1.|1.|2.|2.|3.|3.|4.|+      4"), card("+      4|4.|5.|ENDT")},
       {}},
  });
}

TEST_F(Nasout6, SummaryEndsWithItsLastCount) {
  // CSHELL1 is counted by what it becomes: three corners raise CTRIA3, four raise CQUAD4.
  trtest::Translation t = translate_out(trtest::zekdeck(
      "6.5", {card("GRID|1"), card("CORD2R|1"), card("CSHELL1|1|2|1|2|3"), card("CSHELL1|2|2|1|2|3|4"), card("CELAS2|1|1"),
              card("PSHELL|1|1"), card("MAT2|1"), card("MOMENT|1|2|0|1."), card("DISP|1"), card("COUPG|1|1|2|1")}));
  const std::vector<std::string> summary = {
      "", "", "ZEK -> NASTRAN translation summary : ", "",
      "GRID points............     1", "COORDinate systems ....     1", "SPC cards .............     1",
      "CTRIA3 elements .......     1", "CQUAD4 elements .......     1", "CELAS2 elements .......     1",
      "PROPerty cards ........     1", "MATerial cards ........     1", "LOAD cards ............     1",
  };
  // Without this stop a short console output would put end() - summary.size() before begin().
  ASSERT_GE(t.con.size(), summary.size());
  // Comparing up to end() also checks that no blank line follows the last count, unlike in the 7.2
  // summary.
  EXPECT_EQ(std::vector<std::string>(t.con.end() - summary.size(), t.con.end()), summary);
  EXPECT_FALSE(t.errfile);
}

}  // namespace
