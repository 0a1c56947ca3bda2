/*
 * Applies the constraint equations and the enforced displacements to the load vectors and the
 * stiffness blocks before the factorisation, and forms the dependent displacements after the
 * solution. Loads come from the caller or the load file, are changed in P and, in the file case,
 * go back to it. Before the factorisation the constraint loads move first, because the enforced
 * step then overwrites or corrects the finished loads. U serves both steps, first as the sums of
 * one case, then as the enforced values.
 */
#include "solve/REDUCE.h"

#include "common/EDIT.h"
#include "common/EQNREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/ADDCON.h"
#include "solve/BLKSTO.h"

namespace zek {

namespace {

// U(e) = the enforced value of equation e (0.0 where none) from ZEK008.BIN.
void enforced(double* U, int32_t neq) {
  const bool opened = open_equation_file();
  RecIn rec;
  for (int32_t e = 1; e <= neq; ++e) {
    EqnRec q;
    if (!read_equation_record(e, rec, q)) damaged_record(UNIT_EQNS);
    // Zero is the mark for not enforced in the later tests; a -0.0 on the record is stored as 0.0.
    U[e - 1] = q.enforced != 0.0 ? q.enforced : 0.0;
  }
  if (opened) UCLOSE(UNIT_EQNS);
}

// KU = K U over the stiffness blocks, then every enforced row and column
// cleared with a unit diagonal; each block is written back.
void enforce_blocks(const BlkPlan& p, const double* U, double* KU, double* buf) {
  BlkIO io = disk_block_io();
  for (int32_t k = 1; k <= p.nblk; ++k) {
    io.rd(io.ctx, k, buf, p.lblock);
    const int32_t first = p.first(k), last = p.last(k);
    for (int32_t j = first; j <= last; ++j) {
      const int32_t h = p.h(j), top = j - h;
      const double* col = buf + p.topidx(j, k);
      // Column j holds rows top to j, the diagonal last. By symmetry it is also row j, so the dot
      // adds K(j,i) U(i) for i < j, and the next line adds column j times U(j).
      if (h > 0) KU[j - 1] += DOTP(col, U + (top - 1), h);
      if (U[j - 1] != 0.0) VSADD(KU + (top - 1), col, U[j - 1], h + 1);
    }
    // Clearing waits for the product, which needs the original terms.
    for (int32_t j = first; j <= last; ++j) {
      const int32_t h = p.h(j), top = j - h;
      double* col = buf + p.topidx(j, k);
      if (U[j - 1] != 0.0) {
        ZEROR(col, h);
        col[h] = 1.0;
        continue;
      }
      for (int32_t i = top; i < j; ++i)
        if (U[i - 1] != 0.0) col[i - top] = 0.0;
    }
    io.wr(io.ctx, k, buf, p.lblock);
  }
}

}  // namespace

void REDUCE(int32_t* MAXA, int32_t* LCID, double* P, double* U, double* KU, double* BUF, int32_t* NTERM,
            int32_t* MPCEQ, double* MPCCOF, int32_t LDP, int32_t LDM, int IFILE, int MODE) {
  const int32_t nmpc = MOD.NMPC, nenfor = MOD.NENFOR, neq = MOD.NEQ, lc = MOD.LCASES;
  if (MODE == 1) {
    if (nmpc <= 0 && nenfor <= 0) return;
    CONLIN(" REDUCE");
  } else if (MODE != 2 || nmpc <= 0) {
    return;
  }
  if (LDP < neq || lc < 0) EXSTOP("REDUCE");
  BlkPlan p;
  read_block_plan("REDUCE", MAXA, neq, MOD.NBLK, MOD.LBLOCK, p);
  if (nmpc > 0 && read_mpc_equations(NTERM, MPCEQ, MPCCOF, LDM, nmpc, neq) != 0) EXSTOP("REDUCE");
  if (IFILE > 0) {
    if (!UISOPEN(UNIT_LOADS)) UOPENX(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::OLD);
    if (!read_load_case_file(UNIT_LOADS, LCID, P, LDP, neq, lc)) EXSTOP("REDUCE");
  }
  auto row = [&](int32_t c) { return static_cast<int64_t>(c - 1) * LDM; };

  if (MODE == 1) {
    if (nmpc > 0) {
      for (int32_t l = 0; l < lc; ++l) {
        double* pc = P + static_cast<int64_t>(l) * LDP;
        // Summed apart from pc, so a load moved here is not moved again by a later constraint.
        ZEROR(U, neq);
        for (int32_t c = 1; c <= nmpc; ++c) {
          const int64_t r = row(c);
          const int32_t d = MPCEQ[r];
          if (d <= 0) continue;
          const double pd = pc[d - 1];
          for (int32_t t = 1; t < NTERM[c - 1]; ++t) {
            const int32_t e = MPCEQ[r + t];
            if (e > 0) U[e - 1] += MPCCOF[r + t] * pd;
          }
          pc[d - 1] = 0.0;
        }
        VSADD(pc, U, 1.0, neq);
      }
    }
    if (nenfor > 0) {
      ZEROR(U, neq);
      // KU must start at zero, since the blocks add into it one after another.
      ZEROR(KU, neq);
      enforced(U, neq);
      enforce_blocks(p, U, KU, BUF);
      for (int32_t l = 0; l < lc; ++l) {
        double* pc = P + static_cast<int64_t>(l) * LDP;
        // With K(1,2) = -1 and U(2) = 0.1, a load of 1.0 at equation 1 becomes 1.0 + 0.1 = 1.1.
        for (int32_t e = 0; e < neq; ++e) pc[e] = U[e] != 0.0 ? U[e] : pc[e] - KU[e];
      }
    }
  } else {
    for (int32_t l = 0; l < lc; ++l) {
      double* pc = P + static_cast<int64_t>(l) * LDP;
      for (int32_t c = 1; c <= nmpc; ++c) {
        const int64_t r = row(c);
        const int32_t d = MPCEQ[r];
        if (d <= 0) continue;
        // pc is read as the earlier constraints left it, so their order matters when one uses
        // another's dependent.
        double s = 0.0;
        for (int32_t t = 1; t < NTERM[c - 1]; ++t) {
          const int32_t e = MPCEQ[r + t];
          if (e > 0) s += MPCCOF[r + t] * pc[e - 1];
        }
        pc[d - 1] = s;
      }
    }
  }
  if (IFILE > 0) write_load_case_file(UNIT_LOADS, LCID, P, LDP, neq, lc);
}

}  // namespace zek
