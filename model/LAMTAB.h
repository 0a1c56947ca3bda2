// Laminate section of the property module: LAYERS cards into the laminate
// records LAMHDR, LAMPRP, LAMTHM, LAMSTF and PLYTAB (layouts in
// common/PROPREC.h) by classical lamination theory, with the listing
// tables and universal datasets 747, 759 and 760.
#pragma once
#include <cstdint>

#include "common/PROPREC.h"

namespace zek {

// Reads the NLAYS LAYERS cards line by line from the card cursor.  The
// records are zeroed by the caller; plytab holds nply plies per laminate.
// Sets MAXLAY to the largest ply count.
void LAMTAB(const double* matrec, int32_t* lamhdr, double* lamprp, double* lamthm, double* lamstf,
            double* plytab, int64_t nply, CRDRD rd);

// Section values of a ply stack besides its matrices.
struct LamSec {
  double H = 0.0;         // total thickness
  double RHO = 0.0;       // mean density (NSM + sum T*RHO) / H; the sum itself when H is 0
  double ZX = 0.0, ZY = 0.0;  // neutral planes B11/A11, B22/A22
  double KX = 1.0, KY = 1.0;  // transverse shear correction factors
};

// Classical lamination of n plies listed from the bottom, each 4 words
// (MID, T, THETA in degrees, FC), bottom face at z0: stf receives the 8 x 8
// LAMSTF block [A B 0; B D 0; 0 0 S*K], thm the free thermal strains and
// curvatures per degree.  A ply whose MID is not in matrec, or whose
// 1 - NU12*NU21 is not positive, is taken as described in the .cpp.
void classical_lamination(const double* ply, int64_t n, double z0, double nsm, const double* matrec, int64_t nmat,
            double* stf, double* thm, LamSec& sec);

}  // namespace zek
