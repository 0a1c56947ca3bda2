/*
 * Turns the recovery record and corner displacements of each shear panel in the current group into
 * one mean shear stress, and derives the other results from that value and the record. Listing
 * lines and post-file rows go out panel by panel. Universal-file values are staged on UNIT_SCRATCH
 * instead, because a dataset holds the whole group under one heading, and are reread after the
 * loop for each requested dataset. Recovery records are read in sequence, so c.K and the file have
 * to advance together.
 */
#include "results/line/STRES5.h"

#include <cmath>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "results/line/ELENER.h"
#include "results/line/STROUT.h"

namespace zek {

namespace {

// Corners (a, b) of edge k, 0-based; the listing names the edges 21, 23,
// 43, 41.
constexpr int EA[4] = {0, 1, 2, 3}, EB[4] = {1, 2, 3, 0};

// What one panel leaves for the universal-file datasets of its group.
struct Staged {
  int32_t eid = 0;
  double ed = 0, vm = 0, th = 0, v[6] = {}, fi[8] = {};
};

void stage(const Staged& s) {
  SEQWR(UNIT_SCRATCH, Rec().i(s.eid).r(s.ed).r(s.vm).r(s.th).R(s.v, 6).R(s.fi, 8));
}

bool unstage(Staged& s) {
  RecIn in;
  // A staged record is one 4-byte integer and 17 doubles (3 + 6 + 8), 140 bytes in all; any other
  // length is refused before the fields are taken.
  if (!SEQRD(UNIT_SCRATCH, in) || in.size() != 4 + 8 * 17) return false;
  s.eid = in.i(), s.ed = in.r(), s.vm = in.r(), s.th = in.r();
  in.R(s.v, 6);
  in.R(s.fi, 8);
  return true;
}

std::string six(const double* v, int n) {
  std::string l;
  for (int k = 0; k < n; ++k) l += fPE(v[k], 13, 5);
  return l;
}

// The group's staged panels as one dataset.
void dataset(const StrCall& c, int nel, const char* what, int number, std::array<int, 4> words, int kind) {
  stress_uf_head(what, c, number, words);
  UREWIND(UNIT_SCRATCH);
  Staged s;
  for (int e = 0; e < nel; ++e) {
    if (!unstage(s)) damaged_record(UNIT_SCRATCH);
    if (kind == 4) {
      TXTWR(UNIT_UF, cat(fI(s.eid, 10), fI(1, 10)));
      TXTWR(UNIT_UF, fPE(s.ed, 13, 5));
      continue;
    }
    // A panel has one set of values, so it is repeated four times. Kind 3 announces 8 values and
    // writes 6 + 2; the others announce 12 and write the same six twice.
    TXTWR(UNIT_UF, cat(fI(s.eid, 10), fI(1, 10), fI(4, 10), fI(kind == 3 ? 8 : 12, 10)));
    double row[6] = {};
    if (kind == 0) row[0] = s.vm;
    if (kind == 1) row[0] = s.th;
    for (int g = 0; g < 4; ++g) {
      if (kind == 3) {
        TXTWR(UNIT_UF, six(s.fi, 6));
        TXTWR(UNIT_UF, six(s.fi + 6, 2));
      } else {
        const double* r = kind == 2 ? s.v : row;
        TXTWR(UNIT_UF, six(r, 6));
        TXTWR(UNIT_UF, six(r, 6));
      }
    }
  }
  uf_end();
}

}  // namespace

NRTab STHEAD5(int opt, const StrCall& c) {
  static const char* const tag[5] = {"Q-", "QF-", "QS-", "QA-", "QFSA-"};
  if (opt < 0 || opt > 4) opt = 0;
  // Gap and tag together keep each edge column 13 wide: 9 + "Q-21", 8 + "QF-21" and 6 + "QFSA-21".
  const int gap = opt == 0 ? 9 : opt == 4 ? 6 : 8;
  std::string cols = cat(fX(8), "Elem", fX(9), "Taxy");
  for (const char* e : {"21", "23", "43", "41"}) cols += cat(fX(gap), tag[opt], e);
  StrTitle ind;
  ind.head = 24, ind.cont = 18, ind.thead = 23, ind.tcont = 17;
  return stress_heading("SHEAR", c, {"", "", cols, ""}, ind);
}

void STRES5(StrCall& c) {
  const StrSel sel(5);
  const int nel = MOD.EGRP[MOD.KGRP][3], opt = MOD.EGRP[MOD.KGRP][6];
  const int nv = REQ.POSTOUT[8];
  bool uf = false;
  for (int k = 5; k <= 9; ++k) uf = uf || CTL.UFOUT[k] == 1;
  NRTab tab;
  if (sel.any()) {
    tab = STHEAD5(opt, c);
    tab.start();
  }
  if (uf) UREWIND(UNIT_SCRATCH);

  ShrRcv r;
  double u[12];
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    const int n = elementDisplacements(c, 12, u);
    // Four corners with three displacements each make 12. u is not initialised, so a smaller count
    // would leave undefined values in the products below.
    if (!RCV05R(r) || n != 12) damaged_record(UNIT_RECOVER);
    const double tau = DOTP(r.SM, u, 12);

    if (uf) {
      Staged s;
      s.eid = r.EID;
      // Under pure shear the von Mises stress is sqrt(3) * |tau|: 100 gives about 173.2.
      s.vm = std::sqrt(3.0 * tau * tau);
      s.th = r.SS != 0.0 ? tau * tau / (r.SS * r.SS) : 0.0;
      double Y[6];
      for (int k = 0; k < 6; ++k) Y[k] = r.T6[18 + k] * tau;  // T6 (0, 0, 0, Taxy, 0, 0)
      // Taxy's slot 3 moves to second place, as the universal file orders the components xx, xy,
      // yy, xz, yz, zz.
      const int order[6] = {0, 3, 1, 5, 4, 2};
      for (int k = 0; k < 6; ++k) s.v[k] = Y[order[k]];
      for (int k = 0; k < 3; ++k) s.fi[k] = r.T * s.v[k];
      if (CTL.UFOUT[9] == 1) {
        double en = 0.0;
        ELENER(c.U, en, element_word(c.IE, c.K, IE_REC1));
        s.ed = r.VOL != 0.0 ? en / r.VOL : en;
      }
      stage(s);
    }

    // Edge flows from the factor the generator kept.
    double q[4] = {0.0, 0.0, 0.0, tau * r.T}, det = 0.0;
    GAUSSR(r.Q, q, det, 4, 4, 0, 1);

    if (nv > 0 && post_row_selected(c, r.EID)) {
      double V[ELSCOL] = {};
      V[0] = std::sqrt(3.0 * tau * tau);
      V[3] = r.T;
      V[4] = c.PE[c.K - 1];
      V[7] = tau * r.T;
      for (int k = 0; k < 4; ++k) V[11 + k] = q[k];
      V[17] = V[20] = V[23] = tau;
      ELSROW(r.EID, SHAPE_QUAD, V, std::min(nv, ELSCOL));
    }

    if (sel.any() && sel.take(c, r.EID)) {
      // The star needs both r.SS and r.CRIT to be nonzero: with 100 and 0.8, a tau of -85 gives
      // 0.85 and is marked.
      const char* mark = r.SS != 0.0 && r.CRIT != 0.0 && std::abs(tau / r.SS) > std::abs(r.CRIT) ? "*" : " ";
      const double v[5] = {tau, q[0], q[1], q[2], q[3]};
      bool expo = CTL.FORMAT > 0;
      for (double x : v) expo = expo || std::abs(x) > 9999999.99;
      tab.count();
      std::string l = cat(fX(4), fI(r.EID, 8));
      for (double x : v) l += value_text(x, expo);
      LSTLIN(cat(l, " ", mark));
      if (opt >= 1 && opt <= 4) {
        double rs[4], rf[4];
        for (int k = 0; k < 4; ++k) {
          const double* row = r.ROD + 6 * k;
          // The first three factors belong to the edge's start corner and the last three to its
          // end corner; edge k = 3 joins u[9..11] to u[0..2].
          rs[k] = DOTP(row, u + 3 * EA[k], 3) + DOTP(row + 3, u + 3 * EB[k], 3);
          rf[k] = rs[k] * r.AREA[k];
        }
        const double* rows[3] = {rf, rs, r.AREA};
        bool big[3] = {};
        for (int i = 0; i < 3; ++i)
          for (int k = 0; k < 4; ++k) big[i] = big[i] || std::abs(rows[i][k]) > 9999999.99;
        // With option 4 the three rows share one number format, so one large value switches them
        // all; options 1 to 3 print a single row and test only that.
        const bool ex4 = CTL.FORMAT > 0 || big[0] || big[1] || big[2];
        for (int i = 0; i < 3; ++i) {
          if (opt != 4 && opt != i + 1) continue;
          const bool ex = opt == 4 ? ex4 : CTL.FORMAT > 0 || big[i];
          tab.count();
          std::string line = fX(25);
          for (int k = 0; k < 4; ++k) line += value_text(rows[i][k], ex);
          LSTLIN(line);
        }
      }
      int line = 0;
      PAGEHD(1, line);
      if (line != 0)
        LSTLIN("");
      else if (e < nel - 1)
        for (const std::string& h : tab.cont) LSTLIN(h);
    }
  }

  if (uf) {
    struct Set {
      int ufout;
      const char* what;
      int number;
      std::array<int, 4> words;
    };
    static const Set sets[5] = {{5, "SHEAR VON-MISES", 57, {4, 0, 2, 6}},
                                {6, "SHEAR TSAI-HILL", 57, {4, 0, 2, 6}},
                                {7, "SHEAR STRESSES", 57, {4, 2, 2, 6}},
                                {8, "SHEAR INTERNAL FORCES", 57, {6, 27, 2, 8}},
                                {9, "SHEAR STRAIN ENERGY DENSITY", 56, {1, 13, 2, 1}}};
    // k is both the row in sets and the kind that dataset() tests, so the two orders must agree.
    for (int k = 0; k < 5; ++k)
      if (CTL.UFOUT[sets[k].ufout] == 1) dataset(c, nel, sets[k].what, sets[k].number, sets[k].words, k);
  }
}

}  // namespace zek
