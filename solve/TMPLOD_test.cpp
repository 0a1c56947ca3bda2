#include "solve/TMPLOD.h"
#include "solve/sload_fixture.h"


using namespace zek;
using namespace zektest;
using namespace sloadtest;

namespace {

class Temperature : public RunDir {};

constexpr double TOL = 1e-9;
constexpr double ALPHA = 1.2e-5, E = 2.1e5, AREA = 3.0, TREF = 20.0;

// A rod from grid 1 to grid 2 (whose displacement system is the basic one
// turned 90 degrees about Z) and a shear panel on grids 1 to 4.
Model rod_and_panel() {
  Model m;
  m.grids = {grid(1, 0, 0, 0), grid(2, 2, 0, 0), grid(3, 2, 1, 0), grid(4, 0, 1, 0)};
  m.grids[1].cd = 9;
  const double t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::copy(t, t + 9, m.grids[1].t);
  m.systems = {{9, 2, {0, 1, 0, -1, 0, 0, 0, 0, 1}}};
  Elem rod{1, {1, 2}};
  rod.v2.assign(12, 0.0);
  rod.v2[0] = -ALPHA * E * AREA;  // per unit temperature difference, basic
  rod.v2[6] = ALPHA * E * AREA;
  rod.s2 = TREF;
  Elem shear{2, {1, 2, 3, 4}};
  shear.dpg = 3;
  m.elems = {rod, shear};
  return m;
}

std::string bulk_of_model() {
  std::string s;
  for (int g = 1; g <= 4; ++g) s += card({"GRID", std::to_string(g)});
  return s + card({"CROD", "1", "1", "1", "2"}) + card({"CSHEAR", "2", "1", "1", "2", "3", "4"});
}

TEST_F(Temperature, GridAndElementTemperaturesLoadTheRod) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  const std::string bulk = bulk_of_model() + card({"TEMP", "1", "1", "120.0", "2", "80.0"}) +
                           card({"TEMP", "2", "1", "70.0"}) + card({"TEMP", "5", "1", "20.0", "2", "20.0"}) +
                           card({"TEMP", "6", "1", "40.0"}) + card({"TEMPD", "2", "50.0"}) +
                           card({"TLOAD", "3", "300.0", "1", "THRU", "2"}) +
                           card({"LOAD", "4", "1.0", "0.5", "1", "2.0", "3"});
  const Model m = rod_and_panel();
  Out o;
  DeckRun r = runload(soldeck(1, bulk), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(o.ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  // Mean of the grid temperatures (case 2: "TEMP" at grid 1, the "TEMPD"
  // default at grid 2; case 6: only grid 1 has one), the element's own in
  // case 3, the combination in case 4.
  const double dt[6] = {80.0, 40.0, 280.0, 0.5 * 80.0 + 2.0 * 280.0, 0.0, 20.0};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(o.etemp[k - 1][0], dt[k - 1], TOL) << k;
    EXPECT_EQ(o.etemp[k - 1][1], -1.0e35) << k;  // the panel takes no temperature, even combined
    // A rod held at both ends carries N = -alpha E A dT: its end loads.
    const double n = ALPHA * E * AREA * dt[k - 1];
    EXPECT_NEAR(pv(m, o, k, 1, 1), -n, TOL) << k;
    EXPECT_NEAR(pv(m, o, k, 2, 1), 0.0, TOL) << k;
    EXPECT_NEAR(pv(m, o, k, 2, 2), -n, TOL) << k;  // basic +X is the grid's -Y
    EXPECT_NEAR(gl(m, o, k, 2, 2), -n, TOL) << k;
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(tot(o, k, c), 0.0);  // not in the sums
  }
}

TEST_F(Temperature, WithoutTemperatureEveryDifferenceIsZero) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  const Model m = rod_and_panel();
  Out o;
  DeckRun r = runload(soldeck(1, bulk_of_model() + card({"FORCE", "1", "1", "0", "1.0", "1.0", "0.0", "0.0"})), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(o.etemp[0], (std::vector<double>{0.0, 0.0}));
}

TEST_F(Temperature, GridTemperatureEqualToTheReferenceGivesNoLoad) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  const Model m = rod_and_panel();
  Out o;
  DeckRun r = runload(soldeck(1, bulk_of_model() + card({"TEMPD", "1", "20.0"}) + card({"TLOAD", "1", "75.0", "2"})),
                      m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(o.etemp[0][0], 0.0);
  EXPECT_EQ(o.etemp[0][1], -1.0e35);  // "TLOAD" on a shear panel has no effect
  for (double v : o.p[0]) EXPECT_EQ(v, 0.0);
}

}  // namespace
