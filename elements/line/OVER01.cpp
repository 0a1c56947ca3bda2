/*
 * Carves the work array into eight arrays sized from the model counts and passes them to GEN01 in
 * the order of the size list.
 */
#include "elements/line/OVER01.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"
#include "elements/line/GEN01.h"

namespace zek {

void OVER01(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, e = group_property_count(), nmat = MOD.NMAT;
  const auto s = ELCARV(work, maxwrd, "OVER01  ",
                        {{'I', n},
                         {'R', n},
                         {'R', n},
                         {'R', n},
                         {'R', mulw(9, n)},
                         {'I', mulw(10, t)},
                         {'R', mulw(30, nmat)},
                         {'R', mulw(10, e)}});
  // Slots marked 'I' hold 32-bit integers inside the double array, hence the cast.
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  GEN01(I(0), s[1], s[2], s[3], s[4], I(5), s[6], s[7]);
}

}  // namespace zek
