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

namespace {

// Rows of a tile out of order and apart, as the ranks of a tile column
// place them: row r of the copy goes to tile row rk[r].
std::vector<int32_t> scattered_rows(std::mt19937_64& rng, int64_t n) {
  std::vector<int32_t> rk(static_cast<size_t>(2 * n + 1));
  for (size_t i = 0; i < rk.size(); ++i) rk[i] = static_cast<int32_t>(i);
  std::shuffle(rk.begin(), rk.end(), rng);
  rk.resize(static_cast<size_t>(n));
  return rk;
}

}  // namespace

// Eight columns into rows of a tile and back, every length about the
// widths of four and eight: each term lands where its rank puts it, bit
// for bit, nothing else in the tile or past a column's end is written,
// the way back gives the columns again and the rows taken whole give the
// rows.
TEST_P(KernelForms, TileCopiesMoveEachTermToItsRow) {
  std::mt19937_64 rng(11);
  const int64_t ldt = 11;
  for (int64_t n : kLengths) {
    const std::string at = "n " + std::to_string(n);
    const std::vector<int32_t> rk = scattered_rows(rng, n);
    std::vector<double> cols(static_cast<size_t>(8 * (n + 1))), tile(static_cast<size_t>(ldt * (2 * n + 1)));
    fill_random(rng, {&cols, &tile});
    const std::vector<double> tile0 = tile;
    const double* S[8];
    for (int c = 0; c < 8; ++c) S[c] = cols.data() + c * (n + 1);
    columns_to_tile_rows(n, S, rk.data(), ldt, tile.data());
    std::vector<double> want = tile0;
    for (int64_t r = 0; r < n; ++r)
      for (int c = 0; c < 8; ++c) want[rk[r] * ldt + c] = S[c][r];
    EXPECT_TRUE(same_bits(tile.data(), want.data(), want.size())) << "columns_to_tile_rows " << at;

    std::vector<double> panel(static_cast<size_t>(8 * n + 1));
    fill_random(rng, {&panel});
    const double past = panel.back();
    tile_rows_to_panel(n, tile.data(), rk.data(), ldt, panel.data());
    for (int64_t r = 0; r < n; ++r)
      EXPECT_TRUE(same_bits(panel.data() + 8 * r, want.data() + rk[r] * ldt, 8)) << "tile_rows_to_panel row " << r << " " << at;
    EXPECT_TRUE(same_bits(panel.data() + 8 * n, &past, 1)) << "tile_rows_to_panel wrote past its rows " << at;

    std::vector<double> back(cols.size());
    fill_random(rng, {&back});
    const std::vector<double> back0 = back;
    double* D[8];
    for (int c = 0; c < 8; ++c) D[c] = back.data() + c * (n + 1);
    tile_rows_to_columns(n, tile.data(), rk.data(), ldt, D);
    for (int c = 0; c < 8; ++c) {
      EXPECT_TRUE(same_bits(D[c], S[c], static_cast<size_t>(n))) << "tile_rows_to_columns " << at << " column " << c;
      EXPECT_TRUE(same_bits(D[c] + n, back0.data() + c * (n + 1) + n, 1)) << "wrote past column " << c << " " << at;
    }
  }
}

// The triangles and the scaling round as the portable form does: a fused
// multiply-add or another order would move bits on random terms.  The
// triangles' results also solve their systems to rounding, and row 0 of
// the 6 x 8 stays as it is.
TEST_P(KernelForms, TriangleAndScalingGiveThePortableBits) {
  std::mt19937_64 rng(13);
  const int64_t ldl = 13;
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<double> L(static_cast<size_t>(6 * ldl)), X0(48), s(9), tile(static_cast<size_t>(19 * 10));
    fill_random(rng, {&L, &X0, &s, &tile});
    const std::vector<int32_t> rk = scattered_rows(rng, 9);
    std::vector<double> xp = X0, tp = tile, X72(72);
    fill_random(rng, {&X72});
    const KernelForm form = GetParam();
    ASSERT_TRUE(set_kernel_form(KernelForm::portable));
    unit_triangle_6x8(L.data(), ldl, xp.data());
    scaled_rows_to_tile(9, X72.data(), s.data(), rk.data(), 10, tp.data());
    ASSERT_TRUE(set_kernel_form(form));
    std::vector<double> x = X0, t = tile;
    unit_triangle_6x8(L.data(), ldl, x.data());
    scaled_rows_to_tile(9, X72.data(), s.data(), rk.data(), 10, t.data());
    EXPECT_TRUE(same_bits(x.data(), xp.data(), x.size())) << "unit_triangle_6x8 trial " << trial;
    EXPECT_TRUE(same_bits(t.data(), tp.data(), t.size())) << "scaled_rows_to_tile trial " << trial;
    for (int i = 0; i < 6; ++i)
      for (int c = 0; c < 8; ++c) {
        RefSum want;
        want.add(x[8 * i + c]);
        for (int i2 = 0; i2 < i; ++i2) want.add(L[i2 + ldl * i], x[8 * i2 + c]);
        expect_close(X0[8 * i + c], want, "unit_triangle_6x8 row " + std::to_string(i));
      }
    for (int q = 0; q < 9; ++q)
      for (int c = 0; c < 8; ++c) {
        const double want = X72[8 * q + c] * s[q];
        EXPECT_TRUE(same_bits(&t[rk[q] * 10 + c], &want, 1)) << "scaled_rows_to_tile row " << q;
      }

    // Eight rows 27 apart through a block of 24 rows 25 apart; pivots
    // away from zero.
    std::vector<double> B(24 * 25), piv(24), R0(8 * 27);
    fill_random(rng, {&B, &piv, &R0});
    for (double& v : piv) v += std::copysign(1.0, v);
    std::vector<double> rp = R0, r = R0;
    ASSERT_TRUE(set_kernel_form(KernelForm::portable));
    rows_through_block_8x24(B.data(), 25, piv.data(), rp.data(), 27);
    ASSERT_TRUE(set_kernel_form(form));
    rows_through_block_8x24(B.data(), 25, piv.data(), r.data(), 27);
    EXPECT_TRUE(same_bits(r.data(), rp.data(), r.size())) << "rows_through_block_8x24 trial " << trial;
    for (int i = 0; i < 8; ++i) {
      EXPECT_TRUE(same_bits(&r[i * 27 + 24], &R0[i * 27 + 24], 3)) << "wrote past the block's columns";
      for (int q = 0; q < 24; ++q) {
        RefSum want;  // x0 = w_q + sum w_q2 L(q, q2), w = x p
        want.add(r[i * 27 + q], piv[q]);
        for (int q2 = 0; q2 < q; ++q2) want.add(r[i * 27 + q2] * piv[q2], B[q * 25 + q2]);
        expect_close(R0[i * 27 + q], want, "rows_through_block_8x24 column " + std::to_string(q));
      }
    }
  }
}

// A row cut in sixes, every length about the cuts and the widths: each
// term its product with d, bit for bit, in its six; the lanes past a
// short last six zero, the panel between sixes left as it is.  The
// transposed add: each term of C its one sum, nothing around the block
// (nor below its diagonal, for the upper triangle) written.
TEST_P(KernelForms, SixesAndTransposedAddWriteOnlyTheirTerms) {
  std::mt19937_64 rng(17);
  const int64_t ldp = 9;
  for (int64_t n : kLengths) {
    const int64_t m = (n + 5) / 6;
    std::vector<double> row(static_cast<size_t>(n + 1)), p(static_cast<size_t>(ldp * (m + 1)));
    fill_random(rng, {&row, &p});
    const double d = row[n];
    std::vector<double> want = p;
    for (int64_t r = 0; r < 6 * m; ++r) want[r / 6 * ldp + r % 6] = r < n ? row[r] * d : 0.0;
    scaled_row_in_sixes(n, row.data(), d, ldp, p.data());
    EXPECT_TRUE(same_bits(p.data(), want.data(), p.size())) << "scaled_row_in_sixes n " << n;
  }
  const int64_t ldw = 10, ldc = 12;
  for (bool upper : {false, true}) {
    std::vector<double> w(8 * ldw), c(9 * ldc);
    fill_random(rng, {&w, &c});
    std::vector<double> want = c;
    for (int i = 0; i < 8; ++i)
      for (int q = upper ? i : 0; q < 8; ++q) want[i + 1 + ldc * q] = c[i + 1 + ldc * q] + w[i * ldw + q];
    add_transposed_8x8(w.data(), ldw, c.data() + 1, ldc, upper);
    EXPECT_TRUE(same_bits(c.data(), want.data(), c.size())) << "add_transposed_8x8" << (upper ? " upper" : "");
  }
}
