#include "translator/NASIN.h"

#include <gtest/gtest.h>

#include "common/EDIT.h"
#include "translator/trtest.h"

using namespace zektest;
using trtest::card;
using trtest::text;
using Lines = std::vector<std::string>;

namespace {

const Lines HEAD = {"TITLE  = \"NASTRAN TO ZEK TRANSLATED FILE, ver 7.2\"", "$", "SOL = 1", "VER = 7.2", "$"};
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

TEST_F(Intake, HeadAndCopiedControlLines) {
  auto t = translate(text({"ID TEST,DECK", "SOL 101", "CEND", "$ SPC = 99 is a comment", "TITLE = THREE CASES",
                           "SUBCASE 1", "  SPC=12", "  LOAD = 1", "SPCFORCES = ALL", "SUBCASE 2",
                           "  MPC = 3  SPC = 4", "  SPC = 5", "SUBCASE 3", "  MPC = 6", "begin Bulk",
                           card("GRID|1||0.|0.|0."), "ENDDATA"}));
  EXPECT_TRUE(t.ok);
  EXPECT_TRUE(t.crlf);
  EXPECT_EQ(t.out, join({HEAD, {"SUBCASE 1", "  SPC=12", "SUBCASE 2", "  MPC = 3  SPC = 4", "SUBCASE 3"}, REQUESTS,
                         {"$", "$ Grid points", "$", card("GRID|1||0.|0.|0."), "ENDDATA"}}));
  EXPECT_FALSE(t.errfile);
}

TEST_F(Intake, DeckWithoutBulkData) {
  auto t = translate("SOL 101\nCEND\nSUBCASE 1\n   SPC = 1\n");
  EXPECT_TRUE(t.ok);
  EXPECT_EQ(t.out, join({HEAD, {"SUBCASE 1", "   SPC = 1", "ENDDATA"}}));
  EXPECT_TRUE(has_line(t.con, "NASTRAN -> ZEK translation summary : "));
  EXPECT_FALSE(t.errfile);
}

TEST_F(Intake, BulkOnlyFileGetsAMadeUpHead) {
  const std::string warning = " WARNING : Input file begins with bulk data - deck head made up";
  struct { std::string deck; Lines cards; } cases[] = {
      {"$ an include file\n\n" + card("GRID|1||0.|0.|0.") + "\n" + card("GRID|2||1.|0.|0.") + "\n",
       {card("GRID|1||0.|0.|0."), card("GRID|2||1.|0.|0.")}},
      {"GRID,1,,0.,0.,0.\n", {card("GRID|1||0.|0.|0.")}},
      {"CORD2R* 1               0\n", {"CORD2R* 1               0"}},
  };
  for (const auto& c : cases) {
    std::remove("IN.ZEK");
    auto t = translate(c.deck);
    EXPECT_EQ(Lines(t.out.begin(), t.out.begin() + 17), join({HEAD, REQUESTS})) << c.deck;
    EXPECT_EQ(cards(t), c.cards) << c.deck;
    EXPECT_EQ(t.out.back(), "ENDDATA");
    EXPECT_TRUE(has_line(t.con, warning.substr(1)));
    EXPECT_EQ(t.err, Lines{warning});
  }
  // A first line that is a control entry, or a bulk name with "=", is not
  // bulk data.
  for (const char* deck : {"SPC = 1\nGRID    1\n", "SET 1 = 1,2\nBEGIN BULK\nGRID    1\n"}) {
    std::remove("IN.ZEK");
    auto t = translate(deck);
    EXPECT_FALSE(t.errfile) << deck;
  }
}

TEST_F(Intake, LineCapacity) {
  const int64_t keep = zek::NASMAX;
  zek::NASMAX = 3;
  auto t = translate("BEGIN BULK\nGRID    1\n\nGRID    2\n   \nGRID    3\n");
  EXPECT_TRUE(t.ok);  // blank lines are not counted
  std::remove("IN.ZEK");
  t = translate("BEGIN BULK\nGRID    1\nGRID    2\nGRID    3\nGRID    4\nENDDATA\n");
  zek::NASMAX = keep;
  EXPECT_FALSE(t.ok);
  EXPECT_TRUE(has_line(t.con, "ERROR : Out of capacity, Number of lines > 10,000,000"));
  EXPECT_EQ(t.out, join({HEAD, REQUESTS}));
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
    EXPECT_EQ(cards(t), c.out) << c.what;
    EXPECT_FALSE(t.errfile) << c.what;
  }
}

TEST_F(Continuations, ContinuationsThatStayAloneAreReported) {
  struct Case {
    const char* what;
    Lines in;
    Lines out;
    std::string reported;
  };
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
    ASSERT_TRUE(t.errfile) << c.what;
    EXPECT_EQ(t.err[1], " " + zek::pad(c.reported, 80)) << c.what;
  }
}

TEST_F(Continuations, UnlabelledContinuationAfterACommentBelongsToTheCard) {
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
  auto t = bulk({"", card("SPC1|1|123|1|2"), "      ", card("|7|8"), ""});
  EXPECT_EQ(cards(t), (Lines{card("SPC1|1|123|1|2"), card("+|7|8")}));
}
