/*
 * Runs the panel post-processing of a group of line elements, with the differences between element
 * types supplied by a LineType. For each element the frame reads the end forces into ENDF, adds
 * the flows of the panel edges on the same grid pair, derives QBAL and QMAX, and only then lists
 * and files the result. The call's work arrays are reused from element to element. NDONE is both
 * progress count and record number, so elements must be taken in row order.
 */
#include "results/line/POSTROD.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

namespace {

// The record holds the forces acting on the two ends, so END-A is negated to make tension positive
// at both: stored -100 and 100 are listed as 100 and 100.
void rod_values(const LinePostCall& c, const LineElement&, int64_t k, double* v) {
  v[0] = -endf(c, 1, 1, k);
  v[1] = endf(c, 2, 1, k);
  v[2] = c.QBAL[k];
  v[3] = c.QMAX[k];
}

// A rod has no separate element-end set, so the same three forces go to set G (from col[8]) and
// set E (from col[24]). An area of zero gives zero stresses instead of a division.
void rod_columns(const LinePostCall& c, const LineElement& e, int64_t k, double* col) {
  const double pa = -endf(c, 1, 1, k), pb = endf(c, 2, 1, k), p = (pa + pb) / 2;
  const double axial[3] = {pa, p, pb};
  col[0] = e.A, col[1] = e.L, col[2] = e.Le, col[3] = c.QBAL[k], col[4] = c.QMAX[k];
  for (int i = 0; i < 3; ++i) {
    col[5 + i] = e.A > 0.0 ? axial[i] / e.A : 0.0;
    col[8 + i] = col[24 + i] = axial[i];
  }
}

}  // namespace

std::string line_heading_cols1() {
  return cat(fX(7), "ELEMENT", fX(5), "LOAD", fX(12), "-AXIAL FORCE-", fX(14), "-SHEAR FLOW-");
}

std::string line_heading_cols2() {
  return cat(fX(9), "ID.", fX(5), post_mode_word(), fX(9), "END-A", fX(8), "END-B", fX(9), "DELTA", fX(8), "|MAX|");
}

void line_post_frame(const LinePostCall& c, const LineType& t) {
  const int64_t lcases = std::max(MOD.LCASES, 0);
  const int32_t p1 = REQ.PRTREQ(1, 1, 7), p2 = REQ.PRTREQ(2, 1, 7);
  const bool listed = request_is_set(p1, p2);
  if (listed) t.tab.start();
  const int nc = REQ.POSTOUT[16];
  LineElement e;
  for (int el = 0; el < c.NEL; ++el) {
    post_progress(++c.NDONE);
    // The record's forces go through PCOL, which is filled only later.
    int n = 0;
    double sec[3];
    if (!parse_end_force_record(c.NDONE, n, c.PCOL, lcases, e.ga, e.gb, e.eid, sec, t.bar ? e.TPOST : nullptr) ||
        n != t.nf)
      damaged_record(UNIT_ENDF);
    e.Le = sec[0], e.L = sec[1], e.A = sec[2];
    // The record packs nf values per case while ENDF keeps 36 per case: the second case of a
    // 12-value type moves from offset 12 to offset 36.
    for (int64_t k = 0; k < lcases; ++k)
      for (int r = 1; r <= t.nf; ++r) endf(c, r, 1, k) = c.PCOL[(r - 1) + t.nf * k];
    // The balancing flow is a force difference over the grid distance.
    if (!(e.L > 0.0) || !std::isfinite(e.L)) {
      input_error({cat(" ERROR : Zero grid distance of element :", fI(e.eid, 8), " in the panel post-processing")});
      continue;
    }
    // This hook still sees the end forces without the panel flows; after_edges sees them included.
    if (t.before_edges) t.before_edges(c, e);

    std::fill(c.QBAL, c.QBAL + lcases, 0.0);
    std::fill(c.QMAX, c.QMAX + lcases, 0.0);
    const auto [lo, hi] = c.EDGES.on(e.ga, e.gb);
    for (const int32_t* p = lo; p != hi; ++p) {
      const int32_t j = *p;
      const bool back = e.ga == c.EDGES.IEDGE[2 * (j - 1) + 1] && e.gb == c.EDGES.IEDGE[2 * (j - 1)];
      if (!read_edge_flow_record(j, c.QEDGE, lcases)) damaged_record(UNIT_EDGEF);
      for (int64_t k = 0; k < lcases; ++k) {
        double fa = c.QEDGE[2 * k], fb = c.QEDGE[2 * k + 1];
        // Seen from the other end, an edge swaps its ends and turns its signs: FA 5, FB 7 become
        // -7 and -5. With a tension of 100 this alone gives END-A 107 and END-B 95.
        if (back) std::swap(fa, fb), fa = -fa, fb = -fb;
        endf(c, 1, 1, k) += fa;
        endf(c, t.nb, 1, k) += fb;
        c.QMAX[k] = std::max(c.QMAX[k], std::fabs(fa + fb) / e.L);
      }
      // The first element on a grid pair takes the whole flow and later ones find zeros. A second
      // run over the same group therefore needs a freshly written edge file.
      std::fill(c.QEDGE, c.QEDGE + 2 * lcases, 0.0);
      write_edge_flow_record(j, c.QEDGE, lcases);
    }
    if (t.after_edges) t.after_edges(c, e);
    // ENDF holds END-A with the opposite sign, so this is (PA - PB)/L: with PA 97, PB 125 and L 10
    // it gives -2.8.
    for (int64_t k = 0; k < lcases; ++k) c.QBAL[k] = -(endf(c, 1, 1, k) + endf(c, t.nb, 1, k)) / e.L;

    if (listed && request_selects(c.SETID, c.MEMBER, c.LDSET, p1, p2, e.eid))
      post_element_lines(t.tab, e.eid, c.LCID, t.n, [&](int64_t k, double* v) { t.values(c, e, k, v); });
    if (nc > 0 && INSET(c.SETID, c.MEMBER, c.LDSET, REQ.POSTSET[16], e.eid) != 0) {
      // PCOL still holds the raw record from the top of the loop, and a type need not set each
      // column, so it must be cleared first.
      std::fill(c.PCOL, c.PCOL + POSTCOL * lcases, 0.0);
      for (int64_t k = 0; k < lcases; ++k) t.columns(c, e, k, c.PCOL + POSTCOL * k);
      write_post_record(e.eid, nc, c.PCOL, lcases);
    }
  }
}

void POSTROD(const LinePostCall& c) {
  const LineType t{2,
                   2,
                   false,
                   post_heading("ROD ELEMENTS POST-PROCESSING", line_heading_cols1(), line_heading_cols2()),
                   4,
                   nullptr,
                   nullptr,
                   rod_values,
                   rod_columns};
  line_post_frame(c, t);
}

}  // namespace zek
