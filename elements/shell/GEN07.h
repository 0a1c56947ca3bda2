// SHELL2 element generator (type 7): the cards of the group into their
// element records, through the frame it shares with SHELL1.
#pragma once
#include "elements/shell/GEN15.h"

namespace zek {

void GEN07(const ShellTabs& a);

}  // namespace zek
