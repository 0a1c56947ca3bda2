/*
 * Finds the first NaN or infinity in an array, ends the run with an error line, and words the
 * place of an equation.
 */
#include "common/FINITE.h"

#include <cmath>

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/STOP.h"

namespace zek {

int64_t first_nonfinite(const double* a, int64_t n) {
  for (int64_t k = 0; k < n; ++k)
    if (!std::isfinite(a[k])) return k;
  return -1;
}

void nonfinite_error(const std::string& where) {
  ERRLIN(cat(" ERROR : Non-finite value (NaN or infinity) in ", where));
  ENDRUN(true);
}

// The text begins with the equation number, ahead of node and component.
std::string equation_place(int32_t eq) {
  const EqnDof d = equation_dof(eq);
  return cat("equation", fI(eq, 8), ", Node =", fI(d.grid, 8), " ", component_text(d.comp));
}

}  // namespace zek
