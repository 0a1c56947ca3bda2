// Dense vector and matrix helpers of every module: clearing and copying,
// dot products, congruence transformations, Gauss eliminations without
// pivoting, amplitude and phase, table interpolation, and the 6 x 6 and
// block-diagonal coordinate transformations.
//
// Pointers point at element 1 (storage 0-based, numbering 1-based as the
// callers count): vector entry V(i) is V[i-1]; a matrix is stored by columns
// with leading dimension LD, so A(i,j) is A[(j-1)*LD + (i-1)].  Complex
// values are two reals, real part first.  No routine allocates, writes a
// line or ends the run; a count below 1 does nothing.  A zero pivot is the
// only failure detected and is reported through DET or IERR.
#pragma once
#include <complex>
#include <cstdint>

namespace zek {

using cplx = std::complex<double>;

void ZEROR(double* A, int64_t N);
void ZEROI(int32_t* IA, int64_t N);
void ZEROC(cplx* C, int64_t N);
void COPYR(const double* A, double* B, int64_t N);
void COPYI(const int32_t* IA, int32_t* IB, int64_t N);
// Sum of A(i)*B(i), added in order from i = 1; 0.0 for N < 1.
double DOTP(const double* A, const double* B, int64_t N);
// Euclidean norm; V is divided by it when IFLAG > 0 and the norm is > 0.
double VNORM(double* V, int64_t N, int IFLAG);
// C = A x B (C may be A or B).  INORM != 0: C is normalised, or INORM is
// set to -1 when C is the zero vector.
void CROSS(const double* A, const double* B, double* C, int& INORM);
// A(i) = A(i) + S*B(i)
void VSADD(double* A, const double* B, double S, int64_t N);
// A(i) = A(i) / B(i); the caller guarantees non-zero B(i).
void DIVEL(double* A, const double* B, int64_t N);

// Y = A*X, A of order N; Y must not share storage with X.
void MATVEC(const double* A, const double* X, double* Y, int LDA, int N);
// The same with complex vectors.
void MATVCM(const double* A, const cplx* X, cplx* Y, int LDA, int N);
// C (N1 x N2) = A (N1 x K) * B (K x N2); C must not share storage with A, B.
void MATMUL(const double* A, const double* B, double* C, int LDA, int LDB, int LDC, int N1, int K, int N2);
// C (M x M) += S * B' * D * B, D of order N, B of N rows and M columns;
// W is work of N values.
void BTDB(const double* D, const double* B, double* C, double* W, double S, int LDD, int LDB, int LDC, int N, int M);
// C += S * B' * D' * B (the full matrix).
void BTDTB(const double* D, const double* B, double* C, double* W, double S, int LDD, int LDB, int LDC, int N, int M);
// Transposes the leading N x N block in place.
void TRANSQ(double* A, int LDA, int N);
// A(j,i) = A(i,j) for i < j: the upper triangle replaces the lower.
void SYMMAT(double* A, int LDA, int N);

// Gauss elimination of A x = B without pivoting, the Crout factor kept in
// A.  IFACT != 0 factorises; ISOLVE != 0 reduces and back-substitutes B (with
// IFACT = 0 it uses a factor from an earlier call).  DET: the product of the
// pivots, or 0.0 with the routine stopped at the first zero pivot.
void GAUSSR(double* A, double* B, double& DET, int LDA, int N, int IFACT, int ISOLVE);
// Complex system; DET receives the current pivot (the last one, or the zero
// pivot that stopped it); it is left as passed for N < 1.
void GAUSSC(cplx* A, cplx* B, cplx& DET, int LDA, int N, int IFACT, int ISOLVE);
// Real matrix, complex right-hand side; DET as GAUSSR.
void GAUSSM(double* A, cplx* B, double& DET, int LDA, int N, int IFACT, int ISOLVE);
// Inverse of A into AINV (leading dimension LDB); the factor stays in A.
// IERR = k at the first zero pivot k (AINV untouched), else 0.
void MATINV(double* A, double* AINV, int LDA, int LDB, int N, int& IERR);

// Amplitude and phase in degrees, 0 <= PHASE < 360, of RE + i*IM.
void POLAR(double RE, double IM, double& AMP, double& PHASE);
// Linear interpolation in Y(X), X ascending; linear extrapolation of the end
// intervals outside the table.
void TABINT(const double* X, const double* Y, int N, double XV, double& YV);

// 6 x 6 transformation (leading dimension 6) from the rows a = (L1,M1,N1),
// b, c of a direction-cosine matrix Q, components xx, yy, zz, xy, yz, zx.
// T' takes stresses into the frame of a, b, c (T' s = Q S Q'); T takes
// engineering strains from that frame back.  So T C T' carries a compliance
// out of the frame of a, b, c; a stiffness goes as T'^-1 D T^-1, and T^-1 is
// the matrix of the transposed rows.
void TRAN6(double* T, double L1, double M1, double N1, double L2, double M2, double N2, double L3, double M3,
           double N3);
// With T(3,3,NB) the blocks of the block-diagonal matrix Tbd (block b at
// T[9*(b-1)..], serving rows and columns 3b-2..3b):
// B (M x N) = A * Tbd; B must not share storage with A.
void TRMAT1(const double* A, const double* T, double* B, int LDA, int LDB, int M, int N);
// KT = Tbd' * K * Tbd of order N (a multiple of 3); W is work of N values;
// KT must not share storage with K.
void TRMAT2(const double* K, const double* T, double* KT, double* W, int LDK, int LDKT, int N);

}  // namespace zek
