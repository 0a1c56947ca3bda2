#include "elements/line/OVER05.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

void OVER05(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, e = ELPCNT(), nmat = MOD.NMAT, npshel = MOD.NPSHEL;
  const auto s = ELCARV(work, maxwrd, "OVER05  ",
                        {{'I', n},
                         {'R', n},
                         {'R', n},
                         {'R', n},
                         {'R', 9 * n},
                         {'I', 10 * t},
                         {'R', 30 * nmat},
                         {'R', 20 * npshel},
                         {'R', 7 * e}});
  // GEN05 takes the 9 slices s[0..8] in this order; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
