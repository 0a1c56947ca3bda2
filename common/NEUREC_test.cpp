/*
 * Checks the text and binary records of NEUREC to the column and byte, then the header record that
 * OPNFIL(2) writes. Each test writes unit 43 in the fixture's run directory, closes it and reads
 * the file back as one string, which is compared as lines or decoded with word(). CTL is global,
 * so each test sets NEUBIN before the unit is opened.
 */
#include "common/CONTROL.h"
#include "common/NEUREC.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

#include <cstring>
#include <string>
#include <vector>


namespace zek {
namespace {

class Neurec : public zektest::ClearedRunDir {
 protected:
  // Lines of a text file without their CR LF ends.
  std::vector<std::string> lines(const std::string& name) {
    bool crlf = false;
    std::vector<std::string> v = zektest::crlf_lines(read(name), &crlf);
    EXPECT_TRUE(crlf) << "a line without its CR LF end";
    return v;
  }
  template <class T>
  static T word(const std::string& s, size_t off) {
    T v;
    // Copied rather than read through a cast pointer, so the offset need not be aligned for T.
    std::memcpy(&v, s.data() + off, sizeof v);
    return v;
  }
};

const std::string Z10 = "         0";

TEST_F(Neurec, TextRecords) {
  CTL.NEUBIN = 0;
  ASSERT_TRUE(UOPEN(43, "ZEK72.NEU", UKind::TXT, UStat::REPLACE));
  const int32_t h0[6] = {0, 0, 0, 0, 0, 0};
  NEUREC(h0, 7.24, nullptr, 0);
  const int32_t h1[6] = {10000, 100, 3, 1234, 0, 7};
  const double v1[5] = {1.0, 0.0, 2.0, 0.0, 0.0};
  NEUREC(h1, 0.0, v1, 5);
  const double zeros[4] = {};
  NEUREC(h1, 1.5, zeros, 4);
  std::vector<double> many(50, 0.0);
  // The last non-zero term is the 45th, past the limit of 41, so the record must end with the
  // value 41.
  for (int i = 0; i < 45; ++i) many[i] = i + 1;
  NEUREC(h1, 0.0, many.data(), 50);
  const double r[1] = {0.12345675};  // rounded to a 4-byte real first: 0.1234567, not 0.1234568
  NEUREC(h1, -2.5e-3, r, 1);
  UCLOSE(43);

  auto l = lines("ZEK72.NEU");
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], Z10 + Z10 + Z10 + Z10 + Z10 + Z10 + "  0.7240000E+01");
  EXPECT_EQ(l[0].size(), 75u);
  const std::string head = "     10000       100         3      1234         0         7";
  EXPECT_EQ(l[1], head + "  0.0000000E+00  0.1000000E+01  0.0000000E+00  0.2000000E+01");
  EXPECT_EQ(l[2], head + "  0.1500000E+01");
  EXPECT_EQ(l[3].size(), 60u + 15u * 42u);  // RVAL and exactly 41 terms
  EXPECT_EQ(l[3].substr(l[3].size() - 15), "  0.4100000E+02");
  EXPECT_EQ(l[4], head + " -0.2500000E-02  0.1234567E+00");
}

TEST_F(Neurec, BinaryRecords) {
  CTL.NEUBIN = 1;
  ASSERT_TRUE(UOPEN(43, "ZEK72B.NEU", UKind::SEQ, UStat::REPLACE));
  const int32_t h0[6] = {0, 0, 0, 0, 0, 0};
  NEUREC(h0, 7.24, nullptr, 0);
  const int32_t h1[6] = {90000, 400, 2, 55, 16, 0};
  const double v[5] = {1.0, 0.0, 2.0, 0.0, 0.0};
  NEUREC(h1, 0.25, v, 5);
  UCLOSE(43);

  const std::string s = read("ZEK72B.NEU");
  // Each record has a 4-byte length word on both sides. Six integers, RVAL and the count make 32
  // bytes; three 4-byte terms bring the second record to 44.
  ASSERT_EQ(s.size(), (4 + 32 + 4) + (4 + 44 + 4));
  EXPECT_EQ(word<uint32_t>(s, 0), 32u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(word<int32_t>(s, 4 + 4 * k), 0);
  EXPECT_EQ(word<float>(s, 28), 7.24f);
  EXPECT_EQ(word<int32_t>(s, 32), 0);
  EXPECT_EQ(word<uint32_t>(s, 36), 32u);
  const size_t b = 40;
  EXPECT_EQ(word<uint32_t>(s, b), 44u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(word<int32_t>(s, b + 4 + 4 * k), h1[k]);
  EXPECT_EQ(word<float>(s, b + 28), 0.25f);
  EXPECT_EQ(word<int32_t>(s, b + 32), 3);
  EXPECT_EQ(word<float>(s, b + 36), 1.0f);
  EXPECT_EQ(word<float>(s, b + 40), 0.0f);
  EXPECT_EQ(word<float>(s, b + 44), 2.0f);
  EXPECT_EQ(word<uint32_t>(s, b + 48), 44u);
}

// The scratch-file manager writes the first record when it opens the file;
// an old file is written from its start.
TEST_F(Neurec, OpenedWithItsFirstRecord) {
  for (int bin : {0, 1}) {
    const std::string name = bin ? "ZEK72B.NEU" : "ZEK72.NEU";
    // The 500 old bytes must be gone afterwards, or the size and text checks below fail.
    write(name, std::string(500, 'x'));
    // OPNFIL(2) opens the card file with UStat::OLD, so one has to exist.
    write("ZEK001.BIN", "");
    // OPNFIL opens unit 43 only for this value.
    CTL.POSTFMT = 3;
    CTL.NEUBIN = bin;
    OPNFIL(2);
    UCLOSEALL();
    // The second pass opens many of these names with UStat::NEW again, so the first pass must not
    // leave them behind.
    for (int n = 1; n <= 50; ++n) FDELETE(scratch_name(n));
    const std::string s = read(name);
    if (bin) {
      ASSERT_EQ(s.size(), 40u);
      EXPECT_EQ(word<float>(s, 28), 7.24f);
    } else {
      EXPECT_EQ(s, Z10 + Z10 + Z10 + Z10 + Z10 + Z10 + "  0.7240000E+01\r\n");
    }
  }
}

}  // namespace
}  // namespace zek
