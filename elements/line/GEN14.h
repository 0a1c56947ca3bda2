// Aerodynamic strips (STRIP): one chordwise strip of a lifting surface on
// four aerodynamic grids, linked rigidly at its control point to one
// structural grid.  No stiffness, mass or damping of its own: static
// aerodynamic loads per load case, the aerodynamic matrices and gust data
// of frequency response, and the recovery records of the strip results.
#pragma once
#include <cstdint>

namespace zek {

// Slices of OVER14 (entry k is p[k-1]): NEQ (not used), grid labels,
// 6 NUMNP (not used), X, Y, Z, displacement-system labels, T(3,3,NUMNP);
// system labels, kinds, axes (3,3) and origins; aerodynamic grid labels,
// XA, YA, ZA, displacement systems, directions; IELEM(10,NTOT); the
// property table (12, NPROP); the WTFACT rows (5, NWTELM); the trim angles
// (2, LCASES); the static loads F(6, LCASES) and lifts per area G(LCASES).
void GEN14(int32_t* neq, int32_t* gid, int32_t* w6, double* x, double* y, double* z, int32_t* cd, double* t,
           int32_t* cid, int32_t* ctype, double* tc, double* origin, int32_t* gida, double* xa, double* ya,
           double* za, int32_t* cda, double* ta, int32_t* ielem, double* prop, double* wtf, double* trim, double* f,
           double* g);

// Geometry of one strip from its corners' basic coordinates.
struct StripGeo {
  double V1[3] = {}, V2[3] = {}, V3[3] = {};  // chordwise, spanwise, normal unit axes
  double M41[3] = {};                         // midpoint of the leading edge G4-G1
  double X[4] = {}, Y[4] = {};                // corners in the strip plane, about the centre
  double CHORD = 0, WIDTH = 0;
  double T[36] = {};  // strip axes to basic at the control point, 6 x 6 by columns
  double P[3] = {};   // control point, basic
  bool DEGEN = false; // an axis of zero length: the corners span no plane
};
// Forms the geometry of the strip on the aerodynamic corners corner[0..3]
// (internal indices; 0 stands for the basic origin); AREA becomes c w when
// it is exactly zero; with cid < 0 the control point lies at X/C of the
// chord aft of the leading edge, otherwise P is left as the caller set it.
void STRIPAX(const double* xa, const double* ya, const double* za, const int32_t* corner, int cid, double xc,
             double& area, StripGeo& s);

}  // namespace zek
