// SOLID element generator: the "PSOLID" and "CSOLID" cards of the group
// KGRP, 4-, 6- and 8-node isoparametric solids with isotropic or
// orthotropic materials, incompatible modes and face pressures.
#pragma once
#include <cstdint>

namespace zek {

// The seventeen slices of OVER04 in their order: grid labels, X, Y, Z,
// displacement systems, T(3,3,NUMNP); system labels, kinds, TC(3,3,NCORDS),
// ORIGIN(3,NCORDS); IELEM(10,NTOT); MAT(30,NMAT); QPTAB(7,LCP1,NQPRES);
// DPTAB(8,NDQPRES); PTAB(6,NPROP); the face-load buffers FPRS(36*LCASES)
// and PCEN(LCASES); then LCP1 = LCASES + 1.
void GEN04(int32_t* gid, double* x, double* y, double* z, int32_t* cd, double* t, int32_t* cids, int32_t* ctype,
           double* tc, double* origin, int32_t* ielem, double* mat, double* qptab, double* dptab, double* ptab,
           double* fprs, double* pcen, int lcp1);

// Material matrix D(6,6) by columns (x, y, z, xy, yz, zx) of a material
// table column: the orthotropic compliance inverted in closed form.
void SOLMAT(const double* mat, double* D);

}  // namespace zek
