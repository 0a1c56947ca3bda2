#include "elements/shell/OVER18.h"

#include "common/ELCARV.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER18(double* work, int64_t maxwrd) {
  const auto s = ELCARV(work, maxwrd, "OVER18  ", SHCARV(true).s);
  // GEN18 takes the 21 slices s[0..20] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
