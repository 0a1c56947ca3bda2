/*
 * Runs small NASTRAN decks through the whole translation and compares the ZEK deck, console lines,
 * warnings and exit status with what is expected. Intake covers the control section, files that
 * start with bulk data and the line limit; Continuations covers joining continuation lines to
 * their cards. Tests that translate more than once remove IN.ZEK before a further run, so that it
 * starts without that file.
 */
#include "translator/NASIN.h"

#include <gtest/gtest.h>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "translator/trtest.h"

using namespace zektest;
using trtest::card;
using trtest::text;
using Lines = std::vector<std::string>;

namespace {

// NASIN writes these five lines before it reads any input, so they are there even when a run is
// given up.
const Lines HEAD = {"TITLE  = \"NASTRAN TO ZEK TRANSLATED FILE, ver 7.2\"", "$", "SOL = 1", "VER = 7.2", "$"};
// Must match requests() line for line. It is written only when bulk data was found, and control()
// relies on its leading "$" as the end mark.
const Lines REQUESTS = {"$", "FIXOTO = ROT", "$", "DISP  = ALL", "REACT = ALL", "FORCE = ALL", "$",
                        "FEMAP DISP   = ON", "FEMAP FORCE  = ON", "FEMAP STRESS = ON", "$", "BEGIN BULK"};

Lines join(std::initializer_list<Lines> parts) {
  Lines v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// The output lines after "BEGIN BULK", up to "ENDDATA".
Lines body(const trtest::Translation& t) {
  Lines v;
  bool bulk = false;
  for (const auto& l : t.out) {
    if (l == "ENDDATA") break;
    if (bulk) v.push_back(l);
    if (l == "BEGIN BULK") bulk = true;
  }
  return v;
}

}  // namespace

class Intake : public trtest::TrDir {};

// A model the end-of-run checks accept: two grids and a rod.
const Lines MODEL = {card("GRID|1||0.|0.|0."), card("GRID|2||1.|0.|0."), card("CROD|1|1|1|2")};

// The control lines written between the head and the fixed requests.
Lines control(const trtest::Translation& t) {
  Lines v;
  // Starts at index 5, after HEAD, and stops at the "$" that opens REQUESTS; without bulk data it
  // would run on to the end of the output.
  for (size_t k = HEAD.size(); k < t.out.size() && t.out[k] != "$"; ++k) v.push_back(t.out[k]);
  return v;
}

TEST_F(Intake, ControlSectionSelections) {
  struct Case {
    const char* what;
    Lines control;
    Lines want;
    Lines warnings;
  };
  const std::string two_spc =
      " WARNING : SUBCASE       2 selects SPC =       2, SUBCASE       1 SPC =       1 : ZEK takes one SPC set for "
      "all load cases";
  const std::string not_solved =
      " WARNING : The ZEK deck does not solve the NASTRAN deck :     1 case control selections it cannot hold";
  // A subcase left without a selection counts as set 0, which is why the MPC case is refused; the
  // refused decks still carry the set of subcase 1. An initial temperature alone passes, but with
  // a thermal load there are two refusals: one for itself and one for set 6, which no card of
  // MODEL defines.
  const Case cases[] = {
      {"titles and labels are free text",
       {"TITLE = SPC AND MPC ON A ROD", "SUBTITLE = MPC = 2", "LABEL = SPC 3", "SUBCASE 1", "  SPC=12"},
       {"SPC = 12", "SUBCASE 1"}, {}},
      {"selections above the subcases hold in each",
       {"ID TEST,DECK", "SOL 101", "CEND", "$ SPC = 99 is a comment", "SPC = 1", "MPC = 4", "SPCFORCES = ALL",
        "MPCFORCES = ALL", "SUBCASE 1", "SUBCASE 2", "  spc = 1 $ the same", "begin Bulk"},
       {"SPC = 1", "MPC = 4", "SUBCASE 1", "SUBCASE 2"}, {}},
      {"no SUBCASE line: one subcase 1", {"SPC = 3"}, {"SPC = 3", "SUBCASE 1"}, {}},
      {"two SPC sets", {"SUBCASE 1", "SPC = 1", "SUBCASE 2", "SPC = 2"}, {"SPC = 1", "SUBCASE 1", "SUBCASE 2"},
       {two_spc, not_solved}},
      {"a subcase without the SPC of the other",
       {"SUBCASE 1", "MPC = 1", "SUBCASE 2"}, {"MPC = 1", "SUBCASE 1", "SUBCASE 2"},
       {" WARNING : SUBCASE       2 selects MPC =       0, SUBCASE       1 MPC =       1 : ZEK takes one MPC set for "
        "all load cases",
        not_solved}},
      {"an initial temperature without a thermal load", {"TEMP(INIT) = 5", "SUBCASE 1", "SPC = 1"},
       {"SPC = 1", "SUBCASE 1"}, {}},
      {"an initial temperature and a thermal load", {"TEMP(INIT) = 5", "SUBCASE 1", "TEMP(LOAD) = 6"}, {"SUBCASE 1"},
       {" WARNING : SUBCASE       1 selects TEMPERATURE(INITIAL) =       5 : ZEK takes the reference temperature "
        "of the material",
        " WARNING : SUBCASE       1 selects TEMPERATURE =       6 that no TEMP or TEMPD card defines",
        " WARNING : The ZEK deck does not solve the NASTRAN deck :     2 case control selections it cannot hold"}},
      {"results of subcases combined", {"SUBCASE 1", "SUBCOM 2", "SUBSEQ = 1.0"}, {"SUBCASE 1"},
       {" WARNING : SUBCOM combines the results of subcases : ZEK has no such load case", not_solved}},
  };
  for (const auto& c : cases) {
    std::remove("IN.ZEK");
    Lines deck = c.control;
    if (deck.back() != "begin Bulk") deck.push_back("   BEGIN BULK");  // indented: still the bulk data
    auto t = translate(text(join({deck, MODEL})));
    EXPECT_EQ(control(t), c.want) << c.what;
    EXPECT_EQ(t.err, c.warnings) << c.what;
    EXPECT_EQ(t.status, c.warnings.empty() ? zek::EXIT_NORMAL : zek::EXIT_ERROR) << c.what;
    EXPECT_EQ(cards(t), MODEL) << c.what;
  }
}

TEST_F(Intake, DeckWithoutBulkDataIsAnError) {
  // With no BEGIN BULK the control loop runs to the end of the file: nothing is stored, and
  // REQUESTS is absent from the output expected below.
  auto t = translate("SOL 101\nCEND\nSUBCASE 1\n   SPC = 1\n");
  EXPECT_EQ(t.status, zek::EXIT_ERROR);
  EXPECT_EQ(t.out, join({HEAD, {"SPC = 1", "SUBCASE 1", "ENDDATA"}}));
  EXPECT_TRUE(has_line(t.con, "NASTRAN -> ZEK translation summary : "));
  const Lines errors = {" ERROR : No GRID card translated - the ZEK deck has no grid point",
                        " ERROR : No element card translated - the ZEK deck has no element"};
  EXPECT_EQ(t.err, errors);
  // NASEND speaks after the card loop, so its messages close the console output, there without the
  // leading blank.
  EXPECT_EQ(Lines(t.con.end() - 2, t.con.end()), (Lines{errors[0].substr(1), errors[1].substr(1)}));
}

TEST_F(Intake, BulkOnlyFileGetsAMadeUpHead) {
  const std::string warning = " WARNING : Input file begins with bulk data - deck head made up";
  const std::string grdset = zek::pad(card("GRDSET|||||||345"), 80);
  struct Case {
    std::string deck;
    Lines control;
    Lines cards;
    Lines warnings;
  };
  // The comma deck must give the same cards as MODEL, so it covers both the fixed-field layout and
  // the change to capitals. GRDSET and spcadd are on the list of bulk names, so the head is still
  // made up, and each adds one to the count of dropped cards. In the last deck 7 is the only SPC
  // set, so "SPC = 7" is written although no control line selects it.
  const Case cases[] = {
      {"$ an include file\n\n" + text(MODEL), {}, MODEL, {}},
      {"GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\ncrod,1,1,1,2\n", {}, MODEL, {}},
      // A first card without a rewrite: the bulk data all the same.
      {card("GRDSET|||||||345") + "\n" + text(MODEL), {}, MODEL,
       {" WARNING : The following NASTRAN card is not translated : ", " " + grdset,
        " WARNING : The ZEK deck is incomplete :     1 NASTRAN cards that change the model were not translated"}},
      {"spcadd  1       2\n" + text(MODEL), {}, MODEL,
       {" WARNING : The following NASTRAN card is not translated : ", " " + zek::pad(card("SPCADD|1|2"), 80),
        " WARNING : The ZEK deck is incomplete :     1 NASTRAN cards that change the model were not translated"}},
      // The one SPC set of the bulk data is the one selected.
      {text(MODEL) + card("SPC1|7|123|1") + "\n" + card("SPC|7|2|23") + "\n", {"SPC = 7"},
       join({MODEL, {card("SPC1|7|123|1"), card("SPC|7|2|23")}}), {}},
  };
  for (const auto& c : cases) {
    std::remove("IN.ZEK");
    auto t = translate(c.deck);
    EXPECT_EQ(control(t), c.control) << c.deck;
    // The twelve lines of REQUESTS follow the control lines: with one control line they take
    // indices 6 to 17.
    EXPECT_EQ(Lines(t.out.begin() + HEAD.size() + c.control.size(), t.out.begin() + HEAD.size() + c.control.size() + 12),
              REQUESTS)
        << c.deck;
    EXPECT_EQ(cards(t), c.cards) << c.deck;
    EXPECT_EQ(t.out.back(), "ENDDATA");
    EXPECT_TRUE(has_line(t.con, warning.substr(1)));
    EXPECT_EQ(t.err, join({{warning}, c.warnings})) << c.deck;
    // The made-up head is announced by a warning but leaves the status at EXIT_NORMAL; the dropped
    // cards are what raise it to EXIT_INCOMPLETE.
    EXPECT_EQ(t.status, c.warnings.empty() ? zek::EXIT_NORMAL : zek::EXIT_INCOMPLETE) << c.deck;
  }
  // Two SPC sets and nothing to choose between them: refused.
  std::remove("IN.ZEK");
  auto t = translate(text(MODEL) + card("SPC1|1|123|1") + "\n" + card("SPC1|2|123|2") + "\n");
  EXPECT_EQ(t.status, zek::EXIT_ERROR);
  EXPECT_TRUE(has_line(t.con, "WARNING : Bulk data holds 2 SPC sets and no case control selects one"));
  // A first line that is a control entry, or a bulk name with "=", is not
  // bulk data.
  for (const char* deck : {"SPC = 1\nGRID    1\n", "SET 1 = 1,2\nBEGIN BULK\nGRID    1\n"}) {
    std::remove("IN.ZEK");
    t = translate(deck);
    EXPECT_FALSE(has_line(t.con, warning.substr(1))) << deck;
  }
}

TEST_F(Intake, LineCapacity) {
  const int64_t keep = zek::NASMAX;
  zek::NASMAX = 4;
  // Four cards and two blank lines against a limit of 4: the check is made before a line is added,
  // so exactly four still fit.
  auto t = translate(text({"BEGIN BULK", MODEL[0], "", MODEL[1], "   ", MODEL[2], card("PROD|1|1|1.")}));
  EXPECT_EQ(t.status, zek::EXIT_NORMAL);  // blank lines are not counted
  std::remove("IN.ZEK");
  // The fifth card exceeds the limit. The run ends while lines are being stored, before any
  // control line is written, so the output stops at HEAD; the message names 10,000,000 whatever
  // NASMAX holds.
  t = translate(text({"BEGIN BULK", MODEL[0], MODEL[1], MODEL[2], card("PROD|1|1|1."), card("MAT1|1|1.")}));
  zek::NASMAX = keep;
  EXPECT_EQ(t.status, zek::EXIT_ERROR);
  EXPECT_TRUE(has_line(t.con, "ERROR : Out of capacity, Number of lines > 10,000,000"));
  EXPECT_EQ(t.out, HEAD);
  EXPECT_FALSE(t.errfile);
}

class Continuations : public trtest::TrDir {
 protected:
  trtest::Translation bulk(const Lines& lines) { return translate(text(join({{"BEGIN BULK"}, lines}))); }
  static std::string g(int n) { return card("GRID|" + std::to_string(n)); }
};

TEST_F(Continuations, LabelledContinuationsFindTheirCards) {
  struct Case {
    const char* what;
    Lines in;
    Lines out;
  };
  const Case cases[] = {
      {"continuation far after its card",
       {g(1), card("SPC1|1|123|1|2|||||+C1"), g(2), g(3), g(4), card("+C1|7|8"), g(5)},
       {g(1), card("SPC1|1|123|1|2"), card("+|7|8"), g(2), g(3), g(4), g(5)}},
      {"continuation before its card",
       {g(1), card("+C1|7|8"), g(2), g(3), card("SPC1|1|123|1|2|||||+C1"), g(4)},
       {g(1), g(2), g(3), card("SPC1|1|123|1|2"), card("+|7|8"), g(4)}},
      {"the card before the continuation wins",
       {card("SPC1|1|123|1|2|||||+X"), card("+X|9"), card("SPC1|2|123|1|2|||||+X"), g(3)},
       {card("SPC1|1|123|1|2"), card("+|9"), card("SPC1|2|123|1|2"), g(3)}},
      {"a chain in reverse order",
       {card("+B2|30|31"), card("+B1|20|21|||||||+B2"), card("SPC1|1|123|1|2|||||+B1")},
       {card("SPC1|1|123|1|2"), card("+|20|21"), card("+|30|31")}},
      {"a label that no line carries is cleared",
       {card("GRID|1||||||||+NONE"), g(2)},
       {card("GRID|1"), g(2)}},
      {"a large-field label matches a small-field mark",
       {card("CORD2R|1|0|0.|0.|0.|0.|0.|1.|+L1"), card("*L1|1.|0.|0.")},
       {card("CORD2R|1|0|0.|0.|0.|0.|0.|1."), card("*|1.|0.|0.")}},
      {"the last line keeps its mark", {g(1), card("GRID|2||||||||+G9")}, {g(1), card("GRID|2||||||||+G9")}},
      {"an unlabelled continuation", {card("SPC1|1|123|1|2"), card("|7|8"), card("+|9")},
       {card("SPC1|1|123|1|2"), card("+|7|8"), card("+|9")}},
      {"an unlabelled continuation follows a labelled one that moves",
       {card("SPC1|1|123|1|2|||||+C1"), g(1), card("+C1|7|8"), card("|9|10"), g(2)},
       {card("SPC1|1|123|1|2"), card("+|7|8"), card("+|9|10"), g(1), g(2)}},
  };
  for (const auto& c : cases) {
    std::remove("IN.ZEK");
    auto t = bulk(c.in);
    // None of these decks has an element, so each run ends on an error anyway; cards and warnings
    // are compared, not the status.
    EXPECT_EQ(cards(t), c.out) << c.what;
    EXPECT_EQ(warnings(t), Lines{}) << c.what;
  }
}

TEST_F(Continuations, ContinuationsThatStayAloneAreReported) {
  struct Case {
    const char* what;
    Lines in;
    Lines out;
    std::string reported;
  };
  // Of two lines with the same label the earlier one is taken and the other is reported under its
  // own label. The continuation of a GRID does find its card and loses its label, but is then
  // reported as a bare "+". A blank name also becomes "+" on storing, and with no card before it
  // there is nothing to join.
  const Case cases[] = {
      {"two continuations for one card", {card("SPC1|1|123|1||||||+X"), card("+X|7"), card("+X|8")},
       {card("SPC1|1|123|1"), card("+|7")}, card("+X|8")},
      {"a continuation without a card", {g(1), card("+Z9|5")}, {g(1)}, card("+Z9|5")},
      {"the continuation of a GRID", {card("GRID|1||||||||+G1"), g(2), card("+G1|9")},
       {card("GRID|1||||||||+"), g(2)}, card("+|9")},
      {"a first line that is a continuation", {card("|5|6"), g(1)}, {g(1)}, card("+|5|6")},
  };
  for (const auto& c : cases) {
    std::remove("IN.ZEK");
    auto t = bulk(c.in);
    EXPECT_EQ(cards(t), c.out) << c.what;
    EXPECT_TRUE(has_line(t.con, zek::pad(c.reported, 80))) << c.what;
    // Stops here when there is no warnings file, as the next check indexes its second entry, the
    // card behind a leading blank.
    ASSERT_TRUE(t.errfile) << c.what;
    EXPECT_EQ(warnings(t)[1], " " + zek::pad(c.reported, 80)) << c.what;
  }
}

TEST_F(Continuations, UnlabelledContinuationAfterACommentBelongsToTheCard) {
  // The fourth line finds the first as its last card, but two comments lie between, so both get
  // the same made-up label and the continuation moves up ahead of the notes.
  auto t = bulk({card("SPC1|1|123|1|2"), "$ a note", "$ another", card("|7|8"), g(1), "$ x", card("|9")});
  EXPECT_EQ(body(t), (Lines{"$", "$ Boundary constraints", "$", card("SPC1|1|123|1|2"), card("+|7|8"), "$ a note",
                            "$ another", "$", "$ Grid points", "$", card("GRID|1||||||||+"), "$ x"}));
  // The GRID's own continuation is still reported as a line of its own.
  EXPECT_TRUE(has_line(t.con, zek::pad("+       9", 80)));
  // With no card before the comment the line stays where it is.
  std::remove("IN.ZEK");
  t = bulk({"$ only a comment", card("|7|8"), g(1)});
  EXPECT_EQ(body(t), (Lines{"$ only a comment", "$", "$ Grid points", "$", g(1)}));
  EXPECT_TRUE(has_line(t.con, zek::pad(card("+|7|8"), 80)));
}

TEST_F(Continuations, BlankLinesLeaveNoTrace) {
  // A stored blank line would have a blank name and so pass for a continuation; dropped, it leaves
  // the |7|8 line directly after its card.
  auto t = bulk({"", card("SPC1|1|123|1|2"), "      ", card("|7|8"), ""});
  EXPECT_EQ(cards(t), (Lines{card("SPC1|1|123|1|2"), card("+|7|8")}));
}
