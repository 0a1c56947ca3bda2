#include "elements/line/OVER11.h"

#include "elements/line/BMCARV.h"
#include "model/ELMGEN.h"

namespace zek {

void OVER11(double* work, int64_t maxwrd) {
  const auto s = ELCARV(work, maxwrd, "OVER11  ", BMCARV(20).s);
  // GEN11 takes the 12 slices s[0..11] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
