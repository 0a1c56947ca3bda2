/*
 * Passes GEN16 to the shared shell driver, leaving maxwrd unchecked here.
 */
#include "elements/shell/OVER16.h"

#include "elements/shell/GEN15.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER16(double* work, int64_t maxwrd) { run_shell_driver(work, maxwrd, "OVER16  ", true, GEN16); }

}  // namespace zek
