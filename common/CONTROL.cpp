#include "common/CONTROL.h"
#include "common/MODEL.h"

namespace zek {
CtlData CTL;
ModData MOD;
}  // namespace zek

#include "common/CARDS.h"
namespace zek {
CrdData CRD;
}  // namespace zek
