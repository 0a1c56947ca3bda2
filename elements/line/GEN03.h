// MEMB element generator: the "CMEMB" cards of the group KGRP, membranes
// of 3 to 8 grids with "PSHELL"/"PMEMB" plane properties or a "LAYERS"
// laminate, their face pressures (QPRLOD), element records and
// universal-file datasets 71 and 748.  MEMB has no property card of its own.
#pragma once
#include "elements/shell/GEN15.h"

namespace zek {

// The 21 slices of the MEMB driver (the shell drivers' carve), then LCP1.
void GEN03(const ShellTabs& a);

}  // namespace zek
