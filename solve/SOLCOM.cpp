#include "solve/SOLCOM.h"

namespace zek {
SolShared SHR;
}  // namespace zek
