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
void TR3AXES(const double* X, const double* Y, const double* Z, const double* TG, ShellWork& w);

// Matrices of the element.  AREA: its area, 0 when the triangle is rejected
// (collinear or coincident grids: the message names EID and raises
// ERRLINE; the run ends unless SOL is 0).  T thickness, RHO density, NSM
// non-structural mass per area; DSEC and NT come from the section routine.
void TR3STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& ERRLINE, ShellWork& w);

}  // namespace zek
