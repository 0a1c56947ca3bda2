#include "elements/line/OVER09.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

void OVER09(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS, t = MOD.NTOT, l = MOD.LCASES, neq = MOD.NEQ;
  const auto s = ELCARV(work, maxwrd, "OVER09  ",
                        {{'I', neq},
                         {'I', n},
                         {'I', 6 * n},
                         {'R', 9 * n},
                         {'I', c},
                         {'R', 9 * c},
                         {'I', 10 * t},
                         {'I', n},
                         {'I', n},
                         {'I', n},
                         {'R', 36 * l},
                         {'R', 36 * l},
                         {'I', l},
                         {'I', l}});
  // GEN09 takes the 14 slices s[0..13] in this order; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
