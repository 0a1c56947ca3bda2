/*
 * Loads the aerodynamic correction and trim tables in one pass, and keeps strip records by number,
 * each led by the order n that sets the length of the arrays after it.
 */
#include "common/AERREC.h"

#include "common/OPNFIL.h"
#include "common/UNITS.h"

namespace zek {

bool AERRD(double* wtf, int64_t nw, double* trim, int64_t lc) {
  if (!UOPEN(UNIT_AERO, scratch_name(UNIT_AERO), UKind::SEQ, UStat::OLD)) return false;
  RecIn in;
  bool ok = SEQRD(UNIT_AERO, in) && static_cast<int64_t>(in.size()) == 8 * WTFWDS * nw;
  if (ok) in.R(wtf, WTFWDS * nw);
  // A failure here returns false with wtf already filled; for lc = 3 the record must hold 8 * 2 *
  // 3 = 48 bytes.
  ok = ok && SEQRD(UNIT_AERO, in) && static_cast<int64_t>(in.size()) == 8 * TRMWDS * lc;
  if (ok) in.R(trim, TRMWDS * lc);
  UCLOSE(UNIT_AERO);
  return ok;
}

void STRPWR(int64_t s, const StripRec& r) {
  // Matrices are packed n by n, not with stride STRMXN: n = 2 uses elements 0 to 3.
  const int64_t n = r.n, nn = n * n;
  Rec q;
  q.i(r.n).I(r.lm, n).I(r.idof, n).R(r.aek1, nn).R(r.aek2, nn).R(r.aeb1, nn).R(r.aeb2, nn).R(r.gust, n);
  q.i(r.pid).r(r.galpha).r(r.gdelay).i(r.nscorr);
  DIRWR(UNIT_STRIPS, s, q);
}

bool STRPRD(int64_t s, StripRec& r) {
  RecIn in;
  if (!DIRRD(UNIT_STRIPS, s, in)) return false;
  r.n = in.i();
  // Checked before n sizes the copies into the fixed arrays; r.n keeps the rejected value.
  if (r.n < 0 || r.n > STRMXN) return false;
  const int64_t n = r.n, nn = n * n;
  in.I(r.lm, n);
  in.I(r.idof, n);
  in.R(r.aek1, nn);
  in.R(r.aek2, nn);
  in.R(r.aeb1, nn);
  in.R(r.aeb2, nn);
  in.R(r.gust, n);
  r.pid = in.i();
  r.galpha = in.r();
  r.gdelay = in.r();
  r.nscorr = in.i();
  return !in.short_read;
}

}  // namespace zek
