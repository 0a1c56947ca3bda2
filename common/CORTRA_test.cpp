#include "common/CORTRA.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zek {
namespace {

using V3 = std::array<double, 3>;

const double IDENT[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Axes of a rotated system by columns (an orthonormal set).
const double S3 = 1.0 / std::sqrt(3.0), S2 = 1.0 / std::sqrt(2.0), S6 = 1.0 / std::sqrt(6.0);
const double ROT[9] = {S3, S3, S3, -S2, S2, 0, -S6, -S6, 2 * S6};
// Axis 1 along basic y, axis 2 along basic -x, axis 3 along z: exact cosines.
const double QUARTER[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};

V3 conv(const double* o, const double* t, V3 x, int k) {
  CORTRA(o, t, x.data(), k);
  return x;
}

void expect_near(const V3& a, const V3& b, double tol, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << what << " component " << i + 1;
}

TEST(Cortra, CylindricalPointInAShiftedSystem) {
  const double o[3] = {1, 1, 1};
  expect_near(conv(o, IDENT, {2, 90, 5}, 1), {1, 3, 6}, 1e-14, "cylindrical");
  expect_near(conv(o, IDENT, {1, 3, 6}, 4), {2, 90, 5}, 1e-13, "back");
}

TEST(Cortra, RoundTripsThroughEachKind) {
  const double o[3] = {-2, 0.5, 3};
  struct Case {
    int kind;
    V3 in, back;
  } cases[] = {
      {1, {2.5, 30, -1}, {2.5, 30, -1}},
      {1, {2.5, -30, 4}, {2.5, 330, 4}},
      {1, {1, 370, 0}, {1, 10, 0}},
      {2, {1, -2, 3}, {1, -2, 3}},
      {3, {3, 60, 200}, {3, 60, 200}},
      {3, {3, -40, 10}, {3, 40, 190}},  // a negative polar angle lands on the other side
      {3, {2, 120, -90}, {2, 120, 270}},
  };
  for (const double* t : {IDENT, ROT})
    for (const auto& c : cases) {
      V3 basic = conv(o, t, c.in, c.kind);
      expect_near(conv(o, t, basic, c.kind + 3), c.back, 1e-12, "round trip");
    }
  // Basic to local and back.
  for (int kind = 4; kind <= 6; ++kind) {
    const V3 p{0.3, -4, 2};
    expect_near(conv(o, ROT, conv(o, ROT, p, kind), kind - 3), p, 1e-13, "basic round trip");
  }
}

TEST(Cortra, LocalToBasicUsesTheAxes) {
  const double o[3] = {1, 2, 3};
  // Rectangular: origin plus the axes scaled by the local coordinates.
  expect_near(conv(o, QUARTER, {1, 2, 3}, 2), {1 - 2, 2 + 1, 3 + 3}, 0, "rectangular");
  // r = 0: origin + z * axis 3 whatever theta is.
  for (double th : {0.0, 45.0, 123.0})
    expect_near(conv(o, ROT, {0, th, 2}, 1), {1 - 2 * S6, 2 - 2 * S6, 3 + 4 * S6}, 1e-14, "r=0");
  // Spherical theta = 0 lies along axis 3.
  expect_near(conv(o, QUARTER, {2, 0, 77}, 3), {1, 2, 5}, 1e-14, "pole");
  // Same point for theta and theta + 360.
  expect_near(conv(o, ROT, {2, 370, 1}, 1), conv(o, ROT, {2, 10, 1}, 1), 1e-13, "370");
}

TEST(Cortra, AnglesOnTheAxes) {
  const double o[3] = {1, 2, 3};
  struct Case {
    int kind;
    V3 basic, local;
  } cases[] = {
      {4, {1, 2, 7}, {0, 0, 4}},       // on local axis 3: r = 0, theta = 0
      {4, {-1, 2, 3}, {2, 90, 0}},     // positive local axis 2 (basic -x)
      {4, {1, 0, 3}, {2, 180, 0}},     // negative local axis 1 (basic -y)
      {4, {1, -1, 3}, {3, 180, 0}},
      {4, {4, 2, 3}, {3, 270, 0}},    // negative local axis 2
      {4, {1, 5, 3}, {3, 0, 0}},
      {4, {2, 1, 3}, {std::sqrt(2.0), 225, 0}},
      {6, {1, 2, 3}, {0, 0, 0}},       // the origin
      {6, {1, 2, 5}, {2, 0, 0}},       // positive axis 3
      {6, {1, 2, 1}, {2, 180, 0}},     // negative axis 3
      {6, {-1, 2, 3}, {2, 90, 90}},
      {5, {2, 3, 4}, {1, -1, 1}},
  };
  for (const auto& c : cases) expect_near(conv(o, QUARTER, c.basic, c.kind), c.local, 1e-13, "axes");
}

TEST(Cortra, OtherKindsLeaveThePoint) {
  const double o[3] = {1, 2, 3};
  for (int k : {0, 7, -1}) expect_near(conv(o, ROT, {4, 5, 6}, k), {4, 5, 6}, 0, "kind");
}

}  // namespace
}  // namespace zek
