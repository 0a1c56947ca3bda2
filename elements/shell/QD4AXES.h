// Geometry of the four-grid flat shells QUAD4 and SHELL4: the mean plane
// and element axes, the corner coordinates, the grid transformations and
// the warping matrix that ties the flat element in the mean plane to the
// real corners above and below it.
#pragma once
#include <cstdint>

#include "elements/shell/SHWORK.h"

namespace zek {

// What the quadrilateral geometry adds to the shell work data.  Matrices
// 24 x 24 by columns over the DOFs u, v, w, tx, ty, tz of G1..G4.
struct QuadWork {
  // Flat-element DOFs from the corner DOFs in element axes:
  // d_flat = WARP' d_el; flat-element forces go back as f_el = WARP f_flat.
  double WARP[24 * 24] = {};
  double WARPT[24 * 24] = {};  // SHELL4: WARP transposed
  double TFLAT[24 * 24] = {};  // QUAD4: WARP' blockdiag(TNOD), grid systems to flat DOFs
  // WARP is the identity (a flat element): TFLAT is blockdiag(TNOD).
  bool FLAT = false;
  // False after a geometry error: the rest of the work data carries no
  // meaning for the element (an input check goes on without it).
  bool OK = false;
};

// QD4AXES for QUAD4 and SH4AXES for SHELL4, from the grids w.IX(1..4): X, Y,
// Z basic coordinates, TG(3,3,NUMNP) the grids' displacement systems.
// Into w: ECEN, E1..E3, EAXES, EAXEST, TSIG, TNOD, TMAS, XE and (QUAD4) LXY;
// into q: WARP and TFLAT (QUAD4) or WARPT (SHELL4).  A degenerate element
// (corners on a line, a zero side, a zero half-diagonal, parallel
// diagonals) writes " ERROR : CQUAD4 element No :" EID " has unregular
// geometry." (CSHELL4 for SHELL4), raises NERR and ends the run unless SOL
// is 0.
void QD4AXES(const double* X, const double* Y, const double* Z, const double* TG, int32_t EID, int& NERR,
             ShellWork& w, QuadWork& q);
void SH4AXES(const double* X, const double* Y, const double* Z, const double* TG, int32_t EID, int& NERR,
             ShellWork& w, QuadWork& q);

}  // namespace zek
