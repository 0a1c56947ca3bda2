#include "solve/SLOAD.h"
#include "solve/sload_fixture.h"

#include <array>
#include <cmath>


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

namespace {

// Requested cases 1 and 2; case 2 combines the unrequested sets 11 and 12
// and names itself.  Multipliers of set 11 come from its later "LOADF".
TEST_F(Sload, RequestedCaseCombinesUnrequestedSetsWithTheirMultipliers) {
  const std::string bulk = grids_and_rod() + card({"LOADF", "11", "2.0", "2.0", "2.0", "1.0", "1.0", "1.0"}) +
                           card({"LOADF", "11", "3.0", "3.0", "3.0", "1.0", "1.0", "1.0"}) +
                           card({"LOADQ", "12", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5"}) +
                           card({"FORCE", "1", "2", "0", "1.0", "1.0", "0.0", "0.0"}) +
                           card({"FORCE", "2", "1", "0", "1.0", "1.0", "1.0", "1.0"}) +
                           card({"FORCE", "11", "2", "0", "1.0", "0.0", "1.0", "0.0"}) +
                           card({"FORCE", "12", "4", "0", "1.0", "0.0", "0.0", "1.0"}) +
                           card({"LOAD", "2", "2.0", "1.5", "11", "0.5", "12", "2.0", "2"});
  const Model m = five_grids();
  Out o;
  DeckRun r = runload(soldeck(1, bulk, "SUBCASE 1\nSUBCASE 2\n"), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(o.ids, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(o.lcases, 2);  // the vectors on the load-case file
  EXPECT_EQ(o.lcase, 4);   // 1, 2, 11, 12
  ASSERT_EQ(o.p.size(), 2u);

  Expect e(2, 5);
  e.add(1, 2, 0, 1, 0, 0);
  e.add(2, 1, 0, 1, 1, 1);               // its own loads with factor 1
  e.add(2, 2, 0, 0, 2 * 1.5 * 3.0, 0);   // S F1 times set 11 with its nodal multiplier
  e.add(2, 4, 0, 0, 0, 2 * 0.5);         // S F2 times set 12; LOADQ is no nodal multiplier
  check_vectors(m, o, e);
  EXPECT_NEAR(tot(o, 2, 2), 1 + 9, TOL);

  // Factors with which each set's element loads enter each case.
  ASSERT_EQ(o.lfact.size(), 2u);
  ASSERT_EQ(o.lfact[0].size(), 24u);
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(o.lfact[0][c], 1.0);
    for (int j = 1; j < 4; ++j) EXPECT_EQ(o.lfact[0][6 * j + c], 0.0);
    EXPECT_EQ(o.lfact[1][c], 0.0);
    EXPECT_EQ(o.lfact[1][6 + c], 2.0 * 2.0);       // itself: S F, never applied
    EXPECT_EQ(o.lfact[1][12 + c], 2.0 * 1.5);      // set 11: S F times its element multipliers (1.0)
    EXPECT_EQ(o.lfact[1][18 + c], 2.0 * 0.5 * 0.5);  // set 12: times its "LOADQ" values
  }
  // No temperature anywhere: every difference 0.0, no marks.
  EXPECT_EQ(o.etemp[1], std::vector<double>{0.0});
}

// A later "LOAD" card of the same case replaces the earlier one; a case
// with its own cards keeps them; LOADF multiplies the case's nodal loads.
TEST_F(Sload, NodalMultipliersAndRepeatedLoadCards) {
  const std::string bulk = grids_and_rod() + card({"LOADF", "1", "2.0", "1.0", "1.0", "1.0", "1.0", "-1.0"}) +
                           card({"FORCE", "1", "2", "0", "1.0", "4.0", "0.0", "0.0"}) +
                           card({"MOMENT", "1", "2", "0", "1.0", "0.0", "0.0", "3.0"}) +
                           card({"FORCE", "2", "4", "0", "1.0", "0.0", "1.0", "0.0"}) +
                           card({"LOAD", "5", "1.0", "9.0", "1"}) + card({"LOAD", "5", "2.0", "1.0", "2"});
  const Model m = five_grids();
  Out o;
  DeckRun r = runload(soldeck(1, bulk, "SUBCASE 1\nSUBCASE 5\n"), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(o.lcase, 3);  // 1, 5, then 2
  Expect e(2, 5);
  e.add(1, 2, 0, 8, 0, 0);
  e.add(1, 2, 3, 0, 0, -3);
  e.add(2, 4, 0, 0, 2, 0);  // only the second "LOAD 5"
  check_vectors(m, o, e);
  EXPECT_NEAR(tot(o, 1, 6), -3.0, TOL);
}

// Errors of the load cards: each ends a run that is no input check; an
// input check reports it and goes on.
TEST_F(Sload, InputErrorsEndTheRunUnlessInputCheck) {
  struct Case {
    std::string bulk;
    std::string control;
    std::vector<std::string> lines;
  } cases[] = {
      {card({"FORCE", "1", "9", "0", "1.0", "1.0", "0.0", "0.0"}), "",
       {"ERROR : Concetrated force card refers to unknown node :       9"}},
      {card({"MOMENT", "1", "2", "99", "1.0", "1.0", "0.0", "0.0"}), "",
       {"ERROR : Concetrated force (moment) at node :       2",
        "        is defined in unknown coordinate system :      99"}},
      {card({"FORCE1", "1", "2", "1.0", "1", "77"}), "",
       {"ERROR : Unknown node :      77 for FORCE1 (MOMENT1) definition."}},
      {card({"MOMENT1", "1", "2", "1.0", "4", "4"}), "",
       {"ERROR : FORCE1 (MOMENT1) orientation vector is defined by two coincident nodes.",
        "        Node :       4 and node :       4"}},
      {card({"AVECTOR", "1", "99", "1.0", "0.0", "0.0", "-1.0"}), "",
       {"ERROR : Acceleration vector is defined in unknown coordinate system :      99"}},
      {card({"FORCE", "1", "2", "0", "1.0", "1.0", "0.0", "0.0"}) + card({"LOAD", "3", "1.0", "1.0", "1", "1.0", "8"}),
       "", {"ERROR : LOAD card SID=       3 calls for unknown load set Li=       8"}},
      {card({"FORCE", "1", "2", "0", "1.0", "1.0", "0.0", "0.0"}) + card({"LOAD", "3", "1.0", "1.0", "4"}) +
           card({"LOAD", "4", "1.0", "1.0", "1"}),
       "", {"ERROR : LOAD card SID=       3 references another LOAD entry Li=       4"}},
      // A set that only a "LOAD" card names is in the case list but has no
      // load at all.
      {card({"FORCE", "1", "2", "0", "1.0", "1.0", "0.0", "0.0"}) + card({"LOAD", "1", "1.0", "1.0", "11"}),
       "SUBCASE 1\n", {"ERROR : LOAD card SID=       1 calls for unknown load set Li=      11"}},
  };
  for (const Case& c : cases)
    for (int sol : {1, 0}) {
      const Model m = five_grids();
      Out o;
      DeckRun r = runload(soldeck(sol, grids_and_rod() + c.bulk, c.control), m, o);
      EXPECT_NE(r.status, 0) << c.lines[0];
      EXPECT_EQ(o.done, sol == 0) << c.lines[0];
      const int at = find_line(r.lst, c.lines[0]);
      ASSERT_GE(at, 0) << c.lines[0];
      for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(r.lst[at + i], c.lines[i]);
      EXPECT_GE(find_line(r.con, c.lines[0]), 0);
    }
}

TEST_F(Sload, TemperatureCardWithAnUnknownGridEndsTheRun) {
  const Model m = five_grids();
  Out o;
  DeckRun r = runload(soldeck(1, grids_and_rod() + card({"TEMP", "1", "1", "10.0", "8", "20.0"})), m, o);
  EXPECT_NE(r.status, 0);
  EXPECT_FALSE(o.done);
  EXPECT_EQ(count_lines(r.lst, "ERROR : TEMP cards refers to unknown node :       8"), 1);
}

// Element-load records: basic loads of each case turned into the grids'
// displacement systems, with the element multipliers; their pressures go
// to the element table of the case.
TEST_F(Sload, ElementLoadRecordsEnterEveryCase) {
  Model m = five_grids();
  Eld d{1, {3, 2}, {}, {}};
  // Case 1: grid 3 force (1, 2, 3) and moment (0, 0, 4); grid 2 force (0, 0, 5).
  // Case 2: grid 3 force (0, 1, 0).
  d.f = {1, 2, 3, 0, 0, 4, 0, 0, 5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  d.g = {7.5, -1.0};
  m.elds = {d};
  const std::string bulk = grids_and_rod() + card({"LOADQ", "2", "3.0", "3.0", "3.0", "1.0", "1.0", "1.0"}) +
                           card({"FORCE", "1", "1", "0", "1.0", "0.0", "0.0", "0.0"}) +
                           card({"FORCE", "2", "1", "0", "1.0", "0.0", "0.0", "0.0"});
  Out o;
  DeckRun r = runload(soldeck(1, bulk), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);
  Expect e(2, 5);
  e.add(1, 3, 0, 1, 2, 3);
  e.add(1, 3, 3, 0, 0, 4);
  e.add(1, 2, 0, 0, 0, 5);
  e.add(2, 3, 0, 0, 3, 0);
  check_vectors(m, o, e);
  // Grid 3 is at (0, 2, 0): its force (1, 2, 3) has moments (6, 0, -2).
  const double t1[6] = {1, 2, 8, 6, 0 - 5 * 1, -2 + 4};
  for (int c = 1; c <= 6; ++c) EXPECT_NEAR(tot(o, 1, c), t1[c - 1], TOL) << c;
  EXPECT_NEAR(tot(o, 2, 2), 3.0, TOL);
  EXPECT_NEAR(tot(o, 2, 6), 0.0, TOL);
  ASSERT_EQ(o.epress.size(), 2u);
  EXPECT_EQ(o.epress[0], std::vector<double>{7.5});
  EXPECT_EQ(o.epress[1], std::vector<double>{-1.0});  // without multipliers
}

TEST_F(Sload, ElementLoadRecordWithTooManyGridsIsRefused) {
  for (int sol : {1, 0}) {
    Model m = five_grids();
    Eld d{1, {1, 2, 3, 4, 5, 1, 2}, std::vector<double>(42, 1.0), {0.0}};
    m.elds = {d};
    Out o;
    DeckRun r = runload(soldeck(sol, grids_and_rod() + card({"FORCE", "1", "1", "0", "1.0", "1.0", "0.0", "0.0"})),
                        m, o);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(o.done, sol == 0);
    EXPECT_EQ(count_lines(r.lst, "ERROR : Element load record of element :       1 has       7 nodes (1 to 6 allowed)."),
              1);
  }
}

// The module reads its own card types and the "LOAD" cards; a card of a
// later type stays for the next module.
TEST_F(Sload, CardCursorStopsBeforeTheNextModulesCards) {
  struct Case {
    std::string bulk;
    int32_t irec;  // card-file records read
  } cases[] = {
      // No card of the module: the cursor is left where it was.
      {card({"DFORCE", "1", "1", "1.0"}), 0},
      // Five grids and the rod, FORCE, the two lines of LOAD.
      {card({"FORCE", "1", "2", "0", "1.0", "1.0", "0.0", "0.0"}) +
           card({"LOAD", "3", "1.0", "1.0", "1", "", "", "", "", "+"}) + card({"+", "2.0", "1"}) +
           card({"DFORCE", "1", "1", "1.0"}),
       9},
  };
  for (const Case& c : cases) {
    const Model m = five_grids();
    Out o;
    DeckRun r = runload(soldeck(1, grids_and_rod() + c.bulk), m, o);
    ASSERT_TRUE(o.done);
    EXPECT_EQ(o.irec, c.irec);
  }
}

// With no card of its own before them the module still finds the "LOAD"
// cards; a set that only element loads carry is a known set.
TEST_F(Sload, CombinationOfASetThatOnlyElementLoadsCarry) {
  Model m = five_grids();
  m.elds = {{1, {2}, {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, {0, 0}}};
  Out o;
  DeckRun r = runload(soldeck(1, grids_and_rod() + card({"LOAD", "1", "2.0", "1.0", "11"}), "SUBCASE 1\n"), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(o.lcase, 2);
  EXPECT_NEAR(pv(m, o, 1, 2, 3), 6.0, TOL);
  EXPECT_EQ(o.irec, 7);
}

// An input check leaves the load-case file as the deck input and the
// generators left it, keeps the concentrated-load records and writes no
// element load-case file.
TEST_F(Sload, InputCheckLeavesTheFilesAsTheyWere) {
  Model m = five_grids();
  m.elds = {{1, {2}, std::vector<double>(12, 1.0), {0, 0}}};
  const std::string bulk = grids_and_rod() + card({"FORCE", "1", "2", "0", "1.0", "1.0", "0.0", "0.0"}) +
                           card({"MOMENT1", "2", "2", "1.0", "1", "2"}) +
                           card({"PLOAD2", "1", "5.0", "1"}) + card({"TEMP", "1", "99", "5.0"});
  Out o;
  DeckRun r = runload(soldeck(0, bulk), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);  // the temperature card of an unknown grid is not read
  EXPECT_EQ(o.lcases, 2);
  EXPECT_EQ(o.lcase, 2);
  EXPECT_EQ(o.zek007recs, 2);  // identifiers and the element-load record
  EXPECT_EQ(o.zek009recs, 2);  // the two concentrated-load records
  EXPECT_FALSE(o.zek020);
}

}  // namespace

namespace {

// Two square plates, element 10 at z = 0 on grids 1-4 and element 15 at
// z = 1 on grids 5-8, with a unit pressure putting 1.0 along Z on each
// grid; a rod 12 between them in label order.
Model plates() {
  Model m;
  const double xy[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  for (int g = 1; g <= 8; ++g) m.grids.push_back(grid(g, xy[(g - 1) % 4][0], xy[(g - 1) % 4][1], g > 4 ? 1 : 0));
  for (int e : {10, 15}) {
    Elem el{e, {}};
    for (int k = 1; k <= 4; ++k) el.grids.push_back(e == 10 ? k : k + 4);
    el.v1.assign(24, 0.0);
    for (int k = 0; k < 4; ++k) el.v1[6 * k + 2] = 1.0;
    m.elems.push_back(el);
  }
  m.elems.push_back({12, {1, 5}});
  return m;
}

TEST_F(Sload, FacePressuresThroughTheUnitPressureLoads) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  std::string bulk;
  for (int g = 1; g <= 8; ++g) bulk += card({"GRID", std::to_string(g)});
  bulk += card({"CROD", "12", "1", "1", "5"}) + card({"CQUAD4", "10", "1", "1", "2", "3", "4"}) +
          card({"CQUAD4", "15", "1", "5", "6", "7", "8"}) +
          card({"LOADQ", "1", "1.0", "1.0", "2.0", "1.0", "1.0", "1.0"}) + card({"PLOAD2", "1", "5.0", "10"}) +
          // the range and the label 15 again: element 15 is loaded twice
          card({"PLOAD2", "2", "1.0", "5", "THRU", "20", "15"}) +
          card({"PLOAD4", "3", "10", "2.0", "", "", "4.0"}) + card({"PLOAD4", "3", "10", "0", "0.0"}) +
          card({"PLOAD4", "4", "10", "1.0", "1.0", "1.0", "1.0", "THRU", "15"}) +
          card({"PLOAD4", "4", "15"}) + card({"LOAD", "5", "2.0", "1.0", "2"});
  const Model m = plates();
  Out o;
  DeckRun r = runload(soldeck(1, bulk), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);
  // Per case the Z load on the grids of element 10 and of element 15.
  const double z10[5] = {5.0 * 2.0, 1.0, 3.0, 1.0, 2.0};
  const double z15[5] = {0.0, 2.0, 0.0, 1.0, 4.0};
  for (int k = 1; k <= 5; ++k)
    for (int g = 1; g <= 8; ++g) {
      EXPECT_NEAR(pv(m, o, k, g, 3), g <= 4 ? z10[k - 1] : z15[k - 1], TOL) << k << " " << g;
      EXPECT_EQ(pv(m, o, k, g, 1), 0.0);
    }
  // Rows: rod 12, plates 10 and 15.  Pressures without multipliers, not combined.
  const std::vector<double> ep[5] = {{0, 5, 0}, {0, 1, 2}, {0, 3, 0}, {0, 1, 1}, {0, 0, 0}};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(o.epress[k - 1], ep[k - 1]) << k;
  EXPECT_NEAR(tot(o, 1, 3), 40.0, TOL);
  EXPECT_NEAR(tot(o, 1, 4), 40.0, TOL);
  EXPECT_NEAR(tot(o, 1, 5), -40.0, TOL);
  EXPECT_NEAR(tot(o, 5, 3), 2.0 * (4.0 + 8.0), TOL);
}

}  // namespace

namespace {

// A force given in a cylindrical or spherical system takes the system's
// directions at its grid; on the axis and at the origin, where they are
// undefined, the system's own axes.
TEST_F(Sload, ForceDirectionsOfCylindricalAndSphericalSystems) {
  struct Case {
    int32_t sys;
    double x, y, z;
    double v[3];
    double basic[3];
  } cases[] = {
      {5, 3, 0, 1, {3, 4, 0}, {3, 4, 0}},      // radial X, circumferential Y
      {5, 0, 2, 0, {1, 2, 0}, {-2, 1, 0}},     // radial Y, circumferential -X
      {5, 0, 0, 4, {1, 2, 3}, {1, 2, 3}},      // on the axis
      {5, 0, 0, 0, {1, 2, 3}, {1, 2, 3}},      // at the origin
      {6, 2, 0, 0, {1, 2, 3}, {1, 3, -2}},     // spherical: (r, polar, azimuth) = (X, -Z, Y)
      {6, 0, 0, -4, {1, 2, 3}, {1, 2, 3}},     // on the third axis
      {8, 5, 0, 3, {1, 0, 0}, {0, 0, 1}},      // cylinder about basic X: radial Z
  };
  Model m;
  std::string bulk;
  const int n = static_cast<int>(std::size(cases));
  for (int i = 0; i < n; ++i) {
    const Case& c = cases[i];
    m.grids.push_back(grid(i + 1, c.x, c.y, c.z));
    bulk += card({"GRID", std::to_string(i + 1)});
  }
  m.systems = {cylz(5), {6, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}}, {8, 1, {0, 1, 0, 0, 0, 1, 1, 0, 0}}};
  bulk += card({"CROD", "1", "1", "1", "2"});
  for (int i = 0; i < n; ++i) {
    const Case& c = cases[i];
    char v[3][16];
    for (int j = 0; j < 3; ++j) std::snprintf(v[j], sizeof v[j], "%.1f", c.v[j]);
    bulk += card({"FORCE", "1", std::to_string(i + 1), std::to_string(c.sys), "1.0", v[0], v[1], v[2]});
  }
  Out o;
  DeckRun r = runload(soldeck(1, bulk), m, o);
  ASSERT_TRUE(o.done);
  EXPECT_EQ(r.status, 0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(pv(m, o, 1, i + 1, j + 1), cases[i].basic[j], TOL) << i << " " << j;
}

}  // namespace
