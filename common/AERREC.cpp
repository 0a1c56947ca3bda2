#include "common/AERREC.h"

#include "common/OPNFIL.h"
#include "common/UNITS.h"

namespace zek {

bool AERRD(double* wtf, int64_t nw, double* trim, int64_t lc) {
  if (!UOPEN(UNIT_AERO, ZEKNAM(UNIT_AERO), UKind::SEQ, UStat::OLD)) return false;
  RecIn in;
  bool ok = SEQRD(UNIT_AERO, in) && static_cast<int64_t>(in.size()) == 8 * WTFWDS * nw;
  if (ok) in.R(wtf, WTFWDS * nw);
  ok = ok && SEQRD(UNIT_AERO, in) && static_cast<int64_t>(in.size()) == 8 * TRMWDS * lc;
  if (ok) in.R(trim, TRMWDS * lc);
  UCLOSE(UNIT_AERO);
  return ok;
}

}  // namespace zek
