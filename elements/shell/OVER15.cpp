#include "elements/shell/OVER15.h"

#include "common/ELCARV.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER15(double* work, int64_t maxwrd) {
  const auto s = ELCARV(work, maxwrd, "OVER15  ", SHCARV(false).s);
  // GEN15 takes the 21 slices s[0..20] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
