/*
 * Runs linear buckling case by case: for each static load case GEOMGRP is called for group after
 * group, and EIGBUC then takes over with the number and the id of the case. One element counter
 * passes by reference through the groups, so each group depends on those before it, and it
 * restarts at zero for each case. The work arrays are carved once and serve all cases.
 */
#include "dynamics/EIGVAL.h"

#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/EIGBUC.h"
#include "dynamics/EIGDYN.h"
#include "elements/line/GEOM11.h"
#include "elements/line/GEOME1.h"
#include "elements/line/GEOME2.h"
#include "elements/shell/GEOM15.h"
#include "elements/shell/GEOM16.h"
#include "elements/shell/GEOM18.h"
#include "elements/shell/GEOME7.h"

namespace zek {

void GEOMGRP(int32_t type, int32_t* IELEM, int64_t NEL, int64_t& NDONE, int IPROG, int32_t IMODE) {
  const int64_t ntot = MOD.NTOT;
  switch (type) {
    // The routines called here raise NDONE themselves, hence the direct return: falling through to
    // the addition at the end would count the group twice.
    case 1: GEOME1(IELEM, ntot, NEL, NDONE, IPROG); return;
    case 2: GEOME2(IELEM, ntot, NEL, NDONE, IPROG); return;
    case 7: GEOME7(IELEM, ntot, NEL, shell2_group_option(8), IMODE, NDONE, IPROG); return;
    case 11: GEOM11(IELEM, ntot, NEL, NDONE, IPROG); return;
    case 15: GEOM15(IELEM, ntot, NEL, NDONE, IPROG); return;
    case 16: GEOM16(IELEM, ntot, NEL, NDONE, IPROG); return;
    case 17: GEOM17(IELEM, ntot, NEL, NDONE, IPROG); return;
    case 18: GEOM18(IELEM, ntot, NEL, IMODE, NDONE, IPROG); return;
    default: break;
  }
  // Codes 3 to 6, 8 to 10 and 12 to 14 pass this check and only count: NDONE 7 with NEL 5 becomes
  // 12.
  if (type < 1 || type > 18) EXSTOP_TEXT("EIGVAL ERROR");
  // The other types carry no geometric stiffness of their own.
  NDONE += NEL;
}

void EIGVAL(double* WORK, int64_t MAXWRD) {
  if (UISOPEN(UNIT_RECOVER)) UCLOSE(UNIT_RECOVER, true);
  if (FEXIST(scratch_name(UNIT_RECOVER))) FDELETE(scratch_name(UNIT_RECOVER));
  // The factor stays in 8-byte reals: rounded to 4 bytes it would move the
  // multipliers by far more than they are solved to.
  const EigCarve c(WORK, MAXWRD, "EIGVAL  ");
  const int32_t lcases = MOD.LCASES;
  if (lcases < 1) return;
  std::vector<int32_t> lcid(lcases);
  UREWIND(UNIT_LOADS);
  if (!read_case_ids(UNIT_LOADS, lcid.data(), lcases)) damaged_record(UNIT_LOADS);
  // Rewound once, ahead of the loop, while UNIT_BUCKLE goes back to its start for each case.
  UREWIND(UNIT_PHASE);
  for (int32_t L = 1; L <= lcases; ++L) {
    CONLIN(cat(" EIGVAL No", fI(L, 8), " from", fI(lcases, 8)));
    CONLIN(MOD.IPROG == 1 ? "" : " GEOM");
    UREWIND(UNIT_BUCKLE);
    int64_t ndone = 0;
    PTIME(34, 1);
    for (int g = 1; g <= MOD.NELTYP; ++g) GEOMGRP(MOD.EGRP[g][1], c.ielem, MOD.EGRP[g][3], ndone, MOD.IPROG, MOD.EGRP[g][9]);
    PTIME(34, 2);
    EIGBUC(c.maxa, c.w2, c.w3, c.blk2, c.eigtab, c.maxeq, c.phi, c.z, c.w9, c.w10, c.w11, c.w12, c.gid, c.ideq, c.cd,
           c.t, c.ielem, c.setid, c.member, c.nterm, c.mpceq, c.mpccof, c.iw, c.w24, MOD.LBLOCK, CTL.LAMBDA, MOD.NEQ,
           MOD.MAXSET + 1, MOD.NMPCL + 1, c.nlanc, c.nlwork, L, lcid[L - 1]);
  }
}

}  // namespace zek
