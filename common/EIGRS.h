// Eigen solutions of small dense symmetric and tridiagonal matrices, on
// LAPACK.  Arrays point at element 1 and matrices are stored by columns.
#pragma once

namespace zek {

// EIGRS: eigenvalues, and on request eigenvectors, of the symmetric matrix
// of order N whose upper triangle A holds by columns, packed: (1,1), (1,2),
// (2,2), (1,3), (2,3), (3,3), ...  A is overwritten.
// JOBN 0: eigenvalues only (Z untouched); any other value: eigenvalues and
// eigenvectors (the performance index of JOBN 2 is not formed).
// D(1..N): the eigenvalues in ascending order; column j of Z (leading
// dimension IZ) the unit eigenvector of D(j); a zero matrix gives the
// coordinate directions in order.  WK is not used.
// IER: 0 when all is well; the LAPACK failure number when the iteration
// failed; -1 when N < 0 or IZ < N with eigenvectors asked for (nothing done).
void EIGRS(double* A, int N, int JOBN, double* D, double* Z, int IZ, double* WK, int& IER);

// EIGBS: selected eigenpairs of a symmetric band matrix of order N and band
// width NC, in band form A(N, NC+1) with leading dimension N: column NC+1
// the diagonal, A(i, NC+1-k) the element (i, i-k) (A(1..k, NC+1-k) unused).
// IJOB 3: the NEV largest eigenvalues, largest first, into EV(1..NEV) and
// their unit eigenvectors into columns 1..NEV of Z (leading dimension IZ).
// Band width 1 (a tridiagonal matrix) is what is served.  A and WK are not
// changed.  IER: 0 when all is well; the LAPACK failure number when the
// solution failed; -1 for an argument out of range (IJOB other than 3, NC
// other than 1, NEV > N or IZ < N; nothing done).  NEV or N below 1: nothing
// to do, IER 0.
void EIGBS(const double* A, int N, int IJOB, int NC, int NEV, double* EV, double* Z, int IZ, double* WK,
           int& IER);

// The library takes a work buffer of its own at its first call that needs
// one, and where the system refuses it (an address-space limit that the
// work array nearly fills) it tries again for ever.  One small solution at
// start-up, before the work array, makes it take the buffer then.
void reserve_lapack_buffer();

}  // namespace zek
