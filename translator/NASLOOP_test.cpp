/*
 * Runs small NASTRAN decks through the whole translation and compares the ZEK deck, the warnings,
 * the console and the exit status with what is expected. CardLoop holds the tests of the loop
 * itself: end of deck, comments, refusals, headers and counts. Rewrites adds a table-driven run()
 * for the card rewrites, in which a case passes only if it gives no warning; rewrites that do warn
 * have tests of their own. The last test sends one mixed deck through everything and compares the
 * complete output.
 */
#include "translator/NASLOOP.h"

#include <gtest/gtest.h>

#include "common/EDIT.h"
#include "translator/NASIN.h"
#include "translator/trtest.h"

using namespace zektest;
using trtest::card;
using trtest::text;
using Lines = std::vector<std::string>;

namespace {

// The console lines from the summary header to the closing blank line.
Lines summary(const trtest::Translation& t) {
  // A negative index means the header was not found; the empty result then fails the comparison
  // instead of indexing out of range.
  int at = find_line(t.con, "NASTRAN -> ZEK translation summary : ");
  Lines v;
  if (at < 0) return v;
  // Copies to the end of the console text, so an incomplete-deck warning printed after the summary
  // is part of the result.
  for (size_t k = at; k < t.con.size(); ++k) v.push_back(t.con[k]);
  return v;
}

// The leading blank belongs to the warning as written. Lines in t.con lack it, which is why
// console checks use substr(1).
const std::string UNTR = " WARNING : The following NASTRAN card is not translated : ";
// The count is part of the text, so this constant fits only decks that lose exactly one card.
const std::string INCOMPLETE =
    " WARNING : The ZEK deck is incomplete :     1 NASTRAN cards that change the model were not translated";

}  // namespace

// Base fixture: wraps bulk data lines into a deck without case control, so no subcase changes the
// load cards or adds lines before ENDDATA.
class CardLoop : public trtest::TrDir {
 protected:
  trtest::Translation bulk(const Lines& lines) {
    // A test may call this several times, so an IN.ZEK from the call before is removed first. On
    // the first call there may be none, and the result of remove is ignored.
    std::remove("IN.ZEK");
    return translate(text({"BEGIN BULK"}) + text(lines));
  }
};

TEST_F(CardLoop, EnddataEndsTheDeckOnce) {
  // GRID 2 and the PARAM card stand after the first ENDDATA. Neither may show up: the grid would
  // be a second card in the output, the PARAM a warning.
  auto t = bulk({card("GRID|1"), "ENDDATA", card("GRID|2"), "PARAM   POST    0", "ENDDATA"});
  // cards(t) leaves out the section headers and ENDDATA, so just the rewritten cards are compared.
  EXPECT_EQ(cards(t), Lines{card("GRID|1")});
  EXPECT_EQ(trtest::count(t.out, "ENDDATA"), 1);
  EXPECT_EQ(t.out.back(), "ENDDATA");
  EXPECT_EQ(warnings(t), Lines{});
  // Without an ENDDATA card the loop stops when NXTLIN finds no more lines, and it still writes
  // the closing ENDDATA itself.
  t = bulk({card("GRID|1")});
  EXPECT_EQ(t.out.back(), "ENDDATA");
}

TEST_F(CardLoop, CommentsAndIncludedFiles) {
  // The commas in the file name and in the plain comment check that neither line is split up as a
  // free-field card.
  write("more,grids.bdf", card("GRID|5") + "\n");
  auto t = bulk({"$ FEMAP Property 1 : steel", "$ femap property 2", "$ plain comment,with, commas",
                 "INCLUDE 'more,grids.bdf'", card("GRID|1")});
  // The FEMAP test is case-sensitive, so "$ femap" stays while "$ FEMAP" goes. GRID 5 takes the
  // place of the INCLUDE line and, being the first grid, brings the section header with it.
  const Lines want = {"$ femap property 2", "$ plain comment,with, commas", "$",
                      "$ Grid points", "$", card("GRID|5"), card("GRID|1"), "ENDDATA"};
  // Compares the tail of the output; the lines before it are the head of the deck, which this test
  // leaves alone.
  EXPECT_EQ(Lines(t.out.end() - want.size(), t.out.end()), want);
}

TEST_F(CardLoop, CardsWithoutARewriteAreReported) {
  // PARAM, EIGRL and PLOTEL are on the list of harmless names and RBE3 is not, so four cards are
  // reported but one is counted as lost.
  auto t = bulk({"PARAM   POST    0", card("GRID|1"), "EIGRL   1               10", "PLOTEL  1       1       2",
                 "RBE3    1               1       123     1.      123     2"});
  const std::string l1 = zek::pad("PARAM   POST    0", 80), l2 = zek::pad("EIGRL   1               10", 80),
                    l3 = zek::pad("PLOTEL  1       1       2", 80),
                    l4 = zek::pad("RBE3    1               1       123     1.      123     2", 80);
  EXPECT_EQ(cards(t), Lines{card("GRID|1")});
  // The console repeats the heading for each of the four cards, while the list of warnings below
  // has it once.
  EXPECT_EQ(trtest::count(t.con, UNTR.substr(1)), 4);
  for (const auto& l : {l1, l2, l3, l4}) EXPECT_TRUE(has_line(t.con, l));
  // Parameters and requests leave the model as it is; the RBE3 does not.
  EXPECT_EQ(warnings(t), (Lines{UNTR, " " + l1, l2, l3, l4,
                                " WARNING : The ZEK deck is incomplete :     1 NASTRAN cards that change the model "
                                "were not translated"}));
}

TEST_F(CardLoop, NamesAreMatchedExactly) {
  // Names that begin like a known card or lie close to one, such as MAT10 beside MAT1 or SPCADD
  // beside SPC. A lookup by prefix would send them to the wrong rewrite; each has to be reported
  // as untranslated and counted as one lost card.
  for (const char* name : {"MAT10", "PBARL", "PBEAML", "PCOMPG", "CBARAO", "FREQ3", "FREQ4", "GRIDB", "CRODX",
                           "CBEAM3", "AEROZ", "GUSTX", "SET3", "RLOAD3", "MAT1X", "CORD3G", "SPCADD", "LOADX",
                           "TEMPAX", "SPLINE1", "FORCE2"}) {
    auto t = bulk({card(std::string(name) + "|1|2|3.|4.|5.|6.|7.|8.")});
    EXPECT_EQ(cards(t), Lines{}) << name;
    EXPECT_EQ(warnings(t), (Lines{UNTR, " " + zek::pad(card(std::string(name) + "|1|2|3.|4.|5.|6.|7.|8."), 80),
                                  " WARNING : The ZEK deck is incomplete :     1 NASTRAN cards that change the model "
                                  "were not translated"}))
        << name;
  }
  // NASTRAN reads its cards in either letter case.
  auto t = bulk({"grid    1               0.      1.5e2   0.", "Crod,1,1,1,2"});
  // CARDOF compares with upper-case names, so letters have to be raised before the loop sees the
  // line, the exponent in 1.5e2 included. The comma form comes out in 8-column fields.
  EXPECT_EQ(cards(t), (Lines{"GRID    1               0.      1.5E2   0.", card("CROD|1|1|1|2")}));
}

TEST_F(CardLoop, LargeFieldCardsAreRefused) {
  // One GRID card on two lines. Both lines are refused with a warning, but the second starts with
  // "*" and is not counted as another lost card.
  auto t = bulk({"GRID*   2                              1.0             0.0", "*       0.0", card("GRID|3")});
  EXPECT_EQ(cards(t), Lines{card("GRID|3")});
  const Lines warn = {" WARNING : GRID*    is LARGE field card - not transfered",
                      " WARNING : *        is LARGE field card - not transfered", INCOMPLETE};
  EXPECT_TRUE(has_line(t.con, warn[0].substr(1)));
  EXPECT_TRUE(has_line(t.con, warn[1].substr(1)));
  EXPECT_EQ(warnings(t), warn);  // one card lost, whatever its lines
  // A large-field CORD is translated in its own form.
  t = bulk({"CORD2R* 1               0               0.              0.              *C1",
            "*C1     0.              0.              0.              1.              *C2",
            "*C2     1.              0.              0.", "ENDDATA"});
  // Large fields are 16 columns wide, so 8 + 4 x 16 = 72 and the mark "*C1" starts in column 73.
  // The rewrite has to accept a star there to reach the second and third lines; on output the
  // marks go and the continuation name becomes a bare "*".
  EXPECT_EQ(cards(t), (Lines{"CORD2R* 1               0               0.              0.",
                             "*       0.              0.              0.              1.",
                             "*       1.              0.              0."}));
  EXPECT_EQ(warnings(t), Lines{});
}

TEST_F(CardLoop, SectionHeadersAndSummary) {
  // LOAD comes before GRID and FORCE after it, to show that a section opened earlier gets no
  // second header.
  auto t = bulk({card("LOAD|10|1.|1.|1"), card("GRID|1"), card("GRID|2"), card("FORCE|1|2||10.|1."),
                 card("CQUAD4|1|1|1|2|3|4"), card("PSHELL|1|1|0.1"), card("MAT1|1|2.1E5||0.3"), card("SPC|1|1|123"),
                 card("SPC1|1|123|2"), card("RBE2|5|1|123|2"), card("SEQGP|1|2"), card("TABLED1|1"),
                 card("CORD2R|1|0|0.|0.|0.|0.|0.|1.")});
  // Headers appear in the order in which the cards first need them, not in the order of the Sect
  // enum. FORCE therefore stands under the grid header, since the load header was already written
  // for LOAD.
  const Lines want = {"$", "$ Load", "$", card("LOAD|10|1.|1.|1"),
                      "$", "$ Grid points", "$", card("GRID|1"), card("GRID|2"), card("FORCE|1|2||10.|1."),
                      "$", "$ Elements", "$", card("CQUAD4|1|1|1|2|3|4"),
                      "$", "$ Properties", "$", card("PSHELL|1|1|0.1"),
                      "$", "$ Materials", "$", card("MAT1|1|2.1E5||0.3"),
                      "$", "$ Boundary constraints", "$", card("SPC|1|1|123"), card("SPC1|1|123|2"),
                      "$", "$ RBE2 and MPC equations", "$", card("RBE2|5|1|123|2"),
                      "$", "$ Grid sorting", "$", card("SEQGP|1|2"),
                      "$", "$ Tabular data", "$", card("TABLE|1"),
                      "$", "$ Coordinate systems", "$", card("CORD2R|1|0|0.|0.|0.|0.|0.|1."), "ENDDATA"};
  EXPECT_EQ(Lines(t.out.end() - want.size(), t.out.end()), want);
  // SPC and SPC1 share one count, as do LOAD and FORCE, giving 2 each. RBE2, SEQGP and TABLED1
  // open a section without a count and so have no summary line.
  EXPECT_EQ(summary(t), (Lines{"NASTRAN -> ZEK translation summary : ", "",
                               "GRID points............     2", "COORDinate systems ....     1",
                               "SPC cards .............     2", "CQUAD4 elements .......     1",
                               "PROPerty cards ........     1", "MATerial cards ........     1",
                               "LOAD cards ............     2", ""}));
  // Only grids and quadrilaterals: two count lines.
  t = bulk({card("GRID|1"), card("CQUADR|1|1|1|2|3|4")});
  // CQUADR is counted with the CQUAD4 elements, and counts of zero print no line.
  EXPECT_EQ(summary(t), (Lines{"NASTRAN -> ZEK translation summary : ", "", "GRID points............     1",
                               "CQUAD4 elements .......     1", ""}));
}

// One table row: a label printed on failure, the bulk lines to translate and the cards expected
// from them.
struct Rewrite {
  const char* what;
  Lines in;
  Lines out;
};

// Fixture for the tables of rewrites. A row whose rewrite warns cannot go through run(), because
// run() also expects an empty list of warnings.
class Rewrites : public CardLoop {
 protected:
  void run(const std::vector<Rewrite>& cases) {
    // Each row is a deck of its own, so the result must not depend on marks or counts from the row
    // before. The EXPECT checks let the remaining rows run after a failure, and the label tells
    // which row it was.
    for (const auto& c : cases) {
      auto t = bulk(c.in);
      EXPECT_EQ(cards(t), c.out) << c.what;
      EXPECT_EQ(warnings(t), Lines{}) << c.what;
    }
  }
};

// Input marks such as "+B1" must come out as a bare "+". CROD has a blank property field for a
// CONROD, which moves the values one field to the right and the eighth one, 0.01, onto a second
// line; without it there is no second line. Continuations holding further grids of CTETRA or CHEXA
// have to be read even where they are not copied, or the loop would report them. A CHEXA without a
// mark must leave the following GRID to the loop.
TEST_F(Rewrites, GridCoordinateSystemAndElementCards) {
  run({
      {"GRID", {card("GRID|1|2|1.|2.|3.|4|123|5")}, {card("GRID|1|2|1.|2.|3.|4|123|5")}},
      {"CORD2R with continuation", {card("CORD2R|1|0|0.|0.|0.|0.|0.|1.|+C1"), card("+C1|1.|0.|0.|||||X|Y")},
       {card("CORD2R|1|0|0.|0.|0.|0.|0.|1."), card("+|1.|0.|0.|||||X")}},
      {"CROD", {card("CROD|1|2|3|4")}, {card("CROD|1|2|3|4")}},
      {"CONROD with a mass", {card("CONROD|10|1|2|3|0.5|0.1|0.2|0.01")},
       {card("CROD|10||1|2|3|0.5|0.1|0.2"), card("+|0.01")}},
      {"CONROD without a mass", {card("CONROD|10|1|2|3|0.5|0.1|  0.2000")},
       {card("CROD|10||1|2|3|0.5|0.1|  0.2000")}},
      {"CBAR", {card("CBAR|1|2|3|4|0.|1.|0.|GGG|+B1"), card("+B1|1|2||1.|2.|3.|4.|5.|+B2"), card("+B2|9")},
       {card("CBAR|1|2|3|4|0.|1.|0."), card("+|1|2||1.|2.|3.|4.|5."), card("+|9")}},
      {"CBEAM", {card("CBEAM|1|2|3|4|0.|1.|0.|BGG|+A"), card("+A|1|2|3|4.|5.|6.|7.|8.|+B"), card("+B|10|11")},
       {card("CBAR|1|2|3|4|0.|1.|0."), card("+|1|2|3|4.|5.|6.|7.|8.")}},
      {"CQUAD8", {card("CQUAD8|1|2|3|4|5|6|7|8|+Q"), card("+Q|9|10|0.1|0.2|0.3|0.4|0.5|0.6")},
       {card("CMEMB|1|2|3|4|5|6|7|8"), card("+|9|10|0.1||||0.5")}},
      {"CTETRA with ten grids", {card("CTETRA|1|2|3|4|5|6|7|8|+T"), card("+T|9|10|11|12")},
       {card("CSOLID|1|2|3|4|5|6|7|8")}},
      {"CPENTA", {card("CPENTA|1|2|3|4|5|6|7|8")}, {card("CSOLID|1|2|3|4|5|6|7|8")}},
      {"CHEXA with twenty grids",
       {card("CHEXA|1|2|3|4|5|6|7|8|+H"), card("+H|9|10|11|12|13|14|15|16|+I"), card("+I|17|18|19|20")},
       {card("CSOLID|1|2|3|4|5|6|7|8"), card("+|9|10")}},
      {"CHEXA whose next line is a card", {card("CHEXA|1|2|3|4|5|6|7|8"), card("GRID|5")},
       {card("CSOLID|1|2|3|4|5|6|7|8"), card("GRID|5")}},
      {"CTRIA3 with thicknesses", {card("CTRIA3|1|2|3|4|5|30.|0.1|XX|+T"), card("+T|||.1|.1|.1")},
       {card("CTRIA3|1|2|3|4|5||30.|0.1"), card("+|||.1")}},
      {"CTRIAR", {card("CTRIAR|1|2|3|4|5")}, {card("CTRIA3|1|2|3|4|5")}},
      {"CQUAD4 with thicknesses", {card("CQUAD4|1|2|3|4|5|6|30.|0.1|+Q"), card("+Q|||.1|.1|.1|.1")},
       {card("CQUAD4|1|2|3|4|5|6|30.|0.1"), card("+|||.1")}},
      {"CONM2", {card("CONM2|1|2|0|5.|0.|0.|0.||+M"), card("+M|1.|0.|1.|0.|0.|1.")},
       {card("CMASS|1|2|0|5.|0.|0.|0."), card("+|1.|0.|1.|0.|0.|1.")}},
      {"CELAS2 with a stress coefficient", {card("CELAS2|1|100.|2|1|3|1|0.|0.5")},
       {card("CELAS2|1|100.|2|1|3|1|0.")}},
      {"CSHEAR", {card("CSHEAR|1|2|3|4|5|6")}, {card("CSHEAR|1|2|3|4|5|6")}},
      {"CDAMP2", {card("CDAMP2|1|0.5|2|1|3|1")}, {card("CDAMP2|1|0.5|2|1|3|1")}},
      {"CVISC", {card("CVISC|1|2|3|4")}, {card("CVISC|1|2|3|4")}},
  });
}

// A continuation that the rewrite leaves unread comes back to the loop as a line of its own. Its
// name "+" is in no table, so it is reported and counted as lost instead of vanishing without a
// word.
TEST_F(Rewrites, ContinuationsTheRewriteDoesNotReadAreReported) {
  // The reported lines begin with a bare "+" although the input has "+G1" or "+S", so the marks
  // are already replaced before the loop reads the deck. CBEAM reads its third line without
  // copying it, so the report starts with the fourth.
  struct { const char* what; Lines in; Lines out; std::string reported; } cases[] = {
      {"GRID", {card("GRID|1|2|1.|2.|3.|4|123|5|+G1"), card("+G1|9")}, {card("GRID|1|2|1.|2.|3.|4|123|5|+")},
       card("+|9")},
      {"CBEAM third line", {card("CBEAM|1|2|3|4|||||+A"), card("+A|1||||||||+B"), card("+B|2||||||||+C"), card("+C|3")},
       {card("CBAR|1|2|3|4"), card("+|1")}, card("+|3")},
      {"SPC", {card("SPC|1|2|3|0.|||||+S"), card("+S|5")}, {card("SPC|1|2|3|0.")}, card("+|5")},
  };
  for (const auto& c : cases) {
    auto t = bulk(c.in);
    EXPECT_EQ(cards(t), c.out) << c.what;
    // Each deck loses one card, as "+" is not among the harmless names.
    EXPECT_EQ(warnings(t), (Lines{UNTR, " " + zek::pad(c.reported, 80), INCOMPLETE})) << c.what;
  }
}

// In MAT8 the third value of the last line decides the last field: 1.0 gives STRAIN, 0.0 leaves it
// blank. PCOMP plies keep three of their four fields, two plies to a line. The PSHEAR factors
// become a plain 1 or a blank: 1.5, 1.01 and 2 give 1, while 0.8, 1.0 and the unreadable "abc"
// give a blank. The second PSHELL line is read and dropped without a report.
TEST_F(Rewrites, PropertyAndMaterialCards) {
  run({
      {"MAT1", {card("MAT1|1|2.1E5||0.3|7.8E-9|1.2E-5|20.|0.01|+M"), card("+M|100.|90.|50.|9")},
       {card("MAT1|1|2.1E5||0.3|7.8E-9|1.2E-5|20.|0.01"), card("+|100.|90.|50.")}},
      {"MAT8 strain allowables",
       {card("MAT8|1|1.E5|1.E4|0.3|5.E3|5.E3|5.E3|1.5E-9|+A"), card("+A|0.|0.|0.|1.|1.|1.|1.|1.|+B"),
        card("+B|0.02|0.|1.0")},
       {card("MAT2|1|1.E5|1.E4|0.3|5.E3|5.E3|5.E3|1.5E-9"), card("+|0.|0.|0.|1.|1.|1.|1.|1."),
        card("+|0.02||  STRAIN")}},
      {"MAT8 stress allowables",
       {card("MAT8|1|1.E5|1.E4|0.3|||||+A"), card("+A|0.||||||||+B"), card("+B|0.02|0.|0.0")},
       {card("MAT2|1|1.E5|1.E4|0.3"), card("+|0."), card("+|0.02")}},
      {"PROD", {card("PROD|1|2|0.5|0.1")}, {card("PROD|1|2|0.5|0.1")}},
      {"PBAR with three lines",
       {card("PBAR|1|2|1.|2.|3.|4.|5.|XX|+P"), card("+P|1.|1.|-1.|1.|-1.|-1.|1.|-1.|+Q"), card("+Q|0.8|0.9|0.")},
       {card("PBAR|1|2|1.|2.|3.|4.|5."), card("+|1.|1.|-1.|1.|-1.|-1.|1.|-1."), card("+|0.8|0.9")}},
      {"PCOMP with three plies",
       {card("PCOMP|1|-0.5|0.1|80.|HILL|20.|0.01|SYM|+P"), card("+P|1|0.2|0.|YES|1|0.2|90.|YES|+Q"),
        card("+Q|1|0.1|45.|YES")},
       {card("LAYERS|1|-0.5|0.1|||20.|0.01|SYM"), card("+|1|0.2|0.||1|0.2|90."), card("+|1|0.1|45.")}},
      {"PSHEAR factors", {card("PSHEAR|1|2|0.1|0.|1.5|0.8")}, {card("PSHEAR|1|2|0.1|0.|       1")}},
      {"PSHEAR at the threshold", {card("PSHEAR|1|2|0.1|0.|1.01|1.0")}, {card("PSHEAR|1|2|0.1|0.|       1")}},
      {"PSHEAR not numbers", {card("PSHEAR|1|2|0.1|0.|abc|  2|X")}, {card("PSHEAR|1|2|0.1|0.||       1|X")}},
      {"PSHELL", {card("PSHELL|1|2|0.1|2|1.|2|0.8333|0.|+S"), card("+S|-0.05|0.05")},
       {card("PSHELL|1|2|0.1|2|1.|2|0.8333|0.")}},
      {"PSOLID", {card("PSOLID|1|2|0|2|3")}, {card("PSOLID|1|2|0")}},
      {"PVISC", {card("PVISC|1|0.5|0.1")}, {card("PVISC|1|0.5|0.1")}},
  });
}

// PBEAM describes a section that may vary from end A to end B, PBAR a constant one. The rows check
// that the two ends are averaged, that stations between them are ignored and that the shear
// factors land on the third PBAR line.
TEST_F(Rewrites, BeamPropertyBecomesABarProperty) {
  // End A of the beam. The sixth value, 0., has no place in the PBAR card below; the other values
  // keep their order.
  const std::string first = card("PBEAM|1|2|1.0|2.0|3.0|0.|4.0|0.1");
  // The result when end B gives no values of its own: those of end A pass through unchanged.
  const std::string pbar = card("PBAR|       1|       2|      1.|      2.|      3.|      4.|     0.1");
  // NASTRAN's shear factors where the card gives none.
  const Lines shear = {"+", card("+|      1.|      1.")};
  // In the averages row the area is (1.0 + 3.0) / 2 = 2. and the fourth value (4.0 + 8.0) / 2 = 6.
  // A blank at end B keeps the value of end A, as the stations row shows. One blank shear factor
  // becomes 1., while two zeros leave out both extra lines. In the last row (2.0E-5 + 4.6913E-6) /
  // 2 = 1.234565E-5 is written as 1.2346-5, without the E, to fit 8 columns.
  run({
      {"first line and end A stress points", {first, card("|1.|1.|-1.|1."), card("GRID|7")},
       {pbar, shear[0], shear[1], card("GRID|7")}},
      {"end station averages", {first, card("|YESA|1.0|3.0|4.0|3|0.|8.0|0.3")},
       {card("PBAR|       1|       2|      2.|      3.|      3.|      6.|     0.2"), shear[0], shear[1]}},
      {"intermediate stations are passed over",
       {first, card("|YES|0.5|9.0|9.0"), card("|1.|1.|1.|1."), card("|NO|0.5|9.0"),
        card("|YES|1.0|5.0|4.0"), card("|2.|2.|2.|2."), card("|0.8|0.7"), card("|0.3|0.4"), card("GRID|7")},
       {card("PBAR|       1|       2|      3.|      3.|      3.|      4.|     0.1"), "+",
        card("+|     0.8|     0.7"), card("GRID|7")}},
      {"shear factors from their own line", {first, card("|NO|1.0"), card("|0.8|0.7|0.1|0.2"), card("|0.3|0.4")},
       {pbar, "+", card("+|     0.8|     0.7")}},
      {"one shear factor given", {first, card("|NO|1.0"), card("||0.7|0.1|0.2")}, {pbar, "+", card("+|      1.|     0.7")}},
      {"blank shear factors", {first, card("|NO|1.0"), card("|||0.1|0.2"), card("|0.3|0.4")},
       {pbar, shear[0], shear[1]}},
      {"no shear flexibility", {first, card("|NO|1.0"), card("|0.|0.|0.1|0.2")}, {pbar}},
      {"a deck that ends inside the card", {first, card("|NO|1.0")}, {pbar, shear[0], shear[1]}},
      // Digits of the section values are kept as far as 8 columns go.
      {"a section of many digits",
       {card("PBEAM|1|2|3200.|1706667.|426666.7|0.|2.0E-5"), card("|NO|1.0|||||4.6913-6")},
       {card("PBAR|       1|       2|   3200.|1706667.|426666.7|1.2346-5"), shear[0], shear[1]}},
  });
}

// With no subcases in these decks LOAD is copied instead of being held back. TEMPD becomes one
// card per pair and skips a pair whose set number is blank. ENDT is blanked wherever it stands in
// a table. AERO moves its third field to field 7, so 100. ends up last, and SPLINE2 takes its
// second value from field 9. Continuations of SPLINE2 are read and dropped, which keeps them out
// of the list of untranslated cards.
TEST_F(Rewrites, ConstraintLoadTableAndOtherCards) {
  run({
      {"SPC1", {card("SPC1|1|123|1|2|3|4|5|6|+S"), card("+S|7|8")}, {card("SPC1|1|123|1|2|3|4|5|6"), card("+|7|8")}},
      {"MPC", {card("MPC|1|2|1|1.|3|1|-1.||+M"), card("+M||4|2|1.")}, {card("MPC|1|2|1|1.|3|1|-1."), card("+||4|2|1.")}},
      {"MPCADD", {card("MPCADD|10|1|2")}, {card("MPCADD|10|1|2")}},
      {"RBE2", {card("RBE2|5|1|123456|2|3|4|5|6|+R"), card("+R|7")}, {card("RBE2|5|1|123456|2|3|4|5|6"), card("+|7")}},
      {"SEQGP", {card("SEQGP|1|10|2|20|||||+X")}, {card("SEQGP|1|10|2|20")}},
      {"LOAD", {card("LOAD|10|1.|1.|1|2.|2|3.|3|+L"), card("+L|4.|4")}, {card("LOAD|10|1.|1.|1|2.|2|3.|3"), card("+|4.|4")}},
      {"FORCE", {card("FORCE|1|2|0|10.|1.|0.|0.|XX")}, {card("FORCE|1|2|0|10.|1.|0.|0.")}},
      {"MOMENT1", {card("MOMENT1|1|2|10.|3|4")}, {card("MOMENT1|1|2|10.|3|4")}},
      {"TEMP", {card("TEMP|1|2|20.|3|30.|4|40.")}, {card("TEMP|1|2|20.|3|30.|4|40.")}},
      {"TEMPD: a card per pair", {card("TEMPD|1|20.|2|30.|3|40.|4|50.")},
       {card("TEMPD|1|20."), card("TEMPD|2|30."), card("TEMPD|3|40."), card("TEMPD|4|50.")}},
      {"TEMPD with a blank pair", {card("TEMPD|1|20.|||3|40.")}, {card("TEMPD|1|20."), card("TEMPD|3|40.")}},
      {"GRAV", {card("GRAV|1|0|9.81|0.|0.|-1.|1|X")}, {card("AVECTOR|1|0|9.81|0.|0.|-1.")}},
      {"PLOAD2", {card("PLOAD2|1|10.|2|3")}, {card("PLOAD2|1|10.|2|3")}},
      {"RANDPS", {card("RANDPS|1|1|1|1.|0.|2")}, {card("RANDPS|1|1|1|1.|0.|2")}},
      {"TABLED1 without ENDT",
       {card("TABLED1|1"), card("|0.|0.|1.|1.|2.|4.|3.|9."), card("|4.|16.|5.|25.|6.|36.|7.|49."),
        card("|8.|64.|ENDT")},
       {card("TABLE|1"), card("+|0.|0.|1.|1.|2.|4.|3.|9."), card("+|4.|16.|5.|25.|6.|36.|7.|49."),
        card("+|8.|64.")}},
      {"TABRND1 ENDT in field 4", {card("TABRND1|1"), card("|0.|1.|ENDT")}, {card("TABRND1|1"), card("+|0.|1.")}},
      {"TABRNDG", {card("TABRNDG|1|1|1.|2.")}, {card("TABRNDG|1|1|1.|2.")}},
      {"FREQ1", {card("FREQ1|1|10.|5.|20")}, {card("FREQ1|1|10.|5.|20")}},
      {"FREQ2", {card("FREQ2|1|10.|50.|20")}, {card("FREQ2|1|10.|50.|20")}},
      {"FREQ", {card("FREQ|1|1.|2.|3.|4.|5.|6.|7.|+F"), card("+F|8.|9.")}, {card("FREQ|1|1.|2.|3.|4.|5.|6.|7."), card("+|8.|9.")}},
      {"RLOAD2", {card("RLOAD2|1|2|3|4|5|6")}, {card("RLOAD|1|2")}},
      {"RLOAD1", {card("RLOAD1|7|8|3|4|5|6")}, {card("RLOAD|7|8")}},
      {"SET1", {card("SET1|1|2|3|4|5|6|7|8|+S"), card("+S|9|10")}, {card("SET|1|2|3|4|5|6|7|8"), card("+|9|10")}},
      {"AERO", {card("AERO|1|100.|2.5|1.2E-9|1|0")}, {card("AERO|1||2.5|||100.")}},
      {"AEROS", {card("AEROS|1|2|3.|4.|5.|6|7")}, {card("AERO|1|2|3.|4.|5.")}},
      {"AESTAT", {card("AESTAT|1|ANGLEA")}, {"AESTAT"}},
      {"GUST", {card("GUST|1|2|0.1|0.|100.")}, {card("GUST|1||0.1")}},
      {"SPLINE2", {card("SPLINE2|1|2|3|4|5|0.|1.|6|+S"), card("+S|0.|1.")}, {card("SPLINE|1|6")}},
  });
}

TEST_F(Rewrites, PressureOrientationIsDroppedWithAWarning) {
  // The continuation holds a direction, which the ZEK card does not take over, while the first
  // line is kept up to column 72.
  auto t = bulk({card("PLOAD4|1|2|10.|10.|10.|10.|||+P"), card("+P|0|0.|0.|1.")});
  EXPECT_EQ(cards(t), Lines{card("PLOAD4|1|2|10.|10.|10.|10.")});
  const std::string w = " WARNING : PLOAD4 orientation vector is not transfered";
  EXPECT_TRUE(has_line(t.con, w.substr(1)));
  // The load turns from the element normal: the deck is incomplete.
  EXPECT_EQ(warnings(t), (Lines{w, INCOMPLETE}));
  // A continuation with nothing after its name still gives the warning, but no direction is lost,
  // so the deck does not count as incomplete.
  t = bulk({card("PLOAD4|1|2|10.||||||+P"), card("+P")});
  EXPECT_EQ(warnings(t), Lines{w});
}

// A deck as an engineer brings it from another program.
TEST_F(CardLoop, NastranDeckTranslated) {
  // Mixes the forms a deck may come in: fixed fields, commas, tabs, a large-field GRID and
  // continuations without names. The lines +B2 and +B1 stand in the opposite order to their bars
  // and apart from them, so they have to be matched by mark and not by position.
  const Lines deck = {
      "ID TEST,DECK",
      "SOL 101",
      "TIME 10",
      "CEND",
      "TITLE = CANTILEVER",
      "SUBCASE 1",
      "   SPC = 1",
      "   LOAD = 1",
      "SUBCASE 2",
      "   SPC = 1",
      "   LOAD = 1",
      "BEGIN BULK",
      "$ Model",
      "PARAM   POST    0",
      card("GRID|1||0.|0.|0."),
      "GRID*   2                              10.0            0.0",
      "*       0.0",
      "GRID,3,,20.,0.,0.",
      "GRID\t4\t\t30.\t0.\t0.",
      card("CBAR|1|1|1|2|0.|1.|0.||+B1"),
      card("CBAR|2|1|2|3|0.|1.|0.||+B2"),
      card("+B2|||0.|0.|-1."),
      card("+B1|||0.|0.|1."),
      card("CONROD|3|3|4|1|0.5|0.1||0.01"),
      card("PBEAM|1|1|1.0|2.|3.|0.|4."),
      card("|NO|1.0|3.0|2."),
      card("|0.8|0.7"),
      card("|0.1|0.2"),
      "MAT1,1,2.1E5,,0.3",
      card("TABLED1|1"),
      card("|0.|0.|1.|1.|ENDT"),
      card("SPC1|1|123456|1"),
      card("FORCE|1|4||100.|0.|0.|-1."),
      "ENDDATA",
  };
  auto t = translate(text(deck));
  // The complete output, head included. The PBAR area is the average (1.0 + 3.0) / 2 = 2., and
  // each CBAR is followed by its own continuation: 1. for the first bar, -1. for the second. GRID
  // 2 is absent because its large-field card was refused, though the elements still refer to it.
  const Lines want = {
      "TITLE  = \"NASTRAN TO ZEK TRANSLATED FILE, ver 7.2\"", "$", "SOL = 1", "VER = 7.2", "$",
      "SPC = 1", "SUBCASE 1", "SUBCASE 2",
      "$", "FIXOTO = ROT", "$", "DISP  = ALL", "REACT = ALL", "FORCE = ALL", "$",
      "FEMAP DISP   = ON", "FEMAP FORCE  = ON", "FEMAP STRESS = ON", "$", "BEGIN BULK",
      "$ Model",
      "$", "$ Grid points", "$",
      card("GRID|1||0.|0.|0."), card("GRID|3||20.|0.|0."), card("GRID|4||30.|0.|0."),
      "$", "$ Elements", "$",
      card("CBAR|1|1|1|2|0.|1.|0."), card("+|||0.|0.|1."),
      card("CBAR|2|1|2|3|0.|1.|0."), card("+|||0.|0.|-1."),
      card("CROD|3||3|4|1|0.5|0.1"), card("+|0.01"),
      "$", "$ Properties", "$",
      card("PBAR|       1|       1|      2.|      2.|      3.|      4."), "+", card("+|     0.8|     0.7"),
      "$", "$ Materials", "$",
      card("MAT1|1|2.1E5||0.3"),
      "$", "$ Tabular data", "$",
      card("TABLE|1"), card("+|0.|0.|1.|1."),
      "$", "$ Boundary constraints", "$",
      card("SPC1|1|123456|1"),
      "$", "$ Load", "$",
      card("FORCE|1|4||100.|0.|0.|-1."),
      // Subcase 2 selects the load set of subcase 1.
      "$", "$ Load cases of the NASTRAN subcases", "$",
      card("LOAD|       2|      1.|      1.|       1"),
      "ENDDATA",
  };
  EXPECT_EQ(t.out, want);
  // The large-field GRID is lost: the deck is incomplete.
  const Lines warn = {UNTR, " " + zek::pad("PARAM   POST    0", 80),
                      " WARNING : GRID*    is LARGE field card - not transfered",
                      " WARNING : *        is LARGE field card - not transfered",
                      " WARNING : The ZEK deck is incomplete :     1 NASTRAN cards that change the model were not translated"};
  // PARAM is reported but harmless, and the two GRID* lines make one lost card, hence the count of
  // 1.
  EXPECT_EQ(warnings(t), warn);
  for (const auto& w : warn) EXPECT_TRUE(has_line(t.con, w.substr(1))) << w;
  // The incomplete-deck warning has to be the last console line, after the summary, where it is
  // not scrolled away.
  EXPECT_EQ(t.con.back(), warn.back().substr(1));
  // The exit status has to tell a calling script about the lost card as well.
  EXPECT_EQ(t.status, zek::EXIT_INCOMPLETE);
  // Three grids, because the refused one is not counted. One load card, because the LOAD line of
  // subcase 2 is written after the loop without passing through SECTN. The final entry is the
  // incomplete-deck warning, which follows the summary on the console.
  EXPECT_EQ(summary(t), (Lines{"NASTRAN -> ZEK translation summary : ", "",
                               "GRID points............     3", "SPC cards .............     1",
                               "CROD elements .........     1", "CBAR elements .........     2",
                               "PROPerty cards ........     1", "MATerial cards ........     1",
                               "LOAD cards ............     1", "", warn.back().substr(1)}));
}
