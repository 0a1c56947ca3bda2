// The output times of the transient response.
#include "dynamics/TRARESP.h"

#include <gtest/gtest.h>

#include "common/CONTROL.h"

namespace zek {
namespace {

TEST(TRATIMES, IntervalAndCountGiveTheOutputTimes) {
  struct Case {
    double r1, r2;
    int32_t inc;
    int32_t times;
    double delta;
  };
  const Case cases[] = {
      {0.0, 10.0, 5, 6, 2.0},  // the defaults: 0, 2, .. 10
      {0.5, 1.5, 4, 5, 0.25},
      {2.0, 2.0, 5, 1, 0.0},   // an empty interval: RESP1 alone
      {3.0, 1.0, 5, 1, 0.0},
      {0.0, 1.0, 0, 1, 0.0},   // no increments
      {0.0, 1.0, -2, 1, 0.0},
  };
  for (const Case& c : cases) {
    CTL = CtlData{};
    CTL.RESP1 = c.r1, CTL.RESP2 = c.r2, CTL.INCREMEN = c.inc;
    double d = -1.0;
    EXPECT_EQ(TRATIMES(d), c.times) << c.r1 << " " << c.r2 << " " << c.inc;
    EXPECT_DOUBLE_EQ(d, c.delta);
  }
  CTL = CtlData{};
}

}  // namespace
}  // namespace zek
