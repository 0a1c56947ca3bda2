#include "elements/line/OVER13.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

void OVER13(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, e = ELPCNT(), neq = MOD.NEQ;
  const auto s = ELCARV(
      work, maxwrd, "OVER13  ",
      {{'I', neq}, {'I', n}, {'I', 6 * n}, {'R', n}, {'R', n}, {'R', n}, {'R', 9 * n}, {'I', 10 * t}, {'R', 6 * e}});
  // GEN13 takes the 9 slices s[0..8] in this order; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
