/*
 * Drives the renumbering and its final-choice and sorting helpers on small graphs with hand-worked
 * answers and on seeded random ones. A graph is turned into degree, start and neighbour arrays,
 * renumbered under a chosen optpro and work length, and the returned bandwidth and profile are
 * compared with values recomputed from the graph and the returned permutation. The degree arrays
 * carry marks by their sign, so many checks also compare them after the call with the expected
 * unmarked state. Positions and nodes count from 1, while the vectors holding them are indexed
 * from 0.
 */
#include "model/GPSORD.h"
#include "model/renum_testgraphs.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>


using namespace renumtest;

namespace {

// Output arguments of one GPSORD call plus the degree array it worked on, so a test can check that
// the sign marks are gone.
struct Result {
  std::vector<int32_t> permut;  // new position of each node
  int32_t bandwd = 0, errcod = 0;
  int64_t profil = 0, space = 0;
  std::vector<int32_t> degree;  // as left by the call
};

// Runs GPSORD on arrays built afresh from g, so repeated calls on one graph start from the same
// state. A negative wrklen selects the full 6n+3 integers, and an empty given selects the identity
// as the numbering to compare with.
Result order(const Graph& g, int32_t optpro, int64_t wrklen = -1, std::vector<int32_t> given = {}) {
  Adjacency adj = adjacency(g);
  Result r;
  r.permut = given.empty() ? identity(g.n) : given;
  if (wrklen < 0) wrklen = 6 * int64_t{g.n} + 3;
  // One integer more than GPSORD is told about: the last element keeps -7 unless the call writes
  // just past wrklen. For n = 5 and the default length that is 33 usable integers and a guard at
  // index 33.
  std::vector<int32_t> work(static_cast<size_t>(wrklen) + 1, -7);
  zek::GPSORD(g.n, adj.degree.data(), adj.rstart.data(), adj.connec.data(), optpro, wrklen, r.permut.data(),
              work.data(), r.bandwd, r.profil, r.errcod, r.space);
  EXPECT_EQ(work.back(), -7) << "work space overrun";
  r.degree = adj.degree;
  return r;
}

TEST(GPSORD, ScrambledPathGetsBandwidthOne) {
  for (int32_t optpro : {0, 1}) {
    Graph g = scrambled_path(60, 11);
    Result r = order(g, optpro);
    ASSERT_EQ(r.errcod, 0);
    ASSERT_TRUE(is_permutation(r.permut));
    EXPECT_EQ(bandwidth(g, r.permut), 1) << "optpro " << optpro;
    EXPECT_EQ(r.bandwd, 1);
    // Numbered end to end, each of the 60 nodes except the first reaches back one position, which
    // sums to 59.
    EXPECT_EQ(r.profil, 59);
    EXPECT_EQ(r.degree, adjacency(g).degree) << "degrees restored";
  }
}

TEST(GPSORD, GraphWithoutEdgesKeepsItsNumbering) {
  Graph g;
  g.n = 5;
  for (int32_t optpro : {0, 1}) {
    // With no edges, 2n = 10 integers are enough; the level structures that need more are not
    // built.
    Result r = order(g, optpro, 2 * 5);
    EXPECT_EQ(r.errcod, 0);
    EXPECT_EQ(r.permut, identity(5));
    EXPECT_EQ(r.bandwd, 0);
    EXPECT_EQ(r.profil, 0);
  }
}

TEST(GPSORD, IsolatedNodesFirstThenEachComponent) {
  // Isolated 1 and 4; a path 2-5-7 (ends of degree 1, so it comes first);
  // a triangle 3-6-8.
  Graph g;
  g.n = 8;
  g.e = {{2, 5}, {5, 7}, {3, 6}, {6, 8}, {3, 8}};
  Result r = order(g, 0);
  ASSERT_EQ(r.errcod, 0);
  EXPECT_EQ(r.permut[0], 1);
  EXPECT_EQ(r.permut[3], 2);
  EXPECT_EQ(r.permut[4], 4) << "the middle of the path";
  // The path may be numbered from either end, so only the pair of end positions, 3 and 5, is
  // fixed. The triangle is symmetric too, hence the sorted comparison below.
  EXPECT_EQ(std::min(r.permut[1], r.permut[6]), 3);
  EXPECT_EQ(std::max(r.permut[1], r.permut[6]), 5);
  std::vector<int32_t> tri = {r.permut[2], r.permut[5], r.permut[7]};
  std::sort(tri.begin(), tri.end());
  EXPECT_EQ(tri, (std::vector<int32_t>{6, 7, 8}));
  // The triangle sets the bandwidth: its positions 6 and 8 are adjacent, while neighbours on the
  // path differ by 1.
  EXPECT_EQ(r.bandwd, 2);
}

TEST(GPSORD, RectangularMeshProfileNearRowWise) {
  // 8 x 30 grid: numbering across the short side is the natural order.
  Graph m = quad_mesh(8, 30);
  const int64_t rowwise = profile(m, identity(m.n));
  // Shuffling the labels hides the row-wise order, so the result has to come from the graph's
  // structure. The row-wise profile is taken before this, from m, as the yardstick.
  Graph h = relabel(m, shuffled(m.n, 5));
  const int64_t input = profile(h, identity(h.n));
  for (int32_t optpro : {0, 1}) {
    Result r = order(h, optpro);
    ASSERT_EQ(r.errcod, 0);
    ASSERT_TRUE(is_permutation(r.permut));
    const int64_t p = profile(h, r.permut);
    EXPECT_LE(p, input);
    // Integer arithmetic: the limit is ten percent above the row-wise profile, rounded down.
    EXPECT_LE(p, rowwise * 11 / 10) << "optpro " << optpro << " profile " << p << " row-wise " << rowwise;
    EXPECT_LE(bandwidth(h, r.permut), 10) << "optpro " << optpro;
    EXPECT_EQ(r.bandwd, bandwidth(h, r.permut));
    EXPECT_EQ(r.profil, p);
  }
}

TEST(GPSORD, RandomGraphsNeverFailWithFullWorkSpace) {
  // The fixed seed gives the same 40 graphs on each run. An extra draw anywhere in the loop
  // changes all the graphs after it.
  std::mt19937 rng(3);
  for (int t = 0; t < 40; ++t) {
    Graph g;
    g.n = 1 + static_cast<int32_t>(rng() % 80);
    // Between 0 and 3n pairs, so sparse graphs with isolated nodes and several components occur as
    // well as connected ones. Both ends are drawn independently, so a pair can repeat or name one
    // node twice.
    const int m = static_cast<int>(rng() % (3 * g.n + 1));
    for (int k = 0; k < m; ++k)
      g.e.emplace_back(1 + static_cast<int32_t>(rng() % g.n), 1 + static_cast<int32_t>(rng() % g.n));
    for (int32_t optpro : {0, 1}) {
      Result r = order(g, optpro);
      ASSERT_EQ(r.errcod, 0) << "graph " << t;
      ASSERT_TRUE(is_permutation(r.permut)) << "graph " << t;
      EXPECT_EQ(r.degree, adjacency(g).degree);
      EXPECT_EQ(r.bandwd, bandwidth(g, r.permut));
      EXPECT_EQ(r.profil, profile(g, r.permut));
      // Only the measure selected by optpro is bound by the given numbering, here the identity;
      // the other one may get worse.
      if (optpro == 1) {
        EXPECT_LE(r.profil, profile(g, identity(g.n)));
      } else {
        EXPECT_LE(r.bandwd, bandwidth(g, identity(g.n)));
      }
      Result again = order(g, optpro);
      EXPECT_EQ(again.permut, r.permut) << "deterministic";
    }
  }
}

// Each failing call must return bandwidth and profile as -1 and leave its arrays as they came in.
// The given numbering is a shuffle, so a permutation reset to the identity would be noticed.
TEST(GPSORD, ErrorsLeaveTheNumberingAndDegreesAlone) {
  Graph g = scrambled_path(10, 2);
  Adjacency adj = adjacency(g);
  std::vector<int32_t> given = shuffled(10, 9);
  struct Case {
    const char* what;
    int64_t wrklen;
    int32_t bad_node;  // node given a negative degree, 0 none
    int32_t errcod;
    // For n = 10 the check of the degrees reports the 2n = 20 integers used. The other two report
    // what is missing: 20 - 15 = 5, and 63 - 40 = 23 against the full 6n+3.
    int64_t space;
  } cases[] = {
      {"negative degree", 63, 4, 1, 20},
      {"less than 2N", 15, 0, 10, 5},
      {"no room for the level structures", 40, 0, 101, 23},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> degree = adj.degree;
    if (c.bad_node) degree[c.bad_node - 1] = -degree[c.bad_node - 1];
    // Copied after the sign flip, so the bad node's degree is expected to stay negative: an error
    // return does not turn it positive.
    const std::vector<int32_t> degree_in = degree;
    std::vector<int32_t> permut = given;
    std::vector<int32_t> work(c.wrklen);
    int32_t bw = 0, err = 0;
    int64_t prof = 0, space = 0;
    zek::GPSORD(10, degree.data(), adj.rstart.data(), adj.connec.data(), 1, c.wrklen, permut.data(), work.data(),
                bw, prof, err, space);
    EXPECT_EQ(err, c.errcod) << c.what;
    EXPECT_EQ(space, c.space) << c.what;
    EXPECT_EQ(permut, given) << c.what;
    EXPECT_EQ(bw, -1) << c.what;
    EXPECT_EQ(prof, -1) << c.what;
    EXPECT_EQ(degree, degree_in) << c.what;
  }
}

TEST(GPSORD, AsymmetricListsEndInAnErrorOrAPermutation) {
  // Node 1 lists 2 and 3, which do not list it back; 4 lists 2.
  const std::vector<int32_t> degree_in = {2, 1, 1, 1};
  std::vector<int32_t> rstart = {1, 3, 4, 5};
  std::vector<int32_t> connec = {2, 3, 3, 2, 2};
  // Either outcome is accepted for lists that break the symmetry rule. What is required is a valid
  // permutation or an untouched one, with the degrees restored in both cases.
  for (int32_t optpro : {0, 1}) {
    std::vector<int32_t> degree = degree_in;
    std::vector<int32_t> permut = identity(4);
    std::vector<int32_t> work(6 * 4 + 3);
    int32_t bw, err;
    int64_t prof, space;
    zek::GPSORD(4, degree.data(), rstart.data(), connec.data(), optpro, 27, permut.data(), work.data(), bw, prof,
                err, space);
    if (err == 0)
      EXPECT_TRUE(is_permutation(permut));
    else
      EXPECT_EQ(permut, identity(4));
    EXPECT_EQ(degree, degree_in);
  }
  // A neighbour outside 1..N.
  std::vector<int32_t> d2 = {1, 1};
  std::vector<int32_t> r2 = {1, 2};
  // Node 2 lists node 7 in a graph of 2 nodes. The given numbering is 2, 1 rather than the
  // identity, so leaving it alone differs from resetting it.
  std::vector<int32_t> c2 = {2, 7};
  std::vector<int32_t> p2 = {2, 1};
  std::vector<int32_t> w2(15);
  int32_t bw, err;
  int64_t prof, space;
  zek::GPSORD(2, d2.data(), r2.data(), c2.data(), 0, 15, p2.data(), w2.data(), bw, prof, err, space);
  EXPECT_NE(err, 0);
  EXPECT_EQ(p2, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(d2, (std::vector<int32_t>{1, 1}));
}

TEST(GPSORD, ProfileChoiceByBlocksIsTheChoiceByScan) {
  // Wide levels (a square mesh, a fan) searched both ways.
  Graph fan;
  fan.n = 202;
  // Odd nodes hang on hub 1 and even nodes on hub 2, 100 each. The rungs added next, 3-4, 6-7 up
  // to 201-202, each join an odd and an even node and so connect the two halves.
  for (int32_t k = 3; k <= 202; ++k) fan.e.emplace_back(k % 2 ? 1 : 2, k);
  for (int32_t k = 3; k < 202; k += 3) fan.e.emplace_back(k, k + 1);
  for (const Graph& g : {relabel(quad_mesh(90, 90), shuffled(8100, 6)), fan}) {
    const int32_t keep = zek::GPSBLK;
    // A threshold of 2 sends every level of two or more nodes through the block search; INT32_MAX
    // sends these graphs through the plain scan.
    zek::GPSBLK = 2;
    Result blocks = order(g, 1);
    zek::GPSBLK = INT32_MAX;
    Result scan = order(g, 1);
    // Restored before the assertion, because a failing ASSERT leaves the test at once and the
    // global would stay changed for later tests.
    zek::GPSBLK = keep;
    ASSERT_EQ(blocks.errcod, 0);
    EXPECT_EQ(blocks.permut, scan.permut);
  }
}

// The final choices on a path, with the degrees marked as after numbering.
TEST(GPSORD, FinalChoiceRules) {
  struct Case {
    const char* what;
    int32_t n;
    bool profile;
    // Indexed by position, whereas given and expect are indexed by node. The list 2, 4, 1, 3
    // therefore means new positions 3, 1, 4, 2 for nodes 1 to 4.
    std::vector<int32_t> neword;  // nodes by new position
    std::vector<int32_t> given;
    std::vector<int32_t> expect;
  } cases[] = {
      {"bandwidth: given strictly smaller is kept", 3, false, {2, 1, 3}, {1, 2, 3}, {1, 2, 3}},
      {"bandwidth: equal bandwidth returns the new", 3, false, {3, 2, 1}, {1, 2, 3}, {3, 2, 1}},
      {"profile: new not larger is returned", 3, true, {3, 2, 1}, {2, 1, 3}, {3, 2, 1}},
      {"profile: tie of given and reversed gives the reversed", 3, true, {2, 1, 3}, {1, 2, 3}, {2, 3, 1}},
      {"profile: given smaller than reversed is kept", 4, true, {2, 4, 1, 3}, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Graph g;
    g.n = c.n;
    for (int32_t k = 1; k < c.n; ++k) g.e.emplace_back(k, k + 1);
    Adjacency adj = adjacency(g);
    std::vector<int32_t> degree = adj.degree;
    // Negative means numbered, the state the final choices expect; both must hand the degrees back
    // positive.
    for (int32_t& d : degree) d = -d;
    std::vector<int32_t> permut = c.given, newpos(c.n);
    // Neither -5 can be a real result or the -1 of an error, so an output left unset shows up.
    int32_t bw = -5, err = 0;
    int64_t prof = -5;
    if (c.profile)
      zek::GPSPRF(c.n, degree.data(), adj.rstart.data(), adj.connec.data(), c.neword.data(), newpos.data(),
                  permut.data(), bw, prof, err);
    else
      zek::GPSBW(c.n, degree.data(), adj.rstart.data(), adj.connec.data(), c.neword.data(), newpos.data(),
                 permut.data(), bw, prof, err);
    EXPECT_EQ(err, 0) << c.what;
    // In the tie case the new positions 2, 1, 3 have profile 3. Reversed by n + 1 - p they are 2,
    // 3, 1 with profile 2, equal to the given numbering's 2, and the reversed one wins.
    EXPECT_EQ(permut, c.expect) << c.what;
    EXPECT_EQ(degree, adj.degree) << c.what;
    EXPECT_EQ(bw, bandwidth(g, c.expect)) << c.what;
    EXPECT_EQ(prof, profile(g, c.expect)) << c.what;
  }
  // A node left unmarked is reported and the given numbering stays.
  Graph g;
  g.n = 3;
  g.e = {{1, 2}, {2, 3}};
  Adjacency adj = adjacency(g);
  // Node 2 is still positive and so counts as unnumbered, though neword lists it.
  std::vector<int32_t> degree = {-1, 2, -1};
  std::vector<int32_t> neword = {1, 2, 3}, newpos(3), permut = {3, 1, 2};
  int32_t bw, err = 0;
  int64_t prof;
  zek::GPSPRF(3, degree.data(), adj.rstart.data(), adj.connec.data(), neword.data(), newpos.data(), permut.data(),
              bw, prof, err);
  EXPECT_EQ(err, 71);
  EXPECT_EQ(permut, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(degree, adj.degree);
  // The call before restored the degrees, so the marks have to be set again.
  degree = {-1, 2, -1};
  zek::GPSBW(3, degree.data(), adj.rstart.data(), adj.connec.data(), neword.data(), newpos.data(), permut.data(),
             bw, prof, err);
  EXPECT_EQ(err, 70);
}

TEST(GPSORD, StableInsertionSorts) {
  int32_t err = 0;
  std::vector<int32_t> key = {3, 1, 3, 2}, data = {10, 20, 30, 40};
  zek::GPSSRT(4, key.data(), data.data(), err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(key, (std::vector<int32_t>{3, 3, 2, 1}));
  // Equal keys keep their order: the two 3s bring 10 before 30.
  EXPECT_EQ(data, (std::vector<int32_t>{10, 30, 40, 20}));
  std::vector<int32_t> k1 = {1, 5, 5, 2};
  zek::GPSSR1(4, k1.data(), err);
  EXPECT_EQ(k1, (std::vector<int32_t>{5, 5, 2, 1}));
  // Nodes 1..5 with degrees 2, -3 (marked), 2, 1, 3.
  const std::vector<int32_t> degree = {2, -3, 2, 1, 3};
  std::vector<int32_t> list = {1, 2, 3, 4, 5};
  zek::GPSSDD(5, list.data(), degree.data(), err);
  // Ordering goes by magnitude, so marked node 2 ties with node 5 at degree 3 and stays ahead of
  // it, as node 1 stays ahead of node 3 at degree 2.
  EXPECT_EQ(list, (std::vector<int32_t>{4, 1, 3, 2, 5}));
  list = {1, 2, 3, 4, 5};
  zek::GPSSDG(5, list.data(), degree.data(), err);
  EXPECT_EQ(list, (std::vector<int32_t>{2, 5, 1, 3, 4}));
  std::vector<int32_t> one = {7};
  zek::GPSSR1(1, one.data(), err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(one[0], 7);
  zek::GPSSRT(0, key.data(), data.data(), err);
  EXPECT_EQ(err, 1);
  zek::GPSSDD(0, list.data(), degree.data(), err);
  EXPECT_EQ(err, 1);
}

}  // namespace
