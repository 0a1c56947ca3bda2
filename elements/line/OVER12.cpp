/*
 * Carves nine slices out of the work array and passes them to GEN12 in the same order.
 */
#include "elements/line/OVER12.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"
#include "elements/line/GEN10.h"

namespace zek {

void OVER12(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, neq = MOD.NEQ;
  const auto s =
      ELCARV(work, maxwrd, "OVER12  ",
             {{'I', neq}, {'I', n}, {'I', 6 * n}, {'R', n}, {'R', n}, {'R', n}, {'I', n}, {'R', 9 * n}, {'I', 10 * t}});
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  // I() must match the 'I' tags above: slices 0 to 2, 6 and 8.
  GEN12(I(0), I(1), I(2), s[3], s[4], s[5], I(6), s[7], I(8));
}

}  // namespace zek
