/*
 * Sums element matrices from the mass records into skyline columns, holding one block in memory at
 * a time. The block plan and element table are loaded first, then the enforced equations are
 * flagged, because the summing loop relies on all three. Each consistent pass rescans the element
 * table and adds just the columns of its block, while a lumped run makes a single pass straight
 * into DIAG. The diagonal is written after the last pass, and a result that is zero throughout
 * ends the run.
 */
#include "solve/ADDMAS.h"

#include <cstdlib>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/EQNREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"
#include "solve/NODRES.h"

namespace zek {

namespace {


// The geometric case lists the types it accepts, the mass case those it refuses, so a new type
// code would join the mass but not the geometric stiffness.
bool assembled(bool geo, int32_t type) {
  if (geo) {
    switch (type) {
      case 1: case 2: case 7: case 11: case 15: case 16: case 17: case 18: return true;
      default: return false;
    }
  }
  return type != 10 && type != 12 && type != 13 && type != 14;
}

}  // namespace

void assemble_mass(bool geo, int32_t* MAXA, double* DIAG, double* BUF, int32_t* IFLAG, int32_t* IELEM, int32_t* SETID,
            int32_t* MEMBER, int32_t MG1, int32_t MG2, int32_t LDM) {
  const char* name = geo ? "ADDGEO" : "ADDMAS";
  const int phase = geo ? 26 : 27;
  PTIME(phase, 1);
  CONLIN(MOD.IPROG == 1 ? "" : cat(" ", name));
  const int32_t neq = MOD.NEQ, ntot = MOD.NTOT, nblk = MOD.NBLK;
  const int64_t lblock = MOD.LBLOCK;
  BlkPlan p;
  read_block_plan(name, MAXA, neq, nblk, lblock, p);
  load_element_table(IELEM);
  if (MOD.NSET > 0) load_set_table(SETID, MEMBER, LDM);

  for (int32_t i = 0; i < neq; ++i) IFLAG[i] = 0;
  if (MOD.NENFOR > 0) {
    open_equation_file();
    RecIn rec;
    for (int32_t i = 1; i <= neq; ++i) {
      EqnRec q;
      if (!read_equation_record(i, rec, q)) damaged_record(UNIT_EQNS);
      if (q.enforced != 0.0) IFLAG[i - 1] = -1;
    }
  }

  // A request of 0, 0 selects no element at all.
  auto selected = [&](int32_t eid) {
    if (MG1 < 0) return INSET(SETID, MEMBER, LDM, -MG1, eid) == 1;
    return !(MG1 == 0 && MG2 == 0) && eid >= MG1 && eid <= MG2;
  };
  for (int32_t i = 0; i < neq; ++i) DIAG[i] = 0.0;
  bool allzero = true;

  const bool lumped = !geo && CTL.MASTYP != 1;
  const int32_t npass = lumped ? 1 : nblk;
  ElementMatrix e;
  int32_t dofmap[2 * MAXDOF];
  for (int32_t k = 1; k <= npass; ++k) {
    const int32_t first = lumped ? 1 : p.first(k), last = lumped ? neq : p.last(k);
    const int64_t bpos = p.pos[k - 1];
    // Clearing the full buffer also leaves zeros behind the block's last column in the file.
    for (int64_t w = 0; w < lblock; ++w) BUF[w] = 0.0;
    const bool perblock = !lumped && nblk > 1;
    if (MOD.IPROG == 1 && perblock) progress_line('+', name, k, nblk);
    for (int32_t el = 1; el <= ntot; ++el) {
      if (MOD.IPROG == 1 && !perblock) progress_line('+', name, el, ntot);
      if (!assembled(geo, element_word(IELEM, el, IE_TYPE))) continue;
      // An element whose equations span several blocks passes this test, and is read again, in
      // each of them.
      if (element_word(IELEM, el, IE_EQLO) > last || element_word(IELEM, el, IE_EQHI) < first) continue;
      if (!selected(element_word(IELEM, el, IE_EID))) continue;
      const int32_t r1 = element_word(IELEM, el, IE_REC1), r2 = element_word(IELEM, el, IE_REC2);
      if (r1 < 1) continue;
      for (int64_t r = r1; r <= r2; ++r) {
        read_element_equations(r, neq, e);
        if (!read_mass_record(r, e.n, e.k, lumped ? dofmap : nullptr)) damaged_record(UNIT_MASS);
        const int n = e.n;
        for (int b = 0; b < n; ++b) {
          const int32_t J = e.lm[b];
          if (lumped) {
            if (J < 1 || IFLAG[J - 1] != 0) continue;
            DIAG[J - 1] += lumped_mass(e, dofmap, b);
            continue;
          }
          // Also drops DOFs without an equation, as first is at least 1.
          if (J < first || J > last || IFLAG[J - 1] != 0) continue;
          const int32_t top = J - p.h(J);
          // MAXA gives the 1-based place of the diagonal. With MAXA 10, J 4 and bpos 6, base is
          // -1, so row 4 falls on BUF[3] and row 3 on BUF[2].
          const int64_t base = MAXA[J - 1] - J - bpos - 1;  // BUF[base + I] holds the term of row I
          for (int a = 0; a < n; ++a) {
            const int32_t I = e.lm[a];
            // Only the upper triangle is stored; the mirrored term is skipped here.
            if (I < 1 || I > J || IFLAG[I - 1] != 0) continue;
            if (I < top) EXSTOP(name);  // the profile lacks a term the element couples
            BUF[base + I] += e.at(a, b);
          }
          // Assigned, not added, because BUF already holds the running sum of this column.
          DIAG[J - 1] = BUF[base + J];
        }
      }
    }
    if (lumped) break;
    for (int64_t w = 0; w < lblock && allzero; ++w)
      if (BUF[w] != 0.0) allzero = false;
    write_block(nblk + k, BUF, lblock);
  }
  // For a lumped run this is the only zero test, since the loop was left before the block scan.
  for (int32_t i = 0; i < neq && allzero; ++i)
    if (DIAG[i] != 0.0) allzero = false;
  write_block(2 * nblk + 2, DIAG, neq);
  if (allzero) {
    BOTHLN("");
    if (geo) {
      ERRLIN(" ERROR : Geometrical stiffness matrix is equal to zero.");
      BOTHLN(" It is likely that internal loads are zero. Process aborted.");
    } else {
      ERRLIN(" ERROR : Mass matrix is equal to zero. Check input data.");
      BOTHLN("         Process aborted.");
    }
    ENDRUN(true);
  }
  PTIME(phase, 2);
}

void ADDMAS(int32_t* MAXA, double* DIAG, double* BUF, int32_t* IFLAG, int32_t* IELEM, int32_t* SETID,
            int32_t* MEMBER, int32_t MG1, int32_t MG2, int32_t LDM) {
  assemble_mass(false, MAXA, DIAG, BUF, IFLAG, IELEM, SETID, MEMBER, MG1, MG2, LDM);
}

}  // namespace zek
