// The buckling eigen solution of one load case: the case's geometric
// stiffness assembled as the second matrix, the buckling load multipliers
// and the buckling mode shapes on the listing and the requested files.
#pragma once
#include <cstdint>

namespace zek {

// EIGBUC: the 24 slices and the seven counts of EIGDYN, then the load-case
// number L (1..LCASES) and its identifier.  With SHIFT = 0 the static factor
// in blocks 1..NBLK serves every case; otherwise the stiffness plus SHIFT
// times the case's geometric stiffness is assembled and factorised anew.
// Sets MASTYP to 1.
void EIGBUC(int32_t* MAXA, double* W2, double* W3, double* BUF, double* EIGTAB, int32_t* MAXEQ, double* PHI,
            double* Z, double* W9, double* W10, double* W11, double* W12, int32_t* GID, int32_t* IDEQ, int32_t* CD,
            double* T, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* NT, int32_t* EQM, double* AM,
            int32_t* IW, double* W24, int64_t LBLOCK, int32_t LAMBDA, int32_t NEQ, int32_t LDSET, int32_t LDM,
            int32_t NLANC, int64_t NLWORK, int32_t L, int32_t LCID);

// Number of buckling mode I of case L in the PATRAN file names and the
// FEMAP output sets: the modes of the cases one after the other, LAMBDA
// numbers to a case.
inline int64_t BUCKNO(int32_t L, int32_t LAMBDA, int32_t I) {
  return static_cast<int64_t>(L - 1) * LAMBDA + I;
}

}  // namespace zek
