/*
 * Turns the displacements of a load case or time step into results for one group of shell
 * elements. For each element STRES6 reads a recovery record, applies its strain matrices to the
 * displacements and evaluates stresses at surfaces or plies; the shared element state then feeds
 * the listing, the unit forces, the post row and the universal-file staging. The order matters:
 * generalised strains come first, then the points through the thickness, which collect the
 * extremes, and only then the element row. STUNV6 is called in step, from clearing at each element
 * to the datasets after the last.
 */
#include "results/shell/STRES6.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/line/ELENER.h"
#include "results/line/STROUT.h"
#include "results/shell/STRES15.h"
#include "results/shell/STUNV3.h"

namespace zek {

namespace {

// Both forms are 12 wide, so a row that turns to exponents stays under its heading.
std::string stressValue(double v, bool expo) { return expo ? fPE(v, 12, 4) : fF(v, 12, 2); }
// The fixed form prints micro-strain (1.5E-4 as 150) and so has to go with the E-6 heading chosen
// for FORMAT 0.
std::string strainValue(double v, bool expo) { return expo ? fPE(v, 13, 3) : fF(v * 1.0e6, 13, 0); }

// The element's listing rows: counted one by one, the continuation heading
// first on a new page; FULL is used for the element's first row and the
// first row of a page.
struct Rows {
  int outtyp = 1;
  const StrCall* c = nullptr;
  int count = 0;
  // SECOND is written without a page check of its own, so a two-line force row counts as one row.
  void put(const std::string& full, const std::string& other, const std::string& second = {}) {
    int line = 0;
    PAGEHD(1, line);
    const bool page = line == 0;
    if (page) STHEAD6(outtyp, 2, CTL.FORMAT, CTL.SOL, c->ID, c->T);
    LSTLIN(count == 0 || page ? full : other);
    if (!second.empty()) LSTLIN(second);
    ++count;
  }
};

}  // namespace

void STHEAD6(int OUTTYP, int IFIRST, int FORMAT, int SOL, int32_t CASEID, double TSTEP) {
  const std::string what = "SHELL1 ELEMENTS - ";
  std::string title = SOL == 5 ? cat(what, "Time :", fPE(TSTEP, 12, 5)) : cat(what, "L.case :", fI(CASEID, 8));
  int indent = SOL == 5 ? 24 : 25;
  // The comma puts both changes under the if. Six blanks fewer for eleven characters more keep the
  // title roughly centred: 34 characters after 25 blanks, 45 after 19.
  if (IFIRST != 1) title += " (continue)", indent -= 6;
  LSTLIN(cat(fX(indent), title));
  LSTLIN(cat(fX(indent), std::string(title.size(), '-')));
  LSTLIN("");
  LSTLIN("");
  const std::string stress = cat(fX(8), "Elem", fX(3), "Type", fX(4), "Loc");
  const std::string force = cat(fX(10), "Elem", fX(3), "Type");
  const std::string strain = cat(fX(7), "Elem", fX(3), "Type", fX(4), "Loc");
  std::string l;
  switch (OUTTYP) {
    case 3:
    case 4: l = cat(stress, fX(8), "Smax", fX(8), "Smin", fX(8), "Tmax", fX(7), "Vm/Ts"); break;
    case 5: l = cat(force, fX(7), "Nx/Mx", fX(7), "Ny/My", fX(5), "Nxy/Mxy", fX(8), "Vmis"); break;
    case 6: l = cat(force, fX(8), "Nmax", fX(8), "Nmin", fX(6), "Nxymax", fX(8), "Vmis"); break;
    case 7: l = cat(force, fX(8), "Mmax", fX(8), "Mmin", fX(6), "Mxymax", fX(8), "Vmis"); break;
    case 8: l = cat(force, fX(3), "Nmax/Mmax", fX(3), "Nmin/Mmin", fX(3), "N/M-xymax", fX(8), "Vmis"); break;
    case 9:
    case 10:
      l = FORMAT == 0 ? cat(strain, fX(4), "Epsx(E-6)", fX(4), "Epsy(E-6)", fX(3), "Epsxy(E-6)", fX(6), "M.S.")
                      : cat(strain, fX(9), "Epsx", fX(9), "Epsy", fX(8), "Epsxy", fX(6), "M.S.");
      break;
    default: l = cat(stress, fX(8), "Sigx", fX(8), "Sigy", fX(8), "Taxy", fX(7), "Vm/Ts"); break;
  }
  LSTLIN(l);
  LSTLIN("");
}

// The strains are shifted by the side-signed offset before the section matrix of sub-triangle s is
// applied; forces and moments are then rotated as two separate triples.
void shell1_forces(const Sh1Result& m, int s, const double* frame, double* F) {
  double g[6], f[6];
  shellMidSurface(m.geps(s), m.zo(), 6, g);
  shellSectionForces(m.R.DMID + 36 * (s - 1), 6, g, f);
  if (!frame) {
    std::copy(f, f + 6, F);
    return;
  }
  shellAxesRotate(frame, false, f, F);
  shellAxesRotate(frame, false, f + 3, F + 3);
}

// V is filled completely, then only its first POSTOUT[8] columns go out. The last surface stress
// lands in V[23], so ELSCOL must be at least 24.
void homogeneous_element_row(int32_t eid, int nnode, const double* F, double T, bool reversed, double THMAX,
                             double MSMIN, double PRESS) {
  const int nv = std::clamp(REQ.POSTOUT[8], 0, ELSCOL);
  double V[ELSCOL] = {};
  std::copy(F, F + 6, V + 5);
  const double z1 = reversed ? -T / 2.0 : T / 2.0;
  const double zs[3] = {z1, 0.0, -z1};
  for (int k = 0; k < 3; ++k) {
    double* s = V + 15 + 3 * k;
    shellSurfaceStress(F, T, 1.0, zs[k], s);
    V[0] = std::max(V[0], plane_von_mises(s));
  }
  double p[4];
  // The middle surface starts at V[15 + 3]; the shear goes in as the second argument, between the
  // two direct stresses.
  layeredPrincipal(V[18], V[20], V[19], false, p);
  V[13] = p[0], V[14] = p[1];
  V[1] = THMAX, V[2] = MSMIN, V[3] = T, V[4] = PRESS;
  ELSROW(eid, nnode, V, nv);
}

// Forces are rotated with each sub-triangle's own cosines before the equal-weight mean: ex of 1,
// 2, 3 and 4E-4 gives the force of 2.5E-4. THMAX and MSMIN must already cover all points.
void STELS6(const Sh1Result& m, double PRESS) {
  double F[6] = {};
  const int ns = m.R.NSUB;
  for (int s = 1; s <= ns; ++s) {
    double f[6];
    shell1_forces(m, s, m.dirc(s), f);
    for (int i = 0; i < 6; ++i) F[i] += f[i] / ns;
  }
  homogeneous_element_row(m.R.EID, m.nnode(), F, m.R.T, m.reversed(), m.THMAX, m.MSMIN, PRESS);
}

// V needs room for seven values. V[3] comes from the membrane forces for every type, also where
// type 7 lists moments.
int shell_force_values(const double* F, int OUTTYP, double T, double* V) {
  double pn[4], pm[4];
  warned_principal(F[0], F[2], F[1], pn);
  warned_principal(F[3], F[5], F[4], pm);
  int nv = 4;
  if (OUTTYP == 5)
    V[0] = F[0], V[1] = F[1], V[2] = F[2], V[4] = F[3], V[5] = F[4], V[6] = F[5], nv = 7;
  else if (OUTTYP == 7)
    V[0] = pm[0], V[1] = pm[1], V[2] = pm[2];
  else
    V[0] = pn[0], V[1] = pn[1], V[2] = pn[2];
  if (OUTTYP == 8) V[4] = pm[0], V[5] = pm[1], V[6] = pm[2], nv = 7;
  V[3] = T != 0.0 ? principal_von_mises(pn) / T : 0.0;
  return nv;
}

void STRES6(StrCall& c) {
  const int32_t* w = MOD.EGRP[MOD.KGRP];
  const int nel = w[3], forien = w[6];
  const int outtyp = w[5] >= 1 && w[5] <= 10 ? w[5] : 1;
  const PlyTables tb = read_ply_tables(c);
  double *LAYSIG = tb.LAYSIG, *LAYTH = tb.LAYTH;
  const int ldply = tb.ldply;
  const StrSel sel(6);
  if (sel.any()) {
    int line = 0;
    PAGEHD(0, line);
    STHEAD6(outtyp, 1, CTL.FORMAT, CTL.SOL, c.ID, c.T);
  }
  const bool expoAll = CTL.FORMAT > 0;
  const bool forces = outtyp >= 5 && outtyp <= 8;
  const bool strains = outtyp >= 9;
  int nlamel = 0;
  // Static, so values survive from one element and call to the next; whatever is accumulated has
  // to be reset per element.
  static Sh1Result m;
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    double u[24] = {};
    m.N = elementDisplacements(c, 24, u);
    Sh1Rcv& r = m.R;
    // The DOF count must match the sub-triangles, since the strain matrices are stepped by 6 * N;
    // the type ranges also protect the letter lookups below.
    if (!read_shell1_recovery(r) || m.N != (r.NSUB == 4 ? 24 : 18) || r.MTYPE < 1 || r.MTYPE > 3 ||
        r.ETYPE < 1 || r.ETYPE > 3)
      damaged_record(UNIT_RECOVER);
    const bool laminate = r.MTYPE == 3;
    if (laminate && (r.LID < 1 || r.LID > tb.pc.NLAYS)) damaged_record(UNIT_RECOVER);
    const int32_t eid = r.EID;
    const bool print = sel.any() && sel.take(c, eid);
    const bool elspst = post_row_selected(c, eid);

    std::fill(m.GEPS, m.GEPS + 24, 0.0);
    STUNV6(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, 0, 0, 0, 0.0, 0);
    const int nl = laminate ? tb.plies(r.LID) : 0;
    const int npt = laminate ? nl : (outtyp == 2 || outtyp == 4 || outtyp == 10) ? 3 : 1;
    // Strains 0..2 are membrane, 3..5 curvature: ETYPE 2 keeps the first three, ETYPE 3 the last
    // three, and the others stay zero.
    const int k0 = r.ETYPE == 3 ? 3 : 0, k1 = r.ETYPE == 2 ? 3 : 6;
    m.THMAX = 0.0, m.MSMIN = 5.0;
    Rows rows{outtyp, &c};
    const double T = r.T, zo = m.zo(), side = m.reversed() ? -1.0 : 1.0;

    for (int s = 1; s <= r.NSUB; ++s) {
      const double* rm = r.EPSM + 6 * m.N * (s - 1);
      double* ge = m.geps(s);
      // Column j of the 6 by N matrix holds the strains of a unit displacement j, so zero
      // displacements can be skipped.
      for (int j = 0; j < m.N; ++j)
        if (u[j] != 0.0)
          for (int k = k0; k < k1; ++k) ge[k] += rm[6 * j + k] * u[j];
      STUNV6(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, s, 0, 0, 0.0, 1);

      // Sub-triangle, material kind, element kind and axes mark: "Aisx" is the first sub-triangle
      // with MTYPE 1 and ETYPE 1.
      std::string type(4, ' ');
      type[0] = "ABCD"[s - 1];
      type[1] = "icl"[r.MTYPE - 1];
      type[2] = "smp"[r.ETYPE - 1];
      type[3] = forces && forien == 1 ? 'x' : "x10"[r.MTYPE - 1];

      // Strains in the element axes (isotropic) or the material or
      // reference axes, at the mid-surface.
      const double* frame = m.dirc(s) + (r.MTYPE == 1 ? 0 : 4);
      double e0[3], kk[3], er[3];
      shellAxesRotate(frame, true, ge, e0);
      shellAxesRotate(frame, true, ge + 3, kk);
      for (int i = 0; i < 3; ++i) er[i] = e0[i] + zo * kk[i];

      for (int p = 1; p <= npt; ++p) {
        // Points run from the top down: T = 0.1 gives 0.05, 0 and -0.05. A laminate replaces z by
        // the ply's own height.
        double z = npt == 1 ? 0.0 : (2 - p) * T / 2.0;
        int64_t mi = r.MID;
        double ez[3], pe[3];
        if (laminate) {
          const double* ply = tb.ply(r.LID, p);
          z = ply[PY_Z - 1];
          mi = static_cast<int64_t>(ply[PY_MAT - 1]);
          m.ANGLE = ply[PY_THETA - 1];
        }
        // On a reversed element "top" is therefore taken at -T/2, and plies are mirrored too.
        z *= side;
        for (int i = 0; i < 3; ++i) ez[i] = er[i] + z * kk[i];
        if (laminate)
          ply_rotate(m.ANGLE, ez, pe);
        else
          std::copy(ez, ez + 3, pe);
        double sig[3], ms = 5.0, th = 0.0;
        int dir = 1;
        ply_response(material_column(tb.MAT, tb.pc.NMAT, mi), pe, 2, sig, ms, dir, th);
        double pr[4];
        warned_principal(sig[0], sig[2], sig[1], pr);
        const double vm = principal_von_mises(pr);
        m.THMAX = std::max(m.THMAX, th);
        m.MSMIN = std::min(m.MSMIN, ms);
        if (laminate) {
          std::copy(sig, sig + 3, m.SIG);
          // Points into the record in m, so it holds only until the next record is read.
          m.FRAME = frame;
          STUNV6(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, s, nl, p, th, 2);
        }
        // Leave only here: the extremes and ply staging above are needed for elements that are not
        // listed as well.
        if (!print || forces) continue;
        static const char* SURF[3] = {"top", "mid", "bot"};
        // The ply angle is cut toward zero, so -45.7 shows as -45.
        const std::string loc = laminate ? fI(static_cast<int64_t>(m.ANGLE), 3) : npt == 1 ? "mid" : SURF[p - 1];
        const std::string lead = cat(type, fX(4), loc);
        std::string vals;
        int ind = 0;
        if (strains) {
          for (double x : pe) vals += strainValue(x, expoAll);
          vals += fF(ms, 10, 2);
          ind = 3;
        } else {
          const double v[4] = {outtyp <= 2 ? sig[0] : pr[0], outtyp <= 2 ? sig[1] : pr[1],
                               outtyp <= 2 ? sig[2] : pr[2], r.MTYPE == 1 ? vm : th};
          // Decided per row: one value too large for the fixed form turns the whole row to
          // exponents, not its neighbours.
          const bool expo = expoAll || beyond_fixed(v, 4);
          for (double x : v) vals += stressValue(x, expo);
          vals += cat(fX(2), " ");
          ind = 4;
        }
        // Later rows blank what is not repeated: the lead starts after 8 + 3 columns, the location
        // 8 further on.
        rows.put(cat(fX(ind), fI(eid, 8), fX(3), lead, vals),
                 p == 1 ? cat(fX(ind + 11), lead, vals) : cat(fX(ind + 19), loc, vals));
      }

      if (print && forces) {
        // The second set of cosines applies only for FORIEN 2 and a MTYPE above 1; otherwise the
        // element axes are used.
        const double* ff = m.dirc(s) + (forien == 2 && r.MTYPE > 1 ? 4 : 0);
        double F[6], v[7];
        shell1_forces(m, s, ff, F);
        const int nv = shell_force_values(F, outtyp, T, v);
        const bool expo = expoAll || beyond_fixed(v, nv);
        std::string vals, second;
        for (int i = 0; i < 4; ++i) vals += stressValue(v[i], expo);
        vals += cat(fX(2), " ");
        if (nv == 7) {
          second = fX(21);
          for (int i = 4; i < 7; ++i) second += stressValue(v[i], expo);
        }
        rows.put(cat(fX(6), fI(eid, 8), fX(3), type, vals), cat(fX(17), type, vals), second);
      }
    }
    if (elspst) STELS6(m, c.PE[c.K - 1]);
    // Cleared first so that no density is left from the previous element; with zero volume the
    // energy itself is stored.
    m.SED = 0.0;
    if (CTL.UFOUT[9] == 1) {
      double en = 0.0;
      ELENER(c.U, en, element_word(c.IE, c.K, IE_REC1));
      m.SED = r.VOL != 0.0 ? en / r.VOL : en;
    }
    STUNV6(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, 0, nl, 0, 0.0, 3);
  }
  // Outside the loop, so a group without elements still gets its dataset frames.
  STUNV6(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, 0, 0, 0, 0.0, 4);
}

}  // namespace zek
