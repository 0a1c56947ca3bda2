/*
 * Checks the bulk-data reader in three layers: the decoding of one field, the compare and sort of
 * the line keys, and whole decks read from text. The first two call decode_field, CMPCRD and
 * SRTCRD directly and compare with strtod and std::sort. The deck tests build a deck from card
 * strings, run it through rundeck or run, and look at the status, the console, the listing and the
 * counts in MOD. Where the card file matters, a callback given to rundeck calls GETCRD through
 * getcrd, which copies the shared CRD record before the next call overwrites it.
 */
#include "common/CARDS.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "deck/BDCSORT.h"
#include "tests/support/testdeck.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <tuple>


using namespace zek;
using namespace zektest;

namespace {

// ---------------------------------------------------------------- fields

TEST(BdcField, NumbersBlanksAndKeywords) {
  // A decimal point makes a number real and its absence makes it an integer, so "5." is kind 0 and
  // "+5" is kind -1. The exponent may have a letter or just a sign: "1.5+3" is 1.5 times 10**3, or
  // 1500. An exponent too small for a double gives 0.0 and is still accepted.
  struct Case {
    const char* text;
    int kind;
    double value;
  } cases[] = {
      {"1.", 0, 1.0},          {"1", -1, 1.0},           {"1.5+3", 0, 1500.0},      {"2.0-4", 0, 0.0002},
      {"-1.5E+2", 0, -150.0},  {"1.D2", 0, 100.0},       {"2.5q-1", 0, 0.25},       {"-.5", 0, -0.5},
      {"+5", -1, 5.0},         {"5.", 0, 5.0},           {"  12    ", -1, 12.0},    {"        ", -2, 0.0},
      {"1.E-999", 0, 0.0},     {"-2147483648", -1, -2147483648.0},               {"2147483647", -1, 2147483647.0},
      {"T", 4, 0.0},           {"TH", 1, 0.0},           {"THRU", 1, 0.0},          {"S", 11, 0.0},
      {"E", 6, 0.0},           {"A", 8, 0.0},            {"ALL", 2, 0.0},           {"B", 5, 0.0},
      {"N", 7, 0.0},           {"LAM", 12, 0.0},         {"STRE", 10, 0.0},         {"STRA", 11, 0.0},
      {"END", 3, 0.0},         {"SYM", 9, 0.0},          {"BOTTOM", 5, 0.0},
      // Sixteen columns: the number in either half or across them.
      {"        12345678", -1, 12345678.0},             {"       1.5      ", 0, 1.5},
      {"               7", -1, 7.0},                    {"-2.5E+3         ", 0, -2500.0},
      {"                ", -2, 0.0},                    {"      THRU      ", 1, 0.0},
  };
  for (const Case& c : cases) {
    // No case expects 99 or -1.0, so an output that decode_field leaves unset fails the
    // comparison.
    int32_t kind = 99;
    double v = -1.0;
    ASSERT_TRUE(decode_field(c.text, kind, v)) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
}

TEST(BdcField, UnreadableTexts) {
  // An exponent needs a decimal point before it, so "1E5" is refused while "1.E5" would read.
  // Integers stop at the 32-bit limits, one step inside the two ten-digit numbers here. "\xa0" and
  // "1" are separate literals because a hex escape would otherwise take the digit in as part of
  // itself.
  for (const char* t : {"ABC", "THROUGH", "1.5.2", "1.5E", "1.5E+", "2147483648", "-2147483649", "1E5", "1. 5", "+",
                        ".", "+.", "1.E999", "12X", "1-", "1.5e3.0", "1 2", "ALLX", "-", "12 !", " 1 !    ",
                        "1.5 /   ", "       1 !      ", "1.      !       ", "7\x01", "7 \x01", "\xa0" "1", "1\xa0"}) {
    int32_t kind;
    double v;
    EXPECT_FALSE(decode_field(t, kind, v)) << t;
  }
}

// A real reads as the correctly rounded double, bit for bit, whichever way
// it is converted: the short exact forms, mantissas past 2**53, powers of
// ten past 1E22, subnormals, signed zeros and a random mix of all of them.
TEST(BdcField, RealsRoundAsTheFullConversion) {
  // Rewrites a card number as C spells it, converts that with strtod and requires decode_field to
  // give the same double. The text must hold a decimal point, since kind 0 is expected.
  auto same_as_strtod = [](const std::string& text) {
    std::string c = text;  // the C form of the same number
    for (char& ch : c)
      if (ch == 'D' || ch == 'd' || ch == 'Q' || ch == 'q') ch = 'e';
    // The search starts at position 1 to pass over the sign of the number itself. A later sign
    // without a letter before it gets one: "1.5-320" becomes "1.5e-320", while "1.E-22" stays as
    // it is.
    if (const size_t s = c.find_first_of("+-", 1); s != std::string::npos && c[s - 1] != 'e' && c[s - 1] != 'E')
      c.insert(s, "e");
    const double want = std::strtod(c.c_str(), nullptr);
    int32_t kind = 99;
    double got = -1.0;
    ASSERT_TRUE(decode_field(text, kind, got)) << text;
    EXPECT_EQ(kind, 0) << text;
    // The bytes are compared because == would take -0.0 and 0.0 as equal.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << " " << got << " " << want;
  };
  for (const char* t : {"0.1", "-0.", "+0.0", "-0.E5", "0.E999", "7.85E-9", "133333.3", "3.6053E9", "9007199254740992.",
                        "9007199254740993.", "900719925474099.3", "18014398509481985.", "1.E22", "1.E23", "1.E-22",
                        "1.E-23", "123456789.E-22", ".0000000000000001", "1.7976931348623157E308", "4.9E-324",
                        "2.2250738585072011E-308", "1.5-320", "99999999999999999.", "0.30000000000000004",
                        "6440186562.48137284", "435536459200684905.E16", "905097784227635032.E-18"})
    same_as_strtod(t);
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(11);
  for (int n = 0; n < 20000; ++n) {
    std::string t;
    if (rng() % 3 == 0) t += rng() % 2 ? '-' : '+';
    // One to nineteen digits, so the mantissas fall on both sides of 2**53, which has sixteen
    // digits.
    const int nd = 1 + static_cast<int>(rng() % 19);
    // The point may fall before the first digit (0) or after the last (nd). The loop below never
    // reaches nd, so that case is added after it; without the point the text would be an integer.
    const int point = static_cast<int>(rng() % (nd + 1));
    for (int d = 0; d < nd; ++d) {
      if (d == point) t += '.';
      t += static_cast<char>('0' + rng() % 10);
    }
    if (point == nd) t += '.';
    if (rng() % 2) {
      static const char* letters[] = {"E", "D", "e", "Q", ""};
      const char* l = letters[rng() % 5];
      t += l;
      const int e = static_cast<int>(rng() % 61) - 30;
      // With no exponent letter the sign has to be there to part the exponent from the mantissa:
      // "1.5" and 7 must give "1.5+7", not "1.57". After a letter a plus sign is optional and is
      // written about half the time.
      t += e < 0 ? "-" : (*l == '\0' || rng() % 2) ? "+" : "";
      t += std::to_string(std::abs(e));
    }
    same_as_strtod(t);
  }
}

// ---------------------------------------------------------------- sort

TEST(BdcSort, CompareKeyByKey) {
  int r = -1;
  // Equal keys give 1, because the result means A >= B and not A > B.
  CMPCRD(r, 3, 5, 1, 0, 3, 5, 1, 0);
  EXPECT_EQ(r, 1);
  // The first three parts are equal, so the continuation number decides: 0 is below 1.
  CMPCRD(r, 3, 5, 1, 0, 3, 5, 1, 1);
  EXPECT_EQ(r, 0);
  // Taken as a wrapped 32-bit difference, INT_MIN - INT_MAX would be 1 and put A above B.
  CMPCRD(r, 3, INT_MIN, 1, 0, 3, INT_MAX, 1, 0);  // no overflow of a difference
  EXPECT_EQ(r, 0);
  CMPCRD(r, 3, INT_MAX, 1, 0, 3, INT_MIN, 1, 0);
  EXPECT_EQ(r, 1);
  // The type is compared first: 4 against 3 settles it although the other parts of A are smaller
  // or equal to those of B.
  CMPCRD(r, 4, 0, 1, 0, 3, 9, 9, 9);
  EXPECT_EQ(r, 1);
}

TEST(BdcSort, SortsFiveArraysTogether) {
  // Random lines, lines in key order already (a preprocessor's deck), in
  // reverse, and in order but for one line at the end or at the start; card
  // types of a few small codes or spread over the whole integer range.
  enum Layout { RANDOM, SORTED, REVERSED, LAST_FIRST, FIRST_LAST };
  std::mt19937 rng(7);
  for (bool wide : {false, true})
  for (Layout layout : {RANDOM, SORTED, REVERSED, LAST_FIRST, FIRST_LAST})
    for (int n : {1, 2, 3, 17, 1000, 20000}) {
      // The tuple holds the parts in the order of the sort key, so the built-in tuple comparison
      // ranks lines as SRTCRD must.
      std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> keys;
      for (int i = 0; i < n; ++i) {
        const int pick = static_cast<int>(rng() % 7);
        // About two in seven numbers are an integer limit; the rest lie in -25..24, so that many
        // lines share a type and number and the later parts of the key have to decide.
        const int32_t id = pick == 0 ? INT_MIN : pick == 1 ? INT_MAX : static_cast<int32_t>(rng() % 50) - 25;
        const int32_t type = wide ? std::array<int32_t, 3>{INT_MIN, 0, INT_MAX}[rng() % 3] : 1 + static_cast<int>(rng() % 5);
        // The first-line index i + 1 differs for each line. No two keys are equal, so there is
        // just one right order and the sort need not be stable.
        keys.emplace_back(type, id, i + 1, static_cast<int32_t>(rng() % 3));
      }
      if (layout != RANDOM) std::sort(keys.begin(), keys.end());
      if (layout == REVERSED) std::reverse(keys.begin(), keys.end());
      // Moves the greatest key to the front: 1 2 3 becomes 3 1 2. The next layout moves the
      // smallest to the end, giving 2 3 1. With one line both leave it in place.
      if (layout == LAST_FIRST) std::rotate(keys.begin(), keys.end() - 1, keys.end());
      if (layout == FIRST_LAST) std::rotate(keys.begin(), keys.begin() + 1, keys.end());
      // The stack gets exactly n integers, the least that SRTCRD is promised.
      std::vector<int32_t> ord(n), typ(n), id(n), frst(n), cont(n), stack(n);
      std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> want;
      for (int i = 0; i < n; ++i) {
        // The line's position before the sort travels with it. It is no part of the key, so a
        // wrong value afterwards shows that the arrays were not moved together.
        ord[i] = i + 1;
        std::tie(typ[i], id[i], frst[i], cont[i]) = keys[i];
        want.emplace_back(typ[i], id[i], frst[i], cont[i], ord[i]);
      }
      std::sort(want.begin(), want.end());
      SRTCRD(n, stack.data(), ord.data(), typ.data(), id.data(), frst.data(), cont.data());
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(std::make_tuple(typ[i], id[i], frst[i], cont[i], ord[i]), want[i]) << layout << " " << n << " " << i;
    }
}

// ---------------------------------------------------------------- decks

class Bdc : public RunDir {};

const std::string MODEL = card({"GRID", "1"}) + card({"CROD", "1", "1", "1", "1"});

std::string abort_line(const char* text) { return cat("PROCESS ABORTED : ", text); }

TEST_F(Bdc, DeckWithoutVersionStopsBeforeTheBulkData) {
  // XYZ is an unknown card on purpose: it would be reported as unregular if the bulk data were
  // checked before the missing version stops the run.
  write("NOVER.DAT", "SOLUTION 1\nBEGIN BULK\nXYZ\n" + MODEL + "ENDDATA\n");
  RunResult r = run({"NOVER.DAT"});
  EXPECT_NE(r.status, 0);
  auto con = shown(r.console);
  auto lst = shown(read("NOVER.REZ"));
  for (const auto* lines : {&con, &lst}) {
    int k = find_line(*lines, "PROCESS ABORTED");
    // The line before the message is read too, so k must be at least 1.
    ASSERT_GE(k, 1);
    EXPECT_EQ((*lines)[k - 1], "");
    EXPECT_EQ((*lines)[k], abort_line("ZEK Bulk Data Deck version is not specified."));
    // The 18 blanks are the length of "PROCESS ABORTED : ", which lines the second line up under
    // the text of the first.
    EXPECT_EQ((*lines)[k + 1], std::string(18, ' ') + "Specify version by VERSION Executive command.");
    EXPECT_EQ((*lines)[k + 2], "");
    EXPECT_EQ(find_line(*lines, "Unregular"), -1);
  }
  // The stopped run leaves no card file or other work file beside the deck and its listing.
  EXPECT_EQ(files(), (std::vector<std::string>{"NOVER.DAT", "NOVER.REZ"}));
}

TEST_F(Bdc, VersionLimits) {
  // The highest version accepted here is 7.28, and 7.29 is already refused; 0.0 passes as well.
  // The refused 150.0 shows the exponent form used for a number too large for the short one.
  struct Case {
    double version;
    const char* shown;  // nullptr: accepted
  } cases[] = {{7.29, " 7.29"}, {7.28, nullptr}, {0.0, nullptr}, {7.3, " 7.30"}, {150.0, " 1.50000E+02"}};
  for (const Case& c : cases) {
    DeckRun r = rundeck(vdeck(c.version, MODEL), {ctl(c.version)});
    if (c.shown) {
      EXPECT_NE(r.status, 0) << c.version;
      int k = find_line(r.lst, "PROCESS ABORTED");
      ASSERT_GE(k, 0) << c.version;
      EXPECT_EQ(r.lst[k], abort_line(cat("ZEK Bulk Data Deck version is defined as ", c.shown).c_str()));
      EXPECT_EQ(r.lst[k + 1], std::string(18, ' ') + "Updated ZEK software version is required for run.");
      EXPECT_TRUE(has_line(r.con, r.lst[k]));
    } else {
      EXPECT_EQ(r.status, 0) << c.version;
      EXPECT_EQ(find_line(r.con, "ERROR"), -1) << c.version;
    }
  }
}

// Reads the card file from the start and keeps what each GETCRD left.
struct Got {
  // NEXT is the type of the card that follows, 0 while lines of the same card remain, and -1 when
  // no card follows. IREC is the number of card-file lines passed so far.
  int itype, next, irec;
  std::vector<int32_t> kind;  // IFLD[1..40]
  std::vector<double> val;    // RFLD[1..40]
};
Got getcrd(int nread) {
  Got g{};
  GETCRD(nread, g.itype, g.next);
  g.irec = CRD.IREC;
  // CRD counts fields from 1 and these vectors from 0, so kind[k] and val[k] belong to field k +
  // 1.
  g.kind.assign(CRD.IFLD + 1, CRD.IFLD + 41);
  g.val.assign(CRD.RFLD + 1, CRD.RFLD + 41);
  return g;
}

TEST_F(Bdc, CardFileInRegistryOrderWithSmallLargeAndContinuedLines) {
  // The cards are given out of type order, with CROD (34) first and GRID 2 before GRID 1. They
  // must come back as GRID 1, 2, 3, then types 16, 33 and 34.
  const std::string bulk = card({"CROD", "12", "1", "1", "2"}) +
                           "GRID*   2                               1.5             2.5\n"
                           "*       3.5\n" +
                           card({"GRID", "1", "", "0.", "-1.5+3", "T"}) + card({"+", "12345", "7"}) +
                           card({"MAT1", "1", "2.1E5", "", "0.3"}) + card({"PROD", "1", "1", "2."}) +
                           "GRID*   3\n" + card({"+", "4."});
  std::vector<Got> got;
  DeckRun r = rundeck(deck("", bulk), {ctl(7.24), [&] {
                        // An argument of 0 reads a whole card and 1 reads a single line. Six cards
                        // are in the file, so the seventh call meets its end.
                        for (int k = 0; k < 7; ++k) got.push_back(getcrd(k == 4 ? 1 : 0));
                      }});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(got.size(), 7u);
  // GRID 1: a small line and its small continuation, 16 fields.
  EXPECT_EQ(got[0].itype, 3);
  EXPECT_EQ(got[0].next, 3);
  EXPECT_EQ(got[0].irec, 2);
  EXPECT_EQ(std::vector<int32_t>(got[0].kind.begin(), got[0].kind.begin() + 11),
            (std::vector<int32_t>{-1, -2, 0, 0, 4, -2, -2, -2, -1, -1, -2}));
  EXPECT_DOUBLE_EQ(got[0].val[3], -1500.0);
  EXPECT_DOUBLE_EQ(got[0].val[8], 12345.0);
  EXPECT_DOUBLE_EQ(got[0].val[9], 7.0);
  for (int k = 16; k < 40; ++k) EXPECT_EQ(got[0].kind[k], -2) << k;
  // GRID 2: a large line and its "*" line make one line of the small
  // layout.
  EXPECT_EQ(got[1].itype, 3);
  EXPECT_EQ(got[1].next, 3);
  EXPECT_EQ(got[1].irec, 3);
  EXPECT_EQ(std::vector<int32_t>(got[1].kind.begin(), got[1].kind.begin() + 9),
            (std::vector<int32_t>{-1, -2, 0, 0, 0, -2, -2, -2, -2}));
  EXPECT_DOUBLE_EQ(got[1].val[0], 2.0);
  EXPECT_DOUBLE_EQ(got[1].val[2], 1.5);
  EXPECT_DOUBLE_EQ(got[1].val[3], 2.5);
  EXPECT_DOUBLE_EQ(got[1].val[4], 3.5);
  // GRID 3: a large first line without its second half (fields 5-8 blank)
  // and a small continuation, 8 + 8 fields.
  EXPECT_EQ(got[2].itype, 3);
  EXPECT_EQ(got[2].next, 16);
  // Two lines for GRID 1, one for GRID 2 and two for GRID 3 make 5.
  EXPECT_EQ(got[2].irec, 5);
  EXPECT_EQ(got[2].kind[4], -2);
  EXPECT_DOUBLE_EQ(got[2].val[8], 4.0);
  EXPECT_EQ(got[2].kind[8], 0);
  EXPECT_EQ(got[2].kind[15], -2);
  // MAT1, PROD (one line asked), CROD, then the end of the file.
  EXPECT_EQ(got[3].itype, 16);
  EXPECT_EQ(got[3].next, 33);
  EXPECT_EQ(std::vector<int32_t>(got[3].kind.begin(), got[3].kind.begin() + 4), (std::vector<int32_t>{-1, 0, -2, 0}));
  EXPECT_DOUBLE_EQ(got[3].val[1], 2.1E5);
  EXPECT_EQ(got[4].itype, 33);
  EXPECT_EQ(got[4].next, 34);
  EXPECT_EQ(got[5].itype, 34);
  EXPECT_EQ(got[5].next, -1);
  EXPECT_DOUBLE_EQ(got[5].val[0], 12.0);
  EXPECT_EQ(got[5].irec, 8);
  EXPECT_EQ(got[6].itype, -1);
  EXPECT_EQ(got[6].next, -1);
  EXPECT_EQ(got[6].irec, 9);
  EXPECT_EQ(got[6].kind[0], -2);
}

TEST_F(Bdc, GetcrdReadsWholeCardsUpToFortyFieldsAndListCardsLineByLine) {
  std::string set = card({"SET", "5", "1", "2", "3", "4", "5", "6", "7"});
  for (int k = 0; k < 6; ++k) set += card({"+", "8", "9", "10", "11", "12", "13", "14", std::to_string(100 + k)});
  const std::string bulk = set + card({"GRID", "1", "", "1."}) + card({"+", "2."}) + card({"+", "3."}) +
                           card({"CROD", "1", "1", "1", "1"});
  std::vector<Got> got;
  DeckRun r = rundeck(deck("", bulk), {ctl(7.24), [&] {
                        got.push_back(getcrd(0));  // SET, 56 fields: 40 kept
                        got.push_back(getcrd(0));  // GRID, 3 lines
                        // Setting the record counter to zero makes the next GETCRD start again at
                        // the first line of the card file.
                        CRD.IREC = 0;
                        for (int k = 0; k < 7; ++k) got.push_back(getcrd(1));
                        got.push_back(getcrd(2));
                      }});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(got[0].itype, 1);
  EXPECT_EQ(got[0].next, 3);
  // All seven lines of the SET are passed even though only 40 of its fields are kept, so the next
  // call starts on the GRID.
  EXPECT_EQ(got[0].irec, 7);
  EXPECT_DOUBLE_EQ(got[0].val[39], 103.0);  // field 40 is the last of line 5
  EXPECT_EQ(got[1].itype, 3);
  EXPECT_EQ(got[1].irec, 10);
  EXPECT_DOUBLE_EQ(got[1].val[16], 3.0);
  EXPECT_EQ(got[1].kind[23], -2);
  for (int k = 24; k < 40; ++k) {
    EXPECT_EQ(got[1].kind[k], -2);
    EXPECT_EQ(got[1].val[k], 0.0);  // nothing left of the SET before it
  }
  // Line by line: NEXT 0 until the last line of the card.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(got[2 + k].itype, 1);
    EXPECT_EQ(got[2 + k].next, 0);
    EXPECT_EQ(got[2 + k].irec, k + 1);
  }
  // Call 7 holds the sixth line of the SET, whose last field is 100 + 4.
  EXPECT_DOUBLE_EQ(got[7].val[7], 104.0);
  EXPECT_EQ(got[8].next, 3);
  EXPECT_DOUBLE_EQ(got[8].val[7], 105.0);
  EXPECT_EQ(got[8].kind[8], -2);
  // NREAD 2 on the GRID card stops after two of its three lines.
  EXPECT_EQ(got[9].next, 0);
  // Seven SET lines and two GRID lines have been read.
  EXPECT_EQ(got[9].irec, 9);
  EXPECT_DOUBLE_EQ(got[9].val[8], 2.0);
}

TEST_F(Bdc, OldVersionsReadNineSmallFields) {
  // The "7." is the ninth field after the name. Version 6.9 reads it, while version 7.0 leaves it
  // out and the field stays blank; the "0" in field 8 reads as an integer under both.
  const std::string grid = card({"GRID", "1", "", "1.", "2.", "3.", "", "", "0", "7."});
  for (double version : {6.9, 7.0}) {
    Got g{};
    DeckRun r = rundeck(vdeck(version, grid + card({"CROD", "1", "1", "1", "1"})), {ctl(version), [&] { g = getcrd(0); }});
    ASSERT_EQ(r.status, 0);
    if (version < 7.0) {
      EXPECT_EQ(g.kind[8], 0);
      EXPECT_DOUBLE_EQ(g.val[8], 7.0);
    } else {
      EXPECT_EQ(g.kind[8], -2);
    }
    EXPECT_EQ(g.kind[7], -1);
  }
}

TEST_F(Bdc, EveryUnregularLineIsReportedAndTheRunAborts) {
  const std::string bulk = card({"+", "1"}) +                         // line 3: nothing before it
                           card({"GRID", "1"}) +                      // 4
                           card({"XYZ", "1"}) +                       // 5: unknown card
                           card({"GRID", "2", "ABC"}) +               // 6: unreadable field
                           card({"GRID", "3", "", "THROUGH"}) +       // 7
                           card({"CROD", "1.E10", "1", "1", "1"}) +   // 8: number too big for an ID
                           "GRID*   99999999999\n" +                 // 9: nor an integer
                           "\n" +                                     // 10: blank name
                           "!GRID   4\n" +                            // 11: blank after "!"
                           card({"GRID", "4"});                       // 12
  // The deck is named here because the abort message must name the listing that goes with it,
  // MYRUN.REZ.
  DeckRun r = rundeck(deck("", bulk), {ctl(7.24), {}, MAXWRD_STD, false, "MYRUN.DAT"});
  EXPECT_NE(r.status, 0);
  for (int line : {3, 5, 6, 7, 8, 9, 10, 11}) {
    const std::string msg = cat("ERROR : Unregular Bulk Data Entry at line :", fI(line, 8));
    EXPECT_EQ(count_lines(r.lst, msg), 1) << line;
    EXPECT_EQ(count_lines(r.con, msg), 1) << line;
  }
  EXPECT_EQ(find_line(r.lst, "Unregular Bulk Data Entry at line :       4"), -1);
  int k = find_line(r.lst, "line :       6");
  EXPECT_EQ(r.lst[k + 1], pad("GRID    2       ABC", 80));
  k = find_line(r.lst, "PROCESS ABORTED");
  ASSERT_GE(k, 0);
  EXPECT_EQ(r.lst[k], abort_line("Bulk Data Deck has unregular entities."));
  EXPECT_EQ(r.lst[k + 1], std::string(18, ' ') + "Review MYRUN.REZ file and correct input.");
  EXPECT_TRUE(has_line(r.con, r.lst[k + 1]));
  EXPECT_EQ(find_line(r.lst, "Z E K - version"), -1);
}

TEST_F(Bdc, ForbiddenContinuationIsCountedAndReadingGoesOn) {
  const std::string bulk = MODEL + card({"TEMP", "1", "1", "20."}) + card({"+", "2", "30."}) + card({"QQQ"});
  DeckRun r = rundeck(deck("", bulk), {ctl(7.24, 1)});
  EXPECT_NE(r.status, 0);
  int k = find_line(r.lst, "not allowed");
  ASSERT_GE(k, 0);
  EXPECT_EQ(r.lst[k], "ERROR : TEMP    card is not allowed to has a continuation card.");
  EXPECT_EQ(r.lst[k + 1], "        Input line :       6");
  EXPECT_EQ(r.lst[k + 2], "");
  EXPECT_TRUE(has_line(r.con, r.lst[k]));
  EXPECT_TRUE(has_line(r.lst, "ERROR : Unregular Bulk Data Entry at line :       7"));
  EXPECT_GE(find_line(r.lst, "PROCESS ABORTED"), 0);
}

TEST_F(Bdc, CardsLongerThanFortyItemsAreErrors) {
  std::string small = card({"GRID", "2"});
  for (int k = 0; k < 5; ++k) small += card({"+", "1."});  // sixth line: 48 items
  std::string large = "GRID*   3\n";
  for (int k = 0; k < 10; ++k) large += "*       1.\n";  // eleventh line: 44 items
  DeckRun r = rundeck(deck("", MODEL + small + large), {ctl(7.24)});
  EXPECT_NE(r.status, 0);
  for (int line : {10, 21}) {
    int k = find_line(r.lst, cat("permited (40). Input No :", fI(line, 8)));
    ASSERT_GE(k, 1) << line;
    EXPECT_EQ(r.lst[k - 1], "ERROR : Total number of input data larger than");
    EXPECT_EQ(r.lst[k], cat("        permited (40). Input No :", fI(line, 8)));
    EXPECT_TRUE(has_line(r.con, r.lst[k]));
  }
  EXPECT_EQ(count_lines(r.lst, "ERROR : Total number of input data larger than"), 2);
  EXPECT_GE(find_line(r.lst, "PROCESS ABORTED"), 0);

  // At the limit, and a list card far beyond it, the deck reads cleanly.
  std::string set = card({"SET", "1", "1"});
  // Ten lines of eight fields make 80, twice the limit that holds for other cards.
  for (int k = 0; k < 9; ++k) set += card({"+", "2"});
  std::string full = "GRID*   3\n";
  // Ten large lines of 4 items make exactly 40, the most a card may have.
  for (int k = 0; k < 9; ++k) full += "*       1.\n";
  r = rundeck(deck("", MODEL + set + full), {ctl(7.24)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(MOD.NCARDL[1], 10);
  // MODEL has a one-line GRID as well, so the 5 is not a sum over the cards of the type.
  EXPECT_EQ(MOD.NCARDL[3], 5);  // two large lines make one card-file line
}

TEST_F(Bdc, CommentsAndRenamedCards) {
  const std::string bulk = "$ a comment line, not a card\n" + card({"GRID", "1", "", "0.", "0.", "0."}) +
                           "GRID    2                               ! ABC is no field\n" +
                           card({"CFORCES", "1", "1", "2."}) + card({"PRESS", "1", "1", "2."}) + card({"CROD", "1", "1", "1", "2"});
  DeckRun r = rundeck(deck("", bulk), {ctl(7.24)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(MOD.NUMNP, 2);
  EXPECT_EQ(MOD.NCARD[72], 1);  // LOADF
  EXPECT_EQ(MOD.NCARD[73], 1);  // LOADQ

  // PRESS is taken as another name for a card, but the longer PRESSURE is not: the name must match
  // as a whole.
  r = rundeck(deck("", MODEL + card({"PRESSURE", "1"})), {ctl(7.24)});
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has_line(r.lst, "ERROR : Unregular Bulk Data Entry at line :       5"));
}

TEST_F(Bdc, MissingIncludeIsReportedAndReadingGoesOn) {
  DeckRun r = rundeck(deck("", "INCLUDE \"nofile.dat\"\n" + MODEL), {ctl(7.24)});
  EXPECT_NE(r.status, 0);
  const std::string msg = "ERROR : INCLUDE file : nofile.dat not found. Fille skipped.";
  EXPECT_TRUE(has_line(r.con, msg));
  EXPECT_TRUE(has_line(r.lst, msg));
  // The summary still appears and the grid point is counted, although the run ends with an error
  // status.
  EXPECT_GE(find_line(r.lst, "M O D E L    S U M M A R Y"), 0);
  EXPECT_EQ(MOD.NUMNP, 1);
}

TEST_F(Bdc, OneIncludeLevelEndsAtItsEnddata) {
  // GRID 3 follows the refused INCLUDE and must still be read; GRID 4 stands after the ENDDATA of
  // the included file and must not be.
  write("my part.dat", card({"GRID", "2"}) + "INCLUDE other.dat\n" + card({"GRID", "3"}) + "ENDDATA\n" +
                           card({"GRID", "4"}));
  // The file exists, so the refusal can only come from the nesting and not from a missing file.
  write("other.dat", card({"GRID", "9"}));
  // The quotes let the name contain a blank. GRID 5 shows that the main deck resumes after the
  // included file ends.
  DeckRun r = rundeck(deck("", MODEL + "INCLUDE  \"my part.dat\"  ! comment\n" + card({"GRID", "5"})), {ctl(7.24)});
  EXPECT_TRUE(has_line(r.con, "ERROR : INCLUDE file : other.dat is nested. Fille skipped."));
  EXPECT_TRUE(has_line(r.lst, "ERROR : INCLUDE file : other.dat is nested. Fille skipped."));
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(MOD.NUMNP, 4);  // 1, 2, 3 and 5
  // Only the file that was really read joins the list; the nested one adds no entry.
  ASSERT_EQ(MOD.INFILE.size(), 2u);
  EXPECT_EQ(MOD.INFILE[1], "my part.dat");
}

TEST_F(Bdc, EmptyBulkData) {
  for (const std::string bulk : {"", "$ only a comment\n"}) {
    DeckRun r = rundeck(deck("", bulk), {ctl(7.24)});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(r.lst, "ERROR : Total number of Bulk Data Cards equal to zero."));
    EXPECT_TRUE(has_line(r.con, "ERROR : Total number of Bulk Data Cards equal to zero."));
  }
}

TEST_F(Bdc, LineTableCapacity) {
  // 70 words hold three lines.
  DeckRun r = rundeck(deck("", MODEL + MODEL), {ctl(7.24), {}, 70});
  EXPECT_NE(r.status, 0);
  int k = find_line(r.lst, "ERROR : Total number of Bulk Data Cards is larger than");
  ASSERT_GE(k, 0);
  EXPECT_EQ(r.lst[k + 1], "        available memory. Increase memory with MEM command.");
  EXPECT_EQ(r.lst[k + 2], "");
  EXPECT_TRUE(has_line(r.con, r.lst[k + 1]));
}

TEST_F(Bdc, SuperelementCardCarriesItsFileName) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  // The named file has to exist, or the card is reported as unregular, as the NONE.BIN case below
  // shows.
  write("SUP1.BIN", "x");
  Got g{};
  // The name is written across columns with blanks inside it, and these must be gone from the
  // stored name.
  const std::string bulk = MODEL + "CSUPEL  7       1       0.      0.      SUP1  .BIN   \n";
  DeckRun r = rundeck(soldeck(2, bulk), {ctl(7.24, 2), [&] {
                        // The first two calls pass over GRID and CROD, whose types come before 50.
                        getcrd(0);
                        getcrd(0);
                        g = getcrd(0);
                      }});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(g.itype, 50);
  EXPECT_DOUBLE_EQ(g.val[0], 7.0);
  char name[33] = {};
  // The name is kept as 32 characters in the bytes of four reals, fields 5 to 8, so it is copied
  // out as bytes. The array has one more zero byte to end the string.
  std::memcpy(name, &g.val[4], 32);
  EXPECT_EQ(std::string(name), pad("SUP1.BIN", 32));
  EXPECT_EQ(MOD.INFILE.back(), "SUP1.BIN");

  for (const std::string bad : {"CSUPEL  7       1       0.      0.      NONE.BIN\n",
                                "CSUPEL* 7               1               SUP1.BIN\n"}) {
    r = rundeck(soldeck(2, MODEL + bad), {ctl(7.24, 2)});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(r.lst, "ERROR : Unregular Bulk Data Entry at line :       6")) << bad;
  }
}

}  // namespace
