/*
 * Recovers the results of one group of type 7 shell elements, reading two records per element from
 * the recovery unit. Strains come from strain matrices times the element displacements, and
 * forces, layer stresses and strain margins follow from them. STRES7 drives the loop and keeps the
 * current element in one static Sh2Result, which STNOD7 and STUNV7 read, so its strains, layer
 * stresses, angle and energy must be filled before the call that uses them. The universal-file
 * writer is stepped through its modes in order: clear, corners, layers, staging, and the final
 * datasets once after the last element.
 */
#include "results/shell/STRES7.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/shell/SH2INT.h"
#include "results/line/ELENER.h"
#include "results/line/STROUT.h"
#include "results/shell/STRES15.h"
#include "results/shell/STRES6.h"
#include "results/shell/STUNV3.h"

namespace zek {

namespace {

// Natural coordinates of the centre, the edge middles and the corners
// (points 10..18).
constexpr double PXI[9] = {0, 0, 1, 0, -1, -1, 1, 1, -1};
constexpr double PETA[9] = {0, -1, 0, 1, 0, -1, -1, 1, 1};

std::string stressValue(double v, bool expo) { return expo ? fPE(v, 12, 4) : fF(v, 12, 2); }
// The fixed form prints strains in units of 1E-6 (1.0E-4 appears as 100), while the exponent form
// prints them unscaled; the column heads in STHEAD7 make the same distinction.
std::string strainValue(double v, bool expo) { return expo ? fPE(v, 13, 3) : fF(v * 1.0e6, 13, 0); }

// The strain rows of a quadrilateral, rebuilt from its corners and
// condensation factors, in grid components into B(6, 28, point): the Gauss
// points 1..NG^2 (DETJ of each), the centre and up to point LAST the edge
// middles.
void quadrilateral_rows(const Sh2Result& m, int incop, int ng, int last, double* B, double* detj) {
  // The work area is static, so the function is not reentrant; nothing in it is meant to outlive
  // the call.
  static Sh2Work w;
  const Sh2Pts& q = m.P;
  SH2SHP(q.XL, q.YL, w.BQ4, w.CQ4, w.L2Q, w.SCQ, w.PQ);
  std::fill(B, B + 6 * 28 * SH2PTS, 0.0);
  const GaussRule& g = shell2_gauss_rule(ng);
  const int32_t eid = m.R.EID;
  const int et = m.R.ETYPE;
  int nerr = 0;
  for (int i = 0; i < g.n; ++i)
    for (int j = 0; j < g.n; ++j) {
      // The inner index runs along xi, so xi varies fastest: with ng = 2, i = 1 and j = 0 give
      // point 3 at (x[0], x[1]). The corner fit and the buckling loads rely on this numbering.
      const int p = i * g.n + j + 1;
      SH2JAC(g.x[j], g.x[i], p, eid, 2, incop, et, CTL.SOL, nerr, q.XL, q.YL, detj[p - 1], w.PQ, B, w.NQ, nullptr,
             nullptr);
    }
  for (int p = 10; p <= last; ++p) {
    // The Jacobian determinant is dropped here because only the Gauss points carry an area weight
    // in the corner fit.
    double dj = 0.0;
    SH2JAC(PXI[p - 10], PETA[p - 10], p, eid, 2, incop, et, CTL.SOL, nerr, q.XL, q.YL, dj, w.PQ, B, w.NQ, nullptr,
           nullptr);
  }
  const bool condense = incop == 1 && et < 3;
  for (int p = 1; p <= last; ++p)
    if (p <= g.n * g.n || p >= 10) shell2_point_to_grid(B + 6 * 28 * (p - 1), q.AINC, q.TNOD, condense);
}

}  // namespace

void STHEAD7(int OUTTYP, int LOC, int PAGEKIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP) {
  const std::string what = "SHELL2 ELEMENTS - ";
  std::string title = SOL == 5 ? cat(what, "Time :", fPE(TSTEP, 12, 5)) : cat(what, "L.case :", fI(CASEID, 8));
  int indent = SOL == 5 ? 25 : 26;
  // The suffix is 11 characters long; taking 6 off the indent keeps the title roughly centred.
  if (PAGEKIND != 1) title += " (continue)", indent -= 6;
  LSTLIN(cat(fX(indent), title));
  LSTLIN(cat(fX(indent), std::string(title.size(), '-')));
  LSTLIN("");
  LSTLIN("");
  // Location option 4 lists corners, whose rows carry a grid label instead of a point name, so the
  // location columns get other heads.
  const bool nodes = LOC == 4;
  const std::string ploc = cat(fX(6), "Elem", fX(2), "Type", fX(4), nodes ? cat("Node", fX(3), "Loc") : cat("Ploc", fX(2), "Vloc"));
  const std::string floc = cat(fX(9), "Elem", fX(3), "Type", nodes ? cat(fX(4), "Node") : cat(fX(5), "Loc"));
  std::string l;
  switch (OUTTYP) {
    case 3:
    case 4: l = cat(ploc, fX(8), "Smax", fX(8), "Smin", fX(8), "Tmax", fX(7), "Vm/Ts"); break;
    case 5: l = cat(floc, fX(7), "Nx/Mx", fX(7), "Ny/My", fX(5), "Nxy/Mxy", fX(8), "Vmis"); break;
    case 6: l = cat(floc, fX(8), "Nmax", fX(8), "Nmin", fX(6), "Nxymax", fX(8), "Vmis"); break;
    case 7: l = cat(floc, fX(8), "Mmax", fX(8), "Mmin", fX(6), "Mxymax", fX(8), "Vmis"); break;
    case 8: l = cat(floc, fX(3), "Nmax/Mmax", fX(3), "Nmin/Mmin", fX(3), "N/M-xymax", fX(8), "Vmis"); break;
    case 9:
    case 10:
      l = FORMAT == 0 ? cat(ploc, fX(4), "Epsx(E-6)", fX(4), "Epsy(E-6)", fX(3), "Epsxy(E-6)", fX(6), "M.S.")
                      : cat(ploc, fX(9), "Epsx", fX(9), "Epsy", fX(8), "Epsxy", fX(6), "M.S.");
      break;
    default: l = cat(ploc, fX(8), "Sigx", fX(8), "Sigy", fX(8), "Taxy", fX(7), "Vm/Ts"); break;
  }
  LSTLIN(l);
  LSTLIN("");
}

// The strains are first carried from the reference surface to the mid-surface with the signed
// offset zo(), then multiplied by the section matrix DMID. GEPS must already hold point p.
void shell2_forces(const Sh2Result& m, int p, double* F) {
  double g[6];
  shellMidSurface(m.geps(p), m.zo(), 6, g);
  shellSectionForces(m.R.DMID, 6, g, F);
}

void STNOD7(const StrCall& c, const Sh2Result& m, double THMAX, double MSMIN, int K, int MODE) {
  const Sh2Rcv& r = m.R;
  // Mode 2 is handled before the POSTOUT[7] test because the element row depends on POSTOUT[8]
  // alone.
  if (MODE == 2) {
    if (REQ.POSTOUT[8] <= 0) return;
    double F[6];
    shell2_forces(m, 10, F);
    homogeneous_element_row(r.EID, r.NN, F, r.T, m.reversed(), THMAX, MSMIN, c.PE[c.K - 1]);
    return;
  }
  if (REQ.POSTOUT[7] <= 0) return;
  if (MODE == 3) {
    composite_index(c.NC, c.NS, nodalRowOrStop(r.G[K - 1]), THMAX, MSMIN);
    return;
  }
  for (int k = 1; k <= r.NN; ++k) {
    const int64_t row = nodalRowOrStop(r.G[k - 1]);
    double F[6], v[3][6];
    // Corner k is point 14 + k, so a triangle uses points 15..17 and a quadrilateral 15..18.
    shell2_forces(m, 14 + k, F);
    // On a reversed element the first surface lies at -T/2: for T = 0.1 the heights are 0.05, 0,
    // -0.05 normally and -0.05, 0, 0.05 when reversed.
    const double z1 = m.reversed() ? -r.T / 2.0 : r.T / 2.0;
    const double zs[3] = {z1, 0.0, -z1};
    for (int q = 0; q < 3; ++q) {
      double s[3];
      shellSurfaceStress(F, r.T, 1.0, zs[q], s);
      // The three in-plane stresses are spread into a six-component vector with the shear in the
      // fourth place, the order TSIG is applied to.
      const double x[6] = {s[0], s[1], 0, s[2], 0, 0};
      MATVEC(r.TSIG, x, v[q], 6, 6);
    }
    add_nodal_contribution(c.NC, c.NS, row, v[0], v[1], v[2]);
  }
}

void STRES7(StrCall& c) {
  const int32_t* w = MOD.EGRP[MOD.KGRP];
  // Out-of-range control words fall back instead of stopping: the location is clamped to 1..4, a
  // Gauss order other than 3 becomes 2, and an output type outside 1..10 becomes 1.
  const int nel = w[3], forien = w[6], loc = std::clamp(w[7], 1, 4), incop = w[8], ng = w[9] == 3 ? 3 : 2;
  const int outtyp = w[5] >= 1 && w[5] <= 10 ? w[5] : 1;
  const PlyTables tb = read_ply_tables(c);
  const StrSel sel(7);
  int pagekind = 1;
  auto heading = [&] {
    STHEAD7(outtyp, loc, pagekind, CTL.FORMAT, CTL.SOL, c.ID, c.T);
    // After the first heading each later one is marked as a continuation.
    pagekind = 2;
  };
  if (sel.any()) {
    int line = 0;
    PAGEHD(0, line);
    heading();
  }
  const bool expoAll = CTL.FORMAT > 0;
  const bool forces = outtyp >= 5 && outtyp <= 8, strains = outtyp >= 9;
  const int nsurf = outtyp == 2 || outtyp == 4 || outtyp == 10 ? 3 : 1;
  int nlamel = 0;
  // Static storage keeps the previous element's values, so GEPS and SED are reset for each element
  // below.
  static Sh2Result m;
  static double B[6 * 28 * SH2PTS];
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    double u[24] = {};
    const int n = elementDisplacements(c, 24, u);
    Sh2Rcv& r = m.R;
    // The order of the tests matters: the recovery record is read and checked first, then the
    // points record that follows it. The displacement count must be six per node, 18 or 24.
    if (!read_shell2_recovery(r) || (r.NN != 3 && r.NN != 4) || n != 6 * r.NN || r.MTYPE < 1 || r.MTYPE > 3 ||
        r.ETYPE < 1 || r.ETYPE > 3 || !read_shell2_points(m.P) || m.P.NN != r.NN)
      damaged_record(UNIT_RECOVER);
    const bool laminate = r.MTYPE == 3;
    if (laminate && (r.LID < 1 || r.LID > tb.pc.NLAYS)) damaged_record(UNIT_RECOVER);
    const bool tri = r.NN == 3;
    const int32_t eid = r.EID;
    const bool print = sel.any() && sel.take(c, eid);
    const bool nodpst = REQ.POSTOUT[7] > 0 && INSET(c.SI, c.SM, c.LD, REQ.POSTSET[7], eid) != 0;
    const bool elspst = post_row_selected(c, eid);
    // Components 0..2 are strains and 3..5 curvatures. ETYPE 2 recovers only the strains, ETYPE 3
    // only the curvatures and ETYPE 1 both; what is left out stays zero.
    const int k0 = r.ETYPE == 3 ? 3 : 0, k1 = r.ETYPE == 2 ? 3 : 6;

    // Strains and curvatures at the points.
    std::fill(m.GEPS, m.GEPS + 6 * SH2PTS, 0.0);
    // Adds the matrix-displacement product column by column into GEPS, which must therefore be
    // cleared beforehand. Only the first n columns are used, although a quadrilateral's matrix has
    // room for 28.
    auto recover = [&](int p, const double* b, int ld) {
      double* ge = m.geps(p);
      for (int j = 0; j < n; ++j)
        if (u[j] != 0.0)
          for (int k = k0; k < k1; ++k) ge[k] += b[ld * j + k] * u[j];
    };
    if (tri) {
      // Each stored triangle matrix takes 6 x 18 = 108 values, starting with point 10.
      for (int p = 10; p <= 17; ++p) recover(p, m.P.BPT + 108 * (p - 10), 6);
    } else {
      double detj[9];
      // The edge middles are computed only when they are to be listed; otherwise points 11..14
      // keep zero strains, and nothing below prints or posts them.
      const int last = loc == 2 || loc == 3 ? 14 : 10;
      quadrilateral_rows(m, incop, ng, last, B, detj);
      for (int p = 1; p <= ng * ng; ++p) recover(p, B + 168 * (p - 1), 6);
      for (int p = 10; p <= last; ++p) recover(p, B + 168 * (p - 1), 6);
      // Corners: the least-squares bilinear fit over the Gauss points,
      // weighted by their share of the area.
      const GaussRule& g = shell2_gauss_rule(ng);
      double A[16] = {}, det = 0.0;
      for (int j = 0; j < ng; ++j)
        for (int i = 0; i < ng; ++i) {
          const double x = g.x[i], y = g.x[j], wt = detj[j * ng + i] * g.w[i] * g.w[j];
          const double phi[4] = {1.0, x, y, x * y};
          for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) A[4 * b + a] += wt * phi[a] * phi[b];
        }
      // The normal matrix depends only on geometry and weights, so it is factored once here and
      // each strain component is then solved with its own right-hand side. With four Gauss points
      // the four-term fit passes through them exactly; with nine it is a true least-squares fit.
      GAUSSR(A, nullptr, det, 4, 4, 1, 0);
      for (int k = k0; k < k1; ++k) {
        double rhs[4] = {};
        for (int j = 0; j < ng; ++j)
          for (int i = 0; i < ng; ++i) {
            const double x = g.x[i], y = g.x[j];
            const double f = detj[j * ng + i] * g.w[i] * g.w[j] * m.geps(j * ng + i + 1)[k];
            rhs[0] += f, rhs[1] += f * x, rhs[2] += f * y, rhs[3] += f * x * y;
          }
        GAUSSR(A, rhs, det, 4, 4, 0, 1);
        for (int q = 1; q <= 4; ++q) {
          // Corner q has index 4 + q in the coordinate tables: q = 1 gives (-1, -1), where the fit
          // is rhs[0] - rhs[1] - rhs[2] + rhs[3].
          const double x = PXI[4 + q], y = PETA[4 + q];
          m.geps(14 + q)[k] = rhs[0] + rhs[1] * x + rhs[2] * y + rhs[3] * x * y;
        }
      }
    }
    STUNV7(m, tb.LAYSIG, tb.LAYTH, tb.ldply, c, nel, nlamel, 0, 0, 0, 0.0, 0);
    // The corner values need the corner strains, so this step follows the fit, and it follows mode
    // 0, which would wipe them.
    STUNV7(m, tb.LAYSIG, tb.LAYTH, tb.ldply, c, nel, nlamel, 0, 0, 0, 0.0, 1);
    if (nodpst) STNOD7(c, m, 0.0, 5.0, 0, 1);

    // The code joins material, element behaviour, shape and axes: MTYPE 2 with ETYPE 1 on a
    // triangle gives "cst1" unless the force orientation overrides the last letter.
    std::string type(4, ' ');
    type[0] = "icl"[r.MTYPE - 1];
    type[1] = "smp"[r.ETYPE - 1];
    type[2] = tri ? 't' : 'q';
    type[3] = forces && forien == 1 ? 'x' : "x10"[r.MTYPE - 1];
    // Printed points and evaluated points.
    static constexpr int PR[4][2] = {{10, 10}, {11, 14}, {10, 14}, {15, 18}};
    // A triangle has three edge middles and three corners.
    const int pf = PR[loc - 1][0], pl = PR[loc - 1][1] - (tri && PR[loc - 1][1] > 10 ? 1 : 0);
    // The evaluated range may be wider than the printed one: laminates and nodal sums need the
    // corners, and the element row needs the centre. The flag "shown" keeps the extra points out
    // of the listing.
    int ef = pf, el = pl;
    if (laminate || REQ.POSTOUT[7] > 0) el = tri ? 17 : 18;
    if (REQ.POSTOUT[8] > 0 && ef > 10) ef = 10;
    const int nl = laminate ? tb.plies(r.LID) : 0;
    const int ns = laminate ? nl : nsurf;
    const double T = r.T, zo = m.zo(), side = m.reversed() ? -1.0 : 1.0;
    const double* frame = r.MROT + (r.MTYPE == 1 ? 0 : 4);
    int rows = 0;
    // The full row, with element number and type, is used for an element's first row and again
    // after a page break, so that no page starts with an unidentified row.
    auto put = [&](const std::string& full, const std::string& other, const std::string& second = {}) {
      int line = 0;
      PAGEHD(1, line);
      const bool page = line == 0;
      if (page) heading();
      LSTLIN(rows == 0 || page ? full : other);
      if (!second.empty()) LSTLIN(second);
      ++rows;
    };
    static const char* LAB[5] = {"cen", "i-j", "j-k", "k-l", "l-i"};
    for (int p = ef; p <= el; ++p) {
      if (tri && p == 14) continue;
      const std::string ploc = p < 15 ? cat(fX(5), LAB[p - 10]) : fI(r.G[p - 15], 8);
      const bool shown = print && p >= pf && p <= pl;
      const double* ge = m.geps(p);
      double e0[3], kk[3], er[3];
      shellAxesRotate(frame, true, ge, e0);
      shellAxesRotate(frame, true, ge + 3, kk);
      // This gives the mid-surface strain in the stress axes, from which the layer heights z are
      // measured.
      for (int i = 0; i < 3; ++i) er[i] = e0[i] + zo * kk[i];
      double thmax = 0.0, msmin = 5.0;
      for (int s = 1; s <= ns; ++s) {
        // For three surfaces s = 1, 2, 3 gives T/2, 0, -T/2; a laminate replaces this with the
        // ply's own height. The side factor then mirrors either one on a reversed element.
        double z = ns == 1 ? 0.0 : (2 - s) * T / 2.0;
        int64_t mi = r.MID;
        if (laminate) {
          const double* ply = tb.ply(r.LID, s);
          z = ply[PY_Z - 1];
          mi = static_cast<int64_t>(ply[PY_MAT - 1]);
          m.ANGLE = ply[PY_THETA - 1];
        }
        z *= side;
        double ez[3], pe[3];
        for (int i = 0; i < 3; ++i) ez[i] = er[i] + z * kk[i];
        if (laminate)
          ply_rotate(m.ANGLE, ez, pe);
        else
          std::copy(ez, ez + 3, pe);
        double sig[3], ms = 5.0, th = 0.0;
        int dir = 1;
        ply_response(material_column(tb.MAT, tb.pc.NMAT, mi), pe, 2, sig, ms, dir, th);
        double pr[4];
        // The shear is the third stress but the second argument here.
        warned_principal(sig[0], sig[2], sig[1], pr);
        const double vm = principal_von_mises(pr);
        thmax = std::max(thmax, th);
        msmin = std::min(msmin, ms);
        if (laminate && p >= 15) {
          // STUNV7 takes the layer's stresses and angle from m, so both must be set before this
          // call.
          std::copy(sig, sig + 3, m.SIG);
          STUNV7(m, tb.LAYSIG, tb.LAYTH, tb.ldply, c, nel, nlamel, nl, p - 14, s, th, 2);
        }
        // Skipping comes only after the extremes and the layer values are stored, since unprinted
        // points still feed the posted results.
        if (!shown || forces) continue;
        static const char* SURF[3] = {"top", "mid", "bot"};
        // The ply angle is cut to a whole number for the label, so 22.5 is shown as 22.
        const std::string vloc = laminate ? fI(static_cast<int64_t>(m.ANGLE), 3) : ns == 1 ? "mid" : SURF[s - 1];
        std::string vals;
        if (strains) {
          for (double x : pe) vals += strainValue(x, expoAll);
          vals += fF(ms, 10, 2);
        } else {
          const bool basic = outtyp <= 2;
          const double v[4] = {basic ? sig[0] : pr[0], basic ? sig[1] : pr[1], basic ? sig[2] : pr[2],
                               r.MTYPE == 1 ? vm : th};
          // One decision covers all four values, so a row never mixes fixed and exponent forms.
          const bool expo = expoAll || beyond_fixed(v, 4);
          for (double x : v) vals += stressValue(x, expo);
          vals += "  ";
        }
        // The blanks match the omitted columns: 16 for number and type, 27 when the location is
        // dropped too.
        put(cat(fX(2), fI(eid, 8), fX(2), type, ploc, fX(3), vloc, vals),
            s == 1 ? cat(fX(16), ploc, fX(3), vloc, vals) : cat(fX(27), vloc, vals));
      }
      // The centre's extremes are complete only after its layer loop.
      if (elspst && p == 10) STNOD7(c, m, thmax, msmin, 0, 2);
      if (nodpst && laminate && p >= 15) STNOD7(c, m, thmax, msmin, p - 14, 3);
      if (shown && forces) {
        double F[6], Fr[6], v[7];
        shell2_forces(m, p, F);
        // Forces turn into the second set of axes only for orientation 2 and a non-isotropic
        // material; isotropic elements keep the first set.
        const double* ff = r.MROT + (forien == 2 && r.MTYPE > 1 ? 4 : 0);
        shellAxesRotate(ff, false, F, Fr);
        shellAxesRotate(ff, false, F + 3, Fr + 3);
        const int nv = shell_force_values(Fr, outtyp, T, v);
        const bool expo = expoAll || beyond_fixed(v, nv);
        std::string vals, second;
        for (int i = 0; i < 4; ++i) vals += stressValue(v[i], expo);
        vals += "  ";
        // Seven values mean forces with their von Mises stress on the first line and three moments
        // on a second.
        if (nv == 7) {
          second = fX(28);
          for (int i = 4; i < 7; ++i) second += stressValue(v[i], expo);
        }
        put(cat(fX(5), fI(eid, 8), fX(3), type, ploc, vals), cat(fX(20), ploc, vals), second);
      }
    }
    m.SED = 0.0;
    if (CTL.UFOUT[9] == 1) {
      double en = 0.0;
      ELENER(c.U, en, element_word(c.IE, c.K, IE_REC1));
      // With a zero volume the total energy is stored undivided, which avoids a division by zero.
      m.SED = r.VOL != 0.0 ? en / r.VOL : en;
    }
    STUNV7(m, tb.LAYSIG, tb.LAYTH, tb.ldply, c, nel, nlamel, nl, 0, 0, 0.0, 3);
    if (CTL.SOL == 3)
      for (int p = tri ? 10 : 1; p <= (tri ? 10 : ng * ng); ++p) {
        double F[6];
        shell2_forces(m, p, F);
        // The membrane forces are stored as a full symmetric 2 x 2 matrix with reversed sign, so
        // the shear appears twice.
        const double f[4] = {-F[0], -F[2], -F[2], -F[1]};
        write_internal_load(f, 4);
      }
  }
  STUNV7(m, tb.LAYSIG, tb.LAYTH, tb.ldply, c, nel, nlamel, 0, 0, 0, 0.0, 4);
}

}  // namespace zek
