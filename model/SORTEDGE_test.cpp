/*
 * Tests the sorted edge list against hand-made lists and against a set-based definition of the
 * same graph. The fixture opens the pair file, prepare fills it and the constraint file and sets
 * the counts in MOD, and run calls SORTEDGE and reads the single resulting record back. Other
 * tests cover the pair writers, capacity and damage errors that end the run, and the sort and
 * comparison routines on their own. Loops over cases reset the files and MOD themselves, because
 * the fixture does so only once per test.
 */
#include "common/EDGEREC.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/SORTEDGE.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>


namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;
using Equations = std::vector<std::vector<int32_t>>;  // grids of the terms, dependent first

// The pair file is opened here and stays open for the whole test, as SORTEDGE rewinds that unit
// without opening it.
class SortEdge : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_EDGES, zek::scratch_name(zek::UNIT_EDGES), zek::UKind::SEQ, zek::UStat::NEW));
  }

  // Pair records as the setup modules append them, and the constraint
  // file as the constraint module leaves it.
  void prepare(const Pairs& pairs, const Equations& eqs) {
    // write_edge also raises MOD.NEDGE, the count SORTEDGE relies on, so it is not set here.
    for (auto [a, b] : pairs) zek::write_edge(a, b);
    int32_t longest = 0;
    if (!eqs.empty()) {
      ASSERT_TRUE(zek::UOPEN(zek::UNIT_MPC, zek::scratch_name(zek::UNIT_MPC), zek::UKind::SEQ, zek::UStat::NEW));
      for (const auto& g : eqs) {
        const int32_t n = static_cast<int32_t>(g.size());
        std::vector<int32_t> comp(g.size());
        std::vector<double> coef(g.size(), 0.5);
        // Components and coefficients only make the records complete; SORTEDGE passes null
        // pointers for them and uses the grids alone.
        for (int32_t k = 0; k < n; ++k) comp[k] = 1 + k % 6;
        coef[0] = 1.0;
        zek::write_mpc_record(n, comp.data(), coef.data(), g.data());
        longest = std::max(longest, n);
      }
      zek::UCLOSE(zek::UNIT_MPC);
    }
    zek::MOD.NMPC = static_cast<int32_t>(eqs.size());
    // run derives the row length of the grid table from this longest equation.
    zek::MOD.NMPCL = longest;
  }

  // SORTEDGE with arrays of the given capacity; the edge list read back.
  Pairs run(int64_t cap) {
    const int64_t nrow = zek::MOD.NMPCL + 1;
    std::vector<int32_t> nterm(zek::MOD.NMPC + 1), gtab(nrow * zek::MOD.NMPC + 1);
    // One slot more than the capacity holds -9, so a write past cap shows up in the checks after
    // the call.
    std::vector<int32_t> stack(cap + 1, -9), a(cap + 1, -9), b(cap + 1, -9);
    zek::SORTEDGE(nterm.data(), gtab.data(), stack.data(), a.data(), b.data(), cap, nrow);
    EXPECT_EQ(stack[cap], -9);
    EXPECT_EQ(a[cap], -9);
    EXPECT_EQ(b[cap], -9);
    zek::UREWIND(zek::UNIT_EDGES);
    zek::RecIn rec;
    EXPECT_TRUE(zek::SEQRD(zek::UNIT_EDGES, rec));
    const int32_t n = zek::MOD.NEDGE;
    // Two integers of four bytes per edge: all A values first, then all B values.
    EXPECT_EQ(rec.size(), 8u * n);
    std::vector<int32_t> A(n), B(n);
    rec.I(A.data(), n);
    rec.I(B.data(), n);
    EXPECT_FALSE(zek::SEQRD(zek::UNIT_EDGES, rec)) << "one record only";
    Pairs out;
    for (int32_t k = 0; k < n; ++k) out.emplace_back(A[k], B[k]);
    return out;
  }
};

// The edge list as the grid graph defines it, by sets.
Pairs reference(const Pairs& pairs, const Equations& eqs) {
  // Fill goes into a copy while the loops walk the original pairs, so added pairs never cause more
  // fill. SORTEDGE keeps the same rule by stopping at the count it read.
  Pairs all = pairs;
  for (const auto& g : eqs)
    for (auto [a, b] : pairs) {
      for (size_t j = 1; j < g.size(); ++j)
        if (a == g[0]) all.emplace_back(b, g[j]);
      for (size_t j = 1; j < g.size(); ++j)
        if (b == g[0]) all.emplace_back(a, g[j]);
    }
  // The set removes duplicates and orders by (a, b), which is the order the edge list must have.
  std::set<std::pair<int32_t, int32_t>> s;
  for (auto [a, b] : all)
    if (a > 0 && b > 0 && a != b) s.emplace(std::min(a, b), std::max(a, b));
  return Pairs(s.begin(), s.end());
}

TEST_F(SortEdge, PairWritersAppendAndCount) {
  const int32_t g[4] = {3, 0, 5, 7};
  // With the flag set the zero grid is left out, and 3, 5, 7 give three pairs. Without it, the
  // first three grids give three pairs including the zero, and the self pair brings the count to
  // 7.
  zek::write_edges_of_grids(g, 4, true);
  EXPECT_EQ(zek::MOD.NEDGE, 3);
  zek::write_edges_of_grids(g, 3);
  zek::write_edge(9, 9);
  EXPECT_EQ(zek::MOD.NEDGE, 7);
  zek::UREWIND(zek::UNIT_EDGES);
  zek::RecIn rec;
  Pairs got;
  while (zek::SEQRD(zek::UNIT_EDGES, rec)) {
    EXPECT_EQ(rec.size(), 8u);
    // The first integer is read in a statement of its own because C++ does not fix the order in
    // which arguments are evaluated.
    const int32_t a = rec.i();
    got.emplace_back(a, rec.i());
  }
  EXPECT_EQ(got, (Pairs{{3, 5}, {3, 7}, {5, 7}, {3, 0}, {3, 5}, {0, 5}, {9, 9}}));
}

// A batch keeps the pairs of the setup steps and writes them as records of
// many pairs, here two full ones and a part; a pair written before it opened
// stands alone.  The sort sees the same pairs either way, and the count runs
// on while the batch holds them.
TEST_F(SortEdge, BatchedPairsSortLikeSinglePairs) {
  Pairs pairs = {{1, 2}};
  zek::write_edge(1, 2);
  {
    zek::EdgeBatch batch;
    zek::EdgeBatch inner;  // within an open batch, no second one
    for (int32_t k = 0; k < 150000; ++k) {
      // Both grids depend only on k modulo 5000, so each pair comes up 30 times and the sort has
      // many duplicates to remove.
      const int32_t a = 1 + k % 5000, b = 1 + (7 * k + 3) % 5000;
      pairs.emplace_back(a, b);
      zek::write_edge(a, b);
    }
    // Closing the inner batch must leave the outer one collecting; the count is checked before the
    // outer batch closes.
    inner.close();
    EXPECT_EQ(zek::MOD.NEDGE, 150001);
    batch.close();
  }
  zek::UREWIND(zek::UNIT_EDGES);
  zek::RecIn rec;
  std::vector<size_t> sizes;
  while (zek::SEQRD(zek::UNIT_EDGES, rec)) sizes.push_back(rec.size());
  // The single pair takes 8 bytes, then come two records of 65536 pairs and one with the remaining
  // 18928.
  EXPECT_EQ(sizes, (std::vector<size_t>{8, 8 * 65536, 8 * 65536, 8 * (150000 - 2 * 65536)}));
  EXPECT_EQ(run(200000), reference(pairs, {}));
}

// Even without edges a record of length zero is written, so a reader of the list always finds one.
TEST_F(SortEdge, NothingToSortLeavesOneEmptyRecord) {
  prepare({}, {});
  EXPECT_EQ(run(10), Pairs{});
  EXPECT_EQ(zek::MOD.NEDGE, 0);
}

TEST_F(SortEdge, CleansRepeatedReversedSelfAndZeroPairs) {
  // Ten pairs fill the capacity of ten exactly. The three forms of (1, 3) become one, as do those
  // of (2, 4), (7, 6) is turned round, and the pairs with equal, zero or negative grids drop out.
  prepare({{3, 1}, {1, 3}, {5, 5}, {0, 7}, {2, 4}, {4, 2}, {2, 4}, {-1, 3}, {7, 6}, {3, 1}}, {});
  EXPECT_EQ(run(10), (Pairs{{1, 3}, {2, 4}, {6, 7}}));
  EXPECT_EQ(zek::MOD.NEDGE, 3);
}

// In the chained case, (1, 2) meets the equation of grid 2 and adds (1, 3). That new pair is not
// matched against the equation of grid 3, so (1, 4) does not appear.
TEST_F(SortEdge, ConstraintFill) {
  struct Case {
    const char* what;
    Pairs pairs;
    Equations eqs;
    Pairs expect;
  } cases[] = {
      {"pair (g, x) couples x with the other grids", {{5, 2}}, {{5, 8, 9}}, {{2, 5}, {2, 8}, {2, 9}}},
      {"pair (x, g) does the same", {{2, 5}}, {{5, 8, 9}}, {{2, 5}, {2, 8}, {2, 9}}},
      {"self pair (g, g) couples g itself", {{5, 5}}, {{5, 8, 9}}, {{5, 8}, {5, 9}}},
      {"dependent grid in no pair adds nothing", {{1, 2}}, {{5, 8, 9}}, {{1, 2}}},
      {"one-term equation adds nothing", {{5, 2}}, {{5}}, {{2, 5}}},
      {"chained equations fill one level", {{1, 2}}, {{2, 3}, {3, 4}}, {{1, 2}, {1, 3}}},
      {"fill pairs are cleaned too", {{5, 2}, {2, 5}}, {{5, 2, 0, 8}}, {{2, 5}, {2, 8}}},
  };
  for (const Case& c : cases) {
    zek::UCLOSEALL();
    zek::FDELETE(zek::scratch_name(zek::UNIT_EDGES));
    zek::FDELETE(zek::scratch_name(zek::UNIT_MPC));
    // Clearing MOD resets NEDGE, which would otherwise still count the edges of the previous case.
    zek::MOD = zek::ModData{};
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_EDGES, zek::scratch_name(zek::UNIT_EDGES), zek::UKind::SEQ, zek::UStat::NEW));
    prepare(c.pairs, c.eqs);
    // The capacity of 40 exceeds the number of equations, so these cases go through the index by
    // dependent grid.
    EXPECT_EQ(run(40), c.expect) << c.what;
  }
}

// Grids are drawn from a small range, so equations can share a dependent grid or repeat a term,
// and pairs can contain zero. The fixed seed keeps the run repeatable.
TEST_F(SortEdge, IndexedFillMatchesTheDefinition) {
  std::mt19937 rng(7);
  Pairs pairs;
  const int32_t ngrid = 60;
  for (int k = 0; k < 300; ++k)
    pairs.emplace_back(static_cast<int32_t>(rng() % (ngrid + 1)), static_cast<int32_t>(rng() % (ngrid + 1)));
  Equations eqs;
  for (int e = 0; e < 40; ++e) {
    std::vector<int32_t> g(1 + rng() % 7);
    for (auto& x : g) x = 1 + static_cast<int32_t>(rng() % ngrid);
    eqs.push_back(g);
  }
  prepare(pairs, eqs);
  EXPECT_EQ(run(20000), reference(pairs, eqs));
}

TEST_F(SortEdge, PlainScanWhenTheIndexDoesNotFit) {
  // Six equations but room for five pairs: the same list all the same.
  Equations eqs = {{1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}, {6, 12}};
  // The index needs one slot per equation, and six exceed the capacity of five. The fill adds (13,
  // 7) and (14, 12), making four pairs, which still fit.
  prepare({{1, 13}, {6, 14}}, eqs);
  EXPECT_EQ(run(5), (Pairs{{1, 13}, {6, 14}, {7, 13}, {12, 14}}));
}

// The console while f runs.
template <class F>
std::vector<std::string> console(F f) {
  // The lines are returned only if f returns normally, so callers catch the end of the run inside
  // f.
  zektest::Console con;
  f();
  return con.lines();
}

// The first case fails before any pair is read, five against four. In the second, grid 2 lies in
// both pairs and its equation has three other terms: two pairs plus six of fill need eight places,
// and the seventh already stops the run.
TEST_F(SortEdge, TooManyPairsEndTheRunUnderItsLabel) {
  struct Case {
    const char* what;
    Pairs pairs;
    Equations eqs;
    int64_t cap;
  } cases[] = {
      {"pair records beyond the capacity", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, {}, 4},
      {"constraint fill beyond the capacity", {{1, 2}, {2, 3}}, {{2, 7, 8, 9}}, 6},
  };
  for (const Case& c : cases) {
    zek::UCLOSEALL();
    zek::FDELETE(zek::scratch_name(zek::UNIT_EDGES));
    zek::MOD = zek::ModData{};
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_EDGES, zek::scratch_name(zek::UNIT_EDGES), zek::UKind::SEQ, zek::UStat::NEW));
    prepare(c.pairs, c.eqs);
    // Stays -1 when no RunEnded is thrown, so a run that wrongly succeeds fails the status check.
    int status = -1;
    auto lines = console([&] {
      try {
        run(c.cap);
      } catch (const zek::RunEnded& e) {
        status = e.status;
      }
    });
    EXPECT_EQ(status, zek::EXIT_ERROR) << c.what;
    EXPECT_TRUE(zektest::has_line(lines, "EXIT from sub-module : SORTEDGE")) << c.what;
    EXPECT_FALSE(zek::FEXIST(zek::scratch_name(zek::UNIT_EDGES))) << "the run ended and cleaned up";
  }
}

// Pairs that a batch kept when an error ended the run are not written; the
// count and the file then disagree, and so does a record that is not a
// whole number of pairs: the sort refuses both as damaged.
TEST_F(SortEdge, PairsMissingOrSplitAreADamagedRecord) {
  struct Case {
    const char* what;
    bool unclosed;
  } cases[] = {{"a batch left open", true}, {"a record of three integers", false}};
  for (const Case& c : cases) {
    zek::UCLOSEALL();
    zek::FDELETE(zek::scratch_name(zek::UNIT_EDGES));
    zek::MOD = zek::ModData{};
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_EDGES, zek::scratch_name(zek::UNIT_EDGES), zek::UKind::SEQ, zek::UStat::NEW));
    zek::write_edge(1, 2);
    if (c.unclosed) {
      // The batch goes out of scope without close, so the count says two pairs while the file
      // holds one.
      zek::EdgeBatch batch;
      zek::write_edge(2, 3);
    } else {
      // SEQWR does not count pairs, so NEDGE is raised by hand. The twelve bytes written are one
      // pair and a half.
      zek::SEQWR(zek::UNIT_EDGES, zek::Rec().i(2).i(3).i(4));
      ++zek::MOD.NEDGE;
    }
    int status = -1;
    auto lines = console([&] {
      try {
        run(10);
      } catch (const zek::RunEnded& e) {
        status = e.status;
      }
    });
    EXPECT_EQ(status, zek::EXIT_ERROR) << c.what;
    EXPECT_TRUE(zektest::has_line(lines, "ERROR : Damaged record in file ZEK028.BIN")) << c.what;
  }
}

TEST(SRTEDG, SortsInPlaceWithinItsStack) {
  std::mt19937 rng(1);
  for (int t = 0; t < 30; ++t) {
    // The first three rounds use 0, 1 and 2 pairs, which covers the early return for fewer than
    // two.
    const int64_t n = t < 3 ? t : 1 + rng() % 500;
    Pairs v(n);
    const int spread = t % 3 == 0 ? 3 : 1000;  // many equal pairs, or few
    for (auto& p : v) p = {static_cast<int32_t>(rng() % spread), static_cast<int32_t>(rng() % spread)};
    // Signed labels at both ends of the range.
    const int32_t ends[] = {INT32_MIN, -1, 0, INT32_MAX};
    if (t % 5 == 4)
      for (auto& p : v) p = {ends[rng() % 4], ends[rng() % 4]};
    // Sorted input takes the early return that leaves the arrays untouched; the next round gives
    // the reverse order.
    if (t == 5) std::sort(v.begin(), v.end());
    if (t == 6) std::sort(v.rbegin(), v.rend());
    std::vector<int32_t> a, b, stack(n + 1, -9);
    for (auto [x, y] : v) {
      a.push_back(x);
      b.push_back(y);
    }
    zek::SRTEDG(n, stack.data(), a.data(), b.data());
    EXPECT_EQ(stack[n], -9) << "stack of n integers suffices";
    std::sort(v.begin(), v.end());
    // Comparing whole pairs also shows that each b moved together with its a.
    for (int64_t k = 0; k < n; ++k) ASSERT_EQ(std::make_pair(a[k], b[k]), v[k]);
  }
}

TEST(CMPEDG, NotLessGivesOne) {
  struct Case {
    // Equal pairs give 1. The second number counts only when the first ones tie: (0, 9) is less
    // than (1, 0) despite its larger second number, and (-5, 1) is less than (-4, 0).
    int32_t a1, b1, a2, b2, flag;
  } cases[] = {{1, 2, 1, 2, 1}, {1, 2, 1, 3, 0}, {1, 3, 1, 2, 1}, {0, 9, 1, 0, 0}, {2, 0, 1, 9, 1}, {-5, 1, -4, 0, 0}};
  for (const Case& c : cases) {
    int flag = -1;
    zek::CMPEDG(flag, c.a1, c.b1, c.a2, c.b2);
    EXPECT_EQ(flag, c.flag) << c.a1 << "," << c.b1 << " vs " << c.a2 << "," << c.b2;
  }
}

}  // namespace
