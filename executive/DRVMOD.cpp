/*
 * Runs the modal, transient and frequency-response solutions as sequences of modules that share
 * one work array of maxwrd words. The carves start again at the head of that array, so slices of
 * one step must not be expected to survive into the next; counts and switches pass through MOD,
 * CTL and REQ instead. The modal driver assembles and factors the shifted stiffness before it
 * fixes the number of modes, because the count of negative pivots limits it. The transient and
 * frequency drivers first prepare the loads, then compute the response, and keep their result
 * files open until the last output.
 */
#include "executive/DRVMOD.h"

#include <algorithm>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/FEMSET.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "common/OPNFIL.h"
#include "dynamics/EIGDYN.h"
#include "dynamics/FRQINIT.h"
#include "dynamics/FRQRESP.h"
#include "dynamics/STRESSF.h"
#include "dynamics/TRARESP.h"
#include "executive/PENDING.h"
#include "executive/stiffness_steps.h"
#include "solve/ADDCON.h"
#include "solve/ADDSTF.h"
#include "solve/DECOMP.h"
#include "solve/DLOAD.h"
#include "solve/EIGCAL.h"
#include "solve/FIXOTO.h"
#include "solve/GSMOUT.h"
#include "solve/LANCOS.h"
#include "solve/MEMMGR.h"
#include "solve/RLOAD.h"
#include "solve/SLOAD.h"

namespace zek {

namespace {


// An existing file is deleted and the file created anew on unit 40.
void replace_uf(const char* name) {
  if (FEXIST(name)) FDELETE(name);
  UOPENX(UNIT_UF, name, UKind::TXT, UStat::NEW);
}

// The shifted stiffness: assembly, constraint elimination, singular
// directions, the skyline report and the stiffness output.
void stiffness(double* work, int64_t maxwrd, int64_t nprof) {
  const bool sh = CTL.SHIFT != 0.0;
  // The two print requests go through only with a nonzero shift; without one both arguments are 0,
  // as in a static run.
  assemble_constrained_stiffness(work, maxwrd, sh ? REQ.PRTREQ(1, 1, 6) : 0, sh ? REQ.PRTREQ(2, 1, 6) : 0);
  SYSPAR(nprof);
  write_global_stiffness(work, maxwrd);
}

// The factorisation of the shifted stiffness, kept first for the Sturm
// counts of the eigen solutions, and the condition check.
void factor(double* work, int64_t maxwrd) {
  const int64_t neq = MOD.NEQ, lb = MOD.LBLOCK;
  {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    int32_t* iw = cv.I(2 * neq);
    double* diag = cv.R(neq);
    double* blk2 = cv.R(mulw(2, lb));
    cv.check(maxwrd, "DECOMP  ");
    // The unfactored stiffness has to be kept before DECOMP runs, since the Sturm counts start
    // from it and not from the factor. Both calls use blk2, two blocks long, as their buffer.
    KEEPSTIFF(blk2, MOD.NBLK, MOD.LBLOCK);
    DECOMP(maxa, iw, diag, blk2, 1, MOD.NEQ, MOD.IEQINT, MOD.NBLK, MOD.LBLOCK, MOD.NEGPIV, MOD.IPROG, 1,
           CTL.ERROR);
  }
  if (CTL.CHECK > 0) {
    const int nev = 1;
    const int nv = lanczos_step_limit(nev, MOD.NEQ);
    // The larger of two needs is taken: nv = 20 with 100 equations gives 180 words, with 5000
    // equations it gives 5000.
    const int64_t nlv = std::max<int64_t>(9 * nv, neq);
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    double* r1 = cv.R(neq);
    double* r2 = cv.R(neq);
    double* blk2 = cv.R(mulw(2, lb));
    double* ev = cv.R(3 * nev);
    int32_t* iev = cv.I(nev);
    double* r7 = cv.R(neq);
    const int64_t w8 = cv.next;
    double* v = cv.R(static_cast<int64_t>(nv) * nev);
    double* r9 = cv.R(3 * neq);
    double* wl = cv.R(nlv);
    double* r11 = cv.R(nv);
    double* r12 = cv.R(nv);
    // The constraint tables start at the same word as v and lie over v, r9, wl, r11 and r12, so
    // the two groups cannot hold live data at once. Either group may reach further, hence both are
    // checked.
    Carve ov(work, w8);
    int32_t* nterm = ov.I(MOD.NMPC + 1);
    int32_t* mpceq = ov.I(mpc_term_words());
    double* mpccof = ov.R(mpc_term_words());
    cv.check(maxwrd, "EIGCAL  ");
    ov.check(maxwrd, "EIGCAL  ");
    EIGCAL(maxa, r1, r2, blk2, ev, iev, r7, v, r9, wl, r11, r12, nterm, mpceq, mpccof, SOLCON, MOD.NEQ, MOD.IEQINT,
           CTL.LAMBDA, MOD.NBLK, MOD.LBLOCK, MOD.NMPC, nv, nlv, MOD.NMPCL + 1, MOD.NEGPIV, MOD.IPROG, CTL.ERROR);
  }
}

// The normal-modes module on its carve.
void eigdyn(double* work, int64_t maxwrd) {
  const EigCarve c(work, maxwrd, "EIGDYN  ");
  EIGDYN(c.maxa, c.w2, c.w3, c.blk2, c.eigtab, c.maxeq, c.phi, c.z, c.w9, c.w10, c.w11, c.w12, c.gid, c.ideq, c.cd,
         c.t, c.ielem, c.setid, c.member, c.nterm, c.mpceq, c.mpccof, c.iw, c.w24, MOD.LBLOCK, CTL.LAMBDA, MOD.NEQ,
         MOD.MAXSET + 1, MOD.NMPCL + 1, c.nlanc, c.nlwork);
}

}  // namespace

// SOFTEXIT decides how far the run goes: 2 ends it once the stiffness is written, 3 leaves out the
// factorisation but still goes on to eigdyn, and other values take the whole path.
void DRVMOD(double* work, int64_t maxwrd) {
  if (CTL.SOL == 2) UCLOSE(UNIT_CARDS, true);
  // The unit is used again for ZEK.UF3 below, so the earlier file has to be closed first.
  if (CTL.UFOUT[1] == 1) UCLOSE(UNIT_UF);
  // A model without equations (SYSTEM has said so) has no modes.
  if (MOD.NEQ < 1) ENDRUN(true);
  int64_t nprof = 0;
  MEMMGR(work, maxwrd, nprof);
  stiffness(work, maxwrd, nprof);
  if (CTL.SOFTEXIT == 2) ENDRUN();
  if (CTL.SOFTEXIT != 3) factor(work, maxwrd);
  // By Sturm's rule the negative pivots of the shifted stiffness count the modes below the shift;
  // when they reach NEQ, none is left above it. Past this test NEQ - NEGPIV is at least 1: with
  // NEQ 12 and NEGPIV 9, a request for 10 modes is cut to 3, and a request for 0 is raised to 1.
  if (MOD.NEGPIV >= MOD.NEQ) {
    LSTLIN("");
    LSTLIN("");
    LSTLIN(" ERROR : Shifting frequency is greather than maximal");
    LSTLIN("         system frequency - process aborted.");
    LSTLIN("");
    CONLIN("");
    CONLIN("");
    CONLIN(" ERROR : Shifting frequency is greather than maximal");
    CONLIN("         system frequency - process aborted.");
    CONLIN("");
    ENDRUN(true);
  }
  // The number of modes is bounded before anything is sized or numbered by it.
  CTL.LAMBDA = std::max(1, std::min(CTL.LAMBDA, MOD.NEQ - MOD.NEGPIV));
  const bool modes = CTL.POSTFMT == 2 && REQ.POSTOUT[10] == 1;
  if (CTL.SOFTEXIT != 3) {
    if (CTL.UFOUT[10] == 1) replace_uf("ZEK.UF3");
    // FEMSET gets the head of work both as reals and as integers, so it may only be called between
    // carves, when no slice is in use.
    if (modes) FEMSET(work, reinterpret_cast<int32_t*>(work), 2);
  }
  eigdyn(work, maxwrd);
  // The kept stiffness serves the Sturm counts inside eigdyn and can go only after it.
  DROPKEPT();
  if (CTL.UFOUT[10] == 1) UCLOSE(UNIT_UF);
  if (modes) UCLOSE(UNIT_FEMAP);
}

void DRVTRA(double* work, int64_t maxwrd) {
  bool uf = false;
  // Switch 10 is left out because it belongs to the mode file ZEK.UF3, which DRVMOD writes.
  for (int i = 2; i <= 14; ++i) uf = uf || (i != 10 && CTL.UFOUT[i] == 1);
  if (uf) replace_uf("ZEK.UF2");
  const bool fem = CTL.POSTFMT == 2 && (REQ.POSTOUT[2] == 1 || REQ.POSTOUT[3] == 1 || REQ.POSTOUT[7] > 0 ||
                                        REQ.POSTOUT[8] > 0 || REQ.POSTOUT[15] == 1);
  if (fem) FEMSET(work, reinterpret_cast<int32_t*>(work), 1);
  const int64_t neq = MOD.NEQ, np = MOD.NUMNP, nc = MOD.NCORDS, lb = MOD.LBLOCK;
  {
    Carve a(work);
    double* x = a.R(np);
    double* y = a.R(np);
    double* z = a.R(np);
    int32_t* cd = a.I(np);
    double* t = a.R(9 * np);
    int32_t* cid = a.I(nc);
    int32_t* ctype = a.I(nc);
    double* tc = a.R(9 * nc);
    double* orig = a.R(3 * nc);
    int32_t* gid = a.I(np);
    int32_t* id = a.I(6 * np);
    a.check(maxwrd, "DLOAD   ");
    // The second group lies over the first.
    Carve b(work);
    double* u0 = b.R(neq);
    double* v0 = b.R(neq);
    int32_t* maxa = b.I(neq);
    double* mdiag = b.R(neq);
    double* buf = b.R(mulw(2, lb));
    double* phi = b.R(neq);
    b.check(maxwrd, "DLOAD   ");
    DLOAD(x, y, z, cd, t, cid, ctype, tc, orig, gid, id, u0, v0, maxa, mdiag, buf, phi, MOD.LBLOCK);
  }
  {
    const int64_t nt = MOD.NTABLES, ld = int64_t{MOD.MAXTAB} + 1;
    Carve cv(work);
    // Sized for the longer of the load cases and the equations: 3 cases and 500 equations give 500
    // words.
    double* phi = cv.R(std::max<int64_t>(MOD.LCASES, neq));
    double* u = cv.R(neq);
    double* tabhdr = cv.R(4 * nt);
    double* tabxy = cv.R(mulw(2, ld, nt));
    int32_t* tabid = cv.I(nt);
    int32_t* ideq = cv.I(6 * np);
    cv.check(maxwrd, "TRARESP ");
    // What lies behind the last slice is handed over as scratch space together with its length;
    // the check above comes first so that this remainder is not negative.
    TRARESP(phi, u, tabhdr, tabxy, tabid, ideq, cv.at(cv.next), static_cast<int32_t>(ld), cv.rest(maxwrd));
  }
  if (uf) UCLOSE(UNIT_UF);
  if (fem) UCLOSE(UNIT_FEMAP);
  UCLOSE(UNIT_CARDS, true);
}
void DRVFRQ(double* work, int64_t maxwrd) {
  bool uf = false;
  for (int i = 2; i <= 13; ++i) uf = uf || (i != 10 && CTL.UFOUT[i] == 1);
  if (uf) replace_uf("ZEK.UF2");
  if (MOD.LCASES > 0) SloadCarve::run(work, maxwrd, MOD.NEQ);
  const int64_t neq = MOD.NEQ, nt = MOD.NTABLES;
  {
    // One column more than there are load cases is carved, so 3 cases give p 4 columns of neq
    // words, and the slices keep a nonzero length without load cases.
    const int64_t lc1 = int64_t{MOD.LCASES} + 1;
    Carve cv(work);
    int32_t* lcid = cv.I(lc1);
    double* p = cv.R(mulw(neq, lc1));
    int32_t* tabid = cv.I(nt);
    double* tabhdr = cv.R(4 * nt);
    int32_t* flags = cv.I(lc1);
    cv.check(maxwrd, "RLOAD   ");
    RLOAD(lcid, p, tabid, tabhdr, flags, cv.at(cv.next), neq, maxwrd - cv.next);
  }
  // The factorised stiffness is not needed any more.
  for (int i = 1; i <= 2 * MOD.NBLK + 2; ++i)
    if (FEXIST(block_file_name(i))) FDELETE(block_file_name(i));
  {
    const int64_t lc = MOD.LCASES, nf = CTL.INCREMEN, L = CTL.LAMBDA, ld = int64_t{MOD.MAXTAB} + 1;
    const int64_t l2 = mulw(L, L);
    Carve cv(work);
    int32_t* lcid = cv.I(lc);
    double* pload = cv.R(mulw(neq, lc));
    int32_t* tabid = cv.I(nt);
    double* tabhdr = cv.R(4 * nt);
    double* tabxy = cv.R(mulw(2, ld, nt));
    double* frq = cv.R(nf);
    double* wmode = cv.R(L);
    double* genmas = cv.R(L);
    double* phi = cv.R(mulw(neq, L));
    double* gdamp = cv.R(L);
    double* m1 = cv.R(l2);
    double* a2 = cv.R(2 * l2);
    double* b2 = cv.R(l2);
    double* s2 = cv.R(l2);
    double* b3 = cv.R(l2);
    double* s3 = cv.R(l2);
    double* a4 = cv.R(2 * l2);
    double* k4 = cv.R(l2);
    cplx* ufrq = cv.C(mulw(neq, lc));
    cplx* pmod = cv.C(L);
    cplx* qmod = cv.C(L);
    cplx* zhh = cv.C(l2);
    cplx* zdiag = cv.C(L);
    int32_t* ielem = cv.I(10 * int64_t{MOD.NTOT});
    cv.check(maxwrd, "FRQRESP ");
    // As many equations as fit are buffered at a time. A complex value takes two words, so 2 cases
    // and 50 frequencies need 200 words per equation, and 1000000 words give 1000000 / 201 = 4975
    // equations, or neq if that is less. The 1 added to the divisor prevents a division by zero,
    // and the inner max keeps the upper bound of the clamp from falling below the lower.
    const int64_t nbeq = std::clamp<int64_t>(maxwrd / (2 * lc * nf + 1), 1, std::max<int64_t>(neq, 1));
    Carve ub(work);
    cplx* ubuf = ub.C(mulw(nbeq, lc, nf));
    // The buffer lies over the whole first group. If not even one equation fits, nbeq is still 1
    // and this check catches it.
    ub.check(maxwrd, "FRQRESP ");
    FRQRESP(lcid, pload, tabid, tabhdr, tabxy, frq, wmode, genmas, phi, gdamp, m1, a2, b2, s2, b3, s3, a4, k4, ufrq,
            pmod, qmod, zhh, zdiag, ielem, ubuf, CTL.LAMBDA, MOD.NEQ, static_cast<int32_t>(ld), MOD.LCASES, nbeq);
  }
  const int64_t np = MOD.NUMNP, lc = MOD.LCASES, nf = CTL.INCREMEN, ge = MOD.NMAXGE;
  {
    Carve cv(work);
    int32_t* gid = cv.I(np);
    int32_t* id = cv.I(6 * np);
    int32_t* ielem = cv.I(10 * int64_t{MOD.NTOT});
    int32_t* setid = cv.I(MOD.NSET + 1);
    int32_t* member = cv.I(set_member_words());
    int32_t* reqtab = cv.I(90 * ge);
    (void)id;
    cv.check(maxwrd, "FRQINIT ");
    FRQINIT(gid, ielem, setid, member, reqtab, MOD.MAXSET + 1);
  }
  {
    Carve cv(work);
    int32_t* ideq = cv.I(6 * np);
    // The request table sits at another offset here than in the FRQINIT carve, so its contents
    // cannot be taken over through the work array.
    int32_t* reqtab = cv.I(90 * ge);
    double* frl = cv.R(nf);
    cplx* dres = cv.C(mulw(6, lc, nf));
    cv.check(maxwrd, "FRQDISP ");
    FRQDISP(ideq, reqtab, frl, dres, MOD.LCASES);
  }
  frequency_element_results(work, maxwrd);
  {
    Carve cv(work);
    int32_t* gridcd = cv.I(np);
    int32_t* setid = cv.I(MOD.NSET + 1);
    int32_t* member = cv.I(set_member_words());
    double* frl = cv.R(nf);
    int32_t* reqtab = cv.I(90 * ge);
    cplx* cres = cv.C(mulw(30, lc, nf));
    double* ampph = cv.R(60 * nf);
    cv.check(maxwrd, "FRQPRINT");
    FRQPRINT(gridcd, setid, member, frl, reqtab, cres, ampph, MOD.MAXSET + 1, MOD.LCASES);
  }
  if (uf) UCLOSE(UNIT_UF);
  // The random response reads its cards after this.
  if (CTL.SOL == 6) UCLOSE(UNIT_CARDS, true);
}

}  // namespace zek
