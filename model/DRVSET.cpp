#include "model/DRVSET.h"

#include <algorithm>
#include <limits>

#include "common/AERREC.h"
#include "common/CONTROL.h"
#include "common/GRDREC.h"
#include "common/MASSCG.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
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

void DRVSET(double* work, int64_t maxwrd) {
  // Counts of the carves are 64-bit: a product that cannot be carved ends
  // the run in the memory check instead of wrapping.
  const int64_t n = MOD.NUMNP;

  if (MOD.NSET > 0 || MOD.NFBODY > 0) {
    const int64_t ns = MOD.NSET, nf = MOD.NFBODY;
    const int64_t ls = 9 * int64_t{MOD.MAXSET}, lf = 9 * int64_t{MOD.MAXFB};
    Carve cv(work);
    int32_t* setid = cv.I(ns + 1);
    int32_t* member = cv.I(mulw(ls, ns) + 1);
    int32_t* fbid = cv.I(nf + 1);
    int32_t* fbcs = cv.I(nf + 1);
    int32_t* fbelem = cv.I(mulw(lf, nf) + 1);
    int32_t* fbnode = cv.I(mulw(lf, nf) + 1);
    cv.check(maxwrd, "SETPRO  ");
    SETPRO(setid, member, fbid, fbcs, fbelem, fbnode, ls, lf);
  }

  {
    const int64_t nc = MOD.NCORDS;  // cards here; a CORD1 card may define two systems
    Carve cv(work);
    int32_t* gid = cv.I(n);
    int32_t* cp = cv.I(n);
    double* x1 = cv.R(n);
    double* x2 = cv.R(n);
    double* x3 = cv.R(n);
    int32_t* cd = cv.I(n);
    int32_t* semark = cv.I(n);
    int32_t* idc = cv.I(6 * n);
    double* td = cv.R(9 * n);
    int32_t* cid = cv.I(2 * nc);
    int32_t* cref = cv.I(2 * nc);
    int32_t* ctype = cv.I(2 * nc);
    double* cpt = cv.R(18 * nc);
    double* tc = cv.R(18 * nc);
    int32_t* cstat = cv.I(2 * nc);
    int32_t* cgrd = cv.I(6 * nc);
    cv.check(maxwrd, "INPUTG  ");
    INPUTG(gid, cp, x1, x2, x3, cd, semark, idc, td, cid, cref, ctype, cpt, tc, cstat, cgrd);
  }

  const int64_t nc = MOD.NCORDS;  // systems from here on
  {
    const int64_t na = MOD.NUMNPA, nsp = MOD.NSPLIN;
    Carve cv(work);
    const GrdRec g = GRDCRV(cv, n, nc);
    int32_t* gida = cv.I(na);
    double* xa = cv.R(na);
    double* ya = cv.R(na);
    double* za = cv.R(na);
    int32_t* cda = cv.I(na);
    double* ta = cv.R(9 * na);
    int32_t* owner = cv.I(na);
    int32_t* splcs = cv.I(nsp);
    int32_t* splgrd = cv.I(mulw(n, nsp));
    cv.check(maxwrd, "INPUTA  ");
    INPUTA(g.gid, g.x1, g.x2, g.x3, g.cd, g.td, g.cid, g.ctype, g.tc, g.origin, gida, xa, ya, za, cda, ta, owner, splcs, splgrd, n);
  }

  {
    const int64_t ne = MOD.NMPC + 6 * int64_t{MOD.NCOUPG} + mulw(48 * int64_t{MOD.NRBE2}, MOD.MAXRBE);
    const int64_t nt = std::max<int64_t>(2 * int64_t{MOD.NMPCL}, 7);
    Carve cv(work);
    int32_t* gid = cv.I(n);
    int32_t* id6 = cv.I(6 * n);
    double* x = cv.R(n);
    double* y = cv.R(n);
    double* z = cv.R(n);
    int32_t* cd = cv.I(n);
    double* t = cv.R(9 * n);
    int32_t* setl = cv.I(mulw(8 * int64_t{MOD.NMPCAD}, MOD.MAXMPA) + 1);
    int32_t* nterm = cv.I(ne + 1);
    int32_t* comp = cv.I(mulw(nt, ne) + 1);
    double* coef = cv.R(mulw(nt, ne) + 1);
    int32_t* grid = cv.I(mulw(nt, ne) + 1);
    cv.check(maxwrd, "MPCPRO  ");
    MPCPRO(gid, id6, x, y, z, cd, t, setl, nterm, comp, coef, grid, nt);
  }

  {
    const int64_t nm = MOD.NMAT, nl = MOD.NLAYS, ml = MOD.MAXLAY, nt = MOD.NTABLES, mt = MOD.MAXTAB;
    const int64_t lc = int64_t{MOD.LCASES} + 1;
    Carve cv(work);
    double* matrec = cv.R(30 * nm);
    int32_t* layid = cv.I(2 * nl);
    double* laya = cv.R(6 * nl);
    double* layb = cv.R(6 * nl);
    double* layd = cv.R(64 * nl);
    double* plies = cv.R(mulw(nl, 16 * ml + 4));
    double* pshel = cv.R(20 * int64_t{MOD.NPSHEL});
    double* qload = cv.R(mulw(9 * int64_t{MOD.NQLOAD}, lc));
    double* qpres = cv.R(mulw(7 * int64_t{MOD.NQPRES}, lc));
    double* dpres = cv.R(8 * int64_t{MOD.NDQPRES});
    double* tabhd = cv.R(4 * nt);
    double* tabpt = cv.R(mulw(nt, 8 * mt + 2));
    int32_t* lcid = cv.I(lc);
    cv.check(maxwrd, "PROPDATA");
    PROPDATA(matrec, layid, laya, layb, layd, plies, pshel, qload, qpres, dpres, tabhd, tabpt, lcid, 4 * ml + 1,
             lc, 4 * mt + 1);
  }

  {
    const int64_t lc = MOD.LCASES;
    Carve cv(work);
    const GrdRec g = GRDCRV(cv, n, nc);
    auto* lcid = reinterpret_cast<int32_t*>(cv.R(lc));
    double* trim = cv.R(2 * lc);
    double* wtf = cv.R(WTFWDS * WTFCAP());  // every line of every card: several may carry the selected set
    cv.check(maxwrd, "AERODATA");
    AERODATA(g.gid, g.x1, g.x2, g.x3, g.cd, g.td, g.cid, g.ctype, g.tc, g.origin, lcid, trim, wtf);
  }

  double none = 0.0;
  MASSCG(none, nullptr, nullptr, nullptr, nullptr, 0, -1);

  const int ngrp = std::min(MOD.NELTYP, 20);
  for (int g = 1; g <= ngrp; ++g) {
    MOD.KGRP = g;
    ELMGEN(work, maxwrd, MOD.EGRP[g][1], MOD.IPROG);
  }
  if (CTL.SOFTEXIT == 1) ENDRUN();

  {
    const int64_t nm = MOD.NMPC, ld = int64_t{MOD.NMPCL} + 1;
    Carve cv(work);
    int32_t* nterm = cv.I(nm + 1);
    int32_t* grid = cv.I(mulw(ld, nm) + 1);
    cv.check(maxwrd, "SORTEDGE");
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
    cv.check(maxwrd, "BANDIT-N");
    const int64_t f = cv.next;
    int32_t* stack = cv.I(std::max(6 * n + 3, ne));
    int32_t* degree = cv.I(n);
    int32_t* rstart = cv.I(n);
    const int64_t lm = 2 * (maxwrd - cv.next) - 2;
    int32_t* connec = cv.I(lm);
    cv.check(maxwrd, "BANDIT-M");
    Carve ck(work, f);  // the profile-ordering slices overlay the ones above
    int32_t* colptr = ck.I(n + 1);
    int32_t* pwork = ck.I(3 * n + 2);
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
}

}  // namespace zek
