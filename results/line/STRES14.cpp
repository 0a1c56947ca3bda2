/*
 * Turns the stored load sets of each strip into a force, a moment, a mean pressure and a chord
 * fraction for the listing and the post file. The loop reads one recovery record per strip from a
 * sequential file and applies the output selections only afterwards, so an unselected strip must
 * still be read to keep the next one in step. The caller's element counter advances with the loop
 * and addresses the strip's DOF record.
 */
#include "results/line/STRES14.h"

#include <algorithm>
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
#include "common/UNITS.h"
#include "results/line/STROUT.h"

namespace zek {

void STRES14(StrCall& c) {
  const StrSel sel(14);
  const bool format = CTL.FORMAT == 1;
  const int nv = REQ.POSTOUT[8];
  NRTab tab;
  if (sel.any()) {
    tab = stress_heading("STRIP", c,
                 {"", "", cat(fX(13), "Elem", fX(11), "X/C", fX(9), "Force", fX(8), "Moment", fX(9), "Press"), ""},
                 StrTitle{26, 21, 25, 19});
    tab.start();
  }
  const int lcase = MOD.LCASE;
  double* faero = c.W[0];
  static StripRcv r;
  const int nel = MOD.EGRP[MOD.KGRP][3];
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    int n = 0;
    int32_t l1[MAXDOF], l2[MAXDOF];
    if (!read_dof_record(element_word(c.IE, c.K, IE_REC1), MAXDOF, n, l1, l2)) damaged_record(UNIT_DOFS);
    if (!RCV14R(lcase, faero, r)) damaged_record(UNIT_RECOVER);

    // The load sets combined with the case's multipliers, component by
    // component, then carried to the strip's axes at its control point.
    double v[6] = {}, rs[6];
    for (int l = 0; l < lcase; ++l)
      for (int i = 0; i < 6; ++i) v[i] += faero[6 * l + i] * c.LF[6 * l + i];
    MATVEC(r.E, v, rs, 6, 6);
    const double xload = r.C[0], width = r.C[1], chord = r.C[2], area = r.C[3];
    const double force = rs[2], moment = rs[4];
    // A zero area or chord gives 0 instead of a division. A force of 1000 on area 10 gives 100,
    // and a load at 0.5 on chord 2 gives 0.25.
    const double press = area > 0.0 ? force / area : 0.0;
    const double xc = chord > 0.0 ? xload / chord : 0.0;

    if (sel.any() && sel.take(c, r.EID)) {
      bool big = format;
      // The moment rs[4] takes no part in this choice: 2.0E7 there alone keeps the fixed form,
      // while the same value in rs[2] switches the whole row.
      for (int i = 0; i < 4; ++i) big = big || std::abs(rs[i]) > 9999999.99;
      tab.count();
      if (big)
        LSTLIN(cat(fX(9), fI(r.EID, 8), fE(xc, 14, 4), fPE(force, 14, 4), fPE(moment, 14, 4), fPE(press, 14, 4)));
      else
        LSTLIN(cat(fX(9), fI(r.EID, 8), fF(xc, 14, 3), fF(force, 14, 3), fF(moment, 14, 3), fF(press, 14, 3)));
    }
    if (nv > 0 && post_row_selected(c, r.EID)) {
      // Slots left unset go out as zero, and the cap below keeps the row length within V.
      double V[ELSCOL] = {};
      V[0] = xc, V[1] = chord, V[2] = width, V[3] = area;
      V[5] = force, V[6] = moment, V[7] = press;
      V[11] = r.C[4], V[12] = r.C[5], V[13] = r.C[6], V[14] = r.C[7];
      ELSROW(r.EID, SHAPE_QUAD, V, std::min(nv, ELSCOL));
    }
  }
}

}  // namespace zek
