/*
 * Runs the data check, the static solution and the result output that follows it, with the
 * buckling solution as an optional last stage. Loads are processed first, then memory is planned,
 * and the static path goes on through assembly, load reduction, factorisation, solution and
 * recovery of the dependent DOFs to the printed results. The modules share one work array that is
 * carved anew for each of them, while counts and switches come from MOD, CTL and REQ. Result files
 * opened in the static driver stay open for the stress output and are closed by the post driver,
 * which therefore has to run after it.
 */
#include "executive/DRVSTA.h"

#include <algorithm>

#include "common/CONTROL.h"
#include "common/FEMSET.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/EIGVAL.h"
#include "executive/PENDING.h"
#include "executive/stiffness_steps.h"
#include "solve/DLOAD.h"
#include "results/line/POST.h"
#include "results/line/STRESS.h"
#include "solve/ADDCON.h"
#include "solve/ADDSTF.h"
#include "solve/DECOMP.h"
#include "solve/EIGCAL.h"
#include "solve/FBODY.h"
#include "solve/FIXOTO.h"
#include "solve/GPFORCE.h"
#include "solve/GSMOUT.h"
#include "solve/LANCOS.h"
#include "solve/MEMMGR.h"
#include "solve/PRINTD.h"
#include "solve/REACTER.h"
#include "solve/REDUCE.h"
#include "solve/SLOAD.h"
#include "solve/BLKSTO.h"
#include "solve/SOLVER.h"

namespace zek {

namespace {

// The counts as they stand at the time of a carve.
struct Counts {
  int64_t neq, np, nc, nt, nset, ms1, nmpc, ml1, nfb, mfb1, L, lcase, lblock;
  // The values are copied, not referenced: an object built before a step that changes MOD would
  // size later slices with old counts, so each carve builds its own.
  Counts()
      : neq(MOD.NEQ),
        np(MOD.NUMNP),
        nc(MOD.NCORDS),
        nt(MOD.NTOT),
        nset(MOD.NSET),
        ms1(MOD.MAXSET + 1),
        nmpc(MOD.NMPC),
        ml1(MOD.NMPCL + 1),
        nfb(MOD.NFBODY),
        mfb1(MOD.MAXFB + 1),
        L(MOD.LCASES),
        lcase(MOD.LCASE),
        lblock(MOD.LBLOCK) {}
  // Each set takes MAXSET + 1 words, and one word is added so that the slice is not empty without
  // sets: MAXSET 10 and 3 sets give 34, no sets give 1.
  int64_t members() const { return mulw(ms1, nset) + 1; }
  // The same layout for constraint terms: NMPCL 4 and 2 constraints give 5 * 2 + 1 = 11 words.
  int64_t terms() const { return mulw(ml1, nmpc) + 1; }
};

// Slices that several carves lay out alike, in their carving order
// (members are initialised in declaration order).
struct GridSl {  // grid labels, ID, X, Y, Z, CD, T
  int32_t* gid;
  int32_t* id;
  double *x, *y, *z;
  int32_t* cd;
  double* t;
  // The carve is taken by reference, so these slices advance it and the caller's later check
  // covers them too. The pointers refer to the work array and own nothing.
  GridSl(Carve& cv, int64_t np)
      : gid(cv.I(np)), id(cv.I(6 * np)), x(cv.R(np)), y(cv.R(np)), z(cv.R(np)), cd(cv.I(np)), t(cv.R(9 * np)) {}
};
struct SysSl {  // system labels, types, axes, origins
  int32_t *cid, *ctype;
  double *tc, *orig;
  SysSl(Carve& cv, int64_t nc) : cid(cv.I(nc)), ctype(cv.I(nc)), tc(cv.R(9 * nc)), orig(cv.R(3 * nc)) {}
};
struct SetSl {  // set identifiers and members
  int32_t *setid, *member;
  SetSl(Carve& cv, const Counts& c) : setid(cv.I(c.nset + 1)), member(cv.I(c.members())) {}
};

// Load reduction (MODE 1) or dependent-DOF recovery (MODE 2).
void reduce(double* work, int64_t maxwrd, int mode) {
  // Both modes use the same layout, so that loads and solutions have one column of neq words per
  // load case. Mode 1 has to come before the solution and mode 2 after it.
  const Counts c;
  Carve cv(work);
  int32_t* maxa = cv.I(c.neq);
  int32_t* lcid = cv.I(c.L);
  double* u = cv.R(mulw(c.neq, c.L));
  double* w1 = cv.R(c.neq);
  double* w2 = cv.R(c.neq);
  double* blk = cv.R(c.lblock);
  int32_t* nterm = cv.I(c.nmpc + 1);
  int32_t* mpceq = cv.I(c.terms());
  double* mpccof = cv.R(c.terms());
  cv.check(maxwrd, "REDUCE  ");
  REDUCE(maxa, lcid, u, w1, w2, blk, nterm, mpceq, mpccof, MOD.NEQ, MOD.NMPCL + 1, 1, mode);
}

// DRVSTA opens the file on this test and DRVPST closes it on the same one, so UFOUT must not
// change between the two. Switch 10 is left out because it controls ZEK.UF3.
bool uf2() {
  for (int k = 2; k <= 14; ++k)
    if (k != 10 && CTL.UFOUT[k] == 1) return true;
  return false;
}

// Tested before opening in DRVSTA, and again before closing in DRVPST, so the two must see the
// same requests. A new vector in the static FEMAP output needs its switch added here.
bool femap() {
  const auto& p = REQ.POSTOUT;
  return CTL.POSTFMT == 2 && (p[2] == 1 || p[3] == 1 || p[7] > 0 || p[8] > 0 || p[15] == 1 || p[16] > 0);
}

// An existing file is deleted and the file created anew on unit 40.
void replace_uf(const char* name) {
  if (FEXIST(name)) FDELETE(name);
  UOPENX(UNIT_UF, name, UKind::TXT, UStat::NEW);
}

}  // namespace

// Goes through the loads and the memory plan and reports the system parameters, but assembles and
// solves nothing.
void DRVCHK(double* work, int64_t maxwrd) {
  // Loads come before the test on NEQ, so a model without equations still has its static loads
  // processed before the run ends.
  if (MOD.LCASES > 0) SloadCarve::run(work, maxwrd, MOD.NEQ);
  // A model without equations (SYSTEM has said so) has no stiffness to plan.
  if (MOD.NEQ < 1) ENDRUN(true);
  int64_t nprof = 0;
  MEMMGR(work, maxwrd, nprof);
  {
    const Counts c;
    Carve a(work);
    double* a1 = a.R(c.np);
    double* a2 = a.R(c.np);
    double* a3 = a.R(c.np);
    int32_t* a4 = a.I(c.np);
    double* a5 = a.R(9 * c.np);
    int32_t* a6 = a.I(c.nc);
    int32_t* a7 = a.I(c.nc);
    double* a8 = a.R(9 * c.nc);
    double* a9 = a.R(3 * c.nc);
    int32_t* a10 = a.I(c.np);
    int32_t* a11 = a.I(6 * c.np);
    a.check(maxwrd, "DLOAD   ");
    // The second group lies over the first.
    Carve b(work);
    double* b1 = b.R(c.neq);
    double* b2 = b.R(c.neq);
    int32_t* b3 = b.I(c.neq);
    double* b4 = b.R(c.neq);
    double* b5 = b.R(mulw(2, c.lblock));
    double* b6 = b.R(c.neq);
    // Both groups start at the head of work and either may be the longer, so each is checked
    // before DLOAD gets any slice.
    b.check(maxwrd, "DLOAD   ");
    DLOAD(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, b1, b2, b3, b4, b5, b6, MOD.LBLOCK);
  }
  UCLOSE(UNIT_CARDS, true);
  if (CTL.UFOUT[1] == 1) UCLOSE(UNIT_UF);
  SYSPAR(nprof);
}

void DRVSTA(double* work, int64_t maxwrd) {
  if (MOD.LCASES > 0) SloadCarve::run(work, maxwrd, MOD.NEQ);
  UCLOSE(UNIT_CARDS, true);  // no module after the loads reads cards
  if (CTL.UFOUT[1] == 1) UCLOSE(UNIT_UF);
  int64_t nprof = 0;
  MEMMGR(work, maxwrd, nprof);

  // The carves that the block plan sizes are checked too, so that a plan
  // that does not fit ends the run instead of running past the work array.
  assemble_constrained_stiffness(work, maxwrd, 0, 0);
  // The loads are reduced after the constraints have been eliminated from the stiffness and before
  // SOLVER uses them; the dependent DOFs come back with mode 2 below.
  reduce(work, maxwrd, 1);
  SYSPAR(nprof);
  write_global_stiffness(work, maxwrd);
  // A run that only wants the stiffness ends here, after the output and before the costly
  // factorisation.
  if (CTL.SOFTEXIT == 2) ENDRUN();
  {
    const Counts c;
    Carve cv(work);
    int32_t* maxa = cv.I(c.neq);
    int32_t* iw = cv.I(2 * c.neq);
    double* diag = cv.R(c.neq);
    double* blk2 = cv.R(mulw(2, c.lblock));
    cv.check(maxwrd, "DECOMP  ");
    // Kept for the Sturm counts of the check and of the buckling solution.
    if (CTL.CHECK > 0 || CTL.SOL == 3) KEEPSTIFF(blk2, MOD.NBLK, MOD.LBLOCK);
    DECOMP(maxa, iw, diag, blk2, 1, MOD.NEQ, MOD.IEQINT, MOD.NBLK, MOD.LBLOCK, MOD.NEGPIV, MOD.IPROG, 1,
           CTL.ERROR);
  }
  if (CTL.CHECK > 0) {
    const Counts c;
    const int nev = 1;
    const int nv = lanczos_step_limit(nev, static_cast<int32_t>(c.neq));
    // With nv = 20, a model of 100 equations gets 180 words and one of 1000 equations gets 1000.
    const int64_t nlv = std::max<int64_t>(9 * nv, c.neq);
    Carve cv(work);
    int32_t* maxa = cv.I(c.neq);
    double* r1 = cv.R(c.neq);
    double* r2 = cv.R(c.neq);
    double* blk2 = cv.R(mulw(2, c.lblock));
    double* ev = cv.R(3 * nev);
    int32_t* iev = cv.I(nev);
    double* r7 = cv.R(c.neq);
    // Noted before v is carved, because the overlay has to begin exactly where v does; the slices
    // before this word stay valid beside the constraint tables.
    const int64_t w8 = cv.next;
    double* v = cv.R(static_cast<int64_t>(nv) * nev);
    double* r9 = cv.R(3 * c.neq);
    double* wl = cv.R(nlv);
    double* r11 = cv.R(nv);
    double* r12 = cv.R(nv);
    // The constraint tables overlay the slices from the eighth on.
    Carve ov(work, w8);
    int32_t* nterm = ov.I(c.nmpc + 1);
    int32_t* mpceq = ov.I(c.terms());
    double* mpccof = ov.R(c.terms());
    cv.check(maxwrd, "EIGCAL  ");
    ov.check(maxwrd, "EIGCAL  ");
    EIGCAL(maxa, r1, r2, blk2, ev, iev, r7, v, r9, wl, r11, r12, nterm, mpceq, mpccof, SOLCON, MOD.NEQ, MOD.IEQINT,
           CTL.LAMBDA, MOD.NBLK, MOD.LBLOCK, MOD.NMPC, nv, nlv, MOD.NMPCL + 1, MOD.NEGPIV, MOD.IPROG, CTL.ERROR);
    // A buckling run still needs the kept stiffness for its own Sturm counts, and DRVPST drops it
    // after EIGVAL.
    if (CTL.SOL != 3) DROPKEPT();
  }
  {
    const Counts c;
    Carve cv(work);
    int32_t* maxa = cv.I(c.neq);
    int32_t* lcid = cv.I(c.L);
    double* u = cv.R(mulw(c.neq, c.L));
    double* diag = cv.R(c.neq);
    double* blk = cv.R(c.lblock);
    cv.check(maxwrd, "SOLVER  ");
    // A static run reads the factor no more after its solution.
    set_drop_factor_after_solution(CTL.SOL == 1);
    SOLVER(maxa, lcid, u, diag, blk, MOD.NEQ, MOD.IEQINT, MOD.NBLK, MOD.LBLOCK, MOD.LCASES, 1,
           MOD.NENFOR <= 0 ? 1 : 0);
    // The switch outlives the call, so it is put back to keep a later solution from losing its
    // factor.
    set_drop_factor_after_solution(false);
  }
  reduce(work, maxwrd, 2);
  // The result files are opened only now, after the solution, and before PRINTD and the modules
  // after it.
  if (uf2()) replace_uf("ZEK.UF2");
  if (femap()) FEMSET(work, reinterpret_cast<int32_t*>(work), 1);
  {
    const Counts c;
    Carve cv(work);
    // One vector of neq words is enough here, whereas the modules below carve a column for every
    // load case.
    double* u = cv.R(c.neq);
    int32_t* gid = cv.I(c.np);
    int32_t* id = cv.I(6 * c.np);
    int32_t* cd = cv.I(c.np);
    double* t = cv.R(9 * c.np);
    int32_t* setid = cv.I(c.nset + 1);
    int32_t* member = cv.I(c.members());
    int32_t* lcid = cv.I(c.L);
    cv.check(maxwrd, "PRINTD  ");
    PRINTD(u, gid, id, cd, t, setid, member, lcid, MOD.MAXSET + 1, 0.0, 0);
  }
  {
    const Counts c;
    Carve cv(work);
    double* u = cv.R(mulw(c.neq, c.L));
    // Six components per grid and load case; the 6 * NUMNP passed to REACTER is the column length
    // and has to agree with this size.
    double* r = cv.R(mulw(6 * c.np, c.L));
    GridSl g(cv, c.np);
    SetSl st(cv, c);
    double* a = cv.R(6 * c.L);
    double* s = cv.R(6 * c.L);
    double* tol = cv.R(6 * c.L);
    int32_t* lcid = cv.I(c.L);
    int32_t* ielem = cv.I(10 * c.nt);
    int32_t* nterm = cv.I(c.nmpc + 1);
    int32_t* mpceq = cv.I(c.terms());
    double* mpccof = cv.R(c.terms());
    int32_t* mpcdof = cv.I(c.terms());
    cv.check(maxwrd, "REACTER ");
    REACTER(u, r, g.gid, g.id, g.x, g.y, g.z, g.cd, g.t, st.setid, st.member, a, s, tol, lcid, ielem, nterm, mpceq,
            mpccof, mpcdof, MOD.NEQ, 6 * MOD.NUMNP, MOD.MAXSET + 1, MOD.NMPCL + 1);
  }
  {
    const Counts c;
    Carve cv(work);
    double* u = cv.R(mulw(c.neq, c.L));
    int32_t* gid = cv.I(c.np);
    int32_t* cd = cv.I(c.np);
    double* t = cv.R(9 * c.np);
    int32_t* lcid = cv.I(c.L);
    int32_t* ielem = cv.I(10 * c.nt);
    int32_t* setid = cv.I(c.nset + 1);
    int32_t* member = cv.I(c.members());
    cv.check(maxwrd, "GPFORCE ");
    GPFORCE(u, gid, cd, t, lcid, ielem, setid, member, MOD.NEQ, MOD.MAXSET + 1);
  }
  {
    const Counts c;
    Carve cv(work);
    double* u = cv.R(mulw(c.neq, c.L));
    double* f = cv.R(mulw(6 * c.np, c.L));
    GridSl g(cv, c.np);
    SysSl sy(cv, c.nc);
    SetSl st(cv, c);
    int32_t* fbid = cv.I(c.nfb + 1);
    int32_t* fbcid = cv.I(c.nfb + 1);
    // Laid out like the set members: MAXFB + 1 words per body and one more, so MAXFB 20 and 2
    // bodies give 43. The MAXFB + 1 passed to FBODY must match this column length.
    int32_t* fbelem = cv.I(mulw(c.mfb1, c.nfb) + 1);
    int32_t* fbnode = cv.I(mulw(c.mfb1, c.nfb) + 1);
    double* a = cv.R(6 * c.L);
    double* s = cv.R(6 * c.L);
    double* tol = cv.R(6 * c.L);
    int32_t* lcid = cv.I(c.L);
    int32_t* ielem = cv.I(10 * c.nt);
    cv.check(maxwrd, "FBODY   ");
    FBODY(u, f, g.gid, g.id, g.x, g.y, g.z, g.cd, g.t, sy.cid, sy.ctype, sy.tc, sy.orig, st.setid, st.member, fbid,
          fbcid, fbelem, fbnode, a, s, tol, lcid, ielem, MOD.NEQ, 6 * MOD.NUMNP, MOD.MAXSET + 1, MOD.MAXFB + 1);
  }
}

// Continues from DRVSTA: stresses and panel output go to the files opened there, and only then
// does a run other than SOL 1 go on to its eigenvalues.
void DRVPST(double* work, int64_t maxwrd) {
  static_stresses(work, maxwrd);
  if (panel_post_requested()) {
    const Counts c;
    Carve cv(work);
    int32_t* ielem = cv.I(10 * c.nt);
    int32_t* setid = cv.I(c.nset + 1);
    int32_t* member = cv.I(c.members());
    int32_t* iw = cv.I(8 * c.nt);
    int32_t* lcid = cv.I(c.L);
    cv.check(maxwrd, "POST    ");
    // POST gets the words behind its last slice as scratch space, with their number as the limit.
    POST(ielem, setid, member, iw, lcid, cv.at(cv.next), MOD.MAXSET + 1, cv.rest(maxwrd));
  }
  // ZEK.UF3 below is opened on the same unit, so ZEK.UF2 has to be closed before that.
  if (uf2()) UCLOSE(UNIT_UF);
  if (femap()) UCLOSE(UNIT_FEMAP);
  if (CTL.SOL == 1) return;
  const bool modes = CTL.POSTFMT == 2 && REQ.POSTOUT[10] == 1;
  if (CTL.UFOUT[10] == 1) replace_uf("ZEK.UF3");
  if (modes) FEMSET(work, reinterpret_cast<int32_t*>(work), 2);
  EIGVAL(work, maxwrd);
  // The Sturm counts of EIGVAL are done, so the stiffness that DRVSTA kept for a buckling run can
  // go.
  DROPKEPT();
  if (CTL.UFOUT[10] == 1) UCLOSE(UNIT_UF);
  if (modes) UCLOSE(UNIT_FEMAP);
}

}  // namespace zek
