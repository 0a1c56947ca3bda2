#include "deck/MODSUM.h"

namespace zek {
void MODSUM() {}
}  // namespace zek
