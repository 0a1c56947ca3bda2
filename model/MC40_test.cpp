#include "model/MC40.h"
#include "model/renum_testgraphs.h"

#include <gtest/gtest.h>


using namespace renumtest;

namespace {

struct Result {
  std::vector<int32_t> perm;
  int64_t profil[2] = {-1, -1};
  int32_t flag = -99;
};

// Entries as (row, column) pairs in the caller's order.
Result order(int32_t n, const std::vector<std::pair<int32_t, int32_t>>& entries) {
  const int32_t ne = static_cast<int32_t>(entries.size());
  std::vector<int32_t> irn(2 * ne + 1, -3), jcn(ne + 1), icptr(n + 1), iw(3 * n + 2 + 1, -7);
  for (int32_t k = 0; k < ne; ++k) {
    irn[k] = entries[k].first;
    jcn[k] = entries[k].second;
  }
  Result r;
  r.perm.assign(n, 0);
  zek::MC40(1, n, ne, irn.data(), jcn.data(), icptr.data(), r.perm.data(), iw.data(), r.profil, r.flag);
  EXPECT_EQ(iw.back(), -7) << "work space overrun";
  EXPECT_EQ(irn.back(), -3) << "row space overrun";
  return r;
}

// The strictly lower triangle of a graph, as the renumbering hands it over.
std::vector<std::pair<int32_t, int32_t>> lower(const Graph& g) {
  std::vector<std::pair<int32_t, int32_t>> v;
  for (auto [a, b] : edge_list(g)) v.emplace_back(b, a);
  return v;
}

TEST(MC40, RectangularMeshProfileNearRowWise) {
  for (auto [nx, ny] : {std::pair{8, 30}, std::pair{20, 20}}) {
    Graph m = quad_mesh(nx, ny);
    const int64_t rowwise = profile(m, identity(m.n));
    Graph h = relabel(m, shuffled(m.n, 21));
    Result r = order(h.n, lower(h));
    ASSERT_EQ(r.flag, 0);
    ASSERT_TRUE(is_permutation(r.perm));
    const int64_t p = profile(h, r.perm);
    EXPECT_EQ(r.profil[0], profile(h, identity(h.n)));
    EXPECT_EQ(r.profil[1], p);
    EXPECT_LT(p, r.profil[0]);
    EXPECT_LE(p, rowwise * 115 / 100) << nx << " x " << ny << ": " << p << " against row-wise " << rowwise;
  }
}

// Eight-node bricks couple every grid of a cell, so the front is wide and
// each step raises many priorities in it.
Graph brick_mesh(int32_t nx, int32_t ny, int32_t nz) {
  Graph g;
  g.n = nx * ny * nz;
  auto id = [&](int32_t i, int32_t j, int32_t k) { return (k * ny + j) * nx + i + 1; };
  for (int32_t k = 0; k + 1 < nz; ++k)
    for (int32_t j = 0; j + 1 < ny; ++j)
      for (int32_t i = 0; i + 1 < nx; ++i) {
        int32_t c[8], m = 0;
        for (int32_t dk = 0; dk < 2; ++dk)
          for (int32_t dj = 0; dj < 2; ++dj)
            for (int32_t di = 0; di < 2; ++di) c[m++] = id(i + di, j + dj, k + dk);
        for (int a = 0; a < 8; ++a)
          for (int b = a + 1; b < 8; ++b) g.e.emplace_back(c[a], c[b]);
      }
  return g;
}

TEST(MC40, BrickMeshProfileNearLayerWise) {
  Graph m = brick_mesh(11, 11, 11);
  const int64_t layerwise = profile(m, identity(m.n));
  Graph h = relabel(m, shuffled(m.n, 5));
  Result r = order(h.n, lower(h));
  ASSERT_EQ(r.flag, 0);
  ASSERT_TRUE(is_permutation(r.perm));
  const int64_t p = profile(h, r.perm);
  EXPECT_EQ(r.profil[1], p);
  EXPECT_LE(p, layerwise * 110 / 100) << p << " against layer-wise " << layerwise;
}

TEST(MC40, ScrambledPathNumberedEndToEnd) {
  const int32_t n = 40;
  Graph path;
  path.n = n;
  for (int32_t k = 1; k < n; ++k) path.e.emplace_back(k, k + 1);
  Graph h = relabel(path, shuffled(n, 9));
  Result r = order(h.n, lower(h));
  ASSERT_EQ(r.flag, 0);
  EXPECT_EQ(bandwidth(h, r.perm), 1);
  EXPECT_EQ(r.profil[1], n - 1);
}

TEST(MC40, ComponentsInTurnAfterTheIsolatedNodes) {
  // Isolated 1 and 7; a path 9-2-5-8 and a triangle 3-4-6, given in an
  // order whose profile a renumbering can shrink.
  Graph g;
  g.n = 9;
  g.e = {{9, 2}, {2, 5}, {5, 8}, {3, 4}, {4, 6}, {3, 6}};
  Result r = order(g.n, lower(g));
  ASSERT_EQ(r.flag, 0);
  ASSERT_TRUE(is_permutation(r.perm));
  EXPECT_EQ(r.perm[0], 1);
  EXPECT_EQ(r.perm[6], 2);
  // The path holds the lowest node of the two components: positions 3..6.
  for (int32_t v : {2, 5, 8, 9}) {
    EXPECT_GE(r.perm[v - 1], 3);
    EXPECT_LE(r.perm[v - 1], 6);
  }
  for (int32_t v : {3, 4, 6}) EXPECT_GE(r.perm[v - 1], 7);
  EXPECT_EQ(bandwidth(g, r.perm), 2);
  EXPECT_EQ(r.profil[1], profile(g, r.perm));
}

TEST(MC40, KeepsTheInputOrderWhenNothingShrinks) {
  // A path in its natural order has the least profile already.
  Graph g;
  g.n = 6;
  for (int32_t k = 1; k < 6; ++k) g.e.emplace_back(k, k + 1);
  Result r = order(g.n, lower(g));
  EXPECT_EQ(r.flag, 0);
  EXPECT_EQ(r.perm, identity(6));
  EXPECT_EQ(r.profil[0], 5);
  EXPECT_EQ(r.profil[1], 5);
  // No entries at all.
  Result e = order(4, {});
  EXPECT_EQ(e.flag, 0);
  EXPECT_EQ(e.perm, identity(4));
  EXPECT_EQ(e.profil[1], 0);
}

TEST(MC40, SameInputSameOrder) {
  Graph h = relabel(quad_mesh(12, 9), shuffled(108, 4));
  Result a = order(h.n, lower(h));
  Result b = order(h.n, lower(h));
  EXPECT_EQ(a.perm, b.perm);
  // Entries given in another order and orientation describe the same
  // pattern and give the same numbering.
  auto ent = lower(h);
  std::reverse(ent.begin(), ent.end());
  for (size_t k = 0; k < ent.size(); k += 2) std::swap(ent[k].first, ent[k].second);
  ent.push_back(ent.front());
  Result c = order(h.n, ent);
  EXPECT_EQ(c.flag, 0);
  EXPECT_EQ(c.perm, a.perm);
}

TEST(MC40, BadEntriesAndArguments) {
  // Diagonal and out-of-range entries are passed over with a warning.
  Result r = order(4, {{2, 1}, {3, 3}, {5, 1}, {0, 2}, {4, 2}});
  EXPECT_EQ(r.flag, 1);
  EXPECT_TRUE(is_permutation(r.perm));
  std::vector<int32_t> irn(4), jcn(2), icptr(4), iw(11), perm(3, 9);
  int64_t prof[2];
  int32_t flag = 0;
  zek::MC40(2, 3, 2, irn.data(), jcn.data(), icptr.data(), perm.data(), iw.data(), prof, flag);
  EXPECT_LT(flag, 0);
  EXPECT_EQ(perm, identity(3));
  zek::MC40(1, 3, -1, irn.data(), jcn.data(), icptr.data(), perm.data(), iw.data(), prof, flag);
  EXPECT_LT(flag, 0);
  EXPECT_EQ(perm, identity(3));
  zek::MC40(1, 0, 0, irn.data(), jcn.data(), icptr.data(), perm.data(), iw.data(), prof, flag);
  EXPECT_LT(flag, 0);
}

}  // namespace
