// CMASS element: a concentrated mass at one grid, its centre of gravity
// offset from the grid and a full inertia tensor about that centre.  GEN08
// reads the "CMASS" cards of the group KGRP, writes each element's mass on
// the six components of its grid and adds the mass to the mass summary.
#pragma once
#include <cstdint>

namespace zek {

// Slices of OVER08: NEQ (not used), grid labels, 6 NUMNP (not used), X, Y,
// Z, T(3,3,NUMNP), system labels, kinds, TC(3,3,NCORDS), origins
// (3,NCORDS), IELEM(10,NTOT).
void GEN08(int32_t* neq, int32_t* gid, int32_t* w6, double* x, double* y, double* z, double* t, int32_t* cid,
           int32_t* ctype, double* tc, double* origin, int32_t* ielem);

// One concentrated mass in basic axes: mass m, the offset d (basic) of its
// centre from the grid, the inertia I about the centre in basic axes as
// (Ixx, Iyy, Izz, Ixy, Ixz, Iyz), products positive.
struct ConMass {
  double M = 0.0;
  double D[3] = {};
  double I[6] = {};
};
// The card's inertia (I11, I21, I22, I31, I32, I33, about the centre in
// the axes of a system whose 3x3 matrix tc takes its components to basic;
// null: basic) as the basic tensor of ConMass order.
void cmass_inertia(const double* card, const double* tc, double* inr);
// The 6 x 6 mass matrix by columns at the grid, in the grid's displacement
// system tg (3x3 by columns, to basic), divided by grav.
void cmass_matrix(const ConMass& c, const double* tg, double grav, double* m);

}  // namespace zek
