#include "elements/shell/OVER06.h"

#include "common/ELCARV.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER06(double* work, int64_t maxwrd) {
  const auto s = ELCARV(work, maxwrd, "OVER06  ", SHCARV(false).s);
  // GEN06 takes the 21 slices s[0..20] in this order, then LCASES+1; until
  // it is written the group's cards are passed over.
  (void)s;
  skip_group_cards();
}

}  // namespace zek
