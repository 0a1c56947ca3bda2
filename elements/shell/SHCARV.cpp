/*
 * Hands a generator its table slices, filled by position: the slice order of SHCARV and the member
 * order of ShellTabs must change together, and slices 0, 4, 6, 7, 12 and 16 are viewed as int32_t.
 */
#include "elements/shell/SHCARV.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

void run_shell_driver(double* work, int64_t maxwrd, const char* label, bool bigload, void (*gen)(const ShellTabs&)) {
  const auto s = ELCARV(work, maxwrd, label, SHCARV(bigload).s);
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  const ShellTabs a{I(0),  s[1],  s[2],  s[3],  I(4),  s[5],  I(6),  I(7),  s[8],  s[9],  s[10],
                    s[11], I(12), s[13], s[14], s[15], I(16), s[17], s[18], s[19], s[20],
                    static_cast<int32_t>(MOD.LCASES + 1)};
  gen(a);
}

}  // namespace zek
