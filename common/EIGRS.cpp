/*
 * Solves symmetric eigenproblems through LAPACK. EIGRS passes its packed matrix on as it stands;
 * EIGBS first copies a tridiagonal band into two vectors, then turns the ascending answer round.
 * Both check their arguments before they write any result and report through IER.
 */
#include "common/EIGRS.h"

#include <algorithm>
#include <cstddef>
#include <vector>

extern "C" {
// The trailing size_t arguments are the lengths of the character arguments, which Fortran takes by
// value after the others; the calls below pass 1 for each.
void dspev_(const char* jobz, const char* uplo, const int* n, double* ap, double* w, double* z, const int* ldz,
            double* work, int* info, std::size_t ljobz, std::size_t luplo);
void dstevr_(const char* jobz, const char* range, const int* n, double* d, double* e, const double* vl,
             const double* vu, const int* il, const int* iu, const double* abstol, int* m, double* w, double* z,
             const int* ldz, int* isuppz, double* work, const int* lwork, int* iwork, const int* liwork, int* info,
             std::size_t ljobz, std::size_t lrange);
}

namespace zek {

void EIGRS(double* A, int N, int JOBN, double* D, double* Z, int IZ, double* WK, int& IER) {
  const bool vectors = JOBN != 0;
  IER = 0;
  if (N < 0 || (vectors && N > 0 && IZ < N)) {
    IER = -1;
    return;
  }
  if (N == 0) return;
  // The callers' matrices are of order 2 or 3: their work stays on the stack.
  constexpr int SMALL = 32;
  // dspev wants 3 N words of work.
  double stack[3 * SMALL];
  std::vector<double> heap;
  double* work = stack;
  if (N > SMALL) {
    heap.resize(3 * static_cast<std::size_t>(N));
    work = heap.data();
  }
  double zdummy = 0.0;
  // LAPACK refuses a leading dimension below 1 even when no vectors are asked for, so IZ is not
  // passed on then.
  const int ldz = vectors ? IZ : 1;
  int info = 0;
  dspev_(vectors ? "V" : "N", "U", &N, A, D, vectors ? Z : &zdummy, &ldz, work, &info, 1, 1);
  IER = info;
}

void EIGBS(const double* A, int N, int IJOB, int NC, int NEV, double* EV, double* Z, int IZ, double* WK,
           int& IER) {
  IER = 0;
  if (N < 1 || NEV < 1) return;
  if (IJOB != 3 || NC != 1 || NEV > N || IZ < N) {
    IER = -1;
    return;
  }
  // Diagonal and off-diagonal out of the band form (LAPACK overwrites them).
  std::vector<double> d(A + N, A + 2 * static_cast<std::size_t>(N));
  std::vector<double> e(static_cast<std::size_t>(N), 0.0);
  // A[0] is the unused corner of the band; A[i] couples unknowns i and i+1 counted from 1, so
  // everything moves down one place.
  for (int i = 1; i < N; ++i) e[i - 1] = A[i];
  // Indices count from the smallest: N = 12 and NEV = 4 ask for 9 to 12.
  const int il = N - NEV + 1, iu = N;
  const double vl = 0.0, vu = 0.0, abstol = 0.0;
  const int lwork = 20 * N, liwork = 10 * N;
  std::vector<double> work(static_cast<std::size_t>(lwork));
  std::vector<int> iwork(static_cast<std::size_t>(liwork));
  std::vector<int> isuppz(2 * static_cast<std::size_t>(N));
  // dstevr may use all N words of w even when fewer values are selected, so it cannot write
  // straight into EV.
  std::vector<double> w(static_cast<std::size_t>(N));
  int m = 0, info = 0;
  dstevr_("V", "I", &N, d.data(), e.data(), &vl, &vu, &il, &iu, &abstol, &m, w.data(), Z, &IZ, isuppz.data(),
          work.data(), &lwork, iwork.data(), &liwork, &info, 1, 1);
  IER = info;
  if (info != 0) return;
  // LAPACK returns them ascending; the callers take the largest first.
  for (int i = 0; i < m; ++i) EV[i] = w[m - 1 - i];
  // The columns must be reversed along with the values to keep each pair together: with m = 4,
  // columns 0 and 3 swap, then 1 and 2.
  for (int i = 0, j = m - 1; i < j; ++i, --j)
    std::swap_ranges(Z + static_cast<std::ptrdiff_t>(i) * IZ, Z + static_cast<std::ptrdiff_t>(i) * IZ + N,
                     Z + static_cast<std::ptrdiff_t>(j) * IZ);
}

void reserve_lapack_buffer() {
  // Of order 3 with terms off the diagonal: the reduction then takes the
  // product that asks for the buffer.
  double a[6] = {2.0, 1.0, 2.0, 1.0, 1.0, 2.0}, d[3], z[9], wk[9];
  int ier = 0;
  EIGRS(a, 3, 1, d, z, 3, wk, ier);
}

}  // namespace zek
