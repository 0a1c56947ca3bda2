// Sections of the SHELL1 and SHELL2 elements: the material (MAT1, MAT2 or
// MAT3 row, in-plane terms only) or the LAYERS laminate of the element into
// its 6 x 6 section matrix about the mid-surface (DMID) and about the
// reference surface (DSEC), turned from the material axes to the
// triangle's or element's axes; the blocks that the element type does not
// carry cut; the mass density, damping coefficient and material kind; the
// material x direction of the universal file.  No transverse shear.
#pragma once
#include <cstdint>

#include "elements/shell/SHWORK.h"

namespace zek {

struct Sh1Work;

// SHELL1 sub-triangle ISUB (1..4; 1 for a triangle) after SH1AXES of the
// same sub-triangle: into s.DMID, s.DSEC, s.MROT of ISUB, and w.MDIR on
// ISUB = 1.  The tables are searched on every sub-triangle from the labels
// MID, LID, MCID, which become positions; messages name the element on
// ISUB = 1 only.  T and NSM change for a laminate.  THETA in radians.
void SH1MAT(const int32_t* CID, const double* TC, const double* MAT, const int32_t* LAMI, const double* LAMR,
            const double* LAMD, double& T, double ZOFFS, double& RHO, double& GE, double& NSM, int32_t& MID,
            int32_t& MCID, int32_t& LID, int MCOPT, double THETA, int ETYPE, int GSIDE, int& MTYPE, int32_t EID, int NN,
            int ISUB, int& NERR, ShellWork& w, Sh1Work& s);

// The whole SHELL2 element after SH2AXES: into w.DMID, w.DSEC, w.MROT and
// w.MDIR; the element axes are w.E1, w.E2, w.E3.
void SH2MAT(const int32_t* CID, const double* TC, const double* MAT, const int32_t* LAMI, const double* LAMR,
            const double* LAMD, double& T, double ZOFFS, double& RHO, double& GE, double& NSM, int32_t& MID,
            int32_t& MCID, int32_t& LID, int MCOPT, double THETA, int ETYPE, int GSIDE, int& MTYPE, int32_t EID,
            int& NERR, ShellWork& w);

}  // namespace zek
