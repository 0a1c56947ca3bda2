/*
 * Packs load and mode records into sequential records and unpacks them in the same field order,
 * checking sizes before filling the caller's arrays.
 */
#include "common/DYNREC.h"

#include "common/STOP.h"

namespace zek {

void DYNWR(int unit, const DynRec& d) {
  Rec r;
  r.i(d.n).R(d.f, 6 * static_cast<int64_t>(d.n)).I(d.ig, d.n).i(d.ktyp).R(d.p, 5);
  SEQWR(unit, r);
}

bool DYNRD(int unit, RecIn& r, DynRec& d) {
  if (!SEQRD(unit, r)) return false;
  d.n = r.i();
  // The range test comes first, so N is known to fit the arrays of DynRec. The size is then 48 +
  // 52 N bytes, 100 for one grid.
  if (d.n < 1 || d.n > DYNMAXG || r.size() != static_cast<size_t>(4 + 48 * d.n + 4 * d.n + 4 + 40)) damaged_record(unit);
  r.R(d.f, 6 * static_cast<int64_t>(d.n));
  r.I(d.ig, d.n);
  d.ktyp = r.i();
  r.R(d.p, 5);
  return true;
}

void MODERD(RecIn& rec, double& omega, double& genmass, double* phi, int32_t neq) {
  // Data beyond PHI is accepted here, whereas MODICRD demands the exact length.
  if (!SEQRD(UNIT_MODES, rec) || rec.size() < 16 + 8 * static_cast<size_t>(neq)) damaged_record(UNIT_MODES);
  omega = rec.r();
  genmass = rec.r();
  rec.R(phi, neq);
}

void MODICWR(int unit, double omega, double a, double b, const double* phi, int32_t neq) {
  SEQWR(unit, Rec().r(omega).r(a).r(b).R(phi, neq));
}

void MODICRD(int unit, RecIn& rec, double& omega, double& a, double& b, double* phi, int32_t neq) {
  if (!SEQRD(unit, rec) || rec.size() != 24 + 8 * static_cast<size_t>(neq)) damaged_record(unit);
  omega = rec.r();
  a = rec.r();
  b = rec.r();
  rec.R(phi, neq);
}

}  // namespace zek
