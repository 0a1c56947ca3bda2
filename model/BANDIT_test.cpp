/*
 * Drives BANDIT through small hand-made files and checks the order record it leaves behind. A case
 * writes the grid file, the edge list and, where needed, the card file with the fixture's helpers,
 * sets the sort options in the shared data and calls run(), which carves the slices and reads the
 * result back. The edge file is both input and output, so edges() has to be called again before
 * another graph run, and fresh() starts a new file between cases. Two tests at the end call
 * apply_order and CMPKEY directly.
 */
#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/BANDIT.h"
#include "model/renum_testgraphs.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>


using namespace renumtest;

namespace {

constexpr int SEQGP = 69;  // card type code

struct System {
  int32_t label, kind;  // kind 1 cylindrical, 2 rectangular, 3 spherical
  double origin[3];
  double axes[9];  // by columns
};

class Bandit : public zektest::ClearedRunDir {
 protected:
  // The base class goes first because it clears the shared data and sets up the directory in which
  // the files below are opened. With SOL at 1 an input error ends the run; cases that want to go
  // on after one set it to 0.
  void SetUp() override {
    ClearedRunDir::SetUp();
    zek::CTL.SOL = 1;
    zek::CRD = zek::CrdData{};
    zek::reset_listing();
    con_.emplace();
    ASSERT_TRUE(zek::open_listing("BANDIT.REZ"));
    // BANDIT expects the edge unit to be open already and merely rewinds it.
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_EDGES, zek::scratch_name(zek::UNIT_EDGES), zek::UKind::SEQ, zek::UStat::NEW));
  }
  void TearDown() override {
    // Undone in reverse order: the listing is closed before the console capture ends and the base
    // class cleans up.
    zek::close_listing();
    con_.reset();
    ClearedRunDir::TearDown();
  }

  // An empty grid-graph file for the next case.
  void fresh() {
    // run() leaves the unit open, so it is closed and its file deleted before a new one is created
    // under the same name.
    zek::UCLOSE(zek::UNIT_EDGES);
    zek::FDELETE(zek::scratch_name(zek::UNIT_EDGES));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_EDGES, zek::scratch_name(zek::UNIT_EDGES), zek::UKind::SEQ, zek::UStat::NEW));
  }

  // The grid file: labels ascending, coordinates in basic, systems.
  void grids(const std::vector<int32_t>& labels, const std::vector<std::array<double, 3>>& x = {},
             const std::vector<System>& systems = {}) {
    const int32_t n = static_cast<int32_t>(labels.size());
    // The record has to follow the sequence in which BANDIT reads it: labels, coordinates,
    // displacement data, then the systems with labels, kinds, axes and origins.
    zek::Rec r;
    r.I(labels.data(), n);
    // Component by component: all x, then all y, then all z. Without coordinates they are zero.
    for (int c = 0; c < 3; ++c)
      for (int32_t i = 0; i < n; ++i) r.r(x.empty() ? 0.0 : x[i][c]);
    // BANDIT passes null for this array and the next, so what counts for these tests is their
    // length, n integers and 9 n reals.
    for (int32_t i = 0; i < n; ++i) r.i(0);
    for (int32_t i = 0; i < 9 * n; ++i) r.r(i % 4 == 0 ? 1.0 : 0.0);
    for (const auto& s : systems) r.i(s.label);
    for (const auto& s : systems) r.i(s.kind);
    for (const auto& s : systems) r.R(s.axes, 9);
    for (const auto& s : systems) r.R(s.origin, 3);
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_GRIDS, zek::scratch_name(zek::UNIT_GRIDS), zek::UKind::SEQ, zek::UStat::REPLACE));
    zek::SEQWR(zek::UNIT_GRIDS, r);
    zek::UCLOSE(zek::UNIT_GRIDS);
    // BANDIT takes its lengths from these counts, so they must agree with the record just written.
    zek::MOD.NUMNP = n;
    zek::MOD.NCORDS = static_cast<int32_t>(systems.size());
  }
  void grids(int32_t n) {
    std::vector<int32_t> labels;
    // Labels 103, 106, 109 and so on differ from the internal numbers 1, 2, 3, so a mix-up of the
    // two would show in the result.
    for (int32_t i = 1; i <= n; ++i) labels.push_back(100 + 3 * i);
    grids(labels);
  }

  // The edge list record as the grid graph leaves it.
  void edges(const Graph& g) {
    auto el = edge_list(g);
    zek::Rec r;
    // All first ends come before all second ends, the split that BANDIT reads into a and b.
    for (auto [a, b] : el) r.i(a);
    for (auto [a, b] : el) r.i(b);
    zek::UREWIND(zek::UNIT_EDGES);
    zek::SEQWR(zek::UNIT_EDGES, r);
    zek::MOD.NEDGE = static_cast<int32_t>(el.size());
  }

  // "SEQGP" lines of eight fields, as the only cards of the card file.
  void seqgp(const std::vector<std::vector<double>>& lines) {
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_CARDS, zek::scratch_name(zek::UNIT_CARDS), zek::UKind::DIR, zek::UStat::NEW, 120));
    for (size_t l = 0; l < lines.size(); ++l) {
      zek::Rec r;
      // The head of a line holds its own card type, the type of the next card or -1 after the
      // last, and the field count.
      r.i(SEQGP).i(l + 1 < lines.size() ? SEQGP : -1).i(8);
      // Fields present are marked -1 and missing ones -2. The missing ones carry the value 0,
      // which BANDIT passes over as an empty pair.
      for (int f = 0; f < 8; ++f) r.i(f < static_cast<int>(lines[l].size()) ? -1 : -2);
      for (int f = 0; f < 8; ++f) r.r(f < static_cast<int>(lines[l].size()) ? lines[l][f] : 0.0);
      zek::DIRWR(zek::UNIT_CARDS, static_cast<int64_t>(l + 1), r);
    }
    zek::MOD.NSEQGP = static_cast<int32_t>(lines.size());
  }

  // BANDIT with the driver's slices; the grid order record read back.
  // lm, lk < 0: just enough.
  std::vector<int32_t> run(int64_t lm = -1, int64_t lk = -1) {
    const int64_t n = zek::MOD.NUMNP, nc = zek::MOD.NCORDS, ne = zek::MOD.NEDGE;
    // Exactly the size BANDIT asks for, so the default run also tests that an exact fit is
    // accepted.
    if (lm < 0) lm = 2 * ne + 1;
    if (lk < 0) lk = ne;
    // One element more than needed, so the vectors have storage even when a count is zero.
    std::vector<int32_t> gid(n + 1), cid(nc + 1), ctype(nc + 1), a(ne + 1), b(ne + 1), order(n + 1);
    std::vector<double> x1(n + 1), x2(n + 1), x3(n + 1), tc(9 * nc + 1), origin(3 * nc + 1);
    std::vector<int32_t> stack(std::max(6 * n + 3, ne) + 1), degree(n + 1), rstart(n + 1), connec(lm + 1);
    std::vector<int32_t> colptr(n + 2), pwork(3 * n + 3), rowind(2 * lk + 1), colind(lk + 1);
    zek::BANDIT(gid.data(), x1.data(), x2.data(), x3.data(), cid.data(), ctype.data(), tc.data(), origin.data(),
                a.data(), b.data(), order.data(), stack.data(), degree.data(), rstart.data(), connec.data(),
                colptr.data(), pwork.data(), rowind.data(), colind.data(), lm, lk);
    EXPECT_FALSE(zek::UISOPEN(zek::UNIT_EDGES)) << "the order record closes the file";
    EXPECT_TRUE(zek::UOPEN(zek::UNIT_EDGES, zek::scratch_name(zek::UNIT_EDGES), zek::UKind::SEQ, zek::UStat::OLD));
    zek::RecIn rec;
    EXPECT_TRUE(zek::SEQRD(zek::UNIT_EDGES, rec));
    // Four bytes for each grid number, and nothing left over from a longer edge list.
    EXPECT_EQ(rec.size(), 4u * n);
    std::vector<int32_t> newnum(n);
    rec.I(newnum.data(), n);
    EXPECT_FALSE(zek::SEQRD(zek::UNIT_EDGES, rec)) << "one record only";
    zek::UCLOSE(zek::UNIT_EDGES);
    // Left open again, so that edges() can rewind and rewrite the file for a second run in the
    // same test.
    zek::UOPEN(zek::UNIT_EDGES, zek::scratch_name(zek::UNIT_EDGES), zek::UKind::SEQ, zek::UStat::APPEND);
    return newnum;
  }

  // run() expected to end the run; its exit status.
  int ended(int64_t lm = -1, int64_t lk = -1) {
    // A return value of -1 means that the run came to its normal end, which no expected exit
    // status here should equal.
    try {
      run(lm, lk);
    } catch (const zek::RunEnded& e) {
      return e.status;
    }
    return -1;
  }

  std::vector<std::string> console() { return con_->lines(); }
  std::vector<std::string> listing() {
    // The file is closed before it is read, so call this after the last action that prints.
    zek::close_listing();
    return zektest::shown(read("BANDIT.REZ"));
  }

 private:
  // Optional, so that the capture begins in SetUp and ends in TearDown instead of living as long
  // as the fixture object.
  std::optional<zektest::Console> con_;
};

TEST_F(Bandit, InputOrderMethods) {
  struct Case {
    const char* what;
    int32_t sort;
    bool with_edges;
  } cases[] = {
      {"SORT 0", 0, true},           {"SORT 6 behaves as 0", 6, true}, {"SORT -1 behaves as 0", -1, true},
      {"SORT 3 without SEQGP", 3, true}, {"SORT 1 without edges", 1, false}, {"SORT 2 without edges", 2, false},
      {"SORT 5 without edges", 5, false},
  };
  for (const Case& c : cases) {
    fresh();
    grids(12);
    zek::CTL.SORT = c.sort;
    // SORT 3 without cards does read and check the edge list, so it needs a real one.
    if (c.with_edges && c.sort != 3) {
      // Not read: the file holds no edge list at all.
      zek::MOD.NEDGE = 11;
    } else if (c.with_edges) {
      edges(scrambled_path(12, 3));
    } else {
      edges(Graph{12, {}});
    }
    EXPECT_EQ(run(), identity(12)) << c.what;
  }
}

TEST_F(Bandit, ScrambledPathGetsBandwidthOne) {
  for (int32_t sort : {1, 2, 5}) {
    fresh();
    Graph g = scrambled_path(40, 8);
    grids(40);
    edges(g);
    zek::CTL.SORT = sort;
    auto newnum = run();
    ASSERT_TRUE(is_permutation(newnum)) << "SORT " << sort;
    // A path can be numbered with neighbours always one apart, so 1 is the best possible value.
    // The record lists grids by position while bandwidth() wants positions by grid, hence
    // invert(): {2, 3, 1} becomes {3, 1, 2}.
    EXPECT_EQ(bandwidth(g, invert(newnum)), 1) << "SORT " << sort;
  }
}

TEST_F(Bandit, RectangularMeshProfiles) {
  // 6 x 25 nodes in random label order; numbering across the short side is
  // the reference.
  Graph m = quad_mesh(6, 25);
  const int64_t rowwise = profile(m, identity(m.n));
  // The same mesh with its labels shuffled, which gives the methods a poor numbering to start
  // from.
  Graph h = relabel(m, shuffled(m.n, 17));
  const int64_t input = profile(h, identity(h.n));
  for (int32_t sort : {1, 2, 5}) {
    fresh();
    grids(h.n);
    edges(h);
    zek::CTL.SORT = sort;
    auto newnum = run();
    ASSERT_TRUE(is_permutation(newnum));
    const int64_t p = profile(h, invert(newnum));
    EXPECT_LE(p, input) << "SORT " << sort;
    if (sort == 1) {
      EXPECT_LE(bandwidth(h, invert(newnum)), 8);
    } else {
      // The profile may be at most 15 percent above that of the reference numbering, in integer
      // arithmetic.
      EXPECT_LE(p, rowwise * 115 / 100) << "SORT " << sort << ": " << p << " against " << rowwise;
    }
    // The first run replaced the edge list by the order, so it has to be written again.
    edges(h);
    EXPECT_EQ(run(), newnum) << "same graph, same order";
  }
}

TEST_F(Bandit, DisconnectedGraphWithIsolatedGrids) {
  // Grids 1, 6 and 9 isolated; a path and a square in two components.
  Graph g;
  g.n = 10;
  // Two components: the path 2-7-4 and the square 3-5-8-10.
  g.e = {{2, 7}, {7, 4}, {3, 5}, {5, 8}, {8, 10}, {10, 3}};
  for (int32_t sort : {1, 2, 5}) {
    fresh();
    grids(10);
    edges(g);
    zek::CTL.SORT = sort;
    auto newnum = run();
    ASSERT_TRUE(is_permutation(newnum)) << "SORT " << sort;
    EXPECT_EQ((std::vector<int32_t>(newnum.begin(), newnum.begin() + 3)), (std::vector<int32_t>{1, 6, 9}))
        << "isolated grids first, SORT " << sort;
    // A ring of four cannot be numbered with a bandwidth below 2; the path alone would reach 1.
    EXPECT_LE(bandwidth(g, invert(newnum)), 2) << "SORT " << sort;
  }
}

TEST_F(Bandit, SeqgpKeysOrderTheGrids) {
  grids({5, 10, 11, 12, 20, 30});
  edges(Graph{6, {{1, 6}}});
  zek::CTL.SORT = 3;
  // 30 between 10 and 11 labels' keys; 5.1 and 5.10 equal; 11 moved twice,
  // the later value wins; a pair with grid 0 is passed over.
  seqgp({{30, 10.5, 20, 5.1, 12, 5.10, 11, 5.9}, {0, 1.0, 11, 7.0}});
  auto newnum = run();
  // Internal numbers: 5->1, 10->2, 11->3, 12->4, 20->5, 30->6.
  EXPECT_EQ(newnum[0], 1);
  // Final keys by label: 5 has 5, 12 and 20 have 5.1, 11 has 7, 10 has 10 and 30 has 10.5. Grids 4
  // and 5 tie, and the sort may leave them either way round, so they are compared as a pair.
  EXPECT_EQ(std::min(newnum[1], newnum[2]), 4);
  EXPECT_EQ(std::max(newnum[1], newnum[2]), 5);
  EXPECT_EQ(newnum[3], 3);
  EXPECT_EQ(newnum[4], 2);
  EXPECT_EQ(newnum[5], 6);
  EXPECT_EQ(zek::CRD.IREC, 2) << "every SEQGP line read";
}

TEST_F(Bandit, SeqgpCardsAreReadWhateverTheMethod) {
  Graph h = relabel(quad_mesh(4, 6), shuffled(24, 2));
  std::vector<int32_t> labels;
  for (int32_t i = 1; i <= 24; ++i) labels.push_back(i);
  grids(labels);
  edges(h);
  zek::CTL.SORT = 5;
  auto plain = run();
  fresh();
  edges(h);
  // Grid 99 does not exist; with SOL 0 the error is reported and the run goes on, so its order can
  // be compared with the plain one.
  zek::CTL.SOL = 0;
  seqgp({{3, 100.0, 4, -1.0}, {99, 1.0, 5, 2.0}, {6, 0.5}});
  EXPECT_EQ(run(), plain) << "values do not change the order";
  EXPECT_EQ(zek::CRD.IREC, 3);
  EXPECT_TRUE(zektest::has_line(listing(), "ERROR : SEQGP card has unknown grid point :      99"));
}

TEST_F(Bandit, UnknownSeqgpGrid) {
  for (int sol : {0, 1}) {
    fresh();
    // fresh() deals with the edge file alone. The card file and the card reading state have to be
    // reset as well, or the second pass would not begin at the first line.
    zek::UCLOSE(zek::UNIT_CARDS);
    zek::FDELETE(zek::scratch_name(zek::UNIT_CARDS));
    zek::CRD = zek::CrdData{};
    zek::CTL.SOL = sol;
    grids({1, 2, 3, 4});
    edges(Graph{4, {}});
    zek::CTL.SORT = 3;
    // Line 1: grid 3 gets 0.5, then an unknown label: grid 4's pair after
    // it is skipped.  Line 2 is read: grid 2 gets 0.1.
    seqgp({{3, 0.5, 77, 9.0, 4, 0.0}, {2, 0.1}});
    if (sol == 1) {
      EXPECT_EQ(ended(), zek::EXIT_ERROR);
      continue;
    }
    // The keys are 1, 0.1, 0.5 and 4 for grids 1 to 4. Had the pair after the unknown label been
    // used, grid 4 would have key 0 if a zero value counts, and would come first.
    EXPECT_EQ(run(), (std::vector<int32_t>{2, 3, 1, 4}));
  }
  const std::string msg = "ERROR : SEQGP card has unknown grid point :      77";
  EXPECT_TRUE(zektest::has_line(console(), msg));
}

TEST_F(Bandit, CoordinateOrder) {
  // Grids 1..5 at (x, y, z); SORTAX ((3, -1), (1, +1), (2, +1)).
  grids({1, 2, 3, 4, 5}, {{{0, 0, 1}}, {{2, 0, 5}}, {{1, 1, 5}}, {{1, 0, 5}}, {{0, 9, 3}}});
  edges(Graph{5, {{1, 2}}});
  zek::CTL.SORT = 4;
  const int32_t ax[3][2] = {{3, -1}, {1, 1}, {2, 1}};
  for (int k = 0; k < 3; ++k) {
    zek::CTL.SORTAX(1, k + 1) = ax[k][0];
    zek::CTL.SORTAX(2, k + 1) = ax[k][1];
  }
  // Descending z puts grids 2, 3 and 4 (z = 5) first, then 5 (z = 3) and 1 (z = 1). Among the
  // three, x puts 3 and 4 before 2, and y puts 4 before 3.
  EXPECT_EQ(run(), (std::vector<int32_t>{4, 3, 2, 5, 1}));
}

TEST_F(Bandit, CoordinateOrderInACylindricalSystem) {
  // A cylindrical system at (1, 1, 0) with its axis 1 along basic y: grids
  // around it ordered by their angle in that system.
  const System cyl{7, 1, {1, 1, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1}};
  auto at = [](double deg, double r, double z) {
    const double t = deg * std::acos(-1.0) / 180.0;
    // local (r cos t, r sin t) on axes e1 = basic y, e2 = -basic x
    return std::array<double, 3>{1.0 - r * std::sin(t), 1.0 + r * std::cos(t), z};
  };
  grids({1, 2, 3, 4}, {at(200, 1, 0), at(10, 3, 1), at(300, 2, 0), at(100, 1, 2)}, {cyl});
  edges(Graph{4, {}});
  zek::CTL.SORT = 4;
  zek::CTL.SORTCS = 7;
  // The angle is the leading key. The grids lie at 200, 10, 300 and 100 degrees, which gives 2, 4,
  // 1, 3.
  const int32_t ax[3][2] = {{2, 1}, {1, 1}, {3, 1}};
  for (int k = 0; k < 3; ++k) {
    zek::CTL.SORTAX(1, k + 1) = ax[k][0];
    zek::CTL.SORTAX(2, k + 1) = ax[k][1];
  }
  EXPECT_EQ(run(), (std::vector<int32_t>{2, 4, 1, 3}));
}

TEST_F(Bandit, UnknownSortSystem) {
  const std::string msg = "ERROR : Grid point sorting is defined in unknown coordinate system :       9";
  for (int sol : {0, 1}) {
    fresh();
    zek::CTL.SOL = sol;
    // The x values fall with the label, so a sort that took place after all would give 3, 2, 1 and
    // not the input order.
    grids({1, 2, 3}, {{{3, 0, 0}}, {{2, 0, 0}}, {{1, 0, 0}}});
    edges(Graph{3, {}});
    zek::CTL.SORT = 4;
    zek::CTL.SORTCS = 9;
    zek::CTL.SORTAX(1, 1) = 1;
    zek::CTL.SORTAX(2, 1) = 1;
    zek::CTL.SORTAX(1, 2) = 2;
    zek::CTL.SORTAX(2, 2) = 1;
    zek::CTL.SORTAX(1, 3) = 3;
    zek::CTL.SORTAX(2, 3) = 1;
    if (sol == 1)
      EXPECT_EQ(ended(), zek::EXIT_ERROR);
    else
      EXPECT_EQ(run(), identity(3)) << "input order";
  }
  EXPECT_TRUE(zektest::has_line(console(), msg));
}

TEST_F(Bandit, EdgeArraysTooSmall) {
  Graph g = scrambled_path(10, 4);
  for (int32_t sort : {1, 5}) {
    fresh();
    grids(10);
    edges(g);
    zek::CTL.SORT = sort;
    // Nine edges need 2 * 9 + 1 = 19 words for SORT 1 and 9 for SORT 5; both get one less.
    EXPECT_EQ(sort == 1 ? ended(2 * 9, -1) : ended(-1, 8), zek::EXIT_ERROR) << "SORT " << sort;
  }
  EXPECT_TRUE(zektest::has_line(console(), "EXIT from sub-module : BANDIT  "));
}

TEST_F(Bandit, EdgeListNamingNoGridStopsTheProgram) {
  grids(3);
  Graph g{3, {{1, 2}}};
  edges(g);
  zek::Rec r;
  // The record has the right length for one edge, and 2 < 7 holds, so it is the upper bound of 3
  // grids that rejects it.
  r.i(2).i(7);
  zek::UREWIND(zek::UNIT_EDGES);
  zek::SEQWR(zek::UNIT_EDGES, r);
  zek::CTL.SORT = 5;
  // This stop is a different exception from the RunEnded that ended() catches, so run() is called
  // directly.
  EXPECT_THROW(run(), zek::ProgramStop);
}

TEST_F(Bandit, OrderFromAMethodThatFailed) {
  struct Case {
    const char* what;
    int32_t err;
    std::vector<int32_t> positions;
    std::vector<int32_t> expect;
    bool warned;
  } cases[] = {
      {"positions become the order", 0, {3, 1, 2}, {2, 3, 1}, false},
      {"an error keeps the input order", 101, {3, 1, 2}, {1, 2, 3}, true},
      {"no permutation keeps the input order", 0, {1, 1, 2}, {1, 2, 3}, true},
  };
  int warnings = 0;
  for (const Case& c : cases) {
    std::vector<int32_t> order = c.positions, copy(3);
    zek::apply_order(3, c.err, order.data(), copy.data());
    EXPECT_EQ(order, c.expect) << c.what;
    warnings += c.warned;
  }
  auto lst = listing();
  EXPECT_TRUE(zektest::has_line(lst, "WARNING : Grid point sorting error     101 - grids kept in input order"));
  int found = 0;
  // Warnings are counted as well as searched for, so an extra one in the case that should succeed
  // would fail the test.
  for (auto& l : lst) found += l.find("WARNING : Grid point sorting") == 0;
  EXPECT_EQ(found, warnings);
}

TEST(CMPKEY, SignedKeyTable) {
  const zek::KeyOrder asc = {{1, 1}, {2, 1}, {3, 1}};
  // The table puts key 3 first in descending order, so a triple ending in 5 is less than one
  // ending in 4.
  const zek::KeyOrder mixed = {{3, -1}, {1, 1}, {2, 1}};
  struct Case {
    const zek::KeyOrder* kt;
    double a[3], b[3];
    int flag;
  } cases[] = {
      {&asc, {1, 2, 3}, {1, 2, 3}, 1},    {&asc, {1, 2, 3}, {1, 2, 4}, 0},   {&asc, {2, 0, 0}, {1, 9, 9}, 1},
      {&mixed, {0, 0, 5}, {0, 0, 4}, 0},  {&mixed, {1, 0, 4}, {0, 0, 4}, 1}, {&asc, {-0.0, 1, 1}, {0.0, 1, 1}, 1},
      {&asc, {5.1, 0, 0}, {5.10, 0, 0}, 1}, {&asc, {5.10, 0, 0}, {5.9, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value CMPKEY does not produce, so a flag left unset would be noticed. Among the
    // cases, -0.0 and 0.0 tie, and 5.10 comes before 5.9 because keys compare as plain numbers.
    int flag = -1;
    zek::CMPKEY(flag, c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], *c.kt);
    EXPECT_EQ(flag, c.flag) << c.a[0] << " " << c.a[1] << " " << c.a[2];
  }
}

}  // namespace
