#include "solve/SKYKER.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

using namespace zek;

namespace {

// Every term of the vectors drawn from [-1, 1).
void fill_random(std::mt19937_64& rng, std::initializer_list<std::vector<double>*> vs) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (std::vector<double>* v : vs)
    for (double& x : *v) x = u(rng);
}

}  // namespace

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
  struct C {
    int64_t kc, k2;
  } cases[] = {{1, 0}, {1, 1}, {37, 0}, {37, 11}, {37, 36}, {37, 37}, {300, 150}};
  for (const C& c : cases) {
    std::vector<double> a1(6 * c.kc), a2(6 * c.kc), b(8 * c.kc), one(48), two(48);
    fill_random(rng, {&a1, &a2, &b, &one, &two});
    std::vector<double> ref1 = one, ref2 = two;
    GEMRM(c.kc, a1.data(), b.data(), 8, ref1.data(), 8);
    GEMRM(c.kc - c.k2, a2.data(), b.data() + 8 * c.k2, 8, ref2.data(), 8);
    GEMRM2(c.kc, a1.data(), one.data(), c.k2, a2.data(), two.data(), b.data(), 8, 8);
    EXPECT_EQ(0, std::memcmp(one.data(), ref1.data(), 48 * sizeof(double))) << c.kc << " " << c.k2;
    EXPECT_EQ(0, std::memcmp(two.data(), ref2.data(), 48 * sizeof(double))) << c.kc << " " << c.k2;
  }
}

// A product taken in pieces through a carried sum gives the bits of one
// call over the whole range, wherever the cuts fall (none, at the ends,
// one step apart), for one tile and for two sharing B.
TEST(GEMRMS, PiecesGiveTheBitsOfOneCall) {
  std::mt19937_64 rng(11);
  struct C {
    int64_t kc, k2;
    std::vector<int64_t> cuts;  // ends of the pieces before the last
  } cases[] = {{1, 0, {}},          {5, 0, {0, 0, 5}},   {37, 11, {1, 2, 3, 11, 12}},
               {37, 36, {10, 36}},  {37, 37, {20}},      {300, 150, {96, 149, 150, 151, 299}},
               {300, 0, {192, 288}}};
  const int64_t ldb = 9;  // rows of B apart by more than a tile's width
  for (const C& c : cases) {
    std::vector<double> a1(6 * c.kc), a2(6 * c.kc), b(ldb * c.kc), c1(48), c2(48);
    fill_random(rng, {&a1, &a2, &b, &c1, &c2});
    std::vector<double> ref1 = c1, ref2 = c2;
    GEMRM2(c.kc, a1.data(), ref1.data(), c.k2, a2.data(), ref2.data(), b.data(), ldb, 8);

    // One tile, then two, through the same cuts; the last piece takes the
    // sums off C, also when it takes no steps (a sum carried to the end).
    std::vector<double> one = c1, s1(48, 0.0);
    std::vector<double> two1 = c1, two2 = c2, t1(48, 0.0), t2(48, 0.0);
    int64_t from = 0;
    std::vector<int64_t> ends = c.cuts;
    ends.push_back(c.kc);
    for (size_t k = 0; k < ends.size(); ++k) {
      const int64_t e = ends[k];
      if (k + 1 < ends.size()) {
        GEMRMS(e - from, a1.data() + 6 * from, b.data() + ldb * from, ldb, s1.data(), nullptr, 8);
      } else {
        GEMRMS(e - from, a1.data() + 6 * from, b.data() + ldb * from, ldb, s1.data(), one.data(), 8);
      }
      // The second tile's steps begin at k2: its part of this piece.
      const int64_t f2 = std::max(from, c.k2);
      GEMRM2S(e - from, a1.data() + 6 * from, t1.data(), f2 - from, a2.data() + 6 * (f2 - c.k2), t2.data(),
              b.data() + ldb * from, ldb);
      from = e;
    }
    for (int i = 0; i < 6; ++i)
      for (int q = 0; q < 8; ++q) {
        two1[8 * i + q] -= t1[8 * i + q];
        if (c.k2 < c.kc) two2[8 * i + q] -= t2[8 * i + q];
      }
    EXPECT_EQ(0, std::memcmp(one.data(), ref1.data(), 48 * sizeof(double))) << c.kc;
    EXPECT_EQ(0, std::memcmp(two1.data(), ref1.data(), 48 * sizeof(double))) << c.kc << " " << c.k2;
    EXPECT_EQ(0, std::memcmp(two2.data(), ref2.data(), 48 * sizeof(double))) << c.kc << " " << c.k2;
  }
}

// Row updates go in the order given: a row updated feeds the next update
// that reads it, and rows are counted from the group's first row.  Small
// whole numbers keep every term exact.
TEST(row_updates, InOrderFromTheFirstRow) {
  const int32_t row0 = 11;
  std::vector<double> w(8 * 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) w[8 * r + c] = r + c;
  // Row 12 -= 2 * row 11, then row 14 -= 1 * (new) row 12, then row 11 -= -3 * row 14.
  const RowStep u[] = {{12, 11, 2.0}, {14, 12, 1.0}, {11, 14, -3.0}};
  row_updates(w.data(), row0, u, 3);
  for (int c = 0; c < 8; ++c) {
    const double r11 = c, r12 = (1 + c) - 2.0 * r11, r14 = (3 + c) - r12;
    EXPECT_EQ(w[8 + c], r12) << c;
    EXPECT_EQ(w[24 + c], r14) << c;
    EXPECT_EQ(w[c], r11 + 3.0 * r14) << c;
    EXPECT_EQ(w[16 + c], 2.0 + c) << c;  // row 13 untouched
  }
}
