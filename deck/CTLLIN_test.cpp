#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/STOP.h"
#include "deck/CTLLIN.h"
#include "deck/ctl_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace {

using zek::CTLFRM;
using zek::CTLLIN;

struct Parsed {
  int nw = 0;
  bool bad = false;
  int32_t kind[41] = {};
  double val[41] = {};
  std::string line;
};

Parsed parse(const std::string& text, const zek::CtlForm& form = CTLFRM) {
  Parsed p;
  p.line = text;
  p.nw = CTLLIN(form, p.line, p.kind, p.val, &p.bad);
  return p;
}

std::vector<int> codes(const Parsed& p, int n) { return std::vector<int>(p.kind + 1, p.kind + 1 + n); }

// Lines, their word count and codes as the solver's table gives them.
TEST(CtlParse, SplitsAndClassifiesLines) {
  struct Case {
    std::string line;
    int nw;
    std::vector<int> kind;
    double v2;  // value of word 2 (0 when not a number)
  };
  const std::vector<Case> cases = {
      {"SOLUTION 1", 2, {40, 1000}, 1.0},
      {"SOLUTION=1", 2, {40, 1000}, 1.0},
      {"SOLUTION,1", 2, {40, 1000}, 1.0},
      {"SOLUTION(1)", 2, {40, 1000}, 1.0},
      {"SOLUTION {1}", 2, {40, 1000}, 1.0},
      {"SOLUTION \"1\"", 2, {40, 1000}, 1.0},
      {"SOLUTION 1 ! static run", 2, {40, 1000}, 1.0},
      {"SOLUTION 1!comment", 2, {40, 1000}, 1.0},
      {"! only a comment", 0, {}, 0.0},
      {"", 0, {}, 0.0},
      {"   ", 0, {}, 0.0},
      {" ,=/(){}\" ,,", 0, {}, 0.0},
      {"BEGIN BULK", 2, {4, 0}, 0.0},
      {"ECHO BEGIN GRID", 3, {9, 4, 0}, 0.0},
      {"  SOL  2.5  ", 2, {40, 1000}, 2.5},
      {"ECHO -3", 2, {9, 1000}, -3.0},
      {"ECHO +7", 2, {9, 1000}, 7.0},
      {"ECHO 1.E5", 2, {9, 1000}, 1.0E5},
      {"ECHO 1.5D2", 2, {9, 1000}, 150.0},
      {"ECHO 1.5E+03", 2, {9, 1000}, 1500.0},
      {"ECHO -2.5E-3", 2, {9, 1000}, -2.5E-3},
      {"ECHO .5", 2, {9, 1000}, 0.5},
      {"ECHO 5.", 2, {9, 1000}, 5.0},
      {"ECHO 1234567890.12345", 2, {9, 1000}, 1234567890.12345},
      {"ECHO 2147483647", 2, {9, 1000}, 2147483647.0},
      {"ECHO -2147483648", 2, {9, 1000}, -2147483648.0},
      {"ECHO 1.E300", 2, {9, 1000}, 1.0E300},
      // every word beginning with a stem gives its row
      {"DISP MEMBRANES SUPEL PRO", 4, {8, 25, 79, 5}, 0.0},
      {"ECHO G Q ON GO GK", 6, {9, 89, 90, 32, 130, 143}, 0.0},
      {"ECHO SHEAR SHEARS SHEA SHE SHELL SHELL1", 7, {9, 39, 39, 15, 15, 15, 15}, 0.0},
      {"ECHO SHELL2 SHELL3 SHELL4 SHELL2X", 5, {9, 43, 134, 135, 43}, 0.0},
      {"ECHO FORCE FORCES FORC FOR FORMAT", 6, {9, 120, 120, 16, 16, 16}, 0.0},
      {"ECHO FREQ FRESP FRE FREEBODY FRES", 6, {9, 91, 94, 21, 21, 94}, 0.0},
      {"ECHO LAMTSAI LAMBDA LAM LAYS LAYTSAI LAY", 7, {9, 62, 22, 22, 64, 63, 63}, 0.0},
      {"ECHO RANDOM RANGE RAN SOLID SOLI SOL", 7, {9, 93, 35, 35, 46, 46, 40}, 0.0},
      {"ECHO STRAIN STRIP STRESS STRESSES STR", 6, {9, 66, 108, 42, 42, 42}, 0.0},
      {"ECHO ZEK ZEK_7.24 ZEKXYZ", 4, {9, 20, 20, 20}, 0.0},
      {"ECHO X1+ X3-", 3, {9, 50, 55}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Parsed p = parse(c.line);
    EXPECT_FALSE(p.bad);
    EXPECT_EQ(p.nw, c.nw);
    EXPECT_EQ(codes(p, static_cast<int>(c.kind.size())), c.kind);
    EXPECT_DOUBLE_EQ(p.val[2], c.v2);
    EXPECT_EQ(p.val[1], 0.0);
  }
}

// Lines that cannot be read: count 0, earlier codes kept.
TEST(CtlParse, UnregularLines) {
  struct Case {
    std::string line;
    std::vector<int> kind;  // codes left in the field array
  };
  const std::vector<Case> cases = {
      {"solution 1", {0}},
      {"XYZ 1", {0}},
      {"5 SOLUTION", {0}},
      {"$ECHO GRID", {0}},
      {"ECHO GRID $5", {9, 19, 0}},
      {"ECHO grid", {9, 0}},
      {"ECHO 1E5", {9, 0}},
      {"ECHO 1.E", {9, 0}},
      {"ECHO 1.E+", {9, 0}},
      {"ECHO 1..2", {9, 0}},
      {"ECHO 1.5F3", {9, 0}},
      {"ECHO 1.5e3", {9, 0}},
      {"ECHO .", {9, 0}},
      {"ECHO -", {9, 0}},
      {"ECHO 1-2", {9, 0}},
      {"ECHO 12345678901234567", {9, 0}},   // 17 characters
      {"ECHO 1234567890.123456", {9, 0}},   // 17 characters with the point
      {"ECHO 2147483648", {9, 0}},          // beyond a 32-bit integer
      {"ECHO -2147483649", {9, 0}},
      {"ECHO 1.E400", {9, 0}},
      {"ECHO ONE", {9, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Parsed p = parse(c.line);
    EXPECT_TRUE(p.bad);
    EXPECT_EQ(p.nw, 0);
    EXPECT_EQ(codes(p, static_cast<int>(c.kind.size())), c.kind);
  }
  // 16 characters are read; as an integer they must also fit 32 bits
  EXPECT_EQ(parse("ECHO -123456789.12345").val[2], -123456789.12345);
  EXPECT_TRUE(parse("ECHO 1234567890123456").bad);
}

TEST(CtlParse, ColumnsBeyond80AreIgnored) {
  // "G" in column 80 is compared with blanks after it.
  Parsed p = parse("ECHO" + std::string(75, ' ') + "G");
  EXPECT_EQ(p.nw, 2);
  EXPECT_EQ(p.kind[2], 89);
  // Columns after 80 are cut: the word in 79..80 is "12", not "1234".
  p = parse("ECHO" + std::string(74, ' ') + "1234");
  EXPECT_EQ(p.nw, 2);
  EXPECT_EQ(p.val[2], 12.0);
  EXPECT_EQ(p.line.size(), 80u);
  // A comment sign after column 80 does not count; the line is cut there.
  p = parse("ECHO" + std::string(76, ' ') + "!x");
  EXPECT_EQ(p.nw, 1);
}

TEST(CtlParse, EveryKeywordByItsStem) {
  // Rows whose first three letters an earlier row already has: the stem
  // alone gives that earlier row.
  const std::vector<std::pair<int, int>> shared = {{39, 15}, {43, 15},  {134, 15}, {135, 15}, {120, 16},
                                                   {60, 20}, {91, 21},  {94, 21},  {62, 22},  {93, 35},
                                                   {46, 40}, {66, 42},  {108, 42}, {64, 63}};
  auto first_of = [&](int r) {
    for (auto [row, to] : shared)
      if (row == r) return to;
    return r;
  };
  for (int r = 1; r <= 144; ++r) {
    const std::string key = CTLFRM.key[r];
    SCOPED_TRACE(key);
    // the whole keyword: its own row, except "ZEK" which "ZEK_7.24" shadows
    Parsed p = parse("ALL " + key);
    EXPECT_EQ(p.kind[2], r == 60 ? 20 : r);
    // its first three letters
    p = parse("ALL " + key.substr(0, 3));
    EXPECT_EQ(p.kind[2], first_of(r));
    // any longer word on an unshared stem
    if (key.size() >= 3 && first_of(r) == r) {
      p = parse("ALL " + key.substr(0, 3) + "ZZ");
      EXPECT_EQ(p.kind[2], r);
    }
  }
  EXPECT_EQ(std::string(CTLFRM.key[145]), ",=/(){}\"");
}

TEST(CtlParse, TitleAndSupnameKeepTheirText) {
  zek::CTL = zek::CtlData{};
  Parsed p = parse("TITLE  Plate (fine mesh), run 2 / a=b");
  EXPECT_EQ(p.nw, 8);
  EXPECT_EQ(p.kind[1], 44);
  EXPECT_EQ(p.kind[2], 0);
  EXPECT_EQ(zek::CTL.TITLE, zek::pad("Plate  fine mesh   run 2   a b", 60));

  // only 55 characters of a longer text
  const std::string text70 = "ABCDEFGHIJ abcdefghij 0123456789 ABCDEFGHIJ abcdefghij 0123456789 XYZW";
  parse("TITLE " + text70);
  EXPECT_EQ(zek::CTL.TITLE, zek::pad(text70.substr(0, 55), 60));
  // a later, shorter title replaces it whole
  parse("TITLE short");
  EXPECT_EQ(zek::CTL.TITLE, zek::pad("short", 60));
  // no second word: the title stays
  p = parse("TITLE   ! nothing");
  EXPECT_EQ(p.nw, 1);
  EXPECT_EQ(zek::CTL.TITLE, zek::pad("short", 60));
  // words that would be unreadable elsewhere raise nothing
  p = parse("TITLE lower case 12345678901234567890 $x");
  EXPECT_FALSE(p.bad);
  EXPECT_EQ(p.nw, 5);

  p = parse("SUPNAME  wing_super_element_file.bin");
  EXPECT_EQ(p.kind[1], 79);
  EXPECT_EQ(zek::CTL.SUPNAME, "wing_super_element_file.");
  parse("SUPEL  SUP1.BIN");
  EXPECT_EQ(zek::CTL.SUPNAME, zek::pad("SUP1.BIN", 24));
  // a title after another first word is an ordinary word
  p = parse("ECHO TITLE");
  EXPECT_EQ(p.kind[2], 44);
  EXPECT_EQ(zek::CTL.SUPNAME, zek::pad("SUP1.BIN", 24));
}

// The translator's older table through the same parser.
TEST(CtlParse, TranslatorForm) {
  static const char* rows[127];
  for (int r = 0; r <= 125; ++r) rows[r] = CTLFRM.key[r];
  rows[15] = "SHELL4";
  rows[20] = "ZEK_70";
  rows[58] = "ELPRESS";
  rows[126] = CTLFRM.key[145];
  static const zek::CtlReChk rechk[] = {{15, "SHEA", 39}, {15, "SHELL2", 43}, {16, "FORC", 120},
                                        {21, "FREQ", 91}, {21, "FRES", 94},   {22, "LAMT", 62},
                                        {35, "RAND", 93}, {40, "SOLI", 46},   {42, "STRA", 66},
                                        {42, "STRI", 108}, {63, "LAYS", 64}};
  const zek::CtlForm tr{rows, 125, rechk, 11, 0, 0};

  Parsed p = parse("ECHO SHEA SHELL3 SHELL4 SHELL2 FORC FOR ELPRESS ZEK", tr);
  EXPECT_EQ(p.nw, 9);
  EXPECT_EQ(codes(p, 9), (std::vector<int>{9, 39, 15, 15, 43, 120, 16, 58, 20}));
  // words of the rows 126..144 are no keywords there
  for (const char* w : {"GPS", "GK", "MC40", "ASCI", "BINARY", "OUTPUT"}) {
    SCOPED_TRACE(w);
    p = parse(std::string("SORT ") + w, tr);
    EXPECT_TRUE(p.bad);
    EXPECT_EQ(p.nw, 0);
  }
  // no text capture: a title line is classified like any other
  zek::CTL = zek::CtlData{};
  p = parse("TITLE ALL 5", tr);
  EXPECT_EQ(codes(p, 3), (std::vector<int>{44, 1, 1000}));
  EXPECT_EQ(zek::CTL.TITLE, std::string(60, ' '));
  p = parse("SUBCASE 12", tr);
  EXPECT_EQ(p.kind[1], 119);
  EXPECT_EQ(p.val[2], 12.0);
  // "$" is no comment in this form: the caller skips such lines
  EXPECT_TRUE(parse("$ comment", tr).bad);
}

// The solver's form reads the deck and reports what it cannot read.
class CtlLine : public zektest::CtlRun {};

TEST_F(CtlLine, ReadsTheDeckLineByLine) {
  open("$ comment line\nSOLUTION 1\r\nECHO GRID 1E5\n\n $ECHO\nSOLUTION" + std::string(70, ' ') +
       "2345\nBEGIN BULK");
  struct Step {
    int nw;
    int code1;
    double v2;
  };
  // columns 79-80 of line 6 hold "23"; the "45" after them is cut
  const std::vector<Step> steps = {{0, 0, 0.0},   {2, 40, 1.0}, {0, 9, 0.0}, {0, 0, 0.0},
                                   {0, 0, 0.0},   {2, 40, 23.0}, {2, 4, 0.0}, {-1, 0, 0.0}};
  int lineno = 0;
  const int64_t rejected = zek::REJCNT();
  for (const Step& s : steps) {
    ++lineno;
    SCOPED_TRACE(lineno);
    zek::CRD.IFLD[1] = 77;
    zek::CRD.RFLD[2] = 7.0;
    int nw = 99;
    CTLLIN(nw, lineno);
    EXPECT_EQ(nw, s.nw);
    EXPECT_EQ(zek::CRD.IFLD[1], s.code1);
    EXPECT_EQ(zek::CRD.RFLD[2], s.v2);
  }
  // Two lines passed over; the run goes on and does not fail for them.
  EXPECT_EQ(zek::REJCNT() - rejected, 2);
  EXPECT_FALSE(zek::run_failed());
  close();
  for (const std::string* out : {&listing, &console}) {
    auto lines = zektest::shown(*out);
    EXPECT_TRUE(zektest::has_line(lines, "ERROR : Unregular Executive Control Entry at line :       3"));
    EXPECT_TRUE(zektest::has_line(lines, "ERROR : Unregular Executive Control Entry at line :       5"));
    EXPECT_EQ(zektest::find_line(lines, "line :       2"), -1);
  }
}

}  // namespace
