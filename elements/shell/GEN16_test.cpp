// The QUAD4 elements in the shell frame: the records of each solution
// type with the numbers they carry, the load vectors, the grid pairs and
// the mass summary.
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/MASSCG.h"
#include "common/SHLREC.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/shell/GEN15.h"
#include "tests/support/elemtest.h"
#include "tests/support/setup_fixture.h"

#include <cmath>
#include <vector>

using namespace setuptest;
using namespace zek;

namespace {

const int CQUAD4 = element_card(16);

class Quad4Gen : public SetupRun {
 protected:
  // Two squares of side 1 x sqrt 2 in the plane z = x (normal
  // (-1, 0, 1)/sqrt 2), grids 1-6, sharing the side 2-5.
  std::vector<Card> deck() {
    return {grid(1, 0, 0, 0, 0),
            grid(2, 0, 1, 0, 1),
            grid(3, 0, 2, 0, 2),
            grid(4, 0, 0, 1, 0),
            grid(5, 0, 1, 1, 1),
            grid(6, 0, 2, 1, 2),
            {ICARD("MAT1"), {{I(1), R(2.1e5), B, R(0.3), R(8e-9), R(1e-5), R(20.0), R(0.02)}}},
            {ICARD("PSHELL"), {{I(1), I(1), R(0.1), I(1), B, I(1)}}},
            {CQUAD4, {{I(11), I(1), I(1), I(2), I(5), I(4)}}},
            {CQUAD4, {{I(12), I(1), I(2), I(3), I(6), I(5)}}}};
  }
};

}  // namespace

TEST_F(Quad4Gen, RecordsFollowTheSolutionType) {
  struct Case {
    int sol;
    bool stif, rcvs, rcvd, buck, mass, damp;
  } cases[] = {{0, false, false, false, false, false, false}, {1, true, true, false, false, false, false},
               {2, true, false, false, false, true, false},   {3, true, true, false, true, false, false},
               {6, true, false, true, false, true, true}};
  const double area = std::sqrt(2.0), s2 = 1 / std::sqrt(2.0);
  const double n[3] = {-s2, 0, s2};
  for (const Case& cs : cases) {
    SetUp();
    CTL.VERSION = 7.24;
    CTL.SOL = cs.sol;
    cards(deck());
    ASSERT_EQ(setup(), -1) << "SOL " << cs.sol << "\n";
    double k[packed_size(24)], v1[24], v2[24], t = 0, tref = 0, m[packed_size(24)], d[packed_size(24)];
    int32_t map[48];
    const bool stif = read_stiffness_record(1, 24, k, map, v1, &t, v2, &tref);
    EXPECT_EQ(stif, cs.stif) << "SOL " << cs.sol;
    if (stif) {
      EXPECT_EQ(t, 0.1);
      EXPECT_EQ(tref, 20.0);
      // A quarter of the area along the normal at each grid, nothing else.
      for (int g = 0; g < 4; ++g)
        for (int c = 0; c < 6; ++c) EXPECT_NEAR(v1[6 * g + c], c < 3 ? area / 4 * n[c] : 0.0, 1e-15) << g << c;
      EXPECT_EQ(map[2 * 12], 5);      // the third grid of element 11
      EXPECT_EQ(map[2 * 23 + 1], 6);  // its last DOF
    }
    EXPECT_EQ(zektest::count_sequential_records(UNIT_RECOVER), cs.rcvs || cs.rcvd ? 2 : 0) << "SOL " << cs.sol;
    const double g = 2.1e5 / 2.6;
    if (cs.rcvs) {
      Qd4Rcv r;
      ASSERT_TRUE(RCV16R(r));
      EXPECT_EQ(r.EID, 11);
      EXPECT_EQ(r.G[2], 5);
      EXPECT_EQ(r.T, 0.1);
      EXPECT_EQ(r.MTYPE, 1);
      EXPECT_NEAR(r.DMID[0], 2.1e5 * 0.1 / (1 - 0.09), 1e-8);
      // The transverse shear after the thin-plate correction, the element
      // sqrt 2 along x and 1 along y: 1 / (1 / S + h^2 / 12 D) per direction.
      const double s = g * 0.1 * 5 / 6, dd = 2.1e5 * 1e-3 / 12 / 0.91;
      EXPECT_NEAR(r.DMID[8 * 6 + 6], 1 / (1 / s + 2.0 / (12 * dd)), 1e-9 * s);
      EXPECT_NEAR(r.DMID[8 * 7 + 7], 1 / (1 / s + 1.0 / (12 * dd)), 1e-9 * s);
      EXPECT_NEAR(r.WDET[0] + r.WDET[1] + r.WDET[2] + r.WDET[3], area, 1e-14);
      // The transverse shear of the centre at every point.
      for (int p = 0; p < 4; ++p)
        for (int j = 0; j < 24; ++j)
          for (int row : {6, 7}) EXPECT_EQ(r.BGRD[192 * p + 8 * j + row], r.BGRD[192 * 4 + 8 * j + row]);
      // Gauss point 1 at (-g, -g) of the element's half sides.
      const double gp = 1 / std::sqrt(3.0);
      EXPECT_NEAR(r.XYPT[0], -gp * std::sqrt(2.0) / 2, 1e-14);
      EXPECT_NEAR(r.XYPT[1], -gp / 2, 1e-14);
    }
    if (cs.rcvd) {
      double b5[192], dm[64], tt = 0, z = 0, br = 0;
      ASSERT_TRUE(RCD16R(b5, dm, tt, z, br));
      EXPECT_EQ(tt, 0.1);
      EXPECT_EQ(br, 1.0);
      EXPECT_GT(dm[63], 0.0);
    }
    EXPECT_EQ(zektest::count_sequential_records(UNIT_BUCKLE), cs.buck ? 2 : 0);
    if (cs.buck) {
      double tflat[576], xe[12];
      ASSERT_TRUE(BCK16R(tflat, xe));
      EXPECT_NEAR(xe[0], -std::sqrt(2.0) / 2, 1e-14);
      EXPECT_NEAR(xe[1], -0.5, 1e-14);
      // A flat element: TFLAT turns basic components into element axes.
      EXPECT_NEAR(tflat[0], s2, 1e-14);
      EXPECT_NEAR(tflat[24 * 2], s2, 1e-14);
    }
    EXPECT_EQ(UISOPEN(UNIT_MASS) && read_mass_record(2, 24, m), cs.mass) << "SOL " << cs.sol;
    if (cs.damp) {
      ASSERT_TRUE(read_damping_record(1, 24, d));
      for (int i = 0; i < packed_size(24); ++i) EXPECT_NEAR(d[i], 0.02 * k[i], 1e-12 * std::fabs(k[0]));
    }
    // Each element its six grid pairs, the shared side once after sorting.
    EXPECT_EQ(MOD.NEDGE, 11) << "SOL " << cs.sol;
    TearDown();
  }
  SetUp();
}

TEST_F(Quad4Gen, MassSummaryAndListing) {
  REQ.ECHO[3] = 1;
  CTL.SOL = 1;
  cards(deck());
  ASSERT_EQ(setup(), -1);
  double total = 0;
  for (double v : MAS.MASTOT) total += v;
  EXPECT_NEAR(total, 8e-9 * 0.1 * 2 * std::sqrt(2.0), 1e-22);
  const auto l = listing();
  for (const char* s : {"                 C Q U A D 4    E L E M E N T S               ",
                        "                 Number of elements                          =       2",
                        "                                CQUAD4 ELEMENTS",
                        "      Elem      Pid       G1       G2       G3       G4      Mid    Thickness",
                        "        12        1        2        3        6        5        1    1.000E-01"})
    EXPECT_TRUE(zektest::has_line(l, s)) << s;
}
