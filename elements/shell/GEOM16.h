// Geometric stiffness of QUAD4 elements for one load case of a buckling
// run: from each element's buckling record (ZEK012.BIN) and its membrane
// forces at the four Gauss points (ZEK009.BIN) into its record of
// ZEK013.BIN, in the grids' displacement systems.  The slopes of the
// deflection come from the discrete Kirchhoff rotations, the in-plane
// gradients from the bilinear shape functions.
#pragma once
#include <cstdint>

namespace zek {

// IELEM(10, NTOT) is filled here from ZEK016.BIN; NEL elements of the
// group, NDONE the element-table rows passed before (raised by NEL).
void GEOM16(int32_t* IELEM, int64_t NTOT, int64_t NEL, int64_t& NDONE, int IPROG);

// At (XI, ETA) of the flat element with corners XE(3, 4) in element axes:
// GX, GY(2, 24) the gradients (d/dx, d/dy) of u and of v over the DOFs, and
// the Jacobian determinant DET.  DET <= 0: " ERROR : CQUAD4 element No :"
// EID " has Jacobian DET =" DET, and the run ends.
void QD4JACG(double XI, double ETA, int32_t EID, const double* XE, double* GX, double* GY, double& DET);

// HROT(8, 24, 2): the discrete Kirchhoff rotations beta_x (last index 1)
// and beta_y (2) on the monomials 1, xi, eta, xi^2, xi eta, eta^2, xi^2 eta,
// xi eta^2, per DOF, from the corners XE(3, 4).
void QD4SHPG(const double* XE, double* HROT);

// KGG(24, 24) of one element from TFLAT(24, 24), XE(3, 4) and the SMEM(2, 2)
// of its four Gauss points one after the other (16 values, each by
// columns -(Nx, Nxy; Nxy, Ny)).
void quad_geometric_stiffness(const double* TFLAT, const double* XE, int32_t EID, const double* SMEM, double* KGG);

}  // namespace zek
