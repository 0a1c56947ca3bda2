// The normal-modes module: mass assembly, the eigen solution on the
// factored shifted stiffness, the frequency table, and the mode shapes on
// the listing, the universal file ZEK.UF3, the PATRAN mode files, the
// FEMAP file ZEK_MOD.NEU and the neutral results file.
#pragma once
#include <cstdint>

namespace zek {

// EIGDYN: the 24 slices that the modal driver carves (MAXA NEQ; two work
// vectors NEQ; buffer 2*LBLOCK; EIGTAB(LAMBDA, 3); MAXEQ LAMBDA; PHI NEQ;
// the Lanczos vectors NLANC*LAMBDA; work 3*NEQ, NLWORK, NLANC, NLANC; then
// over the eighth: the grid labels NUMNP, ID(6, NUMNP), CD NUMNP,
// T(3, 3, NUMNP); IELEM(10, NTOT), SETID, MEMBER; the constraint tables and
// their work NMPC+1, (NMPCL+1)*NMPC+1 twice, NEQ, 2*NEQ), then LBLOCK,
// LAMBDA (the leading dimension of EIGTAB), NEQ, MAXSET+1, NMPCL+1, NLANC
// and NLWORK.  The shared LAMBDA is lowered when fewer modes are found;
// the modes stay on ZEK031.BIN for the modal phases after it.
void EIGDYN(int32_t* MAXA, double* W2, double* W3, double* BUF, double* EIGTAB, int32_t* MAXEQ, double* PHI,
            double* Z, double* W9, double* W10, double* W11, double* W12, int32_t* GID, int32_t* IDEQ, int32_t* CD,
            double* T, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* NT, int32_t* EQM, double* AM,
            int32_t* IW, double* W24, int64_t LBLOCK, int32_t LAMBDA, int32_t NEQ, int32_t LDSET, int32_t LDM,
            int32_t NLANC, int64_t NLWORK);

// The 24 slices of the eigen modules as the modal and buckling drivers
// carve them from WORK, each of the four groups checked against MAXWRD
// under LABEL; NLANC Lanczos steps (lanczos_step_limit of the shared LAMBDA) and
// NLWORK words of Lanczos work.
struct EigCarve {
  int32_t* maxa;
  double *w2, *w3, *blk2, *eigtab;
  int32_t* maxeq;
  double *phi, *z, *w9, *w10, *w11, *w12;
  int32_t *gid, *ideq, *cd;
  double* t;
  int32_t *ielem, *setid, *member, *nterm, *mpceq;
  double* mpccof;
  int32_t* iw;
  double* w24;
  int32_t nlanc;
  int64_t nlwork;
  EigCarve(double* work, int64_t maxwrd, const char* label);
};

// Output set of mode I in ZEK_MOD.NEU: I in SOL 2, INCREMEN+1+I in SOL 5,
// 1+I in the frequency-response runs.
int32_t mode_output_set(int32_t I);

}  // namespace zek
