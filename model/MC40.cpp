#include "model/MC40.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "common/EDIT.h"
#include "common/LISTING.h"

namespace zek {

namespace {

// Adjacency of the whole pattern in the caller's arrays: node i's lower
// neighbours (j < i, ascending) are lo[lp[i-1] .. lp[i]-1], its upper
// neighbours (j > i, ascending) up[up_p[i-1] .. up_p[i]-1].
struct Pattern {
  const int32_t* lo;
  const int32_t* lp;
  const int32_t* up;
  const int32_t* upp;
  int32_t degree(int32_t i) const { return (lp[i] - lp[i - 1]) + (upp[i] - upp[i - 1]); }
  template <class F>
  void each(int32_t i, F f) const {
    for (int32_t k = lp[i - 1]; k < lp[i]; ++k) f(lo[k]);
    for (int32_t k = upp[i - 1]; k < upp[i]; ++k) f(up[k]);
  }
};

// One component with local numbers 0..C-1.
struct Local {
  std::vector<int32_t> xadj, adj, glob;  // glob: local -> node
  std::vector<int32_t> dist, queue;
  int32_t size() const { return static_cast<int32_t>(glob.size()); }
  int32_t degree(int32_t u) const { return xadj[u + 1] - xadj[u]; }
};

struct Shape {
  int32_t depth = 0, width = 0, last = 0;  // last: queue index of the last level
};

// Rooted level structure of the component from root; abandoned (false)
// when a level reaches bound nodes.
bool levels(Local& c, int32_t root, int32_t bound, Shape& sh) {
  std::fill(c.dist.begin(), c.dist.end(), -1);
  int32_t head = 0, tail = 0;
  c.queue[tail++] = root;
  c.dist[root] = 0;
  sh = Shape{1, 1, 0};
  int32_t level_start = 0, level_size = 1;
  while (head < tail) {
    const int32_t u = c.queue[head++];
    for (int32_t k = c.xadj[u]; k < c.xadj[u + 1]; ++k) {
      const int32_t v = c.adj[k];
      if (c.dist[v] >= 0) continue;
      c.dist[v] = c.dist[u] + 1;
      if (c.dist[v] + 1 > sh.depth) {
        sh.depth = c.dist[v] + 1;
        level_start = tail;
        level_size = 0;
      }
      c.queue[tail++] = v;
      if (++level_size >= bound) return false;
      sh.width = std::max(sh.width, level_size);
    }
  }
  sh.last = level_start;
  return true;
}

// Pseudo-peripheral start and end nodes: from a node of least degree, the
// candidates of the last level (one per degree, least degree first) are
// tried; a deeper structure restarts the search from its root, the
// narrowest of equal depth gives the end node.
void ends(Local& c, int32_t& s, int32_t& e) {
  const int32_t C = c.size();
  auto before = [&](int32_t u, int32_t v) {
    return c.degree(u) < c.degree(v) || (c.degree(u) == c.degree(v) && c.glob[u] < c.glob[v]);
  };
  s = 0;
  for (int32_t u = 1; u < C; ++u)
    if (before(u, s)) s = u;
  std::vector<int32_t> cand;
  for (;;) {
    Shape fs;
    levels(c, s, C + 1, fs);
    cand.assign(c.queue.begin() + fs.last, c.queue.begin() + C);
    std::sort(cand.begin(), cand.end(), before);
    cand.erase(std::unique(cand.begin(), cand.end(),
                           [&](int32_t u, int32_t v) { return c.degree(u) == c.degree(v); }),
               cand.end());
    int32_t best = C + 1;
    e = -1;
    bool deeper = false;
    for (int32_t u : cand) {
      Shape sh;
      if (!levels(c, u, best, sh)) continue;
      if (sh.depth > fs.depth) {
        s = u;
        deeper = true;
        break;
      }
      if (sh.width < best) {
        best = sh.width;
        e = u;
      }
    }
    if (!deeper) break;
  }
  if (e < 0) e = s;
}

// The front of Sloan's numbering: the preactive and active nodes in a
// binary max-heap on their priority, ties to the node that joined first.
// Priorities only rise, so a change moves a node up and never down; the
// cost per step is logarithmic in the front, not linear as in a scan.
class Front {
 public:
  Front(const std::vector<int64_t>& prio, int32_t C) : prio_(prio), at_(C, -1), seq_(C, 0) { heap_.reserve(C); }
  bool empty() const { return heap_.empty(); }
  void push(int32_t u) {
    seq_[u] = next_++;
    at_[u] = static_cast<int32_t>(heap_.size());
    heap_.push_back(u);
    up(at_[u]);
  }
  int32_t pop() {
    const int32_t top = heap_.front();
    const int32_t last = heap_.back();
    heap_.pop_back();
    at_[top] = -1;
    if (!heap_.empty()) {
      heap_[0] = last;
      at_[last] = 0;
      down(0);
    }
    return top;
  }
  void raised(int32_t u) {
    if (at_[u] >= 0) up(at_[u]);
  }

 private:
  bool above(int32_t a, int32_t b) const { return prio_[a] > prio_[b] || (prio_[a] == prio_[b] && seq_[a] < seq_[b]); }
  void place(int32_t k, int32_t u) {
    heap_[k] = u;
    at_[u] = k;
  }
  void up(int32_t k) {
    const int32_t u = heap_[k];
    while (k > 0) {
      const int32_t p = (k - 1) / 2;
      if (!above(u, heap_[p])) break;
      place(k, heap_[p]);
      k = p;
    }
    place(k, u);
  }
  void down(int32_t k) {
    const int32_t u = heap_[k];
    const int32_t m = static_cast<int32_t>(heap_.size());
    for (;;) {
      int32_t c = 2 * k + 1;
      if (c >= m) break;
      if (c + 1 < m && above(heap_[c + 1], heap_[c])) ++c;
      if (!above(heap_[c], u)) break;
      place(k, heap_[c]);
      k = c;
    }
    place(k, u);
  }

  const std::vector<int64_t>& prio_;
  std::vector<int32_t> heap_, at_;
  std::vector<int64_t> seq_;
  int64_t next_ = 0;
};

// Sloan's numbering of one component from s towards e, with his weights
// (distance to e 1, current degree 2); out receives the local nodes in
// order.
void sloan(Local& c, int32_t s, int32_t e, std::vector<int32_t>& out) {
  constexpr int64_t W1 = 1, W2 = 2;
  enum : uint8_t { INACTIVE, PREACTIVE, ACTIVE, POSTACTIVE };
  const int32_t C = c.size();
  Shape sh;
  levels(c, e, C + 1, sh);  // c.dist: distance to e
  std::vector<int64_t> prio(C);
  std::vector<uint8_t> status(C, INACTIVE);
  for (int32_t u = 0; u < C; ++u) prio[u] = W1 * c.dist[u] - W2 * (c.degree(u) + 1);
  Front front(prio, C);
  auto raise = [&](int32_t u) {
    prio[u] += W2;
    front.raised(u);
  };
  auto enter = [&](int32_t u) {
    status[u] = PREACTIVE;
    front.push(u);
  };
  out.clear();
  enter(s);
  while (!front.empty()) {
    const int32_t next = front.pop();
    if (status[next] == PREACTIVE)
      for (int32_t k = c.xadj[next]; k < c.xadj[next + 1]; ++k) {
        const int32_t v = c.adj[k];
        if (status[v] == POSTACTIVE) continue;
        raise(v);
        if (status[v] == INACTIVE) enter(v);
      }
    out.push_back(next);
    status[next] = POSTACTIVE;
    for (int32_t k = c.xadj[next]; k < c.xadj[next + 1]; ++k) {
      const int32_t v = c.adj[k];
      if (status[v] != PREACTIVE) continue;
      status[v] = ACTIVE;
      raise(v);
      for (int32_t t = c.xadj[v]; t < c.xadj[v + 1]; ++t) {
        const int32_t w = c.adj[t];
        if (status[w] == POSTACTIVE) continue;
        raise(w);
        if (status[w] == INACTIVE) enter(w);
      }
    }
  }
}

// Profile of a numbering: the sum over the nodes of the largest distance
// back to a neighbour.
int64_t profile(const Pattern& pt, int32_t n, const int32_t* num) {
  int64_t p = 0;
  for (int32_t i = 1; i <= n; ++i) {
    int64_t r = 0;
    pt.each(i, [&](int32_t j) { r = std::max<int64_t>(r, int64_t{num[i - 1]} - num[j - 1]); });
    p += r;
  }
  return p;
}

void message(const char* kind, const std::string& text) { CONLIN(cat(" MC40 ", kind, " : ", text)); }

}  // namespace

void MC40(int32_t kind, int32_t n, int32_t ne, int32_t* irn, const int32_t* jcn, int32_t* icptr, int32_t* perm,
          int32_t* iw, int64_t* profil, int32_t& flag) {
  flag = 0;
  profil[0] = profil[1] = 0;
  if (n < 1) {
    message("ERROR", "no nodes");
    flag = -1;
    return;
  }
  for (int32_t i = 0; i < n; ++i) perm[i] = i + 1;
  if (kind != 1) {
    message("ERROR", cat("input kind", fI(kind, 6), " not known"));
    flag = -2;
    return;
  }
  if (ne < 0) {
    message("ERROR", "negative entry count");
    flag = -3;
    return;
  }

  // Upper neighbours by column, counted, placed and cleaned of repeats in
  // the upper half of irn; then transposed into the lower half.
  int32_t* up = irn + ne;
  int32_t* upp = icptr;  // n+1
  int32_t* lp = iw;      // n+1
  std::fill(upp, upp + n + 1, 0);
  int64_t nbad = 0;
  auto valid = [&](int32_t r, int32_t c) { return r >= 1 && r <= n && c >= 1 && c <= n && r != c; };
  for (int32_t k = 0; k < ne; ++k) {
    if (!valid(irn[k], jcn[k])) {
      ++nbad;
      continue;
    }
    ++upp[std::min(irn[k], jcn[k])];
  }
  for (int32_t c = 1; c <= n; ++c) upp[c] += upp[c - 1];
  const int32_t nvalid = upp[n];
  for (int32_t k = ne - 1; k >= 0; --k) {
    const int32_t r = irn[k], c = jcn[k];
    if (!valid(r, c)) continue;
    up[--upp[std::min(r, c)]] = std::max(r, c);
  }
  // Column c is up[upp[c-1] .. upp[c]-1].
  for (int32_t c = 1; c <= n; ++c) upp[c - 1] = upp[c];
  upp[n] = nvalid;
  {
    int32_t w = 0;
    for (int32_t c = 1; c <= n; ++c) {
      const int32_t s = upp[c - 1], e = upp[c];
      std::sort(up + s, up + e);
      upp[c - 1] = w;
      for (int32_t t = s; t < e; ++t)
        if (t == s || up[t] != up[t - 1]) up[w++] = up[t];
    }
    upp[n] = w;
  }
  if (nbad > 0) {
    message("WARNING", cat(fI(nbad, 10), " entries on the diagonal or out of range passed over"));
    flag = 1;
  }
  const int32_t m = upp[n];
  int32_t* lo = irn;
  std::fill(lp, lp + n + 1, 0);
  for (int32_t k = 0; k < m; ++k) ++lp[up[k]];
  for (int32_t r = 1, s = 0; r <= n; ++r) {
    const int32_t t = lp[r];
    lp[r] = s;
    s += t;
  }
  for (int32_t c = 1; c <= n; ++c)
    for (int32_t k = upp[c - 1]; k < upp[c]; ++k) lo[lp[up[k]]++] = c;
  lp[0] = 0;
  const Pattern pt{lo, lp, up, upp};

  int64_t before = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (lp[i] > lp[i - 1]) before += i - lo[lp[i - 1]];
  profil[0] = profil[1] = before;

  int32_t* queue = iw + n + 1;
  int32_t* loc = iw + 2 * n + 1;
  std::fill(loc, loc + n, -1);
  int32_t pos = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (pt.degree(i) == 0) {
      perm[i - 1] = ++pos;
      loc[i - 1] = 0;
    }
  try {
    Local c;
    std::vector<int32_t> order;
    for (int32_t root = 1; root <= n; ++root) {
      if (loc[root - 1] >= 0) continue;
      int32_t C = 0;
      queue[C] = root;
      loc[root - 1] = C++;
      for (int32_t h = 0; h < C; ++h)
        pt.each(queue[h], [&](int32_t j) {
          if (loc[j - 1] < 0) {
            queue[C] = j;
            loc[j - 1] = C++;
          }
        });
      c.glob.assign(queue, queue + C);
      c.xadj.assign(C + 1, 0);
      c.adj.clear();
      for (int32_t u = 0; u < C; ++u) {
        pt.each(c.glob[u], [&](int32_t j) { c.adj.push_back(loc[j - 1]); });
        c.xadj[u + 1] = static_cast<int32_t>(c.adj.size());
      }
      c.dist.assign(C, -1);
      c.queue.assign(C, 0);
      int32_t s, e;
      ends(c, s, e);
      sloan(c, s, e, order);
      for (size_t k = 0; k < order.size(); ++k) perm[c.glob[order[k]] - 1] = ++pos;
    }
  } catch (const std::exception& x) {
    message("ERROR", cat("ordering failed: ", x.what()));
    for (int32_t i = 0; i < n; ++i) perm[i] = i + 1;
    flag = -4;
    return;
  }
  const int64_t after = profile(pt, n, perm);
  if (after < before) {
    profil[1] = after;
  } else {
    for (int32_t i = 0; i < n; ++i) perm[i] = i + 1;
  }
}

}  // namespace zek
