// The flat four-grid shell element SHELL4: the bilinear isoparametric
// membrane with two optional incompatible modes (condensed per element),
// the discrete-Kirchhoff quadrilateral plate (serendipity rotation fields
// tied to Kirchhoff conditions at the side middles), 2 x 2 Gauss points, in
// the mean plane and carried to the real corners by the warping matrix.
// No transverse-shear energy, no drilling stiffness.
#pragma once
#include <cstdint>

#include "elements/shell/QD4AXES.h"
#include "elements/shell/SHWORK.h"

namespace zek {

// Per element, overwritten.  Arrays by columns as their comments say.
struct Sh4Work {
  double BS[4] = {}, CS[4] = {}, LS2[4] = {};  // y_k - y_k+1, x_k+1 - x_k, squared lengths
  double SIDE[6 * 4] = {};                     // discrete-Kirchhoff side coefficients
  // HROT(8, 24, 2): coefficients of beta_x (1) and beta_y (2) on
  // (1, xi, eta, xi^2, xi eta, eta^2, xi^2 eta, xi eta^2) per DOF.
  double HROT[8 * 24 * 2] = {};
  // DB(6, 28, 14): strains ex, ey, gxy, kx, ky, kxy; slots 1-4 the Gauss
  // points (eta outer, xi inner), 10 the centre, 11-14 the side middles.
  double DB[6 * 28 * 14] = {};
  double NN[3 * 24] = {};      // translational shape functions at the point
  double K28[28 * 28] = {};    // flat stiffness with the incompatible modes
  double FAC[27 * 4] = {};     // condensation multipliers of DOFs 28, 27, 26, 25
  double MB[24 * 24] = {};     // mass before the grid congruence
  double DJ[9] = {};           // Jacobian determinants by (xi, eta) index, 3 x 3
  double XP[18] = {};          // (x, y) of the Gauss points 1-4
  double GU[2 * 28] = {}, GV[2 * 28] = {};  // in-plane gradients of u and v (MODE 2)

  double* db(int slot) { return DB + 6 * 28 * (slot - 1); }
  const double* db(int slot) const { return DB + 6 * 28 * (slot - 1); }
};

// Side coefficients and rotation fields from the corners XE(3,4).
void SH4SHP(const double* XE, double* BS, double* CS, double* LS2, double* SIDE, double* HROT);

// One point (XI, ETA).  MODE 1: the strains DB(6,28) of the point and the
// shape functions NN(3,24); MODE 2: GU(2,28), GV(2,28) only.  The mode
// columns 25-28 are formed when IMODE = 1 and ETYPE is 1 or 2; their
// gradients use the centre Jacobian scaled by det J0 / det J, so that a
// constant stress does no work on them on any shape.  A determinant <= 0
// writes " ERROR : CSHELL4 element No :" EID " has Jacobian DET =" DETJ,
// raises ERRLINE, ends the run unless SOL is 0, sets DETJ = 1.0 and returns
// false with nothing formed.
bool SH4JAC(double XI, double ETA, int32_t EID, int MODE, int IMODE, int ETYPE, int& ERRLINE, double& XPT,
            double& YPT, const double* XE, double& DETJ, const double* HROT, double* DB, double* NN, double* GU,
            double* GV);

// The element after SH4AXES and SH4MAT: AREA; into w: KE (grid components,
// SOL > 0), ME (consistent translational mass when inertia is formed), PT
// (thermal load per degree, element axes, real corners); into s the point
// data, the recovery matrices (in grid components for the solution types
// that write recovery records) and FAC.  IMODE 1 with incompatible modes,
// 2 without; NGP Gauss points per direction (2).
void SH4STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& ERRLINE, int IMODE, int NGP, int ETYPE,
            ShellWork& w, const QuadWork& q, Sh4Work& s);

}  // namespace zek
