#include "common/EDIT.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/ADDCON.h"
#include "solve/constraint_fixture.h"

#include <gtest/gtest.h>

#include <random>


using namespace zek;
using namespace zektest;
using cfx::EqMpc;
using cfx::EqSystem;
using cfx::Frame;

namespace {

class Addcon : public cfx::CDir {};

// A banded random stiffness with scattered zero terms and constraint
// equations whose independent terms include missing equations (0) and one
// equation named twice.
EqSystem random_system(int32_t n, int32_t nmpc, uint32_t seed) {
  EqSystem s(n);
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0), z(0.0, 1.0);
  for (int32_t j = 1; j <= n; ++j) {
    s.k(j, j) = 10.0 + u(g);
    for (int32_t i = std::max(1, j - 5); i < j; ++i)
      if (z(g) < 0.6) s.sym(i, j, u(g));
  }
  std::vector<int32_t> eqs(n);
  for (int32_t e = 1; e <= n; ++e) eqs[e - 1] = e;
  std::shuffle(eqs.begin(), eqs.end(), g);
  const std::vector<int32_t> dep(eqs.begin(), eqs.begin() + nmpc), ind(eqs.begin() + nmpc, eqs.end());
  for (int32_t c = 0; c < nmpc; ++c) {
    EqMpc m;
    m.dep = dep[c];
    const int nt = 1 + static_cast<int>(g() % 4);
    for (int t = 0; t < nt; ++t) m.terms.push_back({ind[g() % ind.size()], u(g)});
    if (c % 3 == 0) m.terms.push_back({0, u(g)});
    if (c % 4 == 1) m.terms.push_back({m.terms[0].first, u(g)});
    s.mpc.push_back(m);
  }
  return s;
}

void expect_matrix(const std::vector<double>& want, const std::vector<double>& got, int32_t n,
                   const std::string& what) {
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t i = 1; i <= j; ++i) {
      const double w = want[static_cast<size_t>(j - 1) * n + i - 1], v = got[static_cast<size_t>(j - 1) * n + i - 1];
      EXPECT_NEAR(w, v, 1e-12 * (1.0 + std::fabs(w))) << what << " term (" << i << ", " << j << ")";
    }
}

}  // namespace

// T' K T term by term, on one block and on blocks whose fill crosses into
// earlier blocks through the spill file, for the stiffness and the mass.
TEST_F(Addcon, CongruenceEqualsTheDenseProductForAnyBlockCut) {
  struct Case {
    int32_t n, nmpc;
    int64_t lb;
    int mode;
  } cases[] = {{30, 8, 0, 1}, {30, 8, 64, 1}, {30, 8, 30, 1}, {40, 12, 45, 2}, {40, 12, 0, 2}, {25, 0, 0, 1}};
  uint32_t seed = 7;
  for (const Case& c : cases) {
    EqSystem s = random_system(c.n, c.nmpc, seed++);
    if (c.nmpc == 0) s.mpc.clear();
    s.write_blocks(c.lb, c.mode == 2);
    s.write_mpc();
    Console con;
    cfx::addcon(c.mode);
    const std::string what = "n " + std::to_string(c.n) + " lb " + std::to_string(c.lb) + " blocks " +
                             std::to_string(s.plan.nblk) + " mode " + std::to_string(c.mode);
    if (c.lb == 30) {
      EXPECT_GT(s.plan.nblk, 3) << what;
    }
    expect_matrix(c.nmpc > 0 ? s.reduced(c.mode) : s.K, s.read_blocks(c.mode == 2), c.n, what);
  }
}

TEST_F(Addcon, ElementaryTermsOfTheTransformation) {
  // Equations 1..4; constraint u4 = 2 u1 + 3 u2 (+0.5 u2 again) + 7 u(none).
  struct Case {
    const char* what;
    int32_t i, j;  // the one non-zero term of K (besides unit diagonals 1..3)
    double a;
    std::vector<std::pair<int32_t, int32_t>> at;  // terms that change
    std::vector<double> add;                      // by these amounts
  } cases[] = {
      // a c c' to every pair of the independent equations, upper triangle once.
      {"dependent diagonal", 4, 4, 5.0, {{1, 1}, {1, 2}, {2, 2}}, {5.0 * 4, 5.0 * 2 * 3.5, 5.0 * 3.5 * 3.5}},
      // a c to (p, e_t); 2 a c on the diagonal of p when p is e_t.
      {"independent 3 to dependent", 3, 4, 5.0, {{1, 3}, {2, 3}}, {5.0 * 2, 5.0 * 3.5}},
      {"independent 1 to dependent", 1, 4, 5.0, {{1, 1}, {1, 2}}, {2 * 5.0 * 2, 5.0 * 3.5}},
  };
  for (const Case& c : cases) {
    EqSystem s(4);
    for (int32_t e = 1; e <= 3; ++e) s.k(e, e) = 1.0;
    s.sym(c.i, c.j, c.a);
    s.sym(1, 2, 0.25);  // keeps the pair (1, 2) in the profile
    s.sym(1, 3, 0.5);
    s.sym(2, 3, 0.75);
    s.mpc = {{4, {{1, 2.0}, {2, 3.0}, {2, 0.5}, {0, 7.0}}}};
    s.write_blocks(0);
    s.write_mpc();
    Console con;
    cfx::addcon(1);
    const auto got = s.read_blocks();
    std::vector<double> want = s.K;
    for (int32_t e = 1; e <= 4; ++e) want[static_cast<size_t>(3) * 4 + e - 1] = want[static_cast<size_t>(e - 1) * 4 + 3] = 0.0;
    want[15] = 1.0;
    for (size_t q = 0; q < c.at.size(); ++q) {
      auto [r, col] = c.at[q];
      want[static_cast<size_t>(col - 1) * 4 + r - 1] += c.add[q];
    }
    expect_matrix(want, got, 4, c.what);
  }
}

TEST_F(Addcon, DependentRowsEndAsUnitRowsOrZero) {
  // Equation 2 has no stiffness at all; equation 3 is coupled to 1.
  for (int mode : {1, 2}) {
    EqSystem s(3);
    s.k(1, 1) = 4.0;
    s.sym(1, 3, -1.0);
    s.k(3, 3) = 2.0;
    s.mpc = {{2, {{1, 1.0}}}, {3, {{0, 1.0}}}};  // 3: its one term lacks an equation
    s.write_blocks(0, mode == 2);
    s.write_mpc();
    Console con;
    cfx::addcon(mode);
    const auto got = s.read_blocks(mode == 2);
    const double d = mode == 1 ? 1.0 : 0.0;
    const std::vector<double> want = {4.0, 0.0, 0.0, 0.0, d, 0.0, 0.0, 0.0, d};
    expect_matrix(want, got, 3, "mode " + std::to_string(mode));
  }
}

TEST_F(Addcon, NothingWithoutConstraintEquationsEvenForALumpedMass) {
  FileStore files;  // the check reads the block file
  EqSystem s(3);
  for (int32_t e = 1; e <= 3; ++e) s.k(e, e) = e;
  s.write_blocks(0);
  s.write_mpc();
  const std::string before = read(block_file_name(1));
  for (int mode : {1, 2, 3}) {
    Console con;
    cfx::addcon(mode);
    EXPECT_EQ("", con.text());
  }
  EXPECT_EQ(before, read(block_file_name(1)));
}

TEST_F(Addcon, LumpedMassWithConstraintsEndsTheRun) {
  EqSystem s(2);
  s.k(1, 1) = s.k(2, 2) = 1.0;
  s.mpc = {{2, {{1, 1.0}}}};
  s.write_blocks(0);
  s.write_mpc();
  Listing lst;
  Console con;
  int status = -1;
  try {
    cfx::addcon(3);
  } catch (const RunEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(EXIT_ERROR, status);
  const std::vector<std::string> want = {" ERROR: MPC/RBE2 CONSTRAINTS CAN NOT BE APPLIED TO",
                                         "        MODEL WITH LUMPED MASS MATRIX. CHANGE MASS",
                                         "        MATRIX TO CONSISTENT (MASTYP=1), AND RUN AGAIN."};
  const auto shown_con = shown(con.text()), shown_lst = lst.lines();
  int c0 = find_line(shown_con, "ERROR: MPC/RBE2"), l0 = find_line(shown_lst, "ERROR: MPC/RBE2");
  ASSERT_GE(c0, 0);
  ASSERT_GE(l0, 0);
  for (size_t q = 0; q < want.size(); ++q) {
    EXPECT_EQ(want[q].substr(1), shown_con[c0 + q]);
    EXPECT_EQ(want[q].substr(1), shown_lst[l0 + q]);
  }
}

TEST_F(Addcon, InconsistentConstraintTablesStopAsProgramErrors) {
  struct Case {
    std::vector<EqMpc> mpc;
    const char* text;
  } cases[] = {
      // A term that is itself the dependent DOF of another equation.
      {{{3, {{2, 1.0}}}, {2, {{1, 1.0}}}}, "EX_ADDCON 2 : Program error"},
      // A term beyond the last equation.
      {{{3, {{9, 1.0}}}}, "EX_ADDCON 3 : Program error"},
  };
  for (const Case& c : cases) {
    EqSystem s(3);
    for (int32_t e = 1; e <= 3; ++e) s.k(e, e) = 1.0;
    s.sym(2, 3, 0.5);
    s.write_blocks(0);  // the profile of K alone: the stops come first
    s.mpc = c.mpc;
    s.write_mpc();
    Console con;
    std::string text;
    try {
      cfx::addcon(1);
    } catch (const ProgramStop& e) {
      text = e.text;
    }
    EXPECT_EQ(c.text, text);
    UCLOSEALL();
  }
}

TEST_F(Addcon, ADependentWithoutEquationIsPassedOver) {
  EqSystem s(3);
  for (int32_t e = 1; e <= 3; ++e) s.k(e, e) = 2.0 * e;
  s.sym(1, 2, 0.5);
  s.mpc = {{0, {{1, 1.0}, {2, 3.0}}}, {-4, {{3, 1.0}}}};
  s.write_blocks(0);
  s.write_mpc();
  Console con;
  cfx::addcon(1);
  expect_matrix(s.K, s.read_blocks(), 3, "dependent without equation");
}

TEST_F(Addcon, BannerAndProgressOfBothPasses) {
  EqSystem s = random_system(30, 8, 3);
  s.write_blocks(30);
  s.write_mpc();
  ASSERT_GT(s.plan.nblk, 2);
  Console con;
  cfx::addcon(1);
  const std::string text = con.text();
  // The banner, then progress lines over one another.
  EXPECT_EQ("ADDCON\rADDCON No       1 from" + fI(s.plan.nblk, 8) + "\r", text.substr(0, 38));
  // Every block once in the first pass and once more in the spill pass.
  const std::string nb = fI(s.plan.nblk, 8);
  int seen = 0;
  for (size_t p = text.find("ADDCON No"); p != std::string::npos; p = text.find("ADDCON No", p + 1)) ++seen;
  EXPECT_EQ(2 * s.plan.nblk, seen);
  EXPECT_NE(std::string::npos, text.find("ADDCON No" + fI(s.plan.nblk, 8) + " from" + nb));
}

// A force P at the end of a rigid arm of length d on a cantilever of length
// L: the cantilever tip carries P and the moment P d, the arm moves rigidly.
TEST_F(Addcon, RigidArmOnACantilever) {
  const double E = 200e9, G = 80e9, A = 0.01, I = 8e-6, J = 1.6e-5, L = 2.0, d = 0.5, P = 1000.0, M = 300.0;
  const double EI = E * I;
  const double vtip = P * L * L * L / (3 * EI) + P * d * L * L / (2 * EI);
  const double ttip = P * L * L / (2 * EI) + P * d * L / EI;
  struct Case {
    bool beam_on_dependent;  // the beam ends at the dependent grid, the load sits on the independent one
    int64_t lb;
  } cases[] = {{false, 0}, {false, 12}, {true, 0}, {true, 12}};
  for (const Case& c : cases) {
    // Grid 2 independent, grid 3 dependent; the beam from the support 1 to
    // the grid at x = L, the load at the grid at x = L + d.
    const int32_t tip = c.beam_on_dependent ? 3 : 2, end = c.beam_on_dependent ? 2 : 3;
    std::vector<std::array<double, 3>> pts(3);
    pts[0] = {0.0, 0.0, 0.0};
    pts[tip - 1] = {L, 0.0, 0.0};
    pts[end - 1] = {L + d, 0.0, 0.0};
    Frame f(pts);
    f.fix(1, "123456");
    f.beam(1, tip, E, G, A, I, I, J);
    f.rbe2(2, 3);
    f.load(0, end, 2, P);                    // case 1: transverse force at the arm's end
    f.load(1, end, 1, P), f.load(1, end, 4, M);  // case 2: axial force and torque
    EqSystem s = f.number();
    s.write_all(c.lb);
    const std::string what = c.beam_on_dependent ? "beam on the dependent grid" : "beam on the independent grid";
    if (c.lb > 0) {
      EXPECT_GT(s.plan.nblk, 1) << what;
    }
    Console con;
    if (!c.beam_on_dependent) {
      // The reduced loads: P and P d at the independent grid, none at the arm's end.
      cfx::addcon(1);
      cfx::reduce(1);
      const auto red = cfx::read_vectors(s.n, 2);
      const auto r0 = f.dofs(red, 0);
      EXPECT_NEAR(P, r0[Frame::dof(2, 2) - 1], 1e-9) << what;
      EXPECT_NEAR(P * d, r0[Frame::dof(2, 6) - 1], 1e-9) << what;
      for (int comp = 1; comp <= 6; ++comp) EXPECT_EQ(0.0, r0[Frame::dof(3, comp) - 1]) << what;
      s.write_all(c.lb);
    }
    const auto u = cfx::solve_chain(false);
    const auto x = f.dofs(u, 0), y = f.dofs(u, 1);
    const double tol = 1e-9 * vtip;
    EXPECT_NEAR(vtip, x[Frame::dof(tip, 2) - 1], tol) << what;
    EXPECT_NEAR(ttip, x[Frame::dof(tip, 6) - 1], 1e-9 * ttip) << what;
    EXPECT_NEAR(vtip + d * ttip, x[Frame::dof(end, 2) - 1], tol) << what;
    EXPECT_NEAR(ttip, x[Frame::dof(end, 6) - 1], 1e-9 * ttip) << what;
    for (int comp : {1, 3, 4, 5}) EXPECT_NEAR(0.0, x[Frame::dof(end, comp) - 1], 1e-15) << what << comp;
    EXPECT_NEAR(P * L / (E * A), y[Frame::dof(end, 1) - 1], 1e-12) << what;
    EXPECT_NEAR(M * L / (G * J), y[Frame::dof(end, 4) - 1], 1e-12) << what;
    EXPECT_NEAR(y[Frame::dof(tip, 4) - 1], y[Frame::dof(end, 4) - 1], 1e-15) << what;
  }
}

// Two parallel cantilevers of bending stiffness EI and 3 EI whose tips are
// tied in translation: equal tip displacements, the load shared 1 : 3.
TEST_F(Addcon, ConstraintEquationsTieTwoTips) {
  const double E = 70e9, G = 27e9, A = 0.004, I = 2e-6, J = 4e-6, L = 1.5, h = 0.8, P = 500.0;
  struct Case {
    std::vector<int32_t> order;
    int64_t lb;
  } cases[] = {{{1, 2, 3, 4}, 0}, {{1, 2, 3, 4}, 12}, {{4, 1, 2, 3}, 0}, {{4, 1, 2, 3}, 14}};
  for (const Case& c : cases) {
    Frame f({{0, 0, 0}, {L, 0, 0}, {0, h, 0}, {L, h, 0}});
    f.fix(1, "123456");
    f.fix(3, "123456");
    f.beam(1, 2, E, G, A, I, I, J);
    f.beam(3, 4, E, G, 3 * A, 3 * I, 3 * I, J);
    for (int comp = 1; comp <= 3; ++comp) f.mpc.push_back({Frame::dof(4, comp), {{Frame::dof(2, comp), 1.0}}});
    f.load(0, 4, 3, P);
    f.load(1, 4, 1, P);
    f.load(2, 2, 2, P);
    f.order = c.order;
    EqSystem s = f.number();
    s.write_all(c.lb);
    Console con;
    const auto u = cfx::solve_chain(false);
    const std::string what = "order " + std::to_string(c.order[0]) + " lb " + std::to_string(c.lb);
    const double w = P * L * L * L / (3 * E * 4 * I), ux = P * L / (E * 4 * A);
    const double want[3][3] = {{0, 0, w}, {ux, 0, 0}, {0, w, 0}};
    for (int lc = 0; lc < 3; ++lc) {
      const auto x = f.dofs(u, lc);
      for (int comp = 1; comp <= 3; ++comp) {
        EXPECT_NEAR(want[lc][comp - 1], x[Frame::dof(2, comp) - 1], 1e-9 * (w + ux)) << what << " case " << lc;
        EXPECT_NEAR(x[Frame::dof(2, comp) - 1], x[Frame::dof(4, comp) - 1], 1e-15) << what << " case " << lc;
      }
    }
    // Tip slopes of a cantilever under its share of the load.
    const auto x = f.dofs(u, 0);
    EXPECT_NEAR(-(P / 4) * L * L / (2 * E * I), x[Frame::dof(2, 5) - 1], 1e-9) << what;
    EXPECT_NEAR(-(3 * P / 4) * L * L / (2 * E * 3 * I), x[Frame::dof(4, 5) - 1], 1e-9) << what;
  }
}
