#include "solve/SKYKER.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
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
    if (c.best > 0) {
      EXPECT_EQ(z.bs, c.bs) << a.size();
    }
    EXPECT_EQ(z.run, c.run) << a.size();
  }
}

// Two tiles taken together give the bits of each taken alone, whatever
// the offset of the second: none, some, all rows.
TEST(GEMRM2, SameBitsAsTwoTilesAlone) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  struct C {
    int64_t kc, k2;
  } cases[] = {{1, 0}, {1, 1}, {37, 0}, {37, 11}, {37, 36}, {37, 37}, {300, 150}};
  for (const C& c : cases) {
    std::vector<double> a1(6 * c.kc), a2(6 * c.kc), b(8 * c.kc);
    for (auto* v : {&a1, &a2, &b})
      for (double& x : *v) x = u(rng);
    std::vector<double> one(48), two(48);
    for (int i = 0; i < 48; ++i) {
      one[i] = u(rng);
      two[i] = u(rng);
    }
    std::vector<double> ref1 = one, ref2 = two;
    GEMRM(c.kc, a1.data(), b.data(), 8, ref1.data(), 8);
    GEMRM(c.kc - c.k2, a2.data(), b.data() + 8 * c.k2, 8, ref2.data(), 8);
    GEMRM2(c.kc, a1.data(), one.data(), c.k2, a2.data(), two.data(), b.data(), 8, 8);
    EXPECT_EQ(0, std::memcmp(one.data(), ref1.data(), 48 * sizeof(double))) << c.kc << " " << c.k2;
    EXPECT_EQ(0, std::memcmp(two.data(), ref2.data(), 48 * sizeof(double))) << c.kc << " " << c.k2;
  }
}
