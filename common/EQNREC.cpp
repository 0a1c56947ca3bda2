#include "common/EQNREC.h"

#include "common/UNITS.h"

namespace zek {

EqnDof EQNDOF(int32_t eq) {
  EqnDof d;
  if (!UISOPEN(UNIT_EQNS)) return d;
  RecIn rec;
  if (DIRRD(UNIT_EQNS, eq, rec)) {
    d.grid = rec.i();
    d.comp = rec.i();
  }
  return d;
}

const char* DOFTXT(int32_t comp) {
  static const char* const text[] = {"(X1-tra)", "(X2-tra)", "(X3-tra)", "(X1-rot)", "(X2-rot)", "(X3-rot)"};
  return comp >= 1 && comp <= 6 ? text[comp - 1] : "";
}

}  // namespace zek
