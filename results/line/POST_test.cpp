// The panel post-processing in pieces: the split of a corner force into
// edge forces, the panel edge index, the line-element frame (edge records
// used once, either direction, the BAR value sets) and its refusal of a
// zero grid distance.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/line/POST.h"
#include "results/line/POST2D.h"
#include "results/line/POSTBEAM.h"
#include "results/line/POSTPAT.h"
#include "results/line/POSTROD.h"
#include "tests/support/setup_fixture.h"
#include "tests/support/zektest.h"

using namespace zek;

namespace {

TEST(PostCorner, SplitsTheCornerForceAlongItsTwoEdges) {
  // Corners of the flat panel (0,0), (a,0), (a,b), (0,b) under a uniform
  // shear flow q: the corner forces (-qa/2, -qb/2), (-qa/2, qb/2),
  // (qa/2, qb/2), (qa/2, -qb/2) give FA of the edge leaving the corner and
  // FB of the edge arriving there.
  const double a = 100.0, b = 50.0, q = 20.0;
  struct Case {
    const char* what;
    double F[3], E1[3], E2[3];
    bool sound;
    double fa, fb;
  };
  const Case cases[] = {
      {"corner 1", {-q * a / 2, -q * b / 2, 0}, {-1, 0, 0}, {0, -1, 0}, true, -q * a / 2, q * b / 2},
      {"corner 2", {-q * a / 2, q * b / 2, 0}, {0, -1, 0}, {1, 0, 0}, true, q * b / 2, -q * a / 2},
      {"corner 3", {q * a / 2, q * b / 2, 0}, {1, 0, 0}, {0, 1, 0}, true, -q * a / 2, q * b / 2},
      {"corner 4", {q * a / 2, -q * b / 2, 0}, {0, 1, 0}, {-1, 0, 0}, true, q * b / 2, -q * a / 2},
      // Only the part in the corner's plane is split.
      {"normal part", {-q * a / 2, -q * b / 2, 777.0}, {-1, 0, 0}, {0, -1, 0}, true, -q * a / 2, q * b / 2},
      {"normal force", {0, 0, 500.0}, {-1, 0, 0}, {0, -1, 0}, true, 0.0, 0.0},
      // A skew corner (60 degrees): F = 3 e1 + 2 e2 exactly.
      {"skew", {3 + 2 * 0.5, 2 * std::sqrt(3.0) / 2, 0}, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2, 0}, true, -3.0, 2.0},
      {"edges in line", {10, 5, 0}, {1, 0, 0}, {-1, 0, 0}, false, 0.0, 0.0},
      {"edge of no length", {10, 5, 0}, {0, 0, 0}, {0, 1, 0}, false, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double fa = 1.0, fb = 1.0;
    EXPECT_EQ(split_corner_force(c.F, c.E1, c.E2, fa, fb), c.sound);
    EXPECT_NEAR(fa, c.fa, 1e-9 * q * a);
    EXPECT_NEAR(fb, c.fb, 1e-9 * q * a);
  }
}

TEST(PostEdges, IndexFindsTheRecordsOfAGridPairInRecordOrder) {
  // Records 1..6: (1,2) (2,3) (2,1) (5,6) (1,2) (3,4).
  const int32_t iedge[12] = {1, 2, 2, 3, 2, 1, 5, 6, 1, 2, 3, 4};
  int32_t order[6];
  index_panel_edges(iedge, 6, order);
  const PanelEdges e{iedge, order, 6};
  struct Case {
    int32_t a, b;
    std::vector<int32_t> want;
  };
  const Case cases[] = {{1, 2, {1, 3, 5}}, {2, 1, {1, 3, 5}}, {3, 4, {6}}, {4, 3, {6}}, {1, 3, {}}, {9, 9, {}}};
  for (const Case& c : cases) {
    const auto [lo, hi] = e.on(c.a, c.b);
    EXPECT_EQ(std::vector<int32_t>(lo, hi), c.want) << c.a << "-" << c.b;
  }
  const PanelEdges none{iedge, order, 0};
  const auto [lo, hi] = none.on(1, 2);
  EXPECT_EQ(lo, hi);
}

TEST(PostOutput, ComponentLinksGoToTheMiddleOfEachTriple) {
  // The stresses (6, 7, 8) and the seven (A, mean, B) force triples of
  // each set; Q (4) and V2B (23) are single values.
  std::vector<int> linked;
  for (int k = 1; k <= 40; ++k)
    if (post_column_links(k)) linked.push_back(k);
  EXPECT_EQ(linked, (std::vector<int>{7, 10, 13, 16, 19, 22, 26, 29, 32, 35, 38}));
  auto word = [](int k) {
    const std::string t = post_column_title(k);
    return t.substr(0, t.find(' '));
  };
  auto set = [](int k) { return post_column_title(k).substr(post_column_title(k).size() - 3); };
  for (int k : linked) {
    EXPECT_EQ(word(k - 1), word(k) + "A") << k;
    EXPECT_EQ(word(k + 1), word(k) + "B") << k;
    EXPECT_EQ(set(k - 1), set(k)) << k;
    EXPECT_EQ(set(k + 1), set(k)) << k;
  }
}

// One group of line elements on hand-made ZEK021.BIN and ZEK022.BIN
// records, one load case, every POSTREC column filed.
class PostFrame : public setuptest::SetupRun {
 protected:
  void SetUp() override {
    setuptest::SetupRun::SetUp();
    CTL.SOL = 1;
    MOD.LCASES = 1;
    REQ.POSTOUT[16] = 40;
  }
  // Element rows of type T, the edge records (grids a, b, FA, FB).
  void files(int type, int nel, const std::vector<std::array<double, 4>>& edges) {
    MOD.NTOT = nel;
    std::vector<int32_t> ielem(10 * nel, 0);
    for (int e = 1; e <= nel; ++e) element_word(ielem.data(), e, IE_TYPE) = type;
    create_end_force_file(ielem.data(), nel, 1);
    create_edge_flow_file(1);
    MOD.NEDGE2 = 0;
    iedge.clear();
    for (const auto& e : edges) {
      iedge.push_back(static_cast<int32_t>(e[0]));
      iedge.push_back(static_cast<int32_t>(e[1]));
      const double fab[2] = {e[2], e[3]};
      write_edge_flow_record(++MOD.NEDGE2, fab, 1);
    }
    order.resize(edges.size() + 1);
    index_panel_edges(iedge.data(), MOD.NEDGE2, order.data());
    if (UISOPEN(UNIT_POSTR)) UCLOSE(UNIT_POSTR, true);
    UOPENX(UNIT_POSTR, scratch_name(UNIT_POSTR), UKind::SEQ, UStat::NEW);
  }
  // Runs ROUTINE on the group; the POSTREC columns of each element.
  std::vector<std::vector<double>> run(void (*routine)(const LinePostCall&), int nel) {
    std::vector<double> endfw(36), qedge(2), qbal(1), qmax(1), pcol(40);
    int32_t lcid = 1, ndone = 0;
    const LinePostCall c{nullptr,     nullptr,     nullptr,    PanelEdges{iedge.data(), order.data(), MOD.NEDGE2},
                         &lcid,       endfw.data(), qedge.data(), qbal.data(), qmax.data(), pcol.data(), 1, nel, ndone};
    routine(c);
    EXPECT_EQ(ndone, nel);
    UREWIND(UNIT_POSTR);
    std::vector<std::vector<double>> out;
    int32_t eid;
    int nc;
    double v[40];
    while (read_post_record(eid, nc, v, 1) == 1) out.emplace_back(v, v + nc);
    return out;
  }
  std::vector<double> edge(int r) {
    double fab[2] = {-1, -1};
    EXPECT_TRUE(read_edge_flow_record(r, fab, 1));
    return {fab[0], fab[1]};
  }
  std::vector<int32_t> iedge, order;
};

TEST_F(PostFrame, RodTakesEachEdgeOnItsGridsOnceInEitherDirection) {
  // Two rods on grids 1-2 (P = 100, L = 10), edges: 1-2 (FA 10, FB 30),
  // 2-1 (FA 5, FB 7), 2-3 (untouched).  The second rod finds zeros.
  files(1, 2, {{1, 2, 10, 30}, {2, 1, 5, 7}, {2, 3, 11, 13}});
  const double f[2] = {-100.0, 100.0}, sec[3] = {10.0, 10.0, 4.0};
  write_end_force_record(1, 2, f, 1, 1, 2, 71, sec);
  write_end_force_record(2, 2, f, 1, 2, 1, 72, sec);
  const auto cols = run(POSTROD, 2);
  ASSERT_EQ(cols.size(), 2u);
  // END-A: 100 - 10 - (-7); END-B: 100 + 30 + (-5).
  const double pa = 97.0, pb = 125.0;
  const std::vector<double> want1 = {4.0, 10.0, 10.0, (pa - pb) / 10, 4.0, pa / 4, (pa + pb) / 8, pb / 4,
                                     pa,  (pa + pb) / 2, pb};
  for (size_t k = 0; k < want1.size(); ++k) EXPECT_NEAR(cols[0][k], want1[k], 1e-12) << k;
  for (int k = 12; k <= 24; ++k) EXPECT_EQ(cols[0][k - 1], 0.0) << k;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(cols[0][24 + k], cols[0][8 + k]) << k;
  EXPECT_EQ(cols[1][3], 0.0);  // DELTA
  EXPECT_EQ(cols[1][4], 0.0);  // |MAX|
  EXPECT_EQ(cols[1][8], 100.0);
  EXPECT_EQ(cols[1][10], 100.0);
  EXPECT_EQ(edge(1), (std::vector<double>{0, 0}));
  EXPECT_EQ(edge(2), (std::vector<double>{0, 0}));
  EXPECT_EQ(edge(3), (std::vector<double>{11, 13}));
}

TEST_F(PostFrame, BarKeepsTheGridAndTheEndSet) {
  // TPOST = 2 I: set E is twice set G; the means come from the end values
  // before the panel edge adds FA 10, FB 30 to the axial forces.
  files(11, 1, {{1, 2, 10, 30}});
  double f[12] = {-100, -1, -2, -3, 4, -5, 100, 1, 2, 3, -4, 5};
  double tpost[144] = {};
  for (int i = 0; i < 12; ++i) tpost[13 * i] = 2.0;
  const double sec[3] = {8.0, 10.0, 5.0};
  write_end_force_record(1, 12, f, 1, 1, 2, 81, sec, tpost);
  for (int opt4 : {1, 2}) {
    SCOPED_TRACE(opt4);
    CTL.POSTOPT[4] = opt4;
    if (opt4 == 2) files(11, 1, {{1, 2, 10, 30}}), write_end_force_record(1, 12, f, 1, 1, 2, 81, sec, tpost);
    const auto cols = run(POSTBAR, 1);
    ASSERT_EQ(cols.size(), 1u);
    const std::vector<double>& c = cols[0];
    // G: PA = 100 - 10, PB = 100 + 30; P the mean before the edge: 100.
    const double g[16] = {90, 100, 130, 5, 5, 5, 1, 1, 1, 4, 4, 4, 2, 2, 2, 3};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(c[8 + k], g[k], 1e-12) << k + 9;
    // E: the end values with the edge, times TPOST; its means from the
    // end values without the edge, times TPOST.
    const double e[16] = {180, 200, 260, 10, 10, 10, 2, 2, 2, 8, 8, 8, 4, 4, 4, 6};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(c[24 + k], e[k], 1e-12) << k + 25;
    EXPECT_NEAR(c[3], (90.0 - 130.0) / 10.0, 1e-12);  // DELTA from set G
    EXPECT_NEAR(c[4], 4.0, 1e-12);
    EXPECT_NEAR(c[5], 180.0 / 5, 1e-12);  // stresses from set E
    EXPECT_NEAR(c[6], 200.0 / 5, 1e-12);
    EXPECT_NEAR(c[1], 10.0, 0.0);
    EXPECT_NEAR(c[2], 8.0, 0.0);
  }
}

TEST_F(PostFrame, BeamMeansIncludeThePanelEdge) {
  files(2, 1, {{2, 1, 10, 30}});
  const double f[12] = {-100, -1, -2, -3, 4, -5, 100, 1, 2, 3, -4, 5};
  const double sec[3] = {10.0, 10.0, 5.0};
  write_end_force_record(1, 12, f, 1, 1, 2, 91, sec);
  const auto cols = run(POSTBEAM, 1);
  ASSERT_EQ(cols.size(), 1u);
  // Edge stored 2-1: -FB to END-A, -FA to END-B.
  const double pa = 100 + 30, pb = 100 - 10;
  const double g[16] = {pa, (pa + pb) / 2, pb, 5, 5, 5, 1, 1, 1, 4, 4, 4, 2, 2, 2, 3};
  for (int k = 0; k < 16; ++k) {
    EXPECT_NEAR(cols[0][8 + k], g[k], 1e-12) << k + 9;
    EXPECT_EQ(cols[0][24 + k], cols[0][8 + k]) << k + 25;
  }
  EXPECT_NEAR(cols[0][3], (pa - pb) / 10, 1e-12);
}

TEST_F(PostFrame, ZeroGridDistanceIsAnInputError) {
  files(1, 1, {{1, 1, 10, 30}});
  const double f[2] = {-100.0, 100.0}, sec[3] = {0.0, 0.0, 4.0};
  write_end_force_record(1, 2, f, 1, 1, 1, 55, sec);
  int status = -1;
  try {
    run(POSTROD, 1);
  } catch (const RunEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, EXIT_ERROR);
  EXPECT_TRUE(zektest::has_line(zektest::shown(read("SETUP.REZ")),
                                "ERROR : Zero grid distance of element :      55 in the panel post-processing"));
}

}  // namespace
