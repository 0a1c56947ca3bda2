// Test graphs and measures for the renumbering tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace renumtest {

// Undirected graph on nodes 1..n as a list of pairs.
struct Graph {
  int32_t n = 0;
  std::vector<std::pair<int32_t, int32_t>> e;
};

// Grid of nx x ny nodes numbered row by row (x fastest) coupled like a mesh
// of quadrilaterals: every two corners of a cell are neighbours.
inline Graph quad_mesh(int32_t nx, int32_t ny) {
  Graph g;
  g.n = nx * ny;
  auto id = [&](int32_t i, int32_t j) { return j * nx + i + 1; };
  for (int32_t j = 0; j + 1 < ny; ++j)
    for (int32_t i = 0; i + 1 < nx; ++i) {
      const int32_t c[4] = {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
      for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) g.e.emplace_back(c[a], c[b]);
    }
  return g;
}

// The same graph with node i called p[i-1].
inline Graph relabel(const Graph& g, const std::vector<int32_t>& p) {
  Graph h;
  h.n = g.n;
  for (auto [a, b] : g.e) h.e.emplace_back(p[a - 1], p[b - 1]);
  return h;
}

inline std::vector<int32_t> shuffled(int32_t n, unsigned seed) {
  std::vector<int32_t> p(n);
  std::iota(p.begin(), p.end(), 1);
  std::mt19937 rng(seed);
  std::shuffle(p.begin(), p.end(), rng);
  return p;
}

// A path through the nodes 1..n in random order.
inline Graph scrambled_path(int32_t n, unsigned seed) {
  Graph g;
  g.n = n;
  auto p = shuffled(n, seed);
  for (int32_t k = 0; k + 1 < n; ++k) g.e.emplace_back(p[k], p[k + 1]);
  return g;
}

// The distinct edges (a < b), sorted: what the edge list record holds.
inline std::vector<std::pair<int32_t, int32_t>> edge_list(const Graph& g) {
  std::vector<std::pair<int32_t, int32_t>> v;
  for (auto [a, b] : g.e)
    if (a != b && a > 0 && b > 0) v.emplace_back(std::min(a, b), std::max(a, b));
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Adjacency in the form of the reordering's arguments (1-based, lists in
// increasing node order).
struct Adjacency {
  std::vector<int32_t> degree, rstart, connec;
};
inline Adjacency adjacency(const Graph& g) {
  auto el = edge_list(g);
  std::vector<std::vector<int32_t>> nb(g.n + 1);
  for (auto [a, b] : el) {
    nb[a].push_back(b);
    nb[b].push_back(a);
  }
  Adjacency r;
  int32_t s = 1;
  for (int32_t i = 1; i <= g.n; ++i) {
    std::sort(nb[i].begin(), nb[i].end());
    r.degree.push_back(static_cast<int32_t>(nb[i].size()));
    r.rstart.push_back(s);
    s += static_cast<int32_t>(nb[i].size());
    r.connec.insert(r.connec.end(), nb[i].begin(), nb[i].end());
  }
  r.connec.push_back(0);
  return r;
}

// pos[i-1]: position of node i.  Row width of i: largest pos(i) - pos(j).
inline int64_t profile(const Graph& g, const std::vector<int32_t>& pos) {
  std::vector<int64_t> w(g.n + 1, 0);
  for (auto [a, b] : edge_list(g)) {
    const int64_t d = int64_t{pos[a - 1]} - pos[b - 1];
    if (d > 0) w[a] = std::max(w[a], d);
    if (d < 0) w[b] = std::max(w[b], -d);
  }
  return std::accumulate(w.begin(), w.end(), int64_t{0});
}
inline int64_t bandwidth(const Graph& g, const std::vector<int32_t>& pos) {
  int64_t bw = 0;
  for (auto [a, b] : edge_list(g)) bw = std::max<int64_t>(bw, std::abs(int64_t{pos[a - 1]} - pos[b - 1]));
  return bw;
}
inline std::vector<int32_t> identity(int32_t n) {
  std::vector<int32_t> p(n);
  std::iota(p.begin(), p.end(), 1);
  return p;
}
inline bool is_permutation(const std::vector<int32_t>& p) {
  std::vector<int32_t> s(p);
  std::sort(s.begin(), s.end());
  return s == identity(static_cast<int32_t>(p.size()));
}
// Positions from an order (order[k-1] = node numbered k) and back.
inline std::vector<int32_t> invert(const std::vector<int32_t>& p) {
  std::vector<int32_t> q(p.size());
  for (size_t i = 0; i < p.size(); ++i) q[p[i] - 1] = static_cast<int32_t>(i + 1);
  return q;
}

}  // namespace renumtest
