/*
 * Checks the Theodorsen function against tabulated values, at its cut-offs and for its steady
 * fall, then the Bessel wrappers with their error flags.
 */
#include "common/CTHEOD.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zek {
namespace {

TEST(Theodorsen, TabulatedValues) {
  struct Case {
    double k, re, im;
  } cases[] = {
      {0.1, 0.83192, -0.17230},
      {0.5, 0.59794, -0.15071},
      {1.0, 0.53943, -0.10027},
  };
  for (const auto& c : cases) {
    const auto v = CTHEOD(c.k);
    // The table has five decimals, so the tolerance is half a unit of the last one.
    EXPECT_NEAR(v.real(), c.re, 5e-6) << c.k;
    EXPECT_NEAR(v.imag(), c.im, 5e-6) << c.k;
  }
}

TEST(Theodorsen, Limits) {
  // 0.99e-10 lies just under the lower cut-off, which is itself not part of the limit branch.
  for (double k : {0.0, -1.0, 0.99e-10}) EXPECT_EQ(CTHEOD(k), std::complex<double>(1.0, 0.0)) << k;
  EXPECT_EQ(CTHEOD(2.0e5), std::complex<double>(0.5, 0.0));
  // The bounds themselves come from the Bessel functions and lie near the limits.
  const auto lo = CTHEOD(1.0e-10), hi = CTHEOD(1.0e5);
  EXPECT_NE(lo, std::complex<double>(1.0, 0.0));
  EXPECT_NEAR(lo.real(), 1.0, 1e-8);
  EXPECT_NE(hi, std::complex<double>(0.5, 0.0));
  EXPECT_NEAR(hi.real(), 0.5, 1e-5);
  EXPECT_NEAR(hi.imag(), 0.0, 1e-5);
}

TEST(Theodorsen, RealPartFallsTowardOneHalf) {
  double last = 1.0;
  // The steps run from 0.01 to about 75, well inside both cut-offs, so the Bessel formula is what
  // is tested.
  for (double k = 0.01; k < 100.0; k *= 1.5) {
    const double re = CTHEOD(k).real();
    EXPECT_LT(re, last) << k;
    EXPECT_GT(re, 0.5) << k;
    last = re;
  }
}

TEST(Bessel, KnownValuesAndFlags) {
  // Starts nonzero so that the 0 expected below must have been written by the call.
  int ier = 9;
  EXPECT_NEAR(MMBSJ0(1.0, ier), 0.7651976865579666, 1e-15);
  EXPECT_EQ(ier, 0);
  EXPECT_NEAR(MMBSJ1(1.0, ier), 0.4400505857449335, 1e-15);
  EXPECT_NEAR(MMBSJ1(-1.0, ier), -0.4400505857449335, 1e-15);
  double y[2] = {0, 0};
  MMBSYN(1.0, 0.0, 2, y, ier);
  EXPECT_EQ(ier, 0);
  EXPECT_NEAR(y[0], 0.08825696421567696, 1e-15);
  EXPECT_NEAR(y[1], -0.7812128213002887, 1e-15);
  MMBSYN(0.0, 0.0, 2, y, ier);
  EXPECT_NE(ier, 0);
  EXPECT_NEAR(y[0], 0.08825696421567696, 1e-15);  // left as it was
}

}  // namespace
}  // namespace zek
