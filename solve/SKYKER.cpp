/*
 * Supplies the small dense kernels of a matrix factorisation: tile products, dot products, scaled
 * additions, a scan for runs of zeros, and the copies and triangular solves of a tiled scheme.
 * Apart from one plain copy, a kernel has a portable form and one or two vector forms in the
 * unnamed namespace, and its public function at the end picks one through isa(). The form in use
 * is one process-wide atomic, set at the first call or by set_kernel_form. The data lies in the
 * caller's arrays, and strides count doubles.
 */
#include "solve/SKYKER.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <immintrin.h>

namespace zek {

namespace {

// Portable forms.

void gemrm_gen(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc) {
  // Forms C(i,c) -= the sum over k of A[6k + i] * B[k ldb + c] for a 6 by 8 tile, with C stored by
  // rows. The sums gather in acc and reach C at the end, so C is read and written once whatever kc
  // is.
  double acc[6][8] = {};
  for (int64_t k = 0; k < kc; ++k) {
    const double* a = A + 6 * k;
    const double* b = B + k * ldb;
    for (int i = 0; i < 6; ++i)
      for (int c = 0; c < 8; ++c) acc[i][c] += a[i] * b[c];
  }
  for (int i = 0; i < 6; ++i)
    for (int c = 0; c < 8; ++c) C[i * ldc + c] -= acc[i][c];
}

// The tile stored by columns: step k of A is eight packed terms, column c of B is a run of its
// own, and C takes mr rows and nr columns. All eight terms of A are read even when mr is smaller,
// so the panel must be filled out to eight; nr may not exceed the six columns of acc.
void gemcm_gen(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc, int mr,
               int nr) {
  double acc[6][8] = {};
  for (int64_t k = 0; k < kc; ++k) {
    const double* a = A + 8 * k;
    for (int c = 0; c < nr; ++c) {
      const double b = B[k + c * ldb];
      for (int i = 0; i < 8; ++i) acc[c][i] += a[i] * b;
    }
  }
  for (int c = 0; c < nr; ++c)
    for (int i = 0; i < mr; ++i) C[i + c * ldc] -= acc[c][i];
}

// Four partial sums, joined pairwise at the end. With n = 10 two rounds take terms 0 to 7, and
// terms 8 and 9 go to s0; this order fixes the rounding.
double dot_gen(const double* a, const double* b, int64_t n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

// One term of the zero-run scan.
inline void zero_run_step(ZeroRuns& z, const double* a, int32_t i, int32_t n) {
  // first equal to n means no non-zero term yet. A NaN differs from zero and so counts as
  // non-zero, while -0.0 counts as zero.
  if (a[i] != 0.0) {
    ++z.nz;
    if (z.first == n) z.first = i;
    z.run = 0;
  } else if (++z.run > z.best) {
    // Only a strictly longer run replaces the best, so the earliest of equal runs wins: 0 0 5 0 0
    // gives best = 2 at bs = 0.
    z.best = z.run;
    z.bs = i - z.run + 1;
  }
}

ZeroRuns zero_runs_gen(const double* a, int32_t n) {
  ZeroRuns z;
  z.first = n;
  for (int32_t i = 0; i < n; ++i) zero_run_step(z, a, i, n);
  return z;
}

// Product and sum round separately unless the build contracts them, so the last bits can differ
// from the fused vector form.
void axpy_gen(double* y, const double* x, double s, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] += s * x[i];
}

// AVX2 and FMA forms.

__attribute__((target("avx2,fma"), always_inline)) inline void sub(double* p, __m256d v) {
  _mm256_storeu_pd(p, _mm256_sub_pd(_mm256_loadu_pd(p), v));
}

// Two registers a row hold the tile's sums: twelve of them, two for the row of B and one for the
// broadcast term of A make fifteen, within the sixteen AVX2 registers.
__attribute__((target("avx2,fma"))) void gemrm_avx(int64_t kc, const double* A, const double* B, int64_t ldb,
                                                   double* C, int64_t ldc) {
  __m256d c00 = _mm256_setzero_pd(), c01 = _mm256_setzero_pd();
  __m256d c10 = _mm256_setzero_pd(), c11 = _mm256_setzero_pd();
  __m256d c20 = _mm256_setzero_pd(), c21 = _mm256_setzero_pd();
  __m256d c30 = _mm256_setzero_pd(), c31 = _mm256_setzero_pd();
  __m256d c40 = _mm256_setzero_pd(), c41 = _mm256_setzero_pd();
  __m256d c50 = _mm256_setzero_pd(), c51 = _mm256_setzero_pd();
  for (int64_t k = 0; k < kc; ++k) {
    const double* a = A + 6 * k;
    const double* b = B + k * ldb;
    const __m256d b0 = _mm256_loadu_pd(b);
    const __m256d b1 = _mm256_loadu_pd(b + 4);
    __m256d x = _mm256_broadcast_sd(a);
    c00 = _mm256_fmadd_pd(x, b0, c00);
    c01 = _mm256_fmadd_pd(x, b1, c01);
    x = _mm256_broadcast_sd(a + 1);
    c10 = _mm256_fmadd_pd(x, b0, c10);
    c11 = _mm256_fmadd_pd(x, b1, c11);
    x = _mm256_broadcast_sd(a + 2);
    c20 = _mm256_fmadd_pd(x, b0, c20);
    c21 = _mm256_fmadd_pd(x, b1, c21);
    x = _mm256_broadcast_sd(a + 3);
    c30 = _mm256_fmadd_pd(x, b0, c30);
    c31 = _mm256_fmadd_pd(x, b1, c31);
    x = _mm256_broadcast_sd(a + 4);
    c40 = _mm256_fmadd_pd(x, b0, c40);
    c41 = _mm256_fmadd_pd(x, b1, c41);
    x = _mm256_broadcast_sd(a + 5);
    c50 = _mm256_fmadd_pd(x, b0, c50);
    c51 = _mm256_fmadd_pd(x, b1, c51);
  }
  sub(C, c00);
  sub(C + 4, c01);
  sub(C + ldc, c10);
  sub(C + ldc + 4, c11);
  sub(C + 2 * ldc, c20);
  sub(C + 2 * ldc + 4, c21);
  sub(C + 3 * ldc, c30);
  sub(C + 3 * ldc + 4, c31);
  sub(C + 4 * ldc, c40);
  sub(C + 4 * ldc + 4, c41);
  sub(C + 5 * ldc, c50);
  sub(C + 5 * ldc + 4, c51);
}

// The same tile with one 512-bit register a row: fewer instructions for
// the same multiply-adds, each term in the same order, so the same bits.
__attribute__((target("avx512f"))) void gemrm_avx512(int64_t kc, const double* A, const double* B, int64_t ldb,
                                                     double* C, int64_t ldc) {
  __m512d c0 = _mm512_setzero_pd(), c1 = _mm512_setzero_pd(), c2 = _mm512_setzero_pd();
  __m512d c3 = _mm512_setzero_pd(), c4 = _mm512_setzero_pd(), c5 = _mm512_setzero_pd();
  for (int64_t k = 0; k < kc; ++k) {
    const double* a = A + 6 * k;
    const __m512d b = _mm512_loadu_pd(B + k * ldb);
    c0 = _mm512_fmadd_pd(_mm512_set1_pd(a[0]), b, c0);
    c1 = _mm512_fmadd_pd(_mm512_set1_pd(a[1]), b, c1);
    c2 = _mm512_fmadd_pd(_mm512_set1_pd(a[2]), b, c2);
    c3 = _mm512_fmadd_pd(_mm512_set1_pd(a[3]), b, c3);
    c4 = _mm512_fmadd_pd(_mm512_set1_pd(a[4]), b, c4);
    c5 = _mm512_fmadd_pd(_mm512_set1_pd(a[5]), b, c5);
  }
  _mm512_storeu_pd(C, _mm512_sub_pd(_mm512_loadu_pd(C), c0));
  _mm512_storeu_pd(C + ldc, _mm512_sub_pd(_mm512_loadu_pd(C + ldc), c1));
  _mm512_storeu_pd(C + 2 * ldc, _mm512_sub_pd(_mm512_loadu_pd(C + 2 * ldc), c2));
  _mm512_storeu_pd(C + 3 * ldc, _mm512_sub_pd(_mm512_loadu_pd(C + 3 * ldc), c3));
  _mm512_storeu_pd(C + 4 * ldc, _mm512_sub_pd(_mm512_loadu_pd(C + 4 * ldc), c4));
  _mm512_storeu_pd(C + 5 * ldc, _mm512_sub_pd(_mm512_loadu_pd(C + 5 * ldc), c5));
}

// NR is a template argument so that the column loops have a fixed length the compiler can unroll.
// Two sums a column give twelve registers at NR = 6, as in the row form.
template <int NR>
__attribute__((target("avx2,fma"))) void gemcm_avx_t(int64_t kc, const double* A, const double* B, int64_t ldb,
                                                     double* C, int64_t ldc, int mr) {
  __m256d lo[NR], hi[NR];
  for (int c = 0; c < NR; ++c) lo[c] = hi[c] = _mm256_setzero_pd();
  for (int64_t k = 0; k < kc; ++k) {
    const __m256d a0 = _mm256_loadu_pd(A + 8 * k);
    const __m256d a1 = _mm256_loadu_pd(A + 8 * k + 4);
    for (int c = 0; c < NR; ++c) {
      const __m256d b = _mm256_broadcast_sd(B + k + c * ldb);
      lo[c] = _mm256_fmadd_pd(a0, b, lo[c]);
      hi[c] = _mm256_fmadd_pd(a1, b, hi[c]);
    }
  }
  if (mr == 8) {
    for (int c = 0; c < NR; ++c) {
      double* p = C + c * ldc;
      _mm256_storeu_pd(p, _mm256_sub_pd(_mm256_loadu_pd(p), lo[c]));
      _mm256_storeu_pd(p + 4, _mm256_sub_pd(_mm256_loadu_pd(p + 4), hi[c]));
    }
    return;
  }
  // A short tile goes through t, so that C is neither read nor written from row mr on: with mr = 3
  // only p[0] to p[2] change. The alignment is required by the aligned stores into t.
  alignas(32) double t[8];
  for (int c = 0; c < NR; ++c) {
    _mm256_store_pd(t, lo[c]);
    _mm256_store_pd(t + 4, hi[c]);
    double* p = C + c * ldc;
    for (int i = 0; i < mr; ++i) p[i] -= t[i];
  }
}

__attribute__((target("avx2,fma"))) void gemcm_avx(int64_t kc, const double* A, const double* B, int64_t ldb,
                                                   double* C, int64_t ldc, int mr, int nr) {
  // Turns the run-time column count into the template's; a count outside 1 to 6 leaves C
  // unchanged.
  switch (nr) {
    case 1: gemcm_avx_t<1>(kc, A, B, ldb, C, ldc, mr); break;
    case 2: gemcm_avx_t<2>(kc, A, B, ldb, C, ldc, mr); break;
    case 3: gemcm_avx_t<3>(kc, A, B, ldb, C, ldc, mr); break;
    case 4: gemcm_avx_t<4>(kc, A, B, ldb, C, ldc, mr); break;
    case 5: gemcm_avx_t<5>(kc, A, B, ldb, C, ldc, mr); break;
    case 6: gemcm_avx_t<6>(kc, A, B, ldb, C, ldc, mr); break;
    default: break;
  }
}

// Four independent sums keep one multiply-add from waiting on the last. With n = 23 one round
// takes 16 terms, one step of four goes to s0, and three are added singly. The grouping depends on
// n, so a product cut into two ranges can differ in its last bits from the whole.
__attribute__((target("avx2,fma"))) double dot_avx(const double* a, const double* b, int64_t n) {
  __m256d s0 = _mm256_setzero_pd(), s1 = _mm256_setzero_pd();
  __m256d s2 = _mm256_setzero_pd(), s3 = _mm256_setzero_pd();
  int64_t i = 0;
  for (; i + 16 <= n; i += 16) {
    s0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i), s0);
    s1 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i + 4), _mm256_loadu_pd(b + i + 4), s1);
    s2 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i + 8), _mm256_loadu_pd(b + i + 8), s2);
    s3 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i + 12), _mm256_loadu_pd(b + i + 12), s3);
  }
  for (; i + 4 <= n; i += 4) s0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i), s0);
  __m256d s = _mm256_add_pd(_mm256_add_pd(s0, s1), _mm256_add_pd(s2, s3));
  alignas(32) double t[4];
  _mm256_store_pd(t, s);
  double r = (t[0] + t[1]) + (t[2] + t[3]);
  for (; i < n; ++i) r += a[i] * b[i];
  return r;
}

__attribute__((target("avx2,fma"))) void axpy_avx(double* y, const double* x, double s, int64_t n) {
  const __m256d v = _mm256_set1_pd(s);
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    _mm256_storeu_pd(y + i, _mm256_fmadd_pd(v, _mm256_loadu_pd(x + i), _mm256_loadu_pd(y + i)));
    _mm256_storeu_pd(y + i + 4, _mm256_fmadd_pd(v, _mm256_loadu_pd(x + i + 4), _mm256_loadu_pd(y + i + 4)));
  }
  for (; i + 4 <= n; i += 4)
    _mm256_storeu_pd(y + i, _mm256_fmadd_pd(v, _mm256_loadu_pd(x + i), _mm256_loadu_pd(y + i)));
  // The tail through the same fused multiply-add: every term the same
  // wherever a range starts, so callers may cut a range anywhere.
  for (; i < n; ++i) y[i] = std::fma(s, x[i], y[i]);
}

// Four terms at a time: all non-zero and all zero are the common cases
// (filled columns, the gaps of sparse ones); a longest run found at the end
// of four zeros is the one found term by term.
__attribute__((target("avx2,fma"))) ZeroRuns zero_runs_avx(const double* a, int32_t n) {
  ZeroRuns z;
  z.first = n;
  const __m256d zero = _mm256_setzero_pd();
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    // The ordered comparison is false for a NaN, which keeps the count in step with the scalar
    // test. Bit b is set where a[i + b] is zero.
    const int mask = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(a + i), zero, _CMP_EQ_OQ));
    if (mask == 0) {
      z.nz += 4;
      if (z.first == n) z.first = i;
      z.run = 0;
    } else if (mask == 0xf) {
      // The run carries over from the step before: with two zeros pending at i = 4 it becomes 6,
      // and bs = 4 + 4 - 6 = 2.
      z.run += 4;
      if (z.run > z.best) {
        z.best = z.run;
        z.bs = i + 4 - z.run;
      }
    } else {
      for (int32_t k = i; k < i + 4; ++k) zero_run_step(z, a, k, n);
    }
  }
  for (; i < n; ++i) zero_run_step(z, a, i, n);
  return z;
}

// Thirty-two terms at a time as a mask of their zeros: a step all
// non-zero or all zero costs one test, and a mixed one walks its runs a
// run at a time, not a term at a time.
__attribute__((target("avx512f,popcnt,bmi"), always_inline)) inline void zero_run_mask(ZeroRuns& z, uint32_t zeros,
                                                                                          int32_t len, int32_t i0,
                                                                                          int32_t n) {
  // Bit b of zeros stands for term i0 + b. A full 32 is taken apart, since shifting a 32-bit one
  // by 32 is undefined.
  const uint32_t all = len == 32 ? ~0u : (1u << len) - 1;
  if (zeros == 0) {
    z.nz += len;
    if (z.first == n) z.first = i0;
    z.run = 0;
    return;
  }
  if (zeros != all) {
    // At least one bit below len is clear here, so the search for the first non-zero ends inside
    // the step. With len = 8 and zeros = 00000111 in binary, five terms are non-zero and the first
    // is i0 + 3.
    z.nz += len - __builtin_popcount(zeros);
    if (z.first == n) z.first = i0 + __builtin_ctz(~zeros);
  }
  int32_t k = 0;
  while (k < len) {
    const uint32_t rest = zeros >> k;  // the bits past len are clear
    if (rest & 1u) {
      // __builtin_ctz is undefined for zero, so a rest of all ones is taken as 32; otherwise the
      // lowest clear bit ends the run.
      const int32_t l = std::min(len - k, rest == ~0u ? 32 : __builtin_ctz(~rest));
      z.run += l;
      k += l;
      if (z.run > z.best) {
        z.best = z.run;
        z.bs = i0 + k - z.run;
      }
    } else {
      // A non-zero term ends the run. With no zero bits left, run stays 0 for the next step;
      // otherwise k skips to the next zero. Zeros at bits 1 and 2 of four give k = 1, then a run
      // of 2 from i0 + 1, then the break.
      z.run = 0;
      if (rest == 0) break;
      k += __builtin_ctz(rest);
    }
  }
}

__attribute__((target("avx512f,popcnt,bmi"))) ZeroRuns zero_runs_avx512(const double* a, int32_t n) {
  ZeroRuns z;
  z.first = n;
  const __m512d zero = _mm512_setzero_pd();
  int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    // Four masks of eight bits join into one word with the lowest terms in the lowest bits, the
    // order zero_run_mask expects.
    const uint32_t m0 = _mm512_cmp_pd_mask(_mm512_loadu_pd(a + i), zero, _CMP_EQ_OQ);
    const uint32_t m1 = _mm512_cmp_pd_mask(_mm512_loadu_pd(a + i + 8), zero, _CMP_EQ_OQ);
    const uint32_t m2 = _mm512_cmp_pd_mask(_mm512_loadu_pd(a + i + 16), zero, _CMP_EQ_OQ);
    const uint32_t m3 = _mm512_cmp_pd_mask(_mm512_loadu_pd(a + i + 24), zero, _CMP_EQ_OQ);
    zero_run_mask(z, m0 | m1 << 8 | m2 << 16 | m3 << 24, 32, i, n);
  }
  // The last terms through masked loads, eight at a time.
  for (; i < n; i += 8) {
    const int32_t len = std::min(8, n - i);
    // The mask covers len terms: words past the end of a are not read, and their bits come out
    // clear, as zero_run_mask requires.
    const __mmask8 in = static_cast<__mmask8>((1u << len) - 1);
    const uint32_t m = _mm512_mask_cmp_pd_mask(in, _mm512_maskz_loadu_pd(in, a + i), zero, _CMP_EQ_OQ);
    zero_run_mask(z, m, len, i, n);
  }
  return z;
}

// The tiled factorisation's copies and small solves.  Portable forms.

// Rows from r0 on: the vector forms' tails.
void columns_to_rows_gen(int64_t r0, int64_t n, const double* const* S, const int32_t* rk, int64_t ldt, double* T) {
  // Row r of the eight columns S becomes eight neighbouring words at tile row rk[r], so rows can
  // land scattered in the tile.
  for (int64_t r = r0; r < n; ++r) {
    double* t = T + rk[r] * ldt;
    for (int c = 0; c < 8; ++c) t[c] = S[c][r];
  }
}

void rows_to_columns_gen(int64_t r0, int64_t n, const double* T, const int32_t* rk, int64_t ldt, double* const* D) {
  for (int64_t r = r0; r < n; ++r) {
    const double* t = T + rk[r] * ldt;
    for (int c = 0; c < 8; ++c) D[c][r] = t[c];
  }
}

void unit_triangle_gen(const double* L, int64_t ldl, double* X) {
  // Forward elimination with a unit diagonal, which is not read; the multiplier of row i2 in row i
  // lies at L[i2 + ldl i]. The order of i matters, because row 2 must use row 1 after row 1 has
  // lost its share of row 0.
  for (int i = 1; i < 6; ++i)
    for (int i2 = 0; i2 < i; ++i2) {
      const double f = L[i2 + ldl * i];
      for (int c = 0; c < 8; ++c) X[8 * i + c] -= f * X[8 * i2 + c];
    }
}

void scaled_rows_gen(int64_t n, const double* X, const double* s, const int32_t* rk, int64_t ldt, double* T) {
  for (int64_t q = 0; q < n; ++q) {
    double* t = T + rk[q] * ldt;
    for (int c = 0; c < 8; ++c) t[c] = X[8 * q + c] * s[q];
  }
}

// Cuts a row of n terms, each times d, into groups of six, ldp apart, the last filled with zeros.
// With n = 8 the second group is R[6] d, R[7] d and four zeros, so a reader of whole groups needs
// no count for it.
void sixes_gen(int64_t n, const double* R, double d, int64_t ldp, double* P) {
  for (int64_t hh = 0; 6 * hh < n; ++hh) {
    const int64_t m = std::min<int64_t>(6, n - 6 * hh);
    for (int64_t i = 0; i < 6; ++i) P[hh * ldp + i] = i < m ? R[6 * hh + i] * d : 0.0;
  }
}

void add_transposed_gen(const double* W, int64_t ldw, double* C, int64_t ldc, bool upper) {
  // W is stored by rows and C by columns, so term (i, q) of one meets the same term of the other.
  // With upper set, column q takes rows 0 to q, and terms below the diagonal are left alone.
  for (int q = 0; q < 8; ++q)
    for (int i = 0; i < (upper ? q + 1 : 8); ++i) C[i + ldc * q] += W[i * ldw + q];
}

// Solves each of the eight rows against the 24 by 24 unit lower triangle L, then divides term r by
// p[r]. w keeps the terms before the division, which the later columns need. With x = 6, 5, L(1,0)
// = 0.5 and p = 2, 4, w is 6 and 5 - 6 * 0.5 = 2, stored as 3 and 0.5.
void rows_through_block_gen(const double* L, int64_t ldl, const double* p, double* X, int64_t ldx) {
  for (int i = 0; i < 8; ++i) {
    double* x = X + i * ldx;
    double w[24];
    for (int r = 0; r < 24; ++r) {
      double v = x[r];
      for (int q = 0; q < r; ++q) v -= w[q] * L[r * ldl + q];
      w[r] = v;
      x[r] = v / p[r];
    }
  }
}

// AVX2: eight columns as two 4 x 4 transposes, four rows at a time.  No
// FMA in these: a product and a difference stay two roundings.

__attribute__((target("avx2"), always_inline)) inline void transpose4(__m256d& r0, __m256d& r1, __m256d& r2,
                                                                     __m256d& r3) {
  // The unpacks pair terms of neighbouring rows, then the lane exchanges join the pairs: t0 is
  // r0[0] r1[0] r0[2] r1[2], and its low half with that of t2 gives column 0.
  const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
  const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
  r0 = _mm256_permute2f128_pd(t0, t2, 0x20);
  r1 = _mm256_permute2f128_pd(t1, t3, 0x20);
  r2 = _mm256_permute2f128_pd(t0, t2, 0x31);
  r3 = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// a holds the first four columns and b the last four; after the transposes a[i] and b[i] are the
// two halves of row r + i. Rows left over when n is not a multiple of four go to the portable form
// from r on.
__attribute__((target("avx2"))) void columns_to_rows_avx(int64_t n, const double* const* S, const int32_t* rk,
                                                         int64_t ldt, double* T) {
  int64_t r = 0;
  for (; r + 4 <= n; r += 4) {
    __m256d a[4], b[4];
    #pragma GCC unroll 8
    for (int c = 0; c < 4; ++c) {
      // A prefetch cannot fault, so reaching past a column's end near the bottom does no harm.
      _mm_prefetch(reinterpret_cast<const char*>(S[c] + r + 64), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(S[c + 4] + r + 64), _MM_HINT_T0);
      a[c] = _mm256_loadu_pd(S[c] + r);
      b[c] = _mm256_loadu_pd(S[c + 4] + r);
    }
    transpose4(a[0], a[1], a[2], a[3]);
    transpose4(b[0], b[1], b[2], b[3]);
    #pragma GCC unroll 8
    for (int i = 0; i < 4; ++i) {
      double* t = T + rk[r + i] * ldt;
      _mm256_storeu_pd(t, a[i]);
      _mm256_storeu_pd(t + 4, b[i]);
    }
  }
  columns_to_rows_gen(r, n, S, rk, ldt, T);
}

// The reverse copy: four tile rows are loaded in halves and transposed into four words for each of
// eight columns. The target lines are fetched for writing, since they are about to be stored to.
__attribute__((target("avx2,prfchw"))) void rows_to_columns_avx(int64_t n, const double* T, const int32_t* rk,
                                                         int64_t ldt, double* const* D) {
  int64_t r = 0;
  for (; r + 4 <= n; r += 4) {
    __m256d a[4], b[4];
    #pragma GCC unroll 8
    for (int i = 0; i < 4; ++i) {
      const double* t = T + rk[r + i] * ldt;
      a[i] = _mm256_loadu_pd(t);
      b[i] = _mm256_loadu_pd(t + 4);
    }
    transpose4(a[0], a[1], a[2], a[3]);
    transpose4(b[0], b[1], b[2], b[3]);
    #pragma GCC unroll 8
    for (int c = 0; c < 4; ++c) {
      __builtin_prefetch(D[c] + r + 64, 1, 3);
      __builtin_prefetch(D[c + 4] + r + 64, 1, 3);
      _mm256_storeu_pd(D[c] + r, a[c]);
      _mm256_storeu_pd(D[c + 4] + r, b[c]);
    }
  }
  rows_to_columns_gen(r, n, T, rk, ldt, D);
}

// The whole panel stays in twelve registers, so a row is loaded once however many later rows use
// it. The attribute keeps the two roundings apart even in a build that enables FMA everywhere.
__attribute__((target("avx2"), optimize("fp-contract=off"))) void unit_triangle_avx(const double* L, int64_t ldl, double* X) {
  __m256d lo[6], hi[6];
  #pragma GCC unroll 8
  for (int i = 0; i < 6; ++i) {
    lo[i] = _mm256_loadu_pd(X + 8 * i);
    hi[i] = _mm256_loadu_pd(X + 8 * i + 4);
  }
  #pragma GCC unroll 8
  for (int i = 1; i < 6; ++i)
    #pragma GCC unroll 8
    for (int i2 = 0; i2 < i; ++i2) {
      const __m256d f = _mm256_set1_pd(L[i2 + ldl * i]);
      lo[i] = _mm256_sub_pd(lo[i], _mm256_mul_pd(f, lo[i2]));
      hi[i] = _mm256_sub_pd(hi[i], _mm256_mul_pd(f, hi[i2]));
    }
  #pragma GCC unroll 8
  for (int i = 1; i < 6; ++i) {
    _mm256_storeu_pd(X + 8 * i, lo[i]);
    _mm256_storeu_pd(X + 8 * i + 4, hi[i]);
  }
}

__attribute__((target("avx2"))) void scaled_rows_avx(int64_t n, const double* X, const double* s, const int32_t* rk,
                                                     int64_t ldt, double* T) {
  for (int64_t q = 0; q < n; ++q) {
    double* t = T + rk[q] * ldt;
    const __m256d f = _mm256_set1_pd(s[q]);
    _mm256_storeu_pd(t, _mm256_mul_pd(_mm256_loadu_pd(X + 8 * q), f));
    _mm256_storeu_pd(t + 4, _mm256_mul_pd(_mm256_loadu_pd(X + 8 * q + 4), f));
  }
}

__attribute__((target("avx2"))) void sixes_avx(int64_t n, const double* R, double d, int64_t ldp, double* P) {
  const __m256d f = _mm256_set1_pd(d);
  const __m128d f2 = _mm_set1_pd(d);
  int64_t hh = 0;
  for (; 6 * hh + 6 <= n; ++hh) {
    _mm256_storeu_pd(P + hh * ldp, _mm256_mul_pd(_mm256_loadu_pd(R + 6 * hh), f));
    _mm_storeu_pd(P + hh * ldp + 4, _mm_mul_pd(_mm_loadu_pd(R + 6 * hh + 4), f2));
  }
  // The last, short group, padded with zeros. When n is a multiple of six, 6 hh equals n and the
  // loop is not entered.
  for (int64_t i = 0; 6 * hh < n && i < 6; ++i) P[hh * ldp + i] = 6 * hh + i < n ? R[6 * hh + i] * d : 0.0;
}

// A term below the diagonal keeps its old value through a blend.
__attribute__((target("avx2"))) void add_transposed_avx(const double* W, int64_t ldw, double* C, int64_t ldc,
                                                        bool upper) {
  const __m256d lane = _mm256_setr_pd(0, 1, 2, 3);
  // Four 4 by 4 blocks, or three with upper set: q0 then starts at i0, which leaves out the block
  // wholly below the diagonal.
  for (int i0 = 0; i0 < 8; i0 += 4)
    for (int q0 = upper ? i0 : 0; q0 < 8; q0 += 4) {
      __m256d v[4];
#pragma GCC unroll 4
      for (int i = 0; i < 4; ++i) v[i] = _mm256_loadu_pd(W + (i0 + i) * ldw + q0);
      transpose4(v[0], v[1], v[2], v[3]);
#pragma GCC unroll 4
      for (int q = 0; q < 4; ++q) {
        double* c = C + i0 + ldc * (q0 + q);
        const __m256d old = _mm256_loadu_pd(c);
        __m256d sum = _mm256_add_pd(old, v[q]);
        // In a diagonal block column q takes lanes 0 to q: q = 1 gives sums in rows 0 and 1 and
        // old values in rows 2 and 3. The store still covers all four words.
        if (upper && q0 == i0) sum = _mm256_blendv_pd(old, sum, _mm256_cmp_pd(lane, _mm256_set1_pd(q), _CMP_LE_OQ));
        _mm256_storeu_pd(c, sum);
      }
    }
}

// Four rows a pass, each column of the block a register.
__attribute__((target("avx2"), optimize("fp-contract=off"))) void rows_through_block_avx(const double* L, int64_t ldl, const double* p, double* X,
                                                            int64_t ldx) {
  // Six transposes turn four rows of 24 into the registers w[c], each one column across the four
  // rows, so the rows are solved side by side.
  for (int i0 = 0; i0 < 8; i0 += 4) {
    double* x = X + i0 * ldx;
    __m256d w[24];
    for (int c = 0; c < 24; c += 4) {
#pragma GCC unroll 4
      for (int i = 0; i < 4; ++i) w[c + i] = _mm256_loadu_pd(x + i * ldx + c);
      transpose4(w[c], w[c + 1], w[c + 2], w[c + 3]);
    }
    __m256d out[24];
    for (int r = 0; r < 24; ++r) {
      __m256d v = w[r];
      for (int q = 0; q < r; ++q) v = _mm256_sub_pd(v, _mm256_mul_pd(w[q], _mm256_set1_pd(L[r * ldl + q])));
      w[r] = v;
      out[r] = _mm256_div_pd(v, _mm256_set1_pd(p[r]));
    }
    for (int c = 0; c < 24; c += 4) {
      transpose4(out[c], out[c + 1], out[c + 2], out[c + 3]);
#pragma GCC unroll 4
      for (int i = 0; i < 4; ++i) _mm256_storeu_pd(x + i * ldx + c, out[c + i]);
    }
  }
}

// AVX-512: one register a row of eight, an 8 x 8 transpose through
// registers.  Contraction off: the triangle's product and difference must
// round apart, as in the portable form.

__attribute__((target("avx512f"), always_inline)) inline void transpose8(__m512d* r) {
  // Three rounds of exchanges, over distances of one, two and four terms. In an index vector 0 to
  // 7 name terms of the first operand and 8 to 15 those of the second.
  __m512d t[8], u[8];
  const __m512i lo1 = _mm512_setr_epi64(0, 8, 2, 10, 4, 12, 6, 14), hi1 = _mm512_setr_epi64(1, 9, 3, 11, 5, 13, 7, 15);
  #pragma GCC unroll 8
  for (int i = 0; i < 8; i += 2) {
    t[i] = _mm512_permutex2var_pd(r[i], lo1, r[i + 1]);  // r_i[0] r_i+1[0] r_i[2] r_i+1[2] ..
    t[i + 1] = _mm512_permutex2var_pd(r[i], hi1, r[i + 1]);
  }
  const __m512i lo2 = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13), hi2 = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
  #pragma GCC unroll 8
  for (int i = 0; i < 8; i += 4) {
    u[i] = _mm512_permutex2var_pd(t[i], lo2, t[i + 2]);  // terms 0 and 4 of rows i..i+3
    u[i + 1] = _mm512_permutex2var_pd(t[i + 1], lo2, t[i + 3]);
    u[i + 2] = _mm512_permutex2var_pd(t[i], hi2, t[i + 2]);
    u[i + 3] = _mm512_permutex2var_pd(t[i + 1], hi2, t[i + 3]);
  }
  const __m512i lo4 = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11), hi4 = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  #pragma GCC unroll 8
  for (int i = 0; i < 4; ++i) {
    // The low half of u[i] is term i of rows 0 to 3, and that of u[i + 4] the same term of rows 4
    // to 7; the high halves hold term i + 4.
    r[i] = _mm512_permutex2var_pd(u[i], lo4, u[i + 4]);
    r[i + 4] = _mm512_permutex2var_pd(u[i], hi4, u[i + 4]);
  }
}

// The copies fetch each column's words 64 rows ahead: the columns lie a
// column's height apart, too many streams for the processor to follow.
__attribute__((target("avx512f"))) void columns_to_rows_avx512(int64_t n, const double* const* S, const int32_t* rk,
                                                               int64_t ldt, double* T) {
  int64_t r = 0;
  // With n = 21 two passes take rows 0 to 15, and the portable form copies rows 16 to 20.
  for (; r + 8 <= n; r += 8) {
    __m512d v[8];
    #pragma GCC unroll 8
    for (int c = 0; c < 8; ++c) {
      _mm_prefetch(reinterpret_cast<const char*>(S[c] + r + 64), _MM_HINT_T0);
      v[c] = _mm512_loadu_pd(S[c] + r);
    }
    transpose8(v);
    #pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) _mm512_storeu_pd(T + rk[r + i] * ldt, v[i]);
  }
  columns_to_rows_gen(r, n, S, rk, ldt, T);
}

__attribute__((target("avx512f,prfchw"))) void rows_to_columns_avx512(int64_t n, const double* T, const int32_t* rk,
                                                                      int64_t ldt, double* const* D) {
  int64_t r = 0;
  for (; r + 8 <= n; r += 8) {
    __m512d v[8];
    #pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) v[i] = _mm512_loadu_pd(T + rk[r + i] * ldt);
    transpose8(v);
    #pragma GCC unroll 8
    for (int c = 0; c < 8; ++c) {
      __builtin_prefetch(D[c] + r + 64, 1, 3);
      _mm512_storeu_pd(D[c] + r, v[c]);
    }
  }
  rows_to_columns_gen(r, n, T, rk, ldt, D);
}

__attribute__((target("avx512f"), optimize("fp-contract=off"))) void unit_triangle_avx512(const double* L,
                                                                                          int64_t ldl, double* X) {
  __m512d x[6];
  #pragma GCC unroll 8
  for (int i = 0; i < 6; ++i) x[i] = _mm512_loadu_pd(X + 8 * i);
  #pragma GCC unroll 8
  for (int i = 1; i < 6; ++i) {
    #pragma GCC unroll 8
    for (int i2 = 0; i2 < i; ++i2)
      x[i] = _mm512_sub_pd(x[i], _mm512_mul_pd(_mm512_set1_pd(L[i2 + ldl * i]), x[i2]));
    // Row i is final once its inner loop ends, so it is stored here, while x[i] remains at hand
    // for the rows below.
    _mm512_storeu_pd(X + 8 * i, x[i]);
  }
}

__attribute__((target("avx512f"))) void scaled_rows_avx512(int64_t n, const double* X, const double* s,
                                                           const int32_t* rk, int64_t ldt, double* T) {
  for (int64_t q = 0; q < n; ++q)
    _mm512_storeu_pd(T + rk[q] * ldt, _mm512_mul_pd(_mm512_loadu_pd(X + 8 * q), _mm512_set1_pd(s[q])));
}

__attribute__((target("avx512f"))) void sixes_avx512(int64_t n, const double* R, double d, int64_t ldp, double* P) {
  const __m512d f = _mm512_set1_pd(d);
  for (int64_t hh = 0; 6 * hh < n; ++hh) {
    // m marks the terms that exist: with n = 8 the second group has (1 << 2) - 1 = 3. The zeroing
    // forms clear the other lanes, and the store mask 0x3f writes six words, so the two after a
    // group stay untouched.
    const __mmask8 m = static_cast<__mmask8>(n - 6 * hh >= 6 ? 0x3f : (1u << (n - 6 * hh)) - 1);
    _mm512_mask_storeu_pd(P + hh * ldp, 0x3f, _mm512_maskz_mul_pd(m, _mm512_maskz_loadu_pd(m, R + 6 * hh), f));
  }
}

// Eight rows a pass, each column of the block a register.  Contraction
// off, as in the triangle.
__attribute__((target("avx512f"), optimize("fp-contract=off"))) void rows_through_block_avx512(
    const double* L, int64_t ldl, const double* p, double* X, int64_t ldx) {
  __m512d w[24];
  for (int c = 0; c < 24; c += 8) {
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) w[c + i] = _mm512_loadu_pd(X + i * ldx + c);
    transpose8(w + c);
  }
  __m512d out[24];
  for (int r = 0; r < 24; ++r) {
    __m512d v = w[r];
    // The multipliers are read along row r of L, left of the diagonal; the diagonal itself is
    // taken as one.
    for (int q = 0; q < r; ++q) v = _mm512_sub_pd(v, _mm512_mul_pd(w[q], _mm512_set1_pd(L[r * ldl + q])));
    w[r] = v;
    out[r] = _mm512_div_pd(v, _mm512_set1_pd(p[r]));
  }
  for (int c = 0; c < 24; c += 8) {
    transpose8(out + c);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) _mm512_storeu_pd(X + i * ldx + c, out[c + i]);
  }
}

__attribute__((target("avx512f"))) void add_transposed_avx512(const double* W, int64_t ldw, double* C, int64_t ldc,
                                                              bool upper) {
  __m512d v[8];
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) v[i] = _mm512_loadu_pd(W + i * ldw);
  transpose8(v);
#pragma GCC unroll 8
  for (int q = 0; q < 8; ++q) {
    // (2 << q) - 1 sets bits 0 to q: 1 for q = 0, 0xff for q = 7. Words below the diagonal are
    // neither loaded nor stored.
    const __mmask8 m = static_cast<__mmask8>(upper ? (2u << q) - 1 : 0xff);
    _mm512_mask_storeu_pd(C + ldc * q, m, _mm512_add_pd(_mm512_maskz_loadu_pd(m, C + ldc * q), v[q]));
  }
}

// The kernels' form, read on every call: the widest the processor runs,
// found at the first call (so a call from another file's initialiser
// takes it too), unless a test or benchmark asks for a narrower one.
enum Isa : int { isa_unset = -1, isa_portable = 0, isa_avx2 = 1, isa_avx512 = 2 };

// Tests the processor once; the static is initialised a single time even with several threads
// calling. AVX-512 also asks for popcnt and bmi because the zero scan is compiled with them;
// lacking one, the AVX2 forms are used.
int processor_isa() {
  static const int widest = [] {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return int{isa_portable};
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    return avx512 ? int{isa_avx512} : int{isa_avx2};
  }();
  return widest;
}

// Constant initialisation puts isa_unset in place before any run-time initialiser can call a
// kernel. Relaxed order is enough, because the number guards no other data.
constinit std::atomic<int> active_isa{isa_unset};

inline int isa() {
  const int v = active_isa.load(std::memory_order_relaxed);
  if (v != isa_unset) [[likely]]
    return v;
  active_isa.store(processor_isa(), std::memory_order_relaxed);
  return processor_isa();
}
// For the kernels without an AVX-512 form, which run their AVX2 form at the wider level too.
inline bool have_avx() { return isa() >= isa_avx2; }

}  // namespace

// Returns false and leaves the current form alone when the processor cannot run the one asked for.
// It acts on the whole process, so later calls on other threads change form as well.
bool set_kernel_form(KernelForm f) {
  const int want = f == KernelForm::best ? processor_isa() : f == KernelForm::avx2 ? isa_avx2 : isa_portable;
  if (want > processor_isa()) return false;
  active_isa.store(want, std::memory_order_relaxed);
  return true;
}

void GEMRM(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc) {
  if (kc <= 0) return;
  switch (isa()) {
    case isa_avx512: gemrm_avx512(kc, A, B, ldb, C, ldc); break;
    case isa_avx2: gemrm_avx(kc, A, B, ldb, C, ldc); break;
    default: gemrm_gen(kc, A, B, ldb, C, ldc);
  }
}

void GEMCM(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc, int mr, int nr) {
  if (kc <= 0 || mr <= 0 || nr <= 0) return;
  if (have_avx())
    gemcm_avx(kc, A, B, ldb, C, ldc, mr, nr);
  else
    gemcm_gen(kc, A, B, ldb, C, ldc, mr, nr);
}

ZeroRuns scan_zero_runs(const double* a, int32_t n) {
  // An empty range gives zero for every count, so the forms can assume at least one term.
  if (n <= 0) return ZeroRuns{0, n > 0 ? n : 0, 0, 0, 0};
  switch (isa()) {
    case isa_avx512: return zero_runs_avx512(a, n);
    case isa_avx2: return zero_runs_avx(a, n);
    default: return zero_runs_gen(a, n);
  }
}

double DOTK(const double* a, const double* b, int64_t n) {
  if (n <= 0) return 0.0;
  return have_avx() ? dot_avx(a, b, n) : dot_gen(a, b, n);
}

void AXPYK(double* y, const double* x, double s, int64_t n) {
  if (n <= 0) return;
  if (have_avx())
    axpy_avx(y, x, s, n);
  else
    axpy_gen(y, x, s, n);
}

void columns_to_tile_rows(int64_t n, const double* const* S, const int32_t* rk, int64_t ldt, double* T) {
  if (n <= 0) return;
  switch (isa()) {
    case isa_avx512: columns_to_rows_avx512(n, S, rk, ldt, T); break;
    case isa_avx2: columns_to_rows_avx(n, S, rk, ldt, T); break;
    default: columns_to_rows_gen(0, n, S, rk, ldt, T);
  }
}

void tile_rows_to_columns(int64_t n, const double* T, const int32_t* rk, int64_t ldt, double* const* D) {
  if (n <= 0) return;
  switch (isa()) {
    case isa_avx512: rows_to_columns_avx512(n, T, rk, ldt, D); break;
    case isa_avx2: rows_to_columns_avx(n, T, rk, ldt, D); break;
    default: rows_to_columns_gen(0, n, T, rk, ldt, D);
  }
}

void unit_triangle_6x8(const double* L, int64_t ldl, double* X) {
  switch (isa()) {
    case isa_avx512: unit_triangle_avx512(L, ldl, X); break;
    case isa_avx2: unit_triangle_avx(L, ldl, X); break;
    default: unit_triangle_gen(L, ldl, X);
  }
}

// A plain copy of 64 bytes a row: the compiler's moves are as wide as any.
void tile_rows_to_panel(int64_t n, const double* T, const int32_t* rk, int64_t ldt, double* X) {
  // Gathers the tile rows rk[q] into packed rows of eight doubles; the loop does nothing for n
  // below 1.
  for (int64_t q = 0; q < n; ++q) std::memcpy(X + 8 * q, T + rk[q] * ldt, 64);
}

void scaled_rows_to_tile(int64_t n, const double* X, const double* s, const int32_t* rk, int64_t ldt, double* T) {
  if (n <= 0) return;
  switch (isa()) {
    case isa_avx512: scaled_rows_avx512(n, X, s, rk, ldt, T); break;
    case isa_avx2: scaled_rows_avx(n, X, s, rk, ldt, T); break;
    default: scaled_rows_gen(n, X, s, rk, ldt, T);
  }
}

// P must have room for n / 6 groups, rounded up, each of six words: n = 8 needs two.
void scaled_row_in_sixes(int64_t n, const double* R, double d, int64_t ldp, double* P) {
  if (n <= 0) return;
  switch (isa()) {
    case isa_avx512: sixes_avx512(n, R, d, ldp, P); break;
    case isa_avx2: sixes_avx(n, R, d, ldp, P); break;
    default: sixes_gen(n, R, d, ldp, P);
  }
}

void add_transposed_8x8(const double* W, int64_t ldw, double* C, int64_t ldc, bool upper) {
  switch (isa()) {
    case isa_avx512: add_transposed_avx512(W, ldw, C, ldc, upper); break;
    case isa_avx2: add_transposed_avx(W, ldw, C, ldc, upper); break;
    default: add_transposed_gen(W, ldw, C, ldc, upper);
  }
}

// X is overwritten with the divided terms; L and p are only read.
void rows_through_block_8x24(const double* L, int64_t ldl, const double* p, double* X, int64_t ldx) {
  switch (isa()) {
    case isa_avx512: rows_through_block_avx512(L, ldl, p, X, ldx); break;
    case isa_avx2: rows_through_block_avx(L, ldl, p, X, ldx); break;
    default: rows_through_block_gen(L, ldl, p, X, ldx);
  }
}

}  // namespace zek
