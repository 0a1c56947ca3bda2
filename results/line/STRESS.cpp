/*
 * Drives stress recovery: for each static case, or for the single step of a transient call, it
 * readies displacements and element loads, then walks the element groups and hands each to the
 * routine that its type number selects in TABLE. A routine receives the shared arrays in a
 * StrCall, with workspace slices cut afresh from REST, so nothing in a slice may be relied on in
 * the next group. The recovery file is rewound once per pass and K runs on through the groups, so
 * both depend on the groups being handled in order. The remaining functions are helpers the
 * routines share for selection, displacements and headings.
 */
#include "results/line/STRESS.h"

#include <algorithm>
#include <cstdlib>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELCARV.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "results/line/STRES1.h"
#include "results/line/STRES10.h"
#include "results/line/STRES11.h"
#include "results/line/STRES2.h"
#include "results/line/STRES4.h"
#include "results/line/STRES5.h"
#include "results/line/STRES9.h"
#include "results/line/STRES12.h"
#include "results/line/STRES14.h"
#include "results/line/STROUT.h"
#include "results/shell/STRES15.h"
#include "results/shell/STRES3.h"
#include "results/shell/STRES6.h"
#include "results/shell/STRES7.h"
#include "results/shell/STRES16.h"
#include "results/shell/STRES18.h"

namespace zek {

namespace {

// Slices of the routine table, with the counts of the run.
int64_t L() { return std::max(MOD.LCASE, 1); }
int64_t ML() { return MOD.MAXLAY + 1; }
int64_t NP() { return MOD.NUMNP; }
std::vector<Slice> none() { return {}; }
std::vector<Slice> rod() { return {{'R', 12 * L()}}; }
std::vector<Slice> beam() { return {{'R', 12 * L()}, {'R', 12 * L()}}; }
std::vector<Slice> shear() { return {{'R', 12 * L()}}; }
std::vector<Slice> memb() {
  return {{'R', 30 * int64_t{MOD.NMAT}}, {'I', 2 * int64_t{MOD.NLAYS}}, {'R', 4 * ML() * MOD.NLAYS},
          {'R', 24 * ML()},              {'R', 4 * ML()},               {'R', 12 * L()}};
}
// MEMB: the layer staging arrays hold the eight node points an element can have.
std::vector<Slice> membrane() {
  return {{'R', 30 * int64_t{MOD.NMAT}}, {'I', 2 * int64_t{MOD.NLAYS}}, {'R', 4 * ML() * MOD.NLAYS},
          {'R', 6 * MEMB_POINTS * ML()},  {'R', MEMB_POINTS * ML()},   {'R', 12 * L()}};
}
// STRES9 picks these by position, so the order is fixed: two integer lists, the 3 by 3 matrices,
// two more integer lists, two arrays of 6 components per grid, and loads for up to six grids per
// load case (6 * 6 = 36).
std::vector<Slice> supel() {
  return {{'I', NP()},     {'I', NP()},     {'R', 9 * NP()}, {'I', NP()},
          {'I', NP()},     {'R', 6 * NP()}, {'R', 6 * NP()}, {'R', 36 * L()}};
}
std::vector<Slice> strip() { return {{'R', 6 * L()}}; }
std::vector<Slice> shell() {
  return {{'R', 30 * int64_t{MOD.NMAT}}, {'I', 2 * int64_t{MOD.NLAYS}}, {'R', 4 * ML() * MOD.NLAYS},
          {'R', 72 * ML()},              {'R', 72 * ML()}};
}

// Routines of the table.
void rod_run(StrCall& c) { STRES1(c); }
void beam_run(StrCall& c) { STRES2(c); }
void shear_run(StrCall& c) { STRES5(c); }
void elas2_run(StrCall& c) { STRES10(c); }
void supel_run(StrCall& c) { STRES9(c); }
void bar_run(StrCall& c) { STRES11(c); }
void cmass_run(StrCall& c) { STRES8(c.K); }
void damp2_run(StrCall& c) { STRES12(c.K); }
void visc_run(StrCall& c) { STRES13(c.K); }


// A row's position is the element type number less one, so rows cannot be reordered or left out:
// type 5 picks the fifth row, SHEAR.
const StrType TABLE[18] = {
    {"ROD", "STRES1", rod, rod_run},          {"BEAM", "STRES2", beam, beam_run},
    {"MEMB", "STRES3", membrane, STRES3},    {"SOLID", "STRES4", none, STRES4},
    {"SHEAR", "STRES5", shear, shear_run},  {"SHELL1", "STRES6", memb, STRES6},
    {"SHELL2", "STRES7", memb, STRES7},  {"CMASS", "STRES8", none, cmass_run},
    {"SUPEL", "STRES9", supel, supel_run},  {"ELAS2", "STRES10", none, elas2_run},
    {"BAR", "STRES11", beam, bar_run},    {"DAMP2", "STRES12", none, damp2_run},
    {"VISC", "STRES13", none, visc_run},      {"STRIP", "STRES14", strip, STRES14},
    {"TRIA3", "STRES15", shell, STRES15}, {"QUAD4", "STRES16", shell, STRES16},
    {"SHELL3", "STRES17", shell, STRES17}, {"SHELL4", "STRES18", shell, STRES18},
};

bool stat() { return CTL.SOL == 1 || CTL.SOL == 3; }

}  // namespace

const StrType* stress_type_row(int t) { return t >= 1 && t <= 18 ? &TABLE[t - 1] : nullptr; }

std::vector<Slice> stress_slices(int t) {
  const StrType* r = stress_type_row(t);
  return r ? r->slices() : std::vector<Slice>{};
}

// Cuts the slices in list order from the start of REST, so each group overwrites the last one's.
// Integer slices are held as double pointers just to share W. next is the first free place: 24
// words used leave it at 25, and NREST = 24 still fits.
int64_t carve_stress_slices(int t, double* REST, int64_t NREST, double** W) {
  Carve cv(REST);
  int k = 0;
  for (const Slice& s : stress_slices(t)) W[k++] = s.kind == 'I' ? reinterpret_cast<double*>(cv.I(s.count)) : cv.R(s.count);
  const int64_t used = cv.next - 1;
  // Slices that fill the rest exactly fit.
  if (used > NREST) MEMERR(used, NREST, "STRESS  ");
  return used;
}

void static_stresses(double* WORK, int64_t MAXWRD) {
  const int64_t nt = MOD.NTOT, nx = std::max<int64_t>(MOD.NUMNP, nt);
  Carve cv(WORK);
  int32_t* lcid = cv.I(MOD.LCASES);
  double* u = cv.R(MOD.NEQ);
  int32_t* ielem = cv.I(10 * nt);
  int32_t* nodcnt = cv.I(3 * nx);
  double* nodsum = cv.R(mulw(NSWDS, nx));
  int32_t* setid = cv.I(MOD.NSET + 1);
  // The leading size MAXSET + 1 is passed again as LD in the call below; set lookups use it, so
  // the two must stay equal.
  int32_t* member = cv.I(mulw(MOD.MAXSET + 1, MOD.NSET) + 1);
  double* epress = cv.R(nt);
  double* etemp = cv.R(nt);
  double* lfact = cv.R(6 * int64_t{MOD.LCASE});
  cv.check(MAXWRD, "STRESS  ");
  STRESS(lcid, u, ielem, nodcnt, nodsum, setid, member, epress, etemp, lfact, cv.at(cv.next), 0.0, 0, MOD.MAXSET + 1,
         cv.rest(MAXWRD));
}

bool panel_post_requested() { return CTL.SOL == 1 && (REQ.PRTREQ(1, 1, 7) != 0 || REQ.PRTREQ(2, 1, 7) != 0 || REQ.POSTOUT[16] != 0); }

// Decides whether recovery is worth running; SOL 3 always runs. Index 10 is left out of the
// universal-file test, so that flag alone starts nothing.
bool stress_requested() {
  if (CTL.SOL == 3) return true;
  for (int t = 1; t <= 18; ++t)
    if (REQ.ELPRT(1, t) != 0 || REQ.ELPRT(2, t) != 0) return true;
  for (int i = 5; i <= 14; ++i)
    if (i != 10 && CTL.UFOUT[i] != 0) return true;
  return REQ.POSTOUT[7] != 0 || REQ.POSTOUT[8] != 0 || panel_post_requested();
}

// The count still has to pass over the group's elements, since later groups index the element
// table by the running K.
void count_without_results(int32_t& K) {
  for (int e = 0; e < MOD.EGRP[MOD.KGRP][3]; ++e) stress_progress(++K);
}

void STRES8(int32_t& K) { count_without_results(K); }

void stress_progress(int32_t K) {
  if (stat() && MOD.IPROG == 1) progress_line('+', "STRESS", K, MOD.NTOT);
}

// A negative first entry names a set, so -3 selects set 3; otherwise the pair is an inclusive
// label range, such as 100 to 200.
StrSel::StrSel(int t) {
  const int32_t a = REQ.ELPRT(1, t), b = REQ.ELPRT(2, t);
  if (a < 0)
    iset = -a;
  else
    first = a, last = b;
}

bool StrSel::take(const StrCall& c, int32_t eid) const {
  if (iset > 0) return INSET(c.SI, c.SM, c.LD, iset, eid) != 0;
  return first <= eid && eid <= last;
}

// cols is added to both forms unchanged, so callers give only the lines below the underline.
// Underlines are measured after the text is complete; the continuation title is 11 characters
// longer.
NRTab stress_heading(const std::string& name, const StrCall& c, const std::vector<std::string>& cols, StrTitle ind) {
  NRTab t;
  const std::string what = cat(name, " ELEMENTS", ind.tag, " - ");
  std::string head, cont;
  int ih, ic;
  if (CTL.SOL == 5) {
    head = cat(what, "Time :", fPE(c.T, 12, 5));
    ih = ind.thead, ic = ind.tcont;
  } else {
    head = cat(what, "L.case :", fI(c.ID, 8));
    ih = ind.head, ic = ind.cont;
  }
  cont = cat(head, " (continue)");
  t.first = {cat(fX(ih), head), cat(fX(ih), std::string(head.size(), '-'))};
  t.cont = {cat(fX(ic), cont), cat(fX(ic), std::string(cont.size(), '-'))};
  for (const std::string& l : cols) {
    t.first.push_back(l);
    t.cont.push_back(l);
  }
  return t;
}

// NOTEMP marks an element without a temperature and must not reach a calculation, so 0 is returned
// for it.
double caseTemperature(const StrCall& c) {
  const double t = c.TE[c.K - 1];
  return t == NOTEMP ? 0.0 : t;
}

// Fills u in the record's freedom order and returns the count, which callers should check because
// entries beyond it stay untouched. Equations 5, 0 and -7 give U[4], 0 and U[6].
int elementDisplacements(const StrCall& c, int maxn, double* u) {
  int32_t eq[MAXDOF], dof[MAXDOF];
  int n = 0;
  if (maxn > MAXDOF || !read_dof_record(element_word(c.IE, c.K, IE_REC1), maxn, n, eq, dof)) damaged_record(UNIT_DOFS);
  for (int j = 0; j < n; ++j) {
    // Widening before abs keeps the most negative 32-bit number from overflowing.
    const int64_t q = std::abs(int64_t{eq[j]});
    if (q > MOD.NEQ) damaged_record(UNIT_DOFS);
    u[j] = q != 0 ? c.U[q - 1] : 0.0;
  }
  return n;
}

bool post_row_selected(const StrCall& c, int32_t eid) {
  return REQ.POSTOUT[8] > 0 && INSET(c.SI, c.SM, c.LD, REQ.POSTSET[8], eid) != 0;
}

void stress_uf_head(const std::string& what, const StrCall& c, int dataset, std::array<int, 4> words) {
  uf_begin(dataset);
  // The label overwrites the start of a 23-character field: 6 + 12 = 18 for a time, 11 + 8 = 19
  // for a load case, so the length stays 23.
  std::string text(23, ' ');
  if (CTL.SOL == 5)
    text.replace(0, 18, cat("Time :", fPE(c.T, 12, 5)));
  else
    text.replace(0, 19, cat("Load case :", fI(c.ID, 8)));
  TXTWR(UNIT_UF, cat("ZEK_7.2 : ", what));
  TXTWR(UNIT_UF, cat("ZEK_7.2 : ", text));
  for (int k = 0; k < 3; ++k) TXTWR(UNIT_UF, "NONE");
  TXTWR(UNIT_UF, cat(fI(1, 10), fI(CTL.SOL == 5 ? 4 : 1, 10), fI(words[0], 10), fI(words[1], 10), fI(words[2], 10),
                     fI(words[3], 10)));
  std::string ints = cat(fI(1, 10), fI(1, 10), fI(c.ID, 10));
  if (CTL.SOL == 5) ints += fI(c.S, 10);
  TXTWR(UNIT_UF, ints);
  TXTWR(UNIT_UF, fPE(CTL.SOL == 5 ? c.T : 0.0, 13, 5));
}

void STRESS(int32_t* LCID, double* U, int32_t* IELEM, int32_t* NODCNT, double* NODSUM, int32_t* SETID,
            int32_t* MEMBER, double* EPRESS, double* ETEMP, double* LFACT, double* REST, double TIME, int STEP,
            int LD, int64_t NREST) {
  if (!stress_requested()) return;
  const bool st = stat();
  const int64_t ntot = std::max(MOD.NTOT, 0), lcases = std::max(MOD.LCASES, 0), lcase = std::max(MOD.LCASE, 0);
  if (CTL.SOL == 1)
    for (int64_t i = 1; i <= 2 * int64_t{MOD.NBLK} + 2; ++i)
      if (FEXIST(block_file_name(i))) FDELETE(block_file_name(i));
  if (st) {
    PTIME(33, 1);
    CONLIN(MOD.IPROG == 1 ? "" : " STRESS");
  }
  load_element_table(IELEM);
  if (CTL.SOL != 5) {
    UREWIND(UNIT_LOADS);
    if (!read_case_ids(UNIT_LOADS, LCID, static_cast<int32_t>(lcases))) damaged_record(UNIT_LOADS);
  }
  load_set_table(SETID, MEMBER, LD);
  if (CTL.SOL != 5) UOPENX(UNIT_ELLOADS, scratch_name(UNIT_ELLOADS), UKind::SEQ, UStat::OLD);
  if (CTL.SOL == 1 && panel_post_requested()) create_end_force_file(IELEM, ntot, lcases);
  if (CTL.SOL == 3) UREWIND(UNIT_PHASE);

  // SOL 5 makes one pass and reports STEP as its identifier; other runs take theirs from the load
  // file, whose vectors are then read one per pass.
  const int64_t passes = CTL.SOL == 5 ? 1 : lcases;
  for (int64_t pass = 1; pass <= passes; ++pass) {
    const int32_t C = CTL.SOL == 5 ? 1 : static_cast<int32_t>(pass);
    const int32_t ID = CTL.SOL == 5 ? STEP : LCID[pass - 1];
    const int32_t NCASE = CTL.SOL == 5 ? STEP : C;
    STROUT(IELEM, NODCNT, NODSUM, NCASE, ID, TIME, 1);
    if (CTL.SOL != 5) {
      if (!read_load_vector(UNIT_LOADS, U, MOD.NEQ)) damaged_record(UNIT_LOADS);
      if (!read_case_element_loads(UNIT_ELLOADS, EPRESS, ETEMP, LFACT, static_cast<int32_t>(ntot), static_cast<int32_t>(lcase))) damaged_record(UNIT_ELLOADS);
    } else {
      // Nothing is read for a time step, so these are cleared to keep leftover values out of the
      // routines.
      std::fill(EPRESS, EPRESS + ntot, 0.0);
      std::fill(ETEMP, ETEMP + ntot, 0.0);
      std::fill(LFACT, LFACT + 6 * lcase, 0.0);
    }
    UREWIND(UNIT_RECOVER);
    // Declared outside the group loop so that the element count runs on from group to group, and
    // restarted with each pass.
    int32_t K = 0;
    for (int g = 1; g <= MOD.NELTYP; ++g) {
      for (int u : {UNIT_SCRATCH, UNIT_MODES})
        if (UISOPEN(u)) UREWIND(u);
      MOD.KGRP = g;
      const StrType* row = stress_type_row(MOD.EGRP[g][1]);
      if (!row) continue;
      StrCall call{IELEM, U, NODCNT, NODSUM, SETID, MEMBER, EPRESS, ETEMP, LFACT, LD, C, ID, TIME, STEP, K, {}};
      carve_stress_slices(MOD.EGRP[g][1], REST, NREST, call.W);
      row->run(call);
    }
    STROUT(IELEM, NODCNT, NODSUM, NCASE, ID, TIME, 2);
  }
  if (st) PTIME(33, 2);
}

}  // namespace zek
