#include "solve/SKYKER.h"

#include <atomic>
#include <cmath>

#include <immintrin.h>

namespace zek {

namespace {

// Portable forms.

// A product carried in S from chunk to chunk: the steps in GEMRM's order,
// then the sum stored back or taken off C.
void gemrms_gen(int64_t kc, const double* A, const double* B, int64_t ldb, double* S, double* C, int64_t ldc) {
  double acc[6][8];
  for (int i = 0; i < 6; ++i)
    for (int c = 0; c < 8; ++c) acc[i][c] = S[8 * i + c];
  for (int64_t k = 0; k < kc; ++k) {
    const double* a = A + 6 * k;
    const double* b = B + k * ldb;
    for (int i = 0; i < 6; ++i)
      for (int c = 0; c < 8; ++c) acc[i][c] += a[i] * b[c];
  }
  for (int i = 0; i < 6; ++i)
    for (int c = 0; c < 8; ++c) {
      if (C)
        C[i * ldc + c] -= acc[i][c];
      else
        S[8 * i + c] = acc[i][c];
    }
}

void gemrm_gen(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc) {
  double S[48] = {};
  gemrms_gen(kc, A, B, ldb, S, C, ldc);
}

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

void row_updates_gen(double* w, int32_t row0, const RowStep* u, int64_t n) {
  for (int64_t k = 0; k < n; ++k) {
    double* y = w + 8 * static_cast<int64_t>(u[k].dst - row0);
    const double* x = w + 8 * static_cast<int64_t>(u[k].src - row0);
    for (int c = 0; c < 8; ++c) y[c] -= u[k].x * x[c];
  }
}

void divgrp_gen(double* y, const double* x, const double* d, int64_t nrows) {
  for (int64_t r = 0; r < nrows; ++r)
    for (int c = 0; c < 8; ++c) y[8 * r + c] = d[r] != 0.0 ? x[8 * r + c] / d[r] : x[8 * r + c];
}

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
  if (a[i] != 0.0) {
    ++z.nz;
    if (z.first == n) z.first = i;
    z.run = 0;
  } else if (++z.run > z.best) {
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

void axpy_gen(double* y, const double* x, double s, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] += s * x[i];
}

// AVX2 and FMA forms.

__attribute__((target("avx2,fma"), always_inline)) inline void sub(double* p, __m256d v) {
  _mm256_storeu_pd(p, _mm256_sub_pd(_mm256_loadu_pd(p), v));
}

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

__attribute__((target("avx2,fma"))) void gemrms_avx(int64_t kc, const double* A, const double* B, int64_t ldb,
                                                    double* S, double* C, int64_t ldc) {
  __m256d c[12];
  for (int q = 0; q < 12; ++q) c[q] = _mm256_loadu_pd(S + 4 * q);
  for (int64_t k = 0; k < kc; ++k) {
    const double* a = A + 6 * k;
    const double* b = B + k * ldb;
    const __m256d b0 = _mm256_loadu_pd(b);
    const __m256d b1 = _mm256_loadu_pd(b + 4);
    for (int i = 0; i < 6; ++i) {
      const __m256d x = _mm256_broadcast_sd(a + i);
      c[2 * i] = _mm256_fmadd_pd(x, b0, c[2 * i]);
      c[2 * i + 1] = _mm256_fmadd_pd(x, b1, c[2 * i + 1]);
    }
  }
  for (int i = 0; i < 6; ++i) {
    if (C) {
      sub(C + i * ldc, c[2 * i]);
      sub(C + i * ldc + 4, c[2 * i + 1]);
    } else {
      _mm256_storeu_pd(S + 8 * i, c[2 * i]);
      _mm256_storeu_pd(S + 8 * i + 4, c[2 * i + 1]);
    }
  }
}

// The same tile with one 512-bit register a row: fewer instructions for
// the same multiply-adds, each term in the same order, so the same bits.
// A second tile may go along over the same rows of B from row k2 on
// (twelve registers of sums, B read once).
#define ZEK_FMA_ROW6(a, b, x)                         \
  x##0 = _mm512_fmadd_pd(_mm512_set1_pd(a[0]), b, x##0); \
  x##1 = _mm512_fmadd_pd(_mm512_set1_pd(a[1]), b, x##1); \
  x##2 = _mm512_fmadd_pd(_mm512_set1_pd(a[2]), b, x##2); \
  x##3 = _mm512_fmadd_pd(_mm512_set1_pd(a[3]), b, x##3); \
  x##4 = _mm512_fmadd_pd(_mm512_set1_pd(a[4]), b, x##4); \
  x##5 = _mm512_fmadd_pd(_mm512_set1_pd(a[5]), b, x##5)
#define ZEK_SUB_ROW(C, x) _mm512_storeu_pd(C, _mm512_sub_pd(_mm512_loadu_pd(C), x))
#define ZEK_SUB_ROWS6(C, ldc, x)                                                          \
  ZEK_SUB_ROW(C, x##0);                                                                   \
  ZEK_SUB_ROW(C + ldc, x##1);                                                             \
  ZEK_SUB_ROW(C + 2 * ldc, x##2);                                                         \
  ZEK_SUB_ROW(C + 3 * ldc, x##3);                                                         \
  ZEK_SUB_ROW(C + 4 * ldc, x##4);                                                         \
  ZEK_SUB_ROW(C + 5 * ldc, x##5)
// Sums c of A1 over steps 0..kc and d of A2 over k2..kc, B read once.
#define ZEK_TWO_TILES(kc, A1, k2, A2, B, ldb)        \
  int64_t k = 0;                                     \
  for (; k < k2; ++k) {                              \
    const double* a = A1 + 6 * k;                    \
    const __m512d b = _mm512_loadu_pd(B + k * ldb);  \
    ZEK_FMA_ROW6(a, b, c);                           \
  }                                                  \
  for (; k < kc; ++k) {                              \
    const double* a = A1 + 6 * k;                    \
    const double* e = A2 + 6 * (k - k2);             \
    const __m512d b = _mm512_loadu_pd(B + k * ldb);  \
    ZEK_FMA_ROW6(a, b, c);                           \
    ZEK_FMA_ROW6(e, b, d);                           \
  }
__attribute__((target("avx512f"))) void gemrm_avx512(int64_t kc, const double* A, const double* B, int64_t ldb,
                                                     double* C, int64_t ldc) {
  __m512d c0 = _mm512_setzero_pd(), c1 = _mm512_setzero_pd(), c2 = _mm512_setzero_pd();
  __m512d c3 = _mm512_setzero_pd(), c4 = _mm512_setzero_pd(), c5 = _mm512_setzero_pd();
  for (int64_t k = 0; k < kc; ++k) {
    const double* a = A + 6 * k;
    const __m512d b = _mm512_loadu_pd(B + k * ldb);
    ZEK_FMA_ROW6(a, b, c);
  }
  ZEK_SUB_ROWS6(C, ldc, c);
}
__attribute__((target("avx512f"))) void gemrm2_avx512(int64_t kc, const double* A1, double* C1, int64_t k2,
                                                      const double* A2, double* C2, const double* B, int64_t ldb,
                                                      int64_t ldc) {
  __m512d c0 = _mm512_setzero_pd(), c1 = _mm512_setzero_pd(), c2 = _mm512_setzero_pd();
  __m512d c3 = _mm512_setzero_pd(), c4 = _mm512_setzero_pd(), c5 = _mm512_setzero_pd();
  __m512d d0 = _mm512_setzero_pd(), d1 = _mm512_setzero_pd(), d2 = _mm512_setzero_pd();
  __m512d d3 = _mm512_setzero_pd(), d4 = _mm512_setzero_pd(), d5 = _mm512_setzero_pd();
  ZEK_TWO_TILES(kc, A1, k2, A2, B, ldb);
  ZEK_SUB_ROWS6(C1, ldc, c);
  if (k2 >= kc) return;
  ZEK_SUB_ROWS6(C2, ldc, d);
}
#define ZEK_LOAD_ROWS6(S, x)                                                             \
  __m512d x##0 = _mm512_loadu_pd(S), x##1 = _mm512_loadu_pd(S + 8), x##2 = _mm512_loadu_pd(S + 16); \
  __m512d x##3 = _mm512_loadu_pd(S + 24), x##4 = _mm512_loadu_pd(S + 32), x##5 = _mm512_loadu_pd(S + 40)
#define ZEK_STORE_ROWS6(S, x)         \
  _mm512_storeu_pd(S, x##0);          \
  _mm512_storeu_pd(S + 8, x##1);      \
  _mm512_storeu_pd(S + 16, x##2);     \
  _mm512_storeu_pd(S + 24, x##3);     \
  _mm512_storeu_pd(S + 32, x##4);     \
  _mm512_storeu_pd(S + 40, x##5)
__attribute__((target("avx512f"))) void gemrms_avx512(int64_t kc, const double* A, const double* B, int64_t ldb,
                                                      double* S, double* C, int64_t ldc) {
  ZEK_LOAD_ROWS6(S, c);
  for (int64_t k = 0; k < kc; ++k) {
    const double* a = A + 6 * k;
    const __m512d b = _mm512_loadu_pd(B + k * ldb);
    ZEK_FMA_ROW6(a, b, c);
  }
  if (C) {
    ZEK_SUB_ROWS6(C, ldc, c);
  } else {
    ZEK_STORE_ROWS6(S, c);
  }
}
__attribute__((target("avx512f"))) void gemrm2s_avx512(int64_t kc, const double* A1, double* S1, int64_t k2,
                                                       const double* A2, double* S2, const double* B, int64_t ldb) {
  ZEK_LOAD_ROWS6(S1, c);
  ZEK_LOAD_ROWS6(S2, d);
  ZEK_TWO_TILES(kc, A1, k2, A2, B, ldb);
  ZEK_STORE_ROWS6(S1, c);
  ZEK_STORE_ROWS6(S2, d);
}
#undef ZEK_TWO_TILES
#undef ZEK_LOAD_ROWS6
#undef ZEK_STORE_ROWS6
#undef ZEK_FMA_ROW6
#undef ZEK_SUB_ROWS6
#undef ZEK_SUB_ROW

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

// One fused multiply-add a term, so the same bits in both widths.
__attribute__((target("avx2,fma"))) void row_updates_avx(double* w, int32_t row0, const RowStep* u, int64_t n) {
  for (int64_t k = 0; k < n; ++k) {
    double* y = w + 8 * static_cast<int64_t>(u[k].dst - row0);
    const double* x = w + 8 * static_cast<int64_t>(u[k].src - row0);
    const __m256d v = _mm256_set1_pd(-u[k].x);
    _mm256_storeu_pd(y, _mm256_fmadd_pd(v, _mm256_loadu_pd(x), _mm256_loadu_pd(y)));
    _mm256_storeu_pd(y + 4, _mm256_fmadd_pd(v, _mm256_loadu_pd(x + 4), _mm256_loadu_pd(y + 4)));
  }
}

__attribute__((target("avx512f"))) void row_updates_avx512(double* w, int32_t row0, const RowStep* u, int64_t n) {
  for (int64_t k = 0; k < n; ++k) {
    double* y = w + 8 * static_cast<int64_t>(u[k].dst - row0);
    const double* x = w + 8 * static_cast<int64_t>(u[k].src - row0);
    _mm512_storeu_pd(y, _mm512_fmadd_pd(_mm512_set1_pd(-u[k].x), _mm512_loadu_pd(x), _mm512_loadu_pd(y)));
  }
}

__attribute__((target("avx2,fma"))) void divgrp_avx(double* y, const double* x, const double* d, int64_t nrows) {
  for (int64_t r = 0; r < nrows; ++r) {
    if (d[r] == 0.0) {
      for (int c = 0; c < 8; ++c) y[8 * r + c] = x[8 * r + c];
      continue;
    }
    const __m256d v = _mm256_set1_pd(d[r]);
    _mm256_storeu_pd(y + 8 * r, _mm256_div_pd(_mm256_loadu_pd(x + 8 * r), v));
    _mm256_storeu_pd(y + 8 * r + 4, _mm256_div_pd(_mm256_loadu_pd(x + 8 * r + 4), v));
  }
}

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
    const int mask = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(a + i), zero, _CMP_EQ_OQ));
    if (mask == 0) {
      z.nz += 4;
      if (z.first == n) z.first = i;
      z.run = 0;
    } else if (mask == 0xf) {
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

// The kernels' form, read on every call: the widest the processor runs,
// found at the first call (so a call from another file's initialiser
// takes it too), unless a test or benchmark asks for a narrower one.
enum Isa : int { isa_unset = -1, isa_portable = 0, isa_avx2 = 1, isa_avx512 = 2 };

int processor_isa() {
  static const int widest = [] {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return int{isa_portable};
    return __builtin_cpu_supports("avx512f") ? int{isa_avx512} : int{isa_avx2};
  }();
  return widest;
}

constinit std::atomic<int> active_isa{isa_unset};

inline int isa() {
  const int v = active_isa.load(std::memory_order_relaxed);
  if (v != isa_unset) [[likely]]
    return v;
  active_isa.store(processor_isa(), std::memory_order_relaxed);
  return processor_isa();
}
inline bool have_avx() { return isa() >= isa_avx2; }

}  // namespace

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

void GEMRM2(int64_t kc, const double* A1, double* C1, int64_t k2, const double* A2, double* C2, const double* B,
            int64_t ldb, int64_t ldc) {
  if (kc <= 0) return;
  if (isa() == isa_avx512) {
    gemrm2_avx512(kc, A1, C1, k2, A2, C2, B, ldb, ldc);
  } else {
    GEMRM(kc, A1, B, ldb, C1, ldc);
    GEMRM(kc - k2, A2, B + k2 * ldb, ldb, C2, ldc);
  }
}

void GEMRMS(int64_t kc, const double* A, const double* B, int64_t ldb, double* S, double* C, int64_t ldc) {
  if (kc < 0) kc = 0;
  switch (isa()) {
    case isa_avx512: gemrms_avx512(kc, A, B, ldb, S, C, ldc); break;
    case isa_avx2: gemrms_avx(kc, A, B, ldb, S, C, ldc); break;
    default: gemrms_gen(kc, A, B, ldb, S, C, ldc);
  }
}

void GEMRM2S(int64_t kc, const double* A1, double* S1, int64_t k2, const double* A2, double* S2, const double* B,
             int64_t ldb) {
  if (kc <= 0) return;
  if (k2 >= kc) {
    GEMRMS(kc, A1, B, ldb, S1, nullptr, 0);
  } else if (isa() == isa_avx512) {
    gemrm2s_avx512(kc, A1, S1, k2, A2, S2, B, ldb);
  } else {
    GEMRMS(kc, A1, B, ldb, S1, nullptr, 0);
    GEMRMS(kc - k2, A2, B + k2 * ldb, ldb, S2, nullptr, 0);
  }
}

void GEMCM(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc, int mr, int nr) {
  if (kc <= 0 || mr <= 0 || nr <= 0) return;
  if (have_avx())
    gemcm_avx(kc, A, B, ldb, C, ldc, mr, nr);
  else
    gemcm_gen(kc, A, B, ldb, C, ldc, mr, nr);
}

void row_updates(double* w, int32_t row0, const RowStep* u, int64_t n) {
  if (n <= 0) return;
  switch (isa()) {
    case isa_avx512: row_updates_avx512(w, row0, u, n); break;
    case isa_avx2: row_updates_avx(w, row0, u, n); break;
    default: row_updates_gen(w, row0, u, n);
  }
}

void DIVGRP(double* y, const double* x, const double* d, int64_t nrows) {
  if (nrows <= 0) return;
  if (have_avx())
    divgrp_avx(y, x, d, nrows);
  else
    divgrp_gen(y, x, d, nrows);
}

ZeroRuns scan_zero_runs(const double* a, int32_t n) {
  if (n <= 0) return ZeroRuns{0, n > 0 ? n : 0, 0, 0, 0};
  return have_avx() ? zero_runs_avx(a, n) : zero_runs_gen(a, n);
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

}  // namespace zek
