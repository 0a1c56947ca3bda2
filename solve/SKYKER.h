// Dense kernels of the skyline factorisation and solution: register-blocked
// matrix products on packed panels, dot products and vector updates, in
// three forms: AVX-512 for the 6 x 8 row-major products and the row
// updates, AVX2/FMA for every kernel, and a portable one.  The widest the
// processor runs is chosen once at start-up (the AVX2 form stands in for a
// kernel with no AVX-512 one); tests and benchmarks may take a narrower one.
#pragma once
#include <cstdint>

namespace zek {

// The form of the kernels: the best the processor runs, AVX2/FMA alone, or
// the portable one.
enum class KernelForm { best, avx2, portable };

// Every later kernel call takes form f.  A form the processor cannot run
// is refused (false, the form unchanged).  Not while kernels run: for
// tests and benchmarks, which end with best again.
bool set_kernel_form(KernelForm f);

// Row-major 6 x 8 tile update, the factorisation's panel product:
//   C[i*ldc + c] -= sum_k A[6*k + i] * B[k*ldb + c],  i < 6, c < 8.
// A is a packed panel of kc steps of 6 values, B has kc rows of 8 values.
void GEMRM(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc);

// Two such tiles over rows of one B, the second taking its last kc - k2
// (0 <= k2 <= kc), with the bits of two GEMRM calls and B read once:
//   C1 -= A1 * B[0..kc),  C2 -= A2 * B[k2..kc)  (rows of B ldb apart).
void GEMRM2(int64_t kc, const double* A1, double* C1, int64_t k2, const double* A2, double* C2, const double* B,
            int64_t ldb, int64_t ldc);

// The same product taken in pieces: S is a 6 x 8 sum (row-major, 48
// words, zero at the first piece) that takes kc more steps in GEMRM's
// order, so a range cut anywhere and ended with C -= S gives GEMRM's
// bits.  With C the sum is taken off C (C[i*ldc + c] -= S[8i + c]) instead
// of stored back.
void GEMRMS(int64_t kc, const double* A, const double* B, int64_t ldb, double* S, double* C, int64_t ldc);
// Two such sums over rows of one B, the second from step k2 (B read once).
void GEMRM2S(int64_t kc, const double* A1, double* S1, int64_t k2, const double* A2, double* S2, const double* B,
             int64_t ldb);

// Column-major 8 x nr tile update (nr <= 6), the solution's product over
// load cases stored one after the other:
//   C[i + c*ldc] -= sum_k A[8*k + i] * B[k + c*ldb],  i < mr, c < nr.
void GEMCM(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc, int mr,
           int nr);

// Single-row updates of one group of 8 columns stored row after row from
// row row0, in the order given (a row updated may feed a later one):
//   w[8*(dst - row0) + c] -= x * w[8*(src - row0) + c],  c < 8.
struct RowStep {
  int32_t dst, src;
  double x;
};
void row_updates(double* w, int32_t row0, const RowStep* u, int64_t n);

// Rows of one 8-column group divided by their pivots: y[8r + c] = x[8r + c]
// / d[r], or copied where d[r] is zero.
void DIVGRP(double* y, const double* x, const double* d, int64_t nrows);

// The non-zero terms and zero runs of a[0..n): their count, the index of
// the first non-zero (n when none), the longest run of zeros (the first of
// equals: length best from bs, best 0 when none) and the length of the run
// that ends at a[n-1].
struct ZeroRuns {
  int64_t nz = 0;
  int32_t first = 0, best = 0, bs = 0, run = 0;
};
ZeroRuns scan_zero_runs(const double* a, int32_t n);

// sum a[i]*b[i], i < n.
double DOTK(const double* a, const double* b, int64_t n);

// y[i] += s*x[i], i < n.
void AXPYK(double* y, const double* x, double s, int64_t n);

}  // namespace zek
