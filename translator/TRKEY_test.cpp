/*
 * Checks the translator's keyword table row by row against literals and the solver's CTLKEY, then
 * sends sample lines through CTLLIN and reads the outcome from the shared FLD. Row numbers are the
 * codes callers compare with, so a word that changes its row must fail here.
 */
#include "translator/TRKEY.h"

#include <gtest/gtest.h>

#include "common/CONTROL.h"
#include "common/PTIME.h"
#include "tests/support/zektest.h"
#include "translator/GETFLDS.h"

using namespace zek;

TEST(TranslatorControlLine, Table) {
  EXPECT_STREQ(TRKEY[15], "SHELL4");
  EXPECT_STREQ(TRKEY[20], "ZEK_70");
  EXPECT_STREQ(TRKEY[58], "ELPRESS");
  EXPECT_STREQ(TRKEY[126], ",=/(){}\"");
  // The rows the two tables share stand in the same places.
  for (int r = 1; r <= 125; ++r)
    if (r != 15 && r != 20 && r != 58) {
      EXPECT_STREQ(TRKEY[r], CTLKEY[r]) << r;
    }
}

TEST(TranslatorControlLine, Words) {
  // Kind 1000 marks a number, whose value is in v2; kind 32 is the row of ON. A word count of 0
  // can come with a nonzero first kind, as for "DISP OUTPUT".
  struct { const char* line; int nw; int k1; int k2; double v2; } cases[] = {
      {"SPC = 1", 2, 81, 1000, 1.0},        {"MPC=2", 2, 29, 1000, 2.0},
      {"SUBCASE 3", 2, 119, 1000, 3.0},     {"VERSION 7.2", 2, 59, 1000, 7.2},
      {"VER(6.0)", 2, 59, 1000, 6.0},       {"BEGIN BULK", 2, 4, 0, 0.0},
      {"SHELL4 ON", 2, 15, 32, 0.0},        {"SHELL1 ON", 2, 15, 32, 0.0},
      {"SHELL3 ON", 2, 15, 32, 0.0},        {"SHEA ON", 2, 39, 32, 0.0},
      {"SHELL2 ON", 2, 43, 32, 0.0},        {"FORC ON", 2, 120, 32, 0.0},
      {"FORMAT 1", 2, 16, 1000, 1.0},       {"ZEK_7.24 ON", 2, 20, 32, 0.0},
      {"ELPRESS ON", 2, 58, 32, 0.0},       {"STRIP ON", 2, 108, 32, 0.0},
      // Not keywords in the older table.
      {"ELOAD ON", 0, 0, 0, 0.0},           {"GPS ON", 0, 0, 0, 0.0},
      {"DISP OUTPUT", 0, 8, 0, 0.0},        {"spc = 1", 0, 0, 0, 0.0},
      // No title capture: the title's words are classified.
      {"TITLE = 1.5 2", 3, 44, 1000, 1.5},  {"TITLE = MY JOB", 0, 44, 0, 0.0},
      {"$ comment", 0, 0, 0, 0.0},          {"SPC 1 ! SPC 2", 2, 81, 1000, 1.0},
      {"  , = ", 0, 0, 0, 0.0},
  };
  zektest::Console con;
  const std::string title = CTL.TITLE;
  for (const auto& c : cases) {
    // A fresh copy, because CTLLIN changes the line it is given.
    std::string line = c.line;
    CTLLIN(line);
    EXPECT_EQ(FLD.NWORD, c.nw) << c.line;
    EXPECT_EQ(FLD.KIND[1], c.k1) << c.line;
    EXPECT_EQ(FLD.KIND[2], c.k2) << c.line;
    EXPECT_DOUBLE_EQ(FLD.VAL[2], c.v2) << c.line;
  }
  EXPECT_EQ(con.text(), "");  // nothing is printed
  // The TITLE lines above must not have touched the solver's stored title.
  EXPECT_EQ(CTL.TITLE, title);
}
