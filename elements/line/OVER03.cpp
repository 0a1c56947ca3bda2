#include "elements/line/OVER03.h"

#include "common/ELCARV.h"
#include "common/ELCARV.h"

namespace zek {

void OVER03(double* work, int64_t maxwrd) {
  const auto s = ELCARV(work, maxwrd, "MEMB    ", SHCARV(false).s);
  // GEN03 takes the 21 slices s[0..20] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
