/*
 * Thin entry point: run_shell_driver gets the caller's work array and GEN15.
 */
#include "elements/shell/OVER15.h"

#include "elements/shell/GEN15.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER15(double* work, int64_t maxwrd) { run_shell_driver(work, maxwrd, "OVER15  ", true, GEN15); }

}  // namespace zek
