/*
 * Forms modal matrices by reading element or strip records one at a time, expanding each matrix to
 * a full square and adding its projection onto the mode vectors through MODPRJ. The mass, damping
 * and stiffness projections share one loop over the element table, which consumes its scratch
 * file, so each can run only once per set of records. The strip projection reads its own records
 * and leaves their file in place. The printing part clips the requested rows and columns to the
 * modes in use and lists the results.
 */
#include "dynamics/MODMAS.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/AERREC.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

namespace {

// With LAMBDA 4, an LMODES of 3 gives 3 modes, while 0 or 9 gives all 4.
int32_t modes_used(int32_t lambda) { return CTL.LMODES >= 1 && CTL.LMODES <= lambda ? CTL.LMODES : lambda; }

enum class Kind { MASS, DAMP, STIF };

// Element buffers of the projections.
struct Buffers {
  ElementMatrix e;
  double emat[EMATLD * EMATLD];
  double wproj[EMATLD];
};

// Every record of every element of the table, projected into the matrix
// that pick() names for the element's type; the file is deleted after.
template <class Pick>
void element_loop(Kind kind, int unit, const double* PHI, const int32_t* IELEM, int32_t LAMBDA, int32_t NEQ,
                  Pick pick) {
  Buffers b;
  const int32_t nm = modes_used(LAMBDA);
  for (int64_t row = 1; row <= MOD.NTOT; ++row) {
    // The type is left in the shared model state, so after the loop KGRP holds the type of the
    // last element in the table.
    MOD.KGRP = element_word(IELEM, row, IE_TYPE);
    // The target is chosen once per element, so all records of an element add into the same
    // matrix.
    double* T = pick(MOD.KGRP);
    for (int64_t rec = element_word(IELEM, row, IE_REC1); rec <= element_word(IELEM, row, IE_REC2); ++rec) {
      // The equations come first because they supply n, which the matrix readers need, and lm,
      // which the projection needs. The same record number addresses both.
      read_element_equations(rec, NEQ, b.e);
      const int n = b.e.n;
      bool ok = false;
      switch (kind) {
        case Kind::MASS: ok = read_mass_record(rec, n, b.e.k); break;
        case Kind::DAMP: ok = read_damping_record(rec, n, b.e.k); break;
        case Kind::STIF: ok = read_stiffness_record(rec, n, b.e.k); break;
      }
      if (!ok) damaged_record(unit);
      // MODPRJ reads a full square with leading dimension EMATLD, so the symmetric storage has to
      // be expanded before the call.
      unpack_symmetric(b.e.k, n, b.emat, EMATLD);
      MODPRJ(PHI, T, b.e.lm, b.emat, b.wproj, LAMBDA, NEQ, nm, n);
    }
  }
  // Existence is tested after closing, so the scratch file is gone on return even if the unit was
  // not open.
  if (UISOPEN(unit)) UCLOSE(unit, true);
  if (FEXIST(scratch_name(unit))) FDELETE(scratch_name(unit));
}

// Element type codes of the viscous dampers.
constexpr int TYPE_DAMP2 = 12, TYPE_VISC = 13;

}  // namespace

// Works in two steps for each mode a: WPROJ = E PHI_a, then the product of every PHI_b with WPROJ.
// Keeping WPROJ avoids repeating the inner sum over E for each b. The sign of LM is ignored, so LM
// = {3, 0, -1} uses entries 3 and 1 of each mode and skips the second row and column of E.
void MODPRJ(const double* PHI, double* T, const int32_t* LM, const double* EMAT, double* WPROJ, int32_t LAMBDA,
            int32_t NEQ, int32_t NM, int32_t N) {
  // The 64-bit copies keep the column offsets into PHI and T from overflowing 32 bits on large
  // models.
  const int64_t ld = NEQ, lt = LAMBDA;
  for (int32_t a = 0; a < NM; ++a) {
    const double* pa = PHI + ld * a;
    for (int32_t i = 0; i < N; ++i) {
      double s = 0.0;
      if (LM[i] != 0)
        for (int32_t j = 0; j < N; ++j)
          if (LM[j] != 0) s += EMAT[i + EMATLD * j] * pa[std::abs(LM[j]) - 1];
      WPROJ[i] = s;
    }
    for (int32_t b = 0; b < NM; ++b) {
      const double* pb = PHI + ld * b;
      double s = 0.0;
      for (int32_t i = 0; i < N; ++i)
        if (LM[i] != 0) s += pb[std::abs(LM[i]) - 1] * WPROJ[i];
      // Only b and a below NM are touched; the rest of T keeps the caller's values.
      T[b + lt * a] += s;
    }
  }
}

void MODMAS(const double* PHI, double* M1HH, const int32_t* IELEM, int32_t LAMBDA, int32_t NEQ) {
  element_loop(Kind::MASS, UNIT_MASS, PHI, IELEM, LAMBDA, NEQ, [&](int) { return M1HH; });
}

// Both damping matrices must be filled in this one pass, because the records are deleted at its
// end.
void MODVIS(const double* PHI, double* B2HH, double* B3HH, const int32_t* IELEM, int32_t LAMBDA, int32_t NEQ) {
  element_loop(Kind::DAMP, UNIT_DAMP, PHI, IELEM, LAMBDA, NEQ,
               [&](int type) { return type == TYPE_DAMP2 || type == TYPE_VISC ? B2HH : B3HH; });
}

void MODSTF(const double* PHI, double* K4HH, const int32_t* IELEM, int32_t LAMBDA, int32_t NEQ) {
  element_loop(Kind::STIF, UNIT_STIFF, PHI, IELEM, LAMBDA, NEQ, [&](int) { return K4HH; });
}

// A2HH and A4HH each hold two LAMBDA x LAMBDA blocks, the second starting at offset part: 16 for
// LAMBDA 4. The second matrix pair of a strip goes to the second block in every case; the first
// pair goes to the first block only when nscorr is 1, and otherwise is summed into the second as
// well.
void MODAER(const double* PHI, double* A2HH, double* A4HH, int32_t LAMBDA, int32_t NEQ) {
  const int32_t nm = modes_used(LAMBDA);
  const int64_t part = static_cast<int64_t>(LAMBDA) * LAMBDA;
  StripRec s;
  double emat[EMATLD * EMATLD], wproj[EMATLD];
  auto project = [&](const double* m, double* T) {
    // Strip matrices are packed with leading dimension n and must be spread to EMATLD before
    // MODPRJ can index them.
    for (int j = 0; j < s.n; ++j)
      for (int i = 0; i < s.n; ++i) emat[i + EMATLD * j] = m[i + s.n * j];
    MODPRJ(PHI, T, s.lm, emat, wproj, LAMBDA, NEQ, nm, s.n);
  };
  for (int64_t r = 1; r <= MOD.NSTREC; ++r) {
    if (!STRPRD(r, s)) damaged_record(UNIT_STRIPS);
    // Equation numbers index PHI directly, so they are checked against NEQ before any projection.
    for (int i = 0; i < s.n; ++i)
      if (std::abs(s.lm[i]) > NEQ) damaged_record(UNIT_STRIPS);
    const bool corr = s.nscorr == 1;
    project(s.aeb1, A2HH + (corr ? 0 : part));
    project(s.aek1, A4HH + (corr ? 0 : part));
    project(s.aeb2, A2HH + part);
    project(s.aek2, A4HH + part);
  }
}

namespace {

// Ten values to a line; the first line after LEAD, the others after six
// blanks.
template <class Cell>
void runs(const std::string& lead, int32_t c1, int32_t c2, Cell cell) {
  std::string line = lead;
  int on = 0;
  for (int32_t c = c1; c <= c2; ++c) {
    // The break comes before the eleventh value, so exactly ten columns give one line and 23 give
    // lines of 10, 10 and 3.
    if (on == 10) {
      LSTLIN(line);
      line = fX(6);
      on = 0;
    }
    line += cell(c);
    ++on;
  }
  LSTLIN(line);
}

void table(const char* title, int dashes, const double* A, int32_t lambda, int row) {
  const int32_t lm = modes_used(lambda);
  // Requested limits are cut to 1..lm: rows 2 to 9 with four modes print 2 to 4. An upper limit of
  // zero or less suppresses the table, page heading included.
  const int32_t r1 = std::max(REQ.SYSPRT(1, row), 1), r2 = std::min(REQ.SYSPRT(2, row), lm);
  const int32_t c1 = std::max(REQ.SYSPRT(3, row), 1), c2 = std::min(REQ.SYSPRT(4, row), lm);
  if (r2 <= 0 || c2 <= 0) return;
  int line = 0;
  PAGEHD(0, line);
  LSTLIN(cat(fX(1), title));
  LSTLIN(cat(fX(2), std::string(dashes, '-')));
  LSTLIN("");
  runs(cat(fX(1), "  ROW"), c1, c2, [](int32_t c) { return fI(c, 12); });
  LSTLIN("");
  for (int32_t r = r1; r <= r2; ++r)
    runs(cat(fX(1), fI(r, 5)), c1, c2,
         [&](int32_t c) { return fPE(A[(r - 1) + static_cast<int64_t>(lambda) * (c - 1)], 12, 3); });
}

}  // namespace

// MODE 1 reads only the eight matrices and MODE 2 only the three complex vectors, so the pointers
// of the other group may be null. Any other MODE prints nothing. Both parts of an aerodynamic
// matrix answer to the same request row.
void MODPRT(const double* M1HH, const double* A2HH, const double* B2HH, const double* S2HH, const double* B3HH,
            const double* S3HH, const double* A4HH, const double* K4HH, const std::complex<double>* PMOD,
            const std::complex<double>* QMOD, const std::complex<double>* ZDIAG, int32_t LAMBDA, double F,
            int MODE) {
  const int64_t part = static_cast<int64_t>(LAMBDA) * LAMBDA;
  if (MODE == 1) {
    table(" [M1HH] MODAL MASS MATRIX", 24, M1HH, LAMBDA, 1);
    table(" [A2HH] MODAL AERO DAMPING (NON-STATIONARY)", 42, A2HH, LAMBDA, 2);
    table(" [A2HH] MODAL AERO DAMPING (STATIONARY)", 38, A2HH + part, LAMBDA, 2);
    table(" [B2HH] MODAL VISCOUS DAMPING - FROM ELEMENTS", 44, B2HH, LAMBDA, 3);
    table(" [S2HH] MODAL VISCOUS DAMPING - DIRECT", 37, S2HH, LAMBDA, 4);
    table(" [B3HH] MODAL STRUCTURAL DAMPING - FROM ELEMENTS", 47, B3HH, LAMBDA, 5);
    table(" [S3HH] MODAL STRUCTURAL DAMPING - DIRECT", 40, S3HH, LAMBDA, 6);
    table(" [A4HH] MODAL AERO STIFFNESS (NON-STATIONARY)", 44, A4HH, LAMBDA, 7);
    table(" [A4HH] MODAL AERO STIFFNESS (STATIONARY)", 40, A4HH + part, LAMBDA, 7);
    table(" [K4HH] MODAL STRUCTURAL STIFFNESS", 33, K4HH, LAMBDA, 8);
    return;
  }
  if (MODE != 2) return;
  const int32_t r1 = std::max(REQ.SYSPRT(1, 9), 1), r2 = std::min(REQ.SYSPRT(2, 9), modes_used(LAMBDA));
  if (r2 <= 0) return;
  int line = 0;
  PAGEHD(0, line);
  LSTLIN(cat(fX(1), " MODAL SYSTEM, OMEGA = ", fPE(F, 13, 4), " [Hz]"));
  LSTLIN(cat(fX(2), std::string(40, '-')));
  LSTLIN("");
  LSTLIN(cat(fX(1), "  ROW", fX(9), "DIAG(R/I)", fX(16), "LOAD(R/I)", fX(16), "DISP(R/I)"));
  LSTLIN("");
  auto pair = [](std::complex<double> z) { return cat(fPE(z.real(), 12, 3), fPE(z.imag(), 12, 3)); };
  for (int32_t m = r1; m <= r2; ++m)
    LSTLIN(cat(fX(1), fI(m, 5), pair(ZDIAG[m - 1]), fX(1), pair(PMOD[m - 1]), fX(1), pair(QMOD[m - 1])));
}

}  // namespace zek
