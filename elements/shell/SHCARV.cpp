#include "elements/shell/SHCARV.h"

#include "common/MODEL.h"

namespace zek {

ShellSlices SHCARV(bool bigload) {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS, t = MOD.NTOT, l = MOD.LCASES, lay = MOD.NLAYS;
  const int64_t one = bigload ? 1 : 0;
  return {{{'I', n},
           {'R', n},
           {'R', n},
           {'R', n},
           {'I', n},
           {'R', 9 * n},
           {'I', c},
           {'I', c},
           {'R', 9 * c},
           {'R', 3 * c},
           {'R', 30 * int64_t{MOD.NMAT}},
           {'R', 20 * int64_t{MOD.NPSHEL}},
           {'I', 2 * lay},
           {'R', 6 * lay},
           {'R', 6 * lay},
           {'R', 64 * lay},
           {'I', 10 * t},
           {'R', mulw(7 * int64_t{MOD.NQPRES}, l + 1)},
           {'R', 8 * int64_t{MOD.NDQPRES}},
           {'R', 36 * l + one},
           {'R', l + one}}};
}

}  // namespace zek
