/*
 * Finds the force of each scalar spring as one row of its stiffness matrix times the element
 * displacements, then lists and files it. Listed springs collect in a shared line that is written
 * when two are held.
 */
#include "results/line/STRES10.h"

#include <algorithm>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/line/STROUT.h"

namespace zek {

void STRES10(StrCall& c) {
  const StrSel sel(10);
  const bool expo = CTL.FORMAT == 1;
  const int nv = REQ.POSTOUT[8];
  NRTab tab;
  if (sel.any()) {
    const std::string col = cat(fX(11), "Elem", fX(4), "Dof", fX(9), "Load");
    tab = stress_heading("ELAS2", c, {"", "", col + col, ""});
    tab.start();
  }
  // Springs waiting for their line.
  std::string line;
  int held = 0;
  auto flush = [&] {
    tab.count();
    LSTLIN(line);
    line.clear();
    held = 0;
  };

  static SprRcv r;
  double u[MAXDOF], k[144];
  const int nel = MOD.EGRP[MOD.KGRP][3];
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    const int n = elementDisplacements(c, 12, u);
    // C1 is used as a matrix row below, so it must lie in 1..n, and the record must have as many
    // freedoms as the displacements.
    if (!read_spring_recovery(r) || r.N != n || r.C1 < 1 || r.C1 > n) damaged_record(UNIT_RECOVER);
    unpack_symmetric(r.P, n, k, n);
    double f = 0.0;
    // Walks row C1 across the columns: n = 2 and C1 = 2 use k[1] and k[3].
    for (int j = 0; j < n; ++j) f += k[n * j + r.C1 - 1] * u[j];

    if (sel.any() && sel.take(c, r.EID)) {
      line += cat(fX(7), fI(r.EID, 8), fI(r.C1, 7), expo ? fPE(f, 13, 4) : fF(f, 13, 2));
      if (++held == 2) flush();
    }
    if (nv > 0 && post_row_selected(c, r.EID)) {
      double V[ELSCOL] = {};
      V[3] = r.K;
      for (int i = 5; i <= 10; ++i) V[i] = f;
      ELSROW(r.EID, SHAPE_BAR, V, std::min(nv, ELSCOL));
    }
  }
  // An odd number of listed springs leaves one waiting.
  if (held > 0) flush();
}

}  // namespace zek
