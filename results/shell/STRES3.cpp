/*
 * Turns the displacements of one group of membrane elements into strains, ply stresses, margins
 * and section forces for the listing, the nodal sums and the post-processing output. Each
 * element's recovery record gives strains at up to 17 points, which then pass through a point loop
 * with a ply loop inside. One static MembResult carries the record, the strains and the running
 * extremes to the helpers, so the order of the steps matters. STUNV3 is called in four modes
 * around them: before the point loop, per laminate ply at grid points, after the loop, and after
 * the last element.
 */
#include "results/shell/STRES3.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/line/ELENER.h"
#include "results/line/STROUT.h"
#include "results/shell/PLYFAIL.h"
#include "results/shell/STRES15.h"
#include "results/shell/STUNV3.h"

namespace zek {

namespace {

const double PI = 2.0 * std::asin(1.0);
constexpr double G = 0.5773502691896;

// Natural coordinates of points 1..17.
constexpr double XI[17] = {0, 0, 1, 0, -1, -G, G, -G, G, -1, 1, 1, -1, 0, 1, 0, -1};
// Point 1 is the centre, 2..5 the edge middles, 6..9 the Gauss points and 10..13 the corners.
// Points 14..17 repeat the edge middles as places of possible mid-side grids.
constexpr double ETA[17] = {0, -1, 0, 1, 0, -G, -G, G, G, -1, -1, 1, 1, -1, 0, 1, 0};

// Both forms are 12 wide, so switching to exponents keeps the columns in place.
std::string value(double v, bool expo) { return expo ? fPE(v, 12, 4) : fF(v, 12, 2); }

// Stresses (x, y, xy) at point L from the membrane forces, 0 without a thickness.
void pointStress(const MembResult& m, int L, double* s) {
  double F[3];
  membraneForces(m, L, F);
  for (int i = 0; i < 3; ++i) s[i] = m.R.T != 0.0 ? F[i] / m.R.T : 0.0;
}

// Nodal sums of the element's stresses (STNOD3 mode 1).
void nodalStresses(const StrCall& c, const MembResult& m) {
  for (int L = 10; L <= 17; ++L) {
    // Grid labels start at point 10; a label of 0 or less marks a place without a grid.
    const int32_t lab = m.R.GLAB[L - 10];
    if (lab <= 0) continue;
    const int64_t row = nodalRowOrStop(lab);
    double s[3], v6[6];
    pointStress(m, L, s);
    // The tensor order is xx, yy, zz, xy, yz, zx, so the in-plane shear goes to the fourth place.
    const double x[6] = {s[0], s[1], 0.0, s[2], 0.0, 0.0};
    MATVEC(m.R.S6A, x, v6, 6, 6);
    // A membrane stress is constant through the thickness, so the same tensor is given three
    // times.
    add_nodal_contribution(c.NC, c.NS, row, v6, v6, v6);
  }
}

// The element row of the .ELS file (STNOD3 mode 2), at the centre.
void elementRow(const StrCall& c, const MembResult& m) {
  // The requested count is held within ELSCOL, the size of V.
  const int nv = std::clamp(REQ.POSTOUT[8], 0, ELSCOL);
  double V[ELSCOL] = {}, F[3], s[3], p[4];
  membraneForces(m, 1, F);
  pointStress(m, 1, s);
  V[0] = plane_von_mises(s);
  // THMAX and MSMIN hold the extremes of the point last worked on, so this row is right only
  // straight after the centre's ply loop.
  V[1] = m.THMAX, V[2] = m.MSMIN, V[3] = m.R.T, V[4] = c.PE[c.K - 1];
  V[5] = F[0], V[6] = F[1], V[7] = F[2];
  layeredPrincipal(s[0], s[2], s[1], false, p);
  V[13] = p[0], V[14] = p[1];
  for (int k = 0; k < 3; ++k) V[15 + 3 * k] = s[0], V[16 + 3 * k] = s[1], V[17 + 3 * k] = s[2];
  ELSROW(m.R.EID, m.R.NN == 3 ? SHAPE_TRI : SHAPE_QUAD, V, nv);
}

}  // namespace

// Forces are the first three rows of D6 times the strains less the thermal strains. STRES3 leaves
// strains 4..6 at zero, so there only the thermal part enters, through the coupling terms.
void membraneForces(const MembResult& m, int L, double* F) {
  const double* e = m.eps(L);
  double em[6];
  for (int i = 0; i < 6; ++i) em[i] = e[i] - m.ETH[i];
  for (int i = 0; i < 3; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += m.R.D6[6 * j + i] * em[j];
    F[i] = s;
  }
}

// MODE 1 writes the first title of a group, other modes the "(continue)" form. The rule is as long
// as its title: 24 characters of text and an 8-wide case number give 32, and " (continue)" makes
// it 43.
void STHEAD3(int OUTTYP, int PLANLOC, int MODE, int FORMAT, int SOL, int32_t CASEID, double TSTEP) {
  if (SOL == 1 || SOL == 3) {
    if (MODE == 1) {
      LSTLIN(cat(fX(26), "MEMB ELEMENTS - L.case :", fI(CASEID, 8)));
      LSTLIN(cat(fX(26), std::string(32, '-')));
    } else {
      LSTLIN(cat(fX(20), "MEMB ELEMENTS - L.case :", fI(CASEID, 8), " (continue)"));
      LSTLIN(cat(fX(20), std::string(43, '-')));
    }
    LSTLIN("");
    LSTLIN("");
  } else if (SOL == 5) {
    if (MODE == 1) {
      LSTLIN(cat(fX(25), "MEMB ELEMENTS - Time :", fPE(TSTEP, 12, 5)));
      LSTLIN(cat(fX(25), std::string(34, '-')));
    } else {
      LSTLIN(cat(fX(19), "MEMB ELEMENTS - Time :", fPE(TSTEP, 12, 5), " (continue)"));
      LSTLIN(cat(fX(19), std::string(45, '-')));
    }
    LSTLIN("");
    LSTLIN("");
  }
  const bool nodes = PLANLOC == 4;
  std::string l;
  // Types 5 and 6 have the force table; values outside 1..6 fall through to the plain stress
  // columns, like type 1.
  if (OUTTYP <= 4 || OUTTYP > 6) {
    l = cat(fX(6), "Elem", fX(2), "Type", fX(4), nodes ? "Node" : "Ploc", nodes ? fX(3) : fX(2),
            nodes ? "Loc" : "Vloc");
    if (OUTTYP == 2) {
      l += cat(fX(8), "Smax", fX(8), "Smin", fX(8), "Tmax", fX(7), "Vm/Ts");
    } else if (OUTTYP == 3) {
      l += FORMAT == 0 ? cat(fX(4), "Epsx(E-6)", fX(4), "Epsy(E-6)", fX(3), "Epsxy(E-6)", fX(6), "M.S.")
                       : cat(fX(9), "Epsx", fX(9), "Epsy", fX(8), "Epsxy", fX(6), "M.S.");
    } else if (OUTTYP == 4) {
      l += FORMAT == 0 ? cat(fX(4), "Emax(E-6)", fX(4), "Emin(E-6)", fX(2), "Exymax(E-6)", fX(6), "M.S.")
                       : cat(fX(9), "Emax", fX(9), "Emin", fX(7), "Exymax", fX(6), "M.S.");
    } else {
      l += cat(fX(8), "Sigx", fX(8), "Sigy", fX(8), "Taxy", fX(7), "Vm/Ts");
    }
  } else {
    l = cat(fX(9), "Elem", fX(3), "Type", nodes ? cat(fX(4), "Node") : cat(fX(5), "Loc"));
    l += OUTTYP == 5 ? cat(fX(10), "Nx", fX(10), "Ny", fX(9), "Nxy", fX(8), "Vmis")
                     : cat(fX(8), "Nmax", fX(8), "Nmin", fX(6), "Nxymax", fX(8), "Vmis");
  }
  LSTLIN(l);
  LSTLIN("");
}

void STRES3(StrCall& c) {
  const int32_t* w = MOD.EGRP[MOD.KGRP];
  // The clamp keeps planloc a valid row of the point table PR below.
  const int nel = w[3], outtyp = w[4], forien = w[5], planloc = std::clamp(w[6], 1, 4);
  const PlyTables tb = read_ply_tables(c);
  const PropCounts& pc = tb.pc;
  double *MAT = tb.MAT, *LAYTAB = tb.LAYTAB, *LAYSIG = tb.LAYSIG, *LAYTH = tb.LAYTH;
  const int32_t* LAYHDR = tb.LAYHDR;
  const int ldply = tb.ldply;
  int nlamel = 0;
  const StrSel sel(3);
  // The first heading sets this to 2, so later pages of the group carry the continued title.
  int hmode = 1;
  auto heading = [&] {
    STHEAD3(outtyp, planloc, hmode, CTL.FORMAT, CTL.SOL, c.ID, c.T);
    hmode = 2;
  };
  if (sel.any()) {
    int line = 0;
    PAGEHD(0, line);
    heading();
  }
  const bool fmt = CTL.FORMAT > 0;
  static MembResult m;
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    double u[MAXDOF] = {};
    const int n = elementDisplacements(c, MAXDOF, u);
    // A membrane has three DOFs per node, and BGRID is addressed with n. A count that differs from
    // 3 NN would misplace every column, so it is treated as a damaged record.
    if (!RCV03R(m.R) || 3 * m.R.NN != n) damaged_record(UNIT_RECOVER);
    const MembRcv& r = m.R;
    const int32_t eid = r.EID;
    const bool print = sel.any() && sel.take(c, eid);
    const bool nodpst = REQ.POSTOUT[7] > 0 && INSET(c.SI, c.SM, c.LD, REQ.POSTSET[7], eid) != 0;
    const bool elspst = post_row_selected(c, eid);
    const double tdiff = caseTemperature(c);
    for (int i = 0; i < 6; ++i) m.ETH[i] = r.ALPHA6[i] * tdiff;

    // Strains at the points.
    std::fill(m.EPS, m.EPS + 6 * 17, 0.0);
    auto recover = [&](int L) {
      const double* b = r.BGRID + 3 * n * (L - 1);
      double* s = m.eps(L);
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < 3; ++k) s[k] += b[3 * j + k] * u[j];
    };
    const bool tri = r.NN == 3;
    if (tri) {
      recover(1);
      // The triangle's strain is constant, so the centre value is copied to its three edges and
      // three corners.
      for (int L : {2, 3, 4, 10, 11, 12}) std::copy(m.eps(1), m.eps(1) + 3, m.eps(L));
    } else {
      for (int L = 6; L <= 9; ++L) recover(L);
      for (int k = 0; k < 3; ++k) {
        double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        for (int L = 6; L <= 9; ++L) {
          const double f = m.eps(L)[k], x = XI[L - 1], y = ETA[L - 1];
          // With Gauss coordinates of +-1/sqrt(3), the sum of x squared over the points is 4/3 and
          // that of (xy) squared 4/9, which gives the factors 3/4 and 9/4. For f = 1 + 2x, a0 = 1
          // and a1 = 0.75 * 2 * 4/3 = 2, so point 3 at x = 1 gets 3.
          a0 += 0.25 * f, a1 += 0.75 * f * x, a2 += 0.75 * f * y, a3 += 2.25 * f * x * y;
        }
        for (int L = 1; L <= 17; ++L) {
          if (L >= 6 && L <= 9) continue;
          const double x = XI[L - 1], y = ETA[L - 1];
          m.eps(L)[k] = a0 + a1 * x + a2 * y + a3 * x * y;
        }
      }
    }
    if (nodpst) nodalStresses(c, m);
    STUNV3(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, 0, 0, 0, nullptr, 0.0, 1);

    const int mt = r.MATKIND;
    std::string type = mt == 1 ? "i" : mt == 2 ? "c" : "l";
    type += "m";
    type += tri ? "t" : "q";
    const char byKind = mt == 1 ? 'x' : mt == 2 ? '1' : '0';
    // The last letter names the axes of the values: a laminated quadrilateral is "lmq0" in a
    // stress listing and "lmqx" for forces with forien 1.
    type += (outtyp == 5 || outtyp == 6) && forien == 1 ? 'x' : byKind;

    // Printed and computed points; a triangle has three edges.
    static constexpr int PR[4][2] = {{1, 1}, {2, 5}, {1, 5}, {10, 17}};
    int p1 = PR[planloc - 1][0], p2 = PR[planloc - 1][1];
    if (tri && p2 == 5) p2 = 4;
    int c1 = p1, c2 = p2;
    // The computed range can be wider than the printed one. With planloc 4 and element rows
    // requested, points 1..17 are worked through but only 10..17 are listed.
    if (REQ.POSTOUT[7] > 0 || CTL.UFOUT[11] == 1 || CTL.UFOUT[12] == 1 || CTL.UFOUT[13] == 1) c2 = 17;
    if (REQ.POSTOUT[8] > 0 && c1 > 1) c1 = 1;
    int rows = 0;
    auto row = [&](const std::string& full, const std::string& follow) {
      int line = 0;
      PAGEHD(1, line);
      bool newpage = false;
      if (line == 0) heading(), newpage = true;
      // The full form, with element number and type, is repeated at the top of a new page so that
      // no row stands there without its element.
      LSTLIN(rows == 0 || newpage ? full : follow);
      ++rows;
    };
    const int nl = mt == 3 && r.LAMIDX >= 1 ? LAYHDR[LHDWDS * (r.LAMIDX - 1) + 1] : 1;
    // ROT holds two frames of four cosines. Isotropic elements use the first, others the second
    // for their material axes; forces go to the second only when forien is 2.
    const double* frameSS = mt == 1 ? r.ROT : r.ROT + 4;
    const double* frameF = forien == 2 && mt > 1 ? r.ROT + 4 : r.ROT;
    int nodix = 0;
    for (int L = c1; L <= c2; ++L) {
      if (L >= 6 && L <= 9) continue;
      if (tri && (L == 5 || L >= 13)) continue;
      if (L >= 10 && r.GLAB[L - 10] <= 0) continue;
      // Counts only grids that exist, so it stays consecutive: with four corners and a single
      // mid-side grid at point 15, that grid is number 5.
      if (L >= 10) ++nodix;
      static const char* LAB[5] = {"     cen", "     i-j", "     j-k", "     k-l", "     l-i"};
      const std::string label = L >= 10 ? fI(r.GLAB[L - 10], 8) : tri && L == 4 ? "     k-i" : LAB[L - 1];
      const bool shown = print && L >= p1 && L <= p2;
      double X[3];
      shellAxesRotate(frameSS, true, m.eps(L), X);
      // Both extremes restart at each point; starting from 5 also caps the reported margin at 5.
      m.THMAX = 0.0, m.MSMIN = 5.0;
      for (int p = 1; p <= nl; ++p) {
        double Y[3];
        int64_t mi = r.MATIDX;
        double ang = 0.0;
        double P[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows, fibre from reference strains
        if (mt == 3) {
          const double* lr = LAYTAB + 4 * (pc.MAXLAY * (r.LAMIDX - 1) + (p - 1));
          mi = static_cast<int64_t>(lr[PY_MAT - 1]);
          ang = lr[PY_THETA - 1];
          const double cs = std::cos(ang * PI / 180.0), sn = std::sin(ang * PI / 180.0);
          // Engineering-strain rotation by rows. For a 90 degree ply cs = 0 and sn = 1, so Y =
          // (X[1], X[0], -X[2]): fibre and transverse strains change places.
          const double q[9] = {cs * cs, sn * sn, sn * cs, sn * sn, cs * cs, -sn * cs, -2 * sn * cs, 2 * sn * cs,
                               cs * cs - sn * sn};
          std::copy(q, q + 9, P);
        }
        for (int i = 0; i < 3; ++i) Y[i] = P[3 * i] * X[0] + P[3 * i + 1] * X[1] + P[3 * i + 2] * X[2];
        const double* mc = material_column(MAT, pc.NMAT, mi);
        // Stresses need the mechanical strain, so the free expansion along both ply axes is taken
        // off; shear has none. Y stays the total strain, which the strain listings use.
        const double em[3] = {Y[0] - mc[MW_A1 - 1] * tdiff, Y[1] - mc[MW_A2 - 1] * tdiff, Y[2]};
        double sig[3], ms = 5.0, th = 0.0;
        int mode = 1;
        ply_response(mc, em, 2, sig, ms, mode, th);
        m.THMAX = std::max(m.THMAX, th);
        m.MSMIN = std::min(m.MSMIN, ms);
        if (mt == 3 && L >= 10) {
          // Back to element axes: TE' (P' sig).
          const double pt[3] = {P[0] * sig[0] + P[3] * sig[1] + P[6] * sig[2],
                                P[1] * sig[0] + P[4] * sig[1] + P[7] * sig[2],
                                P[2] * sig[0] + P[5] * sig[1] + P[8] * sig[2]};
          const double a = frameSS[0], b = frameSS[1], cc = frameSS[2], d = frameSS[3];
          // Stresses go back with the transposes of the strain rotations, in reverse order: first
          // the ply angle, then the material frame.
          const double se[3] = {a * a * pt[0] + cc * cc * pt[1] + 2 * a * cc * pt[2],
                                b * b * pt[0] + d * d * pt[1] + 2 * b * d * pt[2],
                                a * b * pt[0] + cc * d * pt[1] + (a * d + b * cc) * pt[2]};
          STUNV3(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, nl, nodix, p, se, th, 2);
        }
        // Skipping comes only here, since unlisted points still feed the extremes and the output
        // above.
        if (!shown || outtyp == 5 || outtyp == 6) continue;
        const std::string angs = mt == 3 ? fI(static_cast<int>(ang), 3) : outtyp <= 2 ? "mid" : "cen";
        std::string vals;
        if (outtyp == 3 || outtyp == 4) {
          double v[3] = {Y[0], Y[1], Y[2]};
          // Y[2] is the engineering shear strain; the tensor component is half of it.
          if (outtyp == 4) {
            double q[4];
            layeredPrincipal(Y[0], Y[2] / 2.0, Y[1], false, q);
            v[0] = q[0], v[1] = q[1], v[2] = q[2];
          }
          for (double x : v) vals += fmt ? fPE(x, 13, 3) : fF(x * 1.0e6, 13, 0);
          vals += fF(ms, 10, 2);
        } else {
          double v[4] = {sig[0], sig[1], sig[2], 0.0};
          double q[4];
          layeredPrincipal(sig[0], sig[2], sig[1], false, q);
          if (outtyp == 2) v[0] = q[0], v[1] = q[1], v[2] = q[2];
          // The shared last column is von Mises stress for isotropic material and the failure
          // index th otherwise.
          v[3] = mt == 1 ? principal_von_mises(q) : th;
          // One value too large for the fixed form puts the whole row in exponents.
          const bool expo = fmt || beyond_fixed(v, 4);
          for (double x : v) vals += value(x, expo);
          vals += fX(2);
        }
        const std::string tail = cat(fX(3), angs, vals);
        // The first ply's row repeats the point label; later plies show just angle and values
        // unless a new page calls for the full form.
        if (p == 1)
          row(cat(fX(2), fI(eid, 8), fX(2), type, label, tail), cat(fX(16), label, tail));
        else
          row(cat(fX(2), fI(eid, 8), fX(2), type, label, tail), cat(fX(27), angs, vals));
      }
      if (elspst && L == 1) elementRow(c, m);
      if (nodpst && mt == 3 && L >= 10) composite_index(c.NC, c.NS, nodalRowOrStop(r.GLAB[L - 10]), m.THMAX, m.MSMIN);
      // Forces belong to the whole section, so they are listed once per point, outside the ply
      // loop.
      if (shown && (outtyp == 5 || outtyp == 6)) {
        double F[3], NF[3], q[4];
        membraneForces(m, L, F);
        shellAxesRotate(frameF, false, F, NF);
        layeredPrincipal(NF[0], NF[2], NF[1], false, q);
        double v[4] = {NF[0], NF[1], NF[2], 0.0};
        if (outtyp == 6) v[0] = q[0], v[1] = q[1], v[2] = q[2];
        const double vm = principal_von_mises(q);
        // Dividing by the thickness makes this column a stress beside the three forces; without a
        // thickness it is 0.
        v[3] = r.T != 0.0 ? vm / r.T : 0.0;
        const bool expo = fmt || beyond_fixed(v, 4);
        std::string vals;
        for (double x : v) vals += value(x, expo);
        vals += fX(2);
        row(cat(fX(5), fI(eid, 8), fX(3), type, label, vals), cat(fX(20), label, vals));
      }
    }
    m.SED = 0.0;
    if (CTL.UFOUT[9] == 1) {
      double en = 0.0;
      ELENER(c.U, en, c.IE[10 * (c.K - 1) + 4]);
      // Energy per volume, or the total energy when the record has no volume. It is set before the
      // mode 3 call, which receives m.
      m.SED = r.VOL != 0.0 ? en / r.VOL : en;
    }
    STUNV3(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, nl, 0, 0, nullptr, 0.0, 3);
  }
  // Stands outside the element loop, so it runs once per group, even for a group without elements.
  STUNV3(m, LAYSIG, LAYTH, ldply, c, nel, nlamel, 0, 0, 0, nullptr, 0.0, 4);
}

}  // namespace zek
