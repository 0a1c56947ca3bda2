// SHELL1 element generator (type 6): the cards of the group into their
// element records, through the frame it shares with SHELL2.
#pragma once
#include "elements/shell/GEN15.h"

namespace zek {

void GEN06(const ShellTabs& a);

}  // namespace zek
