// ROD element: a two-grid bar with axial and torsional stiffness.  GEN01
// reads the "PROD" and "CROD" cards of the group KGRP and writes every
// element's record set; rod_geometry and rod_matrices form one element.
#pragma once
#include <cstdint>

#include "elements/line/ELMSET.h"

namespace zek {

// Slices of OVER01: grid labels, X, Y, Z (NUMNP each), T(3,3,NUMNP), the
// element table IELEM(10,NTOT), MAT(30,NMAT), the property table of 10
// reals per "PROD" card.
void GEN01(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* prop);

// Geometry of one ROD from the basic positions of its grids and their
// displacement-system transformations (3x3 by columns).
struct RodGeo {
  double L = 0.0;
  double E[9] = {};   // element axes e, y, z as columns, basic components
  double EA[3] = {};  // e in the displacement system of grid 1
  double EB[3] = {};  // e in that of grid 2
};
// False for coincident grids: L is then 1.0 and e the basic x axis.
bool rod_geometry(const double* xa, const double* xb, const double* ta, const double* tb, RodGeo& geo);

// Section and material values of one ROD.
struct RodSec {
  double A = 0.0, J = 0.0, E = 0.0, G = 0.0, RHO = 0.0, NSM = 0.0, ALPHA = 0.0;
};
// What rod_matrices forms, 12 x 12 matrices by columns in the grids'
// displacement systems; V2 in basic components.
struct RodMat {
  double K[144];   // stiffness (flags.STIF)
  double R[24];    // axial force and torque rows of D B (flags.RCVS or RCVD)
  double T6[36];   // stress transformation of the recovery record
  double KG[144];  // geometric stiffness for a unit tensile force (flags.BUCK)
  double M[144];   // consistent mass, density divided by grav (flags.MASS)
  double V2[12];   // thermal load per degree
};
void rod_matrices(const RodGeo& geo, const double* ta, const double* tb, const RodSec& s, double grav, const ElSol& flags,
            RodMat& m);

}  // namespace zek
