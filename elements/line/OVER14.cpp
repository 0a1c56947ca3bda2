/*
 * Carves 24 slices out of the work array, for grids, coordinate systems, the NUMNPA points,
 * properties and load cases, and passes them to GEN14 in the same order.
 */
#include "elements/line/OVER14.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"
#include "elements/line/GEN14.h"

namespace zek {

void OVER14(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS, t = MOD.NTOT, l = MOD.LCASES, a = MOD.NUMNPA, e = group_property_count(),
                neq = MOD.NEQ, nwtelm = MOD.NWTELM;
  // The four coordinate-system slices carry one extra entry, so they keep a length of 1 when
  // NCORDS is 0. Indices 0 to 23 follow the list row by row, six to a row.
  const auto s =
      ELCARV(work, maxwrd, "OVER14  ",
             {{'I', neq},    {'I', n},      {'I', 6 * n},      {'R', n},     {'R', n},         {'R', n},
              {'I', n},      {'R', 9 * n},  {'I', c + 1},      {'I', c + 1}, {'R', 9 * c + 1}, {'R', 3 * c + 1},
              {'I', a},      {'R', a},      {'R', a},          {'R', a},     {'I', a},         {'R', 9 * a},
              {'I', 10 * t}, {'R', 12 * e}, {'R', 5 * nwtelm}, {'R', 2 * l}, {'R', 6 * l},     {'R', l}});
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  GEN14(I(0), I(1), I(2), s[3], s[4], s[5], I(6), s[7], I(8), I(9), s[10], s[11], I(12), s[13], s[14], s[15], I(16),
        s[17], I(18), s[19], s[20], s[21], s[22], s[23]);
}

}  // namespace zek
