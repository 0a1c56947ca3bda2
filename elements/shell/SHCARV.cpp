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

void SHLDRV(double* work, int64_t maxwrd, const char* label, bool bigload, void (*gen)(const ShellTabs&)) {
  const auto s = ELCARV(work, maxwrd, label, SHCARV(bigload).s);
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  const ShellTabs a{I(0),  s[1],  s[2],  s[3],  I(4),  s[5],  I(6),  I(7),  s[8],  s[9],  s[10],
                    s[11], I(12), s[13], s[14], s[15], I(16), s[17], s[18], s[19], s[20],
                    static_cast<int32_t>(MOD.LCASES + 1)};
  gen(a);
}

}  // namespace zek
