// The flat four-grid shell element QUAD4, formed on the flat quadrilateral
// of the element's mean plane and tied to the real corners through the
// warping matrix: bilinear membrane with the in-plane shear taken at the
// centre, bilinear rotations (shear-deformable plate) with the twist taken
// at the centre, transverse shear from an assumed strain field fitted to
// the tangential shear of the four sides, 2 x 2 Gauss points.  The drilling
// rotation has no stiffness.
#pragma once
#include <cstdint>

#include "elements/shell/QD4AXES.h"
#include "elements/shell/SHWORK.h"

namespace zek {

// Per point p = 1..5 (the 2 x 2 Gauss points (-g,-g), (g,-g), (-g,g), (g,g),
// then the centre) by columns over the 24 DOFs.
struct Qd4Work {
  // Strains ex, ey, gxy, kx, ky, kxy (rows 1-6) in flat-element DOFs.
  double BSTR[8 * 24 * 5] = {};
  // All 8 rows in grid displacement components (rows 7-8 the transverse
  // shear at the centre for every point).
  double BGRD[8 * 24 * 5] = {};
  // Assumed transverse shear: rows gxz, gyz at the point, then gxz at the
  // point of opposite eta and gyz at the point of opposite xi (points 1-4);
  // in flat-element DOFs and in grid components.
  double GSH[4 * 24 * 5] = {}, GSHG[4 * 24 * 5] = {};
  double NMAS[3 * 24 * 5] = {};  // translational shape functions
  double WDET[5] = {};           // Jacobian determinants (the weights)
  double XYPT[2 * 5] = {};       // element-axis x, y of the points

  double* bstr(int p) { return BSTR + 8 * 24 * (p - 1); }
  double* bgrd(int p) { return BGRD + 8 * 24 * (p - 1); }
  double* gsh(int p) { return GSH + 4 * 24 * (p - 1); }
  double* gshg(int p) { return GSHG + 4 * 24 * (p - 1); }
  double* nmas(int p) { return NMAS + 3 * 24 * (p - 1); }
};

// Strains, shape functions, weights and point coordinates of the five
// points from the corners XE(3,4).  A Jacobian determinant <= 0 writes
// " ERROR : CQUAD4 element No :" EID " has Jacobian DET =" DET, raises NERR,
// ends the run unless SOL is 0 and returns false (the later points not
// formed).
bool QD4JAC(const double* XE, double* BSTR, double* NMAS, double* WDET, double* XYPT, int32_t EID, int SOL,
            int& NERR);

// Assumed transverse shear strains GSH(4,24,5) from the corners XE(3,4):
// gxz = a1 + a2 y, gyz = a3 + a4 x fitted to the tangential shear strain at
// the middle of each side.  False when the fit has no solution (GSH then
// zero).
bool QD4AUX(const double* XE, double* GSH);

// The element after QD4AXES and QD4MAT: AREA; into w: KE (grid components,
// SOL > 0), ME (consistent translational mass, when inertia is formed), PT
// (thermal load per degree, element axes, real corners); into m: the point
// matrices.  T thickness, RHO density, NSM non-structural mass per area.
// An element rejected by its geometry or by these checks gets zero matrices
// and AREA 0; a singular shear fit writes " ERROR : CQUAD4 element No :"
// EID " has singular transverse shear matrix." as an input error.
void QD4STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& NERR, ShellWork& w,
            const QuadWork& q, Qd4Work& m);

}  // namespace zek
