// Dense kernels of the skyline factorisation and solution: register-blocked
// matrix products on packed panels, dot products and vector updates, in
// three forms: AVX-512 for the 6 x 8 row-major product, the zero-run scan
// and the tiled factorisation's copies and small solves; AVX2 for every
// kernel (FMA in the products, dot products and updates only); and a
// portable one.  The widest the processor runs is chosen once at start-up
// (the AVX2 form stands in for a kernel with no AVX-512 one); tests and
// benchmarks may take a narrower one.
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

// Row-major 6 x 8 tile update, the tiled factorisation's product:
//   C[i*ldc + c] -= sum_k A[6*k + i] * B[k*ldb + c],  i < 6, c < 8.
// A is a packed panel of kc steps of 6 values, B has kc rows of 8 values.
void GEMRM(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc);

// Column-major 8 x nr tile update (nr <= 6), the solution's product over
// load cases stored one after the other:
//   C[i + c*ldc] -= sum_k A[8*k + i] * B[k + c*ldb],  i < mr, c < nr.
void GEMCM(int64_t kc, const double* A, const double* B, int64_t ldb, double* C, int64_t ldc, int mr,
           int nr);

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

// The tiled factorisation's copies and small solves.  Moves, single
// products and product-then-difference steps only (never fused), so that
// every form gives the bits of the portable one.

// Eight columns into rows of a row-major tile, and back:
//   T[rk[r]*ldt + c] = S[c][r]  and  D[c][r] = T[rk[r]*ldt + c],  r < n, c < 8.
void columns_to_tile_rows(int64_t n, const double* const* S, const int32_t* rk, int64_t ldt, double* T);
void tile_rows_to_columns(int64_t n, const double* T, const int32_t* rk, int64_t ldt, double* const* D);

// Six rows of eight through a unit lower triangle, for i = 1..5 and then
// i2 = 0..i-1 in turn:  X[8*i + c] -= L[i2 + ldl*i] * X[8*i2 + c].
void unit_triangle_6x8(const double* L, int64_t ldl, double* X);

// Rows of eight of a tile into a panel:  X[8*q + c] = T[rk[q]*ldt + c],  q < n, c < 8.
void tile_rows_to_panel(int64_t n, const double* T, const int32_t* rk, int64_t ldt, double* X);

// Rows of eight, each by its factor, into rows of a tile:
//   T[rk[q]*ldt + c] = X[8*q + c] * s[q],  q < n, c < 8.
void scaled_rows_to_tile(int64_t n, const double* X, const double* s, const int32_t* rk, int64_t ldt, double* T);

// A row of n terms by d, cut in sixes into a packed panel, the last six
// filled out with zeros:
//   P[hh*ldp + i] = 6*hh + i < n ? R[6*hh + i] * d : 0,  6*hh < n, i < 6.
void scaled_row_in_sixes(int64_t n, const double* R, double d, int64_t ldp, double* P);

// Eight rows of L (rows of X, ldx apart) through a factored block of 24
// columns (L's rows 0..23 there, ldl apart, and their pivots p): for
// r = 0..23 in turn, w_r = X[r] less w_q * L[r*ldl + q] for q = 0..r-1 in
// turn (each a product, then a difference), and X[r] = w_r / p[r].
void rows_through_block_8x24(const double* L, int64_t ldl, const double* p, double* X, int64_t ldx);

// An 8 x 8 block of a row-major W added into a column-major C, with
// upper only its upper triangle:
//   C[i + ldc*q] += W[i*ldw + q],  i, q < 8 (upper: i <= q).
void add_transposed_8x8(const double* W, int64_t ldw, double* C, int64_t ldc, bool upper);

}  // namespace zek
