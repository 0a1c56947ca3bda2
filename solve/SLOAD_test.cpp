#include "solve/SLOAD.h"

#include <array>
#include <cmath>

#include "solve/sload_fixture.h"

using namespace zek;
using namespace zektest;
using namespace sloadtest;

namespace {

class Sload : public RunDir {};

constexpr double TOL = 1e-12;

// Five grids; grid 3 has cylindrical displacement directions (system 5
// about basic Z), grid 5 lies on that system's axis.  System 7 is the
// basic system turned 90 degrees about Z.
Model five_grids() {
  Model m;
  m.grids = {grid(1, 0, 0, 0), grid(2, 1, 0, 0), cylgrid(3, 0, 2, 0, 5), grid(4, 3, 0, 1), grid(5, 0, 0, 4)};
  m.systems = {cylz(5), {7, 2, {0, 1, 0, -1, 0, 0, 0, 0, 1}}};
  return m;
}

std::string grids_and_rod() {
  std::string s;
  for (int g = 1; g <= 5; ++g) s += card({"GRID", std::to_string(g)});
  return s + card({"CROD", "1", "1", "1", "2"});
}

// Basic vector v turned into the displacement system of grid g.
void todisp(const Model& m, int g, const double* v, double* w) {
  const double* t = m.grids[g - 1].t;
  for (int i = 0; i < 3; ++i) w[i] = t[3 * i] * v[0] + t[3 * i + 1] * v[1] + t[3 * i + 2] * v[2];
}

// Expected loads: per case, per grid, six basic components.
struct Expect {
  std::vector<std::vector<std::array<double, 6>>> v;
  Expect(int cases, int grids) : v(cases, std::vector<std::array<double, 6>>(grids, std::array<double, 6>{})) {}
  void add(int k, int g, int c0, double a, double b, double c) {
    v[k - 1][g - 1][c0] += a;
    v[k - 1][g - 1][c0 + 1] += b;
    v[k - 1][g - 1][c0 + 2] += c;
  }
};

void check_vectors(const Model& m, const Out& o, const Expect& e) {
  for (size_t k = 1; k <= e.v.size(); ++k)
    for (size_t g = 1; g <= m.grids.size(); ++g) {
      double w[6];
      todisp(m, static_cast<int>(g), e.v[k - 1][g - 1].data(), w);
      todisp(m, static_cast<int>(g), e.v[k - 1][g - 1].data() + 3, w + 3);
      for (int c = 1; c <= 6; ++c) {
        EXPECT_NEAR(pv(m, o, static_cast<int>(k), static_cast<int>(g), c), w[c - 1], TOL)
            << "case " << k << " grid " << g << " component " << c;
        EXPECT_NEAR(gl(m, o, static_cast<int>(k), static_cast<int>(g), c), w[c - 1], TOL);
      }
    }
}

TEST_F(Sload, ConcentratedLoadsAndACombinationGiveTheHandSums) {
  const std::string bulk = grids_and_rod() +
                           // case 1
                           card({"FORCE", "1", "2", "0", "10.0", "1.0", "2.0", "0.0"}) +
                           card({"FORCE", "1", "3", "0", "1.0", "0.0", "5.0", "0.0"}) +
                           card({"MOMENT", "1", "4", "7", "2.0", "1.0", "0.0", "0.0"}) +
                           // case 2
                           card({"FORCE1", "2", "3", "6.0", "1", "4"}) + card({"MOMENT1", "2", "2", "4.0", "2", "1"}) +
                           card({"FORCE", "2", "4", "5", "1.0", "3.0", "4.0", "0.0"}) +
                           card({"FORCE", "2", "1", "5", "1.0", "0.0", "0.0", "7.0"}) +
                           card({"FORCE", "2", "5", "5", "1.0", "2.0", "0.0", "0.0"}) +
                           // case 3 = 0.5 (2 case 1 + 3 case 2)
                           card({"LOAD", "3", "0.5", "2.0", "1", "3.0", "2"});
  const Model m = five_grids();
  Out o;
  DeckRun r = runload(soldeck(1, bulk), m, o);
  ASSERT_TRUE(o.done) << r.lst.size();
  EXPECT_EQ(r.status, 0);
  // Without "SUBCASE" the cases are the load sets of the cards, all requested.
  EXPECT_EQ(o.ids, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(o.lcases, 3);
  EXPECT_EQ(o.lcase, 3);

  Expect e(3, 5);
  e.add(1, 2, 0, 10, 20, 0);
  e.add(1, 3, 0, 0, 5, 0);
  e.add(1, 4, 3, 0, 2, 0);  // (2, 0, 0) in system 7
  const double s10 = std::sqrt(10.0);
  e.add(2, 3, 0, 18 / s10, 0, 6 / s10);
  e.add(2, 2, 3, -4, 0, 0);
  e.add(2, 4, 0, 3, 4, 0);  // radial at (3, 0, 1) is basic X
  e.add(2, 1, 0, 0, 0, 7);  // at the origin: the system's axes
  e.add(2, 5, 0, 2, 0, 0);  // on the axis: the system's axes, no division by zero
  for (int g = 1; g <= 5; ++g)
    for (int c = 0; c < 6; ++c) e.v[2][g - 1][c] = e.v[0][g - 1][c] + 1.5 * e.v[1][g - 1][c];
  check_vectors(m, o, e);

  // Totals: forces and their moments about the basic origin, and moments.
  const double t1[6] = {10, 25, 0, 0, 2, 20};
  const double f2[3] = {18 / s10 + 3 + 2, 4, 6 / s10 + 7};
  // Moments of case 2's forces: r x F at grids 3, 4, 1, 5, plus the moment.
  const double t2[6] = {f2[0], f2[1], f2[2], 12 / s10 - 4 - 4, 3 + 8, 12 - 36 / s10};
  for (int c = 1; c <= 6; ++c) {
    EXPECT_NEAR(tot(o, 1, c), t1[c - 1], TOL) << c;
    EXPECT_NEAR(tot(o, 2, c), t2[c - 1], TOL) << c;
    EXPECT_NEAR(tot(o, 3, c), t1[c - 1] + 1.5 * t2[c - 1], TOL) << c;
  }
}

}  // namespace
