// Test support of the eigen solutions: the global matrix files that a run
// writes (OUTPUT GSTIFF BINARY, GMASS BINARY) as dense matrices, a dense
// solution of K x = lambda B x with LAPACK, and a normal-modes run whose
// mode file is read before the end of the run.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "executive/DRVMOD.h"
#include "model/DRVSET.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* b, const int* ldb, double* w, double* work, const int* lwork, int* info, size_t, size_t);

namespace zektest {

// A global matrix file of the run (binary form) as a dense matrix.
inline std::vector<double> global_matrix(const char* name, int32_t& neq) {
  using namespace zek;
  std::vector<double> a;
  if (!UOPEN(60, name, UKind::SEQ, UStat::OLD)) {
    ADD_FAILURE() << name;
    return a;
  }
  RecIn r;
  SEQRD(60, r);
  neq = r.i();
  const int32_t nblk = r.i();
  std::vector<int32_t> maxa(neq);
  SEQRD(60, r);
  r.I(maxa.data(), neq);
  std::vector<double> prof(maxa.back());
  for (int32_t k = 0; k < nblk; ++k) {
    SEQRD(60, r);
    const int32_t first = r.i(), last = r.i();
    r.R(prof.data() + first - 1, last - first + 1);
  }
  UCLOSE(60);
  a.assign(static_cast<size_t>(neq) * neq, 0.0);
  for (int32_t j = 1; j <= neq; ++j) {
    const int32_t lo = j > 1 ? maxa[j - 2] : 0, h = maxa[j - 1] - lo - 1;
    for (int32_t t = 0; t <= h; ++t) {
      const int32_t i = j - h + t;
      a[(j - 1) * static_cast<size_t>(neq) + i - 1] = a[(i - 1) * static_cast<size_t>(neq) + j - 1] = prof[lo + t];
    }
  }
  return a;
}

// The finite eigenvalues of K x = lambda B x, ascending, for a definite K
// and any B (a singular mass, a geometric stiffness of either sign): from
// B x = theta K x, lambda = 1/theta; a theta below 1e-12 of the largest is
// a direction that B does not reach.
inline std::vector<double> dense_pencil_eigenvalues(std::vector<double> K, std::vector<double> B, int n) {
  std::vector<double> w(n), work(1);
  const int itype = 1;
  int lwork = -1, info = 0;
  dsygv_(&itype, "N", "U", &n, B.data(), &n, K.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  lwork = static_cast<int>(work[0]);
  work.resize(lwork);
  dsygv_(&itype, "N", "U", &n, B.data(), &n, K.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  EXPECT_EQ(info, 0);
  double big = 0.0;
  for (double t : w) big = std::max(big, std::fabs(t));
  std::vector<double> lam;
  for (double t : w)
    if (std::fabs(t) > 1e-12 * big) lam.push_back(1.0 / t);
  std::sort(lam.begin(), lam.end());
  return lam;
}

// A modes run whose files are read before the end of the run: the
// eigenvalues of the mode file, and K and M from their output files.
struct ModeRun {
  DeckRun r;
  std::vector<double> lam, K, M;
  int32_t neq = 0, negpiv = 0;
  bool stiff_left = true;
};
inline ModeRun modes_run(const std::string& control, const std::string& bulk) {
  using namespace zek;
  ModeRun m;
  REQ = ReqData{};
  DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVMOD(WORKARR(), MAXWRD_STD);
    m.negpiv = MOD.NEGPIV;
    m.stiff_left = FEXIST(scratch_name(UNIT_STIFF));
    UREWIND(UNIT_MODES);
    RecIn in;
    for (int i = 0; i < CTL.LAMBDA && SEQRD(UNIT_MODES, in); ++i) {
      const double s = in.r();
      m.lam.push_back(s * std::fabs(s));
    }
    int32_t n2 = 0;
    m.K = global_matrix("GSTIFF.BIN", m.neq);
    m.M = global_matrix("GMASS.BIN", n2);
  };
  m.r = rundeck(deck("SOLUTION 2\nOUTPUT GSTIFF BINARY GMASS BINARY\n" + control, bulk), o);
  return m;
}

// The multipliers of the buckling table of case LCID on the listing.
inline std::vector<double> buckling_multipliers(const std::vector<std::string>& l, int lcid) {
  using zek::cat, zek::fI, zek::fX;
  std::vector<double> v;
  const int h = find_line(l, cat(fX(19), "BUCKLING LOAD MULTIPLIERS - L.case :", fI(lcid, 8)));
  if (h < 0) return v;
  for (int r = h + 6; r < static_cast<int>(l.size()) && l[r].size() > 35 && l[r].substr(0, 12) == fX(12); ++r)
    v.push_back(std::stod(l[r].substr(20, 15)));
  return v;
}

}  // namespace zektest
