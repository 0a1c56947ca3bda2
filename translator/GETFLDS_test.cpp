/*
 * Checks the card-field routines from tables of inputs and expected texts or values, then the card
 * images made by CARDIM and a short deck run through translate. The tests of PUTFLDS and GETFLDS
 * work on the global FLD, which keeps its contents from one case to the next, so each case plants
 * the entries it depends on before the call. Most failure messages carry the input, because many
 * cases share one assertion.
 */
#include "translator/GETFLDS.h"

#include <gtest/gtest.h>

#include "common/EDIT.h"
#include "common/STOP.h"

#include "translator/NASIN.h"
#include "translator/trtest.h"

using namespace zek;
using trtest::card;

TEST(CardFields, LastNonBlank) {
  EXPECT_EQ(LASTNB(std::string(80, ' ')), 1);
  EXPECT_EQ(LASTNB(""), 1);
  EXPECT_EQ(LASTNB(std::string(79, ' ') + "X"), 80);
  EXPECT_EQ(LASTNB(std::string(80, ' ') + "X"), 1);  // column 81 is never examined
  EXPECT_EQ(LASTNB("GRID    1   "), 9);
}

TEST(CardFields, RealInEightColumns) {
  // The values lie on and around the limits where REALF8 changes its edit. The limit 9.99e9f is
  // really 9989999616, so -9.99e9 is already beyond it and is written as -1.0E+10, while -9.98e9
  // keeps two decimals. Negative zero equals 0.0 and prints without a sign.
  struct { double x; const char* want; } cases[] = {
      {0.0, "      0."},      {-0.0, "      0."},      {99.999, "  99.999"},    {-99.999, " -99.999"},
      {99.9995, "  100.00"},   {0.0004, "   0.000"},     {-9999.99, "-9999.99"},  {9999.99, " 9999.99"},   {9999.995, " 10000.0"},
      {-99999.8, "-99999.8"},  {99999.9, " 100000."},    {123456.7, " 123457."},  {-999999.0, "-999999."},
      {1.0e9, " 1.00E+9"},     {-9.98e9, "-9.98E+9"},   {-9.99e9, "-1.0E+10"},    {-2.5e12, "-2.5E+12"},   {1.0e10, " 1.0E+10"},
      {-1.0e10, "-1.0E+10"},   {1.0e100, " 1.0+100"},
  };
  for (const auto& c : cases) EXPECT_EQ(REALF8(c.x), c.want) << c.x;
}

TEST(CardFields, PutFields) {
  struct Case {
    int nfld;
    std::vector<int> kind;
    std::vector<double> val;
    std::string want;
  };
  // In the eight-column cases the sign costs a digit: 1.234567e-5 becomes 1.2346-5, but its
  // negative only -1.235-5. For 1.0e-10 fixed point would leave nothing but zeros, so the exponent
  // form wins, and dropping its zeros gives 1.-10.
  const Case cases[] = {
      // Integers, a zero left blank, reals as short as their value allows.
      {7, {-1, -1, 0, 0, 0, 0, 0}, {1, 2, 1.5, 0, 2.5, 3.5, 4.5},
       card("PBAR|       1|       2|     1.5||     2.5|     3.5|     4.5")},
      {2, {0, 0}, {1.0, 0.5}, "PBAR          1.     0.5"},
      // Truncated toward zero; kinds 1..4 are written as reals.
      {3, {-1, -1, 1}, {12.7, -3.9, 2.0}, "PBAR          12      -3      2."},
      {1, {0}, {2.0e10}, "PBAR       2.+10"},
      // Every digit that the field can hold: fixed point where it keeps
      // more, else the exponent after its sign alone.
      {4, {0, 0, 0, 0}, {1706667.0, 1.234567e-5, -1.234567e-5, 123.4567891}, "PBAR    1706667.1.2346-5-1.235-5123.4568"},
      {4, {0, 0, 0, 0}, {1.0e-10, -1.0e-10, 1.0e-100, -1.0e-100}, "PBAR       1.-10  -1.-10  1.-100 -1.-100"},
      {9, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, {1, 2, 3, 4, 5, 6, 7, 8, 9},
       "PBAR           1       2       3       4       5       6       7       8       9"},
      {0, {}, {}, "PBAR"},
  };
  for (const auto& c : cases) {
    // The X fill shows that columns 9..80 are blanked first, also where a zero value writes
    // nothing.
    std::string line = "PBAR    " + std::string(72, 'X');
    // NFLD alone limits what is written. The last case sets it to 0 while the nine values of the
    // case before are still in FLD, and expects an empty card.
    FLD.NFLD = c.nfld;
    for (size_t j = 0; j < c.kind.size(); ++j) {
      // The case vectors count from 0, the fields of FLD from 1.
      FLD.KIND[j + 1] = c.kind[j];
      FLD.VAL[j + 1] = c.val[j];
    }
    PUTFLDS(line);
    ASSERT_EQ(line.size(), 80u);
    EXPECT_EQ(std::string(rtrim(line)), c.want);
  }
}

// Columns 1..8 belong to the card name or continuation mark and must survive; the only field is
// zero, so all the rest turns blank.
TEST(CardFields, PutFieldsKeepsTheName) {
  std::string line = "+ABC    " + std::string(72, 'X');
  FLD.NFLD = 1;
  FLD.KIND[1] = -1;
  FLD.VAL[1] = 0.0;
  PUTFLDS(line);
  EXPECT_EQ(line, "+ABC" + std::string(76, ' '));
}

TEST(CardFields, GetFields) {
  struct Case {
    std::string line;
    int field;
    int kind;
    double val;
  };
  const std::string fixed = card("PBEAM|1|2|ABC|4.5|YES|VERTEX|yes|1E3|12345678");
  // Kind and value are checked apart, since a field can have a kind and still not convert. "1.5E"
  // has a point and so kind 0, but its exponent has no digits and the value is 0. The 17-digit
  // entry would fit a 64-bit integer, but is passed over for being longer than 16 columns. With
  // nine commas, field 8 ends before the ninth, so +C1 does not spoil the 8.
  const Case cases[] = {
      {fixed, 1, -1, 1.0},
      {fixed, 3, -1, 0.0},  // not a number: skipped, the next field read from its own columns
      {fixed, 4, 0, 4.5},
      {fixed, 5, 1, 0.0},
      {fixed, 6, 4, 0.0},
      {fixed, 7, -1, 0.0},  // case-sensitive words
      {fixed, 8, -1, 0.0},  // 1E3 has no point: an integer that does not read
      {card("X||1.5E3|YESA|NO|-12|7.-3|1.5D2|-.5"), 2, 0, 1500.0},
      {card("X||1.5E3|YESA|NO|-12|7.-3|1.5D2|-.5"), 1, -1, 0.0},
      {card("X||1.5E3|YESA|NO|-12|7.-3|1.5D2|-.5"), 3, 2, 0.0},
      {card("X||1.5E3|YESA|NO|-12|7.-3|1.5D2|-.5"), 4, 3, 0.0},
      {card("X||1.5E3|YESA|NO|-12|7.-3|1.5D2|-.5"), 5, -1, -12.0},
      {card("X||1.5E3|YESA|NO|-12|7.-3|1.5D2|-.5"), 6, 0, 0.007},
      {card("X||1.5E3|YESA|NO|-12|7.-3|1.5D2|-.5"), 7, 0, 150.0},
      {card("X||1.5E3|YESA|NO|-12|7.-3|1.5D2|-.5"), 8, 0, -0.5},
      {card("X|  1.5E"), 1, 0, 0.0},
      // Comma form: adjacent commas give an empty field; the field after
      // the last comma is read too.
      {"PBEAM,1,2,3.0", 1, -1, 1.0},
      {"PBEAM,1,2,3.0", 3, 0, 3.0},
      {"PBEAM,1,,3.0", 2, -1, 0.0},
      {"PBEAM, YES ,2", 1, 1, 0.0},
      {"PBEAM,12345678901234567,2", 1, -1, 0.0},
      {"PBEAM,1,2,3,4,5,6,7,8,+C1", 8, -1, 8.0},
  };
  for (const auto& c : cases) {
    // The planted 99 makes an expected 0.0 mean that GETFLDS cleared the value, not that it was
    // zero before.
    FLD.VAL[c.field] = 99.0;
    GETFLDS(c.line);
    EXPECT_EQ(FLD.KIND[c.field], c.kind) << c.line << " field " << c.field;
    EXPECT_DOUBLE_EQ(FLD.VAL[c.field], c.val) << c.line << " field " << c.field;
  }
}

TEST(CardFields, GetFieldsSetsOnlyTheFieldsItReads) {
  // GETFLDS never sets a kind of 7, so finding it afterwards proves that the entry was not
  // touched.
  FLD.KIND[9] = 7;
  FLD.KIND[4] = 7;
  FLD.VAL[20] = 5.0;
  FLD.VAL[9] = 5.0;
  GETFLDS(card("GRID|1|2|3|||||||+G1"));
  EXPECT_EQ(FLD.KIND[9], 7);  // the continuation field is not read
  EXPECT_EQ(FLD.VAL[9], 0.0);
  EXPECT_EQ(FLD.KIND[4], -1);
  EXPECT_EQ(FLD.VAL[20], 0.0);
  // Three commas give three fields, so here field 4 is not reached and keeps its mark, whereas the
  // fixed form above always sets kinds 1..8.
  FLD.KIND[4] = 7;
  GETFLDS("GRID,1,2,3");
  EXPECT_EQ(FLD.KIND[4], 7);
  EXPECT_EQ(FLD.VAL[3], 3.0);
}

TEST(CardFields, InputEdits) {
  // The flag real picks RDREAL, otherwise RDINT is called. "1.5.2" fails because the second point
  // ends the digits and cannot start an exponent; "." fails for having no digit at all.
  struct { const char* text; bool real; bool ok; double v; } cases[] = {
      {"   ", false, true, 0.0}, {"+5", false, true, 5.0},   {"- 5", false, true, -5.0},
      {"-", false, false, 0.0}, {"1.0", false, false, 0.0}, {"12x", false, false, 0.0},
      {"", true, true, 0.0},    {"5.", true, true, 5.0},     {".5e1", true, true, 5.0},
      {"1.5+3", true, true, 1500.0}, {"2.0-4", true, true, 2.0e-4}, {"1.5Q2", true, true, 150.0},
      {".", true, false, 0.0},  {"1.5E", true, false, 0.0}, {"1.5.2", true, false, 0.0},
      {"12", true, true, 12.0},
  };
  for (const auto& c : cases) {
    double v = -1.0;
    EXPECT_EQ(c.real ? RDREAL(c.text, v) : RDINT(c.text, v), c.ok) << c.text;
    // The value counts only after a successful read, so the failing cases do not check it.
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.v) << c.text;
    }
  }
}

// Sign, digit, point, two decimals, E, exponent sign and one digit make exactly 8 columns, so
// -9.99E+9 fills the field and a two-digit exponent has no room.
TEST(CardFields, ShortExponentEdit) {
  EXPECT_EQ(fPE1(1.0, 8, 2), " 1.00E+0");
  EXPECT_EQ(fPE1(-9.99e9, 8, 2), "-9.99E+9");
  EXPECT_EQ(fPE1(0.0, 8, 2), " 0.00E+0");
  EXPECT_EQ(fPE1(1.0e-10, 8, 2), "********");
  EXPECT_EQ(fPE1(9.999e9, 8, 2), "********");  // rounds to an exponent of 10
}

class CardImage : public trtest::TrDir {};

TEST_F(CardImage, FreeFieldAndTabs) {
  // Besides commas and tabs, the cases cover reals too long for a field: -123456.789 becomes
  // -123457., which is closer than -1.235+5 would be. The name ending in an asterisk gets
  // 16-column fields, and the INCLUDE and $ lines keep their commas as text.
  struct { const char* raw; std::string want; } cases[] = {
      {"GRID,1,,0.,1.5,2.", card("GRID|1||0.|1.5|2.")},
      {",0.,0.", card("|0.|0.")},
      {"GRID\t1\t\t0.\t0.", card("GRID|1||0.|0.")},
      {"\tA", card("|A")},
      // A tab ends its field: after eight characters it skips no field.
      {"GRID    \t2", card("GRID|2")},
      {"GRID\t12345678\t\t1.", card("GRID|12345678||1.")},
      {"GRID\t\t2", card("GRID||2")},
      {"CBAR,1,2,3,4,0.,1.,0.,,+C1", card("CBAR|1|2|3|4|0.|1.|0.||+C1")},
      {"CBAR, 1 ,\t2,3", card("CBAR|1|2|3")},
      {"GRID,1,,1.23456789,1.23456789E-7,-123456.789", card("GRID|1||1.234568|1.2346-7|-123457.")},
      {"CORD2R*,1,0,0.,0.,*C1", "CORD2R* 1               0               0.              0.              *C1"},
      {"INCLUDE 'a,b.bdf'", "INCLUDE 'a,b.bdf'"},
      {"$ a,b", "$ a,b"},
  };
  for (const auto& c : cases) {
    std::string s = CARDIM(c.raw);
    // Trailing blanks are trimmed for the comparison below, so the full width has to be checked
    // here.
    ASSERT_EQ(s.size(), 80u);
    EXPECT_EQ(std::string(rtrim(s)), c.want) << c.raw;
  }
}

TEST_F(CardImage, FreeFieldThatDoesNotFitIsReported) {
  // The translation carries the warnings to the console and ZEKTRA.ERR.
  auto t = translate(
      "BEGIN BULK\n"
      "SPC1,1,123,123456789,2\n"
      "SPC1,2,123,3,4,5,6,7,8,,9,10\n"
      "ENDDATA\n");
  // Both cards are still written, shortened: the nine-digit entry loses its last digit, and the
  // second card keeps only its first eight data fields.
  EXPECT_EQ(cards(t), (std::vector<std::string>{card("SPC1|1|123|12345678|2"), card("SPC1|2|123|3|4|5|6|7|8")}));
  const std::vector<std::string> warn = {
      " WARNING : Free field entry cut to 8 columns : 123456789",
      " WARNING : Free field line holds more fields than one card line, the rest is not transfered : SPC1"};
  // The expected texts begin with a blank, which is taken off for the console check but kept for
  // the comparison with t.err.
  EXPECT_TRUE(zektest::has_line(t.con, warn[0].substr(1)));
  EXPECT_TRUE(zektest::has_line(t.con, warn[1].substr(1)));
  // Stops the test if there are fewer than two lines, since the range begin() + 2 below would then
  // run past the end.
  ASSERT_GE(t.err.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(t.err.begin(), t.err.begin() + 2), warn);
  // A cut entry leaves the deck incomplete.
  EXPECT_EQ(t.status, zek::EXIT_ERROR);  // and no element
  EXPECT_EQ(t.err.back(),
            " WARNING : The ZEK deck is incomplete :     2 NASTRAN cards that change the model were not translated");
}
