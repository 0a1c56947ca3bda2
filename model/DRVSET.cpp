#include "model/DRVSET.h"

namespace zek {
void DRVSET(double*, int64_t) {}
}  // namespace zek
