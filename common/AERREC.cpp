#include "common/AERREC.h"

#include "common/UNITS.h"

namespace zek {

void STRPWR(int64_t s, const StripRec& r) {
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
