// Axes, corner coordinates and warping of the quadrilaterals: the flat
// rectangle, the bisector axis of skew shapes (the crossing of the
// diagonals where one of them is parallel to the first y axis), the
// SHELL4 form and the geometry message of each type.
#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "elements/shell/QD4AXES.h"
#include "tests/support/elemtest.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zek;

namespace {

class QuadAxes : public zektest::FreshModelTest<1> {
 protected:
  // Grids at p (basic), all in the basic displacement system but grid 3
  // (turned 90 degrees about basic z).
  void axes(const double p[4][3], bool shell4 = false) {
    x.clear(), y.clear(), z.clear(), tg.clear();
    for (int i = 0; i < 4; ++i) {
      x.push_back(p[i][0]), y.push_back(p[i][1]), z.push_back(p[i][2]);
      const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, rz[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
      tg.insert(tg.end(), i == 2 ? rz : id, (i == 2 ? rz : id) + 9);
      w.IX[i] = i + 1;
    }
    nerr = 0;
    if (shell4)
      SH4AXES(x.data(), y.data(), z.data(), tg.data(), 12, nerr, w, q);
    else
      QD4AXES(x.data(), y.data(), z.data(), tg.data(), 12, nerr, w, q);
  }
  // E1 along the bisector of the rays from the crossing point c (basic,
  // in the plane z = 0) to G2 and to G3.
  void expect_bisector(const double p[4][3], const double* c, const char* what) {
    double r2[2] = {p[1][0] - c[0], p[1][1] - c[1]}, r3[2] = {p[2][0] - c[0], p[2][1] - c[1]};
    const double l2 = std::hypot(r2[0], r2[1]), l3 = std::hypot(r3[0], r3[1]);
    double b[2] = {r2[0] / l2 + r3[0] / l3, r2[1] / l2 + r3[1] / l3};
    const double lb = std::hypot(b[0], b[1]);
    EXPECT_NEAR(w.E1[0], b[0] / lb, 1e-14) << what;
    EXPECT_NEAR(w.E1[1], b[1] / lb, 1e-14) << what;
    EXPECT_NEAR(w.E1[2], 0.0, 1e-14) << what;
    EXPECT_NEAR(w.E3[2], 1.0, 1e-14) << what;
  }
  std::vector<double> x, y, z, tg;
  ShellWork w;
  QuadWork q;
  int nerr = 0;
};

}  // namespace

TEST_F(QuadAxes, FlatRectangleHasItsSidesAsAxesAndNoWarping) {
  const double p[4][3] = {{1, 2, 3}, {1, 5, 3}, {1, 5, 5}, {1, 2, 5}};  // 3 x 2 in the plane x = 1
  axes(p);
  ASSERT_EQ(nerr, 0);
  ASSERT_TRUE(q.OK);
  const double e1[3] = {0, 1, 0}, e2[3] = {0, 0, 1}, e3[3] = {1, 0, 0};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(w.E1[c], e1[c], 1e-15);
    EXPECT_NEAR(w.E2[c], e2[c], 1e-15);
    EXPECT_NEAR(w.E3[c], e3[c], 1e-15);
  }
  const double xe[12] = {-1.5, -1, 0, 1.5, -1, 0, 1.5, 1, 0, -1.5, 1, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(w.XE[i], xe[i], 1e-15) << i;
  EXPECT_NEAR(w.LXY[0], 3.0, 1e-15);
  EXPECT_NEAR(w.LXY[1], 2.0, 1e-15);
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i) {
      EXPECT_EQ(q.WARP[24 * j + i], i == j ? 1.0 : 0.0) << i << " " << j;
      // TFLAT is blockdiag(TNOD): element axes of the grid components.
      const double want = i / 3 == j / 3 ? w.TNOD[9 * (i / 3) + 3 * (j % 3) + i % 3] : 0.0;
      EXPECT_EQ(q.TFLAT[24 * j + i], want) << i << " " << j;
    }
  // Grid 3's x component lies along basic y, which is the element x axis.
  EXPECT_NEAR(w.TNOD[18 * 2 + 0], 1.0, 1e-15);
}

TEST_F(QuadAxes, XAxisBisectsTheHalfDiagonalsTowardsG2AndG3) {
  struct Case {
    const char* name;
    double p[4][3];
    double cross[2];  // where the diagonals cross
  } cases[] = {
      {"parallelogram", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 1, 0}}, {1.5, 0.5}},
      // G1G3 along the first y axis, G2G4 not bisected by it: the crossing
      // lies at a third of G1G3, not at the middle of either diagonal.
      {"one diagonal along the first y axis", {{0, 0, 0}, {2, -1, 0}, {0, 2, 0}, {-1, 1, 0}}, {0, 1.0 / 3.0}},
  };
  for (const Case& cs : cases) {
    axes(cs.p);
    ASSERT_EQ(nerr, 0) << cs.name;
    expect_bisector(cs.p, cs.cross, cs.name);
  }
}

TEST_F(QuadAxes, Shell4KeepsTheTransposedWarpingAndNamesItsType) {
  const double warped[4][3] = {{0, 0, 0.1}, {2, 0, -0.1}, {2, 1, 0.1}, {0, 1, -0.1}};
  axes(warped, true);
  ASSERT_EQ(nerr, 0);
  bool coupled = false;
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i) {
      EXPECT_EQ(q.WARPT[24 * j + i], q.WARP[24 * i + j]);
      coupled = coupled || (i != j && q.WARP[24 * j + i] != 0.0);
    }
  EXPECT_TRUE(coupled);
  EXPECT_NEAR(w.XE[2], 0.1, 1e-15);
  EXPECT_NEAR(w.XE[5], -0.1, 1e-15);
  const double one_point[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  CTL.SOL = 0;
  for (bool shell4 : {false, true}) {
    zektest::Console con;
    axes(one_point, shell4);
    EXPECT_EQ(nerr, 1);
    EXPECT_FALSE(q.OK);
    EXPECT_TRUE(zektest::has_line(con.lines(), shell4 ? "ERROR : CSHELL4 element No :      12 has unregular geometry."
                                                      : "ERROR : CQUAD4 element No :      12 has unregular geometry."));
  }
}
