/*
 * Carves the work array into twelve arrays and passes them to a generator given as a function
 * pointer, so the size list and the argument order of LINGEN must stay in step.
 */
#include "elements/line/OVER02.h"

#include <algorithm>

#include "common/ELCARV.h"
#include "common/MODEL.h"
#include "elements/line/GEN02.h"

namespace zek {

void run_line_driver(double* work, int64_t maxwrd, int prwds, std::string_view label, LINGEN gen) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, nmat = MOD.NMAT, e = std::max<int64_t>(group_property_count(), 0);
  // Negative counts become 0. The load array still gets l + 1 layers, so one remains without load
  // cases, and the generator receives that layer count last.
  const int64_t l = std::max(MOD.LCASES, 0), nq = std::max(MOD.NQLOAD, 0);
  const auto s = ELCARV(work, maxwrd, label,
                        {{'I', n},
                         {'R', n},
                         {'R', n},
                         {'R', n},
                         {'R', mulw(9, n)},
                         {'I', mulw(10, t)},
                         {'R', mulw(30, nmat)},
                         {'R', mulw(prwds, e)},
                         {'R', mulw(9, nq, l + 1)},
                         {'R', mulw(12, l)},
                         {'R', mulw(12, l)},
                         {'R', l}});
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  gen(I(0), s[1], s[2], s[3], s[4], I(5), s[6], s[7], s[8], s[9], s[10], s[11], l + 1);
}

// The 19 sizes each property column.
void OVER02(double* work, int64_t maxwrd) { run_line_driver(work, maxwrd, 19, "OVER02  ", GEN02); }

}  // namespace zek
