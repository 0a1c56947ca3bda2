#include "elements/line/OVER14.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

void OVER14(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS, t = MOD.NTOT, l = MOD.LCASES, a = MOD.NUMNPA, e = ELPCNT(),
                neq = MOD.NEQ, nwtelm = MOD.NWTELM;
  const auto s =
      ELCARV(work, maxwrd, "OVER14  ",
             {{'I', neq},    {'I', n},      {'I', 6 * n},      {'R', n},     {'R', n},         {'R', n},
              {'I', n},      {'R', 9 * n},  {'I', c + 1},      {'I', c + 1}, {'R', 9 * c + 1}, {'R', 3 * c + 1},
              {'I', a},      {'R', a},      {'R', a},          {'R', a},     {'I', a},         {'R', 9 * a},
              {'I', 10 * t}, {'R', 12 * e}, {'R', 5 * nwtelm}, {'R', 2 * l}, {'R', 6 * l},     {'R', l}});
  // GEN14 takes the 24 slices s[0..23] in this order; until
  // it is written the group's cards are passed over.
  (void)s;
  ELCSKP();
}

}  // namespace zek
