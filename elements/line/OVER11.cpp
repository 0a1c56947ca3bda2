/*
 * Runs GEN11 through the shared line-element driver under its own label.
 */
#include "elements/line/OVER11.h"

#include "elements/line/GEN11.h"
#include "elements/line/OVER02.h"

namespace zek {

void OVER11(double* work, int64_t maxwrd) { run_line_driver(work, maxwrd, 20, "OVER11  ", GEN11); }

}  // namespace zek
