// The flat three-grid shell element of TRIA3 and SHELL3: a constant-strain
// membrane and a discrete-Kirchhoff bending triangle whose quadratic
// rotation field is enriched at the centroid by the slope of a cubic
// deflection, coupled through the section matrix.  No transverse-shear
// energy and no stiffness about the normal.
//
// TR3AXES forms the element axes, the grid transformations and the grid
// coordinates in the element plane; the section routine (TR3MAT) follows;
// TR3STF forms the stiffness, the consistent mass, the thermal load per
// degree, the strain-recovery matrices and the buckling arrays, each only in
// the solution types that use it.  Everything goes into the shell work data.
#pragma once
#include <cstdint>

#include "elements/shell/SHWORK.h"

namespace zek {

// Axes from the grids w.IX(1..3): X, Y, Z basic coordinates, TG(3,3,NUMNP)
// the grids' displacement-system rotations (grid components to basic).
// Collinear or coincident grids leave the basic axes, so that TR3STF finds
// the zero area.
// The plate and membrane triangle on its plane coefficients b = BI, c = CI
// and det = twice the area, in the triangle's own axes (also the SHELL1
// sub-triangles): HR(12,18) the rotation field (rows 1-6 beta x, 7-12 beta
// y on 1, xi, eta, xi^2, xi eta, eta^2) and BR(12,18) the twelve
// generalised strains times det (ex, ey, gxy, then kx, ky, kxy each as
// constant, xi and eta parts) per DOF u, v, w, tx, ty, tz of the grids.
void tria_plate_fields(const double* b, const double* c, double det, double* HR, double* BR);
// The section matrix DSEC(6,6) integrated over the triangle against the
// generalised strains: K = BR' D12 BR.
void tria_section_integral(const double* dsec, double det, double* d12);

void TR3AXES(const double* X, const double* Y, const double* Z, const double* TG, ShellWork& w);

// Matrices of the element.  AREA: its area, 0 when the triangle is rejected
// (collinear or coincident grids: the message names EID and raises
// ERRLINE; the run ends unless SOL is 0).  T thickness, RHO density, NSM
// non-structural mass per area; DSEC and NT come from the section routine.
void TR3STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& ERRLINE, ShellWork& w);

}  // namespace zek
