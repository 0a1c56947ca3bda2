// Mass and centre-of-gravity summary: reset by the setup driver, added to
// by the element generators, printed once by the system parameters.
#pragma once
#include <cstdint>

namespace zek {

// The sums, used from index 1.
struct MasData {
  double MASTOT[16] = {};  // [g]: mass of element group g = 1..15
  double MASMOM[4] = {};   // [1..3]: sum of m*x, m*y, m*z about the basic origin
  double MASINR[7] = {};   // [1..6]: Ixx, Iyy, Izz, Ixy, Ixz, Iyz (products positive)
};
extern MasData MAS;

// MODE < 0: clear the sums.  MODE 0: add an element of mass DM at the mean
// of its NN grids, INOD[0..NN-1] being 1-based indices into X, Y, Z (the
// group is KGRP).  MODE > 0: print the summary on the listing page the
// caller has started; DM receives the total mass.  The inertia sums are
// then about the centre of gravity, so the summary is printed once.
void MASSCG(double& dm, const double* x, const double* y, const double* z, const int32_t* inod, int nn,
            int mode);

// Adds an inertia tensor about its own centre (Ixx, Iyy, Izz, Ixy, Ixz,
// Iyz, products positive, basic axes) to the inertia sums: a concentrated
// mass brings its own inertia besides that of its mass at its centre.
void add_inertia(const double* inr);

}  // namespace zek
