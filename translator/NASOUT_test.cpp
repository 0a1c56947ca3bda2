/*
 * Runs small ZEK decks through the translation to NASTRAN and checks the deck written, the console
 * lines, the warnings and the exit status. Each test hands a deck as text, sometimes with console
 * answers, to translate_out and inspects the Translation it returns. The part before BEGIN BULK is
 * taken by head() and compared with lists that join() builds in output order: HEAD, set
 * selections, "$", title, REQUESTS, subcases. The bulk cards are compared separately through
 * cards().
 */
#include "translator/NASOUT.h"

#include <gtest/gtest.h>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "translator/trtest.h"

using trtest::card;
using zek::pad;

namespace {

// Nothing comes between these lines, so index HEAD.size() is the first line after them: a set
// selection if there is one, else the "$" above the title.
const std::vector<std::string> HEAD = {"$", "SOL  24", "TIME 100000", "CEND", "$"};
const std::vector<std::string> REQUESTS = {"$", "DISP   = ALL", "SPCF   = ALL", "FORCE  = ALL",
                                           "STRESS = ALL", "STRAIN = ALL", "$"};

// The version fills five columns, so callers pass " 7.24" with its leading blank.
std::string title(const std::string& ver) { return "TITLE  = \"ZEK TO NASTRAN TRANSLATED FILE, ver " + ver + "\""; }

// The lines before "BEGIN BULK".
std::vector<std::string> head(const trtest::Translation& t) {
  // Without a BEGIN BULK line the whole output comes back.
  std::vector<std::string> v;
  for (const auto& l : t.out) {
    if (l == "BEGIN BULK") break;
    v.push_back(l);
  }
  return v;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Counts occurrences, not lines, so several prompts on one console line all count. Stepping one
// past each match keeps find from returning the same one again.
size_t prompts(const trtest::Translation& t) {
  size_t n = 0;
  for (const auto& l : t.con)
    for (size_t at = 0; (at = l.find("Specify ZEK Bulk Data Version .... ", at)) != std::string::npos; ++at) ++n;
  return n;
}

using Nasout = trtest::TrDir;

TEST_F(Nasout, ControlSectionBecomesCaseControl) {
  // Constraint sets and output requests hold for every subcase, so they
  // stand ahead of the subcases.
  trtest::Translation t = translate_out(trtest::text(
      {"$ control", "TITLE = A PLATE", "SUBCASE 1", "SPC = 1", "SPC 2", "MPC 3", "SUBCASE = 2", "VER 7.24",
       "DISP = ALL", "BEGIN BULK", card("GRID|1"), card("FORCE|1|1||1.|1."), card("FORCE|2|1||1.|1."), "ENDDATA"}));
  // The second SPC entry leaves no line: set 1, named first, stays selected. Each subcase loads
  // the set that bears its own number.
  EXPECT_EQ(head(t), join({HEAD, {"SPC =       1", "MPC =       3", "$", title(" 7.24")}, REQUESTS,
                           {"SUBCASE =       1", "   LOAD =       1", "SUBCASE =       2", "   LOAD =       2"}}));
  EXPECT_EQ(cards(t), (std::vector<std::string>{card("GRID|1"), card("FORCE|1|1||1.|1."), card("FORCE|2|1||1.|1.")}));
  EXPECT_EQ(t.out.back(), "ENDDATA");
  EXPECT_TRUE(t.crlf);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(prompts(t), 0u);
  EXPECT_FALSE(t.errfile);
}

// Every deck opens with VERSION 3.0, so each case also shows that a later entry replaces an
// earlier one. Version 100.00 needs six columns and prints as five asterisks.
TEST_F(Nasout, VersionChoosesTheCardLoop) {
  // GRIDA is renamed from 7.0 on and kept below; the loop of 7.0 on ends
  // its summary with a blank line.
  struct { const char* entry; bool seven; const char* ver; } cases[] = {
      {"VERSION 7.24", true, " 7.24"}, {"VERSION = 7.0", true, " 7.00"}, {"VER 6.5", false, " 6.50"},
      {"VERSION 6.99", false, " 6.99"}, {"VERSION 100.", true, "*****"},
  };
  for (const auto& c : cases) {
    trtest::Translation t = translate_out(trtest::text({"VERSION 3.0", c.entry, "BEGIN BULK", card("GRIDA|1"), "ENDDATA"}));
    EXPECT_EQ(cards(t), std::vector<std::string>{c.seven ? card("GRID|1") : card("GRIDA|1")}) << c.entry;
    EXPECT_EQ(t.con.back() == "", c.seven) << c.entry;
    // No set is selected here, so the title stands right after the "$" that follows HEAD.
    EXPECT_EQ(head(t)[HEAD.size() + 1], title(c.ver)) << c.entry;
  }
}

TEST_F(Nasout, VersionIsAskedForUntilPositive) {
  trtest::Translation t =
      translate_out(trtest::text({"SOL 1", "BEGIN BULK", card("GRIDA|1"), "ENDDATA"}), "0\nabc\n-2.\n\n7.24\n");
  // Zero, text, a negative number and an empty line are each refused, and the fifth answer, 7.24,
  // is taken.
  EXPECT_EQ(prompts(t), 5u);
  EXPECT_EQ(head(t), join({HEAD, {"$", title(" 7.24")}, REQUESTS}));
  EXPECT_EQ(cards(t), std::vector<std::string>{card("GRID|1")});
  EXPECT_EQ(t.status, 0);
  // A VERSION entry of zero asks as well; the first eight characters count.
  t = translate_out(trtest::text({"VERSION 0", "BEGIN BULK", card("GRIDA|1"), "ENDDATA"}), "6.5     99\n");
  EXPECT_EQ(prompts(t), 1u);
  // GRIDA keeps its name because 6.5 was read; the 99 starts in column 9 and is ignored.
  EXPECT_EQ(cards(t), std::vector<std::string>{card("GRIDA|1")});
}

TEST_F(Nasout, CopyPassKeepsEightyColumnsWithoutComments) {
  // Blanks fill the card to column 80, so BEYOND starts in column 81 and must not reach the
  // output.
  const std::string longgrid = card("GRID|1||1.|2.|3.") + std::string(80 - card("GRID|1||1.|2.|3.").size(), ' ') + "BEYOND";
  trtest::Translation t = translate_out(trtest::text(
      {"VERSION 7.2", "BEGIN BULK", "$ bulk comment", card("GRID|2||1.|2.|3.") + " ! a note", longgrid,
       "! a whole comment line", card("CORD2R|1||0.|0.|0.|0.|0.|1."), card("*|1.|0.|0."), "ENDDATA", card("GRID|9"),
       "junk after the end"}));
  // The continuation mark 7 is the place of the CORD2R line in the deck, with the VERSION, BEGIN
  // and comment lines counted. GRID 9 is absent because reading stops at ENDDATA.
  EXPECT_EQ(cards(t), (std::vector<std::string>{card("GRID|2||1.|2.|3."), card("GRID|1||1.|2.|3."),
                                               card("CORD2R|1||0.|0.|0.|0.|0.|1.|*      7"), card("*      7|1.|0.|0.")}));
  EXPECT_TRUE(zektest::has_line(t.out, "$ bulk comment"));
  // The comment line is a blank record: reported, nothing lost.
  EXPECT_EQ(t.err, (std::vector<std::string>{" WARNING : The following ZEK card is not translated : ", std::string(82, ' ')}));
  EXPECT_EQ(t.status, 0);
}

TEST_F(Nasout, DeckWithoutEnddataEndsAsIfItHadOne) {
  // The last line has no line end, yet it must still be read as the continuation of the CBAR. That
  // card is the fourth line, hence the mark 4.
  trtest::Translation t = translate_out("VERSION 7.2\nBEGIN BULK\n" + card("GRID|1") + "\n" + card("CBAR|1|1|1|2") + "\n+       1");
  EXPECT_EQ(cards(t), (std::vector<std::string>{card("GRID|1"), card("CBAR|1|1|1|2|||||+      4"), card("+      4|1")}));
  EXPECT_EQ(t.out.back(), "ENDDATA");
  EXPECT_EQ(t.status, 0);
}

TEST_F(Nasout, IndentedBeginStartsTheBulkData) {
  // As the solver reads it: the first word of the line is BEGIN.
  trtest::Translation t = translate_out(trtest::text({"VERSION 7.2", "  BEGIN BULK", card("SPC1|1|123|1"), "ENDDATA"}));
  EXPECT_EQ(cards(t), std::vector<std::string>{card("SPC1|1|123|1")});
  EXPECT_EQ(head(t), join({HEAD, {"$", title(" 7.20")}, REQUESTS}));
}

TEST_F(Nasout, DeckWithoutBeginEndsWithAnError) {
  trtest::Translation t = translate_out(trtest::text({"VERSION 7.2", "SPC 4", "SUBCASE 3", "ENDDATA"}));
  // Selections and subcases are still written, followed by an empty bulk section; the title and
  // the output requests are left out.
  EXPECT_EQ(t.out, join({HEAD, {"SPC =       4", "SUBCASE =       3", "   LOAD =       3", "BEGIN BULK", "ENDDATA"}}));
  const std::string m = " ERROR : ZEK deck has no BEGIN line - no bulk data translated";
  EXPECT_EQ(t.err, std::vector<std::string>{m});
  // The console copy is looked for without the leading blank that the warnings file has.
  EXPECT_TRUE(zektest::has_line(t.con, m.substr(1)));
  EXPECT_EQ(t.status, zek::EXIT_ERROR);
  EXPECT_EQ(prompts(t), 0u);
}

TEST_F(Nasout, EnforcedDisplacementsJoinTheSelectedSpcSet) {
  // Fields 3 to 8 of DISP hold components 1 to 6. For grid 7 they are blank, 0., .5, blank, -0.
  // and 2.E-3, so only components 3 and 6 give an SPC card; blanks and zeros of either sign give
  // none. Grid 8 has no values and gives no card.
  const std::vector<std::string> bulk = {card("GRID|7"), card("DISP|7||0.|.5||-0.|2.E-3"), card("DISP|8")};
  const std::vector<std::string> spc = {card("SPC|       4|7|       3|.5"), card("SPC|       4|7|       6|2.E-3")};
  trtest::Translation t = translate_out(trtest::text(join({{"VERSION 7.2", "SPC 4", "BEGIN BULK"}, bulk, {"ENDDATA"}})));
  EXPECT_EQ(cards(t), join({{card("GRID|7")}, spc}));
  EXPECT_EQ(head(t)[HEAD.size()], "SPC =       4");
  EXPECT_TRUE(zektest::has_line(t.con, "SPC cards .............     2"));
  // Without an SPC entry the deck selects set 1 for them.
  t = translate_out(trtest::text(join({{"VERSION 6.5", "BEGIN BULK"}, bulk, {"ENDDATA"}})));
  // The selection in the case control and the set number on the cards must agree, or the
  // displacements would not be applied.
  EXPECT_EQ(head(t), join({HEAD, {"SPC =       1", "$", title(" 6.50")}, REQUESTS}));
  EXPECT_EQ(cards(t)[1], card("SPC|       1|7|       3|.5"));
  // A deck without DISP gets no selection of its own.
  t = translate_out(trtest::text({"VERSION 7.2", "BEGIN BULK", card("SPC|1|7|123"), "ENDDATA"}));
  EXPECT_EQ(head(t), join({HEAD, {"$", title(" 7.20")}, REQUESTS}));
  // A component that is not a number: the card is not translated.
  t = translate_out(trtest::zekdeck("7.2", {card("DISP|7||A")}));
  EXPECT_EQ(cards(t), std::vector<std::string>{});
  // A card that could not be translated shows in the status, though the run itself reaches its
  // end.
  EXPECT_EQ(t.status, zek::EXIT_INCOMPLETE);
}

}  // namespace

namespace {

TEST_F(Nasout, DeckBeyondTheLineStoreEndsWithAnError) {
  // The limit is a global shared with the other tests, so it is put back right after each
  // translation, ahead of the checks.
  const int64_t saved = zek::NASMAX;
  zek::NASMAX = 5;
  trtest::Translation t = translate_out(trtest::zekdeck("7.2", {card("GRID|1"), card("GRID|2"), card("GRID|3")}));
  zek::NASMAX = saved;
  EXPECT_EQ(t.status, zek::EXIT_ERROR);
  // The text of the message is fixed and does not follow the lowered limit.
  EXPECT_EQ(t.err, std::vector<std::string>{" ERROR : Out of capacity, Number of lines > 9,999,999"});
  // Six records: the deck, its ENDDATA line included.
  zek::NASMAX = 6;
  t = translate_out(trtest::zekdeck("7.2", {card("GRID|1"), card("GRID|2"), card("GRID|3")}));
  zek::NASMAX = saved;
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(cards(t).size(), 3u);
}

}  // namespace
