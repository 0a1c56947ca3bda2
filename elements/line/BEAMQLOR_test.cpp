#include "common/ELMREC.h"
#include "common/STOP.h"
#include "elements/line/BEAMQLOR.h"
#include "elements/line/linefix.h"

#include <gtest/gtest.h>

#include <cmath>


using namespace zek;
using namespace linetest;

namespace {

constexpr double E = 200000.0, G = 80000.0, Iz = 10000.0, L = 1000.0;

class LineLoads : public LineRun {
 protected:
  // One BEAM along basic X (element axes = basic) from grid 1 to grid 2;
  // grid 3 on basic Y and grid 4 on basic Z give load directions.
  void beam_x(const std::string& qid = "7", const std::string& pa = "", const std::string& pb = "") {
    grids = {{1, 0, 0, 0}, {2, L, 0, 0}, {3, 0, 100, 0}, {4, 0, 0, 100}};
    mats = {{1, E, G}};
    bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", rl(Iz)}) +
           card({"CBEAM", "11", "1", "1", "2", "0.", "1.", "0.", qid, pa, pb});
  }
  // Stiffness and load vector of elements 1 (grids 1-2) and 2 (grids 2-3)
  // over the 18 components of grids 1..3.
  void two_elements(std::vector<double>& kg, std::vector<double>& f) {
    kg.assign(18 * 18, 0.0);
    f.assign(18, 0.0);
    const auto eld = eldrecs();
    ASSERT_EQ(eld.size(), 2u);
    for (int e = 1; e <= 2; ++e) {
      double k[144];
      ASSERT_TRUE(stiff(rec(e), k));
      assemble(kg, 3, e, e + 1, k);
      for (int i = 0; i < 12; ++i) f[6 * (e - 1) + i] += eld[e - 1].f[i];
    }
  }
  // The element-load record's value c (1..12) of case k (1-based).
  static double fv(const Eld& e, int k, int c) { return e.f[12 * (k - 1) + (c - 1)]; }
};

// Every load shape of the two cards, each in a load case of its own, on
// one element whose axes are the basic ones; a case that the set does not
// load carries zeros.
TEST_F(LineLoads, ConsistentEndLoadsOfEveryShape) {
  beam_x();
  qloads = {
      {1, 7, 1, {1, 3, 2.0, 0, 0, 0}},     // uniform 2 along y
      {2, 7, 1, {1, 2, 3.0, 0, 0, 0}},     // uniform 3 along the axis
      {3, 7, 1, {1, 3, 0.0, 1.0, 0, 0}},   // 0 at A growing by 1 per unit X
      {4, 7, 2, {1, 0, 0, 1, 3, 2, 2}},    // element axes: y 1 to 3, z uniform 2
      {5, 7, 2, {2, 5, 5, 5, 5, 5, 5}},    // Cid 2: no load
      {6, 7, 1, {1, 4, -1.5, 0, 0, 0}},    // uniform -1.5 along z
  };
  bulk += card({"FORCE", "9", "2", "0", "1.", "1.", "0.", "0."});
  ASSERT_EQ(build(), -1);
  ASSERT_EQ(lcid(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 9}));
  const auto eld = eldrecs();
  ASSERT_EQ(eld.size(), 1u);
  const Eld& e = eld[0];
  EXPECT_EQ(e.eid, 11);
  EXPECT_EQ(e.row, row(11));
  EXPECT_EQ(e.ng, 2);
  EXPECT_EQ(e.grid[0], gix(1));
  EXPECT_EQ(e.grid[1], gix(2));
  const double L2 = L * L, L3 = L2 * L;
  struct Want {
    int k;
    std::vector<std::pair<int, double>> f;  // non-zero entries
    double avg;
  } want[] = {
      {1, {{2, L}, {8, L}, {6, 2 * L2 / 12}, {12, -2 * L2 / 12}}, 2.0},
      {2, {{1, 1.5 * L}, {7, 1.5 * L}}, 3.0},
      {3, {{2, 0.15 * L2}, {8, 0.35 * L2}, {6, L3 / 30}, {12, -L3 / 20}}, L / 2},
      {4,
       {{2, L / 2 + 0.3 * L}, {8, L / 2 + 0.7 * L}, {6, L2 / 12 + 2 * L2 / 30}, {12, -L2 / 12 - 2 * L2 / 20},
        {3, L}, {9, L}, {5, -2 * L2 / 12}, {11, 2 * L2 / 12}},
       (std::sqrt(5.0) + std::sqrt(13.0)) / 2},
      {5, {}, 0.0},
      {6, {{3, -0.75 * L}, {9, -0.75 * L}, {5, 1.5 * L2 / 12}, {11, -1.5 * L2 / 12}}, -1.5},
      {7, {}, 0.0},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.k);
    std::vector<double> f(12, 0.0);
    for (auto [c, v] : w.f) f[c - 1] = v;
    for (int c = 1; c <= 12; ++c) EXPECT_NEAR(fv(e, w.k, c), f[c - 1], 1e-9 * L3) << c;
    EXPECT_NEAR(e.g[w.k - 1], w.avg, 1e-12);
  }
  // The recovery record carries the same end loads.
  rewind_seq();
  BeamRcv r;
  std::vector<double> fef(12 * MOD.LCASES);
  ASSERT_TRUE(read_beam_recovery(r, fef.data(), MOD.LCASES));
  for (int k = 0; k < 12 * MOD.LCASES; ++k) EXPECT_EQ(fef[k], e.f[k]) << k;
}

// Basic components (Cid 0) are turned into element axes; element-axis
// components (Cid 1) are not.  The element runs along basic Y with its z
// axis on basic X.
TEST_F(LineLoads, BasicAndElementComponents) {
  grids = {{1, 0, 0, 0}, {2, 0, L, 0}};
  mats = {{1, E, G}};
  bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", rl(Iz)}) +
         card({"CBEAM", "11", "1", "1", "2", "0.", "0.", "50.", "7"});
  qloads = {{1, 7, 2, {0, 1, 1, 0, 0, 0, 0}}, {2, 7, 2, {1, 1, 1, 0, 0, 0, 0}}};
  ASSERT_EQ(build(), -1);
  const auto eld = eldrecs();
  ASSERT_EQ(eld.size(), 1u);
  const Eld& e = eld[0];
  const double L2 = L * L;
  // Case 1: basic X is the element z axis, so a transverse load: force along
  // basic X, moment about the element y axis (basic Z).
  const double c1[12] = {L / 2, 0, 0, 0, 0, -L2 / 12, L / 2, 0, 0, 0, 0, L2 / 12};
  // Case 2: element x is basic Y, so an axial load.
  const double c2[12] = {0, L / 2, 0, 0, 0, 0, 0, L / 2, 0, 0, 0, 0};
  for (int c = 1; c <= 12; ++c) {
    EXPECT_NEAR(fv(e, 1, c), c1[c - 1], 1e-6) << c;
    EXPECT_NEAR(fv(e, 2, c), c2[c - 1], 1e-6) << c;
  }
}

// The element's QID wins over the property's; without its own it takes the
// property's; a QID that names no set gives no record and no loads.
TEST_F(LineLoads, WhichSetAnElementTakes) {
  grids = {{1, 0, 0, 0}, {2, L, 0, 0}, {3, 0, 100, 0}};
  mats = {{1, E, G}};
  const std::vector<std::string> pb = {"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", rl(Iz), "", "", "",
                                       "",      "",  "",  "",     "", "5"};
  bulk = card(pb) + card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0.", "6"}) +
         card({"CBEAM", "2", "1", "1", "2", "0.", "1.", "0."}) + card({"CBEAM", "3", "1", "1", "2", "0.", "1.", "0.", "8"});
  qloads = {{1, 5, 1, {1, 3, 1.0, 0, 0, 0}}, {1, 6, 1, {1, 3, 2.0, 0, 0, 0}}};
  ASSERT_EQ(build(), -1);
  const auto eld = eldrecs();
  ASSERT_EQ(eld.size(), 2u);
  EXPECT_EQ(eld[0].eid, 1);
  EXPECT_NEAR(fv(eld[0], 1, 2), L, 1e-9);  // set 6: 2 L / 2
  EXPECT_EQ(eld[1].eid, 2);
  EXPECT_NEAR(fv(eld[1], 1, 2), L / 2, 1e-9);  // set 5 of the property
  rewind_seq();
  BeamRcv r;
  double fef[12];
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(read_beam_recovery(r, fef, 1));
  EXPECT_EQ(r.EID, 3);
  for (double v : fef) EXPECT_EQ(v, 0.0);
}

// One-element cantilever under a uniform load: the consistent end loads
// give the exact tip deflection q L^4 / (8 E I) and rotation q L^3/(6 E I).
TEST_F(LineLoads, UniformLoadOnACantilever) {
  beam_x();
  const double q = 0.5;
  qloads = {{1, 7, 1, {1, 3, q, 0, 0, 0}}};
  ASSERT_EQ(build(), -1);
  double k[144];
  ASSERT_TRUE(stiff(rec(11), k));
  const auto eld = eldrecs();
  ASSERT_EQ(eld.size(), 1u);
  const auto u = solve(std::vector<double>(k, k + 144), 12, {7, 8, 9, 10, 11, 12},
                       std::vector<double>(eld[0].f.begin(), eld[0].f.begin() + 12));
  EXPECT_NEAR(u[7], q * std::pow(L, 4) / (8 * E * Iz), 1e-9);
  EXPECT_NEAR(u[11], q * std::pow(L, 3) / (6 * E * Iz), 1e-12);
}

// Two elements on a simple span: mid-span deflection 5 q L^4 / (384 E I).
TEST_F(LineLoads, UniformLoadOnASimpleSpanOfTwoElements) {
  grids = {{1, 0, 0, 0}, {2, L / 2, 0, 0}, {3, L, 0, 0}, {4, 0, -100, 0}};
  mats = {{1, E, G}};
  bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", rl(Iz), "", "", "", "", "", "", "", "", "7"}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."}) + card({"CBEAM", "2", "1", "2", "3", "0.", "1.", "0."});
  const double q = 0.5;
  qloads = {{1, 7, 1, {1, 4, q, 0, 0, 0}}};  // downwards
  ASSERT_EQ(build(), -1);
  std::vector<double> kg, f;
  ASSERT_NO_FATAL_FAILURE(two_elements(kg, f));
  std::vector<int> free;
  for (int d = 1; d <= 18; ++d)
    if (d != 1 && d != 2 && d != 3 && d != 4 && d != 14 && d != 15) free.push_back(d);
  const auto u = solve(kg, 18, free, f);
  EXPECT_NEAR(u[7], -5 * q * std::pow(L, 4) / (384 * E * Iz), 1e-9);
}

// A hinged end (pin flag 6 at end B): the end loads are those of the
// condensed element, the textbook fixed-end reactions of a propped
// cantilever: 5qL/8 and qL^2/8 at the fixed end, 3qL/8 and no moment at the
// hinge.
TEST_F(LineLoads, HingedEndTakesTheCondensedLoads) {
  beam_x("7", "", "6");
  const double q = 0.5;
  qloads = {{1, 7, 1, {1, 3, q, 0, 0, 0}}};
  ASSERT_EQ(build(), -1);
  const auto eld = eldrecs();
  ASSERT_EQ(eld.size(), 1u);
  EXPECT_NEAR(fv(eld[0], 1, 2), 5 * q * L / 8, 1e-9);
  EXPECT_NEAR(fv(eld[0], 1, 6), q * L * L / 8, 1e-6);
  EXPECT_NEAR(fv(eld[0], 1, 8), 3 * q * L / 8, 1e-9);
  EXPECT_NEAR(fv(eld[0], 1, 12), 0.0, 1e-9);
  // The recovery record subtracts the same loads, so the hinge shows no
  // moment: S u - FEF with u = 0 is minus these loads.
  rewind_seq();
  BeamRcv r;
  double fef[12];
  ASSERT_TRUE(read_beam_recovery(r, fef, 1));
  EXPECT_NEAR(fef[11], 0.0, 1e-9);
  EXPECT_NEAR(fef[7], 3 * q * L / 8, 1e-9);
}

// The same propped cantilever of two elements, the hinge at the far end of
// the second: mid-span deflection q L^4 / (192 E I) and the prop's reaction
// 3 q L / 8.
TEST_F(LineLoads, ProppedCantileverOfTwoElements) {
  grids = {{1, 0, 0, 0}, {2, L / 2, 0, 0}, {3, L, 0, 0}, {4, 0, 100, 0}};
  mats = {{1, E, G}};
  bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", rl(Iz), "", "", "", "", "", "", "", "", "7"}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."}) +
         card({"CBEAM", "2", "1", "2", "3", "0.", "1.", "0.", "", "", "6"});
  const double q = 0.5;
  qloads = {{1, 7, 1, {1, 4, q, 0, 0, 0}}};
  ASSERT_EQ(build(), -1);
  std::vector<double> kg, f;
  ASSERT_NO_FATAL_FAILURE(two_elements(kg, f));
  // Grid 1 fixed, grid 3 held in translation; its rotation about z has no
  // stiffness behind the hinge and is held too.
  std::vector<int> free;
  for (int d = 7; d <= 18; ++d)
    if (d < 13 || d == 16 || d == 17) free.push_back(d);
  const auto u = solve(kg, 18, free, f);
  EXPECT_NEAR(u[7], q * std::pow(L, 4) / (192 * E * Iz), 1e-9);
  // Reaction at the prop: K u - f on its y translation.
  const auto ku = mul(kg.data(), 18, u);
  EXPECT_NEAR(ku[13] - f[13], -3 * q * L / 8, 1e-9);
  EXPECT_NEAR(ku[17] - f[17], 0.0, 1e-9);
}

// Input errors of the line loads: with SOL 0 the message is given and the
// element goes on without an element-load record; otherwise the run ends.
TEST_F(LineLoads, ErrorsOfTheLoadDirection) {
  struct Case {
    std::vector<double> w;
    std::vector<std::string> msg;
  } cases[] = {
      {{99, 3, 1.0, 0, 0, 0},
       {" ERROR : Element No :      11 containts unknown grid",
        "         point for QLOAD1 vector orientation G1 :      99"}},
      {{1, 98, 1.0, 0, 0, 0},
       {" ERROR : Element No :      11 containts unknown grid",
        "         point for QLOAD1 vector orientation G2 :      98"}},
      {{3, 3, 1.0, 0, 0, 0}, {" ERROR : QLOAD1 vector is defined by coindence nodes.", "         Element No :      11"}},
  };
  for (const Case& c : cases) {
    for (int sol : {0, 7}) {
      SCOPED_TRACE(sol);
      beam_x();
      control = "SOLUTION " + std::to_string(sol);
      qloads = {{1, 7, 1, c.w}};
      const int st = build();
      const auto con = console();
      const auto lst = listing();
      for (const std::string& m : c.msg) {
        EXPECT_TRUE(zektest::has_line(con, m.substr(1))) << m;
        EXPECT_TRUE(zektest::has_line(lst, m.substr(1))) << m;
      }
      if (sol == 0) {
        EXPECT_EQ(st, -1);
        EXPECT_TRUE(eldrecs().empty());
        EXPECT_TRUE(run_failed());
        int n = 0;
        int32_t l1[12], l2[12];
        EXPECT_TRUE(read_dof_record(rec(11), 12, n, l1, l2));
      } else {
        EXPECT_EQ(st, EXIT_ERROR);
      }
    }
  }
}

// Element-load records are written in every solution type but SOL 2 and
// SOL 5, whose load-case file the transient response reads as dynamic loads.
TEST_F(LineLoads, NoStaticElementLoadsInModalRuns) {
  for (int sol : {0, 1, 2, 3, 5, 6, 7}) {
    SCOPED_TRACE(sol);
    beam_x();
    control = "SOLUTION " + std::to_string(sol);
    const int lcase = sol == 2 || sol == 5 ? 0 : 1;
    qloads = {{lcase, 7, 1, {1, 3, 1.0, 0, 0, 0}}};
    if (sol == 6) bulk += card({"FORCE", "1", "2", "0", "1.", "1.", "0.", "0."});
    ASSERT_EQ(build(), -1);
    EXPECT_EQ(eldrecs().size(), sol == 2 || sol == 5 ? 0u : 1u);
  }
}

}  // namespace
