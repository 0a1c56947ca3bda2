#include "executive/DRVMOD.h"

namespace zek {
void DRVMOD(double*, int64_t) {}
void DRVTRA(double*, int64_t) {}
void DRVFRQ(double*, int64_t) {}
void DRVPSD(double*, int64_t) {}
}  // namespace zek
