#include "dynamics/EIGDYN.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/EQNREC.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "solve/ADDCON.h"
#include "solve/ADDMAS.h"
#include "solve/BLKSTO.h"
#include "solve/GSMOUT.h"
#include "solve/LANCOS.h"
#include "solve/NODRES.h"
#include "solve/PRINTD.h"

namespace zek {

int32_t MODSET(int32_t I) {
  if (CTL.SOL == 2) return I;
  if (CTL.SOL == 5) return CTL.INCREMEN + 1 + I;
  return 1 + I;
}

namespace {

const char* const COMPNAME[6] = {"X1-tra", "X2-tra", "X3-tra", "X1-rot", "X2-rot", "X3-rot"};

// The mass of the elements that the mass-group request selects, with the
// constraint equations eliminated from it.
void mass(int32_t* MAXA, double* W3, double* BUF, double* PHI, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER,
          int32_t* NT, int32_t* EQM, double* AM, int32_t* IW, double* W24, int32_t LDSET, int32_t LDM, int mode) {
  ADDMAS(MAXA, W3, BUF, reinterpret_cast<int32_t*>(PHI), IELEM, SETID, MEMBER, REQ.PRTREQ(1, 1, 6),
         REQ.PRTREQ(2, 1, 6), LDSET);
  ADDCON(MAXA, reinterpret_cast<int32_t*>(W3), BUF, NT, EQM, AM, IW, W24, mode, LDM);
}

// The frequency table.
void frequencies(const double* EIGTAB, const int32_t* MAXEQ, int32_t ld, int32_t nmode) {
  const std::string cols = cat(fX(9), "MODE", fX(6), "FREQUENCY", fX(5), "MODAL MASS", fX(6), "ERROR (%)", fX(5),
                               "NODE", fX(4), "COMP");
  NRTab tab;
  if (MOD.NEGPIV > 0) {
    tab.first = {cat(fX(9), "THERE ARE", fI(MOD.NEGPIV, 8), "  FREQUENCIES BELOW", " SHIFTING FREQUENCY"), "", ""};
  }
  for (const std::string& l :
       {cat(fX(34), "FREQUENCIES"), cat(fX(34), std::string(11, '-')), std::string(), std::string(), cols,
        std::string()})
    tab.first.push_back(l);
  tab.cont = {cat(fX(29), "FREQUENCIES (continue)"), cat(fX(29), std::string(22, '-')), "", "",
              cat(fX(9), "MOD", fX(6), "FREQUENCY", fX(5), "MODAL MASS", fX(6), "ERROR (%)", fX(5), "NODE", fX(4),
                  "COMP"),
              ""};
  tab.start();
  for (int32_t i = 0; i < nmode; ++i) {
    tab.count();
    const double f = EIGTAB[i], gm = EIGTAB[ld + i], err = EIGTAB[2 * static_cast<int64_t>(ld) + i];
    const EqnDof dof = EQNDOF(MAXEQ[i]);
    const char* comp = dof.comp >= 1 && dof.comp <= 6 ? COMPNAME[dof.comp - 1] : "";
    const std::string fv = f == 0.0 ? fF(0.0, 15, 1) : fPE(f, 15, 5);
    LSTLIN(cat(fX(5), fI(i + 1, 8), fv, fPE(gm, 15, 5), fPE(err, 15, 5), " ", fI(dof.grid, 8), "  ", comp));
  }
}

// Mode shape of one mode, grid by grid: U in the grid's displacement
// system, V in basic components.
struct Shape {
  const double* phi;
  const int32_t* id;
  const int32_t* cd;
  const double* t;
  void u(int64_t g, double* v) const {
    for (int k = 0; k < 6; ++k) {
      const int32_t e = std::abs(id[6 * g + k]);
      v[k] = e > 0 ? phi[e - 1] : 0.0;
    }
  }
  void basic(int64_t g, double* v) const {
    u(g, v);
    if (cd[g] == 0) return;
    double w[6];
    MATVEC(t + 9 * g, v, w, 3, 3);
    MATVEC(t + 9 * g, v + 3, w + 3, 3, 3);
    for (int k = 0; k < 6; ++k) v[k] = w[k];
  }
};

void listing_mode(int32_t i, double f, double gm, const Shape& sh, const int32_t* GID, const int32_t* CD, int64_t np) {
  const std::string cols = cat(fX(6), "Node", fX(4), "Dsys", fX(8), "U1", fX(8), "U2", fX(8), "U3", fX(7), "Fi1",
                               fX(7), "Fi2", fX(7), "Fi3");
  const std::string head = cat("MODE :", fI(i, 8), fX(3), "Freq =", fPE(f, 11, 4), fX(3), "Mod.mas =", fPE(gm, 11, 4));
  NRTab tab;
  tab.first = {cat(fX(12), head), cat(fX(12), std::string(57, '-')), "", cols, ""};
  tab.cont = {cat(fX(7), head, " (continue)"), cat(fX(7), std::string(68, '-')), "", cols, ""};
  tab.start();
  const double level = REQ.CRITLV(1, 3);
  for (int64_t g = 0; g < np; ++g) {
    double u[6];
    sh.u(g, u);
    bool show = false, big = CTL.FORMAT > 0;
    for (double v : u) {
      show = show || std::fabs(v) >= level;
      big = big || std::fabs(v) > 9999.999;
    }
    if (!show) continue;
    tab.count();
    std::string l = cat(fX(2), fI(GID[g], 8), fI(CD[g], 8));
    for (double v : u) l += big ? fPE(v, 10, 3) : fF(v, 10, 3);
    LSTLIN(l);
  }
}

void universal_mode(int32_t i, double f, double gm, const Shape& sh, const int32_t* GID, int64_t np) {
  NRUFHD(55, cat("ZEK_7.2 : MODE =", fI(i, 8), fX(3), "Freq =", fPE(f, 11, 4), fX(3), "Mod.mas =", fPE(gm, 11, 4)),
         2, 8, {2, 4, 0, i}, {f, gm, 0.0, 0.0});
  for (int64_t g = 0; g < np; ++g) {
    double v[6];
    sh.basic(g, v);
    TXTWR(UNIT_UF, fI(GID[g], 10));
    std::string l;
    for (double x : v) l += fPE(x, 13, 5);
    TXTWR(UNIT_UF, l);
  }
  UFEND();
}

void patran_mode(int32_t i, double f, const Shape& sh, const int32_t* GID, int64_t np) {
  const std::string name = PATNAM("ZEK_MOD", i, ".DIS");
  int32_t top = np > 0 ? GID[0] : 0, where = top;
  double big = 0.0;
  for (int64_t g = 0; g < np; ++g) {
    double u[6];
    sh.u(g, u);
    top = std::max(top, GID[g]);
    const double m = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (m > big) big = m, where = GID[g];
  }
  if (FEXIST(name)) FDELETE(name);
  UOPENX(UNIT_PATRAN, name, UKind::TXT, UStat::NEW);
  TXTWR(UNIT_PATRAN, cat("ZEK_7.2 : MODE =", fI(i, 4)));
  TXTWR(UNIT_PATRAN, cat(fI(np, 9), fI(top, 9), fE(big, 15, 6), fI(where, 9), fI(6, 9)));
  TXTWR(UNIT_PATRAN, pad(CTL.TITLE, 60));
  TXTWR(UNIT_PATRAN, cat("Frequency =", fPE(f, 11, 4)));
  for (int64_t g = 0; g < np; ++g) {
    double v[6];
    sh.basic(g, v);
    std::string l = fI(GID[g], 8);
    for (int k = 0; k < 5; ++k) l += fE(v[k], 13, 7);
    TXTWR(UNIT_PATRAN, l);
    TXTWR(UNIT_PATRAN, fE(v[5], 13, 7));
  }
  UCLOSE(UNIT_PATRAN);
}

}  // namespace

void EIGDYN(int32_t* MAXA, double* W2, double* W3, double* BUF, double* EIGTAB, int32_t* MAXEQ, double* PHI,
            double* Z, double* W9, double* W10, double* W11, double* W12, int32_t* GID, int32_t* IDEQ, int32_t* CD,
            double* T, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* NT, int32_t* EQM, double* AM,
            int32_t* IW, double* W24, int64_t LBLOCK, int32_t LAMBDA, int32_t NEQ, int32_t LDSET, int32_t LDM,
            int32_t NLANC, int64_t NLWORK) {
  CONLIN(" EIGDYN");
  if (CTL.SOL == 2) {
    // The element stiffness records are not read again in a modes run.
    if (UISOPEN(UNIT_STIFF)) UCLOSE(UNIT_STIFF, true);
    if (FEXIST(ZEKNAM(UNIT_STIFF))) FDELETE(ZEKNAM(UNIT_STIFF));
  }
  // The factor stays in 8-byte reals: rounded to 4 bytes it would move the
  // eigenvalues by far more than the modes are solved to.
  const int32_t nblk = MOD.NBLK;
  {
    BlkPlan p;
    RDPLAN("EIGDYN", MAXA, NEQ, nblk, LBLOCK, p);
    for (int32_t k = 0; k < nblk; ++k) {
      MOD.BLKPOS[k] = p.pos[k];
      MOD.BLKLNK[k] = p.lnk[k];
      MOD.BLKLST[k] = p.lst[k];
    }
  }
  const int mode = CTL.MASTYP == 1 ? 2 : 3;
  mass(MAXA, W3, BUF, PHI, IELEM, SETID, MEMBER, NT, EQM, AM, IW, W24, LDSET, LDM, mode);
  if (CTL.MASTYP == 1) GSMOUT(MAXA, BUF, 2);
  if (CTL.SOFTEXIT == 3) ENDRUN();

  // LAMBDA stays the leading dimension of EIGTAB; the solver may lower the count.
  const int32_t ld = LAMBDA;
  int32_t nmode = LAMBDA;
  LANCOS(MAXA, W2, W3, BUF, EIGTAB, MAXEQ, PHI, Z, W9, W10, W11, W12, NT, EQM, AM, NEQ, MOD.IEQINT, nmode, nblk,
         LBLOCK, MOD.NMPC, NLANC, NLWORK, LDM, CTL.SHIFT, CTL.FZERO, CTL.MASTYP, MOD.NEGPIV, MOD.IPROG, CTL.ERROR);
  CTL.LAMBDA = nmode;

  const double pi = 2.0 * std::asin(1.0);
  for (int32_t i = 0; i < nmode; ++i) {
    const double lam = EIGTAB[i];
    EIGTAB[i] = (lam < 0.0 ? -1.0 : 1.0) * std::sqrt(std::fabs(lam)) / (2.0 * pi);
  }
  frequencies(EIGTAB, MAXEQ, ld, nmode);

  const int64_t np = MOD.NUMNP;
  GrdRec g{};
  g.gid = GID;
  g.cd = CD;
  g.td = T;
  NRGRID(g);
  RDIDEQ(IDEQ);

  const bool uf = CTL.UFOUT[10] == 1;
  const bool post = REQ.POSTOUT[10] == 1;
  const bool pat = post && CTL.POSTFMT == 1, fem = post && CTL.POSTFMT == 2, neu = post && CTL.POSTFMT == 3;
  const int32_t first = REQ.PRTREQ(1, 1, 3), last = REQ.PRTREQ(2, 1, 3);
  UREWIND(UNIT_MODES);
  RecIn rec;
  const Shape sh{PHI, IDEQ, CD, T};
  for (int32_t i = 1; i <= nmode; ++i) {
    NRNEXT(UNIT_MODES, rec, 16 + 8 * static_cast<int64_t>(NEQ));
    rec.r();
    rec.r();
    rec.R(PHI, NEQ);
    const double f = EIGTAB[i - 1], gm = EIGTAB[ld + i - 1];
    if (uf) universal_mode(i, f, gm, sh, GID, np);
    if (pat) patran_mode(i, f, sh, GID, np);
    if (first <= i && i <= last) listing_mode(i, f, gm, sh, GID, CD, np);
    if (fem) FEMDSP(MODSET(i), np, GID, [&](int64_t n, double* v) { sh.basic(n, v); });
    if (neu) {
      for (int64_t n = 0; n < np; ++n) {
        double u[6];
        sh.u(n, u);
        const int32_t head[6] = {70000, 200, i, GID[n], 0, CD[n]};
        NEUREC(head, f, u, 6);
      }
    }
  }
  // The eigensolver factorised the mass in place; the transient phase needs it.
  if (MOD.NEGPIV != 0 && CTL.MASTYP == 1 && CTL.SOL == 5)
    mass(MAXA, W3, BUF, PHI, IELEM, SETID, MEMBER, NT, EQM, AM, IW, W24, LDSET, LDM, 2);
}

}  // namespace zek
