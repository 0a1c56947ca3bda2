/*
 * Drives the model setup by carving each module's arrays out of one work array and calling the
 * module once the carve is known to fit. A new carve starts again at word 1 and overwrites the
 * last one, so later steps rely on the counts in MOD and on files, not on what the work array
 * held. The order matters because modules change counts that size later carves: NCORDS in the grid
 * module, NEQ in the grid module and again in equation numbering. Elements are generated group by
 * group before the grid pairs are sorted, the grids renumbered and the equations laid out.
 */
#include "model/DRVSET.h"

#include <algorithm>
#include <limits>

#include "common/AERREC.h"
#include "common/CONTROL.h"
#include "common/EDGEREC.h"
#include "common/GRDREC.h"
#include "common/MASSCG.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/AERODATA.h"
#include "model/BANDIT.h"
#include "model/ELMGEN.h"
#include "model/INPUTA.h"
#include "model/INPUTG.h"
#include "model/MPCPRO.h"
#include "model/PROPDATA.h"
#include "model/SETPRO.h"
#include "model/SKYLINE.h"
#include "model/SORTEDGE.h"
#include "model/SYSTEM.h"

namespace zek {

// ---------------------------------------------------------------------------
// INTERIM (see DRVSET.h).
// END INTERIM
// ---------------------------------------------------------------------------

SetproCarve::SetproCarve(Carve& cv)
    : ls(9 * int64_t{MOD.MAXSET}),
      lf(9 * int64_t{MOD.MAXFB}),
      setid(cv.I(int64_t{MOD.NSET} + 1)),
      member(cv.I(mulw(ls, MOD.NSET) + 1)),
      fbid(cv.I(int64_t{MOD.NFBODY} + 1)),
      fbcs(cv.I(int64_t{MOD.NFBODY} + 1)),
      fbelem(cv.I(mulw(lf, MOD.NFBODY) + 1)),
      fbnode(cv.I(mulw(lf, MOD.NFBODY) + 1)) {}

// Carving only works out addresses; the module may touch them only after check() has compared the
// first free word with maxwrd. The other run() functions keep the same order.
void SetproCarve::run(double* work, int64_t maxwrd) {
  Carve cv(work);
  const SetproCarve c(cv);
  cv.check(maxwrd, "SETPRO  ");
  SETPRO(c.setid, c.member, c.fbid, c.fbcs, c.fbelem, c.fbnode, c.ls, c.lf);
}

InputgCarve::InputgCarve(Carve& cv) {
  const int64_t n = MOD.NUMNP, nc = MOD.NCORDS;  // cards here, not yet systems
  gid = cv.I(n);
  cp = cv.I(n);
  x1 = cv.R(n);
  x2 = cv.R(n);
  x3 = cv.R(n);
  cd = cv.I(n);
  semark = cv.I(n);
  idc = cv.I(6 * n);
  td = cv.R(9 * n);
  // Each card has two slots here, and the 18 * nc arrays hold nine values per slot: 3 cards give 6
  // slots and 54 values.
  cid = cv.I(2 * nc);
  cref = cv.I(2 * nc);
  ctype = cv.I(2 * nc);
  cpt = cv.R(18 * nc);
  tc = cv.R(18 * nc);
  cstat = cv.I(2 * nc);
  cgrd = cv.I(6 * nc);
}

void InputgCarve::run(double* work, int64_t maxwrd) {
  Carve cv(work);
  const InputgCarve c(cv);
  cv.check(maxwrd, "INPUTG  ");
  INPUTG(c.gid, c.cp, c.x1, c.x2, c.x3, c.cd, c.semark, c.idc, c.td, c.cid, c.cref, c.ctype, c.cpt, c.tc, c.cstat,
         c.cgrd);
}

// The grid record comes first and is sized by NCORDS, so this carve is right only after INPUTG has
// turned the count of cards into a count of systems.
InputaCarve::InputaCarve(Carve& cv) : g(carve_grid_record(cv, MOD.NUMNP, MOD.NCORDS)) {
  const int64_t na = MOD.NUMNPA;
  gida = cv.I(na);
  xa = cv.R(na);
  ya = cv.R(na);
  za = cv.R(na);
  cda = cv.I(na);
  ta = cv.R(9 * na);
  owner = cv.I(na);
  splcs = cv.I(MOD.NSPLIN);
  // One column of NUMNP entries per spline, so a spline can list every grid of the model; run()
  // passes NUMNP as the row count.
  splgrd = cv.I(mulw(MOD.NUMNP, MOD.NSPLIN));
}

void InputaCarve::run(double* work, int64_t maxwrd) {
  Carve cv(work);
  const InputaCarve c(cv);
  cv.check(maxwrd, "INPUTA  ");
  const GrdRec& g = c.g;
  INPUTA(g.gid, g.x1, g.x2, g.x3, g.cd, g.td, g.cid, g.ctype, g.tc, g.origin, c.gida, c.xa, c.ya, c.za, c.cda, c.ta,
         c.owner, c.splcs, c.splgrd, MOD.NUMNP);
}

// A term list has at least 7 rows, even in a model with short or no MPC cards: NMPCL 3 gives
// max(6, 7) = 7, NMPCL 4 gives 8.
MpcproCarve::MpcproCarve(Carve& cv) : nt(std::max<int64_t>(2 * int64_t{MOD.NMPCL}, 7)) {
  const int64_t n = MOD.NUMNP;
  // Upper bound on the equations from all sources: one MPC, one COUPG and one RBE2 with MAXRBE 1
  // reserve 1 + 6 + 48 = 55.
  const int64_t ne = MOD.NMPC + 6 * int64_t{MOD.NCOUPG} + mulw(48 * int64_t{MOD.NRBE2}, MOD.MAXRBE);
  gid = cv.I(n);
  id6 = cv.I(6 * n);
  x = cv.R(n);
  y = cv.R(n);
  z = cv.R(n);
  cd = cv.I(n);
  t = cv.R(9 * n);
  setl = cv.I(mulw(8 * int64_t{MOD.NMPCAD}, MOD.MAXMPA) + 1);
  nterm = cv.I(ne + 1);
  comp = cv.I(mulw(nt, ne) + 1);
  coef = cv.R(mulw(nt, ne) + 1);
  grid = cv.I(mulw(nt, ne) + 1);
}

void MpcproCarve::run(double* work, int64_t maxwrd) {
  Carve cv(work);
  const MpcproCarve c(cv);
  cv.check(maxwrd, "MPCPRO  ");
  MPCPRO(c.gid, c.id6, c.x, c.y, c.z, c.cd, c.t, c.setl, c.nterm, c.comp, c.coef, c.grid, c.nt);
}

PropdataCarve::PropdataCarve(Carve& cv) {
  const int64_t nm = MOD.NMAT, nl = MOD.NLAYS, ml = MOD.MAXLAY, nt = MOD.NTABLES, mt = MOD.MAXTAB;
  const int64_t lc = int64_t{MOD.LCASES} + 1;
  matrec = cv.R(30 * nm);
  layid = cv.I(2 * nl);
  laya = cv.R(6 * nl);
  layb = cv.R(6 * nl);
  layd = cv.R(64 * nl);
  // 16 * ml + 4 is 4 * (4 * ml + 1), matching the row count 4 * MAXLAY + 1 that run() passes: 8
  // layers give 132 = 4 * 33. The table points below follow the same pattern with 2 * (4 * mt +
  // 1). Change the size and the argument together.
  plies = cv.R(mulw(nl, 16 * ml + 4));
  pshel = cv.R(20 * int64_t{MOD.NPSHEL});
  qload = cv.R(mulw(9 * int64_t{MOD.NQLOAD}, lc));
  qpres = cv.R(mulw(7 * int64_t{MOD.NQPRES}, lc));
  dpres = cv.R(8 * int64_t{MOD.NDQPRES});
  tabhd = cv.R(4 * nt);
  tabpt = cv.R(mulw(nt, 8 * mt + 2));
  lcid = cv.I(lc);
}

void PropdataCarve::run(double* work, int64_t maxwrd) {
  Carve cv(work);
  const PropdataCarve c(cv);
  cv.check(maxwrd, "PROPDATA");
  const int64_t lc = int64_t{MOD.LCASES} + 1;
  PROPDATA(c.matrec, c.layid, c.laya, c.layb, c.layd, c.plies, c.pshel, c.qload, c.qpres, c.dpres, c.tabhd, c.tabpt,
           c.lcid, 4 * int64_t{MOD.MAXLAY} + 1, lc, 4 * int64_t{MOD.MAXTAB} + 1);
}

AerodataCarve::AerodataCarve(Carve& cv) : g(carve_grid_record(cv, MOD.NUMNP, MOD.NCORDS)) {
  const int64_t lc = MOD.LCASES;
  // Carved as whole words but viewed as 32-bit integers, so the slice has room for twice LCASES
  // entries.
  lcid = reinterpret_cast<int32_t*>(cv.R(lc));
  trim = cv.R(2 * lc);
  wtf = cv.R(WTFWDS * wtfact_capacity());  // every line of every card: several may carry the selected set
}

void AerodataCarve::run(double* work, int64_t maxwrd) {
  Carve cv(work);
  const AerodataCarve c(cv);
  cv.check(maxwrd, "AERODATA");
  const GrdRec& g = c.g;
  AERODATA(g.gid, g.x1, g.x2, g.x3, g.cd, g.td, g.cid, g.ctype, g.tc, g.origin, c.lcid, c.trim, c.wtf);
}

void DRVSET(double* work, int64_t maxwrd) {
  // Counts of the carves are 64-bit: a product that cannot be carved ends
  // the run in the memory check instead of wrapping.
  const int64_t n = MOD.NUMNP;

  EdgeBatch edges;  // the grid pairs of the setup steps, in few records
  // Free bodies alone also need this step, so either count starts it.
  if (MOD.NSET > 0 || MOD.NFBODY > 0) SetproCarve::run(work, maxwrd);
  InputgCarve::run(work, maxwrd);
  // Must be read after INPUTG, because a single card can define two systems; an earlier copy could
  // make the tc and origin slices below too short.
  const int64_t nc = MOD.NCORDS;  // systems from here on
  InputaCarve::run(work, maxwrd);
  MpcproCarve::run(work, maxwrd);
  PropdataCarve::run(work, maxwrd);
  AerodataCarve::run(work, maxwrd);

  double none = 0.0;
  MASSCG(none, nullptr, nullptr, nullptr, nullptr, 0, -1);

  const int ngrp = std::min(MOD.NELTYP, 20);
  for (int g = 1; g <= ngrp; ++g) {
    // ELMGEN receives the element type but not the group number, so the current group is published
    // in MOD before the call.
    MOD.KGRP = g;
    ELMGEN(work, maxwrd, MOD.EGRP[g][1], MOD.IPROG);
  }
  // The pairs have to be complete before the graph is built from them, and closing here also
  // covers the early end on the next line.
  edges.close();
  if (CTL.SOFTEXIT == 1) ENDRUN();

  {
    const int64_t nm = MOD.NMPC, ld = int64_t{MOD.NMPCL} + 1;
    Carve cv(work);
    int32_t* nterm = cv.I(nm + 1);
    int32_t* grid = cv.I(mulw(ld, nm) + 1);
    cv.check(maxwrd, "SORTEDGE");
    // A word holds two 32-bit integers, and three equal lists share all the words left: 100 free
    // words give 200 / 3 - 1 = 65 entries each. The entry taken off allows for slices starting on
    // whole words.
    const int64_t ne = 2 * (maxwrd - cv.next) / 3 - 1;
    int32_t* stack = cv.I(ne);
    int32_t* a = cv.I(ne);
    int32_t* b = cv.I(ne);
    cv.check(maxwrd, "SORTEDGE");
    SORTEDGE(nterm, grid, stack, a, b, ne, ld);
  }
  {
    const int64_t ne = MOD.NEDGE;
    Carve cv(work);
    int32_t* gid = cv.I(n);
    double* x = cv.R(n);
    double* y = cv.R(n);
    double* z = cv.R(n);
    int32_t* cid = cv.I(nc);
    int32_t* ctype = cv.I(nc);
    double* tc = cv.R(9 * nc);
    double* origin = cv.R(3 * nc);
    int32_t* a = cv.I(ne);
    int32_t* b = cv.I(ne);
    int32_t* order = cv.I(n);
    // Checked before the remaining space is shared out, since an overrun here would make the
    // lengths computed below negative.
    cv.check(maxwrd, "BANDIT-N");
    // Slices before this word are common to both orderings; those after it are two alternative
    // layouts of the same memory, so writing one destroys the other.
    const int64_t f = cv.next;
    // 6n + 3 integers is the workspace GPSORD demands for a graph with edges, 603 for 100 grids;
    // the slice grows to ne when there are more pairs than that.
    int32_t* stack = cv.I(std::max(6 * n + 3, ne));
    int32_t* degree = cv.I(n);
    int32_t* rstart = cv.I(n);
    const int64_t lm = 2 * (maxwrd - cv.next) - 2;
    int32_t* connec = cv.I(lm);
    cv.check(maxwrd, "BANDIT-M");
    Carve ck(work, f);  // the profile-ordering slices overlay the ones above
    int32_t* colptr = ck.I(n + 1);
    int32_t* pwork = ck.I(3 * n + 2);
    // rowind takes two thirds of the space and colind one third: 100 free words give lk = 198 / 3
    // = 66, hence 132 and 66 integers.
    const int64_t lk = (2 * (maxwrd - ck.next) - 2) / 3;
    int32_t* rowind = ck.I(2 * lk);
    int32_t* colind = ck.I(lk);
    ck.check(maxwrd, "BANDIT-K");
    BANDIT(gid, x, y, z, cid, ctype, tc, origin, a, b, order, stack, degree, rstart, connec, colptr, pwork,
           rowind, colind, lm, lk);
  }

  const int64_t nm = MOD.NMPC, ld = int64_t{MOD.NMPCL} + 1;
  {
    const int64_t neq = MOD.NEQ;  // 6*NUMNP, as the grid module leaves it
    Carve cv(work);
    int32_t* newnum = cv.I(n);
    int32_t* id = cv.I(6 * n);
    int32_t* gid = cv.I(n);
    int32_t* semark = cv.I(n);
    double* enf = cv.R(6 * n);
    int32_t* ielem = cv.I(10 * int64_t{MOD.NTOT});
    int32_t* first = cv.I(neq);
    int32_t* nterm = cv.I(nm + 1);
    int32_t* comp = cv.I(mulw(ld, nm) + 1);
    double* coef = cv.R(mulw(ld, nm) + 1);
    int32_t* grid = cv.I(mulw(ld, nm) + 1);
    cv.check(maxwrd, "SYSTEM  ");
    SYSTEM(newnum, id, gid, semark, enf, ielem, first, nterm, comp, coef, grid, ld);
  }

  {
    // Read again because SYSTEM has changed NEQ since the previous block; the copy there still
    // counted six per grid.
    const int64_t neq = MOD.NEQ;  // as equation numbering leaves it
    Carve cv(work);
    int32_t* first = cv.I(neq);
    int32_t* dep = cv.I(neq);
    int32_t* nterm = cv.I(nm + 1);
    int32_t* eqn = cv.I(mulw(ld, nm) + 1);
    int32_t* eqset = cv.I(neq);
    cv.check(maxwrd, "SKYLINE ");
    SKYLINE(first, dep, nterm, eqn, eqset, ld);
  }
  record_buffer() = Rec();  // the big records of the setup are written: their buffer goes back
}

}  // namespace zek
