#include "elements/line/OVER04.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

void OVER04(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS, t = MOD.NTOT, l = MOD.LCASES, e = ELPCNT(), nmat = MOD.NMAT,
                nqpres = MOD.NQPRES, ndqpres = MOD.NDQPRES;
  const auto s = ELCARV(work, maxwrd, "OVER04  ",
                        {{'I', n},
                         {'R', n},
                         {'R', n},
                         {'R', n},
                         {'I', n},
                         {'R', 9 * n},
                         {'I', c},
                         {'I', c},
                         {'R', 9 * c},
                         {'R', 3 * c},
                         {'I', 10 * t},
                         {'R', 30 * nmat},
                         {'R', mulw(7 * nqpres, l + 1)},
                         {'R', 8 * ndqpres},
                         {'R', 6 * e},
                         {'R', 36 * l},
                         {'R', l}});
  // GEN04 takes the 17 slices s[0..16] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
