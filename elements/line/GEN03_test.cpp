// MEMB generator records and checks: what a static run writes for a
// triangle and an 8-node element, the input errors of an input check, and
// where a laminate element takes its thickness from.
#include "elements/line/GEN03.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ELMREC.h"
#include "common/UNITS.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

using namespace zek;
using zektest::card;

namespace {

// Grids 1..8 of a 2 x 1 rectangle (corners 1-4, mid-sides 5-8) and grid 9.
std::string grids() {
  const char* xy[9][2] = {{"0.", "0."}, {"2.", "0."}, {"2.", "1."}, {"0.", "1."}, {"1.", "0."},
                          {"2.", ".5"}, {"1.", "1."}, {"0.", ".5"}, {"5.", "5."}};
  std::string s;
  for (int g = 1; g <= 9; ++g) s += card({"GRID", std::to_string(g), "", xy[g - 1][0], xy[g - 1][1], "0."});
  return s;
}

const std::string PROP = card({"PSHELL", "1", "1", ".1"}) + card({"MAT1", "1", "1000.", "", "0.3", "2."});

class MembGen : public zektest::RunDir {};

}  // namespace

TEST_F(MembGen, StaticRunWritesLoadTermsAndTheRecoveryRecord) {
  // Triangle 1-2-4 (area 1) and the 8-node rectangle (area 2): the unit
  // pressure goes to the corners' normals only, a third and a quarter of
  // the area; S1 is the thickness.
  const std::string tri = card({"CMEMB", "1", "1", "1", "2", "4"});
  const std::string q8 = card({"CMEMB", "2", "1", "1", "2", "3", "4", "5", "6"}) + card({"+", "7", "8", ".2"});
  const auto r = zektest::setupdeck(1, grids() + tri + q8 + PROP, [] {
    int n = 0;
    int32_t l1[MAXDOF], l2[MAXDOF];
    ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
    EXPECT_EQ(n, 9);
    ASSERT_TRUE(read_dof_record(2, MAXDOF, n, l1, l2));
    EXPECT_EQ(n, 24);
    double k[300], v1[24], s1 = 0, v2[24], s2 = 0;
    int32_t map[48];
    ASSERT_TRUE(read_stiffness_record(1, 9, k, map, v1, &s1, v2, &s2));
    EXPECT_EQ(s1, 0.1);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(v1[i], i % 3 == 2 ? 1.0 / 3.0 : 0.0, 1e-14) << i;
    ASSERT_TRUE(read_stiffness_record(2, 24, k, map, v1, &s1, v2, &s2));
    EXPECT_EQ(s1, 0.2);
    for (int i = 0; i < 24; ++i) EXPECT_NEAR(v1[i], i % 3 == 2 && i < 12 ? 0.5 : 0.0, 1e-14) << i;
    UREWIND(UNIT_RECOVER);
    MembRcv rv;
    ASSERT_TRUE(RCV03R(rv));
    EXPECT_EQ(rv.EID, 1);
    EXPECT_EQ(rv.NN, 3);
    EXPECT_EQ(rv.MATKIND, 1);
    EXPECT_NEAR(rv.VOL, 0.1, 1e-14);
    EXPECT_EQ(rv.GLAB[2], 4);
    EXPECT_EQ(rv.GLAB[3], 0);
    ASSERT_TRUE(RCV03R(rv));
    EXPECT_EQ(rv.EID, 2);
    EXPECT_EQ(rv.NN, 8);
    EXPECT_NEAR(rv.VOL, 0.4, 1e-14);
    EXPECT_EQ(rv.GLAB[7], 8);
    EXPECT_EQ(rv.GLAB[8], 0);
    // The centre strain rows of a uniform stretch u = x: 1 in eps_x.
    double ex = 0;
    for (int k = 0; k < 8; ++k) ex += rv.BGRID[3 * (3 * k)] * (k == 1 || k == 2 || k == 5 ? 2.0 : k == 4 || k == 6 ? 1.0 : 0.0);
    EXPECT_NEAR(ex, 1.0, 1e-12);
  });
  EXPECT_TRUE(r.checked);
}

TEST_F(MembGen, InputCheckReportsEachBadCardAndGoesOn) {
  struct Case {
    const char* name;
    std::string cmemb, message;
  };
  const Case cases[] = {
      {"two grids", card({"CMEMB", "5", "1", "1", "2"}),
       " ERROR : CMEMB element No :       5 has fewer than 3 grids or an empty corner slot"},
      {"empty corner slot", card({"CMEMB", "6", "1", "1", "2", "", "4", "5"}),
       " ERROR : CMEMB element No :       6 has fewer than 3 grids or an empty corner slot"},
      {"unknown property", card({"CMEMB", "7", "9", "1", "2", "3", "4"}),
       " ERROR : CMEMB element No :       7 refers to unknown PSHELL/LAYERS card No :       9"},
      {"unknown grid", card({"CMEMB", "8", "1", "1", "2", "3", "99"}),
       " ERROR : CMEMB element No:       8 refers to unknown nodal point No:      99"},
      {"crossed corners", card({"CMEMB", "9", "1", "1", "2", "4", "3"}), " ERROR : Element No :       9 has Jacobian DET ="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The good element after the bad one still gets its records.
    const auto r = zektest::setupdeck(0, grids() + c.cmemb + card({"CMEMB", "20", "1", "1", "2", "3"}) + PROP, [] {
      int n = 0;
      int32_t l1[MAXDOF], l2[MAXDOF];
      int64_t last = 0;
      for (int64_t k = 1; k <= 2; ++k)
        if (read_dof_record(k, MAXDOF, n, l1, l2) && n == 9) last = k;
      EXPECT_GT(last, 0);
    });
    EXPECT_TRUE(r.checked);
    EXPECT_GE(zektest::find_line(r.lst, c.message.substr(1)), 0) << c.message;
  }
}

TEST_F(MembGen, LaminateTakesItsOwnThicknessAndAPlanePropertyWinsOverIt) {
  // LAYERS 7 (one ply of 0.25) and LAYERS 1 beside the PSHELL 1: element 1
  // takes the plane property and the card's thickness, element 2 the
  // laminate's whatever its card says.
  const std::string lam = card({"LAYERS", "7"}) + card({"+", "1", ".25", "0."}) + card({"LAYERS", "1"}) +
                          card({"+", "1", ".5", "0."});
  const auto r = zektest::setupdeck(
      1, grids() + card({"CMEMB", "1", "1", "1", "2", "3", "4"}) + card({"+", "", "", ".3"}) +
             card({"CMEMB", "2", "7", "1", "2", "3", "4"}) + card({"+", "", "", ".3"}) + PROP + lam,
      [] {
        UREWIND(UNIT_RECOVER);
        MembRcv rv;
        ASSERT_TRUE(RCV03R(rv));
        EXPECT_EQ(rv.T, 0.3);
        EXPECT_EQ(rv.MATKIND, 1);
        EXPECT_EQ(rv.LAMIDX, 0);
        ASSERT_TRUE(RCV03R(rv));
        EXPECT_EQ(rv.T, 0.25);
        EXPECT_EQ(rv.MATKIND, 3);
        EXPECT_GT(rv.LAMIDX, 0);
        // One isotropic ply: A11 = E t / (1 - nu^2).
        EXPECT_NEAR(rv.D6[0], 1000.0 * 0.25 / (1 - 0.09), 1e-9);
      });
  EXPECT_TRUE(r.checked);
}
