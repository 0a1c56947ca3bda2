// The SHELL1 element: a flat facet shell of closed-form triangles.  Three
// grids make one TRIA3 triangle; four grids make four triangles that meet
// at the element centre, whose six freedoms are stabilised about the
// normal and condensed out, its mass handed to the corners.
//
// Per element: SH1AXES(ISUB = 0) for four grids; then per sub-triangle
// SH1AXES, SH1MAT, SH1TRI; then SH1DRL for four grids.  The working
// matrices have 30 freedoms (the centre node 5 is 25..30) in element axes.
#pragma once
#include <cstdint>

#include "elements/shell/SHWORK.h"

namespace zek {

// Per element, overwritten; matrices by columns.
struct Sh1Work {
  double CEN[3] = {};                  // element centre (mean of the corners)
  double V1[3] = {}, V2[3] = {}, V3[3] = {};  // axes of the current triangle
  double XT[3] = {}, YT[3] = {};       // its corners in its own axes
  double DETS[4] = {};                 // twice the area of each triangle
  double RSUB[9] = {};                 // RSUB(q,p) = v_q . e_p of the current triangle
  double TSIG[36 * 4] = {}, TEPS[36 * 4] = {};  // per triangle, its axes to basic
  double DMID[36 * 4] = {}, DSEC[36 * 4] = {}, MROT[8 * 4] = {};  // per triangle (SH1MAT)
  double KSH[30 * 30] = {};            // stiffness, element axes
  double MSH[30 * 30] = {};            // mass, basic axes
  double BGEN[12 * 30 * 4] = {};       // generalised strains per triangle; rows 1-6 the centroid recovery

  double* bgen(int isub) { return BGEN + 12 * 30 * (isub - 1); }
};

// Geometry (see the header comment).  ISUB = 0: element axes into w
// (EAXES, E1..E3, TNOD, TMAS) and the side grid.  ISUB = 1..NSUB: the
// triangle's axes, corners, w.BI, w.CI, DETS, RSUB, TSIG, TEPS; AREA +=
// DETS/2.  DETS <= 0 writes " ERROR : Element No :" EID ", triangle :" ISUB
// and "         has Jacobian DET =" DETS, ends the run unless SOL is 0 and
// goes on with DETS = 1.0.  A three-grid element takes the triangle's axes
// as its own.  A positive GSIDE becomes -1 or 0.
void SH1AXES(const double* X, const double* Y, const double* Z, const double* TG, int32_t& GSIDE, int ISUB, int NN,
             int32_t EID, double& AREA, ShellWork& w, Sh1Work& s);

// Stiffness and mass of triangle ISUB into KSH and MSH, its generalised
// strains into BGEN(ISUB), each as the solution type asks.
void SH1TRI(double T, double RHO, double NSM, int NN, int ISUB, const ShellWork& w, Sh1Work& s);

// Four grids: the centre freedoms stabilised and condensed (KSH, the
// recovery rows of BGEN), the centre mass moved to the corners.  A zero
// pivot (no stiffness at the centre in a condensed direction) writes
// " ERROR : SHELL1 element No :" EID " has no stiffness at its centre
// (zero pivot)", raises NERR and ends the run unless SOL is 0; that
// freedom is then dropped.
void SH1DRL(int ETYPE, int32_t EID, int& NERR, Sh1Work& s);

}  // namespace zek
