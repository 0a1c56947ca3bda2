/*
 * Recovers the axial force and torque of each rod from the displacements, takes off the thermal
 * part, and hands the same corrected values to the outputs that are switched on. The recovery file
 * is read in step with the elements, so a record is read even for a rod that no output selects.
 * The running element row C.K picks the freedom record, the temperature and the end-force record,
 * and must advance once per rod.
 */
#include "results/line/STRES1.h"

#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "results/line/STROUT.h"

namespace zek {

// An allowable of zero gives the ratio 0, so that check drops out. The signs of sig decide between
// tension and compression: sig -50 with st 100 and sc 40 gives r1 = -0.5 and r2 = 1.25, so option
// 0 returns at least 1.25.
double rod_rating(int IOPT, double sig, double tau, double st, double sc, double ss) {
  const double r1 = st != 0.0 ? sig / std::abs(st) : 0.0;
  const double r2 = sc != 0.0 ? -sig / std::abs(sc) : 0.0;
  const double r3 = ss != 0.0 ? std::abs(tau / ss) : 0.0;
  switch (IOPT) {
    case 1: return r1;
    case 2: return r2;
    case 3: return r3;
    default: {
      // The generator refuses other options; the largest ratio otherwise.
      double r = r1;
      if (r2 > r) r = r2;
      if (r3 > r) r = r3;
      return r;
    }
  }
}

void STRES1(StrCall& c) {
  const StrSel sel(1);
  const bool uf = CTL.UFOUT[7] == 1, endf = panel_post_requested(), buck = CTL.SOL == 3;
  const int nv = REQ.POSTOUT[8];
  const int64_t lcases = MOD.LCASES;
  NRTab tab;
  if (sel.any()) {
    tab = stress_heading("ROD", c, {"", "", cat(fX(14), "Elem", fX(8), "Force", fX(7), "Torque", fX(10), "Sig", fX(10), "Tau"), ""});
    tab.start();
  }
  if (uf) stress_uf_head("ROD STRESSES", c);

  const int nel = MOD.EGRP[MOD.KGRP][3];
  RodRcv r;
  int32_t eq[MAXDOF], dof[MAXDOF];
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    int n = 0;
    if (!read_dof_record(element_word(c.IE, c.K, IE_REC2), MAXDOF, n, eq, dof)) damaged_record(UNIT_DOFS);
    if (!read_rod_recovery(r)) damaged_record(UNIT_RECOVER);
    n = std::min(n, 12);

    double F[2] = {0.0, 0.0};
    for (int i = 0; i < n; ++i) {
      // Equation numbers start at 1 and their sign is ignored here, so -7 reads U[6]; 0 has no
      // entry in U and adds nothing.
      if (eq[i] == 0) continue;
      const double u = c.U[std::abs(eq[i]) - 1];
      F[0] += r.R[2 * i] * u;
      F[1] += r.R[2 * i + 1] * u;
    }
    double sig = r.A > 0.0 ? F[0] / r.A : 0.0;
    const double tau = r.J > 0.0 ? r.C * F[1] / r.J : 0.0;
    // NOTEMP marks an element without a temperature, which then gets no thermal correction.
    const double dt = c.TE[c.K - 1] == NOTEMP ? 0.0 : c.TE[c.K - 1];
    const double th = r.E * r.ALPHA * dt;
    // Force and stress are corrected together and before any output. With E 70000, ALPHA 2e-5, dt
    // 50 and area 2, th is 70, so the force drops by 140 and the stress by 70.
    F[0] -= th * r.A;
    sig -= th;

    if (sel.any() && sel.take(c, r.EID)) {
      const double rating = rod_rating(r.FAILOP, sig, tau, r.ST, r.SC, r.SS);
      // A CRIT of zero switches the mark off; otherwise the rating must exceed its magnitude, not
      // just reach it.
      const char* mark = r.CRIT != 0.0 && std::abs(r.CRIT) < rating ? "*" : " ";
      const double v[4] = {F[0], F[1], sig, tau};
      bool expo = CTL.FORMAT > 0;
      // One value too large for the fixed form puts the whole line in exponent form.
      for (double x : v) expo = expo || std::abs(x) > 9999999.99;
      tab.count();
      std::string l = cat(fX(10), fI(r.EID, 8));
      for (double x : v) l += value_text(x, expo);
      LSTLIN(cat(l, " ", mark));
    }
    if (uf) {
      double V[6];
      for (int k = 0; k < 6; ++k) V[k] = r.T6[k] * sig;  // T times (Sig, 0, 0, 0, 0, 0)
      TXTWR(UNIT_UF, cat(fI(r.EID, 10), fI(1, 10), fI(2, 10), fI(6, 10)));
      std::string l;
      for (int k : {0, 3, 1, 5, 4, 2}) l += fPE(V[k], 13, 5);
      TXTWR(UNIT_UF, l);
      TXTWR(UNIT_UF, l);
    }
    if (nv > 0 && post_row_selected(c, r.EID)) {
      double V[ELSCOL] = {};
      V[0] = sig, V[3] = r.A;
      // Force, torque and stress are constant along a rod, so each is repeated over its columns;
      // those not set stay zero.
      for (int k : {5, 6, 7}) V[k] = F[0];
      for (int k : {8, 9, 10}) V[k] = F[1];
      for (int k : {11, 12, 13, 14, 18, 19, 20}) V[k] = sig;
      ELSROW(r.EID, SHAPE_BAR, V, std::min(nv, ELSCOL));
    }
    if (endf) {
      double* W = c.W[0];
      int m = 0;
      // The record holds the pairs of all cases, so it is read, only this case's pair is replaced,
      // and it is written back. Case 2 goes to W[2] and W[3].
      if (!read_end_forces(c.K, m, W, lcases) || m != 2) damaged_record(UNIT_ENDF);
      W[2 * (c.C - 1)] = -F[0];
      W[2 * (c.C - 1) + 1] = F[0];
      const double sec[3] = {r.L, r.L, r.A};
      write_end_force_record(c.K, 2, W, lcases, r.N1, r.N2, r.EID, sec);
    }
    if (buck) write_rod_internal_load(-F[0]);
  }
  if (uf) uf_end();
}

}  // namespace zek
