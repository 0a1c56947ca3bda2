// Records of the modal transient response.
//
// DYNREC, one dynamic load on ZEK009.BIN (concentrated forces and moments)
// or appended to ZEK007.BIN (face pressures): N grids (at most 9), F(6, N)
// the load components per grid in its displacement system, IG(N) the
// grids' positions in the grid file, KTYP the load-time function (1..18,
// or minus a TABLE identifier), P(5) its amplitude and times.
//
// MODEREC of the mode file ZEK031.BIN: the signed square root of the
// eigenvalue, the generalised mass, the mode vector (NEQ).
//
// MODICREC of the modal initial-condition file ZEK001.BIN, one per mode:
// omega, A, B and the mode vector (NEQ), the mode vector scaled to unit
// generalised mass; the free motion is A sin(wt) + B cos(wt), or A t + B
// for a mode without stiffness (omega <= 0).
#pragma once
#include <cstdint>

#include "common/UNITS.h"

namespace zek {

inline constexpr int DYNMAXG = 9;

struct DynRec {
  int32_t n = 0;
  double f[6 * DYNMAXG] = {};
  int32_t ig[DYNMAXG] = {};
  int32_t ktyp = 0;
  double p[5] = {};
};
void DYNWR(int unit, const DynRec& d);
// False at the end of the file; a record that does not hold a load is a
// damaged record of the unit (the run ends).  BUF is the caller's record
// buffer, kept over a pass so that reading allocates nothing per record.
bool DYNRD(int unit, RecIn& buf, DynRec& d);

// The next mode of the open mode file into PHI(NEQ); a missing or short
// record is a damaged record.
void MODERD(RecIn& rec, double& omega, double& genmass, double* phi, int32_t neq);

void MODICWR(int unit, double omega, double a, double b, const double* phi, int32_t neq);
void MODICRD(int unit, RecIn& rec, double& omega, double& a, double& b, double* phi, int32_t neq);

}  // namespace zek
