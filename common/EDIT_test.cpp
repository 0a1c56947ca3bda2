/*
 * Checks the exact text, blanks included, that the edit functions give for numbers and strings.
 * Each numeric test fills a table of EditCase pairs, the call under test running as the table is
 * built, and one loop then compares result with expected text. TextFields compares its strings
 * directly. A number that does not fit its width is expected as a field of asterisks.
 */
#include "common/EDIT.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace zek;

struct EditCase {
  std::string got, want;
};

TEST(Edit, IntegerFields) {
  const EditCase cases[] = {
      {fI(42, 5), "   42"},       {fI(-42, 5), "  -42"},   {fI(7, 3, 3), "007"},
      {fI(123456, 3), "***"},      {fI(0, 3), "  0"},       {fI(5, 2, 2), "05"},
      {fI(3657142, 8), " 3657142"}, {fI(-1, 1), "*"},
      // Leading zeros after the sign, an unsigned zero of at least one
      // digit, nothing for width 0, and the extremes of a 64-bit count.
      {fI(-5, 5, 3), " -005"},     {fI(0, 2, 0), " 0"},     {fI(0, 4, 2), "  00"},
      {fI(17, 0), ""},             {fI(-12, 3), "-12"},     {fI(-123, 3), "***"},
      {fI(INT64_MAX, 19), "9223372036854775807"},           {fI(INT64_MIN, 20), "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// A value that rounds to zero loses its minus sign: -0.001 with two decimals gives 0.00. In width
// 3 the zero before the point gives way, so 0.5 becomes .50.
TEST(Edit, FixedFields) {
  const EditCase cases[] = {
      {fF(1024.0, 8, 2), " 1024.00"}, {fF(2400.0, 8, 2), " 2400.00"}, {fF(2.5, 12, 2), "        2.50"},
      {fF(0.5, 5, 2), " 0.50"},       {fF(0.5, 4, 2), "0.50"},       {fF(0.5, 3, 2), ".50"},
      {fF(-0.001, 6, 2), "  0.00"},   {fF(-1.25, 6, 1), "  -1.2"},   {fF(123456.0, 5, 1), "*****"},
      {fF(0.238095, 10, 4), "    0.2381"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// A three-digit exponent takes the place of the letter: 1.0e120 ends in +121.
TEST(Edit, ExponentFields) {
  const EditCase cases[] = {
      {fE(1234.56, 12, 4), "  0.1235E+04"}, {fE(-0.001, 11, 3), " -0.100E-02"}, {fE(0.0, 10, 3), " 0.000E+00"},
      {fE(1.0e120, 11, 4), " 0.1000+121"}, {fPE(1000000.5, 12, 4), "  1.0000E+06"},
      {fPE(-2.5e-7, 11, 4), "-2.5000E-07"}, {fPE(0.0, 11, 4), " 0.0000E+00"},
      {fE(1.5, 10, 3, 'D'), " 0.150D+01"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// With four digits, 1234.0 stays fixed and ends in four blanks; 12345.6 and 0.05 go to exponent
// form.
TEST(Edit, GeneralFields) {
  const EditCase cases[] = {
      {fG(1.5, 12, 4), "   1.500    "}, {fG(1234.0, 12, 4), "   1234.    "},
      {fG(12345.6, 12, 4), "  0.1235E+05"}, {fG(0.05, 12, 4), "  0.5000E-01"},
      {fG(0.0, 12, 4), "   0.000    "}, {fF(7.0, 5, 0), "   7."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Edit, TextFields) {
  EXPECT_EQ(fA("ROD", 6), "   ROD");
  EXPECT_EQ(fA("ABCDEFGH", 4), "ABCD");
  EXPECT_EQ(pad("SLOAD", 8), "SLOAD   ");
  EXPECT_EQ(rtrim("AB  "), "AB");
  EXPECT_EQ(upper("Begin bulk"), "BEGIN BULK");
}
