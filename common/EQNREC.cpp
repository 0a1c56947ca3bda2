#include "common/EQNREC.h"

#include "common/OPNFIL.h"
#include "common/UNITS.h"

namespace zek {

bool open_equation_file() {
  if (UISOPEN(UNIT_EQNS)) return false;
  UOPENX(UNIT_EQNS, scratch_name(UNIT_EQNS), UKind::DIR, UStat::OLD, EQNLEN);
  return true;
}

void write_equation_record(int32_t eq, const EqnRec& r) { DIRWR(UNIT_EQNS, eq, record_buffer().i(r.grid).i(r.comp).r(r.enforced)); }

bool read_equation_record(int32_t eq, RecIn& rec, EqnRec& r) {
  if (!DIRRD(UNIT_EQNS, eq, rec) || rec.size() < EQNLEN) return false;
  r.grid = rec.i();
  r.comp = rec.i();
  r.enforced = rec.r();
  return true;
}

EqnDof equation_dof(int32_t eq) {
  EqnDof d;
  if (!UISOPEN(UNIT_EQNS)) return d;
  RecIn rec;
  EqnRec r;
  if (read_equation_record(eq, rec, r)) {
    d.grid = r.grid;
    d.comp = r.comp;
  }
  return d;
}

const char* component_text(int32_t comp) {
  static const char* const text[] = {"(X1-tra)", "(X2-tra)", "(X3-tra)", "(X1-rot)", "(X2-rot)", "(X3-rot)"};
  return comp >= 1 && comp <= 6 ? text[comp - 1] : "";
}

}  // namespace zek
