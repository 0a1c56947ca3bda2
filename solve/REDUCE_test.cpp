#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "solve/REDUCE.h"
#include "solve/constraint_fixture.h"

#include <gtest/gtest.h>


using namespace zek;
using namespace zektest;
using cfx::EqSystem;
using cfx::Frame;

namespace {

class Reduce : public cfx::CDir {};

// Four equations: 1..3 coupled springs, 4 free of stiffness.
EqSystem four() {
  EqSystem s(4);
  s.k(1, 1) = 4.0, s.k(2, 2) = 5.0, s.k(3, 3) = 6.0;
  s.sym(1, 2, -1.0);
  s.sym(2, 3, -2.0);
  return s;
}

}  // namespace

TEST_F(Reduce, NothingToDoLeavesTheFilesAndTheConsoleAlone) {
  FileStore files;  // the checks read the block files
  struct Case {
    int mode;
    bool enforced;
  } cases[] = {{1, false}, {2, true}, {2, false}};
  for (const Case& c : cases) {
    EqSystem s = four();
    if (c.enforced) s.enf[2] = 0.5;
    s.loads = {{1.0, 2.0, 3.0, 4.0}};
    s.write_all(0);
    UCLOSE(7);
    const std::string lcf = read(scratch_name(7)), blk = read(block_file_name(1));
    Console con;
    cfx::reduce(c.mode);
    EXPECT_EQ("", con.text()) << c.mode;
    UCLOSE(7);
    EXPECT_EQ(lcf, read(scratch_name(7))) << c.mode;
    EXPECT_EQ(blk, read(block_file_name(1))) << c.mode;
  }
}

TEST_F(Reduce, LoadsOfDependentEquationsMoveToTheirTerms) {
  // u4 = 2 u1 + 3 u2 + 0.5 u2 + 9 u(none); u3 = -1 u1.
  EqSystem s = four();
  s.mpc = {{4, {{1, 2.0}, {2, 3.0}, {2, 0.5}, {0, 9.0}}}, {3, {{1, -1.0}}}};
  s.loads = {{1.0, 2.0, 3.0, 4.0}, {0.0, 0.0, 0.0, -1.0}};
  s.write_all(0);
  Console con;
  cfx::reduce(1);
  EXPECT_EQ("REDUCE", shown(con.text()).at(0));
  const auto P = cfx::read_vectors(4, 2);
  const std::vector<double> want = {1.0 + 8.0 - 3.0, 2.0 + 14.0, 0.0, 0.0, -2.0, -3.5, 0.0, 0.0};
  for (size_t q = 0; q < want.size(); ++q) EXPECT_DOUBLE_EQ(want[q], P[q]) << q;
}

TEST_F(Reduce, EnforcedEquationsBecomeUnitRowsAndLoadTheOthers) {
  // u2 = 0.1 and u4 = -0.2 enforced (u4 without stiffness), u3 = -0.0 is not.
  EqSystem s = four();
  s.enf = {0.0, 0.1, -0.0, -0.2};
  s.loads = {{1.0, 7.0, 0.0, 5.0}, {0.0, 0.0, 2.0, 0.0}};
  for (int64_t lb : {0, 4}) {
    s.write_all(lb);
    Console con;
    cfx::reduce(1);
    const auto P = cfx::read_vectors(4, 2);
    // K u = (-0.1, 0.5, -0.2, 0): subtracted where not enforced.
    const std::vector<double> want = {1.1, 0.1, 0.2, -0.2, 0.1, 0.1, 2.2, -0.2};
    for (size_t q = 0; q < want.size(); ++q) EXPECT_NEAR(want[q], P[q], 1e-15) << "lb " << lb << " at " << q;
    const auto K = s.read_blocks();
    const std::vector<double> kw = {4.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 6.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    for (size_t q = 0; q < kw.size(); ++q) EXPECT_EQ(kw[q], K[q]) << "lb " << lb << " at " << q;
  }
}

TEST_F(Reduce, RecoveryFormsEveryDependentFromItsTerms) {
  // After the solution: u4 = 2 u1 + 3.5 u2, u3 = -u1 + 4 u2 with u2 enforced.
  EqSystem s = four();
  s.mpc = {{4, {{1, 2.0}, {2, 3.0}, {2, 0.5}}}, {3, {{1, -1.0}, {2, 4.0}, {0, 8.0}}}, {0, {{1, 5.0}}}};
  s.enf[1] = 0.25;
  s.loads = {{1.0, 0.25, 99.0, 99.0}, {-2.0, 0.25, 0.0, 0.0}};
  s.write_all(0);
  Console con;
  cfx::reduce(2);
  EXPECT_EQ("", con.text());
  const auto P = cfx::read_vectors(4, 2);
  const std::vector<double> want = {1.0, 0.25, -1.0 + 1.0, 2.0 + 0.875, -2.0, 0.25, 2.0 + 1.0, -4.0 + 0.875};
  for (size_t q = 0; q < want.size(); ++q) EXPECT_DOUBLE_EQ(want[q], P[q]) << q;
}

TEST_F(Reduce, ADependentWithoutEquationIsPassedOver) {
  EqSystem s = four();
  s.mpc = {{0, {{1, 1.0}, {2, 1.0}}}, {-3, {{2, 1.0}}}};
  s.loads = {{1.0, 2.0, 3.0, 4.0}};
  for (int mode : {1, 2}) {
    s.write_all(0);
    Console con;
    cfx::reduce(mode);
    const auto P = cfx::read_vectors(4, 1);
    for (int e = 0; e < 4; ++e) EXPECT_EQ(s.loads[0][e], P[e]) << "mode " << mode;
  }
}

// A rod of axial stiffness EA/L pulled by an enforced end displacement
// carries EA delta / L, in one rod and in two in series, whatever load the
// case puts at the enforced end.
TEST_F(Reduce, EnforcedEndDisplacementOfARod) {
  const double EA = 2.1e8, L = 1.25, delta = 0.004, F = 750.0;
  struct Case {
    int rods;
    int64_t lb;
  } cases[] = {{1, 0}, {2, 0}, {2, 2}, {3, 3}};
  for (const Case& c : cases) {
    std::vector<std::array<double, 3>> pts;
    for (int g = 0; g <= c.rods; ++g) pts.push_back({L * g, 0.0, 0.0});
    Frame f(pts);
    f.fix(1, "123456");
    for (int g = 2; g <= c.rods + 1; ++g) {
      f.fix(g, "23456");
      f.rod(g - 1, g, EA);
    }
    const int32_t end = c.rods + 1;
    f.enf[Frame::dof(end, 1) - 1] = delta;
    f.load(0, end, 1, 0.0);
    f.load(1, end, 1, F);  // discarded: the end's displacement is given
    EqSystem s = f.number();
    s.write_all(c.lb);
    Console con;
    const auto u = cfx::solve_chain(false);
    const std::string what = std::to_string(c.rods) + " rods, lb " + std::to_string(c.lb);
    const double force = EA * delta / (c.rods * L);
    for (size_t lc = 0; lc < 2; ++lc) {
      const auto x = f.dofs(u, static_cast<int>(lc));
      EXPECT_DOUBLE_EQ(delta, x[Frame::dof(end, 1) - 1]) << what;
      for (int g = 2; g < end; ++g) EXPECT_NEAR(delta * (g - 1) / c.rods, x[Frame::dof(g, 1) - 1], 1e-15) << what;
      EXPECT_NEAR(force, f.reaction(x, 99, Frame::dof(end, 1)), 1e-9 * force) << what;
      EXPECT_NEAR(-force, f.reaction(x, 99, Frame::dof(1, 1)), 1e-9 * force) << what;
    }
  }
}

// An enforced independent displacement reaches the dependent one through
// the recovery: a rigid arm follows a support settlement.
TEST_F(Reduce, EnforcedIndependentEntersTheDependentDisplacement) {
  Frame f({{0, 0, 0}, {1, 0, 0}, {1.5, 0, 0}});
  f.fix(1, "123456");
  f.beam(1, 2, 1e7, 4e6, 0.01, 1e-6, 1e-6, 2e-6);
  f.rbe2(2, 3);
  f.fix(2, "12345");
  f.enf[Frame::dof(2, 6) - 1] = 0.01;  // the tip rotation about z given
  f.load(0, 3, 2, 0.0);
  EqSystem s = f.number();
  s.write_all(0);
  Console con;
  const auto x = f.dofs(cfx::solve_chain(false), 0);
  EXPECT_DOUBLE_EQ(0.01, x[Frame::dof(2, 6) - 1]);
  EXPECT_DOUBLE_EQ(0.5 * 0.01, x[Frame::dof(3, 2) - 1]);
  EXPECT_DOUBLE_EQ(0.01, x[Frame::dof(3, 6) - 1]);
}
