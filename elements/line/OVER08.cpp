#include "elements/line/OVER08.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

void OVER08(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS, t = MOD.NTOT, neq = MOD.NEQ;
  const auto s = ELCARV(work, maxwrd, "OVER08  ",
                        {{'I', neq},
                         {'I', n},
                         {'I', 6 * n},
                         {'R', n},
                         {'R', n},
                         {'R', n},
                         {'R', 9 * n},
                         {'I', c},
                         {'I', c},
                         {'R', 9 * c},
                         {'R', 3 * c},
                         {'I', 10 * t}});
  // GEN08 takes the 12 slices s[0..11] in this order; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
