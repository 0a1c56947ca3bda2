// Shift-invert Lanczos eigensolver on the factored block store, the block
// products it needs, and the mode file ZEK031.BIN.
//
// Arrays point at entry 1 (X(i) is X[i-1]); matrices are stored by columns.
// The block routines take the plan from MAXA and the shared block tables
// (MOD.BLKPOS, MOD.BLKLST) and the two-slot block buffer BUF(LBLOCK, 2):
// slot 1 for the stiffness factor (files 1..NBLK), slot 2 for the mass
// blocks or their factor (files NBLK+1..2*NBLK).  With REUSE non-zero and a
// single block the block already in its slot is used without reading.
#pragma once
#include <cstdint>

namespace zek {

// X := L^-1 X, L the unit lower factor in the stiffness blocks.
void SKYFOR(int32_t* MAXA, double* BUF, double* X, int32_t NEQ, int64_t LBLOCK, int32_t NBLK, int REUSE);
// X := L^-T X: MODE 1 with the stiffness factor, any other MODE with the
// factor held in the mass blocks.
void SKYBAK(int32_t* MAXA, double* BUF, double* X, int32_t NEQ, int64_t LBLOCK, int32_t NBLK, int MODE, int REUSE);
// Products with B or its factor; Y must not share storage with X.
// MASTYP 1 (B in the mass blocks; Y is cleared first):
//   MODE 1: X := S o X, then Y := L_B X (L_B the unit lower factor held in
//           the mass blocks);
//   MODE 2: Y := S o (L_B' X);
//   MODE 3: Y := B X, the full symmetric product.
// Any other MASTYP reads no block: MODE 1 and 2 give Y := S o X, MODE 3
// Y := S o S o X (S holds the square roots of a diagonal B).
void SKYMUL(int32_t* MAXA, double* S, double* BUF, double* Y, double* X, int32_t NEQ, int32_t NBLK, int64_t LBLOCK,
            int32_t MASTYP, int MODE, int REUSE);

// The NEV largest eigenvalues of the symmetric tridiagonal matrix of order M
// with diagonal ALPHA(1..M) and off-diagonal BETA(1..M-1), largest first,
// into EV(1..NEV), their unit eigenvectors into Z (leading dimension LDZ).
// T (2*M values, the band form) and the rest of WK are work space.  A
// failure of the tridiagonal solver is reported on the console.
void LANTRI(const double* ALPHA, const double* BETA, int32_t M, int32_t NEV, double* EV, double* Z, int32_t LDZ,
            double* WK);

// R orthogonalised against the J vectors q_1..q_J of ZEK031.BIN (modified
// Gram-Schmidt, passes repeated while a coefficient exceeds 1.0E-10 times
// the norm of R, at most three); WORK holds NEQ values.  The file is left
// after record J.
// With J0 > 1 only q_J0..q_J are taken out.
void LANORT(double* R, double* WORK, int32_t NEQ, int32_t J, int32_t J0 = 1);

// The step limit of the eigen solutions for LAMBDA modes: room for every
// requested mode to converge tightly and for the restarts that a Sturm
// count may ask for.
int32_t lanczos_step_limit(int32_t LAMBDA, int32_t NEQ);

// Sturm counts need the matrix before its factorisation.  KEEPSTIFF copies
// the stiffness blocks 1..NBLK to the kept files (buffer LBLOCK words) and
// sets MOD.NKEPT; a factorisation of the stiffness that an eigen solution
// will follow is preceded by it.  DROPKEPT deletes the kept files.
void KEEPSTIFF(double* BUF, int32_t NBLK, int64_t LBLOCK);
void DROPKEPT();
// First file of the kept stiffness, of the kept mass blocks and of the
// Sturm factor (its diagonal behind its NBLK blocks); the block store ends
// at BLKEND.
inline int32_t KEPTSTF(int32_t NBLK) { return 2 * NBLK + 3; }
inline int32_t KEPTMAS(int32_t NBLK) { return 3 * NBLK + 3; }
inline int32_t STURMF(int32_t NBLK) { return 4 * NBLK + 3; }
inline int32_t BLKEND(int32_t NBLK) { return 5 * NBLK + 3; }

// The number of eigenvalues below TAU of A x = mu B x, A the kept stiffness
// (K + SHIFT*B), B the mass blocks (MASTYP 1; the kept mass when KEPTB) or
// the diagonal of file 2*NBLK+2: the negative pivots of a factorisation of
// A - TAU*B made in the Sturm files.  BUF 2*LBLOCK, HOLE 2*NEQ integers and
// D NEQ reals are work.  -1 when no stiffness is kept or a pivot is zero.
int32_t STURMCOUNT(int32_t* MAXA, double* BUF, int32_t* HOLE, double* D, int32_t NEQ, int32_t IEQINT, int32_t NBLK,
                   int64_t LBLOCK, int32_t MASTYP, bool KEPTB, double TAU);

// LANCOS: the LAMBDA eigenpairs of K x = lambda B x nearest above the shift,
// from the factor of K + SHIFT*B in the stiffness blocks (file 2*NBLK+1 the
// pivots).  B: MASTYP 1 the mass blocks, else the diagonal vector of file
// 2*NBLK+2.  NEGPIV > 0 takes the form of the operator that stays
// symmetric for an indefinite factor (with MASTYP 1 the mass blocks are
// factorised in place first).
// Arrays: MAXA NEQ (filled by the caller), DK NEQ, S NEQ, BUF 2*LBLOCK,
// EV(LAMBDA, 3) (eigenvalues, generalised masses, error estimates in %),
// IMAX LAMBDA (equation of each mode's largest component), W NEQ,
// Z(NV, LAMBDA), Q(NEQ, 3), V NVW >= max(2*NV, NEQ), BETA NV, ALPHA NV,
// NT NMPC+1, EQM(LDM, NMPC), AM(LDM, NMPC); NT, EQM, AM may lie over Z, Q
// and V.  The steps go on, one at a time up to NV, until every mode asked
// for has converged to about 1.0E-10 of its eigenvalue; when the
// unfactored stiffness is kept (KEEPSTIFF), a Sturm count just above the
// last mode then confirms that none was passed over, and a missing one
// (the second of a pair of equal eigenvalues) is brought in by going on
// from a fresh vector, the converged pairs locked.  Copies of one
// eigenvalue that end the list are confirmed by a count just below them.
// Only eigenvalues above the shift are modes: when a count under the
// ceiling of the finite ones shows fewer than LAMBDA, LAMBDA is lowered to
// their number (a buckling case whose loads only stretch the structure
// has none above 0).  Modes that cannot be confirmed within NV steps get a
// " WARNING : " line on the listing and the console.  LAMBDA is lowered on
// breakdown, which includes a residual that is only rounding of the
// operator result.  The form for an indefinite factor ends the run when B
// has negative pivots.  The modes go to ZEK031.BIN, one
// record each (signed root of lambda, generalised mass, NEQ components),
// scaled to unit generalised mass, with the dependent components of the
// constraint equations filled in.
void LANCOS(int32_t* MAXA, double* DK, double* S, double* BUF, double* EV, int32_t* IMAX, double* W, double* Z,
            double* Q, double* V, double* BETA, double* ALPHA, int32_t* NT, int32_t* EQM, double* AM, int32_t NEQ,
            int32_t IEQINT, int32_t& LAMBDA, int32_t NBLK, int64_t LBLOCK, int32_t NMPC, int32_t NV, int64_t NVW,
            int32_t LDM, double SHIFT, double FZERO, int32_t MASTYP, int32_t NEGPIV, int IPROG, int IERR);

}  // namespace zek
