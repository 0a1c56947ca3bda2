#include "elements/line/OVER01.h"

#include "common/MODEL.h"
#include "model/ELMGEN.h"

namespace zek {

void OVER01(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, e = ELPCNT(), nmat = MOD.NMAT;
  const auto s =
      ELCARV(work, maxwrd, "OVER01  ",
             {{'I', n}, {'R', n}, {'R', n}, {'R', n}, {'R', 9 * n}, {'I', 10 * t}, {'R', 30 * nmat}, {'R', 10 * e}});
  // GEN01 takes the 8 slices s[0..7] in this order; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
