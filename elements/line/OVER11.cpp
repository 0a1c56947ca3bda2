#include "elements/line/OVER11.h"

#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "model/DRVSET.h"
#include "model/ELMGEN.h"

namespace zek {

void OVER11(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, l = MOD.LCASES, e = ELPCNT(), nmat = MOD.NMAT, nqload = MOD.NQLOAD;
  const auto s = ELCARV(work, maxwrd, "OVER11  ",
                        {{'I', n},
                         {'R', n},
                         {'R', n},
                         {'R', n},
                         {'R', 9 * n},
                         {'I', 10 * t},
                         {'R', 30 * nmat},
                         {'R', 20 * e},
                         {'R', mulw(9 * nqload, l + 1)},
                         {'R', 12 * l},
                         {'R', 12 * l},
                         {'R', l}});
  // GEN11 takes the 12 slices s[0..11] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
