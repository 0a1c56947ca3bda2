// SHELL2 geometry and triangle.  SH2AXES forms the element axes (for three
// grids those of TRIA3, for four the lines joining opposite side middles),
// the grid transformations, the stress and strain tensor transformations
// and the corner coordinates in the element plane from the centre; SH2STF
// forms the triangle, which is the TRIA3 triangle without its thermal load.
#pragma once
#include <cstdint>

#include "elements/shell/SH2INT.h"
#include "elements/shell/SHWORK.h"

namespace zek {

// Axes of a four-grid flat element from its corners P(3,4) by columns:
// centre C, e1 along m23 - m41, e3 normal to it and m34 - m12, e2 = e3 x e1.
// False when the side middles give no plane (the axes are then basic).
bool midside_axes(const double* P, double* C, double* e1, double* e2, double* e3);
// The stress (TSIG) and engineering-strain (TEPS) tensor transformations
// from the axes v1, v2, v3 (unit vectors in basic components) to basic.
void shell_tensor_transforms(const double* v1, const double* v2, const double* v3, double* TSIG, double* TEPS);

// Per grid of w.IX(1..nn) its two blocks TNOD = EAXES TG and TMAS = TG.
void shell_grid_blocks(const double* TG, int nn, ShellWork& w);

// From the grids w.IX(1..NN): into w the axes, TSIG, TNOD, TMAS, XL, YL;
// into TEPS the strain transformation.  A positive GSIDE (internal grid
// index) becomes -1 when that grid lies on the negative side of the normal,
// else 0; a negative value stays.
void SH2AXES(const double* X, const double* Y, const double* Z, const double* TG, int32_t& GSIDE, int NN,
             ShellWork& w, double* TEPS);

// The triangle after SH2AXES and SH2MAT: AREA (0 when D <= 0, with the
// message of TR3STF); into w the stiffness KE, the recovery slots DB,
// the buckling fields GW, GU, GV and the mass ME as the solution type asks.
void SH2STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& NERR, ShellWork& w);

}  // namespace zek
