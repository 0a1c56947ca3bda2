#include "executive/DRVSTA.h"

namespace zek {
void DRVCHK(double*, int64_t) {}
void DRVSTA(double*, int64_t) {}
void DRVPST(double*, int64_t) {}
}  // namespace zek
