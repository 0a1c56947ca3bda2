// Materials: MAT1/MAT2/MAT3 cards into the material table, the derived
// isotropic constants, the Poisson check, the listing blocks and dataset 747.
#include "model/MATTAB.h"
#include "model/propdeck_test.h"

#include <cmath>


using namespace prptest;
using zek::MOD;

namespace {

class Materials : public PropDir {};

std::string sp(int n) { return std::string(n, ' '); }

// Each row gives the three constants, their blank flags and the expected results. The zero NU rows
// differ from the blank one only in the flag, which shows that the flag and not the value decides.
TEST(mat1_derived, DerivesTheBlankConstant) {
  struct Case {
    const char* what;
    double e, g, nu;
    bool eb, gb, nb;
    double E, G, NU;
  } cases[] = {
      {"E from G and NU", 0, 80000, 0.25, true, false, false, 200000, 80000, 0.25},
      {"G from E and NU", 200000, 0, 0.25, false, true, false, 200000, 80000, 0.25},
      {"NU from E and G", 200000, 80000, 0, false, false, true, 200000, 80000, 0.25},
      {"G and NU blank: nothing", 200000, 0, 0, false, true, true, 200000, 0, 0},
      {"a given NU of 0 derives G = E/2", 200000, 0, 0, false, true, false, 200000, 100000, 0},
      {"a given NU of 0 derives E = 2G", 0, 80000, 0, true, false, false, 160000, 80000, 0},
      {"NU = -1 derives no G", 200000, 0, -1, false, true, false, 200000, 0, -1},
  };
  for (const Case& c : cases) {
    double e = c.e, g = c.g, nu = c.nu;
    zek::mat1_derived(e, g, nu, c.eb, c.gb, c.nb);
    // The 1 + term keeps the tolerance above zero where the expected constant is 0, and makes it
    // nearly relative for large moduli.
    EXPECT_NEAR(e, c.E, 1e-9 * (1 + c.E)) << c.what;
    EXPECT_NEAR(g, c.G, 1e-9 * (1 + c.G)) << c.what;
    EXPECT_NEAR(nu, c.NU, 1e-12) << c.what;
  }
}

// The first card leaves E blank, so E = 2 * 1.25 * 80000 = 200000. The second leaves NU blank and
// gets 200000 / 100000 - 1 = 1.0, which ends the run. It stands last because no card after it
// would be read.
TEST_F(Materials, Mat1ColumnAndDerivationFromTheCard) {
  MOD.NMAT = 2;
  // Current layout: MID E G NU RHO A TREF GE ST SC SS FC.
  card(zek::ICARD("MAT1"), {I(101), B(), R(80000.), R(0.25), R(7.85e-9), R(1.2e-5), R(20.), R(0.02), R(400.), R(300.),
                    R(200.), I(3)});
  card(zek::ICARD("MAT1"), {I(102), R(200000.), R(50000.), B()});  // NU = 1.0: rejected
  Slices s;
  ends([&] { s.run(); });
  // Listed in word order: number, kind, three each of E, NU and G, density, five strengths, GE,
  // three expansions, TREF and FC. The isotropic strengths appear twice, once for X and once for
  // Y.
  const double want[23] = {101, 1, 200000, 200000, 200000, .25, .25, .25, 80000, 80000, 80000, 7.85e-9,
                           400, 300, 400, 300, 200, 0.02, 1.2e-5, 1.2e-5, 1.2e-5, 20, 3};
  for (int w = 1; w <= 23; ++w) EXPECT_NEAR(s.mat(1, w), want[w - 1], 1e-9 * std::fabs(want[w - 1])) << w;
  for (int w = 24; w <= 30; ++w) EXPECT_EQ(s.mat(1, w), 0.0);
  // The row can still be checked after the stop because MATTAB stores it before testing the ratio.
  EXPECT_NEAR(s.mat(2, zek::MW_NU12), 1.0, 1e-12);
  auto l = listing();
  EXPECT_TRUE(zektest::has_line(l, "ERROR : MAT* material card No :     102 has unregular Puasson coefficient."));
}

// Values just inside and exactly on both limits. 0.5 and -0.5 are exact in binary, so rounding
// cannot move them across the limit.
TEST_F(Materials, PoissonLimits) {
  struct Case {
    double nu;
    bool bad;
  } cases[] = {{0.4999, false}, {-0.4999, false}, {0.5, true}, {-0.5, true}};
  // Counts the messages in the whole console text. That text may hold messages from earlier cases,
  // so the loop compares the counts before and after each call.
  auto count = [&] {
    std::string c = console();
    size_t n = 0;
    for (size_t at = c.find("has unregular Puasson"); at != std::string::npos; at = c.find("has unregular Puasson", at + 1))
      ++n;
    return n;
  };
  zek::CTL.SOL = 0;  // input check: reported, and the run goes on
  for (const Case& c : cases) {
    const size_t before = count();
    // The deck starts afresh for every case, so that MATTAB reads this case's card and not an
    // earlier one.
    LINES.clear();
    AT = 0;
    MOD.NMAT = 1;
    card(zek::ICARD("MAT1"), {I(7), R(1000.), B(), R(c.nu)});
    std::vector<double> m(30, 0.0);
    EXPECT_NO_THROW(zek::MATTAB(m.data(), rd));
    EXPECT_EQ(m[zek::MW_NU12 - 1], c.nu);
    // Exactly one message is expected although all three ratio words of the row are bad, so this
    // also covers the early exit from the check.
    EXPECT_EQ(count() - before, c.bad ? 1u : 0u) << c.nu;
  }
  // The same limit value with SOL = 1 now has to end the run. NMAT is still 1 from the loop above.
  zek::CTL.SOL = 1;
  LINES.clear();
  AT = 0;
  card(zek::ICARD("MAT1"), {I(7), R(1000.), B(), R(0.5)});
  std::vector<double> m(30, 0.0);
  ends([&] { zek::MATTAB(m.data(), rd); });
}

// The first card gives strains with Xc and Yc blank, the second gives stresses with both Y limits
// blank. Together they cover filling from the partner, conversion, and a pair that has nothing to
// fill from.
TEST_F(Materials, Mat2AllowablesAndOldLayout) {
  MOD.NMAT = 2;
  zek::REQ.ECHO[zek::EMATTB] = 1;
  // Current: MID E1 E2 NU12 G12 G1Z G2Z RHO A1 A2 TREF Xt Xc Yt Yc S GE FC kind.
  card(zek::ICARD("MAT2"), {I(1), R(1.4e5), R(1.e4), R(0.3), R(5000.), R(4000.), R(3000.), R(1.6e-9), R(1e-6), R(3e-5),
                    R(22.), R(0.01), B(), B(), R(0.002), R(0.005), R(0.03), I(4), KW(KSTRAIN)});
  card(zek::ICARD("MAT2"), {I(2), R(1.4e5), R(1.e4), R(0.3), R(5000.), B(), B(), R(1.6e-9), B(), B(), B(), R(1500.),
                    R(1200.), B(), B(), R(70.), B(), B(), KW(KSTRESS)});
  Slices s;
  zek::CTL.VERSION = 7.2;
  s.run();
  // Strain allowables become stresses: Xt*E1, Xc*E1, Yt*E2, Yc*E2, S*G12.
  EXPECT_NEAR(s.mat(1, zek::MW_XT), 0.01 * 1.4e5, 1e-9);
  // Xc was blank and took 0.01 from Xt before the conversion, so both are stored as 1400.
  EXPECT_NEAR(s.mat(1, zek::MW_XC), 0.01 * 1.4e5, 1e-9);
  EXPECT_NEAR(s.mat(1, zek::MW_YT), 0.002 * 1.e4, 1e-9);
  EXPECT_NEAR(s.mat(1, zek::MW_YC), 0.002 * 1.e4, 1e-9);
  EXPECT_NEAR(s.mat(1, zek::MW_S), 0.005 * 5000., 1e-9);
  EXPECT_EQ(s.mat(1, zek::MW_GE), 0.03);
  EXPECT_EQ(s.mat(1, zek::MW_G13), 4000.);
  EXPECT_EQ(s.mat(1, zek::MW_G23), 3000.);
  // A MAT2 card has no field for E3 or NU13, so these words must keep the zeros of the cleared
  // table.
  EXPECT_EQ(s.mat(1, zek::MW_E3), 0.0);
  EXPECT_EQ(s.mat(1, zek::MW_NU13), 0.0);
  EXPECT_EQ(s.mat(1, zek::MW_A2), 3e-5);
  EXPECT_EQ(s.mat(1, zek::MW_TREF), 22.);
  EXPECT_EQ(s.mat(1, zek::MW_FC), 4.);
  EXPECT_EQ(s.mat(1, zek::MW_KIND), 2.);
  // Stress allowables stay; a blank Yt/Yc pair stays 0.
  EXPECT_EQ(s.mat(2, zek::MW_XT), 1500.);
  EXPECT_EQ(s.mat(2, zek::MW_YT), 0.);
  EXPECT_EQ(s.mat(2, zek::MW_S), 70.);
  auto l = listing();
  // The listing shows the strain values as given (after Xc took Xt).
  EXPECT_TRUE(zektest::has_line(l, sp(17) + "MATERIAL MAT2 :        1      STRAIN allowables"));
  // The same limit is 1400 in the table but 0.01 here, since the listing prints the value before
  // conversion.
  EXPECT_TRUE(zektest::has_line(l, sp(17) + "E2           =  1.000E+04     Xc  =  1.000E-02"));
  EXPECT_TRUE(zektest::has_line(l, sp(17) + "G1z          =  4.000E+03     S   =  5.000E-03"));
  EXPECT_TRUE(zektest::has_line(l, sp(17) + "MATERIAL MAT2 :        2      STRESS allowables"));
  EXPECT_TRUE(zektest::has_line(l, sp(17) + std::string(24, '-') + sp(6) + std::string(17, '-')));
}

// Version 6.0 selects the older field order for all three card types. The two 9.0 values on the
// MAT1 card lie in fields that this layout does not read, so a shifted read would show up in the
// results.
TEST_F(Materials, OldLayoutsTakeTheirOwnFields) {
  MOD.NMAT = 3;
  zek::CTL.VERSION = 6.0;
  // MAT1: MID E G NU RHO ST SC SS GE . . FC
  card(zek::ICARD("MAT1"), {I(1), R(210.), R(80.), B(), R(7.8), R(40.), R(30.), R(20.), R(0.05), R(9.), R(9.), I(2)}, 9);
  // MAT2: MID E1 E2 NU12 G12 RHO Xt Xc Yt Yc S kind GE . . . . FC
  card(zek::ICARD("MAT2"), {I(2), R(100.), R(10.), R(0.25), R(5.), R(1.5), R(0.01), R(0.02), B(), R(0.04), R(0.05), R(1.0),
                    R(0.07), B(), B(), B(), B(), I(6)},
       9);
  // MAT3: MID E1 E2 E3 NU12 NU13 NU23 G12 G13 G23 RHO GE
  card(zek::ICARD("MAT3"), {I(3), R(1.), R(2.), R(3.), R(0.1), R(0.2), R(0.3), R(4.), R(5.), R(6.), R(7.), R(8.)}, 9);
  Slices s;
  s.run();
  // E = 210 and G = 80 give 210 / 160 - 1 = 0.3125.
  EXPECT_NEAR(s.mat(1, zek::MW_NU12), 210. / 160. - 1., 1e-12);
  EXPECT_EQ(s.mat(1, zek::MW_YC), 30.);
  EXPECT_EQ(s.mat(1, zek::MW_S), 20.);
  EXPECT_EQ(s.mat(1, zek::MW_GE), 0.05);
  EXPECT_EQ(s.mat(1, zek::MW_A1), 0.);
  EXPECT_EQ(s.mat(1, zek::MW_FC), 2.);
  // Allowable kind 1.0 in field 12: strains, converted.
  EXPECT_NEAR(s.mat(2, zek::MW_YT), 0.04 * 10., 1e-12);
  // The shear limit is scaled by G12, not by a Young's modulus: 0.05 * 5 = 0.25.
  EXPECT_NEAR(s.mat(2, zek::MW_S), 0.05 * 5., 1e-12);
  EXPECT_EQ(s.mat(2, zek::MW_RHO), 1.5);
  EXPECT_EQ(s.mat(2, zek::MW_GE), 0.07);
  EXPECT_EQ(s.mat(2, zek::MW_FC), 6.);
  // MAT3 values are copied without arithmetic, so exact comparison is right. The zeros are the
  // five strengths, the thermal words and FC, none of which this card sets.
  const double m3[] = {3, 3, 1, 2, 3, .1, .2, .3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0};
  for (int w = 1; w <= 23; ++w) EXPECT_EQ(s.mat(3, w), m3[w - 1]) << w;
}

// Six materials are enough to force one page break, and the MAT3 card at the end shows that the
// block count runs across card types.
TEST_F(Materials, FourBlocksToAPage) {
  MOD.NMAT = 6;
  zek::REQ.ECHO[zek::EMATTB] = 1;
  for (int i = 1; i <= 5; ++i) card(zek::ICARD("MAT1"), {I(i), R(200000.), R(80000.), B()});
  card(zek::ICARD("MAT3"), {I(6), R(1.), R(2.), R(3.)});
  Slices s;
  s.run();
  auto l = listing();
  const int p1 = index_of(l, sp(17) + "MATERIAL PROPERTY TABLES");
  const int p2 = index_of(l, sp(17) + "MATERIAL PROPERTY TABLES (continue)");
  ASSERT_GE(p1, 0);
  ASSERT_GT(p2, p1);
  EXPECT_EQ(l[p2 + 1], sp(17) + std::string(35, '-'));
  for (int i = 1; i <= 6; ++i) {
    const std::string head = sp(17) + (i < 6 ? "MATERIAL MAT1 : " : "MATERIAL MAT3 : ") + "       " +
                             std::to_string(i);
    const int at = index_of(l, head);
    ASSERT_GE(at, 0) << i;
    // Compares two truth values: blocks 1 to 4 must stand before the second heading, and blocks 5
    // and 6 after it.
    EXPECT_EQ(at < p2, i <= 4) << i;
  }
  // One whole MAT1 block.
  const int b = index_of(l, sp(17) + "MATERIAL MAT1 :        1");
  const std::vector<std::string> want = {
      sp(17) + "MATERIAL MAT1 :        1",
      sp(17) + std::string(24, '-'),
      "",
      sp(17) + "E            =  2.000E+05     St  =  0.000E+00",
      sp(17) + "G            =  8.000E+04     Sc  =  0.000E+00",
      sp(17) + "Pk           =  2.500E-01     Ss  =  0.000E+00",
      sp(17) + "Mass density =  0.000E+00",
      sp(17) + "Damping GE   =  0.000E+00",
      sp(17) + "A thermal    =  0.000E+00     Tref=  0.000E+00",
  };
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(l[b + k], want[k]) << k;
  // The four blank lines come before every block, including the first one under the page heading.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(l[b - k], "") << k;
  EXPECT_TRUE(zektest::has_line(l, sp(17) + "E3           =  3.000E+00     G23 =  0.000E+00"));
}

// The first run has no materials and must still write an opened and closed dataset. The second
// covers the isotropic and the orthotropic record.
TEST_F(Materials, UniversalDataset747) {
  universal();
  MOD.NMAT = 0;
  {
    Slices s;
    s.run();
  }
  auto empty = ufile();
  ASSERT_GE(empty.size(), 3u);
  EXPECT_EQ(empty[0], "    -1");
  EXPECT_EQ(empty[1], "   747");
  EXPECT_EQ(empty[2], "    -1");

  // Set up again so that the second dataset is checked from the first line of its own output.
  universal();
  MOD.NMAT = 2;
  card(zek::ICARD("MAT1"), {I(5), R(2.e5), R(8.e4), B(), R(7.8e-9), B(), B(), B(), R(400.), R(300.), R(200.)});
  // The three ratios differ from one another, as do the three shear moduli, so a swap of the 13
  // and 23 values in the record would be seen.
  card(zek::ICARD("MAT3"), {I(8), R(1.), R(2.), R(3.), R(.1), R(.2), R(.3), R(4.), B(), R(5.), R(6.), R(7.)});
  Slices s;
  s.run();
  auto u = ufile();
  // Values go out six to a line, so 27 values take four full lines and one of three, and 33 take
  // five full lines and one of three. The 1.0E-35 entries mark slots that a MAT3 card cannot fill.
  const std::vector<std::string> want = {
      "    -1",
      "   747",
      "         5         1        27",
      "ISOTROPIC MATERIAL PROPERTY TABLE :       5",
      " 2.000000E+05 2.500000E-01 7.800000E-09 8.000000E+04 0.000000E+00 0.000000E+00",
      " 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 4.000000E+02 0.000000E+00",
      " 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00",
      " 0.000000E+00 0.000000E+00 0.000000E+00 4.000000E+02 3.000000E+02 4.000000E+02",
      " 3.000000E+02 2.000000E+02 0.000000E+00",
      "         8         2        33",
      "ORTHOTROPIC MATERIAL PROPERTY TABLE :       8",
      // E1 E2 E3 NU12 NU23 NU13 / RHO G12 G23 G13 ...
      " 1.000000E+00 2.000000E+00 3.000000E+00 1.000000E-01 3.000000E-01 2.000000E-01",
      " 4.000000E+00 5.000000E+00 7.000000E+00 6.000000E+00 0.000000E+00 0.000000E+00",
      " 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00",
      " 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00",
      " 0.000000E+00 1.000000E-35 1.000000E-35 1.000000E-35 1.000000E-35 1.000000E-35",
      " 0.000000E+00 1.000000E-35 1.000000E-35",
      "    -1",
  };
  ASSERT_GE(u.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(u[k], want[k]) << k;
}

}  // namespace
