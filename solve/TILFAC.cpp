// The skyline's U'DU factorisation over square tiles, right-looking.
//
// Tiles of b columns: the interior equations 1..ieq-1 cut into tile
// columns from 1, the interface ieq..neq into tile columns from ieq, the
// last of each possibly partial (its slots past the range are dummies:
// unit diagonal, zero terms, never seen by the caller).  Each tile
// column's columns are taken tallest first ("rank" order: by the tile row
// of their top, ties in equation order); an off-diagonal tile (I,J) holds
// only the columns of J that reach tile row I, row-major in the two rank
// orders with rows padded to 8, so an update from step k falls on a
// leading corner and the tile is the row operand of the 6 x 8 product as
// it stands.  Filling each tile to its tallest column would cost several
// times the work on a frame's skyline.  Diagonal tiles are b x b
// column-major in equation order, U above the diagonal, D on it; the part
// below is work space.
//
// Tasks: the copies in and out (one per piece of a chunk in a tile
// column), the caller's in-order hooks as chains, FACT(k) on the diagonal
// tile, SOLVE(k,J) on the tiles right of it and the updates
// U(k,I)' D U(k,J) of the tiles below step k.  Every tile takes its
// updates as a chain in increasing k, so the bits never depend on the
// schedule.
#include "solve/TILFAC.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <queue>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "common/THREADS.h"
#include "solve/SKYKER.h"

namespace zek {
namespace {

constexpr int largest_tile = 192;

// A zero pivot divides nothing and counts as one in the products.
inline double pivot_scale(double d) { return d == 0.0 ? 1.0 : d; }

struct FreeDel {
  void operator()(double* p) const { std::free(p); }
};

// ---- the tiles ---------------------------------------------------------------

struct Tiles {
  int b = 0;
  int32_t neq = 0, ieq = 1;
  int32_t nbi = 0, nb = 0;     // interior tile columns, all tile columns
  const int32_t* maxa = nullptr;
  std::vector<int32_t> i0;     // top tile row of each tile column
  std::vector<int32_t> tb;     // top tile row of each slot (nb*b)
  std::vector<int32_t> order;  // slots of each tile column in rank order
  std::vector<int32_t> rank;   // and the rank of each slot
  std::vector<int64_t> first;  // index of tile (i0[J], J)
  std::vector<int32_t> ncol;   // columns of each tile
  std::vector<int64_t> off;    // word offset of each tile in its tile column
  std::vector<int64_t> colwords;
  int64_t ntiles = 0, words = 0;
  double* base = nullptr;      // the ring
  std::vector<int64_t> pos;    // each tile column's place in it

  size_t at(int32_t J, int c) const { return static_cast<size_t>(J) * b + c; }
  int64_t tile_index(int32_t I, int32_t J) const { return first[J] + (I - i0[J]); }
  int32_t cols(int32_t I, int32_t J) const { return ncol[tile_index(I, J)]; }
  int ld(int32_t I, int32_t J) const { return I == J ? b : (cols(I, J) + 7) / 8 * 8; }
  double* tile(int32_t I, int32_t J) const { return base + pos[J] + off[tile_index(I, J)]; }

  // First equation of tile column (or row) J and its count of equations.
  int32_t first_eq(int32_t J) const { return J < nbi ? J * b + 1 : ieq + (J - nbi) * b; }
  int32_t count(int32_t J) const {
    const int32_t f = first_eq(J);
    return std::min(b, (J < nbi ? ieq - 1 : neq) - f + 1);
  }
  int32_t block_of(int32_t r) const { return r < ieq ? (r - 1) / b : nbi + (r - ieq) / b; }
  int32_t top(int32_t j) const {
    const int32_t h = maxa[j - 1] - (j > 1 ? maxa[j - 2] : 0) - 1;
    return j - h;
  }

  Tiles(const TileProblem& p, int bsize) : b(bsize), neq(p.neq), ieq(p.ieq), maxa(p.maxa) {
    nbi = (ieq - 1 + b - 1) / b;
    nb = nbi + (neq - ieq + 1 + b - 1) / b;
    i0.assign(nb, 0);
    tb.assign(static_cast<size_t>(nb) * b, 0);
    order.assign(tb.size(), 0);
    rank.assign(tb.size(), 0);
    for (int32_t J = 0; J < nb; ++J) {
      const int32_t f = first_eq(J), n = count(J);
      int32_t m = J;
      for (int c = 0; c < b; ++c) {
        tb[at(J, c)] = c < n ? block_of(top(f + c)) : J;
        m = std::min(m, tb[at(J, c)]);
      }
      i0[J] = m;
      int32_t* o = order.data() + at(J, 0);
      for (int c = 0; c < b; ++c) o[c] = c;
      std::stable_sort(o, o + b, [&](int32_t x, int32_t y) { return tb[at(J, x)] < tb[at(J, y)]; });
      for (int r = 0; r < b; ++r) rank[at(J, o[r])] = r;
    }
    first.assign(nb, 0);
    for (int32_t J = 0; J < nb; ++J) {
      first[J] = ntiles;
      ntiles += J - i0[J] + 1;
    }
    ncol.assign(ntiles, 0);
    off.assign(ntiles, 0);
    colwords.assign(nb, 0);
    for (int32_t J = 0; J < nb; ++J) {
      int64_t w = 0;
      // The slots in rank order have their top tile rows in increasing order.
      const int32_t* o = order.data() + at(J, 0);
      int32_t n = 0;
      for (int32_t I = i0[J]; I <= J; ++I) {
        while (n < b && tb[at(J, o[n])] <= I) ++n;
        ncol[tile_index(I, J)] = n;
        off[tile_index(I, J)] = w;
        w += static_cast<int64_t>(ld(I, J)) * b;  // b a multiple of 8: 64-byte aligned tiles
      }
      colwords[J] = w;
      words += w;
    }
  }

  // Where row r (slot of block I) of column c (slot of block J) is kept.
  double& term(int32_t I, int32_t J, int r, int c) const {
    if (I == J) return tile(I, J)[r + static_cast<int64_t>(b) * c];
    return tile(I, J)[static_cast<int64_t>(rank[at(I, r)]) * ld(I, J) + rank[at(J, c)]];
  }
  double& diag(int32_t J, int c) const { return tile(J, J)[c + static_cast<int64_t>(b) * c]; }

  // Rows r0..r1 (equations) of slot s of tile column J in tile row I: the
  // column's own row j closes its range in the interior and the interface
  // alike.  False when it has none there.
  bool rows_in(int32_t I, int32_t J, int s, int32_t& r0, int32_t& r1) const {
    if (tb[at(J, s)] > I) return false;
    const int32_t j = first_eq(J) + s, fi = first_eq(I);
    r0 = std::max(top(j), fi);
    r1 = std::min(j, fi + count(I) - 1);
    return r0 <= r1;
  }
};

// ---- tasks ---------------------------------------------------------------------

enum Kind : uint8_t { FETCH, ALLOC, SCATTER, PREP, FACT, SOLVE, SYRK, GEMM, GATHER, FREE, FLUSH };

struct Task {
  Kind kind;
  int32_t I = 0, J = 0, k = 0;  // tile (I,J) and step k; chunk k of a copy, flush or fetch
  int32_t s0 = 0, s1 = 0;       // slots of a copy piece
  int64_t prio = 0;             // smaller runs first
};

// rank: 0 flush and free, 1 gathers (they free the ring), then by the step
// at which their tile is needed or final; mid and low tell apart tasks of
// one rank (an update: its step and tile column, so that the next update
// from the same left tile is found beside it).
int64_t make_prio(int64_t rank, int64_t mid, int64_t low) {
  constexpr int64_t top = (int64_t{1} << 20) - 1;
  return rank << 40 | std::min(mid, top) << 20 | std::min(low, top);
}
int64_t step_rank(int32_t step, int slot) { return 8 * (static_cast<int64_t>(step) + 1) + slot; }

struct Graph {
  std::vector<Task> t;
  std::vector<int32_t> alloc, prep, freed, fact;  // per tile column / step
  std::vector<char> one_piece;                    // a tile column copied in by one task
  std::vector<int32_t> left_users;                // per tile (k,I): the updates from step k with it on the left
  std::vector<std::pair<int32_t, int32_t>> edges;
  std::vector<int32_t> ndep, succ;  // each task's count of predecessors and successors succ[succ0[i]..)
  std::vector<int64_t> succ0;

  int32_t add(Kind kind, int64_t prio, int32_t I = 0, int32_t J = 0, int32_t k = 0) {
    if (t.size() >= static_cast<size_t>(INT32_MAX)) throw std::length_error("factor_in_tiles: too many tasks");
    Task x{kind, I, J, k, 0, 0, prio};
    t.push_back(std::move(x));
    return static_cast<int32_t>(t.size() - 1);
  }
  void edge(int32_t a, int32_t c) { edges.emplace_back(a, c); }
  // The edges as each task's successors.
  void link() {
    const size_t n = t.size();
    ndep.assign(n, 0);
    succ0.assign(n + 1, 0);
    for (const auto& [a, c] : edges) {
      ++succ0[a + 1];
      ++ndep[c];
    }
    for (size_t i = 0; i < n; ++i) succ0[i + 1] += succ0[i];
    succ.resize(edges.size());
    std::vector<int64_t> at(succ0.begin(), succ0.end() - 1);
    for (const auto& [a, c] : edges) succ[at[a]++] = c;
  }

  Graph(const Tiles& e, const TileProblem& p) {
    const int32_t nb = e.nb, nbi = e.nbi;
    // Room for every task and (a bound on) their edges at once: regrowing
    // copies them and takes fresh pages each time.
    int64_t tasks = 5 * static_cast<int64_t>(nb) + 4 * static_cast<int64_t>(p.nchunk) + e.ntiles;
    for (int32_t J = 0; J < nb; ++J)
      for (int32_t I = e.i0[J]; I <= J; ++I) tasks += std::max(0, std::min(I, nbi) - std::max(e.i0[I], e.i0[J]));
    t.reserve(static_cast<size_t>(tasks));
    edges.reserve(static_cast<size_t>(6 * tasks));
    alloc.resize(nb);
    prep.resize(nb);
    freed.resize(nb);
    fact.assign(nb, -1);
    for (int32_t J = 0; J < nb; ++J) {
      alloc[J] = add(ALLOC, make_prio(step_rank(e.i0[J], 1), 0, J), 0, J);
      prep[J] = add(PREP, make_prio(step_rank(e.i0[J], 3), 0, J), 0, J);
      freed[J] = add(FREE, make_prio(0, 1, J), 0, J);
      if (J > 0) {
        edge(alloc[J - 1], alloc[J]);  // the ring is taken in increasing J
        edge(prep[J - 1], prep[J]);
      }
    }
    // Per tile: its first update (they are consecutive, in increasing k
    // from kmin), the task that makes it final, and the first task that
    // changes it.
    std::vector<int32_t> upd0(e.ntiles), kmin(e.ntiles), fin(e.ntiles);
    left_users.assign(e.ntiles, 0);
    for (int32_t J = 0; J < nb; ++J)
      for (int32_t I = e.i0[J]; I <= J; ++I) {
        const int64_t ti = e.tile_index(I, J);
        kmin[ti] = std::max(e.i0[I], e.i0[J]);
        upd0[ti] = static_cast<int32_t>(t.size());
        const int32_t kend = std::min(I, nbi);  // the interface takes interior steps only
        int32_t last = prep[J];
        for (int32_t k = kmin[ti]; k < kend; ++k) {
          const int32_t id = add(I == J ? SYRK : GEMM, make_prio(step_rank(I, 6), k, J), I, J, k);
          ++left_users[e.tile_index(k, I)];
          edge(last, id);
          last = id;
        }
        if (I < nbi) {
          const int32_t id = add(I == J ? FACT : SOLVE, make_prio(step_rank(I, I == J ? 4 : 5), 0, J), I, J, I);
          edge(last, id);
          last = id;
          if (I == J) fact[I] = id;
        }
        fin[ti] = last;
      }
    for (int32_t k = 1; k < nbi; ++k) edge(fact[k - 1], fact[k]);  // the pivots in equation order
    auto upd = [&](int32_t I, int32_t J, int32_t k) {
      const int64_t ti = e.tile_index(I, J);
      return upd0[ti] + (k - kmin[ti]);
    };
    // last[k]: the last tile column whose top reaches tile row k.
    std::vector<int32_t> last(nb, 0);
    for (int32_t J = 0; J < nb; ++J)
      for (int32_t k = e.i0[J]; k <= J; ++k) last[k] = std::max(last[k], J);
    for (int32_t J = 0; J < nb; ++J)
      for (int32_t I = e.i0[J]; I <= J && I < nbi; ++I) {
        const int64_t ti = e.tile_index(I, J);
        if (I == J) {
          for (int32_t J2 = J + 1; J2 <= last[J]; ++J2)
            if (e.i0[J2] <= J) edge(fin[ti], fin[e.tile_index(J, J2)]);
        } else {
          const int32_t k = I;  // U(k,J) feeds the step-k updates of column J and of row J
          for (int32_t I2 = k + 1; I2 <= J; ++I2)
            if (e.i0[I2] <= k) edge(fin[ti], upd(I2, J, k));
          for (int32_t J2 = J + 1; J2 <= last[k]; ++J2)
            if (e.i0[J2] <= k) edge(fin[ti], upd(J, J2, k));
        }
      }
    // A tile column's place is free only once nothing reads it: the
    // updates that take their left operand or their pivots from it, the
    // solves by its diagonal tile.
    for (size_t id = 0; id < t.size(); ++id) {
      const Task& x = t[id];
      if (x.kind == SYRK || x.kind == GEMM) {
        edge(static_cast<int32_t>(id), freed[x.I]);
        if (x.k != x.I) edge(static_cast<int32_t>(id), freed[x.k]);
      } else if (x.kind == SOLVE) {
        edge(static_cast<int32_t>(id), freed[x.I]);
      }
    }
    // The copies: one piece per chunk and tile column they share.
    const int32_t nchunk = p.nchunk;
    std::vector<int32_t> fetch(nchunk), flush(nchunk);
    std::vector<std::vector<int32_t>> scat(nchunk), gath(nchunk);
    int32_t J = 0;
    for (int32_t m = 0; m < nchunk; ++m) {
      const int32_t lo = m > 0 ? p.chunk_last[m - 1] + 1 : 1, hi = p.chunk_last[m];
      int64_t need = step_rank(e.nb, 0);
      for (;;) {
        const int32_t f = e.first_eq(J), l = f + e.count(J) - 1;
        const int32_t a = std::max(lo, f), c = std::min(hi, l);
        if (a <= c) {
          const int32_t s = add(SCATTER, make_prio(step_rank(e.i0[J], 2), m, J), 0, J, m);
          t[s].s0 = a - f;
          t[s].s1 = c - f;
          const int32_t g = add(GATHER, make_prio(1, m, J), 0, J, m);
          t[g].s0 = a - f;
          t[g].s1 = c - f;
          scat[m].push_back(s);
          gath[m].push_back(g);
          need = std::min(need, step_rank(e.i0[J], 0));
        }
        if (l >= hi || J == nb - 1) break;
        ++J;
      }
      fetch[m] = add(FETCH, make_prio(need, m, 0), 0, 0, m);
      flush[m] = add(FLUSH, make_prio(0, 0, m), 0, 0, m);
    }
    std::vector<int32_t> pieces(nb, 0);
    for (int32_t m = 0; m < nchunk; ++m)
      for (int32_t s : scat[m]) ++pieces[t[s].J];
    one_piece.assign(nb, 0);
    for (int32_t j = 0; j < nb; ++j) one_piece[j] = pieces[j] == 1;
    for (int32_t m = 0; m < nchunk; ++m) {
      if (m > 0) {
        edge(fetch[m - 1], fetch[m]);
        edge(flush[m - 1], flush[m]);
        if (!p.chunks_in_memory) {
          for (int32_t s : scat[m - 1]) edge(s, fetch[m]);  // one buffer serves every fetch
          for (int32_t g : gath[m]) edge(flush[m - 1], g);
        }
      }
      for (int32_t s : scat[m]) {
        const int32_t j = t[s].J;
        edge(fetch[m], s);
        edge(alloc[j], s);
        edge(s, prep[j]);
      }
      for (int32_t g : gath[m]) {
        const int32_t j = t[g].J;
        for (int32_t I = e.i0[j]; I <= j; ++I) edge(fin[e.tile_index(I, j)], g);
        edge(g, freed[j]);
        edge(g, flush[m]);
      }
    }
  }

  // A topological order as one thread would run it, ready tasks taken by
  // rank.
  std::vector<int32_t> one_thread_order() const {
    std::vector<int32_t> nd(ndep), out;
    using Key = std::pair<int64_t, int32_t>;
    std::priority_queue<Key, std::vector<Key>, std::greater<Key>> q;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i)
      if (nd[i] == 0) q.emplace(t[i].prio, static_cast<int32_t>(i));
    while (!q.empty()) {
      const int32_t a = q.top().second;
      q.pop();
      out.push_back(a);
      for (int64_t i = succ0[a]; i < succ0[a + 1]; ++i)
        if (--nd[succ[i]] == 0) q.emplace(t[succ[i]].prio, succ[i]);
    }
    if (out.size() != t.size()) throw std::logic_error("factor_in_tiles: the task graph has a cycle");
    return out;
  }
};

// The ring's plan.  Tile column J is placed when it is first copied into
// and released once every gather of its columns is done, the oldest
// first (FIFO).  Placing along the one-thread order gives deterministic
// places and the least window that order needs; where J's place overlaps
// that of an earlier J', the copy of J waits for the release of J'.
// Every such wait points forward in that order, so the order stays a
// topological order of the graph with the waits: the graph is acyclic, and
// a ready-queue run on any count of threads always has a task to take
// until all are done (no deadlock).  Returns false when window w is too
// small for that order.
bool place_ring(const Tiles& e, const Graph& g, const std::vector<int32_t>& seq, int64_t w,
                std::vector<int64_t>& pos) {
  pos.assign(e.nb, -1);
  std::vector<char> released(e.nb, 0);
  std::deque<int32_t> live;  // placed and not yet passed by the tail, oldest first
  int64_t head = 0;
  for (int32_t id : seq) {
    const Task& x = g.t[id];
    if (x.kind == FREE) {
      released[x.J] = 1;
      continue;
    }
    if (x.kind != ALLOC) continue;
    while (!live.empty() && released[live.front()]) live.pop_front();
    const int64_t s = e.colwords[x.J];
    int64_t p = -1;
    if (live.empty()) {
      if (s <= w) p = 0;
    } else {
      const int64_t tail = pos[live.front()];
      if (head > tail) {  // free: [head, w) and [0, tail)
        if (head + s <= w) p = head;
        else if (s <= tail) p = 0;
      } else if (head + s <= tail) {  // wrapped: free [head, tail); head == tail is full
        p = head;
      }
    }
    if (p < 0) return false;
    pos[x.J] = p;
    head = p + s;
    live.push_back(x.J);
  }
  return true;
}

// The most tile words held at once along seq: no window is smaller.
int64_t live_peak(const Tiles& e, const Graph& g, const std::vector<int32_t>& seq) {
  int64_t live = 0, peak = 0;
  for (int32_t id : seq) {
    const Task& x = g.t[id];
    if (x.kind == ALLOC) peak = std::max(peak, live += e.colwords[x.J]);
    else if (x.kind == FREE) live -= e.colwords[x.J];
  }
  return peak;
}

// ---- the run -----------------------------------------------------------------

inline void cpu_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// A short spinning lock (the ready queue, the pack pool).  It is held for
// a few set operations, far less than a sleep and a wake-up through the
// kernel: waiters spin, and yield only once the holder seems to have lost
// its processor.
class QueueLock {
 public:
  void lock() {
    int spins = 0;
    while (held_.exchange(true, std::memory_order_acquire))
      while (held_.load(std::memory_order_relaxed)) {
        if (++spins < 1000)
          cpu_pause();
        else
          std::this_thread::yield();
      }
  }
  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};

int64_t next_run() {
  static std::atomic<int64_t> n{0};
  return ++n;
}

struct Run {
  const Tiles& e;
  const Graph& g;
  const TileProblem& p;
  TileHooks& h;
  const int64_t run = next_run();  // tells one factorisation's packed tiles from another's
  std::vector<std::atomic<int32_t>> ndep;
  std::pmr::unsynchronized_pool_resource nodes;  // the queue's nodes, reused: no allocation per task
  std::pmr::set<std::pair<int64_t, int32_t>> q{&nodes};  // ready tasks by rank
  QueueLock ql;                   // q, done, refused and error
  std::atomic<uint32_t> bell{0};  // rung under ql when tasks are queued or the run ends
  std::atomic<int32_t> asleep{0};
  int64_t done = 0;
  std::atomic<bool> stop{false};
  const bool same_tile_first = threads() > 1;  // see pick
  bool refused = false;      // a pivot hook said no
  std::exception_ptr error;  // the first throw of any thread
  std::mutex hook_mu;        // prepare and pivot one at a time, and none after a stop

  Run(const Tiles& e_, const Graph& g_, const TileProblem& p_, TileHooks& h_)
      : e(e_), g(g_), p(p_), h(h_), ndep(g_.t.size()) {
    // One thread has nobody to share packed rows with.
    if (threads() > 1) {
      shared = std::vector<SharedRows>(e.ntiles);
      for (int64_t t = 0; t < e.ntiles; ++t) shared[t].left.store(g.left_users[t], std::memory_order_relaxed);
      pool_most = 4 * static_cast<size_t>(threads());
      // Room taken now: a buffer is never lost to a list that cannot grow.
      pool.reserve(pool_most);
      spare.reserve(pool_most);
    }
    for (size_t i = 0; i < g.t.size(); ++i) {
      ndep[i].store(g.ndep[i], std::memory_order_relaxed);
      if (g.ndep[i] == 0) q.emplace(g.t[i].prio, static_cast<int32_t>(i));
    }
  }

  double pivot_of(int32_t k, int s) const { return e.diag(k, s); }

  // ---- copies ----

  // A tile column's words zero but the dummies' unit diagonals.  Where
  // one piece fills the whole tile column, each tile that it does not
  // write whole is cleared as it is filled, while it is in the cache.
  void clear_tile(int32_t I, int32_t J) const {
    std::memset(e.tile(I, J), 0, static_cast<size_t>(e.ld(I, J)) * e.b * 8);
    if (I == J)
      for (int c = e.count(J); c < e.b; ++c) e.diag(J, c) = 1.0;
  }
  // Off-diagonal tile (I,J) filled term by term by the one piece of its
  // tile column: every column of J starts above tile row I, and neither
  // has dummies.
  bool filled_whole(int32_t I, int32_t J) const {
    const int b = e.b;
    return I < J && I > e.i0[J] && e.cols(I - 1, J) == b && e.count(I) == b && e.count(J) == b;
  }
  void alloc(int32_t J) {
    if (!g.one_piece[J])
      for (int32_t I = e.i0[J]; I <= J; ++I) clear_tile(I, J);
  }

  // Piece x's columns between the caller's words (col[s - s0], top row
  // first) and the tiles, tile by tile so that each stays in the cache
  // while it is filled or read.  In an off-diagonal tile, eight columns of
  // consecutive rank move through registers on the rows all of them hold
  // there (every one runs to the tile row's end), the rest term by term.
  template <bool in, class Ptr, class AtTile>
  void move_piece(const Task& x, const Ptr* col, AtTile at_tile) const {
    const int32_t J = x.J, fj = e.first_eq(J);
    const int32_t* ordj = e.order.data() + e.at(J, 0);
    auto in_piece = [&](int s) { return s >= x.s0 && s <= x.s1; };
    for (int32_t I = e.i0[J]; I <= J; ++I) {
      at_tile(I);
      const int32_t fi = e.first_eq(I), li = fi + e.count(I) - 1;
      const int64_t ld = e.ld(I, J);
      double* const tile = e.tile(I, J);
      // Slot s's rows r0..r1 one term at a time (a diagonal tile's are
      // contiguous).
      auto one = [&](int s, int32_t r0, int32_t r1) {
        if (r0 > r1) return;
        const Ptr c = col[s - x.s0] + (r0 - e.top(fj + s));
        const int rs = r0 - fi;
        const int32_t n = r1 - r0 + 1;
        if (I == J) {
          double* t = &e.term(I, I, rs, s);
          if constexpr (in)
            std::memcpy(t, c, static_cast<size_t>(n) * 8);
          else
            std::memcpy(c, t, static_cast<size_t>(n) * 8);
          return;
        }
        double* t = tile + e.rank[e.at(J, s)];
        const int32_t* rk = e.rank.data() + e.at(I, rs);
        for (int32_t r = 0; r < n; ++r) {
          if constexpr (in)
            t[rk[r] * ld] = c[r];
          else
            c[r] = t[rk[r] * ld];
        }
      };
      if (I == J) {
        for (int s = x.s0; s <= x.s1; ++s) {
          int32_t r0, r1;
          if (e.rows_in(I, J, s, r0, r1)) one(s, r0, r1);
        }
        continue;
      }
      const int nc = e.cols(I, J);
      int cr = 0;
      for (; cr + 8 <= nc; cr += 8) {
        const int32_t* sl = ordj + cr;
        bool whole = true;
        int32_t common = fi;  // the first row all eight hold
        for (int c = 0; c < 8 && whole; ++c) {
          whole = in_piece(sl[c]);
          common = std::max(common, e.top(fj + sl[c]));
        }
        if (!whole) {
          for (int c = 0; c < 8; ++c)
            if (in_piece(sl[c])) one(sl[c], std::max(e.top(fj + sl[c]), fi), li);
          continue;
        }
        if (common <= li) {
          Ptr p8[8];
          for (int c = 0; c < 8; ++c) p8[c] = col[sl[c] - x.s0] + (common - e.top(fj + sl[c]));
          const int32_t* rk = e.rank.data() + e.at(I, common - fi);
          if constexpr (in)
            columns_to_tile_rows(li - common + 1, p8, rk, ld, tile + cr);
          else
            tile_rows_to_columns(li - common + 1, tile + cr, rk, ld, p8);
        }
        for (int c = 0; c < 8; ++c) one(sl[c], std::max(e.top(fj + sl[c]), fi), std::min(common - 1, li));
      }
      for (; cr < nc; ++cr)
        if (in_piece(ordj[cr])) one(ordj[cr], std::max(e.top(fj + ordj[cr]), fi), li);
    }
  }

  void scatter(const Task& x) {
    thread_local std::vector<const double*> src;
    src.resize(static_cast<size_t>(x.s1 - x.s0 + 1));
    const int32_t f = e.first_eq(x.J);
    for (int s = x.s0; s <= x.s1; ++s) src[s - x.s0] = h.column_in(f + s);
    const bool clear = g.one_piece[x.J];
    move_piece<true>(x, src.data(), [&](int32_t I) {
      if (clear && !filled_whole(I, x.J)) clear_tile(I, x.J);
    });
  }

  void gather(const Task& x) {
    thread_local std::vector<double*> dst;
    dst.resize(static_cast<size_t>(x.s1 - x.s0 + 1));
    const int32_t f = e.first_eq(x.J);
    for (int s = x.s0; s <= x.s1; ++s) dst[s - x.s0] = h.column_out(f + s);
    move_piece<false>(x, dst.data(), [](int32_t) {});
    h.written(f + x.s0, f + x.s1);
  }

  void prepare(int32_t J) {
    const int32_t f = e.first_eq(J), n = e.count(J);
    for (int c = 0; c < n; ++c) {
      std::lock_guard<std::mutex> lk(hook_mu);
      if (stop.load()) return;
      h.prepare(f + c, e.diag(J, c));
    }
  }

  // The caller's look at pivot s of step k, false to stop.
  bool pivot_hook(int32_t k, int s, double& d) {
    if (s >= e.count(k)) return true;
    std::lock_guard<std::mutex> lk(hook_mu);
    if (stop.load()) return false;
    if (h.pivot(e.first_eq(k) + s, d)) return true;
    stop.store(true);
    return false;
  }

  // ---- arithmetic ----

  // U'DU of diagonal tile k in place.  Its column-major upper triangle is
  // the row-major lower one of L = U', whose rows are contiguous: blocks of
  // 24 columns, each row of the block's columns taken off the rows above,
  // then the trailing rows updated by the 6 x 8 product from the block
  // scaled by D (packed) and the block's transpose.  Each pivot goes to the
  // caller as soon as it is found, before any later column uses it.
  bool fact(int32_t k) {
    const int b = e.b;
    double* a = e.tile(k, k);
    constexpr int nb = 24;  // b a multiple of 24: trailing rows in sixes, columns in eights
    thread_local std::vector<double> pk, bt;
    double wa[nb], wb[nb], piv[nb];
    for (int k0 = 0; k0 < b; k0 += nb) {
      const int k1 = k0 + nb;
      // Row s of the block from its terms w (taken off the rows above):
      // divided, its pivot to the caller.
      auto finish_row = [&](int s, double* ls, const double* w) {
        double d = ls[s];
        for (int r = k0; r < s; ++r) {
          const double l = w[r - k0] / piv[r - k0];
          ls[r] = l;
          d -= w[r - k0] * l;
        }
        if (!pivot_hook(k, s, d)) return false;
        ls[s] = d;
        piv[s - k0] = pivot_scale(d);
        return true;
      };
      // The block's rows in pairs: left of the first's diagonal both need
      // only the rows above them, so the two sums run side by side.
      for (int s = k0; s < k1; s += 2) {
        double* la = a + static_cast<size_t>(s) * b;
        double* lb = la + b;
        for (int r = k0; r < s; ++r) {
          const double* lr = a + static_cast<size_t>(r) * b;
          double va = la[r], vb = lb[r];
          for (int q = k0; q < r; ++q) {
            va -= wa[q - k0] * lr[q];
            vb -= wb[q - k0] * lr[q];
          }
          wa[r - k0] = va;
          wb[r - k0] = vb;
        }
        if (!finish_row(s, la, wa)) return false;
        double v = lb[s];
        for (int q = k0; q < s; ++q) v -= wb[q - k0] * la[q];
        wb[s - k0] = v;
        if (!finish_row(s + 1, lb, wb)) return false;
      }
      // The rows below the block take it eight at a time.
      for (int s = k1; s < b; s += 8)
        rows_through_block_8x24(a + static_cast<size_t>(k0) * (b + 1), b, piv, a + static_cast<size_t>(s) * b + k0, b);
      const int n2 = b - k1;
      if (n2 == 0) break;
      pk.resize(static_cast<size_t>(n2) * nb);
      bt.resize(static_cast<size_t>(n2) * nb);
      for (int hh = 0; hh < n2 / 6; ++hh)
        for (int q = 0; q < nb; ++q) {
          const double d = piv[q];
          for (int i = 0; i < 6; ++i)
            pk[(static_cast<size_t>(hh) * nb + q) * 6 + i] = a[static_cast<size_t>(k1 + 6 * hh + i) * b + k0 + q] * d;
        }
      for (int c = 0; c < n2; ++c)
        for (int q = 0; q < nb; ++q) bt[static_cast<size_t>(q) * n2 + c] = a[static_cast<size_t>(k1 + c) * b + k0 + q];
      // Only the 6 x 8 pieces that reach the lower triangle; their part
      // above it falls on the tile's work space.
      for (int hh = 0; hh < n2 / 6; ++hh)
        for (int c0 = 0; c0 <= 6 * hh + 5; c0 += 8)
          GEMRM(nb, pk.data() + static_cast<size_t>(hh) * 6 * nb, bt.data() + c0, n2,
                a + static_cast<size_t>(k1 + 6 * hh) * b + k1 + c0, b);
    }
    return true;
  }

  // X = U(k,k)^-T X on the b rows of eight of x (in equation order), U
  // unit upper, six rows at a time: the rows above taken off by the 6 x 8
  // product, then the 6 x 6 triangle.  U(k,k)'s columns are packed 6 a
  // step once per thread and step.
  void unit_solve(int32_t k, double* x) const {
    const int b = e.b;
    const double* u = e.tile(k, k);
    thread_local std::vector<double> up;
    thread_local int64_t last_run = -1;
    thread_local int32_t last_k = -1;
    auto packed = [&](int hh) { return up.data() + static_cast<size_t>(18) * hh * (hh - 1); };  // 36 h (h-1) / 2
    if (last_k != k || last_run != run) {
      up.assign(static_cast<size_t>(18) * (b / 6) * (b / 6 - 1) + 1, 0.0);
      for (int hh = 1; hh < b / 6; ++hh) {
        double* a = packed(hh);
        for (int q = 0; q < 6 * hh; ++q)
          for (int i = 0; i < 6; ++i) a[6 * q + i] = u[q + static_cast<size_t>(b) * (6 * hh + i)];
      }
      last_k = k;
      last_run = run;
    }
    for (int hh = 0; hh < b / 6; ++hh) {
      const int p0 = 6 * hh;
      double* xh = x + static_cast<size_t>(p0) * 8;
      if (hh > 0) GEMRM(p0, packed(hh), x, 8, xh, 8);
      unit_triangle_6x8(u + p0 + static_cast<size_t>(b) * p0, b, xh);
    }
  }

  // Tile (k,J) through U(k,k)^-T and by D^-1, eight columns at a time:
  // each group's rows taken in equation order into a panel that stays in
  // the first-level cache, solved, and put back scaled.
  void solve(int32_t k, int32_t J) const {
    const int b = e.b, ld = e.ld(k, J);
    double* c = e.tile(k, J);
    thread_local std::vector<double> x, inv;
    x.resize(static_cast<size_t>(8) * b);
    inv.resize(b);
    const int32_t* rk = e.rank.data() + e.at(k, 0);
    for (int q = 0; q < b; ++q) inv[q] = 1.0 / pivot_scale(pivot_of(k, q));
    for (int gg = 0; gg < ld / 8; ++gg) {
      tile_rows_to_panel(b, c + 8 * gg, rk, ld, x.data());
      unit_solve(k, x.data());
      scaled_rows_to_tile(b, x.data(), inv.data(), rk, ld, c + 8 * gg);
    }
  }

  // U(k,I)'s first ni columns, each row by its pivot, packed 6 a step for
  // the 6 x 8 product (zeros past ni) into ap.
  void pack_rows(int32_t k, int32_t I, int ni, double* ap) const {
    const int b = e.b, li = e.ld(k, I);
    const double* ui = e.tile(k, I);
    const int32_t* ord = e.order.data() + e.at(k, 0);
    for (int q = 0; q < b; ++q)
      scaled_row_in_sixes(ni, ui + static_cast<size_t>(q) * li, pivot_scale(pivot_of(k, ord[q])), 6 * b, ap + 6 * q);
  }

  // The packed U(k,I) of the thread's last update when it was the same,
  // else the one packed for all threads, else one packed here and kept for
  // the thread's next update from the same tile.
  const double* packed_rows(int32_t k, int32_t I, int ni) {
    thread_local std::vector<double> ap;
    thread_local int64_t last_run = -1;
    thread_local int32_t last_k = -1, last_i = -1;
    if (last_k == k && last_i == I && last_run == run) return ap.data();
    if (const double* s = shared_rows(k, I, ni)) return s;
    ap.resize(static_cast<size_t>((ni + 5) / 6) * 6 * e.b);
    pack_rows(k, I, ni, ap.data());
    last_k = k;
    last_i = I;
    last_run = run;
    return ap.data();
  }

  // Tile (k,I) packed once for all threads: the threads that take its
  // updates at once would otherwise each pack it.  The first to come packs
  // it into a buffer of the pool, those that come while it packs wait for
  // it up to 50 us, then pack their own; the buffer goes back with the
  // tile's last update.  When the pool is spent the threads pack their
  // own.
  struct SharedRows {
    std::atomic<int32_t> state{0};  // 0 not yet, 1 being packed, 2 packed in buf, 3 each thread its own
    std::atomic<int32_t> left{0};   // updates still to use it
    double* buf = nullptr;
  };
  std::vector<SharedRows> shared;
  QueueLock pool_lock;
  std::vector<std::unique_ptr<double, FreeDel>> pool;  // every buffer
  std::vector<double*> spare;
  size_t pool_most = 0;

  double* take_buffer() {
    const std::lock_guard<QueueLock> l(pool_lock);
    if (!spare.empty()) {
      double* b = spare.back();
      spare.pop_back();
      return b;
    }
    if (pool.size() >= pool_most) return nullptr;
    void* m = std::aligned_alloc(64, static_cast<size_t>(e.b) * e.b * 8);
    if (!m) return nullptr;
    pool.emplace_back(static_cast<double*>(m));
    return pool.back().get();
  }

  const double* shared_rows(int32_t k, int32_t I, int ni) {
    if (shared.empty()) return nullptr;
    SharedRows& s = shared[e.tile_index(k, I)];
    int32_t st = s.state.load(std::memory_order_acquire);
    if (st == 0 && s.state.compare_exchange_strong(st, 1, std::memory_order_acq_rel)) {
      double* b = take_buffer();
      if (!b) {
        s.state.store(3, std::memory_order_release);
        return nullptr;
      }
      pack_rows(k, I, ni, b);
      s.buf = b;
      s.state.store(2, std::memory_order_release);
      return b;
    }
    // Being packed: a wait as long as a pack of its own, unless the
    // packer has lost its processor.
    if (st == 1) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
      while ((st = s.state.load(std::memory_order_acquire)) == 1 && std::chrono::steady_clock::now() < until)
        for (int i = 0; i < 16; ++i) cpu_pause();
    }
    return st == 2 ? s.buf : nullptr;
  }

  // An update from step k is done with U(k,I).
  void rows_used(int32_t k, int32_t I) {
    if (shared.empty()) return;
    SharedRows& s = shared[e.tile_index(k, I)];
    if (s.left.fetch_sub(1, std::memory_order_acq_rel) != 1 || s.state.load(std::memory_order_acquire) != 2) return;
    const std::lock_guard<QueueLock> l(pool_lock);
    spare.push_back(s.buf);
  }

  // An update from step k: U(k,I)' D U(k,J) off the leading ni x nj
  // corner of tile (I,J), ni and nj the columns of I and J that reach k.
  void update(const Task& x) {
    const int b = e.b;
    const int ni = e.cols(x.k, x.I), nj = e.cols(x.k, x.J);
    const int lj = e.ld(x.k, x.J);
    const double* uj = e.tile(x.k, x.J);
    double* c = e.tile(x.I, x.J);
    const bool diag = x.kind == SYRK;
    thread_local std::vector<double> w;
    double* cc = c;  // the product's target: the tile, or w for a diagonal tile
    int ldc = e.ld(x.I, x.J);
    if (diag) {
      ldc = (nj + 7) / 8 * 8;
      w.assign(static_cast<size_t>((nj + 5) / 6 * 6) * ldc, 0.0);
      cc = w.data();
    }
    const double* ap = packed_rows(x.k, x.I, ni);
    const int mi = (ni + 5) / 6, mj = (nj + 7) / 8;
    // U(k,J) read in place, 8 columns at a time: a tile's panel of 8
    // columns stays in the first-level cache while the packed rows stream
    // by, and a copy of it measured slower on a band.
    for (int gg = 0; gg < mj; ++gg)
      for (int hh = 0; hh < mi && (!diag || (6 * hh) / 8 <= gg); ++hh)
        GEMRM(b, ap + static_cast<size_t>(hh) * 6 * b, uj + 8 * gg, lj,
              cc + static_cast<size_t>(6 * hh) * ldc + 8 * gg, ldc);
    rows_used(x.k, x.I);
    if (diag) add_upper_triangle(x.J, nj, w.data(), ldc, c);
  }

  // The upper triangle of w (nj x nj, rank order of tile column J) added
  // into the diagonal tile c (equation order).  A block of 8 x 8 whose
  // ranks are runs of slots, the rows' before the columns' (a band's every
  // block), through registers; the rest term by term.
  void add_upper_triangle(int32_t J, int nj, const double* w, int ldc, double* c) const {
    const int b = e.b;
    const int32_t* ord = e.order.data() + e.at(J, 0);
    auto run8 = [&](int i0) {
      for (int a = 1; a < 8; ++a)
        if (ord[i0 + a] != ord[i0] + a) return false;
      return true;
    };
    auto add_term = [&](int i, int q) {
      const int r = std::min(ord[i], ord[q]), s = std::max(ord[i], ord[q]);
      c[r + static_cast<int64_t>(b) * s] += w[static_cast<size_t>(i) * ldc + q];
    };
    for (int i0 = 0; i0 < nj; i0 += 8) {
      const int i1 = std::min(i0 + 8, nj);
      const bool rows_run = i1 == i0 + 8 && run8(i0);
      for (int q0 = i0; q0 < nj; q0 += 8) {
        const int q1 = std::min(q0 + 8, nj);
        if (rows_run && q1 == q0 + 8 && (q0 == i0 || (run8(q0) && ord[i0] + 7 < ord[q0]))) {
          add_transposed_8x8(w + static_cast<size_t>(i0) * ldc + q0, ldc, c + ord[i0] + static_cast<int64_t>(b) * ord[q0], b,
                             q0 == i0);
          continue;
        }
        for (int i = i0; i < i1; ++i)
          for (int q = std::max(q0, i); q < q1; ++q) add_term(i, q);
      }
    }
  }

  // False when the task stopped the factorisation.
  bool execute(const Task& x) {
    switch (x.kind) {
      case FETCH: h.fetch(x.k + 1); return true;
      case ALLOC: alloc(x.J); return true;
      case SCATTER: scatter(x); return true;
      case PREP: prepare(x.J); return !stop.load();
      case FACT: return fact(x.I);
      case SOLVE: solve(x.I, x.J); return true;
      case SYRK:
      case GEMM: update(x); return true;
      case GATHER: gather(x); return true;
      case FREE: return true;
      case FLUSH: h.flush(x.k + 1); return true;
    }
    return true;
  }

  // The first ready task, unless the thread's last task was an update and
  // on several threads the next update of the same tile is ready (the tile
  // it writes is in the cache, and no other processor has to fetch it), or
  // else the next update of that step from the same left tile is ready at
  // the same rank (the left tile packed and in the cache; on one thread
  // this comes first, as the packing would be redone at every step).
  int32_t pick(int32_t last_id) {
    auto it = q.begin();
    if (last_id >= 0 && g.t[last_id].kind >= SYRK && g.t[last_id].kind <= GEMM) {
      const Task& x = g.t[last_id];
      if (same_tile_first && static_cast<size_t>(last_id) + 1 < g.t.size()) {
        const Task& nx = g.t[last_id + 1];  // a tile's updates are consecutive tasks
        if (nx.kind == x.kind && nx.I == x.I && nx.J == x.J) {
          const auto f = q.find(std::make_pair(nx.prio, last_id + 1));
          if (f != q.end()) {
            q.erase(f);
            return last_id + 1;
          }
        }
      }
      const int64_t last = x.prio;
      if ((it->first >> 40) == (last >> 40)) {
        auto s = q.upper_bound(std::make_pair(last, last_id));
        if (s != q.end() && (s->first >> 20) == (last >> 20)) it = s;
      }
    }
    const int32_t id = it->second;
    q.erase(it);
    return id;
  }

  // Whatever a worker meets (a hook's throw, an allocation that fails
  // while it queues) stops them all: none is left waiting for it.
  void worker() {
    try {
      work();
    } catch (...) {
      {
        const std::lock_guard<QueueLock> l(ql);
        if (!error) error = std::current_exception();
        stop.store(true);
        bell.fetch_add(1);
      }
      wake(true);
    }
  }

  void wake(bool all) {
    if (asleep.load() == 0) return;
    if (all)
      bell.notify_all();
    else
      bell.notify_one();
  }

  // Until the bell rings past seen: a short watch first, as the next task
  // of the critical chain is often microseconds away, then asleep.
  void await_bell(uint32_t seen) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    for (;;) {
      for (int s = 0; s < 32; ++s) {
        if (bell.load(std::memory_order_acquire) != seen) return;
        cpu_pause();
      }
      if (std::chrono::steady_clock::now() > until) break;
    }
    asleep.fetch_add(1);
    bell.wait(seen);
    asleep.fetch_sub(1);
  }

  // One hold of the queue's lock per task: its successors queued and the
  // next task taken together; the others are woken only for what is left.
  void work() {
    int32_t last = -1, id = -1;
    std::vector<int32_t> now;
    const int64_t n = static_cast<int64_t>(g.t.size());
    for (;;) {
      uint32_t seen = 0;
      bool over = false, rung = false;
      {
        const std::lock_guard<QueueLock> l(ql);
        if (id >= 0) {
          ++done;
          for (int32_t c : now) q.emplace(g.t[c].prio, c);
        }
        over = stop.load() || done == n;
        if (over) {
          bell.fetch_add(1);
        } else if (q.empty()) {
          id = -1;
          seen = bell.load(std::memory_order_relaxed);
        } else {
          id = pick(last);
          rung = !q.empty() && !now.empty();
          if (rung) bell.fetch_add(1);
        }
      }
      if (over) {
        wake(true);
        return;
      }
      if (rung) wake(now.size() > 1);
      if (id < 0) {
        await_bell(seen);
        continue;
      }
      last = id;
      const bool ok = execute(g.t[id]);
      now.clear();
      if (!ok) {
        {
          const std::lock_guard<QueueLock> l(ql);
          refused = true;
          stop.store(true);
          bell.fetch_add(1);
        }
        wake(true);
        return;
      }
      for (int64_t i = g.succ0[id]; i < g.succ0[id + 1]; ++i)
        if (ndep[g.succ[i]].fetch_sub(1, std::memory_order_acq_rel) == 1) now.push_back(g.succ[i]);
    }
  }
};

// The ring in 2 MB pages where the system gives them on request: a
// factorisation touches all of it at once, and small pages cost a fault
// each (a tenth of a band's one-thread factorisation).  On several
// threads its pages are faulted in up front, a page to a task: the same
// faults taken by the copies in, among the other threads' products, cost
// them twice as much on a virtual machine.  One thread takes them as it
// goes, where they are the same faults.
double* ring_memory(int64_t words) {
  constexpr size_t huge = size_t{2} << 20;
  const size_t bytes = (static_cast<size_t>(words) * 8 + huge - 1) / huge * huge;
  void* m = std::aligned_alloc(huge, bytes);
  if (!m) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(m, bytes, MADV_HUGEPAGE);  // only advice: where refused, small pages serve
#endif
  char* c = static_cast<char*>(m);
  if (threads() > 1)
    parallel_for(static_cast<int64_t>(bytes / huge), [&](int64_t i) {
      for (size_t x = 0; x < huge; x += 4096) c[i * huge + x] = 0;
    });
  return static_cast<double*>(m);
}

// The estimated cost of tiles of b columns, in multiply-adds: those of
// the tiles' products (a column reaching into a tile row is computed
// whole there: zeros above its top) and of the solves by the diagonal
// tiles, and a fixed price per task.  The price was measured on this
// machine, on the 12x12x15 frame and a band of 500 on one thread: halving
// the tile on the frame leaves its products as they are and adds 2.4 us
// (about 36,000 multiply-adds at the product's rate) for each task it adds.
// From the profile alone, so that the tile (and the bits) never depend on
// the threads or the window.  Each term is a whole number (halves and
// sixths of multiples of 2 and of 24), so the sum is exact in any order:
// pieces of tile columns J0..J1-1 are costed on all threads at once.
double tile_cost(const Tiles& e, int32_t J0, int32_t J1) {
  constexpr double task_price = 36000;
  const double b = e.b;
  double w = 0, tasks = 0;
  for (int32_t J = J0; J < J1; ++J)
    for (int32_t I = e.i0[J]; I <= J; ++I) {
      for (int32_t k = std::max(e.i0[I], e.i0[J]); k < std::min(I, e.nbi); ++k) {
        const double ni = std::ceil(e.cols(k, I) / 6.0) * 6, nj = std::ceil(e.cols(k, J) / 8.0) * 8;
        w += b * ni * (I == J ? (ni + nj) / 2 : nj);
        ++tasks;
      }
      if (I < e.nbi) w += I == J ? b * b * b / 6.0 : b * b * std::ceil(e.cols(I, J) / 8.0) * 8 / 2;
      ++tasks;
    }
  return w + task_price * tasks;
}

// The tiles of the factorisation: of the size asked, else of the size
// of least cost.
Tiles chosen_tiles(const TileProblem& p, const TileOptions& o) {
  if (o.tile > 0) return Tiles(p, (o.tile + 23) / 24 * 24);
  // A small problem is not padded to the largest tile.
  const int32_t wide = std::max(p.ieq - 1, p.neq - p.ieq + 1);
  if (wide < 4 * largest_tile) return Tiles(p, std::max(24, ((wide + 3) / 4 + 23) / 24 * 24));
  // Not 144: on the frame it measured slower than 96 and 192 alike.
  constexpr int sizes[] = {48, 72, 96, largest_tile};
  constexpr int nsize = 4;
  std::vector<std::unique_ptr<Tiles>> cand(nsize);
  parallel_for(nsize, [&](int64_t c) { cand[c] = std::make_unique<Tiles>(p, sizes[c]); });
  struct Piece {
    int c;
    int32_t J0, J1;
  };
  constexpr int32_t piece = 16;
  std::vector<Piece> pieces;
  for (int c = 0; c < nsize; ++c)
    for (int32_t J0 = 0; J0 < cand[c]->nb; J0 += piece) pieces.push_back({c, J0, std::min(cand[c]->nb, J0 + piece)});
  std::vector<double> part(pieces.size());
  parallel_for(static_cast<int64_t>(pieces.size()), [&](int64_t i) {
    const Piece& x = pieces[i];
    part[i] = tile_cost(*cand[x.c], x.J0, x.J1);
  });
  std::vector<double> cost(nsize, 0.0);
  for (size_t i = 0; i < pieces.size(); ++i) cost[pieces[i].c] += part[i];
  int best = nsize - 1;
  double least = std::numeric_limits<double>::infinity();
  for (int c = 0; c < nsize; ++c)
    if (cost[c] < least) {
      least = cost[c];
      best = c;
    }
  return std::move(*cand[best]);
}

void check_problem(const TileProblem& p) {
  auto bad = [](const char* what) { throw std::invalid_argument(std::string("factor_in_tiles: ") + what); };
  if (p.neq < 0 || (p.neq > 0 && !p.maxa)) bad("no columns");
  if (p.ieq < 1 || p.ieq > p.neq + 1) bad("interface outside the equations");
  for (int32_t j = 1; j <= p.neq; ++j) {
    const int64_t h = static_cast<int64_t>(p.maxa[j - 1]) - (j > 1 ? p.maxa[j - 2] : 0) - 1;
    if (h < 0 || h >= j) bad("a column's height outside the matrix");
  }
  if (p.neq > 0 && (p.nchunk < 1 || !p.chunk_last)) bad("no chunks");
  for (int32_t m = 0; m < p.nchunk; ++m)
    if (p.chunk_last[m] <= (m > 0 ? p.chunk_last[m - 1] : 0) || p.chunk_last[m] > p.neq) bad("chunks out of order");
  if (p.nchunk > 0 && p.chunk_last[p.nchunk - 1] != p.neq) bad("chunks short of the last column");
}

}  // namespace

bool factor_in_tiles(const TileProblem& p, TileHooks& h, const TileOptions& o) {
  check_problem(p);
  if (p.neq == 0) return true;
  Tiles e = chosen_tiles(p, o);
  Graph g(e, p);
  g.link();
  const std::vector<int32_t> seq = g.one_thread_order();
  // The window: what was asked, by default the least the one-thread order
  // needs, raised to what it needs.  The least keeps the tiles in use in
  // the cache and the fresh pages few; on eight threads a band and a
  // frame run as fast in it as with every tile at once.
  const int64_t widest = *std::max_element(e.colwords.begin(), e.colwords.end());
  int64_t w = o.window_words >= 0 ? std::min(e.words, o.window_words) : live_peak(e, g, seq);
  w = std::max(w, widest);
  std::vector<int64_t> pos;
  // Every tile at once always has a place: the ring never wraps.
  while (!place_ring(e, g, seq, w, pos)) {
    if (w >= e.words) throw std::logic_error("factor_in_tiles: no place for the tiles");
    w = std::min(e.words, w + widest);
  }
  // The copy into a place waits for the release of those it overlaps.
  for (int32_t J = 0; J < e.nb; ++J)
    for (int32_t J2 = 0; J2 < J; ++J2)
      if (pos[J2] < pos[J] + e.colwords[J] && pos[J] < pos[J2] + e.colwords[J2]) g.edge(g.freed[J2], g.alloc[J]);
  g.link();
  if (o.figures) *o.figures = TileFigures{e.b, e.words, w};
  std::unique_ptr<double, FreeDel> ring(ring_memory(w));
  e.base = ring.get();
  e.pos = pos;
  Run r(e, g, p, h);
  parallel_for(threads(), [&](int64_t) { r.worker(); });
  if (r.error) std::rethrow_exception(r.error);
  return !r.refused;
}

}  // namespace zek
