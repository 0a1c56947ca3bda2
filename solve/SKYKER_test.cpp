#include "solve/SKYKER.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zek;

// The scan takes four terms at a time: runs that start, end or tie across
// those steps must come out as a term-by-term count finds them.
TEST(scan_zero_runs, RunsAcrossStepsOfFour) {
  struct C {
    std::vector<int> nonzero;  // 1: a non-zero term
    int64_t nz;
    int32_t first, best, bs, run;
  } cases[] = {
      {{}, 0, 0, 0, 0, 0},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0, 0, 0, 0},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 9, 9, 0, 9},
      {{1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}, 4, 0, 4, 1, 4},        // equal runs: the first
      {{1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, 5, 0, 6, 9, 0},
      {{0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 1, 4, 5, 5, 5},              // the later, longer one
      {{0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}, 6, 2, 4, 3, 1},
      {{0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 8, 1, 8, 8, 0},
  };
  for (const C& c : cases) {
    std::vector<double> a;
    for (int x : c.nonzero) a.push_back(x ? 0.5 : 0.0);
    const ZeroRuns z = scan_zero_runs(a.data(), static_cast<int32_t>(a.size()));
    EXPECT_EQ(z.nz, c.nz) << a.size();
    EXPECT_EQ(z.first, c.first) << a.size();
    EXPECT_EQ(z.best, c.best) << a.size();
    if (c.best > 0) EXPECT_EQ(z.bs, c.bs) << a.size();
    EXPECT_EQ(z.run, c.run) << a.size();
  }
}
