// The bilinear fit of the QUAD4 results: it passes through the Gauss-point
// values whatever their weights, so a bilinear field comes back exactly at
// the edge middles and corners, and a uniform one everywhere.
#include "results/shell/STRES16.h"

#include <gtest/gtest.h>

namespace {

constexpr double G = 0.577350269189626;
const double GX[4] = {-G, G, -G, G}, GY[4] = {-G, -G, G, G};
// Locations 6..13: edge middles i-j, j-k, k-l, l-i, corners i, j, k, l.
const double LX[8] = {0, 1, 0, -1, -1, 1, 1, -1}, LY[8] = {-1, 0, 1, 0, -1, -1, 1, 1};

TEST(QuadFit, BilinearFieldsComeBackAtEdgesAndCorners) {
  struct Case {
    double wdet[4];
    double c[4];  // a + b xi + c eta + d xi eta, strain i scaled by i + 1
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {2, 0, 0, 0}},
      {{0.25, 0.3, 0.2, 0.35}, {1, -3, 0.5, 2}},
      {{5e-4, 1e-3, 2e-3, 7e-4}, {-4, 1, 2, -0.75}},
  };
  for (const Case& c : cases) {
    double geps[8 * 13] = {};
    auto f = [&](double x, double y) { return c.c[0] + c.c[1] * x + c.c[2] * y + c.c[3] * x * y; };
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 8; ++i) geps[8 * k + i] = (i + 1) * f(GX[k], GY[k]);
    for (int i = 0; i < 8; ++i) geps[8 * 4 + i] = 99.0;  // the centre's own value
    zek::quadFit(geps, c.wdet);
    for (int m = 0; m < 8; ++m)
      for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(geps[8 * (5 + m) + i], (i + 1) * f(LX[m], LY[m]), 1e-12) << m << " " << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(geps[8 * 4 + i], 99.0);
  }
}

}  // namespace
