/*
 * Writes and reads the header and the pair records of a superelement unit. The header comes first,
 * since its case count sets the length of each pair record and must be passed to the pair
 * routines. A false return may leave the output partly filled.
 */
#include "common/SUPREC.h"

#include "common/ELMREC.h"
#include "common/UNITS.h"

namespace zek {

void SUPWRH(int unit, const SupHead& h) {
  SEQWR(unit, Rec().i(h.npair).i(h.nsup).i(h.ncase));
  SEQWR(unit, Rec().I(h.labels.data(), h.nsup));
  for (int32_t c = 0; c < h.ncase; ++c) SEQWR(unit, Rec().i(h.cases[c]));
}

bool SUPRDH(int unit, SupHead& h, int32_t maxnod, int32_t maxcase) {
  RecIn in;
  if (!SEQRD(unit, in) || in.size() != 12) return false;
  h.npair = in.i(), h.nsup = in.i(), h.ncase = in.i();
  // The counts are bounded before they size the vectors and the label record.
  if (h.npair < 0 || h.nsup < 1 || h.nsup > maxnod || h.ncase < 0 || h.ncase > maxcase) return false;
  if (!SEQRD(unit, in) || in.size() != 4 * static_cast<size_t>(h.nsup)) return false;
  h.labels.assign(h.nsup, 0);
  in.I(h.labels.data(), h.nsup);
  h.cases.assign(h.ncase, 0);
  for (int32_t c = 0; c < h.ncase; ++c) {
    if (!SEQRD(unit, in) || in.size() != 4) return false;
    h.cases[c] = in.i();
  }
  return true;
}

void SUPWRP(int unit, const SupPair& s, int32_t ncase) {
  Rec rec;
  rec.i(s.n).R(s.k, packed_size(s.n)).I(s.dof, 2 * s.n).R(s.p.data(), static_cast<int64_t>(s.n) * ncase);
  SEQWR(unit, rec);
}

bool SUPRDP(int unit, SupPair& s, int32_t ncase) {
  RecIn in;
  if (!SEQRD(unit, in) || in.size() < 4) return false;
  s.n = in.i();
  if (s.n != 6 && s.n != 12) return false;
  // For 6 DOFs and 2 cases: 4 + 8 * 21 + 48 + 96 = 316 bytes.
  if (static_cast<int64_t>(in.size()) != 4 + 8 * packed_size(s.n) + 8 * s.n + 8 * int64_t{s.n} * ncase) return false;
  in.R(s.k, packed_size(s.n));
  in.I(s.dof, 2 * s.n);
  s.p.assign(static_cast<size_t>(s.n) * ncase, 0.0);
  in.R(s.p.data(), static_cast<int64_t>(s.p.size()));
  // DOF k = 8 must be component 3 and carry the label of DOF 6, the first of its node.
  for (int k = 0; k < s.n; ++k)
    if (s.dof[2 * k + 1] != k % 6 + 1 || s.dof[2 * k] != s.dof[2 * (k - k % 6)]) return false;
  return !in.short_read;
}

}  // namespace zek
