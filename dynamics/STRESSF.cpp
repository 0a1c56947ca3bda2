/*
 * Recovers element results from the displacement responses, one element group after another.
 * STRESSF finds the routine for the group's type in TABLE, carves the work areas that row asks for
 * and runs it. The remaining functions are the steps such a routine can use: advance to the next
 * element, find its result record, clear the sums, add up the contributions of its equations and
 * write the record. The running element row IROW ties them together, so a routine must count each
 * element of its group, even one without a request.
 */
#include "dynamics/STRESSF.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/FRQINIT.h"

namespace zek {

namespace {

// Slices of the routine table, with the counts of the run.
int64_t case_count() { return std::max(MOD.LCASES, 0); }
int64_t frequency_count() { return std::max(CTL.INCREMEN, 0); }
int64_t slot_count() { return case_count() * frequency_count(); }
std::vector<Slice> none() { return {}; }
// The sizes are functions because the counts are known only at run time. With 3 load cases and 50
// frequencies there are 150 slots, so rows6 asks for 900 complex values.
std::vector<Slice> rows1() { return {{'C', slot_count()}}; }
std::vector<Slice> rows2() { return {{'C', 2 * slot_count()}}; }
std::vector<Slice> rows3() { return {{'C', 3 * slot_count()}}; }
std::vector<Slice> rows6() { return {{'C', 6 * slot_count()}}; }
std::vector<Slice> rows8() { return {{'C', 8 * slot_count()}}; }
std::vector<Slice> rows12() { return {{'C', 12 * slot_count()}}; }
std::vector<Slice> shell1() { return {{'C', 6 * slot_count()}, {'C', 6 * slot_count()}}; }
std::vector<Slice> damper1() { return {{'C', slot_count()}, {'R', frequency_count()}}; }
std::vector<Slice> damper2() { return {{'C', 2 * slot_count()}, {'R', frequency_count()}}; }
// STRESSF hands the slices over as W[0], W[1] and so on in this order, so changing it changes what
// FSTRES14 finds under each index.
std::vector<Slice> strip() {
  const int64_t nt = MOD.NTABLES, ld = int64_t{MOD.MAXTAB} + 1;
  const int64_t nf = frequency_count();
  return {{'C', nf}, {'C', 2 * slot_count()}, {'R', nf}, {'I', case_count()}, {'R', nf}, {'R', 4 * nt},
          {'R', mulw(2, ld, nt)}};
}

// The position is the type number less one, so the rows must stay in type order, including types 8
// and 9, which need no work areas.
const FrqType TABLE[18] = {
    {"FSTRES1", rows2, FSTRES1},    {"FSTRES2", rows12, FSTRES2},  {"FSTRES3", rows3, FSTRES3},
    {"FSTRES4", rows6, FSTRES4},    {"FSTRES5", rows1, FSTRES5},   {"FSTRES6", shell1, FSTRES6},
    {"FSTRES7", rows6, FSTRES7},    {"FSTRES8", none, FSTRES8},    {"FSTRES9", none, FSTRES9},
    {"FSTRES10", rows1, FSTRES10},  {"FSTRES11", rows12, FSTRES11}, {"FSTRES12", damper1, FSTRES12},
    {"FSTRES13", damper2, FSTRES13}, {"FSTRES14", strip, FSTRES14}, {"FSTRES15", rows6, FSTRES15},
    {"FSTRES16", rows8, FSTRES16},  {"FSTRES17", rows6, FSTRES17}, {"FSTRES18", rows6, FSTRES18},
};

constexpr int TYPE_CMASS = 8, TYPE_SUPEL = 9;

const char* routine_of(int t) {
  const FrqType* r = frequency_type_row(t);
  return r ? r->label : "STRESSF";
}

}  // namespace

const FrqType* frequency_type_row(int t) { return t >= 1 && t <= 18 ? &TABLE[t - 1] : nullptr; }

int64_t FrqCall::slots() const { return int64_t{LCASES} * frequency_count(); }

int frequency_group_size() { return std::max(MOD.EGRP[MOD.KGRP][3], 0); }

void count_frequency_element(FrqCall& c) {
  ++c.IROW;
  progress_line('+', "STRESF", c.IROW, MOD.NTOT);
}

// Moves to the next element row and returns its number of degrees of freedom, with their equation
// numbers in list1. The caller's list1 must have room for maxn entries, and maxn may not exceed
// MAXDOF, the size of list2.
int next_frequency_element(FrqCall& c, int t, int maxn, int32_t* list1) {
  count_frequency_element(c);
  const char* module = routine_of(t);
  // A row outside the table or of another type would file the results
  // under the wrong element.
  if (c.IROW > MOD.NTOT || element_word(c.IELEM, c.IROW, IE_TYPE) != t) EXSTOP(module);
  int32_t list2[MAXDOF];
  int n = 0;
  if (maxn > MAXDOF || !read_dof_record(element_word(c.IELEM, c.IROW, IE_REC1), maxn, n, list1, list2)) EXSTOP(module);
  // Equation numbers may carry a sign. Widening before std::abs keeps the most negative 32-bit
  // value from overflowing.
  for (int j = 0; j < n; ++j)
    if (std::abs(int64_t{list1[j]}) > MOD.NEQ) EXSTOP(module);
  return n;
}

// Returns 0 when the element has no request. It reads the row at IROW, so next_frequency_element
// must have been called first.
int32_t frequency_record(const FrqCall& c, int t) {
  if (c.REQTAB[REQIX(2, 10 + t, c.IROW)] <= 0) return 0;
  const int32_t rec = c.REQTAB[REQIX(1, 10 + t, c.IROW)];
  if (rec < 1) EXSTOP(routine_of(t));
  return rec;
}

// gather_rows adds to A, so A has to be cleared for each element or the sums of the previous one
// would remain.
void clear_frequency_element(FrqCall& c, cplx* A, int k) {
  if (A) ZEROC(A, k * c.slots());
  ZEROC(c.CRES, FRQITEMS * c.slots());
}

void read_equation_response(const FrqCall& c, int64_t eq) {
  static RecIn in;
  const int64_t per = c.slots();
  if (!DIRRD(UNIT_CDISP, eq, in) || in.size() < 16 * static_cast<size_t>(per)) damaged_record(UNIT_CDISP);
  in.C(c.U, per);
}

// Adds coef(r, j) * u to row r of A for each slot. Load cases run fastest in a slot number, so q /
// lc is the frequency: with 3 cases, slot 7 is frequency 2, counted from 0. The steps rs and cs
// let coef be stored by rows or by columns.
void gather_rows(FrqCall& c, int n, const int32_t* list1, int k, const double* coef, int64_t rs, int64_t cs,
                 cplx* A, const double* omega) {
  const int64_t per = c.slots(), lc = c.LCASES;
  gather_dof_responses(c, n, list1, [&](int j) {
    const double* col = coef + (j - 1) * cs;
    for (int64_t q = 0; q < per; ++q) {
      cplx u = c.U[q];
      // i w u: a force in phase with the velocity.
      if (omega) u = cplx(-omega[q / lc] * u.imag(), omega[q / lc] * u.real());
      cplx* a = A + k * q;
      for (int r = 0; r < k; ++r) a[r] += col[r * rs] * u;
    }
  });
}

void write_frequency_record(const FrqCall& c, int32_t rec) {
  static Rec r;
  r.clear();
  r.C(c.CRES, FRQITEMS * c.slots());
  DIRWR(UNIT_FRES, rec, r);
}

void circular_frequencies(double* w) {
  const int32_t nf = CTL.INCREMEN;
  if (!RDFRQL(UNIT_LOADS, w, nf)) damaged_record(UNIT_LOADS);
  const double pi = 2.0 * std::asin(1.0);
  for (int32_t f = 0; f < nf; ++f) w[f] *= 2.0 * pi;
}

// The test is made on the 64-bit value, before narrowing to int could change it.
int bounded_index(int64_t v, int64_t lo, int64_t hi, const char* module) {
  if (v < lo || v > hi) EXSTOP(module);
  return static_cast<int>(v);
}

void FSTRES8(FrqCall& c) {
  for (int e = 0; e < frequency_group_size(); ++e) count_frequency_element(c);
}

void FSTRES9(FrqCall& c) { FSTRES8(c); }

void STRESSF(int32_t* IELEM, int32_t* REQTAB, cplx* U, cplx* CRES, double* WFREE, int32_t LCASES, int64_t NFREE) {
  PTIME(47, 1);
  CONLIN(" STRESF");
  if (!read_element_table(IELEM, MOD.NTOT)) damaged_record(UNIT_ELTAB);
  RDREQTAB(REQTAB);
  UREWIND(UNIT_RECOVER);
  // IROW lives outside the loop because the element rows are numbered through all groups.
  int32_t IROW = 0;
  for (int g = 1; g <= MOD.NELTYP; ++g) {
    MOD.KGRP = g;
    const int t = MOD.EGRP[g][1];
    FrqCall call{IELEM, REQTAB, U, CRES, LCASES, IROW, {}};
    const FrqType* row = frequency_type_row(t);
    if (!row) {
      // A group of a type without results still owns its element rows.
      FSTRES8(call);
      continue;
    }
    if (t != TYPE_CMASS && t != TYPE_SUPEL) {
      // Carving starts again at WFREE for each group, so the groups reuse the same space and
      // nothing in W survives into the next one. Complex and integer slices are stored as double
      // pointers, so the routine must cast them back.
      Carve cv(WFREE);
      int k = 0;
      for (const Slice& s : row->slices())
        call.W[k++] = s.kind == 'C'   ? reinterpret_cast<double*>(cv.C(s.count))
                      : s.kind == 'I' ? reinterpret_cast<double*>(cv.I(s.count))
                                      : cv.R(s.count);
      // One word more than the slices take.
      if (cv.next > NFREE) MEMERR(cv.next, NFREE, pad(row->label, 8));
    }
    row->run(call);
  }
  MOD.KGRP = MOD.NELTYP + 1;
  PTIME(47, 2);
}

void frequency_element_results(double* WORK, int64_t MAXWRD) {
  const int64_t lc = MOD.LCASES, nf = CTL.INCREMEN;
  Carve cv(WORK);
  int32_t* ielem = cv.I(10 * int64_t{MOD.NTOT});
  // 90 words per position are the 3 * 30 of REQTAB(3, 30, NMAXGE).
  int32_t* reqtab = cv.I(90 * int64_t{MOD.NMAXGE});
  cplx* u = cv.C(mulw(lc, nf));
  cplx* cres = cv.C(mulw(30, lc, nf));
  cv.check(MAXWRD, "STRESSF ");
  // What is left of WORK behind the four fixed areas becomes WFREE, and its length is the limit
  // STRESSF checks each group against.
  STRESSF(ielem, reqtab, u, cres, cv.at(cv.next), MOD.LCASES, cv.rest(MAXWRD));
}

}  // namespace zek
