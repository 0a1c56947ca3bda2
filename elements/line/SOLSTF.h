// SOLID formulation: one 4-, 6- or 8-node isoparametric solid in its own
// element axes (stiffness, consistent mass, volume, thermal load and the
// strain-displacement matrices at the recovery and integration points),
// with the incompatible modes of the wedge and the hexahedron condensed
// out.  The generator fills XL, DE and DA of the work data and calls
// SOLSTF; it then reads KEL, MEL, VTH and BSTORE before the next element.
#pragma once
#include <cstdint>

namespace zek {

// Work data of one element, in static storage, overwritten per element.
// Matrices by columns; strains x, y, z, xy, yz, zx with engineering shears.
struct SolidWork {
  double XL[8 * 3] = {};       // XL(8,3): node coordinates, element axes, origin at the centroid
  double DE[36] = {};          // material matrix in element axes
  double DA[6] = {};           // DE times the thermal expansion (stress per degree)
  double SHP[8] = {};          // shape functions at the current point
  double DSHP[3 * 11] = {};    // DSHP(3,11): derivatives, natural then element axes
  double XJAC[9] = {};         // Jacobian J(i,c), factorised in place
  double BSTORE[15 * 6 * 33] = {};  // B_q(6,33), q = 1..7 recovery, 8..15 integration points
  double SHPM[3 * 24] = {};    // displacement interpolation
  double KEL[33 * 33] = {};    // stiffness, full square, leading dimension 33
  double MEL[24 * 24] = {};    // mass, full square, leading dimension 24
  double VTH[24] = {};         // thermal load per degree, element axes

  double& xl(int n, int c) { return XL[8 * (c - 1) + (n - 1)]; }
  double* b(int q) { return BSTORE + 6 * 33 * (q - 1); }
  const double* b(int q) const { return BSTORE + 6 * 33 * (q - 1); }
  double& kel(int i, int j) { return KEL[33 * (j - 1) + (i - 1)]; }
  double& mel(int i, int j) { return MEL[24 * (j - 1) + (i - 1)]; }
};
SolidWork& SOLWRK();

// SOLSTF(RHO, GRAV, VOL, EID, NCV, INCOP, NINT, SOL, NINERT, NERR): the
// element of NCV nodes with NINT integration points; INCOP 1 adds the
// incompatible modes of the wedge and the hexahedron.  VOL out; NERR
// raised per non-positive Jacobian.
void SOLSTF(double RHO, double GRAV, double& VOL, int32_t EID, int NCV, int INCOP, int NINT, int SOL, int NINERT,
            int& NERR);
// One point: shape functions, Jacobian (DET out) and B into slot IPT.  A
// Jacobian determinant that is not positive is reported (the run ends
// unless SOL is 0, when DET is taken as 1.0 and B is left zero).
void SOLJAC(double XI, double ETA, double ZETA, double& DET, int IPT, int NCV, int32_t EID, int INCOP, int SOL,
            int& NERR);

}  // namespace zek
