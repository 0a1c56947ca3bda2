/*
 * Recovers the end loads of each bar and passes them to the listing, the universal file, the
 * element post file, the panel post-processing and the buckling step. barEndForces gives the loads
 * at the element ends, FE, and the matrix F of the recovery record carries them to the grid points
 * as FG. The group's settings choose the table and which of the two sets it shows. The other
 * outputs use FE, except the panel post-processing, which is given FG together with the matrix Q.
 */
#include "results/line/STRES11.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/BEAMREC.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "results/line/LINERES.h"

namespace zek {

namespace {

// Fields of the section values of the recovery record.
enum { S_LE, S_L, S_A, S_AS1, S_AS2, S_J, S_I2, S_I1, S_PTS, S_E = 16, S_ALPHA };

constexpr double BIG = 9999999.99;

// Column headings of the data-recovery options 1 to 5.
std::vector<std::string> columns(int opt) {
  switch (opt) {
    case 1:
      return {"", "",
              cat(fX(6), "ELEMENT", fX(9), "BEND-MOMENT END-A", fX(12), "BEND-MOMENT END-B", fX(16), "- SHEAR -",
                  fX(16), "AXIAL"),
              cat(fX(8), "ID.", fX(1), fX(8), "PLANE 1", fX(7), "PLANE 2", fX(8), "PLANE 1", fX(7), "PLANE 2", fX(8),
                  "PLANE 1", fX(7), "PLANE 2", fX(10), "FORCE", fX(8), "TORQUE"),
              ""};
    case 2:
    case 3: {
      const char* plane = opt == 2 ? "PLANE 1" : "PLANE 2";
      return {"", "", cat(fX(6), "ELEMENT", fX(9), "BEND-MOMENT ", plane, fX(8), "-SHEAR-", fX(9), "AXIAL"),
              cat(fX(8), "ID.", fX(11), "END-A", fX(9), "END-B", fX(8), plane, fX(9), "FORCE"), ""};
    }
    case 4:
      return {"", "", cat(fX(11), "Elem", fX(4), "Loc", fX(7), "X-comp", fX(7), "Y-comp", fX(7), "Z-comp", fX(8), "Total"),
              ""};
    default:
      return {"", "", cat(fX(11), "Elem", fX(2), "Loc", fX(8), "Sig-C", fX(8), "Sig-D", fX(8), "Sig-E", fX(8), "Sig-F"),
              ""};
  }
}

// The titles, with the tag of the load location; the first-page underline
// of a transient run keeps its length of 36.
NRTab heading(const StrCall& c, const char* tag, int opt) {
  NRTab t = stress_heading("BAR", c, columns(opt), StrTitle{22, 17, 22, 16, tag});
  if (CTL.SOL == 5) t.first[1] = cat(fX(22), std::string(36, '-'));
  return t;
}

// The internal-load line of options 1 to 3.
void loadLine(const NRTab& tab, int opt, int32_t eid, const double* F) {
  double ss = 0.0;
  for (int k = 0; k < 12; ++k) ss += F[k] * F[k];
  // The test takes the norm of all twelve loads, which is never below the largest of them, so one
  // large load switches the line to exponent form even if that load is not listed.
  const bool expo = CTL.FORMAT == 1 || std::sqrt(ss) > BIG;
  // Loads acting on the two ends have opposite signs for the same internal load, hence the sign
  // changes. End loads -100, -1, -2, -3, 4, -5 at A and their negatives at B give moments 5, 4, 5,
  // 4, shears 1 and 2, axial force 100 and torque 3.
  const double mA1 = -F[5], mA2 = F[4], mB1 = F[11], mB2 = -F[10];
  const double sh1 = (F[7] - F[1]) / 2.0, sh2 = (F[8] - F[2]) / 2.0, ax = (F[6] - F[0]) / 2.0, tq = F[9];
  std::vector<double> v;
  if (opt == 1) v = {mA1, mA2, mB1, mB2, sh1, sh2, ax, tq};
  if (opt == 2) v = {mA1, mB1, sh1, ax};
  if (opt == 3) v = {mA2, mB2, sh2, ax};
  tab.count();
  std::string l = cat(fX(2), fI(eid, 8), fX(2));
  // Values are taken in pairs, so each option's list must have an even length; options 1 to 3 have
  // 8, 4 and 4.
  for (size_t k = 0; k < v.size(); k += 2) {
    const std::string a = expo ? fPE(v[k], 13, 5) : fF(v[k], 13, 2);
    const std::string b = expo ? fPE(v[k + 1], 13, 5) : fF(v[k + 1], 13, 2);
    l += cat(fX(2), a, fX(1), b);
  }
  LSTLIN(l);
}

}  // namespace

// Stiffness times displacements gives the end loads; the element-load terms and the thermal force
// are then taken off. FQ holds 12 terms per basic load case, and LF scales each case with one
// factor per component, applied alike at both ends.
void barEndForces(const double* S, const double* u, const double* FQ, const double* LF, int nl, const double* H,
                  double P, double* FE) {
  MATVEC(S, u, FE, 12, 12);
  for (int k : {0, 6}) {
    double V[6] = {};
    for (int l = 0; l < nl; ++l)
      for (int i = 0; i < 6; ++i) V[i] += FQ[12 * l + k + i] * LF[6 * l + i];
    double W[6];
    // H holds one 6 x 6 matrix per end, that of END-B starting at entry 36. The terms must be
    // summed with their factors first, since the matrix mixes the components.
    MATVEC(H + 6 * k, V, W, 6, 6);
    for (int i = 0; i < 6; ++i) FE[k + i] -= W[i];
  }
  // Opposite signs at the two ends lower the axial force (FE[6] - FE[0])/2 by exactly P: a heated
  // bar with no displacements shows -P, compression.
  FE[0] += P;
  FE[6] -= P;
}

void STRES11(StrCall& c) {
  const StrSel sel(11);
  const int32_t* grp = MOD.EGRP[MOD.KGRP];
  // An option outside 1 to 5 falls back to 5, the stress table.
  const int opt = grp[4] >= 1 && grp[4] <= 5 ? grp[4] : 5;
  const bool atgrid = grp[5] == 1;
  const bool uf = CTL.UFOUT[7] == 1, endf = panel_post_requested(), buck = CTL.SOL == 3, expo = CTL.FORMAT == 1;
  const int nv = REQ.POSTOUT[8];
  const int nl = MOD.LCASE;
  const int64_t lcases = MOD.LCASES;
  NRTab tab;
  if (sel.any()) {
    tab = heading(c, atgrid ? " (G)" : " (E)", opt);
    tab.start();
  }
  if (uf) stress_uf_head("BAR STRESSES ", c);

  static BarRcv r;
  // The two work slices are kept apart: W[0] takes the load terms of the recovery record, W[1] the
  // end-force record of all cases.
  double* fq = c.W[0];
  const int nel = grp[3];
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    double u[MAXDOF];
    if (elementDisplacements(c, 12, u) != 12 || !read_bar_recovery(r, fq, nl)) damaged_record(UNIT_RECOVER);
    const double* s = r.SEC;
    double FE[12], FG[12];
    // The thermal force is E times ALPHA times temperature times area: 70000, 2e-5, 50 and 2 give
    // 140.
    barEndForces(r.S, u, fq, c.LF, nl, r.H, s[S_E] * s[S_ALPHA] * caseTemperature(c) * s[S_A], FE);
    MATVEC(r.F, FE, FG, 12, 12);
    // This choice reaches only the load tables of options 1 to 4; the stresses below are computed
    // from FE.
    const double* FOUT = atgrid ? FG : FE;

    if (sel.any() && sel.take(c, r.EID)) {
      if (opt <= 3) {
        loadLine(tab, opt, r.EID, FOUT);
      } else if (opt == 4) {
        lineForceRows(tab, r.EID, FOUT, expo);
      } else {
        double sig[8];
        linePointStresses(FE, s[S_A], s[S_I1], s[S_I2], s + S_PTS, sig);
        lineStressRows(tab, r.EID, sig, expo, nullptr);
      }
    }
    if (uf) lineUfRecord(r.EID, FE, s[S_A], s[S_AS1], s[S_AS2], r.T6);
    if (nv > 0 && post_row_selected(c, r.EID)) lineElsRow(r.EID, FE, s[S_A], c.PE[c.K - 1], nv);
    if (endf) {
      double* W = c.W[1];
      int m = 0;
      // The record covers all cases, so it is read first and only this case's twelve values are
      // replaced, case 2 from W[12] on; writing without the read would lose the other cases.
      if (!read_end_forces(c.K, m, W, lcases) || m != 12) damaged_record(UNIT_ENDF);
      COPYR(FG, W + 12 * (c.C - 1), 12);
      // The order element length, grid distance, area is the one line_post_frame expects when it
      // reads the record.
      const double sec[3] = {s[S_LE], s[S_L], s[S_A]};
      write_end_force_record(c.K, 12, W, lcases, r.NA, r.NB, r.EID, sec, r.Q);
    }
    if (buck) lineBucklingLoad(FE);
  }
  if (uf) uf_end();
}

}  // namespace zek
