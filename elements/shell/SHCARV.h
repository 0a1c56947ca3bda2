// The shell drivers (their slice table, SHCARV, is in common/ELCARV.h).
#pragma once
#include "common/ELCARV.h"
#include "elements/shell/GEN15.h"

namespace zek {

// The shell drivers: the slices carved under the driver's memory label,
// then the generator with them and LCASES+1.
void run_shell_driver(double* work, int64_t maxwrd, const char* label, bool bigload, void (*gen)(const ShellTabs&));

}  // namespace zek
