/*
 * Computes the stresses of each solid at 15 points from its displacements, extrapolates them to
 * the corners and feeds the universal file, the nodal sums, the post-file row and the listing. The
 * array S of 23 columns links the steps: the centre, up to six face middles, eight places for
 * integration points, then up to eight corners. STRES4 fills columns 1 to 15, SOLEXT the corners,
 * and SOLPRN reduces one column to its principal values. Universal-file values are staged per
 * element on a scratch file during the element loop and written as datasets after it.
 */
#include "results/line/STRES4.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EIGRS.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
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

constexpr double G = 0.5773502691896, A = 0.1666666666667, B = 0.6666666666667;
constexpr double WED_PT[6][3] = {{A, A, -G}, {B, A, -G}, {A, B, -G}, {A, A, G}, {B, A, G}, {A, B, G}};
constexpr double WED_CN[6][3] = {{0, 0, -1}, {1, 0, -1}, {0, 1, -1}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
constexpr double HEX_PT[8][3] = {{-G, -G, -G}, {G, -G, -G}, {-G, G, -G}, {G, G, -G},
                                 {-G, -G, G},  {G, -G, G},  {-G, G, G},  {G, G, G}};
// The corners go round each face, while HEX_PT runs its first coordinate fastest: index 2 is (1,
// 1) here but (-G, G) there, so the two tables must not be paired by index.
constexpr double HEX_CN[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                 {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
const char* const LABELS[3][7] = {{"Cen", "Z-p", "Y-p", "X+p", "X-p", "", ""},
                                  {"Cen", "Z-p", "Z+p", "Y-p", "X+p", "X-p", ""},
                                  {"Cen", "Z-p", "Z+p", "Y-p", "X+p", "Y+p", "X-p"}};

void wedge_basis(const double* p, double* b) {
  b[0] = 1, b[1] = p[0], b[2] = p[1], b[3] = p[2], b[4] = p[0] * p[2], b[5] = p[1] * p[2];
}
// Seven terms against eight points: the triple product is left out, so the hexahedron's fit is a
// least-squares one, not an interpolation.
void hex_basis(const double* p, double* b) {
  b[0] = 1, b[1] = p[0], b[2] = p[1], b[3] = p[2], b[4] = p[0] * p[1], b[5] = p[0] * p[2], b[6] = p[1] * p[2];
}

// The factorised normal matrix of the wedge fit (exact point coordinates).
const double* wedge_normal() {
  static double N[36];
  static bool done = false;
  if (!done) {
    ZEROR(N, 36);
    // Sums of basis products over the six points. For example, p[0] takes 1/6, 2/3 and 1/6 on both
    // layers, which gives the sum 2 and the sum of squares 1. The second block carries the factor
    // G squared = 1/3, so its 6 becomes 2; products between the blocks cancel between the layers
    // at -G and G.
    const double b1[3][3] = {{6, 2, 2}, {2, 1, 0.5}, {2, 0.5, 1}};
    const double b2[3][3] = {{2, 2.0 / 3, 2.0 / 3}, {2.0 / 3, 1.0 / 3, 1.0 / 6}, {2.0 / 3, 1.0 / 6, 1.0 / 3}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) N[6 * j + i] = b1[i][j], N[6 * (j + 3) + i + 3] = b2[i][j];
    // Factorises N in place; rhs is only a placeholder here, and SOLEXT solves with the kept
    // factor.
    double rhs[6] = {}, det = 0.0;
    GAUSSR(N, rhs, det, 6, 6, 1, 0);
    done = true;
  }
  return N;
}

// With iso 1 only the parity of opt counts, otherwise the options go in pairs: 3 gives ixb or cxb,
// 4 gives ixl or cxb.
std::string code(int iso, int opt) {
  if (iso == 1) return opt % 2 == 1 ? "ixb" : "ixl";
  return opt <= 2 ? "cxm" : opt <= 4 ? "cxb" : "cxl";
}

}  // namespace

void SOLEXT(int NCV, double* S) {
  double* corner = S + 6 * 15;
  if (NCV == 4) {
    for (int n = 0; n < 4; ++n) COPYR(S, corner + 6 * n, 6);
    return;
  }
  const double* pts = S + 6 * 7;
  if (NCV == 6) {
    // A factor of an earlier call is kept: the solve only reduces rhs.
    double* N = const_cast<double*>(wedge_normal());
    // One fit per stress component: c first gathers the basis-weighted point values, then becomes
    // the coefficients, which are evaluated at the corners.
    for (int i = 0; i < 6; ++i) {
      double c[6] = {}, b[6], det = 0.0;
      for (int k = 0; k < 6; ++k) {
        wedge_basis(WED_PT[k], b);
        for (int m = 0; m < 6; ++m) c[m] += pts[6 * k + i] * b[m];
      }
      GAUSSR(N, c, det, 6, 6, 0, 1);
      for (int n = 0; n < 6; ++n) {
        wedge_basis(WED_CN[n], b);
        corner[6 * n + i] = DOTP(c, b, 6);
      }
    }
    return;
  }
  // At the points -G and G the seven terms are orthogonal, so the normal matrix is diagonal and
  // needs no solve. These are the inverses of its entries: 8 for the constant, 8/3 for the linear
  // terms and 8/9 for the products.
  constexpr double f[7] = {0.125, 0.375, 0.375, 0.375, 1.125, 1.125, 1.125};
  for (int i = 0; i < 6; ++i) {
    double c[7] = {}, b[7];
    for (int k = 0; k < 8; ++k) {
      hex_basis(HEX_PT[k], b);
      for (int m = 0; m < 7; ++m) c[m] += pts[6 * k + i] * b[m];
    }
    for (int m = 0; m < 7; ++m) c[m] *= f[m];
    for (int n = 0; n < 8; ++n) {
      hex_basis(HEX_CN[n], b);
      corner[6 * n + i] = DOTP(c, b, 7);
    }
  }
}

Principal SOLPRN(const double* S) {
  Principal p;
  // EIGRS takes the upper triangle packed by columns: xx, xy, yy, zx, yz, zz.
  double a[6] = {S[0], S[3], S[1], S[5], S[4], S[2]}, d[3] = {}, z[9], wk[9];
  EIGRS(a, 3, 0, d, z, 3, wk, p.IER);
  p.S[0] = d[2], p.S[1] = d[1], p.S[2] = d[0];
  p.T[0] = (p.S[1] - p.S[2]) / 2, p.T[1] = (p.S[0] - p.S[2]) / 2, p.T[2] = (p.S[0] - p.S[1]) / 2;
  // Each T is half a principal difference, so this equals the usual von Mises formula: shears 25,
  // 50 and 25 give sqrt(2 x 3750) = 86.6.
  p.VM = std::sqrt(2.0 * (p.T[0] * p.T[0] + p.T[1] * p.T[1] + p.T[2] * p.T[2]));
  return p;
}

std::vector<std::string> STHEAD4(int LOC, int STYPE, int MODE, int SOL, int32_t ID, double T) {
  std::string h;
  int x = 0;
  if (SOL == 5) {
    h = cat("SOLID ELEMENTS - Time :", fPE(T, 12, 5));
    x = MODE == 1 ? 23 : 17;
  } else {
    h = cat("SOLID ELEMENTS - L.case :", fI(ID, 8));
    x = MODE == 1 ? 24 : 18;
  }
  // The suffix adds 11 characters and the indent above is 6 smaller, so the longer title stays
  // about centred.
  if (MODE != 1) h += " (continue)";
  std::string cols = LOC == 4 ? cat(fX(6), "Elem", fX(3), "Type", fX(5), "Node")
                              : cat(fX(6), "Elem", fX(3), "Type", fX(4), "Loc", fX(2));
  switch (STYPE) {
    case 2: cols += cat(fX(9), "Taxy", fX(9), "Tayz", fX(9), "Tazx", fX(9), "VMis"); break;
    case 3: cols += cat(fX(9), "Smax", fX(9), "Smed", fX(9), "Smin", fX(9), "VMis"); break;
    case 4: cols += cat(fX(9), "Tmax", fX(9), "Tmed", fX(9), "Tmin", fX(9), "VMis"); break;
    case 5: cols += cat(fX(4), "Sigx/Taxy", fX(4), "Sigy/Tayz", fX(4), "Sigz/Tazx", fX(9), "VMis"); break;
    case 6: cols += cat(fX(4), "Smax/Tmax", fX(4), "Smed/Tmed", fX(4), "Smin/Tmin", fX(9), "VMis"); break;
    default: cols += cat(fX(9), "Sigx", fX(9), "Sigy", fX(9), "Sigz", fX(9), "VMis"); break;
  }
  return {cat(fX(x), h), cat(fX(x), std::string(h.size(), '-')), "", "", cols, ""};
}

void STRES4(StrCall& c) {
  const int32_t* eg = MOD.EGRP[MOD.KGRP];
  const int nel = eg[3], loc = eg[4], stype = eg[5], sysopt = eg[6];
  const StrSel sel(4);
  const bool ufv = CTL.UFOUT[5] == 1, ufs = CTL.UFOUT[7] == 1, ufe = CTL.UFOUT[9] == 1, stage = ufv || ufs || ufe;
  const int nv = REQ.POSTOUT[8];
  const bool nodal = REQ.POSTOUT[7] > 0;
  const bool two = stype == 5 || stype == 6;
  NRTab tab;
  if (sel.any()) {
    tab.first = STHEAD4(loc, stype, 1, CTL.SOL, c.ID, c.T);
    tab.cont = STHEAD4(loc, stype, 2, CTL.SOL, c.ID, c.T);
    tab.start();
  }
  static SolRcv r;
  Rec st;
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    double u[MAXDOF];
    const int n = elementDisplacements(c, MAXDOF, u);
    if (!RCV04R(r)) damaged_record(UNIT_RECOVER);
    const int ncv = r.NCV;
    // Three displacements per corner; another count means that the DOF and recovery records do not
    // match.
    if (n != 3 * ncv) damaged_record(UNIT_RECOVER);
    const double te = c.TE[c.K - 1] == NOTEMP ? 0.0 : c.TE[c.K - 1];

    // Stresses at the 15 points, element axes; the corners after them.
    double S[6 * 23] = {};
    for (int k = 1; k <= 15; ++k) {
      double eps[6] = {};
      const double* bk = r.b(k);
      // The strain is built from the columns of b(k), one per displacement, so zero displacements
      // can be skipped. The thermal strain then comes off before D acts, and free expansion gives
      // no stress.
      for (int j = 0; j < n; ++j)
        if (u[j] != 0.0) VSADD(eps, bk + 6 * j, u[j], 6);
      for (int i = 0; i < 6; ++i) eps[i] -= r.ALPHA[i] * te;
      MATVEC(r.D, eps, S + 6 * (k - 1), 6, 6);
    }
    SOLEXT(ncv, S);
    auto warn = [](const Principal& p) {
      if (p.IER != 0) {
        CONLIN(cat(" WARNING : Eigvalues determination error IER =", fI(p.IER, 4)));
        CONLIN("");
      }
    };

    if (stage) {
      st.clear();
      st.i(r.EID).i(ncv);
      double vm[8], ufv6[48];
      for (int k = 0; k < ncv; ++k) {
        const double* sk = S + 6 * (15 + k);
        const Principal p = SOLPRN(sk);
        warn(p);
        vm[k] = p.VM;
        double y[6];
        MATVEC(r.TSG, sk, y, 6, 6);
        // The dataset order is xx, xy, yy, zx, yz, zz, whereas S holds xx, yy, zz, xy, yz, zx.
        const int order[6] = {0, 3, 1, 5, 4, 2};
        for (int i = 0; i < 6; ++i) ufv6[6 * k + i] = y[order[i]];
      }
      // Stored as 0 when the energy dataset is off, so the record keeps one layout for the reader
      // below. A zero volume leaves the energy undivided.
      double ed = 0.0;
      if (ufe) {
        ELENER(c.U, ed, element_word(c.IE, c.K, IE_REC1));
        if (r.VOL != 0.0) ed /= r.VOL;
      }
      st.R(vm, ncv).R(ufv6, 6 * ncv).r(ed);
      SEQWR(UNIT_SCRATCH, st);
    }
    if (nodal && INSET(c.SI, c.SM, c.LD, REQ.POSTSET[7], r.EID) != 0) {
      for (int k = 0; k < ncv; ++k) {
        const int64_t row = nodalRowOrStop(r.G[k]);
        double y[6];
        MATVEC(r.TSG, S + 6 * (15 + k), y, 6, 6);
        add_nodal_contribution(c.NC, c.NS, row, nullptr, y, nullptr);
      }
    }
    if (nv > 0 && post_row_selected(c, r.EID)) {
      double V[ELSCOL] = {};
      const Principal p = SOLPRN(S);
      warn(p);
      V[0] = p.VM;
      V[3] = sysopt;
      V[4] = c.PE[c.K - 1];
      MATVEC(r.TSO, S, V + 15, 6, 6);
      ELSROW(r.EID, ncv, V, std::min(nv, ELSCOL));
    }
    // Must stay after the other outputs, which follow their own selections and not the listing's.
    if (!sel.any() || !sel.take(c, r.EID)) continue;

    const int shape = ncv == 4 ? 0 : ncv == 6 ? 1 : 2;
    const int nface = ncv == 4 ? 4 : ncv == 6 ? 5 : 6;
    // The range starts empty, so a loc outside 1 to 4 prints no rows. For a hexahedron loc 2 gives
    // columns 2 to 7, loc 3 gives 1 to 7 and loc 4 gives 16 to 23.
    int first = 0, last = -1;
    if (loc == 1) first = last = 1;
    if (loc == 2) first = 2, last = 1 + nface;
    if (loc == 3) first = 1, last = 1 + nface;
    if (loc == 4) first = 16, last = 15 + ncv;
    const char letter = "TPH"[shape];
    const std::string sys = code(r.ISO, sysopt);
    for (int k = first; k <= last; ++k) {
      const double* sk = S + 6 * (k - 1);
      const Principal p = SOLPRN(sk);
      warn(p);
      double y[6];
      MATVEC(r.TSO, sk, y, 6, 6);
      // A von Mises stress of 90 with SALL 100 and CRIT 0.8 gets the star; a zero in either limit
      // turns the rating off.
      const char mark = r.SALL != 0.0 && r.CRIT != 0.0 && std::abs(p.VM / r.SALL) > std::abs(r.CRIT) ? '*' : ' ';
      bool page = tab.count();
      // When the first count turns no page, the second line is counted too before either is
      // written, so a page turn falls ahead of the pair and not inside it. Either turn makes the
      // row repeat the element number.
      if (two && !page) page = tab.count();
      double v1[4], v2[3] = {};
      switch (stype) {
        case 2: v1[0] = y[3], v1[1] = y[4], v1[2] = y[5]; break;
        case 3:
        case 6: v1[0] = p.S[0], v1[1] = p.S[1], v1[2] = p.S[2]; break;
        case 4: v1[0] = p.T[0], v1[1] = p.T[1], v1[2] = p.T[2]; break;
        default: v1[0] = y[0], v1[1] = y[1], v1[2] = y[2]; break;
      }
      v1[3] = p.VM;
      if (stype == 5) v2[0] = y[3], v2[1] = y[4], v2[2] = y[5];
      if (stype == 6) v2[0] = p.T[0], v2[1] = p.T[1], v2[2] = p.T[2];
      // One large value switches the whole entry, both lines of it, to the exponent form, so its
      // columns stay uniform.
      bool expo = CTL.FORMAT > 0;
      for (double v : v1) expo = expo || std::abs(v) > 9999999.99;
      if (two)
        for (double v : v2) expo = expo || std::abs(v) > 9999999.99;
      std::string vals;
      for (double v : v1) vals += value_text(v, expo);
      const bool full = k == first || page;
      std::string l;
      if (loc == 4) {
        const int32_t g = r.G[k - 16];
        l = full ? cat(fX(2), fI(r.EID, 8), fX(3), std::string(1, letter), sys, " ", fI(g, 8), vals)
                 : cat(fX(18), fI(g, 8), vals);
      } else {
        const std::string lab = LABELS[shape][k - 1];
        l = full ? cat(fX(2), fI(r.EID, 8), fX(3), std::string(1, letter), sys, fX(4), lab, fX(2), vals)
                 : cat(fX(21), lab, fX(2), vals);
      }
      LSTLIN(cat(l, " ", std::string(1, mark)));
      if (two) {
        // Each of the four row forms above puts 26 characters ahead of its values, so the second
        // line's values stand under the first's.
        std::string l2 = fX(26);
        for (double v : v2) l2 += value_text(v, expo);
        LSTLIN(l2);
      }
    }
  }

  // Universal-file datasets from the staging records.
  struct Set {
    bool on;
    int dataset;
    const char* title;
    int charac, specific, nvals;
  };
  // One staging pass serves up to three datasets, each rereading the scratch file from its start.
  // The von Mises set has six places per corner like the stresses, with the value in the first and
  // zeros in the rest.
  for (const Set& s : {Set{ufv, 57, "SOLID VON-MISES", 4, 0, 6}, Set{ufs, 57, "SOLID STRESSES", 4, 2, 6},
                       Set{ufe, 56, "SOLID STRAIN ENERGY DENSITY", 1, 13, 1}}) {
    if (!s.on) continue;
    stress_uf_head(s.title, c, s.dataset, {s.charac, s.specific, 2, s.nvals});
    UREWIND(UNIT_SCRATCH);
    RecIn in;
    for (int e = 0; e < nel; ++e) {
      if (!SEQRD(UNIT_SCRATCH, in)) damaged_record(UNIT_SCRATCH);
      const int32_t eid = in.i(), ncv = in.i();
      // Checked before the arrays are read, because vm and uf have room for eight corners only.
      if (ncv < 4 || ncv > 8) damaged_record(UNIT_SCRATCH);
      double vm[8], uf[48];
      in.R(vm, ncv);
      in.R(uf, 6 * ncv);
      const double ed = in.r();
      if (in.short_read) damaged_record(UNIT_SCRATCH);
      if (s.dataset == 56) {
        TXTWR(UNIT_UF, cat(fI(eid, 10), fI(1, 10)));
        TXTWR(UNIT_UF, fPE(ed, 13, 5));
        continue;
      }
      TXTWR(UNIT_UF, cat(fI(eid, 10), fI(1, 10), fI(ncv, 10), fI(6, 10)));
      for (int k = 0; k < ncv; ++k) {
        std::string l;
        for (int i = 0; i < 6; ++i) l += fPE(s.specific == 0 ? (i == 0 ? vm[k] : 0.0) : uf[6 * k + i], 13, 5);
        TXTWR(UNIT_UF, l);
      }
    }
    uf_end();
  }
}

}  // namespace zek
