// Normal-modes runs end to end: a spring and a mass, BEAM cantilevers and
// a BEAM grillage against closed forms and against a dense solution of the
// stiffness and mass that the run itself assembled, the listing tables and
// the mode files.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "executive/DRVMOD.h"
#include "model/DRVSET.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* b, const int* ldb, double* w, double* work, const int* lwork, int* info, size_t, size_t);

namespace {

using namespace zek;
using zektest::card;
using zektest::find_line;
using zektest::has_line;

constexpr double PI = std::numbers::pi;

// One spring of k = 100 to the ground and one mass of 1 on the free
// component of a grid.
std::string spring_mass() {
  return card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) + card({"CELAS2", "1", "100.", "1", "1"}) +
         card({"CMASS", "2", "1", "0", "1."});
}

// A steel cantilever along x of ne BEAM elements, clamped at grid 1, in
// N and mm: L = 1000, A = 100, I1 = I2 = 1000 (each bending frequency
// twice), J = 2000.
struct Beam {
  double L = 1000.0, A = 100.0, I = 1000.0, E = 2.1e5, rho = 7.85e-9;
};
std::string cantilever(int ne) {
  const Beam b;
  std::string s = card({"GRID", "1", "", "0.", "0.", "0.", "", "123456"});
  for (int g = 2; g <= ne + 1; ++g) s += card({"GRID", std::to_string(g), "", fF(b.L * (g - 1) / ne, 8, 2), "0.", "0."});
  for (int e = 1; e <= ne; ++e)
    s += card({"CBEAM", std::to_string(e), "1", std::to_string(e), std::to_string(e + 1), "0.", "0.", "1."});
  return s + card({"PBEAM", "1", "1", "100.", "", "", "2000.", "1000.", "1000."}) +
         card({"MAT1", "1", "2.1E5", "", "0.3", "7.85E-9"});
}

// A grillage of n x n cells of 100 mm in the x-y plane, BEAM elements along
// both directions, the in-plane components held everywhere and the
// deflection on the boundary.
std::string grillage(int n) {
  std::string s;
  auto gid = [n](int i, int j) { return std::to_string(j * (n + 1) + i + 1); };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const bool edge = i == 0 || j == 0 || i == n || j == n;
      s += card({"GRID", gid(i, j), "", fF(100.0 * i, 8, 1), fF(100.0 * j, 8, 1), "0.", "", edge ? "1236" : "126"});
    }
  int eid = 0;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      if (i < n) s += card({"CBEAM", std::to_string(++eid), "1", gid(i, j), gid(i + 1, j), "0.", "0.", "1."});
      if (j < n) s += card({"CBEAM", std::to_string(++eid), "1", gid(i, j), gid(i, j + 1), "0.", "0.", "1."});
    }
  return s + card({"PBEAM", "1", "1", "100.", "", "", "2000.", "1000.", "3000."}) +
         card({"MAT1", "1", "2.1E5", "", "0.3", "7.85E-9"});
}

// A global matrix file of the run (binary form) as a dense matrix.
std::vector<double> global(const char* name, int32_t& neq) {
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

// Every eigenvalue of K x = lambda M x, ascending.
std::vector<double> dense_eigs(std::vector<double> K, std::vector<double> M, int n) {
  std::vector<double> w(n), work(1);
  const int itype = 1;
  int lwork = -1, info = 0;
  dsygv_(&itype, "N", "U", &n, K.data(), &n, M.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  lwork = static_cast<int>(work[0]);
  work.resize(lwork);
  dsygv_(&itype, "N", "U", &n, K.data(), &n, M.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  EXPECT_EQ(info, 0);
  return w;
}

// A modes run whose files are read before the end of the run: the
// eigenvalues of the mode file, and K and M from their output files.
struct ModeRun {
  zektest::DeckRun r;
  std::vector<double> lam, K, M;
  int32_t neq = 0, negpiv = 0;
  bool stiff_left = true;
};
ModeRun modes_run(const std::string& control, const std::string& bulk) {
  ModeRun m;
  REQ = ReqData{};
  zektest::DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVMOD(WORKARR(), MAXWRD_STD);
    m.negpiv = MOD.NEGPIV;
    m.stiff_left = FEXIST(ZEKNAM(UNIT_STIFF));
    UREWIND(UNIT_MODES);
    RecIn in;
    for (int i = 0; i < CTL.LAMBDA && SEQRD(UNIT_MODES, in); ++i) {
      const double s = in.r();
      m.lam.push_back(s * std::fabs(s));
    }
    int32_t n2 = 0;
    m.K = global("GSTIFF.BIN", m.neq);
    m.M = global("GMASS.BIN", n2);
  };
  m.r = zektest::rundeck(zektest::deck("SOLUTION 2\nOUTPUT GSTIFF BINARY GMASS BINARY\n" + control, bulk), o);
  return m;
}

class Modes : public zektest::RunDir {};

TEST_F(Modes, OneSpringAndOneMass) {
  write("SM.DAT", zektest::deck("SOLUTION 2\n", spring_mass()));
  const auto r = run({"SM.DAT"});
  EXPECT_EQ(r.status, 0);
  const auto l = zektest::shown(read("SM.REZ"));
  const int h = find_line(l, "FREQUENCIES");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(33), "FREQUENCIES"));
  EXPECT_EQ(l[h + 1], cat(fX(33), std::string(11, '-')));
  EXPECT_EQ(l[h + 4], cat(fX(8), "MODE", fX(6), "FREQUENCY", fX(5), "MODAL MASS", fX(6), "ERROR (%)", fX(5), "NODE",
                          fX(4), "COMP"));
  // sqrt(k/m)/(2 pi) = 1.59155 Hz, one mode whatever LAMBDA asks for.
  EXPECT_EQ(l[h + 6], cat(fX(4), fI(1, 8), fPE(1.59155, 15, 5), fPE(1.0, 15, 5), fPE(0.0, 15, 5), " ", fI(1, 8),
                          "  X1-tra"));
  EXPECT_EQ(find_line(l, "WARNING"), -1);
  EXPECT_EQ(find_line(l, "THERE ARE"), -1);
}

TEST_F(Modes, ShiftAboveEveryFrequencyEndsTheRun) {
  write("SM.DAT", zektest::deck("SOLUTION 2\nSHIFT 10.\n", spring_mass()));
  const auto r = run({"SM.DAT"});
  EXPECT_EQ(r.status, 1);
  const auto c = zektest::shown(r.console);
  const int e = find_line(c, "ERROR : Shifting frequency is greather than maximal");
  ASSERT_GE(e, 0);
  EXPECT_EQ(c[e + 1], "        system frequency - process aborted.");
  const auto l = zektest::shown(read("SM.REZ"));
  EXPECT_GE(find_line(l, "ERROR : Shifting frequency is greather than maximal"), 0);
  EXPECT_EQ(find_line(l, "FREQUENCIES"), -1);
}

TEST_F(Modes, CantileverBendingFrequenciesAndTheDenseSolution) {
  // Six modes of a round cantilever: three bending frequencies, each
  // twice; a shift above the first pair gives the modes above it.
  const Beam b;
  const double root = std::sqrt(b.E * b.I / (b.rho * b.A * std::pow(b.L, 4)));
  const double bl[3] = {1.875104068711961, 4.694091132974175, 7.854757438237613};
  const double f1 = bl[0] * bl[0] * root / (2 * PI), f2 = bl[1] * bl[1] * root / (2 * PI);
  struct Case {
    std::string control;
    int below;  // modes below the shift
  };
  const Case cases[] = {{"LAMBDA 6\n", 0}, {"LAMBDA 6\nSHIFT " + std::string(fF(0.5 * (f1 + f2), 10, 4)) + "\n", 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.control);
    const ModeRun m = modes_run(k.control, cantilever(20));
    EXPECT_EQ(m.r.status, 0);
    ASSERT_EQ(m.negpiv, k.below);
    ASSERT_EQ(m.lam.size(), 6u);
    ASSERT_EQ(m.neq, 120);
    EXPECT_FALSE(m.stiff_left);
    // The stiffness file holds K + SHIFT M: back to K.
    const double shift = CTL.SHIFT;
    std::vector<double> K = m.K;
    for (size_t t = 0; t < K.size(); ++t) K[t] -= shift * m.M[t];
    const auto ex = dense_eigs(K, m.M, m.neq);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_NEAR(m.lam[i], ex[k.below + i], 1e-8 * ex[k.below + i]);
    }
    if (k.below == 0) {
      for (int n = 0; n < 3; ++n)
        for (int twice = 0; twice < 2; ++twice) {
          const double f = bl[n] * bl[n] * root / (2 * PI);
          EXPECT_NEAR(std::sqrt(m.lam[2 * n + twice]) / (2 * PI), f, 0.005 * f) << n;
        }
    } else {
      EXPECT_TRUE(has_line(m.r.lst, cat(fX(8), "THERE ARE", fI(2, 8), "  FREQUENCIES BELOW SHIFTING FREQUENCY")));
    }
    EXPECT_EQ(find_line(m.r.lst, "not confirmed"), -1);
  }
}

TEST_F(Modes, GrillageOfTwentyModesAgainstTheDenseSolution) {
  // A square grillage: pairs of equal frequencies that the start vector
  // reaches once; none may be missing.
  const ModeRun m = modes_run("LAMBDA 20\n", grillage(10));
  EXPECT_EQ(m.r.status, 0);
  ASSERT_EQ(m.lam.size(), 20u);
  const auto ex = dense_eigs(m.K, m.M, m.neq);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(m.lam[i], ex[i], 1e-8 * ex[i]) << i + 1;
  EXPECT_EQ(find_line(m.r.lst, "not confirmed"), -1);
}

}  // namespace
