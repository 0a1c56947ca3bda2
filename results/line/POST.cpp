/*
 * Drives the three phases of the panel post-processing and holds the edge index and listing
 * helpers they share. POST loads the element and set tables, then POST2D fills IEDGE and counts
 * its edges in MOD.NEDGE2, POST1D indexes those edges and hands each line-element group to its
 * routine, and POSTPAT runs last if requested. The order is fixed, because each phase reads what
 * an earlier one left. Every phase carves WORK afresh, so results pass on through IEDGE, MOD and
 * files and not through the work slices.
 */
#include "results/line/POST.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/line/POST2D.h"
#include "results/line/POSTBEAM.h"
#include "results/line/POSTPAT.h"
#include "results/line/POSTROD.h"

namespace zek {

namespace {

// A negative count becomes 0, and the 64-bit result keeps products such as 40 * L out of int
// arithmetic.
int64_t count(int v) { return std::max<int64_t>(v, 0); }

// Start values of the search: 1.0E35 as a single-precision constant.
const double SEARCH_START = static_cast<double>(1.0e35f);

std::string values_text(const double* v, int n, bool expo) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) s += ' ';
    s += value_text(v[i], expo);
  }
  return s;
}

bool exponent_form(const double* v, int n) {
  if (CTL.FORMAT > 0) return true;
  for (int i = 0; i < n; ++i)
    if (std::fabs(v[i]) > 999999.99) return true;
  return false;
}

// The 20 blanks match the 4 + 8 + 8 columns before "MAX" and "MIN", so each case identifier stands
// under its value.
std::string case_ids_text(const int32_t* id, int n) {
  std::string s = cat(fX(20), "l/c");
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) s += ' ';
    s += fI(id[i], 13);
  }
  return s;
}

}  // namespace

// Words per case: CFORCE has 3 translations at 4 grids, EFORCE 2 forces on 4 edges, EDGEV 1 value
// on 4 edges. TG takes a 3 by 3 matrix per grid.
Post2dCarve::Post2dCarve(Carve& cv) {
  const int64_t L = count(MOD.LCASES), np = count(MOD.NUMNP);
  UDISP = cv.R(mulw(count(MOD.NEQ), L));
  CFORCE = cv.R(12 * L);
  EFORCE = cv.R(8 * L);
  EDGEV = cv.R(4 * L);
  XG = cv.R(np);
  YG = cv.R(np);
  ZG = cv.R(np);
  TG = cv.R(9 * np);
}

Post1dCarve::Post1dCarve(Carve& cv) {
  const int64_t L = count(MOD.LCASES);
  ENDF = cv.R(36 * L);
  QEDGE = cv.R(2 * L);
  QBAL = cv.R(L);
  QMAX = cv.R(L);
  PCOL = cv.R(40 * L);
  EDGORD = cv.I(mulw(4, count(MOD.NTOT)));
}

PostpatCarve::PostpatCarve(Carve& cv) {
  const int64_t nt = count(MOD.NTOT);
  PVALS = cv.R(40 * count(MOD.LCASES));
  PCASE = cv.R(mulw(40, nt));
  PEIDS = cv.I(nt);
}

void index_panel_edges(const int32_t* IEDGE, int64_t n, int32_t* ORDER) {
  for (int64_t r = 0; r < n; ++r) ORDER[r] = static_cast<int32_t>(r + 1);
  auto key = [IEDGE](int32_t r) {
    const int32_t a = IEDGE[2 * (r - 1)], b = IEDGE[2 * (r - 1) + 1];
    return std::make_pair(std::min(a, b), std::max(a, b));
  };
  // The record number breaks ties, since std::sort does not keep equal keys in order. Edges (5,2),
  // (2,3), (2,5) give ORDER 2, 1, 3.
  std::sort(ORDER, ORDER + n, [&](int32_t x, int32_t y) {
    const auto kx = key(x), ky = key(y);
    return kx != ky ? kx < ky : x < y;
  });
}

std::pair<const int32_t*, const int32_t*> PanelEdges::on(int32_t a, int32_t b) const {
  const auto want = std::make_pair(std::min(a, b), std::max(a, b));
  auto key = [this](int32_t r) {
    const int32_t p = IEDGE[2 * (r - 1)], q = IEDGE[2 * (r - 1) + 1];
    return std::make_pair(std::min(p, q), std::max(p, q));
  };
  // The bisection needs ORDER as index_panel_edges leaves it and the same key as there. A pair
  // without records gives an empty range, lo == hi.
  const int32_t* lo = std::lower_bound(ORDER, ORDER + N, want, [&](int32_t r, const auto& w) { return key(r) < w; });
  const int32_t* hi = std::upper_bound(lo, ORDER + N, want, [&](const auto& w, int32_t r) { return w < key(r); });
  return {lo, hi};
}

void post_progress(int64_t k) {
  if (MOD.IPROG == 1) progress_line('+', "POST", k, MOD.NTOT);
}

NRTab post_heading(const std::string& title, const std::string& cols1, const std::string& cols2) {
  NRTab t;
  t.first = {cat(fX(28), title), cat(fX(28), std::string(title.size(), '-')), "", cols1, cols2, ""};
  t.cont = t.first;
  return t;
}

std::string post_mode_word() { return CTL.POSTOPT[1] == 1 ? "  CASE" : "SEARCH"; }

void post_element_lines(const NRTab& tab, int32_t eid, const int32_t* lcid, int n,
                        const std::function<void(int64_t, double*)>& values) {
  const int64_t lcases = count(MOD.LCASES);
  const int mode = CTL.POSTOPT[1];
  double v[POSTMAXV];
  if (mode == 1) {
    for (int64_t k = 0; k < lcases; ++k) {
      values(k, v);
      tab.count();
      LSTLIN(cat(fX(4), fI(eid, 8), fX(3), fI(lcid[k], 8), values_text(v, n, exponent_form(v, n))));
    }
    if (!tab.count()) LSTLIN("");
    return;
  }
  double rmax[POSTMAXV], rmin[POSTMAXV];
  int32_t imax[POSTMAXV] = {}, imin[POSTMAXV] = {};
  // The first case replaces both start values if it lies within them. The strict comparisons below
  // keep the earliest case on a tie. With no cases the start values themselves are printed, in
  // exponent form.
  std::fill(rmax, rmax + n, -SEARCH_START);
  std::fill(rmin, rmin + n, SEARCH_START);
  for (int64_t k = 0; k < lcases; ++k) {
    values(k, v);
    for (int i = 0; i < n; ++i) {
      if (rmax[i] < v[i]) rmax[i] = v[i], imax[i] = lcid[k];
      if (rmin[i] > v[i]) rmin[i] = v[i], imin[i] = lcid[k];
    }
  }
  const bool expo = exponent_form(rmax, n) || exponent_form(rmin, n);
  LSTLIN(cat(fX(4), fI(eid, 8), fX(8), "MAX", values_text(rmax, n, expo)));
  if (mode == 3) LSTLIN(case_ids_text(imax, n));
  LSTLIN(cat(fX(4), fI(eid, 8), fX(8), "MIN", values_text(rmin, n, expo)));
  if (mode == 3) LSTLIN(case_ids_text(imin, n));
  // Counts the lines just written plus the blank one, 4 + 1 in mode 3 and 2 + 1 otherwise.
  // Counting after the output keeps a page heading from falling between MAX and MIN; after a new
  // page the blank line is dropped.
  for (int i = 0; i < (mode == 3 ? 5 : 3); ++i)
    if (tab.count()) return;
  LSTLIN("");
}

void POST1D(int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* IEDGE, int32_t* LCID, const Post1dCarve& w,
            int LDSET) {
  UREWIND(UNIT_LOADS);
  if (!read_case_ids(UNIT_LOADS, LCID, MOD.LCASES)) damaged_record(UNIT_LOADS);
  if (REQ.POSTOUT[16] > 0) replace_scratch_file(UNIT_POSTR, UKind::SEQ);
  // Must come before the group loop, because PanelEdges::on searches this index.
  index_panel_edges(IEDGE, MOD.NEDGE2, w.EDGORD);
  int32_t ndone = 0;
  for (int g = 1; g <= MOD.NELTYP; ++g) {
    MOD.KGRP = g;
    const int t = MOD.EGRP[g][1], nel = MOD.EGRP[g][3];
    LinePostCall c{IELEM,  SETID,  MEMBER,  PanelEdges{IEDGE, w.EDGORD, MOD.NEDGE2}, LCID, w.ENDF, w.QEDGE, w.QBAL,
                   w.QMAX, w.PCOL, LDSET,   nel,                                      ndone};
    // ndone goes to the routines by reference and doubles as the element's row. Types without a
    // routine must raise it as well, or later groups would read the wrong rows.
    if (t == 1)
      POSTROD(c);
    else if (t == 2)
      POSTBEAM(c);
    else if (t == 11)
      POSTBAR(c);
    else
      for (int e = 0; e < nel; ++e) post_progress(++ndone);
  }
}

void POST(int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* IEDGE, int32_t* LCID, double* WORK, int LDSET,
          int64_t NAVAIL) {
  CONLIN(MOD.IPROG == 1 ? "" : " POST");
  load_element_table(IELEM);
  load_set_table(SETID, MEMBER, LDSET);
  {
    // A new Carve starts again at word 1, over the slices of the phase before.
    Carve cv(WORK);
    const Post2dCarve w(cv);
    cv.check(NAVAIL, "POST2D  ");
    POST2D(IELEM, SETID, MEMBER, IEDGE, LCID, w, LDSET, MOD.NEQ);
  }
  {
    Carve cv(WORK);
    const Post1dCarve w(cv);
    cv.check(NAVAIL, "POST1D  ");
    POST1D(IELEM, SETID, MEMBER, IEDGE, LCID, w, LDSET);
  }
  if (REQ.POSTOUT[16] > 0) {
    Carve cv(WORK);
    const PostpatCarve w(cv);
    cv.check(NAVAIL, "POSTPAT ");
    POSTPAT(IELEM, LCID, w.PVALS, w.PCASE, w.PEIDS);
  }
}

}  // namespace zek
