#include "elements/shell/OVER16.h"

#include "common/ELCARV.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER16(double* work, int64_t maxwrd) {
  const auto s = ELCARV(work, maxwrd, "OVER16  ", SHCARV(true).s);
  // GEN16 takes the 21 slices s[0..20] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
