#include "elements/line/OVER12.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

void OVER12(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, neq = MOD.NEQ;
  const auto s =
      ELCARV(work, maxwrd, "OVER12  ",
             {{'I', neq}, {'I', n}, {'I', 6 * n}, {'R', n}, {'R', n}, {'R', n}, {'I', n}, {'R', 9 * n}, {'I', 10 * t}});
  // GEN12 takes the 9 slices s[0..8] in this order; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
