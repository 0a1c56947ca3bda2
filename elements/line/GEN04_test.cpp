// SOLID generator records: what each solution type writes, the element
// table in an input check that skips a card, the recovery record.
#include "elements/line/GEN04.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ELMREC.h"
#include "common/MODEL.h"
#include "common/UNITS.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

using namespace zek;
using zektest::card;

namespace {

std::string cube_grids() {
  std::string s;
  const char* xyz[8][3] = {{"0.", "0.", "0."}, {"1.", "0.", "0."}, {"1.", "1.", "0."}, {"0.", "1.", "0."},
                           {"0.", "0.", "1."}, {"1.", "0.", "1."}, {"1.", "1.", "1."}, {"0.", "1.", "1."}};
  for (int g = 1; g <= 8; ++g)
    s += card({"GRID", std::to_string(g), "", xyz[g - 1][0], xyz[g - 1][1], xyz[g - 1][2], "", "456"});
  return s;
}

const std::string HEX = card({"CSOLID", "2", "1", "1", "2", "3", "4", "5", "6"}) + card({"+", "7", "8"});
const std::string TET = card({"CSOLID", "3", "1", "1", "2", "4", "5"});
const std::string PROP = card({"PSOLID", "1", "1"}) + card({"MAT1", "1", "1000.", "", "0.3", "2."});

class SolidGen : public zektest::RunDir {};

}  // namespace

TEST_F(SolidGen, InputCheckSkipsACardWithAWrongNodeCountButKeepsTheRowsOfTheOthers) {
  // Element 1 has five grids: reported, no records; elements 2 and 3 keep
  // rows 2 and 3 and take records 1 and 2; an input check writes DOF lists
  // (and mass with an inertia load) but no stiffness or recovery.
  const std::string five = card({"CSOLID", "1", "1", "1", "2", "3", "4", "5"});
  const auto r = zektest::setupdeck(0, cube_grids() + five + HEX + TET + PROP + card({"AVECTOR", "1", "0", "1.", "0.", "0."}), [] {
    int32_t ie[30];
    ASSERT_TRUE(read_element_table(ie, 3));
    EXPECT_LT(element_word(ie, 1, IE_REC2), element_word(ie, 1, IE_REC1));  // an empty range
    EXPECT_EQ(element_word(ie, 2, IE_REC1), 1);
    EXPECT_EQ(element_word(ie, 2, IE_REC2), 1);
    EXPECT_EQ(element_word(ie, 3, IE_REC1), 2);
    EXPECT_EQ(element_word(ie, 3, IE_REC2), 2);
    int n = 0;
    int32_t l1[MAXDOF], l2[MAXDOF];
    ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
    EXPECT_EQ(n, 24);
    // After equation numbering: equations, and 6 (grid - 1) + component.
    for (int k = 0; k < n; ++k) {
      EXPECT_NE(l1[k], 0);
      EXPECT_EQ(l2[k], 6 * (k / 3) + k % 3 + 1);
    }
    ASSERT_TRUE(read_dof_record(2, MAXDOF, n, l1, l2));
    EXPECT_EQ(n, 12);
    // The mass of the unit cube of density 2: 2 per direction.
    double m[300];
    int32_t map[48];
    ASSERT_TRUE(read_mass_record(1, 24, m, map));
    double sum = 0;
    for (int j = 1; j <= 24; ++j)
      for (int i = 1; i <= j; ++i)
        if ((i - 1) % 3 == 0 && (j - 1) % 3 == 0) sum += (i == j ? 1 : 2) * m[packed_index(i, j) - 1];
    EXPECT_NEAR(sum, 2.0, 1e-12);
    double k[300];
    EXPECT_FALSE(read_stiffness_record(1, 24, k));
  });
  EXPECT_TRUE(r.checked);
  EXPECT_TRUE(zektest::has_line(r.lst, "ERROR : SOLID element No :       1 containts unregular number of nodes NCV :       5"));
}

TEST_F(SolidGen, StaticRunWritesStiffnessWithVolumeAndTheRecoveryRecord) {
  // SOL 1: the stiffness record carries S1 = VOL and the reference
  // temperature, the recovery record the node labels, the shape and the
  // volume; the stiffness is singular only in the six rigid motions, so a
  // translation gives no forces.
  const auto r = zektest::setupdeck(1, cube_grids() + HEX + card({"PSOLID", "1", "1", "", "", "", "0.7"}) +
                                           card({"MAT1", "1", "1000.", "", "0.3", "", "1.E-5", "20."}) +
                                           card({"+", "250."}), [] {
    double k[300], v1[24], s1 = 0, v2[24], s2 = 0;
    int32_t map[48];
    ASSERT_TRUE(read_stiffness_record(1, 24, k, map, v1, &s1, v2, &s2));
    EXPECT_NEAR(s1, 1.0, 1e-12);
    EXPECT_EQ(s2, 20.0);
    for (int i = 1; i <= 24; ++i) {
      double f = 0;
      for (int j = 1; j <= 24; ++j)
        if ((j - 1) % 3 == 0) f += i <= j ? k[packed_index(i, j) - 1] : k[packed_index(j, i) - 1];
      EXPECT_NEAR(f, 0.0, 1e-9) << i;
      EXPECT_EQ(v1[i - 1], 0.0);
    }
    // The thermal loads of a unit rise push the corners out: E alpha A / 4
    // (nu terms included) along each normal, 1000 * 1E-5 / (1 - 2 nu) / 4.
    EXPECT_NEAR(v2[0], -1000 * 1e-5 / (1 - 0.6) / 4, 1e-12);
    EXPECT_NEAR(v2[18], 1000 * 1e-5 / (1 - 0.6) / 4, 1e-12);
    UREWIND(UNIT_RECOVER);
    SolRcv rv;
    ASSERT_TRUE(RCV04R(rv));
    EXPECT_EQ(rv.EID, 2);
    EXPECT_EQ(rv.NCV, 8);
    EXPECT_EQ(rv.ISO, 1);
    EXPECT_NEAR(rv.VOL, 1.0, 1e-12);
    EXPECT_EQ(rv.CRIT, 0.7);
    EXPECT_EQ(rv.SALL, 250.0);
    for (int n = 0; n < 8; ++n) EXPECT_EQ(rv.G[n], n + 1);
    EXPECT_NEAR(rv.ALPHA[0], 1e-5, 1e-20);
    EXPECT_EQ(rv.ALPHA[3], 0.0);
  });
  EXPECT_TRUE(r.checked);
}
