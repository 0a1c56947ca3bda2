#include "solve/ADDSTF.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"
#include "solve/NODRES.h"

namespace zek {

void ADDSTF(int32_t* MAXA, double* ROWSUM, double* BUF, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER,
            int32_t MG1, int32_t MG2, int32_t LDM) {
  PTIME(25, 1);
  CONLIN(MOD.IPROG == 1 ? "" : " ADDSTF");
  const int32_t neq = MOD.NEQ, ntot = MOD.NTOT, nblk = MOD.NBLK;
  const int64_t lblock = MOD.LBLOCK;
  BlkPlan p;
  read_block_plan("ADDSTF", MAXA, neq, nblk, lblock, p);
  load_element_table(IELEM);
  if (MOD.NSET > 0) load_set_table(SETID, MEMBER, LDM);
  for (int32_t j = 0; j < neq; ++j) ROWSUM[j] = 0.0;
  const double shift = CTL.SHIFT;
  auto takes_shift = [&](int32_t eid) {
    if (MG1 < 0) return INSET(SETID, MEMBER, LDM, -MG1, eid) == 1;
    return eid >= MG1 && eid <= MG2 && !(MG1 == 0 && MG2 == 0);
  };

  ElementMatrix e, ms;
  int32_t dofmap[2 * MAXDOF];
  for (int32_t k = 1; k <= nblk; ++k) {
    const int32_t first = p.first(k), last = p.last(k);
    const int64_t bpos = p.pos[k - 1];
    // Assembled where the store keeps it when it holds the block in memory.
    double* const held = new_block_in_memory(k, lblock);
    double* const BLK = held ? held : BUF;
    if (!held)
      for (int64_t w = 0; w < lblock; ++w) BLK[w] = 0.0;
    if (MOD.IPROG == 1 && nblk > 1) progress_line('+', "ADDSTF", k, nblk);
    // Block index of term (I, J): MAXA(J) - J + I - BLKPOS(k), 1-based.
    auto word = [&](int32_t i, int32_t j) -> double& {
      if (i < j - p.h(j)) EXSTOP("ADDSTF");
      return BLK[MAXA[j - 1] - j + i - bpos - 1];
    };
    for (int32_t el = 1; el <= ntot; ++el) {
      if (MOD.IPROG == 1 && nblk == 1) progress_line('+', "ADDSTF", el, ntot);
      const int32_t* row = IELEM + 10 * static_cast<int64_t>(el - 1);
      const int32_t type = row[1];
      if (type == 12 || type == 13 || type == 14) continue;
      if (row[2] > last || row[3] < first) continue;
      if (row[4] < 1 || row[5] < row[4]) continue;
      const bool sh = takes_shift(row[0]);
      for (int64_t r = row[4]; r <= row[5]; ++r) {
        read_element_equations(r, neq, e);
        if (!read_stiffness_record(r, e.n, e.k)) damaged_record(UNIT_STIFF);
        const int n = e.n;
        for (int b = 0; b < n; ++b) {
          const int32_t J = e.lm[b];
          if (J < first || J > last) continue;
          for (int a = 0; a < n; ++a) {
            const int32_t I = e.lm[a];
            if (I > 0 && I <= J) word(I, J) += e.at(a, b);
          }
        }
        if (!sh) continue;
        read_element_equations(r, neq, ms);
        if (ms.n != n) damaged_record(UNIT_DOFS);
        if (!read_mass_record(r, ms.n, ms.k, CTL.MASTYP == 1 ? nullptr : dofmap)) damaged_record(UNIT_MASS);
        for (int b = 0; b < n; ++b) {
          const int32_t J = ms.lm[b];
          if (J < first || J > last) continue;
          if (CTL.MASTYP == 1) {
            for (int a = 0; a < n; ++a) {
              const int32_t I = ms.lm[a];
              if (I > 0 && I <= J) word(I, J) += shift * ms.at(a, b);
            }
          } else {
            word(J, J) += shift * lumped_mass(ms, dofmap, b);
          }
        }
      }
    }
    if (CTL.CHECK != 0) {
      for (int32_t j = first; j <= last; ++j) {
        const int64_t top = (j > 1 ? MAXA[j - 2] : 0) - bpos;  // 0-based index of the column's top term
        const int32_t hj = p.h(j);
        for (int32_t q = 0; q <= hj; ++q) {
          const double t = std::fabs(BLK[top + q]);
          const int32_t i = j - hj + q;
          ROWSUM[j - 1] += t;
          if (i != j) ROWSUM[i - 1] += t;
        }
      }
    }
    if (!held) write_block(k, BUF, lblock);
  }
  if (CTL.CHECK != 0) {
    double m = ROWSUM[0];
    for (int32_t i = 1; i < neq; ++i) m = std::max(m, std::fabs(ROWSUM[i]));
    MOD.STFMAX = m;
  }
  PTIME(25, 2);
}

}  // namespace zek
