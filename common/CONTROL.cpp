#include "common/CONTROL.h"
#include "common/CARDS.h"
#include "common/MODEL.h"

namespace zek {
CtlData CTL;
ModData MOD;
}  // namespace zek

namespace zek {
CrdData CRD;
}  // namespace zek
