// Test fixture of the frequency-response result routines: one element
// group as the frequency-response run leaves it for its routine.
#pragma once
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>

#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "dynamics/FRQINIT.h"
#include "dynamics/STRESSF.h"
#include "tests/support/zektest.h"

namespace zek {

// One element group of type TYPE as the frequency-response run leaves
// it: DOF lists, the recovery records in sequence, the complex
// displacements of NEQ equations for one load case at two frequencies, and
// the result file.  Element k has the identification number 10 + k.
class FrequencyGroup : public zektest::ClearedRunDir {
 protected:
  static constexpr int NF = 2, NEQ = 24;
  int32_t ielem[10 * 4] = {};
  int32_t reqtab[3 * 30 * 4] = {};
  cplx u[NF], cres[30 * NF], a[12 * NF];
  int32_t irow = 0;

  void SetUp() override {
    ClearedRunDir::SetUp();
    MOD.NEQ = NEQ, MOD.LCASES = 1, CTL.INCREMEN = NF;
    ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::REPLACE, dof_record_length(MAXDOF)));
    ASSERT_TRUE(UOPEN(UNIT_RECOVER, scratch_name(UNIT_RECOVER), UKind::SEQ, UStat::REPLACE));
    ASSERT_TRUE(UOPEN(UNIT_CDISP, scratch_name(UNIT_CDISP), UKind::DIR, UStat::REPLACE, 16 * NF));
    ASSERT_TRUE(UOPEN(UNIT_FRES, scratch_name(UNIT_FRES), UKind::DIR, UStat::REPLACE, 480 * NF));
    // Equation n moves by n at the first frequency and by i n at the second.
    for (int n = 1; n <= NEQ; ++n) {
      Rec r;
      r.c(cplx(n, 0.0)).c(cplx(0.0, n));
      DIRWR(UNIT_CDISP, n, r);
    }
  }
  // Element k of the group with n DOFs on equations 1..n and its recovery
  // record; requested elements get result record k.
  void element(int k, int type, int n, const Rec& rcv, bool requested) {
    ++MOD.NTOT;
    element_word(ielem, k, IE_EID) = 10 + k;
    element_word(ielem, k, IE_TYPE) = type;
    element_word(ielem, k, IE_REC1) = k;
    int32_t l1[MAXDOF], l2[MAXDOF];
    for (int j = 0; j < n; ++j) l1[j] = j + 1, l2[j] = 1;
    write_dof_record(k, n, l1, l2);
    SEQWR(UNIT_RECOVER, rcv);
    if (requested) reqtab[REQIX(1, 10 + type, k)] = k, reqtab[REQIX(2, 10 + type, k)] = 10 + k;
  }
  void run(int type, void (*routine)(FrqCall&)) {
    MOD.NELTYP = 1, MOD.KGRP = 1;
    MOD.EGRP[1][1] = type, MOD.EGRP[1][3] = MOD.NTOT;
    UREWIND(UNIT_RECOVER);
    FrqCall c{ielem, reqtab, u, cres, 1, irow, {reinterpret_cast<double*>(a), reinterpret_cast<double*>(a + 6 * NF)}};
    routine(c);
  }
  // Item j of result record k at frequency f (1-based).
  cplx item(int k, int j, int f) {
    RecIn in;
    EXPECT_TRUE(DIRRD(UNIT_FRES, k, in));
    in.skip(16 * (30 * (f - 1) + j - 1));
    return in.c();
  }
};

}  // namespace zek
