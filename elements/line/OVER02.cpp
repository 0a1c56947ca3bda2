#include "elements/line/OVER02.h"

#include "elements/line/BMCARV.h"
#include "model/ELMGEN.h"

namespace zek {

void OVER02(double* work, int64_t maxwrd) {
  const auto s = ELCARV(work, maxwrd, "OVER02  ", BMCARV(19).s);
  // GEN02 takes the 12 slices s[0..11] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
