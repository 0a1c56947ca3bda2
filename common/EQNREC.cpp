/*
 * Equation numbers are turned into record numbers of a direct file, one record per equation. A
 * full pass writes whole blocks under a larger record length, then restores the unit and writes
 * the remainder singly, so the file ends at record n. Readers copy a record out only after
 * checking its size.
 */
#include "common/EQNREC.h"

#include <cstring>
#include <vector>

#include "common/OPNFIL.h"
#include "common/UNITS.h"

namespace zek {

bool open_equation_file() {
  // False also tells the caller that the unit was already in use and must be left open.
  if (UISOPEN(UNIT_EQNS)) return false;
  UOPENX(UNIT_EQNS, scratch_name(UNIT_EQNS), UKind::DIR, UStat::OLD, EQNLEN);
  return true;
}

void write_equation_record(int32_t eq, const EqnRec& r) { DIRWR(UNIT_EQNS, eq, record_buffer().i(r.grid).i(r.comp).r(r.enforced)); }

void write_equation_records(int32_t n, const std::function<EqnRec(int32_t)>& rec) {
  DirectBlocks blocks(UNIT_EQNS, (int64_t{1} << 16) / EQNLEN);
  const int64_t per = blocks.per();
  std::vector<unsigned char> block(static_cast<size_t>(per * EQNLEN));
  // The byte layout must match write_equation_record, since both write the same file.
  auto put = [](unsigned char* at, const EqnRec& r) {
    std::memcpy(at, &r.grid, 4);
    std::memcpy(at + 4, &r.comp, 4);
    std::memcpy(at + 8, &r.enforced, 8);
  };
  // With per = 4096 and n = 8199, two blocks cover 1 to 8192 and seven single records follow.
  const int64_t nblock = n / per;
  for (int64_t b = 1; b <= nblock; ++b) {
    for (int64_t k = 0; k < per; ++k) put(block.data() + k * EQNLEN, rec(static_cast<int32_t>((b - 1) * per + k + 1)));
    write_direct_record(UNIT_EQNS, b, block.data(), block.size());
  }
  // The tail is addressed by equation number, which needs the 16-byte record length back.
  blocks.restore();
  for (int64_t e = nblock * per + 1; e <= n; ++e) write_equation_record(static_cast<int32_t>(e), rec(static_cast<int32_t>(e)));
}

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
