// The SHELL2 quadrilateral: an isoparametric four-grid element on its flat
// element plane, a bilinear membrane with four optional incompatible modes
// (amplitudes of 1 - xi^2 and 1 - eta^2 for u and v, condensed per
// element), the discrete-Kirchhoff quadrilateral plate (serendipity
// rotation fields tied to the deflection at the side middles), a 2 x 2 or
// 3 x 3 Gauss rule and a consistent translational mass.  No drilling
// stiffness.
//
// SH2SHP and SH2JAC are also what the SHELL2 result and geometric-stiffness
// routines rebuild the element with from its stored XL, YL and AINC.
#pragma once
#include <cstdint>

#include "elements/shell/SHWORK.h"

namespace zek {

// Gauss rules of the quadrilateral: points and weights of NGAUSS = 2, 3.
struct GaussRule {
  int n;
  double x[3], w[3];
};
const GaussRule& shell2_gauss_rule(int ngauss);

// The SHELL2 element data besides the shell work data, overwritten per
// element.  Matrices by columns.
struct Sh2Work {
  double BQ4[4] = {}, CQ4[4] = {}, L2Q[4] = {};
  double SCQ[6 * 4] = {};
  double PQ[18 * 28] = {};
  double KQ[28 * 28] = {};
  double MQ[24 * 24] = {};
  double BPT[6 * 28 * 18] = {};
  double NQ[3 * 24] = {};
  double GXP[2 * 28] = {}, GYP[2 * 28] = {};
  double AINC[27 * 4] = {};

  double* bpt(int slot) { return BPT + 6 * 28 * (slot - 1); }
  const double* bpt(int slot) const { return BPT + 6 * 28 * (slot - 1); }
};

// Side coefficients and rotation fields from the corners XL, YL (element
// axes, from the centre).  BQ4(k) = YL(k) - YL(k+1), CQ4(k) = XL(k+1) -
// XL(k), L2Q their squares summed, SCQ(6,4) the Kirchhoff side
// coefficients; PQ(18,28), cleared first: rows 1-8 the coefficients of
// beta x on (1, xi, eta, xi^2, xi eta, eta^2, xi^2 eta, xi eta^2), rows
// 10-17 those of beta y, per DOF column.  A side of zero length gives zero
// coefficients (the generator rejects such an element before).
void SH2SHP(const double* XL, const double* YL, double* BQ4, double* CQ4, double* L2Q, double* SCQ, double* PQ);

// The point (XI, ETA) into slot NPT (1-based) of BPT(6,28,*) or of
// GXP/GYP(2,28,*).  IFLAG 1: strains and NQ(3,24); 2: strains only; 3:
// GXP, GYP only.  The incompatible columns 25-28 are formed when INCOMP = 1
// and ETYPE <= 2, their gradients through the centre Jacobian scaled by
// det J0 / det J (so that a constant stress does no work on them on any
// shape).  Only the entries named are written: the caller clears
// BPT, GXP and GYP.  DETJ <= 0 writes " ERROR : Element No :" EID " has
// Jacobian DET =" DETJ, raises NERR, ends the run unless the run is an
// input check, sets DETJ = 1.0 and returns false with nothing formed.  SOL
// is the caller's solution type (0 from the geometric stiffness, whose
// elements passed the check at generation).
bool SH2JAC(double XI, double ETA, int NPT, int32_t EID, int IFLAG, int INCOMP, int ETYPE, int SOL, int& NERR,
            const double* XL, const double* YL, double& DETJ, const double* PQ, double* BPT, double* NQ, double* GXP,
            double* GYP);

// The strain rows B(6, 28) of one point turned to the element's grid
// components: the incompatible modes condensed out with the factors
// AINC(27, 4) (columns 28, 27, 26, 25 in turn) when CONDENSE is set, then
// B(1:6, 1:24) times the block-diagonal TNOD(3, 3, 8); columns 25-28 are
// left zero.
void shell2_point_to_grid(double* b, const double* AINC, const double* TNOD, bool condense);

// The quadrilateral after SH2AXES and SH2MAT (w.XL, w.YL, w.TNOD, w.TMAS,
// w.DSEC): AREA; into w.KE the stiffness in grid components (SOL > 0),
// into w.ME the mass when it is formed; into s the point strains, AINC
// (all zero when the modes are not condensed) and, for SOL 6, 8, 9, slot 10
// condensed and in grid components.  INCOMP 1 with incompatible modes, 2
// without; NGAUSS 2 or 3.
void SH2INT(int32_t EID, double T, double RHO, double NSM, double& AREA, int& NERR, int INCOMP, int NGAUSS, int ETYPE,
            ShellWork& w, Sh2Work& s);

}  // namespace zek
