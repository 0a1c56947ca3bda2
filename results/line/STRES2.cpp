/*
 * Recovers the twelve end forces of each beam once, in beamEndForces, and lets the listing, the
 * universal file, the post row, the end-force record and the buckling load all draw on that one
 * vector. The element counter and the recovery records must advance together, one per beam, so a
 * beam is read whether or not it is selected for output. The rating against the section's limits
 * is worked out here for the listing only.
 */
#include "results/line/STRES2.h"

#include <algorithm>
#include <cmath>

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
enum { S_L, S_AX, S_AY, S_AZ, S_J, S_IY, S_IZ, S_CL, S_PTS, S_E = 16, S_ALPHA, S_ST, S_SC, S_SS };

}  // namespace

void beamEndForces(const double* R, const double* u, const double* FEF, const double* LF, int nl, const double* LAM,
                   double P, double* F) {
  MATVEC(R, u, F, 12, 12);
  // For each end the line loads are scaled and summed first and turned afterwards, forces and
  // moments separately, since LAM acts on three components at a time.
  for (int k : {0, 6}) {
    double W[6] = {};
    for (int b = 0; b < nl; ++b)
      for (int n = 0; n < 6; ++n) W[n] += FEF[12 * b + k + n] * LF[6 * b + n];
    double E[6];
    MATVEC(LAM, W, E, 3, 3);
    MATVEC(LAM, W + 3, E + 3, 3, 3);
    for (int n = 0; n < 6; ++n) F[k + n] -= E[n];
  }
  // The thermal pair is equal and opposite, so it adds no net axial load. With E 7.0E4, alpha
  // 2.0E-5, a difference of 50 and area 100, P is 7000: added at end A, taken off at end B.
  F[0] += P;
  F[6] -= P;
}

void STRES2(StrCall& c) {
  const StrSel sel(2);
  const bool uf = CTL.UFOUT[7] == 1, endf = panel_post_requested(), buck = CTL.SOL == 3, expo = CTL.FORMAT > 0;
  const bool forces = MOD.EGRP[MOD.KGRP][4] == 1;
  const int nv = REQ.POSTOUT[8];
  const int nl = MOD.LCASE;
  const int64_t lcases = MOD.LCASES;
  NRTab tab;
  if (sel.any()) {
    const std::string cols =
        forces ? cat(fX(11), "Elem", fX(4), "Loc", fX(7), "X-comp", fX(7), "Y-comp", fX(7), "Z-comp", fX(8), "Total")
               : cat(fX(11), "Elem", fX(2), "Loc", fX(8), "Sig-C", fX(8), "Sig-D", fX(8), "Sig-E", fX(8), "Sig-F");
    tab = stress_heading("BEAM", c, {"", "", cols, ""}, StrTitle{25, 19, 24, 18});
    tab.start();
  }
  if (uf) stress_uf_head("BEAM STRESSES", c);

  static BeamRcv r;
  double* fef = c.W[0];
  const int nel = MOD.EGRP[MOD.KGRP][3];
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    double u[MAXDOF];
    if (elementDisplacements(c, 12, u) != 12 || !read_beam_recovery(r, fef, nl)) damaged_record(UNIT_RECOVER);
    const double* s = r.SEC;
    double F[12];
    beamEndForces(r.S, u, fef, c.LF, nl, r.LAM, s[S_E] * s[S_ALPHA] * caseTemperature(c) * s[S_AX], F);

    if (sel.any() && sel.take(c, r.EID)) {
      if (forces) {
        lineForceRows(tab, r.EID, F, expo);
      } else {
        double sig[8];
        linePointStresses(F, s[S_AX], s[S_IZ], s[S_IY], s + S_PTS, sig);
        char marks[2];
        for (int h = 0; h < 2; ++h) {
          // q is the largest ratio over four points: positive stresses against S_ST, negative ones
          // against S_SC, a zero limit dropping out. With limits 200 and 100, stresses of 120 and
          // -90 give 0.6 and 0.9, so an S_CL of 0.8 sets the star; an S_CL of zero turns the mark
          // off.
          double q = 0.0;
          for (int p = 0; p < 4; ++p) {
            const double v = sig[4 * h + p];
            if (s[S_ST] != 0.0) q = std::max(q, v / std::abs(s[S_ST]));
            if (s[S_SC] != 0.0) q = std::max(q, -v / std::abs(s[S_SC]));
          }
          marks[h] = s[S_CL] != 0.0 && std::abs(s[S_CL]) < q ? '*' : ' ';
        }
        lineStressRows(tab, r.EID, sig, expo, marks);
      }
    }
    if (uf) lineUfRecord(r.EID, F, s[S_AX], s[S_AY], s[S_AZ], r.T6);
    if (nv > 0 && post_row_selected(c, r.EID)) lineElsRow(r.EID, F, s[S_AX], c.PE[c.K - 1], nv);
    if (endf) {
      double* W = c.W[1];
      int m = 0;
      if (!read_end_forces(c.K, m, W, lcases) || m != 12) damaged_record(UNIT_ENDF);
      // Only the column chosen by c.C, counted from 1, is replaced; the other columns go back as
      // they were read.
      COPYR(F, W + 12 * (c.C - 1), 12);
      const double sec[3] = {s[S_L], s[S_L], s[S_AX]};
      write_end_force_record(c.K, 12, W, lcases, r.NA, r.NB, r.EID, sec);
    }
    if (buck) lineBucklingLoad(F);
  }
  if (uf) uf_end();
}

}  // namespace zek
