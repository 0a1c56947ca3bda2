#include "solve/SKYKER.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace zek;

namespace {

// Every term of the vectors drawn from [-1, 1).
void fill_random(std::mt19937_64& rng, std::initializer_list<std::vector<double>*> vs) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (std::vector<double>* v : vs)
    for (double& x : *v) x = u(rng);
}

bool same_bits(const double* a, const double* b, size_t n) { return std::memcmp(a, b, n * sizeof(double)) == 0; }

// A sum of products in double rounds each of its kc steps: on terms of
// [-1, 1) its error stays far below 1e-13 of the sum of the terms'
// magnitudes, while one term lost or taken twice is far above it.
constexpr double kTol = 1e-13;

// A sum of products and the magnitude it is measured against.
struct RefSum {
  long double v = 0.0L, mag = 0.0L;
  void add(double x) {
    v += x;
    mag += std::fabs(x);
  }
  void add(double a, double b) {
    v += static_cast<long double>(a) * b;
    mag += std::fabs(static_cast<long double>(a) * b);
  }
};

void expect_close(double got, const RefSum& ref, const std::string& what) {
  EXPECT_LE(std::fabs(static_cast<long double>(got) - ref.v), kTol * (ref.mag + 1e-300L))
      << what << ": " << got << " against " << static_cast<double>(ref.v);
}

// The kernels in each form the processor runs; a form it cannot run is
// skipped.  Every test ends with the best form again.
class KernelForms : public ::testing::TestWithParam<KernelForm> {
 protected:
  void SetUp() override {
    if (!set_kernel_form(GetParam())) GTEST_SKIP() << "this processor cannot run the form";
  }
  void TearDown() override { set_kernel_form(KernelForm::best); }
};

std::string form_name(const ::testing::TestParamInfo<KernelForm>& p) {
  switch (p.param) {
    case KernelForm::best: return "best";
    case KernelForm::avx2: return "avx2";
    case KernelForm::portable: return "portable";
  }
  return "unknown";
}

INSTANTIATE_TEST_SUITE_P(AllForms, KernelForms,
                         ::testing::Values(KernelForm::best, KernelForm::avx2, KernelForm::portable), form_name);

// Lengths about the vector widths (4 and 8) and the unrolled steps of 16.
const int64_t kLengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 13, 15, 16, 17, 31, 33, 37, 300};

// The zero runs found whole: each run from its first zero to the term
// after its last; the longest the first of equals.
ZeroRuns zero_runs_whole(const std::vector<double>& a) {
  const int32_t n = static_cast<int32_t>(a.size());
  ZeroRuns z;
  z.nz = std::count_if(a.begin(), a.end(), [](double x) { return x != 0.0; });
  z.first = static_cast<int32_t>(std::find_if(a.begin(), a.end(), [](double x) { return x != 0.0; }) - a.begin());
  for (int32_t i = 0; i < n;) {
    if (a[i] != 0.0) {
      ++i;
      continue;
    }
    int32_t e = i;
    while (e < n && a[e] == 0.0) ++e;
    if (e - i > z.best) {
      z.best = e - i;
      z.bs = i;
    }
    if (e == n) z.run = e - i;
    i = e;
  }
  return z;
}

void expect_zero_runs(const ZeroRuns& z, const ZeroRuns& want, const std::string& what) {
  EXPECT_EQ(z.nz, want.nz) << what;
  EXPECT_EQ(z.first, want.first) << what;
  EXPECT_EQ(z.best, want.best) << what;
  if (want.best > 0) {
    EXPECT_EQ(z.bs, want.bs) << what;
  }
  EXPECT_EQ(z.run, want.run) << what;
}

}  // namespace

// The scan takes four terms at a time: runs that start, end or tie across
// those steps must come out as a term-by-term count finds them.  Only an
// exact zero (of either sign) is zero: not a tiny number, nor NaN.
TEST_P(KernelForms, ZeroRunsAcrossStepsOfFour) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct C {
    std::vector<double> a;  // 1: a non-zero term
    int64_t nz;
    int32_t first, best, bs, run;
  } cases[] = {
      {{}, 0, 0, 0, 0, 0},
      {{0}, 0, 1, 1, 0, 1},
      {{1}, 1, 0, 0, 0, 0},
      {{0, 1, 0}, 1, 1, 1, 0, 1},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0, 0, 0, 0},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 9, 9, 0, 9},
      {{1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}, 4, 0, 4, 1, 4},  // equal runs: the first
      {{1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, 5, 0, 6, 9, 0},
      {{0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 1, 4, 5, 5, 5},  // the later, longer one
      {{0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}, 6, 2, 4, 3, 1},
      {{0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 8, 1, 8, 8, 0},
      {{-0.0, -0.0, 0, -0.0, 0, 1, 1, 1}, 3, 5, 5, 0, 0},
      {{nan, tiny, -tiny, nan, 0, 0, 0, 0, nan}, 5, 0, 4, 4, 0},
      {{0, 0, 0, 0, tiny, 0, 0, 0, 0, 0, 0, 0}, 1, 4, 7, 5, 7},
  };
  for (const C& c : cases) {
    const ZeroRuns z = scan_zero_runs(c.a.data(), static_cast<int32_t>(c.a.size()));
    expect_zero_runs(z, ZeroRuns{c.nz, c.first, c.best, c.bs, c.run}, std::to_string(c.a.size()) + " terms");
  }
}

// Random patterns of every length up to a few steps of four, sparse and
// dense, against the runs found whole.
TEST_P(KernelForms, ZeroRunsOfRandomPatterns) {
  std::mt19937_64 rng(3);
  for (double zero_share : {0.2, 0.5, 0.9})
    for (int32_t n = 0; n <= 41; ++n) {
      std::vector<double> a(n);
      for (double& x : a) x = std::uniform_real_distribution<double>(0.0, 1.0)(rng) < zero_share ? 0.0 : 1.0;
      expect_zero_runs(scan_zero_runs(a.data(), n), zero_runs_whole(a),
                       std::to_string(n) + " terms, share " + std::to_string(zero_share));
    }
}

// Each 6 x 8 row-major product against the sums taken term by term, over
// lengths that are no multiple of a vector's width; the second tile's
// steps from none to all.  C and B stand in wider arrays, whose terms
// beyond the tile must be left as they are.
TEST_P(KernelForms, RowMajorProductsGiveTheirSums) {
  std::mt19937_64 rng(5);
  const int64_t ldb = 9, ldc = 11;
  for (int64_t kc : kLengths) {
    for (int64_t k2 : {int64_t{0}, kc / 3, kc}) {
      std::vector<double> a1(6 * kc + 1), a2(6 * kc + 1), b(ldb * kc + 8), c1(6 * ldc), c2(6 * ldc), s1(48), s2(48);
      fill_random(rng, {&a1, &a2, &b, &c1, &c2, &s1, &s2});
      // P1 = A1 * B over all steps, P2 = A2 * B over steps k2..kc.
      RefSum p1[48], p2[48];
      for (int i = 0; i < 6; ++i)
        for (int q = 0; q < 8; ++q)
          for (int64_t k = 0; k < kc; ++k) {
            p1[8 * i + q].add(a1[6 * k + i], b[k * ldb + q]);
            if (k >= k2) p2[8 * i + q].add(a2[6 * (k - k2) + i], b[k * ldb + q]);
          }
      // Expected: C minus a product, or S plus one, or C minus both.
      auto less = [](double c, RefSum p) {
        p.v = c - p.v;
        p.mag += std::fabs(c);
        return p;
      };
      auto plus = [](double s, RefSum p) {
        p.v += s;
        p.mag += std::fabs(s);
        return p;
      };
      const std::string at = "kc " + std::to_string(kc) + " k2 " + std::to_string(k2);
      // Checks tile C (ldc apart) against the expected sums and its
      // neighbours against their old values.
      auto check_tile = [&](const std::vector<double>& got, const std::vector<double>& old, int64_t ld,
                            auto want, const std::string& what) {
        for (int i = 0; i < 6; ++i)
          for (int64_t q = 0; q < ld; ++q) {
            const double g = got[i * ld + q];
            if (q < 8)
              expect_close(g, want(i, static_cast<int>(q)), what + " " + at);
            else
              EXPECT_TRUE(same_bits(&g, &old[i * ld + q], 1)) << what << " wrote past its tile " << at;
          }
      };

      std::vector<double> c = c1;
      GEMRM(kc, a1.data(), b.data(), ldb, c.data(), ldc);
      check_tile(c, c1, ldc, [&](int i, int q) { return less(c1[i * ldc + q], p1[8 * i + q]); }, "GEMRM");

      std::vector<double> s = s1;
      GEMRMS(kc, a1.data(), b.data(), ldb, s.data(), nullptr, 0);
      check_tile(s, s1, 8, [&](int i, int q) { return plus(s1[8 * i + q], p1[8 * i + q]); }, "GEMRMS");

      // With C the sum is taken off C and S is left alone.
      s = s1;
      c = c1;
      GEMRMS(kc, a1.data(), b.data(), ldb, s.data(), c.data(), ldc);
      check_tile(c, c1, ldc,
                 [&](int i, int q) { return less(c1[i * ldc + q], plus(s1[8 * i + q], p1[8 * i + q])); },
                 "GEMRMS off C");
      EXPECT_TRUE(same_bits(s.data(), s1.data(), 48)) << "GEMRMS off C changed its sum " << at;

      // Two tiles; the second untouched when it takes no steps.
      c = c1;
      std::vector<double> d = c2;
      GEMRM2(kc, a1.data(), c.data(), k2, a2.data(), d.data(), b.data(), ldb, ldc);
      check_tile(c, c1, ldc, [&](int i, int q) { return less(c1[i * ldc + q], p1[8 * i + q]); }, "GEMRM2 first");
      check_tile(d, c2, ldc, [&](int i, int q) { return less(c2[i * ldc + q], p2[8 * i + q]); }, "GEMRM2 second");

      s = s1;
      std::vector<double> t = s2;
      GEMRM2S(kc, a1.data(), s.data(), k2, a2.data(), t.data(), b.data(), ldb);
      check_tile(s, s1, 8, [&](int i, int q) { return plus(s1[8 * i + q], p1[8 * i + q]); }, "GEMRM2S first");
      check_tile(t, s2, 8, [&](int i, int q) { return plus(s2[8 * i + q], p2[8 * i + q]); }, "GEMRM2S second");
    }
  }
}

// Two tiles taken together give the bits of each taken alone, whatever
// the offset of the second: none, some, all rows.
TEST_P(KernelForms, TwoTilesGiveTheBitsOfEachAlone) {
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
    EXPECT_TRUE(same_bits(one.data(), ref1.data(), 48)) << c.kc << " " << c.k2;
    EXPECT_TRUE(same_bits(two.data(), ref2.data(), 48)) << c.kc << " " << c.k2;
  }
}

// A product taken in pieces through a carried sum gives the bits of one
// call over the whole range, wherever the cuts fall (none, at the ends,
// one step apart), for one tile and for two sharing B.
TEST_P(KernelForms, PiecesGiveTheBitsOfOneCall) {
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
    EXPECT_TRUE(same_bits(one.data(), ref1.data(), 48)) << c.kc;
    EXPECT_TRUE(same_bits(two1.data(), ref1.data(), 48)) << c.kc << " " << c.k2;
    EXPECT_TRUE(same_bits(two2.data(), ref2.data(), 48)) << c.kc << " " << c.k2;
  }
}

// The column-major product over load cases, every row count and case
// count it takes, against the sums term by term; the rows below mr and
// the columns past nr of C are left as they are, and a product of no
// steps, rows or cases changes nothing.
TEST_P(KernelForms, ColumnMajorProductGivesItsSums) {
  std::mt19937_64 rng(13);
  const int64_t ldc = 10;
  for (int64_t kc : {0, 1, 2, 3, 5, 8, 13, 37})
    for (int mr = 0; mr <= 8; ++mr)
      for (int nr = 0; nr <= 6; ++nr) {
        const int64_t ldb = kc + 3;
        std::vector<double> a(8 * kc + 1), b(ldb * 7), c0(ldc * 7);
        fill_random(rng, {&a, &b, &c0});
        std::vector<double> c = c0;
        GEMCM(kc, a.data(), b.data(), ldb, c.data(), ldc, mr, nr);
        const std::string at = "kc " + std::to_string(kc) + " mr " + std::to_string(mr) + " nr " + std::to_string(nr);
        for (int col = 0; col < 7; ++col)
          for (int i = 0; i < ldc; ++i) {
            const double g = c[i + col * ldc], old = c0[i + col * ldc];
            if (col >= nr || i >= mr) {
              EXPECT_TRUE(same_bits(&g, &old, 1)) << "GEMCM wrote outside its tile, row " << i << " column " << col
                                                   << " " << at;
              continue;
            }
            RefSum want;
            want.add(old);
            for (int64_t k = 0; k < kc; ++k) want.add(-a[8 * k + i], b[k + col * ldb]);
            expect_close(g, want, "GEMCM " + at);
          }
      }
}

// Dot products and vector updates over lengths about the vector widths,
// from an address off the vectors' alignment; the update leaves the terms
// past its range alone.
TEST_P(KernelForms, DotAndUpdateGiveTheirSums) {
  std::mt19937_64 rng(17);
  for (int64_t n : kLengths) {
    std::vector<double> a(n + 2), b(n + 2), y0(n + 2);
    fill_random(rng, {&a, &b, &y0});
    RefSum dot;
    for (int64_t i = 1; i <= n; ++i) dot.add(a[i], b[i]);
    expect_close(DOTK(a.data() + 1, b.data() + 1, n), dot, "DOTK " + std::to_string(n));

    const double s = -0.75;
    std::vector<double> y = y0;
    AXPYK(y.data() + 1, a.data() + 1, s, n);
    for (int64_t i = 0; i < n + 2; ++i) {
      if (i == 0 || i > n) {
        EXPECT_TRUE(same_bits(&y[i], &y0[i], 1)) << "AXPYK wrote past its range " << n;
        continue;
      }
      RefSum want;
      want.add(y0[i]);
      want.add(s, a[i]);
      expect_close(y[i], want, "AXPYK " + std::to_string(n) + " term " + std::to_string(i));
    }
  }
}

// The update cut into two ranges anywhere gives the bits of one call: the
// solution and the eigenvalue iteration take a column's update in pieces.
TEST_P(KernelForms, UpdateInPiecesGivesTheBitsOfOneCall) {
  std::mt19937_64 rng(19);
  const int64_t n = 37;
  std::vector<double> x(n), y0(n);
  fill_random(rng, {&x, &y0});
  std::vector<double> whole = y0;
  AXPYK(whole.data(), x.data(), 0.3, n);
  for (int64_t cut = 0; cut <= n; ++cut) {
    std::vector<double> y = y0;
    AXPYK(y.data(), x.data(), 0.3, cut);
    AXPYK(y.data() + cut, x.data() + cut, 0.3, n - cut);
    EXPECT_TRUE(same_bits(y.data(), whole.data(), n)) << "cut at " << cut;
  }
}

// Rows of a group divided by their pivots: a division rounds once, so the
// bits are those of x / d; a zero pivot of either sign copies its row.
// Rows past the count are left alone.
TEST_P(KernelForms, GroupRowsDividedByTheirPivots) {
  std::mt19937_64 rng(23);
  const double d[] = {0.37, 0.0, -2.5, -0.0, 1e-300, 3.0};
  for (int64_t nrows : {0, 1, 2, 6}) {
    std::vector<double> x(8 * 7), y0(8 * 7);
    fill_random(rng, {&x, &y0});
    std::vector<double> y = y0;
    DIVGRP(y.data(), x.data(), d, nrows);
    for (int64_t r = 0; r < 7; ++r)
      for (int c = 0; c < 8; ++c) {
        const double want = r >= nrows ? y0[8 * r + c] : d[r] == 0.0 ? x[8 * r + c] : x[8 * r + c] / d[r];
        EXPECT_TRUE(same_bits(&y[8 * r + c], &want, 1)) << "row " << r << " of " << nrows << ": " << y[8 * r + c];
      }
  }
}

// Row updates go in the order given: a row updated feeds the next update
// that reads it, and rows are counted from the group's first row.  Small
// whole numbers keep every term exact.
TEST_P(KernelForms, RowUpdatesInOrderFromTheFirstRow) {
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

// A long chain of random updates against the same chain taken term by
// term (each step's error bounded by the magnitudes that feed it).
TEST_P(KernelForms, RowUpdatesOfARandomChain) {
  std::mt19937_64 rng(29);
  const int32_t row0 = 100, rows = 9;
  std::vector<double> w(8 * rows);
  fill_random(rng, {&w});
  std::vector<RowStep> u(200);
  std::uniform_int_distribution<int32_t> row(row0, row0 + rows - 1);
  std::uniform_real_distribution<double> x(-0.5, 0.5);
  for (RowStep& s : u) {
    s.dst = row(rng);
    do s.src = row(rng);
    while (s.src == s.dst);
    s.x = x(rng);
  }
  std::vector<RefSum> ref(w.size());
  for (size_t k = 0; k < w.size(); ++k) ref[k].add(w[k]);
  for (const RowStep& s : u)
    for (int c = 0; c < 8; ++c) {
      RefSum& y = ref[8 * (s.dst - row0) + c];
      const RefSum& v = ref[8 * (s.src - row0) + c];
      y.v -= s.x * v.v;
      y.mag += std::fabs(s.x) * v.mag;
    }
  row_updates(w.data(), row0, u.data(), static_cast<int64_t>(u.size()));
  for (size_t k = 0; k < w.size(); ++k) expect_close(w[k], ref[k], "row term " + std::to_string(k));
}
