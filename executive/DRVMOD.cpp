#include "executive/DRVMOD.h"

#include "executive/PENDING.h"

namespace zek {
void DRVMOD(double*, int64_t) { NOTAVL(); }
void DRVTRA(double*, int64_t) { NOTAVL(); }
void DRVFRQ(double*, int64_t) { NOTAVL(); }
void DRVPSD(double*, int64_t) { NOTAVL(); }
}  // namespace zek
