/*
 * Packs the stiffness, transformation and section data of one element into a record and unpacks it
 * again, field by field. A build function and its reader share one field order, which nothing in
 * the record describes, so the two must change together. A reader checks the byte length before it
 * moves any field, and leaves its outputs as they were when it returns false.
 */
#include "common/BEAMREC.h"

#include "common/ELMREC.h"
#include "common/UNITS.h"

namespace zek {

namespace {

RecIn& inbuf() {
  // One buffer serves all the readers here, so each read replaces the record before it.
  static RecIn rec;
  return rec;
}

// The next record of unit, when it holds one of the given lengths.
bool next(int unit, RecIn& in, size_t n1, size_t n2 = 0) {
  if (!SEQRD(unit, in)) return false;
  return in.size() == n1 || (n2 != 0 && in.size() == n2);
}

// Bytes of the end loads, 96 per load case; a negative count adds none.
constexpr size_t NFEF(int lcases) { return 8 * 12 * static_cast<size_t>(lcases < 0 ? 0 : lcases); }

}  // namespace

void build_beam_recovery(Rec& rec, const BeamRcv& r, const double* fef, int lcases) {
  rec.clear();
  rec.R(r.S, 144).R(r.T6, 36).R(r.LAM, 12).R(fef, 12 * static_cast<int64_t>(lcases));
  rec.i(r.NA).i(r.NB).i(r.EID).R(r.SEC, 21);
}

bool read_beam_recovery(BeamRcv& r, double* fef, int lcases) {
  RecIn& in = inbuf();
  // With two load cases this is 8 * 213 + 12 + 192 = 1908 bytes, the 12 being the three integers.
  if (!next(UNIT_RECOVER, in, 8 * (144 + 36 + 12 + 21) + 12 + NFEF(lcases))) return false;
  in.R(r.S, 144);
  in.R(r.T6, 36);
  in.R(r.LAM, 12);
  in.R(fef, 12 * static_cast<int64_t>(lcases));
  r.NA = in.i(), r.NB = in.i(), r.EID = in.i();
  in.R(r.SEC, 21);
  return true;
}

void build_beam_dynamic_recovery(Rec& rec, const double* s, double a) {
  rec.clear();
  rec.R(s, 144).r(a);
}

bool read_beam_dynamic_recovery(double* s, double& a) {
  RecIn& in = inbuf();
  if (!next(UNIT_RECOVER, in, 8 * 145)) return false;
  in.R(s, 144);
  a = in.r();
  return true;
}

void build_beam_buckling(Rec& rec, const BeamBck& b) {
  rec.clear();
  rec.r(b.L).r(b.A).r(b.J).R(b.TB, 36).i(b.PA).i(b.PB);
  if (b.PIN) rec.R(b.C, 144);
}

bool read_beam_buckling(BeamBck& b) {
  RecIn& in = inbuf();
  // 39 reals and two integers make 320 bytes; C raises that to 1472.
  constexpr size_t n = 8 * 39 + 8;
  if (!next(UNIT_BUCKLE, in, n, n + 8 * 144)) return false;
  b.L = in.r(), b.A = in.r(), b.J = in.r();
  in.R(b.TB, 36);
  b.PA = in.i(), b.PB = in.i();
  // The record length alone tells whether C follows; without it b.C keeps its old values.
  b.PIN = in.size() > n;
  if (b.PIN) in.R(b.C, 144);
  return true;
}

void build_bar_recovery(Rec& rec, const BarRcv& r, const double* fef, int lcases) {
  rec.clear();
  rec.R(r.S, 144).R(r.F, 144).R(r.Q, 144).R(r.T6, 36).R(r.H, 72).R(fef, 12 * static_cast<int64_t>(lcases));
  rec.i(r.NA).i(r.NB).i(r.EID).R(r.SEC, 18);
}

bool read_bar_recovery(BarRcv& r, double* fef, int lcases) {
  RecIn& in = inbuf();
  if (!next(UNIT_RECOVER, in, 8 * (3 * 144 + 36 + 72 + 18) + 12 + NFEF(lcases))) return false;
  in.R(r.S, 144);
  in.R(r.F, 144);
  in.R(r.Q, 144);
  in.R(r.T6, 36);
  in.R(r.H, 72);
  in.R(fef, 12 * static_cast<int64_t>(lcases));
  r.NA = in.i(), r.NB = in.i(), r.EID = in.i();
  in.R(r.SEC, 18);
  return true;
}

void build_bar_buckling(Rec& rec, const BarBck& b) {
  rec.clear();
  rec.r(b.L).r(b.A).r(b.J).R(b.TE, 144).i(b.PA).i(b.PB);
  if (b.PIN) rec.R(b.C, 144);
}

bool read_bar_buckling(BarBck& b) {
  RecIn& in = inbuf();
  constexpr size_t n = 8 * 147 + 8;
  if (!next(UNIT_BUCKLE, in, n, n + 8 * 144)) return false;
  b.L = in.r(), b.A = in.r(), b.J = in.r();
  in.R(b.TE, 144);
  b.PA = in.i(), b.PB = in.i();
  b.PIN = in.size() > n;
  if (b.PIN) in.R(b.C, 144);
  return true;
}

}  // namespace zek
