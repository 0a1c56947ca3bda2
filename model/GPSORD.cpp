#include "model/GPSORD.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace zek {

int32_t GPSBLK = 65;

namespace {

// The graph as the units see it.  Nodes are 1-based; a node's mark is the
// sign of its degree.
struct Graph {
  int32_t n;
  int32_t* deg;
  const int32_t* rst;
  const int32_t* con;

  int32_t d(int32_t v) const { return std::abs(deg[v - 1]); }
  const int32_t* nb(int32_t v) const { return con + (rst[v - 1] - 1); }
  bool free(int32_t v) const { return deg[v - 1] > 0; }
  void mark(int32_t v) { deg[v - 1] = -deg[v - 1]; }
  void unmark(int32_t v) { deg[v - 1] = std::abs(deg[v - 1]); }
  bool valid(int32_t v) const { return v >= 1 && v <= n; }
  void restore() {
    for (int32_t i = 0; i < n; ++i) deg[i] = std::abs(deg[i]);
  }
};

// A rooted level structure: the node list q (level by level), the level of
// each node in lvl (node-indexed), and its shape.
struct Levels {
  int32_t* lvl = nullptr;
  int32_t* q = nullptr;
  int32_t count = 0;  // nodes
  int32_t depth = 0;
  int32_t width = 0;
  int32_t last = 0;  // index in q of the first node of the last level
};

// Rooted level structure over the unmarked nodes reachable from root.  With
// bound > 0 it is abandoned (false) as soon as a level holds bound nodes.
// Marks are cleared again before it returns.
bool GPSLVW(Graph& g, int32_t root, int64_t bound, Levels& s, int32_t& err) {
  if (!g.valid(root) || !g.free(root)) {
    err = 12;
    return false;
  }
  int32_t* q = s.q;
  int32_t tail = 0;
  bool whole = true;
  q[tail++] = root;
  g.mark(root);
  s.lvl[root - 1] = 1;
  int32_t start = 0, depth = 1, width = 1;
  if (bound > 0 && 1 >= bound) whole = false;
  while (whole) {
    const int32_t end = tail;
    for (int32_t k = start; k < end && whole; ++k) {
      const int32_t x = q[k];
      // The nodes come in no memory order: fetch ahead the neighbour list
      // of a node further down the queue and the marks of the next one's.
      if (k + 8 < tail) __builtin_prefetch(g.nb(q[k + 8]));
      if (k + 2 < tail) {
        const int32_t z = q[k + 2];
        const int32_t* pz = g.nb(z);
        for (int32_t t = 0, dz = g.d(z); t < dz; ++t)
          if (g.valid(pz[t])) __builtin_prefetch(g.deg + pz[t] - 1);
      }
      const int32_t* p = g.nb(x);
      for (int32_t t = 0, dx = g.d(x); t < dx; ++t) {
        const int32_t y = p[t];
        if (!g.valid(y)) {
          err = 12;
          whole = false;
          break;
        }
        if (!g.free(y)) continue;
        g.mark(y);
        s.lvl[y - 1] = depth + 1;
        q[tail++] = y;
        if (bound > 0 && tail - end >= bound) {
          whole = false;
          break;
        }
      }
    }
    if (!whole || tail == end) break;
    width = std::max(width, tail - end);
    start = end;
    ++depth;
  }
  for (int32_t k = 0; k < tail; ++k) g.unmark(q[k]);
  if (!whole) return false;
  s.count = tail;
  s.depth = depth;
  s.width = width;
  s.last = start;
  return true;
}

bool GPSLVL(Graph& g, int32_t root, Levels& s, int32_t& err) {
  if (GPSLVW(g, root, 0, s, err)) return true;
  if (err == 0) err = 12;
  return false;
}

// Work areas of one component.  a: the new order (nodes by position);
// L0..L2: N+1 integers each, used node-indexed; Q0, Q1: N integers each.
struct Slots {
  int32_t* a;
  int32_t* L[3];
  int32_t* Q[2];
};

struct Diameter {
  int32_t s = 0, e = 0;
  Levels fwd, bwd;  // rooted at s, at e
  int32_t* Lfree = nullptr;
  int32_t* Qfree = nullptr;
};

// Pseudo-diameter of the component of s: the deepest structure found from
// s and the candidates of its last level, and the narrowest one from the
// end node.
bool GPSDIA(Graph& g, int32_t s, Slots& w, Diameter& dm, int32_t& err) {
  int32_t* Lf = w.L[0];
  int32_t* Lb = w.L[1];
  int32_t* Lt = w.L[2];
  int32_t* Qf = w.Q[0];
  int32_t* Qt = w.Q[1];
  Levels F;
  F.lvl = Lf;
  F.q = Qf;
  if (!GPSLVL(g, s, F, err)) return false;
  int32_t e = 0;
  int32_t bestw = 0;
  int32_t bdepth = 0;
  for (;;) {
    int32_t* cand = F.q + F.last;
    const int32_t ncand = F.count - F.last;
    int32_t serr = 0;
    GPSSDD(ncand, cand, g.deg, serr);
    if (serr != 0) {
      err = 11;
      return false;
    }
    bestw = g.n + 1;
    e = 0;
    bool deeper = false;
    for (int32_t k = 0; k < ncand; ++k) {
      const int32_t c = cand[k];
      Levels T;
      T.lvl = Lt;
      T.q = Qt;
      if (!GPSLVW(g, c, bestw, T, err)) {
        if (err != 0) return false;
        continue;
      }
      if (T.count != F.count) {
        err = 13;
        return false;
      }
      if (T.depth > F.depth) {
        s = c;
        std::swap(Lf, Lt);
        std::swap(Qf, Qt);
        F = T;
        F.lvl = Lf;
        F.q = Qf;
        deeper = true;
        break;
      }
      if (T.width < bestw) {
        e = c;
        bestw = T.width;
        bdepth = T.depth;
        std::swap(Lb, Lt);
      }
    }
    if (!deeper) break;
  }
  if (e == 0) {
    err = 13;
    return false;
  }
  dm.s = s;
  dm.e = e;
  dm.fwd = F;
  dm.bwd.lvl = Lb;
  dm.bwd.count = F.count;
  dm.bwd.depth = bdepth;
  dm.bwd.width = bestw;
  dm.Lfree = Lt;
  dm.Qfree = Qt;
  return true;
}

// Level numbers of one structure for the nodes of list: counted from the
// root as they stand, or reversed (depth + 1 - level).
bool GPSLVN(const int32_t* list, int32_t count, int32_t* lvl, int32_t depth, bool reversed) {
  for (int32_t k = 0; k < count; ++k) {
    int32_t& l = lvl[list[k] - 1];
    if (l < 1 || l > depth) return false;
    if (reversed) l = depth + 1 - l;
  }
  return true;
}

// Both structures numbered from s's side to e's side.
bool GPSTRN(Diameter& dm, int32_t& err) {
  const int32_t D = dm.fwd.depth;
  if (!GPSLVN(dm.fwd.q, dm.fwd.count, dm.fwd.lvl, D, false) ||
      !GPSLVN(dm.fwd.q, dm.fwd.count, dm.bwd.lvl, D, true)) {
    err = 20;
    return false;
  }
  return true;
}

// Connected components of the nodes of the component (list, ascending)
// whose two levels differ, found in increasing node order.  Their nodes go
// to out, their sizes and starts (indices into out) to size and start.
bool GPSCMP(Graph& g, const int32_t* list, int32_t count, const int32_t* lf, const int32_t* lb, int32_t* out,
            int32_t outcap, int32_t* size, int32_t* start, int32_t maxcmp, int32_t& ncmp, int32_t& nout,
            int32_t& err) {
  ncmp = 0;
  nout = 0;
  bool ok = true;
  for (int32_t k = 0; k < count && ok; ++k) {
    const int32_t v = list[k];
    if (lf[v - 1] == lb[v - 1] || !g.free(v)) continue;
    if (ncmp >= maxcmp) {
      err = 130;
      ok = false;
      break;
    }
    const int32_t first = nout;
    out[nout++] = v;
    g.mark(v);
    for (int32_t h = first; h < nout && ok; ++h) {
      const int32_t x = out[h];
      const int32_t* p = g.nb(x);
      for (int32_t t = 0, dx = g.d(x); t < dx; ++t) {
        const int32_t y = p[t];
        if (!g.valid(y)) {
          err = 33;
          ok = false;
          break;
        }
        if (!g.free(y) || lf[y - 1] == lb[y - 1]) continue;
        if (nout >= outcap) {
          err = 34;
          ok = false;
          break;
        }
        g.mark(y);
        out[nout++] = y;
      }
    }
    size[ncmp] = nout - first;
    start[ncmp] = first;
    ++ncmp;
  }
  for (int32_t k = 0; k < nout; ++k) g.unmark(out[k]);
  return ok;
}

// Combination of the two structures into one: levels that agree stand;
// the rest goes, component by component and largest first, to the side
// that keeps the combined levels narrower.  The combined level of each
// node ends in the forward array.  revers: set when the largest component
// took its backward levels, or when none remained.
bool GPSCMB(Graph& g, Diameter& dm, int32_t* list, int32_t* freea, int32_t freecap, bool& revers, int32_t& err) {
  const int32_t D = dm.fwd.depth;
  const int32_t C = dm.fwd.count;
  const int32_t N = g.n;
  int32_t* lf = dm.fwd.lvl;
  int32_t* lb = dm.bwd.lvl;
  int32_t* ncount = dm.Lfree;  // D, then the component sizes
  int32_t* tmp = dm.Qfree;     // D, then the component starts
  std::fill(ncount, ncount + D, 0);
  std::fill(tmp, tmp + D, 0);
  int32_t unplaced = 0;
  for (int32_t k = 0; k < C; ++k) {
    const int32_t v = list[k];
    if (lf[v - 1] == lb[v - 1])
      ++ncount[lf[v - 1] - 1];
    else
      ++unplaced;
  }
  revers = true;
  if (unplaced == 0) return true;

  int32_t* size = ncount + D;
  int32_t* start = tmp + D;
  int32_t ncmp = 0, nout = 0;
  if (!GPSCMP(g, list, C, lf, lb, freea, std::min(freecap, C), size, start, N - D, ncmp, nout, err)) return false;
  if (nout != unplaced) {
    err = 35;
    return false;
  }
  int32_t serr = 0;
  GPSSRT(ncmp, size, start, serr);
  if (serr != 0) {
    err = 32;
    return false;
  }
  for (int32_t c = 0; c < ncmp; ++c) {
    const int32_t* nodes = freea + start[c];
    const int32_t sz = size[c];
    // Largest width over the levels the component touches, all nodes on
    // one side.
    auto widest = [&](const int32_t* lv) {
      int32_t wmax = 0;
      for (int32_t k = 0; k < sz; ++k) ++tmp[lv[nodes[k] - 1] - 1];
      for (int32_t k = 0; k < sz; ++k) {
        const int32_t l = lv[nodes[k] - 1] - 1;
        wmax = std::max(wmax, ncount[l] + tmp[l]);
      }
      for (int32_t k = 0; k < sz; ++k) tmp[lv[nodes[k] - 1] - 1] = 0;
      return wmax;
    };
    for (int32_t k = 0; k < sz; ++k) {
      const int32_t v = nodes[k];
      if (lf[v - 1] < 1 || lf[v - 1] > D || lb[v - 1] < 1 || lb[v - 1] > D) {
        err = 31;
        return false;
      }
    }
    const int32_t wf = widest(lf);
    const int32_t wb = widest(lb);
    bool backward;
    if (wf != wb)
      backward = wb < wf;
    else
      backward = !(dm.fwd.width < dm.bwd.width);
    if (c == 0) revers = backward;
    for (int32_t k = 0; k < sz; ++k) {
      const int32_t v = nodes[k];
      const int32_t l = backward ? lb[v - 1] : lf[v - 1];
      lf[v - 1] = l;
      lb[v - 1] = l;
      ++ncount[l - 1];
    }
  }
  return true;
}

// Node lists of the levels of the combined structure, each in increasing
// node order: level l is lnodes[lptr[l] .. lptr[l+1]-1] (the last level
// ends at C).
bool GPSLST(const int32_t* list, int32_t C, const int32_t* lvl, int32_t D, int32_t* lptr, int32_t* lnodes,
            int32_t& err) {
  std::fill(lptr, lptr + D + 1, 0);
  for (int32_t k = 0; k < C; ++k) {
    const int32_t l = lvl[list[k] - 1];
    if (l < 1 || l > D) {
      err = 40;
      return false;
    }
    ++lptr[l];
  }
  for (int32_t l = 1; l <= D; ++l) {
    if (lptr[l] == 0) {
      err = 41;
      return false;
    }
    lptr[l] += lptr[l - 1];
  }
  for (int32_t k = C - 1; k >= 0; --k) lnodes[--lptr[lvl[list[k] - 1]]] = list[k];
  return true;
}

struct LevelLists {
  const int32_t* lptr;
  const int32_t* lnodes;
  int32_t D, C;
  const int32_t* begin(int32_t l) const { return lnodes + lptr[l]; }
  int32_t size(int32_t l) const { return (l < D ? lptr[l + 1] : C) - lptr[l]; }
};

// Gibbs-Poole-Stockmeyer numbering of one component into positions
// base+1 .. base+C of a (a[p-1] = node at position p).
bool GPSNUM(Graph& g, const Diameter& dm, bool revers, const int32_t* lvl, const LevelLists& ls, int32_t* a,
            int32_t base, int32_t* curq, int32_t* nxtq, int32_t& err) {
  const int32_t D = ls.D, C = ls.C;
  const bool from_e = g.d(dm.e) < g.d(dm.s);
  const int32_t sn = from_e ? dm.e : dm.s;
  const int32_t step = from_e ? -1 : 1;
  // Low numbers at s's side when revers is set, at e's side otherwise.
  const bool upward = from_e ? !revers : revers;
  int32_t cnt = 0;
  auto number = [&](int32_t x) {
    ++cnt;
    a[(upward ? base + cnt : base + C + 1 - cnt) - 1] = x;
  };
  int32_t qtail = 0, ntail = 0;
  curq[qtail++] = sn;
  g.mark(sn);
  for (int32_t l = from_e ? D : 1; l >= 1 && l <= D; l += step) {
    const int32_t size = ls.size(l);
    const int32_t* lst = ls.begin(l);
    int32_t qhead = 0, done = 0;
    while (done < size) {
      int32_t x;
      if (qhead < qtail) {
        x = curq[qhead++];
      } else {
        // Queue run out: the level's free node of smallest degree.
        x = 0;
        for (int32_t k = 0; k < size; ++k)
          if (g.free(lst[k]) && (x == 0 || g.d(lst[k]) < g.d(x))) x = lst[k];
        if (x == 0) {
          err = 51;
          return false;
        }
        g.mark(x);
      }
      if (cnt >= C) {
        err = 52;
        return false;
      }
      number(x);
      ++done;
      const int32_t c0 = qtail, n0 = ntail;
      const int32_t* p = g.nb(x);
      for (int32_t t = 0, dx = g.d(x); t < dx; ++t) {
        const int32_t y = p[t];
        if (!g.free(y)) continue;
        const int32_t ly = lvl[y - 1];
        if (ly == l) {
          if (qtail >= g.n) {
            err = 53;
            return false;
          }
          curq[qtail++] = y;
        } else if (ly == l + step) {
          if (ntail >= g.n) {
            err = 53;
            return false;
          }
          nxtq[ntail++] = y;
        } else {
          err = 54;
          return false;
        }
        g.mark(y);
      }
      int32_t serr = 0;
      if (qtail - c0 > 1) GPSSDD(qtail - c0, curq + c0, g.deg, serr);
      if (ntail - n0 > 1) GPSSDD(ntail - n0, nxtq + n0, g.deg, serr);
      if (serr != 0) {
        err = 55;
        return false;
      }
    }
    if (qhead != qtail) {
      err = 56;
      return false;
    }
    std::swap(curq, nxtq);
    qtail = ntail;
    ntail = 0;
  }
  if (cnt != C) {
    err = 56;
    return false;
  }
  return true;
}

// Gibbs-King numbering of one component into positions base+1 .. base+C,
// level by level from s's side.  lvl holds the combined levels; while a
// level is numbered its nodes hold -(candidate position + 1) there instead.
// pa (node-indexed) holds the priorities of the current level's nodes and
// the activation sequence of the next level's.  bmax: room for block maxima.
bool GPSKNG(Graph& g, int32_t* lvl, const LevelLists& ls, int32_t* a, int32_t base, int32_t* pa, int32_t* cand,
            int32_t* bmax, int32_t bcap, int32_t& err) {
  constexpr int32_t DONE = INT32_MIN;
  const int32_t D = ls.D, C = ls.C;
  int32_t cnt = 0;
  int32_t nact = 0;  // active nodes of the level being entered
  for (int32_t l = 1; l <= D; ++l) {
    const int32_t w = ls.size(l);
    const int32_t* lst = ls.begin(l);
    // Candidate order: the active nodes as they became active, then the rest.
    if (l == 1) {
      std::copy(lst, lst + w, cand);
    } else {
      int32_t k = nact;
      for (int32_t t = 0; t < w; ++t) {
        const int32_t y = lst[t];
        const int32_t s = pa[y - 1];
        if (s > 0) {
          if (s > nact) {
            err = 61;
            return false;
          }
          cand[s - 1] = y;
        } else {
          if (k >= w) {
            err = 61;
            return false;
          }
          cand[k++] = y;
        }
      }
      if (k != w) {
        err = 61;
        return false;
      }
    }
    if (l < D) {
      const int32_t* nxt = ls.begin(l + 1);
      for (int32_t t = 0, wn = ls.size(l + 1); t < wn; ++t) pa[nxt[t] - 1] = 0;
    }
    nact = 0;
    for (int32_t p = 0; p < w; ++p) {
      const int32_t x = cand[p];
      int32_t pri = 0;
      if (l < D) {
        const int32_t* q = g.nb(x);
        for (int32_t t = 0, dx = g.d(x); t < dx; ++t)
          if (lvl[q[t] - 1] == l + 1) --pri;
      }
      pa[x - 1] = pri;
    }
    for (int32_t p = 0; p < w; ++p) lvl[cand[p] - 1] = -(p + 1);

    // Highest priority, first in candidate order: blocks of the candidate
    // list carry their largest priority, so a choice costs ~2 sqrt(w).
    int32_t B = w, nb = 0;
    if (w >= GPSBLK) {
      B = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(w))));
      nb = (w + B - 1) / B;
      if (nb > bcap) nb = 0;
    }
    auto blockmax = [&](int32_t b) {
      int32_t m = DONE;
      for (int32_t p = b * B, e = std::min(w, p + B); p < e; ++p) m = std::max(m, pa[cand[p] - 1]);
      bmax[b] = m;
    };
    if (nb > 0) {
      for (int32_t b = 0; b < nb; ++b) blockmax(b);
    } else {
      B = w;
    }
    for (int32_t t = 0; t < w; ++t) {
      int32_t first = 0, last = w;
      if (nb > 0) {
        int32_t bb = 0;
        for (int32_t b = 1; b < nb; ++b)
          if (bmax[b] > bmax[bb]) bb = b;
        first = bb * B;
        last = std::min(w, first + B);
      }
      int32_t p = -1;
      for (int32_t q = first; q < last; ++q) {
        const int32_t v = pa[cand[q] - 1];
        if (v != DONE && (p < 0 || v > pa[cand[p] - 1])) p = q;
      }
      if (p < 0) {
        err = 62;
        return false;
      }
      const int32_t x = cand[p];
      ++cnt;
      if (cnt > C) {
        err = 63;
        return false;
      }
      a[base + cnt - 1] = x;
      g.mark(x);
      pa[x - 1] = DONE;
      if (nb > 0) blockmax(p / B);
      if (l == D) continue;
      // Its next-level neighbours become active, in increasing node order;
      // each raises the priority of its unnumbered current-level neighbours.
      int32_t* fresh = a + base + cnt;
      const int32_t room = C - cnt;
      int32_t nf = 0;
      const int32_t* q = g.nb(x);
      for (int32_t u = 0, dx = g.d(x); u < dx; ++u) {
        const int32_t y = q[u];
        if (lvl[y - 1] != l + 1 || pa[y - 1] != 0) continue;
        if (nf >= room) {
          err = 160;
          return false;
        }
        fresh[nf++] = y;
        pa[y - 1] = -1;
      }
      int32_t serr = 0;
      if (nf > 1) GPSSR1(nf, fresh, serr);
      if (serr != 0) {
        err = 64;
        return false;
      }
      for (int32_t f = nf - 1; f >= 0; --f) {
        const int32_t y = fresh[f];
        pa[y - 1] = ++nact;
        const int32_t* r = g.nb(y);
        for (int32_t u = 0, dy = g.d(y); u < dy; ++u) {
          const int32_t z = r[u];
          if (lvl[z - 1] >= 0 || pa[z - 1] == DONE) continue;
          const int32_t pos = -lvl[z - 1] - 1;
          ++pa[z - 1];
          if (nb > 0) bmax[pos / B] = std::max(bmax[pos / B], pa[z - 1]);
        }
      }
    }
    for (int32_t p = 0; p < w; ++p) lvl[cand[p] - 1] = l;
  }
  if (cnt != C) {
    err = 63;
    return false;
  }
  return true;
}

// Row widths of a numbering: bandwidth and profile.
void rowwidths(const Graph& g, const int32_t* num, int32_t& bw, int64_t& prof) {
  bw = 0;
  prof = 0;
  for (int32_t i = 1; i <= g.n; ++i) {
    int64_t r = 0;
    const int32_t* p = g.nb(i);
    for (int32_t t = 0, di = g.d(i); t < di; ++t) r = std::max<int64_t>(r, int64_t{num[i - 1]} - num[p[t] - 1]);
    bw = std::max<int32_t>(bw, static_cast<int32_t>(r));
    prof += r;
  }
}

// Shared first steps of the final choices: degrees back to positive,
// every node numbered, the new positions of the nodes.
bool unmark_all(Graph& g, const int32_t* neword, int32_t* newpos) {
  bool ok = true;
  for (int32_t i = 0; i < g.n; ++i) {
    if (g.deg[i] > 0) ok = false;
    g.deg[i] = std::abs(g.deg[i]);
  }
  if (!ok) return false;
  for (int32_t p = 1; p <= g.n; ++p) newpos[neword[p - 1] - 1] = p;
  return true;
}

}  // namespace

void GPSSRT(int32_t n, int32_t* key, int32_t* data, int32_t& error) {
  error = 0;
  if (n < 1) {
    error = 1;
    return;
  }
  for (int32_t i = n - 2; i >= 0; --i) {
    const int32_t k = key[i], d = data[i];
    int32_t j = i + 1;
    for (; j < n && key[j] > k; ++j) {
      key[j - 1] = key[j];
      data[j - 1] = data[j];
    }
    key[j - 1] = k;
    data[j - 1] = d;
  }
}

void GPSSR1(int32_t n, int32_t* key, int32_t& error) {
  error = 0;
  if (n < 1) {
    error = 1;
    return;
  }
  for (int32_t i = n - 2; i >= 0; --i) {
    const int32_t k = key[i];
    int32_t j = i + 1;
    for (; j < n && key[j] > k; ++j) key[j - 1] = key[j];
    key[j - 1] = k;
  }
}

namespace {
template <class Before>
void sort_nodes(int32_t n, int32_t* list, const int32_t* degree, int32_t& error, Before before) {
  error = 0;
  if (n < 1) {
    error = 1;
    return;
  }
  for (int32_t i = n - 2; i >= 0; --i) {
    const int32_t v = list[i];
    const int32_t k = std::abs(degree[v - 1]);
    int32_t j = i + 1;
    for (; j < n && before(std::abs(degree[list[j] - 1]), k); ++j) list[j - 1] = list[j];
    list[j - 1] = v;
  }
}
}  // namespace

void GPSSDG(int32_t n, int32_t* list, const int32_t* degree, int32_t& error) {
  sort_nodes(n, list, degree, error, [](int32_t a, int32_t b) { return a > b; });
}

void GPSSDD(int32_t n, int32_t* list, const int32_t* degree, int32_t& error) {
  sort_nodes(n, list, degree, error, [](int32_t a, int32_t b) { return a < b; });
}

void GPSBW(int32_t n, int32_t* degree, const int32_t* rstart, const int32_t* connec, const int32_t* neword,
           int32_t* newpos, int32_t* permut, int32_t& bandwd, int64_t& profil, int32_t& errcod) {
  Graph g{n, degree, rstart, connec};
  if (!unmark_all(g, neword, newpos)) {
    errcod = 70;
    return;
  }
  int32_t bnew, bold;
  int64_t pnew, pold;
  rowwidths(g, newpos, bnew, pnew);
  rowwidths(g, permut, bold, pold);
  if (bold < bnew) {
    bandwd = bold;
    profil = pold;
    return;
  }
  std::copy(newpos, newpos + n, permut);
  bandwd = bnew;
  profil = pnew;
}

void GPSPRF(int32_t n, int32_t* degree, const int32_t* rstart, const int32_t* connec, const int32_t* neword,
            int32_t* newpos, int32_t* permut, int32_t& bandwd, int64_t& profil, int32_t& errcod) {
  Graph g{n, degree, rstart, connec};
  if (!unmark_all(g, neword, newpos)) {
    errcod = 71;
    return;
  }
  int32_t bnew, bold, brev;
  int64_t pnew, pold, prev;
  rowwidths(g, newpos, bnew, pnew);
  rowwidths(g, permut, bold, pold);
  // The reversed numbering, formed in place and undone if not taken.
  for (int32_t i = 0; i < n; ++i) newpos[i] = n + 1 - newpos[i];
  rowwidths(g, newpos, brev, prev);
  if (pnew <= pold && pnew <= prev) {
    for (int32_t i = 0; i < n; ++i) permut[i] = n + 1 - newpos[i];
    bandwd = bnew;
    profil = pnew;
  } else if (pold < prev) {
    bandwd = bold;
    profil = pold;
  } else {
    std::copy(newpos, newpos + n, permut);
    bandwd = brev;
    profil = prev;
  }
}

void GPSORD(int32_t n, int32_t* degree, const int32_t* rstart, const int32_t* connec, int32_t optpro,
            int64_t wrklen, int32_t* permut, int32_t* gwork, int32_t& bandwd, int64_t& profil, int32_t& errcod,
            int64_t& space) {
  errcod = 0;
  bandwd = -1;
  profil = -1;
  space = 2 * int64_t{n};
  if (n < 1) {
    bandwd = 0;
    profil = 0;
    space = 0;
    return;
  }
  Graph g{n, degree, rstart, connec};
  const int64_t N = n;
  if (wrklen < 2 * N) {
    errcod = 10;
    space = 2 * N - wrklen;
    return;
  }
  int32_t* a = gwork;
  int32_t numbrd = 0;
  bool any = false;
  for (int32_t i = 1; i <= n; ++i) {
    if (degree[i - 1] < 0) {
      errcod = 1;
      return;
    }
    if (degree[i - 1] > 0) any = true;
  }
  // Isolated nodes take the first positions.
  for (int32_t i = 1; i <= n; ++i)
    if (degree[i - 1] == 0) a[numbrd++] = i;

  auto fail = [&](int32_t code) {
    errcod = code;
    g.restore();
  };
  if (any) {
    if (wrklen < 6 * N + 3) {
      errcod = 101;
      space = 6 * N + 3 - wrklen;
      return;
    }
    space = 6 * N + 3;
    Slots w{a, {gwork + N, gwork + 2 * N + 1, gwork + 3 * N + 2}, {gwork + 4 * N + 3, gwork + 5 * N + 3}};
    for (auto* l : w.L) std::fill(l, l + N + 1, 0);
    // Start nodes by smallest degree, then lowest number; both only grow.
    int32_t dcur = 0, icur = 1;
    while (numbrd < n) {
      int32_t s = 0;
      for (;;) {
        if (dcur > 0)
          for (int32_t i = icur; i <= n && s == 0; ++i)
            if (degree[i - 1] == dcur) s = icur = i;
        if (s != 0) break;
        int32_t dmin = INT32_MAX;
        for (int32_t i = 0; i < n; ++i)
          if (degree[i] > 0) dmin = std::min(dmin, degree[i]);
        if (dmin == INT32_MAX) break;
        dcur = dmin;
        icur = 1;
      }
      if (s == 0) return fail(2);
      int32_t err = 0;
      Diameter dm;
      if (!GPSDIA(g, s, w, dm, err)) return fail(err);
      if (!GPSTRN(dm, err)) return fail(err);
      const int32_t C = dm.fwd.count;
      const int32_t D = dm.fwd.depth;
      if (numbrd + C > n) return fail(3);
      // The component's nodes in increasing order serve the combination and
      // the level lists.
      int32_t* list = dm.fwd.q;
      std::make_heap(list, list + C);
      std::sort_heap(list, list + C);
      bool revers = true;
      if (!GPSCMB(g, dm, list, a + numbrd, n - numbrd, revers, err)) return fail(err);
      int32_t* lptr = dm.Lfree;
      int32_t* lnodes = dm.Qfree;
      if (!GPSLST(list, C, dm.fwd.lvl, D, lptr, lnodes, err)) return fail(err);
      LevelLists ls{lptr, lnodes, D, C};
      // The backward levels and the sorted list are spent: they become the
      // queues (bandwidth) or the priorities and candidates (profile).
      bool ok;
      if (optpro == 0)
        ok = GPSNUM(g, dm, revers, dm.fwd.lvl, ls, a, numbrd, dm.bwd.lvl, list, err);
      else
        ok = GPSKNG(g, dm.fwd.lvl, ls, a, numbrd, dm.bwd.lvl, list, lptr + D + 1, n - D, err);
      if (!ok) return fail(err == 0 ? 4 : err);
      numbrd += C;
    }
  }
  // Final choice, with the first N integers after the new order as work.
  if (optpro == 0)
    GPSBW(n, degree, rstart, connec, a, gwork + N, permut, bandwd, profil, errcod);
  else
    GPSPRF(n, degree, rstart, connec, a, gwork + N, permut, bandwd, profil, errcod);
  if (errcod != 0) {
    bandwd = -1;
    profil = -1;
  }
}

}  // namespace zek
