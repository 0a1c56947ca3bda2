/*
 * Packs each kind of load data into one sequential record and unpacks it in the same item order. A
 * reader takes in the whole record and compares its byte length with the one that the caller's
 * counts demand before it copies the arrays out. Apart from the functions that rewind, all work at
 * the unit's current position, so records must be read in the order in which they were written.
 */
#include "common/LCFILE.h"

#include "common/UNITS.h"

namespace zek {

namespace {

// A record that is too long fails just like one that is too short. The record has been read either
// way, so a failed call still moves the unit on.
bool read_exact(int unit, RecIn& rec, size_t bytes) { return SEQRD(unit, rec) && rec.size() == bytes; }

// A count of zero or less gives 0 bytes; cast directly, a negative count would become a huge size.
size_t sz(int64_t n, size_t each) { return n > 0 ? static_cast<size_t>(n) * each : 0; }

}  // namespace

void write_case_ids(int unit, const int32_t* lcid, int32_t n) {
  Rec r;
  r.I(lcid, n);
  SEQWR(unit, r);
}

bool read_case_ids(int unit, int32_t* lcid, int32_t n) {
  RecIn r;
  if (!read_exact(unit, r, sz(n, 4))) return false;
  r.I(lcid, n);
  return true;
}

void WRFRQL(int unit, const double* f, int32_t n) {
  Rec r;
  r.R(f, n);
  SEQWR(unit, r);
}

bool RDFRQL(int unit, double* f, int32_t n) {
  UREWIND(unit);
  RecIn r;
  if (!read_exact(unit, r, sz(n, 8))) return false;
  r.R(f, n);
  return true;
}

void write_load_vector(int unit, const double* p, int32_t neq) {
  Rec r;
  r.R(p, neq);
  SEQWR(unit, r);
}

bool read_load_vector(int unit, double* p, int32_t neq) {
  RecIn r;
  if (!read_exact(unit, r, sz(neq, 8))) return false;
  r.R(p, neq);
  return true;
}

bool read_load_case_file(int unit, int32_t* lcid, double* P, int64_t ldp, int32_t neq, int32_t lc) {
  UREWIND(unit);
  if (!read_case_ids(unit, lcid, lc)) return false;
  // Columns read before a failing one stay filled. Column c takes neq values from P + c*ldp; with
  // ldp 4, column 2 starts at P + 8, and entries between neq and ldp are left alone.
  for (int32_t c = 0; c < lc; ++c)
    if (!read_load_vector(unit, P + c * ldp, neq)) return false;
  return true;
}

void write_load_case_file(int unit, const int32_t* lcid, const double* P, int64_t ldp, int32_t neq, int32_t lc) {
  UREWIND(unit);
  write_case_ids(unit, lcid, lc);
  for (int32_t c = 0; c < lc; ++c) write_load_vector(unit, P + c * ldp, neq);
}

void write_face_load_record(int unit, const ELDREC& e, int32_t nids) {
  Rec r;
  r.i(e.label).i(e.row).i(e.ng);
  r.R(e.F.data(), 6 * static_cast<int64_t>(e.ng) * nids);
  r.R(e.G.data(), nids);
  r.I(e.grid.data(), e.ng);
  SEQWR(unit, r);
}

bool read_face_load_record(int unit, ELDREC& e, int32_t nids) {
  RecIn r;
  if (!SEQRD(unit, r) || r.size() < 12) return false;
  e.label = r.i();
  e.row = r.i();
  e.ng = r.i();
  // Checked before ng and nids serve as sizes for the vectors. On a false return from here on, e
  // already holds the new label, row and ng.
  if (e.ng < 1 || e.ng > 6 || nids < 0) return false;
  const int64_t nf = 6 * static_cast<int64_t>(e.ng) * nids;
  // With ng 2 and nids 2 there are 24 forces and 2 pressures: 12 + 26*8 + 2*4 = 228 bytes.
  if (r.size() != 12 + sz(nf + nids, 8) + sz(e.ng, 4)) return false;
  e.F.resize(nf);
  e.G.resize(nids);
  e.grid.resize(e.ng);
  r.R(e.F.data(), nf);
  r.R(e.G.data(), nids);
  r.I(e.grid.data(), e.ng);
  return true;
}

void write_concentrated_load(int unit, const CLOADREC& c) {
  Rec r;
  r.i(c.kind).i(c.lcase).i(c.grid).i(c.system).R(c.v, 3);
  SEQWR(unit, r);
}

bool read_concentrated_load(int unit, CLOADREC& c) {
  RecIn r;
  // Four 4-byte integers and three 8-byte reals.
  if (!read_exact(unit, r, 16 + 24)) return false;
  c.kind = r.i();
  c.lcase = r.i();
  c.grid = r.i();
  c.system = r.i();
  r.R(c.v, 3);
  return true;
}

void write_static_loads(int unit, const double* gload, const double* totals, int32_t numnp, int32_t nreq) {
  Rec r;
  r.R(gload, 6 * static_cast<int64_t>(numnp) * nreq);
  r.R(totals, 6 * static_cast<int64_t>(nreq));
  SEQWR(unit, r);
}

bool read_static_loads(int unit, double* gload, double* totals, int32_t numnp, int32_t nreq) {
  RecIn r;
  // Widened before the products are formed, so that a big model does not overflow 32 bits.
  const int64_t ng = 6 * static_cast<int64_t>(numnp) * nreq, nt = 6 * static_cast<int64_t>(nreq);
  if (!read_exact(unit, r, sz(ng + nt, 8))) return false;
  r.R(gload, ng);
  r.R(totals, nt);
  return true;
}

void write_case_element_loads(int unit, const double* epress, const double* etemp, const double* lfact, int32_t ntot, int32_t nids) {
  Rec r;
  r.R(epress, ntot).R(etemp, ntot).R(lfact, 6 * static_cast<int64_t>(nids));
  SEQWR(unit, r);
}

bool read_case_element_loads(int unit, double* epress, double* etemp, double* lfact, int32_t ntot, int32_t nids) {
  RecIn r;
  const int64_t nl = 6 * static_cast<int64_t>(nids);
  if (!read_exact(unit, r, sz(2 * static_cast<int64_t>(ntot) + nl, 8))) return false;
  r.R(epress, ntot);
  r.R(etemp, ntot);
  r.R(lfact, nl);
  return true;
}

}  // namespace zek
