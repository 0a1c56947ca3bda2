/*
 * Encodes and decodes one equation per sequential record on UNIT_MPC. The single-record reader
 * works on the file its caller has open, while the equation reader opens and closes the file
 * itself and stops at the first bad record or equation number above neq.
 */
#include "common/MPCREC.h"

#include <vector>

#include "common/OPNFIL.h"
#include "common/UNITS.h"

namespace zek {

void write_mpc_record(int32_t n, const int32_t* c, const double* a, const int32_t* g) {
  SEQWR(UNIT_MPC, Rec().i(n).I(c, n).R(a, n).I(g, n));
}

bool read_mpc_record(RecIn& rec, int64_t ld, int32_t& n, int32_t* c, double* a, int32_t* g) {
  if (!SEQRD(UNIT_MPC, rec)) return false;
  const int32_t nt = rec.i();
  // The 16 bytes per term are 4 for C, 8 for A and 4 for G, so nt = 3 needs 48 bytes behind the
  // count.
  if (nt < 1 || nt > ld || rec.left() < 16 * static_cast<size_t>(nt)) return false;
  if (c) rec.I(c, nt); else rec.skip(4 * static_cast<size_t>(nt));
  if (a) rec.R(a, nt); else rec.skip(8 * static_cast<size_t>(nt));
  if (g) rec.I(g, nt);
  n = nt;
  return true;
}

int read_mpc_equations(int32_t* NTERM, int32_t* MPCEQ, double* MPCCOF, int LDM, int32_t nmpc, int32_t neq) {
  if (nmpc <= 0) return 0;
  if (LDM < 1 || !UOPEN(UNIT_MPC, scratch_name(UNIT_MPC), UKind::SEQ, UStat::OLD)) return 1;
  RecIn rec;
  int status = 0;
  for (int32_t c = 0; c < nmpc && status == 0; ++c) {
    int32_t* eq = MPCEQ + static_cast<int64_t>(c) * LDM;
    if (!read_mpc_record(rec, LDM, NTERM[c], eq, MPCCOF + static_cast<int64_t>(c) * LDM, nullptr)) {
      status = 1;
      break;
    }
    for (int32_t t = 0; t < NTERM[c] && status == 0; ++t)
      if (eq[t] > neq) status = 2;
  }
  UCLOSE(UNIT_MPC);
  return status;
}

}  // namespace zek
