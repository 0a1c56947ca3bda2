#include "elements/shell/GEN15.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/GETCRD.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GRDREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "common/PROPREC.h"
#include "common/LISTING.h"
#include "common/REQUEST.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "deck/CRDTAB.h"
#include "elements/line/ELMSET.h"
#include "elements/line/QPRLOD.h"
#include "elements/shell/SHWORK.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/TR3STF.h"
#include "common/ELCARV.h"
#include "common/MASSCG.h"

namespace zek {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int UMDIR = UNIT_SCRATCH;  // material directions, copied to dataset 748

// What the four shell types differ in.
struct ShellType {
  int TYPE;
  int NN;
  const char* NAME;     // progress lines and console banner ("TRIA3")
  const char* WORD;     // element word of the messages ("TRIA3", "CQUAD4")
  const char* TITLE;    // option block title, spaced
  const char* CARD;     // table heading ("CTRIA3")
  const char* MODULE;   // routine of "EX_" stops
  bool FORMED;          // the type has its matrices
};

constexpr ShellType TRIA3 = {15, 3, "TRIA3", "TRIA3", "C T R I A 3    E L E M E N T S", "CTRIA3", "GEN15", true};
constexpr ShellType QUAD4 = {16, 4, "QUAD4", "CQUAD4", "C Q U A D 4    E L E M E N T S", "CQUAD4", "GEN16", false};
constexpr ShellType SHELL3 = {17, 3, "SHELL3", "SHELL3", "C S H E L L 3    E L E M E N T S", "CSHELL3", "GEN17",
                              true};
constexpr ShellType SHELL4 = {18, 4, "SHELL4", "CSHELL4", "C S H E L L 4    E L E M E N T S", "CSHELL4", "GEN18",
                              false};

// An option-block line: 18 blanks and a text of 45 characters, and the
// option's value when it has one.
std::string opt(std::string_view text) { return cat(fX(18), pad(text, 45)); }
std::string opt(std::string_view text, int64_t v) { return cat(fX(18), pad(text, 45), fI(v, 8)); }

void option_block(const ShellType& ty, const int32_t* w) {
  int line = 0;
  PAGEHD(0, line);
  const std::string title = ty.TITLE;
  LSTLIN(opt(title));
  LSTLIN(opt(std::string(title.size(), '-')));
  LSTLIN("");
  LSTLIN(opt("Number of elements                          =", w[3]));
  LSTLIN("");
  LSTLIN(opt("Composite material type                     =", w[4]));
  for (const char* t : {"=1 membrane+bending", "=2 membrane only", "=3 bending only"}) LSTLIN(opt(t));
  LSTLIN("");
  LSTLIN(opt("Output type option                          =", w[5]));
  for (const char* t : {"=1 Sigx,Sigy,Taxy,VonMises", "=2 Epsx,Epsy,Shearxy,VonMises", "=3 Nx,Ny,Nxy,Mx,My,Mxy,Qx,Qy",
                        "=4 Smax,Smin,Tamax,Angle", "=5 Emax,Emin,Shearmax,Angle", "=6 Nmax,Nmin,Nxymax,Angle",
                        "=7 Mmax,Mmin,Mxymax,Angle", "=8 Sig1,Sig2,Ta12,Tsai-Hill (composites)",
                        "=9 Eps1,Eps2,Shear12,M.S.   (composites)"})
    LSTLIN(opt(t));
  LSTLIN("");
  LSTLIN(opt("Output thru-the-thickness location          =", w[6]));
  for (const char* t : {"=1 middle", "=2 bottom,top", "=3 bottom,middle,top"}) LSTLIN(opt(t));
  LSTLIN("");
  LSTLIN(opt("Output in-plane location                    =", w[7]));
  for (const char* t : {"=1 center", "=2 middle of the edges", "=3 center + middle of the edges", "=4 nodes"})
    LSTLIN(opt(t));
  LSTLIN("");
  LSTLIN(opt("Unit forces and moments orientation         =", w[8]));
  for (const char* t : {"=1 Local element system (XY)", "=2 Local element system (XY) - isotropic",
                        "   Material  system (1-2)    - ortotropic", "   Referent  system (0-90)   - multilayered"})
    LSTLIN(opt(t));
  if (ty.TYPE == 18) {
    LSTLIN("");
    LSTLIN(opt("Incopatible modes                           =", w[9]));
    for (const char* t : {"=1 yes", "=2 no"}) LSTLIN(opt(t));
  }
}

std::string columns(const ShellType& ty) {
  if (ty.NN == 3)
    return cat(fX(8), "Elem", fX(7), "Pid", fX(8), "G1", fX(8), "G2", fX(8), "G3", fX(7), "Mid", fX(4), "Thickness");
  return cat(fX(7), "Elem", fX(6), "Pid", fX(7), "G1", fX(7), "G2", fX(7), "G3", fX(7), "G4", fX(6), "Mid", fX(4),
             "Thickness");
}

// The model tables of the generator: grids and systems, materials,
// laminates, plane properties and pressure sets.
void read_model(const ElGen& g, const ShellTabs& a) {
  UOPENX(3, ZEKNAM(3), UKind::SEQ, UStat::OLD);
  const bool ok = GRDRD(3, GrdRec{a.GID, a.X, a.Y, a.Z, a.CD, a.TG, a.CID, a.CTYPE, a.TC, a.ORIGIN}, MOD.NUMNP,
                        MOD.NCORDS);
  UCLOSE(3);
  if (!ok) EXSTOP(g.MODULE);
  PropArrays p;
  p.MATREC = a.MAT;
  p.LAMHDR = a.LAMI;
  p.LAMPRP = a.LAMR;
  p.LAMTHM = a.LAMZ;
  p.LAMSTF = a.LAMD;
  p.PLNPRP = a.PLNPROP;
  p.QPRTAB = a.QPRS;
  p.DPRTAB = a.DQPRS;
  if (!RDPROP(PRPCNT(), p)) EXSTOP(g.MODULE);
  // The file keeps LCASES slots per pressure set; the table one more.
  const int64_t lc = std::max(MOD.LCASES, 0), ld = a.LCP1;
  for (int64_t s = MOD.NQPRES; s >= 1; --s) {
    for (int64_t c = lc; c >= 1; --c)
      std::copy_backward(a.QPRS + QPRWDS * ((s - 1) * lc + c - 1), a.QPRS + QPRWDS * ((s - 1) * lc + c),
                         a.QPRS + QPRWDS * ((s - 1) * ld + c));
    std::fill(a.QPRS + QPRWDS * ((s - 1) * ld + lc), a.QPRS + QPRWDS * ((s - 1) * ld + ld), 0.0);
  }
  ELTABL(const_cast<ElGen&>(g));
}

// Position of laminate lid among the LAYERS identifications; 0 when none.
int64_t laminate(const int32_t* lami, int32_t lid) {
  for (int64_t l = 1; l <= MOD.NLAYS; ++l)
    if (lami[LHDWDS * (l - 1)] == lid) return l;
  return 0;
}

void generate(const ShellType& ty, const ShellTabs& a) {
  ElGen g;
  ELBEGN(g, ty.TYPE, ty.NAME, ty.MODULE, a.IELEM);
  const int32_t* opts = MOD.EGRP[MOD.KGRP];
  if (g.NEL <= 0) return;
  if (!ty.FORMED) {
    // No matrices yet: a deck with such elements is refused with the types
    // of this version (deck/ELTYPES.h); a setup driven without that check
    // passes over the group's cards.
    ELCSKP();
    return;
  }
  const bool list = REQ.ECHO[3] == 1;
  if (list) option_block(ty, opts);
  read_model(g, a);
  ELFRST(g);

  const int nn = ty.NN, n = 6 * nn;
  const std::string prefix = cat(" ERROR : ", ty.WORD, " element No :");
  const std::string card = ty.CARD;
  const std::array<std::string, 5> cont = {cat(fX(27), card, " ELEMENTS (continue)"),
                                           cat(fX(27), std::string(card.size() + 20, '-')), "", columns(ty), ""};
  if (list) {
    int line = 0;
    PAGEHD(0, line);
    LSTLIN(cat(fX(33), card, " ELEMENTS"));
    LSTLIN(cat(fX(33), std::string(card.size() + 9, '-')));
    LSTLIN("");
    LSTLIN(columns(ty));
    LSTLIN("");
  }
  const bool uf = ELUF();
  int64_t nmdir = 0;
  if (uf) {
    UFBEG(71);
    if (UISOPEN(UMDIR)) UREWIND(UMDIR);
  }
  if (MOD.IPROG == 2) CONLIN(cat(" ", pad(ty.NAME, 6)));

  const ElSol fl = ELSOLS();
  const int64_t numnp = MOD.NUMNP;
  const bool psort = ELSRTD(a.PLNPROP, PLNWDS, MOD.NPSHEL);
  static ShellWork w;
  static Tr3Rcv rv;
  static Rec rcvs, rcvd, buck;
  w = ShellWork{};
  w.WORD = ty.WORD;
  w.NN = nn;
  const auto& F = CRD.RFLD;
  const auto& K = CRD.IFLD;

  for (int64_t e = 1; e <= g.NEL; ++e) {
    ELNEXT(g, ELMCRD(ty.TYPE));
    const int32_t eid = INTFLD(F[1]), pid = INTFLD(F[2]);
    int32_t lab[4] = {INTFLD(F[3]), INTFLD(F[4]), INTFLD(F[5]), nn == 4 ? INTFLD(F[6]) : 0};
    int mcopt = K[7] == FINT ? 1 : K[7] == FREAL ? 2 : 0;
    double orient = F[7];
    const double zoffs = F[8];
    int32_t qid = INTFLD(F[9]);
    double t = F[11];

    int32_t mid1 = 0, mid2 = 0, mid3 = 0, lid = 0;
    double bratio = PPBEND, sratio = 0.8333333333333334, nsm = 0.0, rho = 0.0, ge = 0.0, tref = 0.0;
    int etype = 0;
    bool known = true;
    if (const int64_t ip = ELFIND(a.PLNPROP, PLNWDS, MOD.NPSHEL, pid, psort); ip > 0) {
      const double* pc = a.PLNPROP + PLNWDS * (ip - 1);
      auto pw = [pc](int word) { return pc[word - 1]; };
      mid1 = INTFLD(pw(PP_MID1));
      if (t == 0.0) t = pw(PP_T);
      mid2 = INTFLD(pw(PP_MID2));
      bratio = pw(PP_BEND);
      mid3 = INTFLD(pw(PP_MID3));
      sratio = pw(PP_TST);
      nsm = pw(PP_NSM);
      if (mcopt == 0) {
        orient = pw(PP_MCID);
        if (orient != 0.0) mcopt = 1;
      }
      if (qid == 0) qid = INTFLD(pw(PP_QID));
      etype = mid1 > 0 && mid2 > 0 ? 1 : mid1 > 0 ? 2 : mid2 > 0 ? 3 : 0;
      if (ty.TYPE == 16 && mid2 == 0) mid3 = 0;
    } else if (const int64_t il = laminate(a.LAMI, pid); il > 0) {
      const double* lr = a.LAMR + LPRWDS * (il - 1);
      lid = static_cast<int32_t>(il);
      t = lr[LP_H - 1];
      rho = lr[LP_RHO - 1], ge = lr[LP_GE - 1], tref = lr[LP_TREF - 1];
      if (mcopt == 0) {
        orient = lr[LP_OPT1 - 1];
        if (orient != 0.0) mcopt = 1;
      }
      if (qid == 0) qid = INTFLD(lr[LP_OPT2 - 1]);
      etype = opts[4];
    } else {
      known = false;
      ELERR(g, cat(prefix, fI(eid, 8), " refers to unknown PSHELL/LAYERS card No :", fI(pid, 8)));
    }
    (void)mid3;
    (void)sratio;
    // A shell without thickness has no stiffness to give.
    if (known && !(t > 0.0)) ELERR(g, cat(prefix, fI(eid, 8), " has thickness T =", fPE(t, 11, 3)));

    int32_t mcid = 0;
    double theta = 0.0;
    if (mcopt == 1) {
      mcid = INTFLD(orient);
    } else {
      mcopt = 2;
      theta = orient * (PI / 2.0) / 90.0;
    }

    // Grids: every one given and known; an input check goes on with a grid
    // that exists.
    for (int j = 0; j < nn; ++j) {
      int64_t ix = 0;
      if (lab[j] == 0 || K[3 + j] == FBLANK) {
        ELERR(g, cat(prefix, fI(eid, 8), " has no grid point G", std::to_string(j + 1)));
      } else if ((ix = ELGLOC(a.GID, numnp, lab[j])) == 0) {
        ELERR(g, cat(prefix, fI(eid, 8), " refers to unknown nodal point No :", fI(lab[j], 8)));
      }
      w.IX[j] = ix > 0 ? static_cast<int32_t>(ix) : ELGSUB(j + 1, numnp);
    }

    int32_t list1[24], list2[24], dofmap[48];
    ELDOFS(nn, w.IX, 6, list1, list2, dofmap);
    ElRecs r;
    r.IREC = ELNUMB(g);
    r.N = n;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    int mtype = 1;
    double area = 0.0;
    TR3AXES(a.X, a.Y, a.Z, a.TG, w);
    TR3MAT(a.CID, a.TC, a.MAT, a.LAMZ, a.LAMD, eid, zoffs, t, mid1, mid2, bratio, rho, ge, tref, mcid, lid, mcopt,
           theta, etype, mtype, g.NERR, w);
    TR3STF(eid, t, rho, nsm, area, g.NERR, w);

    if (list)
      ELLIST(cat(fX(2), fI(eid, 10), fI(pid, 10), fI(lab[0], 10), fI(lab[1], 10), fI(lab[2], 10), fI(mid1, 10),
                 fPE(t, 13, 3)),
             cont);
    double dm = (rho * t + nsm) * area;
    MASSCG(dm, a.X, a.Y, a.Z, w.IX, nn, 0);
    if (uf) {
      const int64_t l1[] = {eid, nn == 3 ? 2 : 5, nn == 3 ? 91 : 94, pid, mid1, 7, nn};
      ELUFI(l1);
      std::vector<int64_t> l2(lab, lab + nn);
      ELUFI(l2);
      if (mtype >= 2 && UISOPEN(UMDIR)) {
        Rec m;
        m.i(eid).i(nn == 3 ? 91 : 94).R(w.MDIR, 3);
        SEQWR(UMDIR, m);
        ++nmdir;
      }
    }
    if (qid > 0) {
      int32_t ix[4];
      std::copy(w.IX, w.IX + 4, ix);
      QPRLOD(a.GID, a.X, a.Y, a.Z, a.CD, a.TG, a.CID, a.CTYPE, a.TC, a.ORIGIN, a.QPRS, a.DQPRS, a.QLW, a.QLV, ix,
             w.CI, w.BI, w.EAXES, area, eid, static_cast<int32_t>(g.ROW), nn, qid, 0, 0, MOD.LCASES + 1, g.NERR);
    }

    // Unit-pressure and thermal load vectors in basic components.
    double v1[24] = {}, v2[24];
    for (int k = 0; k < nn; ++k) {
      for (int i = 0; i < 3; ++i) v1[6 * k + i] = w.E3[i] * area / nn;
      MATVEC(w.EAXEST, w.PT + 6 * k, v2 + 6 * k, 3, 3);
      MATVEC(w.EAXEST, w.PT + 6 * k + 3, v2 + 6 * k + 3, 3, 3);
    }
    double kp[NPK(24)], mp[NPK(24)], dp[NPK(24)];
    const int np = static_cast<int>(NPK(n));
    if (fl.STIF) {
      SYMPCK(w.KE, 24, n, kp);
      r.K = kp;
      r.V1 = v1;
      r.S1 = t;
      r.V2 = v2;
      r.S2 = tref;
    }
    if (fl.RCVS) {
      COPYR(w.db(10), rv.DB, 8 * 6 * 18);
      COPYR(w.TSIG, rv.TSIG, 36);
      COPYR(w.DMID, rv.DMID, 36);
      COPYR(w.MROT, rv.MROT, 8);
      std::copy(lab, lab + 3, rv.G);
      COPYR(w.ALFE, rv.ALFE, 6);
      COPYR(w.XL, rv.XL, 3);
      COPYR(w.YL, rv.YL, 3);
      rv.EID = eid, rv.LID = lid, rv.MTYPE = mtype, rv.T = t, rv.ZOFFS = zoffs;
      rv.BRATIO = lid > 0 ? 1.0 : bratio;
      RCV15B(rcvs, rv);
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      RCD15B(rcvd, w.db(10), w.DMID, t, zoffs, lid > 0 ? 1.0 : bratio);
      r.RCVD = &rcvd;
    }
    if (fl.BUCK) {
      BCK15B(buck, w.GW, w.GU, w.GV, 2.0 * area);
      r.BUCK = &buck;
    }
    if (fl.MASS) {
      SYMPCK(w.ME, 24, n, mp);
      r.M = mp;
    }
    if (fl.DAMP) {
      for (int k = 0; k < np; ++k) dp[k] = ge * kp[k];
      r.D = dp;
    }
    int32_t pairs[12];
    int npair = 0;
    for (int i = 0; i < nn - 1; ++i)
      for (int j = i + 1; j < nn; ++j) pairs[2 * npair] = w.IX[i], pairs[2 * npair + 1] = w.IX[j], ++npair;
    r.PAIRS = pairs;
    r.NPAIR = npair;
    ELMSET(r);
  }

  if (uf) {
    UFEND();
    if (nmdir > 0) {
      UREWIND(UMDIR);
      UFBEG(748);
      RecIn in;
      for (int64_t k = 0; k < nmdir && SEQRD(UMDIR, in); ++k) {
        const int32_t id = in.i(), desc = in.i();
        double m[3];
        in.R(m, 3);
        TXTWR(UNIT_UF, cat(fI(id, 10), fI(desc, 10)));
        TXTWR(UNIT_UF, cat(fPE(m[0], 13, 6), fPE(m[1], 13, 6), fPE(m[2], 13, 6)));
      }
      UFEND();
    }
  }
  ELEND(g);
}

}  // namespace

void GEN15(const ShellTabs& a) { generate(TRIA3, a); }
void GEN16(const ShellTabs& a) { generate(QUAD4, a); }
void GEN17(const ShellTabs& a) { generate(SHELL3, a); }
void GEN18(const ShellTabs& a) { generate(SHELL4, a); }

}  // namespace zek
