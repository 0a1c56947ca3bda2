#include "solve/SKYKER.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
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

// The widest form takes thirty-two terms at a time and the last ones
// eight at a time: long runs that start, end or tie across those steps.
// Each case as runs of zeros (0) and non-zeros (1) with their lengths.
TEST_P(KernelForms, ZeroRunsAcrossStepsOfThirtyTwo) {
  struct C {
    std::vector<std::pair<int, int>> runs;
    int64_t nz;
    int32_t first, best, bs, run;
  } cases[] = {
      {{{1, 70}}, 70, 0, 0, 0, 0},
      {{{0, 64}}, 0, 64, 64, 0, 64},
      {{{1, 31}, {0, 33}, {1, 1}, {0, 33}}, 32, 0, 33, 31, 33},  // equal runs: the first
      {{{0, 32}, {1, 32}, {0, 40}}, 32, 32, 40, 64, 40},
      {{{1, 1}, {0, 31}, {1, 1}, {0, 32}, {1, 5}}, 7, 0, 32, 33, 0},
      {{{0, 3}, {1, 60}, {0, 2}, {1, 1}, {0, 3}}, 61, 3, 3, 0, 3},
      {{{1, 33}, {0, 1}, {1, 7}}, 40, 0, 1, 33, 0},
      {{{0, 37}, {1, 1}, {0, 38}}, 1, 37, 38, 38, 38},
  };
  for (const C& c : cases) {
    std::vector<double> a;
    for (auto [v, len] : c.runs) a.insert(a.end(), len, v ? 1.0 : 0.0);
    const ZeroRuns z = scan_zero_runs(a.data(), static_cast<int32_t>(a.size()));
    expect_zero_runs(z, ZeroRuns{c.nz, c.first, c.best, c.bs, c.run}, std::to_string(a.size()) + " terms");
    expect_zero_runs(z, zero_runs_whole(a), std::to_string(a.size()) + " terms, whole");
  }
}

// Random patterns of every length up to a few steps of four and of
// thirty-two, sparse and dense, against the runs found whole.
TEST_P(KernelForms, ZeroRunsOfRandomPatterns) {
  std::mt19937_64 rng(3);
  for (double zero_share : {0.02, 0.2, 0.5, 0.9, 0.98})
    for (int32_t n = 0; n <= 140; ++n) {
      std::vector<double> a(n);
      for (double& x : a) x = std::uniform_real_distribution<double>(0.0, 1.0)(rng) < zero_share ? 0.0 : 1.0;
      expect_zero_runs(scan_zero_runs(a.data(), n), zero_runs_whole(a),
                       std::to_string(n) + " terms, share " + std::to_string(zero_share));
    }
}

// The 6 x 8 row-major product against the sums taken term by term, over
// lengths that are no multiple of a vector's width.  C and B stand in
// wider arrays, whose terms beyond the tile must be left as they are.
TEST_P(KernelForms, RowMajorProductGivesItsSums) {
  std::mt19937_64 rng(5);
  const int64_t ldb = 9, ldc = 11;
  for (int64_t kc : kLengths) {
    std::vector<double> a(6 * kc + 1), b(ldb * kc + 8), c0(6 * ldc);
    fill_random(rng, {&a, &b, &c0});
    std::vector<double> c = c0;
    GEMRM(kc, a.data(), b.data(), ldb, c.data(), ldc);
    const std::string at = "kc " + std::to_string(kc);
    for (int i = 0; i < 6; ++i)
      for (int64_t q = 0; q < ldc; ++q) {
        const double g = c[i * ldc + q], old = c0[i * ldc + q];
        if (q >= 8) {
          EXPECT_TRUE(same_bits(&g, &old, 1)) << "GEMRM wrote past its tile " << at;
          continue;
        }
        RefSum want;
        want.add(old);
        for (int64_t k = 0; k < kc; ++k) want.add(-a[6 * k + i], b[k * ldb + q]);
        expect_close(g, want, "GEMRM " + at);
      }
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
