/*
 * Supplies the SHELL2 formulation to the frame shared with SHELL1, as two callbacks in a constant
 * descriptor that GEN07 hands to generate_shell12. form_shell2 builds the axes, section and
 * matrices of a triangle or quadrilateral; finish_shell2 copies them into the recovery and
 * buckling records. The two communicate through the work data w and the file-level S2 and TEPS,
 * which hold one element at a time, so finishing must follow the forming of the same element.
 */
#include "elements/shell/GEN07.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/SH12REC.h"
#include "elements/shell/SH1MAT.h"
#include "elements/shell/SH2INT.h"
#include "elements/shell/SH2STF.h"
#include "elements/shell/shell12frame.h"

namespace zek {

namespace {

Sh2Work S2;
double TEPS[36];

void form_shell2(const ShellTabs& a, Shell12Elem& e, ElGen& g, ShellWork& w) {
  const int nn = e.NN;
  SH2AXES(a.X, a.Y, a.Z, a.TG, e.GSIDE, nn, w, TEPS);
  SH2MAT(a.CID, a.TC, a.MAT, a.LAMI, a.LAMR, a.LAMD, e.T, e.ZOFFS, e.RHO, e.GE, e.NSM, e.MID, e.MCID, e.LID, e.MCOPT,
         e.THETA, e.ETYPE, e.GSIDE, e.MTYPE, e.EID, g.NERR, w);
  if (nn == 3) {
    SH2STF(e.EID, e.T, e.RHO, e.NSM, e.AREA, g.NERR, w);
    return;
  }
  // Coincident corners leave a side without a direction for its Kirchhoff
  // condition.  Corners without a plane (all at the centre) are left to
  // the Jacobian check.
  int zero = 0;
  // Counts the sides whose ends coincide exactly. Four corners at one point give 4 and skip the
  // loop below; G3 and G4 both at (1,1) give 1, and the message names G3-G4 (k = 2, n = 3).
  for (int k = 0; k < 4; ++k) zero += w.XL[k] == w.XL[(k + 1) % 4] && w.YL[k] == w.YL[(k + 1) % 4];
  for (int k = 0; k < 4 && zero < 4; ++k) {
    const int n = (k + 1) % 4;
    const double dx = w.XL[n] - w.XL[k], dy = w.YL[n] - w.YL[k];
    if (dx * dx + dy * dy == 0.0) {
      element_error(g, cat(" ERROR : SHELL2 element No :", fI(e.EID, 8), " has a side of zero length G",
                           std::to_string(k + 1), "-G", std::to_string(n + 1)));
      // w and S2 may still hold an earlier element's values; clearing them keeps this early return
      // from passing those on.
      e.AREA = 0.0;
      ZEROR(w.KE, 576);
      ZEROR(w.ME, 576);
      ZEROR(S2.AINC, 27 * 4);
      ZEROR(S2.BPT, 6 * 28 * 18);
      return;
    }
  }
  SH2INT(e.EID, e.T, e.RHO, e.NSM, e.AREA, g.NERR, g.GROUP[8], g.GROUP[9], e.ETYPE, w, S2);
}

void finish_shell2(Shell12Elem& e, ElGen& g, ShellWork& w, const ElSol& fl, ElRecs& r) {
  const int nn = e.NN;
  static Sh2Rcv rv;
  static Sh2Pts pt;
  static Sh2Dyn dv;
  static Sh2Buck1 b1;
  static Sh2Buck2 b2;
  // Static because r receives pointers to these records. The next call overwrites them, so they
  // must be used before the next element.
  static Rec rcvs, rcvs2, rcvd, buck, buck2;
  if (fl.RCVS) {
    COPYR(w.TSIG, rv.TSIG, 36);
    COPYR(TEPS, rv.TEPS, 36);
    COPYR(w.DMID, rv.DMID, 36);
    COPYR(w.MROT, rv.MROT, 8);
    std::copy(e.LAB, e.LAB + 4, rv.G);
    if (nn == 3) rv.G[3] = 0;
    rv.NN = nn, rv.EID = e.EID, rv.MID = e.MID, rv.LID = e.LID > 0 ? e.LID : 0, rv.ETYPE = e.ETYPE;
    rv.GSIDE = e.GSIDE, rv.MTYPE = e.MTYPE, rv.T = e.T, rv.ZOFFS = e.ZOFFS, rv.VOL = e.AREA * e.T, rv.RESERVED = 0.0;
    build_shell2_recovery(rcvs, rv);
    pt.NN = nn;
    if (nn == 3) {
      COPYR(w.db(10), pt.BPT, 8 * 6 * 18);
    } else {
      COPYR(w.XL, pt.XL, 4);
      COPYR(w.YL, pt.YL, 4);
      COPYR(S2.AINC, pt.AINC, 108);
      COPYR(w.TNOD, pt.TNOD, 72);
    }
    build_shell2_points(rcvs2, pt);
    r.RCVS = &rcvs, r.RCVS2 = &rcvs2;
  }
  if (fl.RCVD) {
    dv.N = 6 * nn;
    // Six rows by 6 nn columns: 108 values for a triangle, 144 for a quadrilateral.
    COPYR(nn == 3 ? w.db(10) : S2.bpt(10), dv.BPT10, 6 * 6 * nn);
    COPYR(w.DMID, dv.DMID, 36);
    dv.GSIDE = e.GSIDE, dv.T = e.T, dv.ZOFFS = e.ZOFFS;
    build_shell2_dynamic_recovery(rcvd, dv);
    r.RCVD = &rcvd;
  }
  if (fl.BUCK) {
    b1.NN = nn;
    COPYR(w.TNOD, b1.TNOD, 18 * nn);
    build_shell2_buckling_axes(buck, b1);
    b2.NN = nn;
    if (nn == 3) {
      // Determinant of the triangle's mapping, twice its area: an area of 0.5 gives 1.0.
      b2.DET = 2.0 * e.AREA;
      COPYR(w.GW, b2.BWT, 216);
      COPYR(w.GU, b2.GXT, 36);
      COPYR(w.GV, b2.GYT, 36);
    } else {
      COPYR(w.XL, b2.XL, 4);
      COPYR(w.YL, b2.YL, 4);
      COPYR(S2.AINC, b2.AINC, 108);
    }
    build_shell2_buckling_field(buck2, b2);
    r.BUCK = &buck, r.BUCK2 = &buck2;
  }
}

constexpr Shell12Type SHELL2 = {7, "SHELL2", "GEN07", "S H E L L 2    E L E M E N T S", form_shell2, finish_shell2};

}  // namespace

void GEN07(const ShellTabs& a) { generate_shell12(SHELL2, a); }

}  // namespace zek
