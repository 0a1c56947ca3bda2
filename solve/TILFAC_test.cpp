#include "solve/TILFAC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/THREADS.h"
#include "solve/SKYTEST.h"

using zektest::Sky;

namespace {

// The count of kernel threads for one scope.
struct Threads {
  explicit Threads(int n) { zek::set_threads(n); }
  ~Threads() { zek::set_threads(0); }
};

// A window that holds every tile at once.
constexpr int64_t kEveryTile = INT64_MAX;

// What a run of the factorisation is told and what it did.
struct RunSetup {
  int32_t ieq = 0;                 // 0: no interface
  std::vector<int32_t> chunk_last;  // empty: one chunk
  bool in_memory = false;
  int tile = 0;
  int64_t window = -1;
  std::map<int32_t, double> replace;  // pivots the hook replaces
  int32_t refuse = 0;                 // the pivot hook says no at this column
  std::string throw_in;               // a hook that throws ("fetch", "column_in", ...)
  int32_t throw_at = 0;               // at this column or chunk
};

// Hooks as a caller would give them, in memory, that check every rule of
// the calls they get.  Unless chunks are in memory, a fetch overwrites the
// one buffer of the chunk before, so a column copied in late reads NaN.
struct CheckingHooks : zek::TileHooks {
  const Sky& k;
  const RunSetup& su;
  int32_t ieq;
  std::vector<int32_t> last;    // chunk ends
  std::vector<int32_t> chunk;   // chunk of each column (from 1)
  std::vector<double> work;     // in place when chunks are in memory
  std::vector<double> out;      // the factor, the profile's layout
  std::vector<double> buf;      // the one fetch buffer
  int64_t buf0 = 0;             // profile word of buf[0]
  std::vector<int> in, outs, written_n;
  int32_t fetched = 0, prepared = 0, pivoted = 0, flushed = 0;
  std::vector<int32_t> in_chunk;  // columns of each chunk copied in
  std::vector<int32_t> out_chunk;
  bool after_stop = false;  // a prepare or pivot after the refusal
  bool stopped = false;
  std::vector<std::string> faults;
  std::mutex mu;

  CheckingHooks(const Sky& k_, const RunSetup& s) : k(k_), su(s), ieq(s.ieq ? s.ieq : k_.n + 1) {
    last = s.chunk_last.empty() ? std::vector<int32_t>{k.n} : s.chunk_last;
    chunk.assign(k.n + 1, 0);
    for (int32_t m = 0, j = 1; m < static_cast<int32_t>(last.size()); ++m)
      for (; j <= last[m]; ++j) chunk[j] = m + 1;
    work = k.a;
    out.assign(k.a.size(), std::numeric_limits<double>::quiet_NaN());
    in.assign(k.n + 1, 0);
    outs.assign(k.n + 1, 0);
    written_n.assign(k.n + 1, 0);
    in_chunk.assign(last.size() + 1, 0);
    out_chunk.assign(last.size() + 1, 0);
  }
  int64_t start(int32_t j) const { return j > 1 ? k.maxa[j - 2] : 0; }
  int32_t lo(int32_t m) const { return m > 1 ? last[m - 2] + 1 : 1; }
  int32_t size(int32_t m) const { return last[m - 1] - lo(m) + 1; }
  void fault(const std::string& s) {
    std::lock_guard<std::mutex> lk(mu);
    faults.push_back(s);
  }
  void maybe_throw(const char* hook, int32_t at) {
    if (su.throw_in == hook && su.throw_at == at) throw std::runtime_error(std::string("transfer failed in ") + hook);
  }

  void fetch(int32_t m) override {
    maybe_throw("fetch", m);
    {
      // Chunks in memory: fetch(m + 1) may run beside column_in of chunk m.
      std::lock_guard<std::mutex> lk(mu);
      if (m != fetched + 1) faults.push_back("fetch out of order");
      if (!su.in_memory && m > 1 && in_chunk[m - 1] != size(m - 1)) faults.push_back("fetch before the chunk before was copied in");
      fetched = m;
    }
    if (!su.in_memory) {
      buf0 = start(lo(m));
      buf.assign(static_cast<size_t>(k.maxa[last[m - 1] - 1] - buf0), 0.0);
      std::copy(k.a.begin() + buf0, k.a.begin() + k.maxa[last[m - 1] - 1], buf.begin());
    }
  }
  const double* column_in(int32_t j) override {
    maybe_throw("column_in", j);
    std::lock_guard<std::mutex> lk(mu);
    if (chunk[j] > fetched) faults.push_back("column in before its fetch");
    ++in[j];
    ++in_chunk[chunk[j]];
    if (su.in_memory) return work.data() + start(j);
    if (chunk[j] != fetched) {  // the buffer holds another chunk now
      faults.push_back("column in after the next fetch");
      static const std::vector<double> nan(1 << 16, std::numeric_limits<double>::quiet_NaN());
      return nan.data();
    }
    return buf.data() + (start(j) - buf0);
  }
  void prepare(int32_t j, double& diag) override {
    maybe_throw("prepare", j);
    if (stopped) after_stop = true;
    if (j != prepared + 1) fault("prepare out of order");
    if (in[j] != 1) fault("prepare before the column was copied in");
    if (diag != k.a[k.maxa[j - 1] - 1]) fault("diagonal changed before prepare");
    prepared = j;
  }
  bool pivot(int32_t j, double& d) override {
    maybe_throw("pivot", j);
    if (stopped) after_stop = true;
    if (j != pivoted + 1 || j >= ieq) fault("pivot out of order or on the interface");
    if (prepared < j) fault("pivot before prepare");
    pivoted = j;
    if (auto it = su.replace.find(j); it != su.replace.end()) d = it->second;
    if (j == su.refuse) {
      stopped = true;
      return false;
    }
    return true;
  }
  double* column_out(int32_t j) override {
    maybe_throw("column_out", j);
    std::lock_guard<std::mutex> lk(mu);
    if (!su.in_memory && flushed != chunk[j] - 1) faults.push_back("column out before the chunk before was flushed");
    ++outs[j];
    return su.in_memory ? work.data() + start(j) : out.data() + start(j);
  }
  void written(int32_t j0, int32_t j1) override {
    std::lock_guard<std::mutex> lk(mu);
    if (chunk[j0] != chunk[j1] || j0 > j1) faults.push_back("written across chunks");
    for (int32_t j = j0; j <= j1; ++j) {
      if (outs[j] != 1) faults.push_back("written before column out");
      ++written_n[j];
      ++out_chunk[chunk[j]];
    }
  }
  void flush(int32_t m) override {
    maybe_throw("flush", m);
    if (m != flushed + 1) fault("flush out of order");
    if (out_chunk[m] != size(m)) fault("flush before every column was written");
    flushed = m;
  }
  const std::vector<double>& factor() const { return su.in_memory ? work : out; }
};

struct Result {
  bool ran = false;
  std::vector<double> f;  // the factor in the profile's layout
  std::vector<std::string> faults;
};

Result run(const Sky& k, const RunSetup& s) {
  CheckingHooks h(k, s);
  zek::TileProblem p;
  p.neq = k.n;
  p.maxa = k.maxa.data();
  p.ieq = s.ieq ? s.ieq : k.n + 1;
  p.nchunk = static_cast<int32_t>(h.last.size());
  p.chunk_last = h.last.data();
  p.chunks_in_memory = s.in_memory;
  zek::TileOptions o;
  o.tile = s.tile;
  o.window_words = s.window;
  Result r;
  r.ran = zek::factor_in_tiles(p, h, o);
  r.f = h.factor();
  r.faults = h.faults;
  if (r.ran)
    for (int32_t j = 1; j <= k.n; ++j)
      if (h.in[j] != 1 || h.outs[j] != 1 || h.written_n[j] != 1) r.faults.push_back("column " + std::to_string(j) + " not in and out once");
  if (h.after_stop) r.faults.push_back("prepare or pivot after the stop");
  if (r.ran && h.flushed != p.nchunk) r.faults.push_back("not every chunk flushed");
  return r;
}

// Chunks of c columns each.
std::vector<int32_t> chunks_of(int32_t n, int32_t c) {
  std::vector<int32_t> v;
  for (int32_t j = c; j < n; j += c) v.push_back(j);
  v.push_back(n);
  return v;
}

// Column by column in long double, right-looking on the dense matrix:
// U and D of the interior, the interface condensed; a zero pivot divides
// nothing and counts as one; pivots replaced as the hook does.
std::vector<double> reference(const Sky& k, int32_t ieq, const std::map<int32_t, double>& replace = {}) {
  const int32_t n = k.n;
  if (ieq == 0) ieq = n + 1;
  std::vector<long double> a(static_cast<size_t>(n + 1) * (n + 1));
  auto A = [&](int32_t i, int32_t j) -> long double& { return a[static_cast<size_t>(i) * (n + 1) + j]; };
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t i = 1; i <= n; ++i) A(i, j) = k.get(i, j);
  for (int32_t r = 1; r < ieq; ++r) {
    if (auto it = replace.find(r); it != replace.end()) A(r, r) = it->second;
    const long double d = A(r, r) == 0 ? 1 : A(r, r);
    for (int32_t j = r + 1; j <= n; ++j) A(r, j) /= d;
    for (int32_t i = r + 1; i <= n; ++i)
      for (int32_t j = i; j <= n; ++j) A(i, j) -= A(r, i) * d * A(r, j);
  }
  std::vector<double> f(k.a.size());
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t i = k.top(j); i <= j; ++i) f[k.maxa[j - 1] - (j - i) - 1] = static_cast<double>(A(i, j));
  return f;
}

// The largest difference between two factors, each term against 1 + its
// size.
double worst(const std::vector<double>& f, const std::vector<double>& ref) {
  double w = 0.0;
  for (size_t i = 0; i < f.size(); ++i) {
    const double d = std::fabs(f[i] - ref[i]) / (1.0 + std::fabs(ref[i]));
    w = std::max(w, std::isnan(d) ? INFINITY : d);
  }
  return w;
}

// Terms random, diagonally dominant, on the profile of tops.
Sky dominant_on(const std::vector<int32_t>& tops, uint32_t seed) {
  const int32_t n = static_cast<int32_t>(tops.size());
  Sky s(tops);
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = s.top(j); i < j; ++i) s.at(i, j) = 0.1 * u(g);
    s.at(j, j) = 3.0 + 0.01 * n + u(g);
  }
  return s;
}

// Columns in two heights: every tall-th reaches the top, the others a few
// rows.
Sky tall_and_short(int32_t n, int32_t tall, int32_t shortish, uint32_t seed) {
  std::vector<int32_t> tops(n);
  for (int32_t j = 1; j <= n; ++j) tops[j - 1] = j % tall == 0 ? 1 : std::max(1, j - shortish);
  return dominant_on(tops, seed);
}

// A band of h1 rows above the diagonal to column n1, then of h2: where it
// narrows, tiles take places on the ring that wider ones held.
Sky two_bands(int32_t n, int32_t n1, int32_t h1, int32_t h2, uint32_t seed) {
  std::vector<int32_t> tops(n);
  for (int32_t j = 1; j <= n; ++j) tops[j - 1] = std::max(1, j - (j <= n1 ? h1 : h2));
  return dominant_on(tops, seed);
}

// A double U'DU of these well-conditioned matrices stays within 1e-12 of
// the long double one; a term lost or a wrong pivot is far off.
constexpr double kTol = 1e-12;

TEST(FactorInTiles, MatchesTheColumnByColumnFactor) {
  struct Case {
    const char* what;
    Sky k;
    int32_t ieq;
    int tile;
    int32_t chunk;  // columns a chunk, 0: one
  };
  const Case cases[] = {
      {"one equation", zektest::random_sky(1, 0, 0.0, 1), 0, 0, 0},
      {"two equations", zektest::random_sky(2, 1, 0.0, 2), 0, 0, 1},
      {"heights from 0, partial last tile", zektest::random_sky(61, 30, 0.2, 3), 0, 24, 5},
      {"nothing above the diagonal", zektest::random_sky(50, 20, 1.0, 4), 0, 24, 0},
      {"tall and short mixed", tall_and_short(150, 37, 3, 5), 0, 24, 11},
      {"long columns, wide tiles", zektest::random_sky(260, 140, 0.3, 6), 0, 48, 40},
      {"default tile", zektest::random_sky(300, 90, 0.1, 7), 0, 0, 64},
      {"interface in the middle", zektest::random_sky(130, 70, 0.2, 8), 90, 24, 9},
      {"interface of one equation", zektest::random_sky(70, 40, 0.0, 9), 70, 24, 0},
      {"all interface", zektest::random_sky(40, 20, 0.0, 10), 1, 24, 7},
      {"interface from a tile boundary", tall_and_short(120, 13, 5, 11), 49, 24, 0},
      {"bands: whole tiles on a ring used again", two_bands(400, 200, 100, 70, 12), 0, 24, 0},
  };
  for (const Case& c : cases)
    for (int nt : {1, 8}) {
      SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(nt));
      Threads th(nt);
      RunSetup s;
      s.ieq = c.ieq;
      s.tile = c.tile;
      if (c.chunk) s.chunk_last = chunks_of(c.k.n, c.chunk);
      const Result r = run(c.k, s);
      ASSERT_TRUE(r.ran);
      EXPECT_TRUE(r.faults.empty()) << r.faults.front();
      EXPECT_LT(worst(r.f, reference(c.k, c.ieq)), kTol);
    }
}

// The (-1, 2, -1) matrix: d_j = (j+1)/j, u(j-1, j) = -(j-1)/j.
TEST(FactorInTiles, LaplaceFactorInClosedForm) {
  const int32_t n = 1000;
  const Sky k = zektest::laplace(n);
  Threads th(4);
  RunSetup s;
  s.chunk_last = chunks_of(n, 300);
  const Result r = run(k, s);
  ASSERT_TRUE(r.ran);
  double w = 0.0;
  for (int32_t j = 1; j <= n; ++j) {
    const int64_t dj = k.maxa[j - 1] - 1;
    w = std::max(w, std::fabs(r.f[dj] - (j + 1.0) / j));
    if (j > 1) w = std::max(w, std::fabs(r.f[dj - 1] + (j - 1.0) / j));
  }
  EXPECT_LT(w, 1e-12);
}

// The interface's diagonals and terms come out as the dense Schur
// complement K_ff - K_fi K_ii^-1 K_if.
TEST(FactorInTiles, InterfaceIsTheSchurComplement) {
  const Sky k = zektest::random_sky(110, 60, 0.1, 21);
  const int32_t ieq = 71, ni = ieq - 1, nf = k.n - ni;
  std::vector<double> kii(static_cast<size_t>(ni) * ni), x(static_cast<size_t>(ni) * nf);
  for (int32_t j = 0; j < ni; ++j)
    for (int32_t i = 0; i < ni; ++i) kii[static_cast<size_t>(j) * ni + i] = k.get(i + 1, j + 1);
  for (int32_t c = 0; c < nf; ++c)
    for (int32_t i = 0; i < ni; ++i) x[static_cast<size_t>(c) * ni + i] = k.get(i + 1, ieq + c);
  zektest::dense_solve(kii, ni, x, nf);
  Threads th(3);
  RunSetup s;
  s.ieq = ieq;
  s.tile = 24;
  s.chunk_last = chunks_of(k.n, 20);
  const Result r = run(k, s);
  ASSERT_TRUE(r.ran);
  double w = 0.0;
  for (int32_t j = ieq; j <= k.n; ++j)
    for (int32_t i = std::max(ieq, k.top(j)); i <= j; ++i) {
      double sc = k.get(i, j);
      for (int32_t q = 0; q < ni; ++q) sc -= k.get(q + 1, i) * x[static_cast<size_t>(j - ieq) * ni + q];
      w = std::max(w, std::fabs(r.f[k.maxa[j - 1] - (j - i) - 1] - sc) / (1.0 + std::fabs(sc)));
    }
  EXPECT_LT(w, kTol);
}

// Massless degrees of freedom: a column of zeros gives a zero pivot that
// divides nothing; its row keeps its terms and the later diagonals lose
// their squares.  Zero pivots at a tile's first and last slot too.
TEST(FactorInTiles, ZeroPivotDividesNothing) {
  Sky k = zektest::random_sky(100, 50, 0.0, 31);
  for (int32_t j : {1, 7, 24, 25, 48, 60}) {
    for (int32_t i = k.top(j); i <= j; ++i) k.at(i, j) = 0.0;
  }
  for (int nt : {1, 8}) {
    Threads th(nt);
    RunSetup s;
    s.tile = 24;
    s.chunk_last = chunks_of(k.n, 30);
    const Result r = run(k, s);
    ASSERT_TRUE(r.ran);
    const std::vector<double> ref = reference(k, 0);
    EXPECT_LT(worst(r.f, ref), kTol);
    for (int32_t j : {1, 7, 24, 25, 48, 60}) EXPECT_EQ(r.f[k.maxa[j - 1] - 1], 0.0) << j;
  }
}

// A pivot the hook replaces is stored and used by every later column, in
// its own tile and beyond.
TEST(FactorInTiles, ReplacedPivotIsUsedByLaterColumns) {
  const Sky k = zektest::random_sky(90, 60, 0.1, 41);
  RunSetup s;
  s.tile = 24;
  s.replace = {{3, 0.25}, {24, 7.5}, {50, 1e-3}};
  for (int nt : {1, 8}) {
    Threads th(nt);
    const Result r = run(k, s);
    ASSERT_TRUE(r.ran);
    EXPECT_LT(worst(r.f, reference(k, 0, s.replace)), kTol);
    EXPECT_EQ(r.f[k.maxa[49] - 1], 1e-3);
  }
}

// Thread counts, windows, chunk cuts and keeping the chunks in memory
// change nothing of the factor, bit for bit.
TEST(FactorInTiles, SameBitsWhateverTheRun) {
  // Tall columns throughout, a band that a window far smaller than the
  // tiles holds, and one long enough that its default tile is chosen from
  // its profile.
  const Sky mats[] = {tall_and_short(330, 29, 60, 51), zektest::random_sky(500, 40, 0.2, 52),
                      zektest::random_sky(800, 60, 0.2, 53)};
  for (const Sky& k : mats)
  for (int tile : {24, 0}) {
    std::vector<double> first;
    for (int nt : {1, 2, 3, 8})
      for (int64_t window : {int64_t{1}, int64_t{-1}, kEveryTile})
        for (int32_t chunk : {0, 17})
          for (bool mem : {false, true}) {
            SCOPED_TRACE("tile " + std::to_string(tile) + " threads " + std::to_string(nt) + " window " +
                         std::to_string(window) + " chunk " + std::to_string(chunk) + (mem ? " in memory" : ""));
            Threads th(nt);
            RunSetup s;
            s.tile = tile;
            s.ieq = k.n - 30;
            s.window = window;
            s.in_memory = mem;
            if (chunk) s.chunk_last = chunks_of(k.n, chunk);
            const Result r = run(k, s);
            ASSERT_TRUE(r.ran);
            ASSERT_TRUE(r.faults.empty()) << r.faults.front();
            if (first.empty()) {
              first = r.f;
              EXPECT_LT(worst(r.f, reference(k, s.ieq)), kTol);
            } else {
              ASSERT_EQ(std::memcmp(first.data(), r.f.data(), first.size() * 8), 0);
            }
          }
  }
}

// The hooks' rules (checked by the hooks themselves): fetch, prepare,
// pivot and flush in order; a chunk at a time unless in memory; every
// column in and out once; under chunk cuts finer and coarser than a tile.
TEST(FactorInTiles, HookCallsKeepTheirOrder) {
  const Sky k = zektest::random_sky(400, 50, 0.2, 61);
  Threads th(8);
  for (int32_t chunk : {1, 10, 60, 400})
    for (bool mem : {false, true})
      for (int64_t window : {int64_t{1}, kEveryTile}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk) + (mem ? " in memory" : "") + " window " +
                     std::to_string(window));
        RunSetup s;
        s.tile = 24;
        s.ieq = 350;
        s.in_memory = mem;
        s.window = window;
        s.chunk_last = chunks_of(k.n, chunk);
        const Result r = run(k, s);
        ASSERT_TRUE(r.ran);
        EXPECT_TRUE(r.faults.empty()) << r.faults.front();
      }
}

// A pivot hook's no stops the factorisation: false, no prepare or pivot
// after it, the chunk that holds it and those after never flushed.
TEST(FactorInTiles, RefusedPivotStopsEverything) {
  const Sky k = zektest::random_sky(160, 50, 0.1, 71);
  for (int nt : {1, 8}) {
    Threads th(nt);
    RunSetup s;
    s.tile = 24;
    s.refuse = 40;
    s.chunk_last = chunks_of(k.n, 30);
    CheckingHooks h(k, s);
    zek::TileProblem p;
    p.neq = k.n;
    p.maxa = k.maxa.data();
    p.ieq = k.n + 1;
    p.nchunk = static_cast<int32_t>(h.last.size());
    p.chunk_last = h.last.data();
    zek::TileOptions o;
    o.tile = 24;
    EXPECT_FALSE(zek::factor_in_tiles(p, h, o));
    EXPECT_FALSE(h.after_stop);
    EXPECT_EQ(h.pivoted, 40);
    EXPECT_LT(h.flushed, h.chunk[40]);
    EXPECT_TRUE(h.faults.empty()) << h.faults.front();
  }
}

// A failed transfer in any hook ends the factorisation on every thread
// and reaches the caller as it was thrown.
TEST(FactorInTiles, ThrowFromAHookReachesTheCaller) {
  const Sky k = zektest::random_sky(150, 50, 0.1, 81);
  const std::pair<const char*, int32_t> where[] = {
      {"fetch", 2}, {"column_in", 50}, {"prepare", 75}, {"pivot", 60}, {"column_out", 20}, {"flush", 2}};
  for (auto [hook, at] : where)
    for (int nt : {1, 8})
      for (bool mem : {false, true}) {
        SCOPED_TRACE(std::string(hook) + " threads " + std::to_string(nt));
        Threads th(nt);
        RunSetup s;
        s.tile = 24;
        s.in_memory = mem;
        s.chunk_last = chunks_of(k.n, 25);
        s.throw_in = hook;
        s.throw_at = at;
        try {
          run(k, s);
          ADD_FAILURE() << "no throw";
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(std::string(e.what()), std::string("transfer failed in ") + hook);
        }
      }
}

}  // namespace

namespace {

// A problem the caller got wrong is refused before any hook is called.
TEST(FactorInTiles, RefusesAnInconsistentProblem) {
  const Sky k = zektest::random_sky(30, 10, 0.0, 91);
  const std::vector<int32_t> whole{30}, short_of_end{10, 20}, backwards{20, 10, 30};
  struct Case {
    const char* what;
    int32_t ieq;
    const std::vector<int32_t>* chunks;
  };
  const Case cases[] = {{"interface before the first equation", 0, &whole},
                        {"interface past the last equation", 32, &whole},
                        {"chunks short of the last column", 31, &short_of_end},
                        {"chunks out of order", 31, &backwards}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSetup s;
    CheckingHooks h(k, s);
    zek::TileProblem p;
    p.neq = k.n;
    p.maxa = k.maxa.data();
    p.ieq = c.ieq;
    p.nchunk = static_cast<int32_t>(c.chunks->size());
    p.chunk_last = c.chunks->data();
    EXPECT_THROW(zek::factor_in_tiles(p, h), std::invalid_argument);
    EXPECT_EQ(h.fetched, 0);
  }
}

}  // namespace

namespace {

// Called where the pool has no threads to give (inside one of its own
// tasks), one worker takes every task, in the least window too.
TEST(FactorInTiles, FinishesOnOneWorker) {
  const Sky k = zektest::random_sky(300, 60, 0.2, 95);
  Threads th(8);
  RunSetup s;
  s.tile = 24;
  s.window = 1;
  s.chunk_last = chunks_of(k.n, 13);
  Result r;
  zek::parallel_for(2, [&](int64_t i) {
    if (i == 0) r = run(k, s);
  });
  ASSERT_TRUE(r.ran);
  EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  EXPECT_LT(worst(r.f, reference(k, 0)), kTol);
}

}  // namespace
