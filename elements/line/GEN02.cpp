#include "elements/line/GEN02.h"

#include <array>
#include <cmath>
#include <string>

#include "common/BEAMREC.h"
#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "deck/CRDTAB.h"
#include "elements/line/BEAMQLOR.h"
#include "elements/line/ELMSET.h"
#include "model/MASSCG.h"

namespace zek {

// ---------------------------------------------------------------------------
// Section matrices and end releases, shared with BAR.

namespace {

inline double& at(double* a, int i, int j) { return a[12 * (j - 1) + (i - 1)]; }

// a(i,j) = a(j,i) = v
void sym(double* a, int i, int j, double v) { at(a, i, j) = at(a, j, i) = v; }

}  // namespace

void BMSTIF(const BmSec& s, double L, double* K) {
  ZEROR(K, 144);
  const double E = s.E, G = s.G, L2 = L * L;
  // Half the usual shear parameters 12 E I / (G As L^2).
  const double a1 = s.AS1 != 0.0 ? 6.0 * E * s.I1 / (G * s.AS1 * L2) : 0.0;
  const double a2 = s.AS2 != 0.0 ? 6.0 * E * s.I2 / (G * s.AS2 * L2) : 0.0;
  const double b1 = E * s.I1 / (L2 * (1.0 + 2.0 * a1));
  const double b2 = E * s.I2 / (L2 * (1.0 + 2.0 * a2));
  const double ea = E * s.A / L, gj = G * s.J / L;
  sym(K, 1, 1, ea), sym(K, 7, 7, ea), sym(K, 1, 7, -ea);
  sym(K, 4, 4, gj), sym(K, 10, 10, gj), sym(K, 4, 10, -gj);
  sym(K, 2, 2, 12.0 * b1 / L), sym(K, 8, 8, 12.0 * b1 / L), sym(K, 2, 8, -12.0 * b1 / L);
  sym(K, 3, 3, 12.0 * b2 / L), sym(K, 9, 9, 12.0 * b2 / L), sym(K, 3, 9, -12.0 * b2 / L);
  const double k66 = 4.0 * b1 * L * (1.0 + 0.5 * a1), k55 = 4.0 * b2 * L * (1.0 + 0.5 * a2);
  sym(K, 6, 6, k66), sym(K, 12, 12, k66), sym(K, 5, 5, k55), sym(K, 11, 11, k55);
  sym(K, 2, 6, 6.0 * b1), sym(K, 2, 12, 6.0 * b1), sym(K, 6, 8, -6.0 * b1), sym(K, 8, 12, -6.0 * b1);
  sym(K, 3, 5, -6.0 * b2), sym(K, 3, 11, -6.0 * b2), sym(K, 5, 9, 6.0 * b2), sym(K, 9, 11, 6.0 * b2);
  sym(K, 6, 12, k66 * (1.0 - a1) / (a1 + 2.0));
  sym(K, 5, 11, k55 * (1.0 - a2) / (a2 + 2.0));
}

void BMMASS(const BmSec& s, double L, double grav, double* M) {
  ZEROR(M, 144);
  const double m = (s.RHO * s.A + s.NSM) * L / grav;
  const double r1 = s.I1 / s.A, r2 = s.I2 / s.A, L2 = L * L, j = s.J / s.A;
  auto put = [&](int i, int k, double v) { sym(M, i, k, m * v); };
  put(1, 1, 1.0 / 3.0), put(7, 7, 1.0 / 3.0), put(1, 7, 1.0 / 6.0);
  put(2, 2, 13.0 / 35.0 + 6.0 * r1 / (5.0 * L2)), put(8, 8, 13.0 / 35.0 + 6.0 * r1 / (5.0 * L2));
  put(3, 3, 13.0 / 35.0 + 6.0 * r2 / (5.0 * L2)), put(9, 9, 13.0 / 35.0 + 6.0 * r2 / (5.0 * L2));
  put(4, 4, j / 3.0), put(10, 10, j / 3.0), put(4, 10, j / 6.0);
  put(5, 5, L2 / 105.0 + 2.0 * r2 / 15.0), put(11, 11, L2 / 105.0 + 2.0 * r2 / 15.0);
  put(6, 6, L2 / 105.0 + 2.0 * r1 / 15.0), put(12, 12, L2 / 105.0 + 2.0 * r1 / 15.0);
  put(2, 6, 11.0 * L / 210.0 + r1 / (10.0 * L)), put(8, 12, -(11.0 * L / 210.0 + r1 / (10.0 * L)));
  put(3, 5, -(11.0 * L / 210.0 + r2 / (10.0 * L))), put(9, 11, 11.0 * L / 210.0 + r2 / (10.0 * L));
  put(2, 8, 9.0 / 70.0 - 6.0 * r1 / (5.0 * L2)), put(3, 9, 9.0 / 70.0 - 6.0 * r2 / (5.0 * L2));
  put(2, 12, r1 / (10.0 * L) - 13.0 * L / 420.0), put(6, 8, 13.0 * L / 420.0 - r1 / (10.0 * L));
  put(3, 11, 13.0 * L / 420.0 - r2 / (10.0 * L)), put(5, 9, r2 / (10.0 * L) - 13.0 * L / 420.0);
  put(5, 11, -L2 / 140.0 - r2 / 30.0), put(6, 12, -L2 / 140.0 - r1 / 30.0);
}

bool PINFLG(int32_t flag, int end, PinCon& p) {
  if (flag < 0 || flag > 99999999) return false;
  // The digits left to right, as the flag is written.
  const std::string d = std::to_string(flag);
  bool seen[7] = {};
  for (char ch : d) {
    const int c = ch - '0';
    if (c < 1 || c > 6) continue;
    if (seen[c]) return false;
    seen[c] = true;
  }
  for (char ch : d) {
    const int c = ch - '0';
    if (c >= 1 && c <= 6) p.REL[p.NR++] = 6 * (end - 1) + c;
  }
  return true;
}

void PINCON(double* K, PinCon& p) {
  double* C = p.C;
  ZEROR(C, 144);
  const int nr = p.NR;
  if (nr == 0) {
    for (int i = 1; i <= 12; ++i) at(C, i, i) = 1.0;
    return;
  }
  if (nr >= 12) {
    ZEROR(K, 144);
    return;
  }
  // Released DOFs first, in release order, then the kept ones in order.
  int n[13] = {};
  bool rel[13] = {};
  for (int k = 0; k < nr; ++k) {
    n[p.REL[k]] = k + 1;
    rel[p.REL[k]] = true;
  }
  int next = nr;
  for (int i = 1; i <= 12; ++i)
    if (!rel[i]) n[i] = ++next;
  double kr[144];
  for (int j = 1; j <= 12; ++j)
    for (int i = 1; i <= 12; ++i) at(kr, n[i], n[j]) = at(K, i, j);
  bool elim[13] = {};
  for (int k = 1; k <= nr; ++k) {
    const double piv = at(kr, k, k);
    if (!(piv > 0.0)) continue;
    elim[k] = true;
    for (int c = k + 1; c <= 12; ++c) {
      at(kr, k, c) /= piv;
      const double f = at(kr, k, c);
      for (int r = k + 1; r <= 12; ++r) at(kr, r, c) -= f * at(kr, r, k);
    }
  }
  ZEROR(K, 144);
  for (int j = 1; j <= 12; ++j) {
    if (rel[j]) continue;
    for (int i = 1; i <= 12; ++i)
      if (!rel[i]) at(K, i, j) = at(kr, n[i], n[j]);
  }
  // Back substitution of the eliminated rows: each released DOF in terms of
  // the kept ones, in the permuted numbering.
  double cp[144] = {};
  for (int q = nr + 1; q <= 12; ++q) at(cp, q, q) = 1.0;
  for (int k = nr; k >= 1; --k) {
    if (!elim[k]) continue;
    for (int q = nr + 1; q <= 12; ++q) {
      double s = 0.0;
      for (int c = k + 1; c <= 12; ++c) s += at(kr, k, c) * at(cp, c, q);
      at(cp, k, q) = -s;
    }
  }
  for (int j = 1; j <= 12; ++j) {
    if (rel[j]) continue;
    for (int i = 1; i <= 12; ++i) at(C, i, j) = at(cp, n[i], n[j]);
  }
}

void PINMAT(const double* C, double* A) {
  double r[144] = {}, w[12];
  BTDB(A, C, r, w, 1.0, 12, 12, 12, 12, 12);
  COPYR(r, A, 144);
}

void PINVEC(const double* C, double* f) {
  double r[12];
  for (int j = 1; j <= 12; ++j) r[j - 1] = DOTP(C + 12 * (j - 1), f, 12);
  COPYR(r, f, 12);
}

void ELERR2(ElGen& g, std::string_view l1, std::string_view l2) {
  ++g.NERR;
  ERRLIN(l1);
  BOTHLN(l2);
  if (CTL.SOL != 0) ENDRUN(true);
}

const double* LNMAT(ElGen& g, std::string_view who, const double* mat, int64_t nmat, int32_t mid) {
  const int64_t im = MATFND(mat, nmat, mid);
  if (im == 0) {
    ELERR(g, cat(who, " containts unknown MAT1 card No :", fI(mid, 8)));
    return nullptr;
  }
  const double* mc = MATCOL(mat, nmat, im);
  if (INTFLD(mc[MW_KIND - 1]) != 1) {
    ELERR(g, cat(who, " containts unregular MAT* card No :", fI(mid, 8)));
    return nullptr;
  }
  return mc;
}

bool LNSECT(ElGen& g, std::string_view who, const BmSec& s, bool shear, std::string_view area,
            std::string_view shears, const std::array<std::string_view, 3>& inertia, int32_t mid, int32_t pa,
            int32_t pb, PinCon& pin) {
  if (s.A == 0.0) {
    ELERR(g, cat(who, " has a zero cross-section area ", area));
    return false;
  }
  // A negative constant gives a negative stiffness: as wrong as a zero one.
  if (s.A < 0.0) {
    ELERR(g, cat(who, " has a negative cross-section area ", area));
    return false;
  }
  const double moments[3] = {s.I1, s.I2, s.J};
  for (int k = 0; k < 3; ++k)
    if (moments[k] < 0.0) {
      ELERR(g, cat(who, " has a negative section constant ", inertia[k]));
      return false;
    }
  if (s.AS1 < 0.0 || s.AS2 < 0.0) {
    ELERR(g, cat(who, " has negative ", shears));
    return false;
  }
  if (s.G == 0.0 && shear) {
    ELERR(g, cat(who, " has ", shears, " with a zero shear modulus of MAT1 card No :", fI(mid, 8)));
    return false;
  }
  if (s.G < 0.0 && shear) {
    ELERR(g, cat(who, " has ", shears, " with a negative shear modulus of MAT1 card No :", fI(mid, 8)));
    return false;
  }
  if (!PINFLG(pa, 1, pin) || !PINFLG(pb, 2, pin)) {
    ELERR(g, cat(who, " containts unregular pin flags :", fI(pa, 8), fI(pb, 8)));
    return false;
  }
  return true;
}

bool LNGRID(ElGen& g, std::string_view who, const int32_t* gid, int64_t numnp, const int32_t* lab, int32_t go,
            int32_t* nod, int64_t& ngo) {
  for (int k = 0; k < 2; ++k) {
    nod[k] = static_cast<int32_t>(ELGLOC(gid, numnp, lab[k]));
    if (nod[k] == 0) {
      ELERR(g, cat(who, " containts unknown nodal point No :", fI(lab[k], 8)));
      return false;
    }
  }
  ngo = go > 0 ? ELGLOC(gid, numnp, go) : 0;
  if (go > 0 && ngo == 0) {
    ELERR2(g, cat(who, " containts unknown"), cat("         coordinate system orienation grid point No :", fI(go, 8)));
    return false;
  }
  return true;
}

void LNLOAD(ElGen& g, LnElem& e, const ElSol& fl, LNQLOR qlor, const int32_t* gid, const double* x, const double* y,
            const double* z, const double* qltab, double* fbas, double* fwrk, double* qavg, int64_t nlc1, int32_t eid,
            int32_t qid, const int32_t* nod) {
  // The condensation also serves the line loads and the buckling record,
  // so it is formed whenever there are releases; the stiffness records
  // exist only for SOL > 0.
  const bool pins = e.PIN.NR > 0 && (fl.STIF || qid > 0);
  if (fl.STIF || pins) {
    BMSTIF(e.S, e.L, e.KE);
    PINCON(e.KE, e.PIN);
  }
  const int64_t lc = MOD.LCASES;
  ZEROR(fbas, 12 * lc);
  ZEROR(fwrk, 12 * lc);
  ZEROR(qavg, lc);
  QLGEO.PINC = pins ? e.PIN.C : nullptr;
  if (qid > 0) qlor(gid, x, y, z, qltab, fbas, fwrk, qavg, nlc1, eid, g.ROW, qid, nod[0], nod[1], e.L, g.NERR);
  QLGEO.PINC = nullptr;
}

void LNRECS(LnElem& e, const ElSol& fl, const double* mc, ElRecs& r) {
  double w[12], a[144];
  // A' X A with the element's transformation A.
  auto congr = [&](const double* x, double* out) {
    if (e.TE) {
      ZEROR(a, 144);
      BTDB(x, e.TE, a, w, 1.0, 12, 12, 12, 12, 12);
    } else {
      TRMAT2(x, e.TB, a, w, 12, 12, 12);
    }
    SYMPCK(a, 12, 12, out);
  };
  if (fl.STIF) {
    congr(e.KE, e.KP);
    r.K = e.KP;
    r.S1 = e.S.A;
    r.V2 = e.V2;
    r.S2 = mc[MW_TREF - 1];
  }
  if (fl.RCVS || fl.RCVD) {
    if (e.TE)
      MATMUL(e.KE, e.TE, e.SR, 12, 12, 12, 12, 12, 12);
    else
      TRMAT1(e.KE, e.TB, e.SR, 12, 12, 12, 12);
  }
  if (fl.MASS) {
    double me[144];
    BMMASS(e.S, e.L, CTL.GRAV, me);
    congr(me, e.MP);
    r.M = e.MP;
  }
  if (fl.DAMP) {
    for (int k = 0; k < 78; ++k) e.DP[k] = mc[MW_GE - 1] * e.KP[k];
    r.D = e.DP;
  }
}

void LNHEAD(std::string_view title, const std::string& titles) {
  int line = 0;
  PAGEHD(0, line);
  LSTTTL(36, title);
  LSTLIN(titles);
  LSTLIN("");
}

void LNUF71(int32_t eid, int32_t pid, int32_t mid, int32_t ga, int32_t gb) {
  const int64_t l1[] = {eid, 1, 21, pid, mid, 12, 2};
  const int64_t l2[] = {ga, gb};
  ELUFI(l1);
  ELUFI(l2);
}

// ---------------------------------------------------------------------------
// The BEAM generator.

namespace {

constexpr int KPBEAM = PRPCRD(2), KCBEAM = ELMCRD(2);
constexpr int PRWDS = 19;

void prop_head() {
  int line = 0;
  PAGEHD(0, line);
  LSTLIN(cat(fX(18), "BEAM PROPERTY TABLES"));
  LSTLIN(cat(fX(18), std::string(20, '-')));
}

const std::string& titles() {
  static const std::string t = cat(fX(6), "Elem", fX(5), "Pid", fX(3), "GA/Pa", fX(3), "GB/Pb", fX(6), "GO", fX(9),
                                   "X", fX(9), "Y", fX(9), "Z", fX(5), "Qid");
  return t;
}

// z = unit(x × v), y = unit(z × x) into the axes (x, y, z by columns);
// false when either cross product vanishes.
bool orient(const double* x, const double* v, double* eax) {
  COPYR(x, eax, 3);
  int nz = 1, ny = 1;
  CROSS(x, v, eax + 6, nz);
  if (nz == -1) return false;
  CROSS(eax + 6, x, eax + 3, ny);
  return ny != -1;
}

}  // namespace

void GEN02(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* prop,
           double* qltab, double* fbas, double* fwrk, double* qavg, int64_t nlc1) {
  ElGen g;
  ELBEGN(g, 2, "BEAM", "GEN02", ielem);
  const int64_t numnp = MOD.NUMNP, nmat = MOD.NMAT, lc = MOD.LCASES;
  const bool list = REQ.ECHO[3] == 1;
  const bool old = CTL.VERSION < 7.0;
  if (list) {
    ELHEAD(g, "B E A M    E L E M E N T S", true);
    LSTLIN("");
    LSTLIN(cat(fX(18), "Stress type option                =", fI(MOD.EGRP[MOD.KGRP][4], 8)));
    LSTLIN(cat(fX(18), "=1 element ends forces and moments"));
    LSTLIN(cat(fX(18), "=2 stresses in the required points"));
  }
  ELGRID(g, gid, x, y, z, nullptr, t);
  ELMATS(g, mat);
  QLTRD(g, qltab, nlc1);
  ELTABL(g);
  auto& F = CRD.RFLD;

  // Property cards.
  if (g.NPROP > 0) {
    const bool echo = REQ.ECHO[7] == 1;
    const bool uf = ELUF();
    if (echo) prop_head();
    if (uf) UFBEG(731);
    for (int64_t p = 1; p <= g.NPROP; ++p) {
      ELCARD(g, KPBEAM);
      double* c = prop + PRWDS * (p - 1);
      for (int w = 1; w <= 8; ++w) c[w - 1] = F[w];
      for (int w = 9; w <= 16; ++w) c[w - 1] = F[old ? w + 1 : w];
      c[16] = F[old ? 9 : 17];
      c[17] = F[18];
      c[18] = F[19];
      const int32_t pid = INTFLD(c[0]);
      if (echo) {
        if (p > 1 && (p - 1) % 4 == 0) prop_head();
        LSTLIN("");
        LSTLIN("");
        LSTLIN("");
        LSTLIN(cat(fX(18), "PBEAM No :", fI(pid, 8)));
        LSTLIN(cat(fX(18), std::string(18, '-')));
        LSTLIN("");
        LSTLIN(cat(fX(18), "MID                = ", fI(INTFLD(c[1]), 8)));
        LSTLIN(cat(fX(18), "QID                = ", fI(INTFLD(c[16]), 8)));
        static const char* const name[] = {"Ax                 = ", "Ay                 = ", "Az                 = ",
                                           "J                  = ", "Iy                 = ", "Iz                 = "};
        for (int w = 3; w <= 8; ++w) LSTLIN(cat(fX(18), name[w - 3], fPE(c[w - 1], 11, 4)));
        LSTLIN(cat(fX(18), "Nonstructural mass = ", fPE(c[17], 11, 4)));
        LSTLIN(cat(fX(18), "Critical level     = ", fPE(c[18], 11, 4)));
      }
      if (uf) {
        const int64_t head[] = {pid, 21, 36};
        ELUFI(head);
        TXTWR(40, cat("BEAM PHYSICAL PROPERTY TABLE :", fI(pid, 8)));
        double v[64] = {};
        v[0] = c[2], v[1] = c[6], v[2] = c[7], v[3] = c[5];
        v[5] = c[2] != 0.0 ? c[3] / c[2] : 0.0;
        v[6] = c[2] != 0.0 ? c[4] / c[2] : 0.0;
        v[9] = 3.0;
        ELUFR(v, 64);
      }
    }
    if (uf) UFEND();
  }
  if (g.NEL <= 0) return;

  // Elements.
  ELFRST(g);
  const std::array<std::string, 5> cont = {cat(fX(31), "BEAM ELEMENTS (continue)"), cat(fX(31), std::string(24, '-')),
                                           "", titles(), ""};
  if (list) LNHEAD("BEAM ELEMENTS", titles());
  const bool uf = ELUF();
  if (uf) UFBEG(71);
  const ElSol fl = ELSOLS();
  const bool psort = ELSRTD(prop, PRWDS, g.NPROP);
  static Rec rcvs, rcvd, buck;
  static BeamRcv rv;
  static BeamBck bk;
  static LnElem el;
  for (int64_t e = 1; e <= g.NEL; ++e) {
    ELNEXT(g, KCBEAM);
    const int32_t eid = INTFLD(F[1]), pid = INTFLD(F[2]), ga = INTFLD(F[3]), gb = INTFLD(F[4]);
    int32_t go = CRD.IFLD[5] == -1 ? INTFLD(F[5]) : 0;
    double xp[3];
    for (int i = 0; i < 3; ++i) xp[i] = F[(old ? 6 : 5) + i];
    if (go <= 0) go = 0;
    int32_t qid = INTFLD(F[old ? 9 : 8]);
    const int32_t pa = INTFLD(F[old ? 10 : 9]), pb = INTFLD(F[old ? 11 : 10]);
    // A rejected card (input check only) keeps its row, without records.
    auto drop = [&g]() { ELNUMB(g, 0); };
    const std::string who = cat(" ERROR : BEAM element No :", fI(eid, 8));

    const int64_t ip = ELFIND(prop, PRWDS, g.NPROP, pid, psort);
    if (ip == 0) {
      ELERR(g, cat(who, " containts unknown PBEAM card No :", fI(pid, 8)));
      drop();
      continue;
    }
    const double* pc = prop + PRWDS * (ip - 1);
    const int32_t mid = INTFLD(pc[1]);
    if (qid == 0) qid = INTFLD(pc[16]);
    const double* mc = LNMAT(g, who, mat, nmat, mid);
    el = LnElem{};
    BmSec& s = el.S;
    s.A = pc[2], s.AS1 = pc[3], s.AS2 = pc[4], s.J = pc[5], s.I2 = pc[6], s.I1 = pc[7], s.NSM = pc[17];
    if (mc) s.E = mc[MW_E1 - 1], s.G = mc[MW_G12 - 1], s.RHO = mc[MW_RHO - 1];
    if (!mc || !LNSECT(g, who, s, s.AS1 != 0.0 || s.AS2 != 0.0, "Ax", "shear areas", {"Iz", "Iy", "J"}, mid, pa, pb,
                         el.PIN)) {
      drop();
      continue;
    }
    if (uf) LNUF71(eid, pid, mid, ga, gb);
    int32_t nod[2];
    const int32_t lab[2] = {ga, gb};
    int64_t ngo = 0;
    if (!LNGRID(g, who, gid, numnp, lab, go, nod, ngo)) {
      drop();
      continue;
    }
    if (ngo > 0) xp[0] = x[ngo - 1], xp[1] = y[ngo - 1], xp[2] = z[ngo - 1];
    if (list) {
      ELLIST(cat(fX(2), fI(eid, 8), fI(pid, 8), fI(ga, 8), fI(gb, 8), fI(go, 8), fPE(xp[0], 10, 2),
                 fPE(xp[1], 10, 2), fPE(xp[2], 10, 2), fI(qid, 8)),
             cont);
      if (pa != 0 || pb != 0) ELLIST(cat(fX(18), fI(pa, 8), fI(pb, 8)), cont);
    }

    // Geometry.
    const int64_t na = nod[0], nb = nod[1];
    const double xa[3] = {x[na - 1], y[na - 1], z[na - 1]};
    const double xb[3] = {x[nb - 1], y[nb - 1], z[nb - 1]};
    double ex[3] = {xb[0] - xa[0], xb[1] - xa[1], xb[2] - xa[2]};
    const double L = VNORM(ex, 3, 1);
    if (L == 0.0) {
      ELERR(g, cat(who, " defined by two coincidente nodes"));
      drop();
      continue;
    }
    double* eax = QLGEO.EAX;
    double v[3] = {xp[0] - xa[0], xp[1] - xa[1], xp[2] - xa[2]};
    bool ok = orient(ex, v, eax);
    if (!ok && go == 0 && xp[0] == 0.0 && xp[1] == 0.0 && xp[2] == 0.0) {
      for (int u = 0; u < 3 && !ok; ++u) {
        double w[3] = {-xa[0], -xa[1], -xa[2]};
        w[u] += 1.0;
        ok = orient(ex, w, eax);
      }
    }
    if (!ok) {
      ELERR(g, cat(" ERROR : Unregular BEAM element No :", fI(eid, 8), " orientation"));
      drop();
      continue;
    }
    double* eaxt = QLGEO.EAXT;
    COPYR(eax, eaxt, 9);
    TRANSQ(eaxt, 3, 3);

    int32_t list1[12], list2[12], dofmap[24];
    ELDOFS(2, nod, 6, list1, list2, dofmap);
    ElRecs r;
    r.IREC = ELNUMB(g);
    r.N = 12;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    // TB: the element axes in each grid's displacement system, per triplet.
    double tb[36];
    MATMUL(eaxt, t + 9 * (na - 1), tb, 3, 3, 3, 3, 3, 3);
    COPYR(tb, tb + 9, 9);
    MATMUL(eaxt, t + 9 * (nb - 1), tb + 18, 3, 3, 3, 3, 3, 3);
    COPYR(tb + 18, tb + 27, 9);

    el.L = L, el.TB = tb, el.TE = nullptr;
    LNLOAD(g, el, fl, BEAMQLOR, gid, x, y, z, qltab, fbas, fwrk, qavg, nlc1, eid, qid, nod);
    const double f = mc[MW_A1 - 1] * s.E * s.A;
    ZEROR(el.V2, 12);
    for (int i = 0; i < 3; ++i) {
      el.V2[i] = -f * ex[i];
      el.V2[6 + i] = f * ex[i];
    }
    LNRECS(el, fl, mc, r);
    if (fl.RCVS) {
      COPYR(el.SR, rv.S, 144);
      TRAN6(rv.T6, eax[0], eax[3], eax[6], eax[1], eax[4], eax[7], eax[2], eax[5], eax[8]);
      TRANSQ(rv.T6, 6, 6);
      COPYR(eaxt, rv.LAM, 9);
      COPYR(ex, rv.LAM + 9, 3);
      rv.NA = nod[0], rv.NB = nod[1], rv.EID = eid;
      const double sec[21] = {L,      s.A,    s.AS1,  s.AS2,  s.J,   s.I2,  s.I1,
                              pc[18], pc[8],  pc[9],  pc[10], pc[11], pc[12], pc[13],
                              pc[14], pc[15], s.E,    mc[MW_A1 - 1], mc[MW_XT - 1], mc[MW_XC - 1], mc[MW_S - 1]};
      COPYR(sec, rv.SEC, 21);
      RCV02B(rcvs, rv, fwrk, static_cast<int>(lc));
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      RCD02B(rcvd, el.SR, s.A);
      r.RCVD = &rcvd;
    }
    if (fl.BUCK) {
      bk.L = L, bk.A = s.A, bk.J = s.J;
      COPYR(tb, bk.TB, 36);
      bk.PA = pa, bk.PB = pb;
      bk.PIN = el.PIN.NR > 0;
      COPYR(el.PIN.C, bk.C, 144);
      BCK02B(buck, bk);
      r.BUCK = &buck;
    }
    double dm = (s.RHO * s.A + s.NSM) * L;
    MASSCG(dm, x, y, z, nod, 2, 0);
    r.PAIRS = nod;
    r.NPAIR = 1;
    ELMSET(r);
  }
  if (uf) UFEND();
  ELEND(g);
}

}  // namespace zek
