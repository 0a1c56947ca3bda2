/*
 * Binds GEN07 to the shared shell driver; no carving happens here itself.
 */
#include "elements/shell/OVER07.h"

#include "elements/shell/GEN07.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER07(double* work, int64_t maxwrd) { run_shell_driver(work, maxwrd, "OVER07  ", true, GEN07); }

}  // namespace zek
