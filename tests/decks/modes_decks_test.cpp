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
#include "solve/BLKSTO.h"
#include "executive/DRVMOD.h"
#include "model/DRVSET.h"
#include "tests/support/deckgen.h"
#include "tests/support/eigen_runs.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using namespace zek;
using zektest::card;
using zektest::find_line;
using zektest::has_line;
using zektest::ModeRun;
using zektest::modes_run;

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
  const ModeRun m = modes_run("LAMBDA 20\n", zektest::grillage_bulk(10));
  EXPECT_EQ(m.r.status, 0);
  ASSERT_EQ(m.lam.size(), 20u);
  const auto ex = dense_eigs(m.K, m.M, m.neq);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(m.lam[i], ex[i], 1e-8 * ex[i]) << i + 1;
  EXPECT_EQ(find_line(m.r.lst, "not confirmed"), -1);
}

// The value of field k (1-based) of width w in a line.
double field(const std::string& l, int k, int w) { return std::stod(l.substr(static_cast<size_t>(w) * (k - 1), w)); }

TEST_F(Modes, ModeShapesGoToEveryRequestedFile) {
  // A four-element cantilever (24 equations) asking for 30 modes: the
  // count comes down to 24 before anything is sized or numbered by it.
  struct Case {
    const char* post;
    const char* file;
  };
  const Case cases[] = {{"PATRAN MODES ON\n", "ZEK_MOD1.DIS"},
                        {"FEMAP MODES ON\n", "ZEK_MOD.NEU"},
                        {"NEUTRAL MODES ON\n", "ZEK72.NEU"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.post);
    write("C.DAT", zektest::deck(std::string("SOLUTION 2\nLAMBDA 30\nMODES RANGE 1 2\nUNIVERSA MODES ON\n") + k.post,
                                 cantilever(4)));
    const auto r = run({"C.DAT"});
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(exists(k.file));
    const auto l = zektest::shown(read("C.REZ"));
    // Frequency table: 24 modes, the first row's frequency and mass.
    const int h = find_line(l, cat(fX(8), "MODE", fX(6), "FREQUENCY"));
    ASSERT_GE(h, 0);
    const std::string row1 = l[h + 2];
    const double f1 = std::stod(row1.substr(12, 15));
    EXPECT_EQ(row1.substr(0, 12), cat(fX(4), fI(1, 8)));
    EXPECT_EQ(row1.substr(27, 15), fPE(1.0, 15, 5));
    EXPECT_GE(find_line(l, cat(fX(4), fI(24, 8))), 0);
    EXPECT_EQ(find_line(l, cat(fX(4), fI(25, 8))), -1);
    // Mode shapes of modes 1 and 2 only.
    const std::string head1 = cat("MODE :", fI(1, 8), fX(3), "Freq =", fPE(f1, 11, 4), fX(3), "Mod.mas =", fPE(1.0, 11, 4));
    const int m1 = find_line(l, cat(fX(11), head1));
    ASSERT_GE(m1, 0);
    EXPECT_EQ(l[m1 + 1], cat(fX(11), std::string(57, '-')));
    EXPECT_EQ(l[m1 + 3], cat(fX(5), "Node", fX(4), "Dsys", fX(8), "U1", fX(8), "U2", fX(8), "U3", fX(7), "Fi1", fX(7),
                             "Fi2", fX(7), "Fi3"));
    // The clamped grid: all six components zero, in fixed form.
    EXPECT_EQ(l[m1 + 5], cat(fX(1), fI(1, 8), fI(0, 8), fF(0.0, 10, 3), fF(0.0, 10, 3), fF(0.0, 10, 3), fF(0.0, 10, 3),
                             fF(0.0, 10, 3), fF(0.0, 10, 3)));
    EXPECT_GE(find_line(l, cat(fX(11), "MODE :", fI(2, 8))), 0);
    EXPECT_EQ(find_line(l, cat(fX(11), "MODE :", fI(3, 8))), -1);
    // Universal file: dataset 55 per mode, the tip grid of mode 1 a bending
    // motion in basic components.
    const auto uf = zektest::crlf_lines(read("ZEK.UF3"));
    ASSERT_GE(uf.size(), 10u);
    EXPECT_EQ(uf[0], "    -1");
    EXPECT_EQ(uf[1], "    55");
    EXPECT_EQ(uf[2], cat("ZEK_7.2 : MODE =", fI(1, 8), fX(3), "Freq =", fPE(f1, 11, 4), fX(3), "Mod.mas =",
                         fPE(1.0, 11, 4)));
    for (int n = 3; n <= 6; ++n) EXPECT_EQ(uf[n], "NONE");
    EXPECT_EQ(uf[7], cat(fI(1, 10), fI(2, 10), fI(3, 10), fI(8, 10), fI(2, 10), fI(6, 10)));
    EXPECT_EQ(uf[8], cat(fI(2, 10), fI(4, 10), fI(0, 10), fI(1, 10)));
    EXPECT_EQ(uf[9], cat(fPE(f1, 13, 5), fPE(1.0, 13, 5), fPE(0.0, 13, 5), fPE(0.0, 13, 5)));
    EXPECT_EQ(uf[10], fI(1, 10));
    EXPECT_EQ(uf[20], "    -1");  // after the five grids
    EXPECT_EQ(uf[21], "    -1");
    EXPECT_EQ(uf[23].substr(0, 24), cat("ZEK_7.2 : MODE =", fI(2, 8)));
    int datasets = 0;
    for (size_t n = 0; n + 1 < uf.size(); ++n) datasets += uf[n] == "    -1" && uf[n + 1] == "    55";
    EXPECT_EQ(datasets, 24);
    if (std::string(k.file) == "ZEK_MOD1.DIS") {
      const auto p = zektest::crlf_lines(read("ZEK_MOD1.DIS"));
      ASSERT_GE(p.size(), 6u);
      EXPECT_EQ(p[0], cat("ZEK_7.2 : MODE =", fI(1, 4)));
      EXPECT_EQ(p[1].substr(0, 18), cat(fI(5, 9), fI(5, 9)));
      EXPECT_EQ(p[1].substr(33), cat(fI(5, 9), fI(6, 9)));  // the tip moves most
      EXPECT_EQ(p[3], cat("Frequency =", fPE(f1, 11, 4)));
      EXPECT_EQ(p.size(), 4u + 2 * 5);
      EXPECT_TRUE(exists("ZEK_MO12.DIS"));
      EXPECT_TRUE(exists("ZEK_MO24.DIS"));
      EXPECT_FALSE(exists("ZEK_MO25.DIS"));
    }
    if (std::string(k.file) == "ZEK_MOD.NEU") {
      const std::string t = read("ZEK_MOD.NEU");
      EXPECT_NE(t.find("ZEK_7.2 : MODE NO  24"), std::string::npos);
      EXPECT_EQ(t.find("ZEK_7.2 : MODE NO  25"), std::string::npos);
      const auto n = zektest::crlf_lines(t);
      int blocks = 0;
      for (size_t i = 0; i + 2 < n.size(); ++i)
        if (n[i] == "   -1" && n[i + 1] == fI(451, 6)) {
          ++blocks;
          EXPECT_EQ(n[i + 2], cat(fI(blocks, 6), " ", fI(1, 6), " ", fI(1, 6)));
          EXPECT_EQ(n[i + 3], "Total Translation");
        }
      EXPECT_EQ(blocks, 24);
    }
    if (std::string(k.file) == "ZEK72.NEU") {
      const auto n = zektest::crlf_lines(read("ZEK72.NEU"));
      int recs = 0;
      for (const auto& x : n) {
        if (x.size() < 75 || std::stoi(x.substr(0, 10)) != 70000) continue;
        ++recs;
        EXPECT_EQ(std::stoi(x.substr(10, 10)), 200);
        if (std::stoi(x.substr(20, 10)) == 1 && std::stoi(x.substr(30, 10)) == 1) {
          EXPECT_NEAR(field(x.substr(60), 1, 15), f1, 1e-4 * f1);
        }
      }
      EXPECT_EQ(recs, 24 * 5);
    }
  }
}

TEST_F(Modes, SoftExitAfterTheMassMatrix) {
  write("C.DAT", zektest::deck("SOLUTION 2\nSOFTEXIT 3\nOUTPUT GMASS\n", cantilever(4)));
  const auto r = run({"C.DAT"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(exists("GMASS.DAT"));
  EXPECT_EQ(find_line(zektest::shown(read("C.REZ")), "FREQUENCIES"), -1);
}

TEST_F(Modes, RigidBodyModeBelowTheZeroToleranceIsPrintedAsZero) {
  // Two masses of 1 on a spring of 100, free in space along x: a shift
  // below zero makes the stiffness definite; the rigid motion comes out at
  // 0.0 (fixed form) and the other at sqrt(2 k/m)/(2 pi).
  const std::string bulk = card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) +
                           card({"GRID", "2", "", "1.", "0.", "0.", "", "23456"}) +
                           card({"CELAS2", "1", "100.", "1", "1", "2", "1"}) + card({"CMASS", "2", "1", "0", "1."}) +
                           card({"CMASS", "3", "2", "0", "1."});
  write("FF.DAT", zektest::deck("SOLUTION 2\nLAMBDA 2\nSHIFT -1.\nFZERO 0.01\n", bulk));
  const auto r = run({"FF.DAT"});
  EXPECT_EQ(r.status, 0);
  const auto l = zektest::shown(read("FF.REZ"));
  const int h = find_line(l, cat(fX(8), "MODE", fX(6), "FREQUENCY"));
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 2].substr(0, 42), cat(fX(4), fI(1, 8), fF(0.0, 15, 1), fPE(1.0, 15, 5)));
  EXPECT_EQ(l[h + 3].substr(0, 42), cat(fX(4), fI(2, 8), fPE(std::sqrt(200.0) / (2 * PI), 15, 5), fPE(1.0, 15, 5)));
  EXPECT_EQ(find_line(l, "not confirmed"), -1);
}

TEST_F(Modes, GridsBelowTheCriticalLevelAreLeftOutOfTheListingOnly) {
  // The two free masses move by 1/sqrt(2) in both modes: a level of 0.8
  // leaves every row out of the mode tables, and the universal file keeps them.
  const std::string bulk = card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) +
                           card({"GRID", "2", "", "1.", "0.", "0.", "", "23456"}) +
                           card({"CELAS2", "1", "100.", "1", "1", "2", "1"}) + card({"CMASS", "2", "1", "0", "1."}) +
                           card({"CMASS", "3", "2", "0", "1."});
  for (const char* level : {"0.8", "0.5"}) {
    SCOPED_TRACE(level);
    write("FF.DAT", zektest::deck(std::string("SOLUTION 2\nLAMBDA 2\nSHIFT -1.\nMODES ALL CRITICAL ") + level +
                                      "\nUNIVERSA MODES ON\n",
                                  bulk));
    ASSERT_EQ(run({"FF.DAT"}).status, 0);
    const auto l = zektest::shown(read("FF.REZ"));
    const int m = find_line(l, cat(fX(11), "MODE :", fI(2, 8)));
    ASSERT_GE(m, 0);
    const bool shown = std::string(level) == "0.5";
    for (int g : {1, 2}) EXPECT_EQ(find_line(l, cat(fX(1), fI(g, 8), fI(0, 8)), m) >= 0, shown) << g;
    const auto uf = zektest::crlf_lines(read("ZEK.UF3"));
    int rows = 0;
    for (const auto& x : uf) rows += x == fI(1, 10) || x == fI(2, 10);
    EXPECT_EQ(rows, 4);
  }
}

TEST_F(Modes, TransientRunKeepsTheStiffnessRecordsAndGetsTheMassBack) {
  // With a shift above the first pair the eigensolver factorises the mass
  // blocks in place; a transient run needs the assembled mass there again.
  for (int sol : {2, 5}) {
    SCOPED_TRACE(sol);
    REQ = ReqData{};
    std::vector<double> blk, m;
    int32_t neq = 0;
    bool stiff = false;
    zektest::DeckOpts o;
    o.after = [&] {
      DRVSET(WORKARR(), MAXWRD_STD);
      DRVMOD(WORKARR(), MAXWRD_STD);
      stiff = FEXIST(scratch_name(UNIT_STIFF));
      ASSERT_EQ(MOD.NBLK, 1);
      ASSERT_EQ(MOD.NEGPIV, 2);
      blk.resize(MOD.LBLOCK);
      read_block(2, blk.data(), MOD.LBLOCK);
      m = zektest::global_matrix("GMASS.BIN", neq);
    };
    const auto r = zektest::rundeck(
        zektest::deck("SOLUTION " + std::to_string(sol) + "\nSHIFT 30.\nOUTPUT GMASS BINARY\n", cantilever(4)), o);
    ASSERT_EQ(neq, 24);
    EXPECT_EQ(stiff, sol == 5);  // the element stiffness records stay for the modal phases
    // The diagonal of the last column, the last term of the profile.
    const double last = m[static_cast<size_t>(neq) * neq - 1];
    size_t top = blk.size();
    while (top > 0 && blk[top - 1] == 0.0) --top;
    ASSERT_GT(top, 0u);
    if (sol == 5)
      EXPECT_DOUBLE_EQ(blk[top - 1], last);
    else
      EXPECT_NE(blk[top - 1], last);
  }
}

TEST_F(Modes, ModesCarveThatDoesNotFitEndsTheRun) {
  // Twenty modes of the 20-element cantilever need more words than the
  // factorisation: a work array between the two ends the run in the modes
  // module instead of running past it.
  struct Case {
    int64_t words;
    int status;
  };
  for (const Case k : {Case{5000, 1}, Case{8000, 0}}) {
    SCOPED_TRACE(k.words);
    REQ = ReqData{};
    std::vector<double> work(k.words);
    zektest::DeckOpts o;
    o.after = [&] {
      DRVSET(WORKARR(), MAXWRD_STD);
      DRVMOD(work.data(), k.words);
    };
    const auto r = zektest::rundeck(zektest::deck("SOLUTION 2\nLAMBDA 20\n", cantilever(20)), o);
    EXPECT_EQ(r.status, k.status);
    EXPECT_EQ(find_line(r.con, "EXIT from sub-module : EIGDYN") >= 0, k.status == 1);
  }
}

}  // namespace
