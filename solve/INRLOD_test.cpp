#include "solve/INRLOD.h"
#include "solve/sload_fixture.h"

#include <cmath>


using namespace zek;
using namespace zektest;
using namespace sloadtest;

namespace {

class Inertia : public RunDir {};

constexpr double TOL = 1e-10;

// A grid whose displacement directions are the basic axes turned by 30
// degrees about X.
Grid turned(int32_t id, double x, double y, double z) {
  Grid g{id, x, y, z, 7};
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const double t[9] = {1, 0, 0, 0, c, s, 0, -s, c};
  std::copy(t, t + 9, g.t);
  return g;
}

// Consistent rod mass between grids a and b (positions), `total` in all
// (rho A L / GRAV), stored in the grids' displacement systems as the rod
// generator does.
std::vector<double> rodmass(const Model& m, int a, int b, double total) {
  const double mm = total / 6.0;
  double m0[144] = {};
  for (int i = 0; i < 3; ++i) {
    m0[i + 12 * i] = m0[(i + 6) + 12 * (i + 6)] = 2 * mm;
    m0[i + 12 * (i + 6)] = m0[(i + 6) + 12 * i] = mm;
  }
  // Tb: block-diagonal T(a), T(a), T(b), T(b); M = Tb' M0 Tb.
  double tb[144] = {};
  const double* blk[4] = {m.grids[a - 1].t, m.grids[a - 1].t, m.grids[b - 1].t, m.grids[b - 1].t};
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) tb[(3 * q + i) + 12 * (3 * q + j)] = blk[q][i + 3 * j];
  std::vector<double> out(144, 0.0), w(144, 0.0);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      for (int k = 0; k < 12; ++k) w[i + 12 * j] += m0[i + 12 * k] * tb[k + 12 * j];
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      for (int k = 0; k < 12; ++k) out[i + 12 * j] += tb[k + 12 * i] * w[k + 12 * j];
  return out;
}

std::vector<double> pointmass(double mass) {
  std::vector<double> m(36, 0.0);
  for (int i = 0; i < 3; ++i) m[i + 6 * i] = mass;
  return m;
}

// Basic vector v at grid g turned into its displacement system.
void todisp(const Model& m, int g, const double* v, double* w) {
  const double* t = m.grids[g - 1].t;
  for (int i = 0; i < 3; ++i) w[i] = t[3 * i] * v[0] + t[3 * i + 1] * v[1] + t[3 * i + 2] * v[2];
}

// A cantilever of three rods along X under its own weight; the middle grids
// have turned displacement systems.
TEST_F(Inertia, OwnWeightOfACantileverIsRhoVgOverGrav) {
  struct Case {
    double version;
    std::string avector;  // the acceleration card of case 1
  } cases[] = {
      {7.24, card({"AVECTOR", "1", "0", "9.81", "0.0", "0.0", "-1.0"})},
      {7.1, card({"AVECTOR", "1", "0", "9.81", "0.0", "0.0", "-1.0"})},
      {7.0, card({"AVECTOR", "1", "0.0", "0.0", "9.81"})},  // older layout: minus the components
  };
  const double rho = 2.5, area = 0.4, g = 9.81, grav = 2.0;
  for (const Case& c : cases) {
    Model m;
    m.grids = {grid(1, 0, 0, 0), turned(2, 1, 0, 0), turned(3, 2, 0, 0), grid(4, 3, 0, 0)};
    m.systems = {{7, 2, {1, 0, 0, 0, 1, 0, 0, 0, 1}}};
    m.noeq = {1, 2, 3, 4, 5, 6};  // the clamped end
    for (int e = 1; e <= 3; ++e) {
      Elem el{e, {e, e + 1}};
      el.mass = rodmass(m, e, e + 1, rho * area * 1.0 / grav);
      m.elems.push_back(el);
    }
    std::string bulk;
    for (int k = 1; k <= 4; ++k) bulk += card({"GRID", std::to_string(k)});
    for (int e = 1; e <= 3; ++e)
      bulk += card({"CROD", std::to_string(e), "1", std::to_string(e), std::to_string(e + 1)});
    bulk += c.avector + card({"FORCE", "2", "1", "0", "0.0", "0.0", "0.0", "0.0"});
    char head[96];
    std::snprintf(head, sizeof head, "VERSION %.2f\nSOLUTION 1\nGRAV %.1f\nBEGIN BULK\n", c.version, grav);
    Out o;
    DeckRun r = runload(head + bulk + "ENDDATA\n", m, o);
    ASSERT_TRUE(o.done) << c.version;
    EXPECT_EQ(r.status, 0);
    const double wtot = rho * area * 3.0 * g / grav;
    EXPECT_NEAR(tot(o, 1, 3), -wtot, TOL) << c.version;
    EXPECT_NEAR(tot(o, 1, 1), 0.0, TOL);
    EXPECT_NEAR(tot(o, 1, 2), 0.0, TOL);
    EXPECT_NEAR(tot(o, 1, 4), 0.0, TOL);
    EXPECT_NEAR(tot(o, 1, 5), wtot * 1.5, TOL);  // the weight acts at the middle, x = 1.5
    EXPECT_NEAR(tot(o, 1, 6), 0.0, TOL);
    // Each rod puts half its weight on either end.
    const double share[4] = {0.5, 1.0, 1.0, 0.5};
    for (int k = 2; k <= 4; ++k) {
      const double v[3] = {0, 0, -share[k - 1] * wtot / 3.0};
      double w[3];
      todisp(m, k, v, w);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pv(m, o, 1, k, i + 1), w[i], TOL) << c.version << " grid " << k;
        EXPECT_NEAR(gl(m, o, 1, k, i + 1), w[i], TOL);
      }
    }
    EXPECT_NEAR(gl(m, o, 1, 1, 3), -0.5 * wtot / 3.0, TOL);  // also where no equation exists
    // The case without an acceleration gets none.
    for (double v : o.p[1]) EXPECT_EQ(v, 0.0);
  }
}

TEST_F(Inertia, AccelerationInAnotherSystemIsTurnedToBasic) {
  Model m;
  m.grids = {grid(1, 0, 0, 0), grid(2, 1, 0, 0)};
  m.systems = {{7, 2, {0, 1, 0, -1, 0, 0, 0, 0, 1}}};
  Elem el{1, {1, 2}};
  el.mass = rodmass(m, 1, 2, 6.0);
  m.elems = {el};
  const std::string bulk = card({"GRID", "1"}) + card({"GRID", "2"}) + card({"CROD", "1", "1", "1", "2"}) +
                           card({"AVECTOR", "1", "7", "2.0", "1.0", "0.0", "0.0"});
  Out o;
  DeckRun r = runload(soldeck(1, bulk), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_NEAR(tot(o, 1, 1), 0.0, TOL);
  EXPECT_NEAR(tot(o, 1, 2), 12.0, TOL);  // mass 6 times 2 along the system's X, basic Y
  EXPECT_NEAR(tot(o, 1, 6), 6.0, TOL);   // the half at x = 1
}

// Point masses and a rotation about the axis from grid 1 to grid 4 (basic
// Z, length 5): centrifugal load away from the axis, tangential load
// against the turning; nothing on the axis.
TEST_F(Inertia, RotationLoadsPointAwayFromTheAxisAndAgainstTheTurning) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  const double mass = 1.5, om = 3.0, al = 5.0;
  Model m;
  m.grids = {grid(1, 0, 0, 0), grid(2, 0, 0, 1), grid(3, 2, 0, 0), grid(4, 0, 0, 5)};
  m.elems = {{10, {2}}, {11, {3}}};
  m.elems[0].mass = m.elems[1].mass = pointmass(mass);
  const std::string bulk = card({"GRID", "1"}) + card({"GRID", "2"}) + card({"GRID", "3"}) + card({"GRID", "4"}) +
                           card({"CMASS", "10", "1", "2"}) + card({"CMASS", "11", "1", "3"}) +
                           card({"ROTATIO", "1", "1", "4", "3.0", "5.0"}) +
                           card({"ROTATIO", "2", "1", "4", "3.0", "0.0"});
  Out o;
  DeckRun r = runload(soldeck(1, bulk), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);
  const double rho = 2.0;
  EXPECT_NEAR(pv(m, o, 1, 3, 1), mass * rho * om * om, TOL);
  EXPECT_NEAR(pv(m, o, 1, 3, 2), -mass * rho * al, TOL);
  EXPECT_NEAR(pv(m, o, 2, 3, 2), 0.0, TOL);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(pv(m, o, 1, 2, c), 0.0) << c;
  EXPECT_NEAR(tot(o, 1, 1), mass * rho * om * om, TOL);
  EXPECT_NEAR(tot(o, 1, 2), -mass * rho * al, TOL);
  EXPECT_NEAR(tot(o, 1, 6), 2.0 * -mass * rho * al, TOL);
}

TEST_F(Inertia, RotationAxisErrorsArePerElementRecordAndCase) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  struct Case {
    std::string rot;
    std::vector<std::string> lines;
  } cases[] = {
      {card({"ROTATIO", "1", "1", "99", "3.0", "0.0"}), {"ERROR : Unknown node :      99 for rotational axis definition."}},
      {card({"ROTATIO", "1", "4", "4", "3.0", "0.0"}),
       {"ERROR : Rotational axis is defined by two coincident nodes.", "        Node :       4 and node :       4"}},
  };
  for (const Case& c : cases)
    for (int sol : {1, 0}) {
      Model m;
      m.grids = {grid(1, 0, 0, 0), grid(2, 0, 0, 1), grid(3, 2, 0, 0), grid(4, 0, 0, 5)};
      m.elems = {{10, {2}}, {11, {3}}};
      m.elems[0].mass = m.elems[1].mass = pointmass(1.0);
      const std::string bulk = card({"GRID", "1"}) + card({"GRID", "2"}) + card({"GRID", "3"}) +
                               card({"GRID", "4"}) + card({"CMASS", "10", "1", "2"}) +
                               card({"CMASS", "11", "1", "3"}) + c.rot;
      Out o;
      DeckRun r = runload(soldeck(sol, bulk), m, o);
      EXPECT_NE(r.status, 0);
      EXPECT_EQ(o.done, sol == 0);
      EXPECT_EQ(count_lines(r.lst, c.lines[0]), sol == 0 ? 2 : 1) << c.lines[0];
      const int at = find_line(r.lst, c.lines[0]);
      ASSERT_GE(at, 0);
      for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(r.lst[at + i], c.lines[i]);
    }
}

}  // namespace
