// Test helpers of the matrix phase: skyline matrices built in memory, the
// block cut, an in-memory block store and dense reference solutions.
// Header only; used by the solve/ tests.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EQNREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"
#include "solve/DECOMP.h"
#include "tests/support/zektest.h"

namespace zektest {

// The block store on its files alone while it lives, for tests that look
// at the files themselves.
struct FileStore {
  FileStore() { zek::set_block_budget(0); }
  ~FileStore() { zek::set_block_budget(-1); }
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;
};

// A symmetric matrix in skyline form: column j holds rows top(j)..j.
struct Sky {
  int32_t n = 0;
  std::vector<int32_t> maxa;  // maxa[j-1]
  std::vector<double> a;      // the profile, 0-based

  explicit Sky(const std::vector<int32_t>& tops) : n(static_cast<int32_t>(tops.size())) {
    int64_t s = 0;
    for (int32_t j = 1; j <= n; ++j) {
      s += j - tops[j - 1] + 1;
      maxa.push_back(static_cast<int32_t>(s));
    }
    a.assign(static_cast<size_t>(s), 0.0);
  }
  int32_t top(int32_t j) const { return j - (maxa[j - 1] - (j > 1 ? maxa[j - 2] : 0)) + 1; }
  bool in(int32_t i, int32_t j) const { return i <= j && i >= top(j); }
  double& at(int32_t i, int32_t j) { return a[maxa[j - 1] - (j - i) - 1]; }
  double get(int32_t i, int32_t j) const {
    if (i > j) std::swap(i, j);
    return i >= top(j) ? a[maxa[j - 1] - (j - i) - 1] : 0.0;
  }
  std::vector<double> dense() const {
    std::vector<double> d(static_cast<size_t>(n) * n);
    for (int32_t j = 1; j <= n; ++j)
      for (int32_t i = 1; i <= n; ++i) d[(j - 1) * n + (i - 1)] = get(i, j);
    return d;
  }
};

// Random symmetric, diagonally dominant matrix on random column heights;
// zero_share of the terms above the diagonal are zero.
inline Sky random_sky(int32_t n, int32_t maxh, double zero_share, uint32_t seed) {
  std::mt19937 g(seed);
  std::vector<int32_t> tops(n);
  for (int32_t j = 1; j <= n; ++j) tops[j - 1] = std::max(1, j - static_cast<int32_t>(g() % (maxh + 1)));
  Sky s(tops);
  std::uniform_real_distribution<double> u(-1.0, 1.0), z(0.0, 1.0);
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = s.top(j); i < j; ++i) s.at(i, j) = z(g) < zero_share ? 0.0 : 0.1 * u(g);
    s.at(j, j) = 2.0 + 0.1 * maxh + u(g);
  }
  return s;
}

// The tridiagonal matrix (-1, 2, -1) of order n, shifted by -sigma.
inline Sky laplace(int32_t n, double sigma = 0.0) {
  std::vector<int32_t> tops(n);
  for (int32_t j = 1; j <= n; ++j) tops[j - 1] = std::max(1, j - 1);
  Sky s(tops);
  for (int32_t j = 1; j <= n; ++j) {
    s.at(j, j) = 2.0 - sigma;
    if (j > 1) s.at(j - 1, j) = -1.0;
  }
  return s;
}

// The cut of the block plan: whole columns, blocks of at most lb words,
// link columns as the planner sets them.
inline void cut(const std::vector<int32_t>& maxa, int64_t lb, zek::BlkPlan& p) {
  const int32_t n = static_cast<int32_t>(maxa.size());
  p = zek::BlkPlan{};
  p.neq = n;
  p.lblock = lb;
  p.maxa = maxa.data();
  int32_t j = 0;
  int64_t bp = 0;
  p.pos.push_back(0);
  for (;;) {
    while (j + 1 <= n && maxa[j] - bp <= lb) ++j;
    p.lst.push_back(j);
    if (j == n) break;
    bp = maxa[j - 1];
    p.pos.push_back(static_cast<int32_t>(bp));
  }
  p.nblk = static_cast<int32_t>(p.lst.size());
  for (int32_t k = 1; k <= p.nblk; ++k) {
    const int32_t f = p.first(k), l = p.last(k);
    int32_t lk = f;
    for (int32_t jj = f; jj <= l; ++jj)
      if (jj - p.h(jj) < f) lk = jj;
    if (k >= 2) lk = std::max(lk, (f + l) / 2);
    p.lnk.push_back(lk);
  }
}

// Block-store files held in memory.  With held_every = q > 0 the files
// whose number q divides are offered in place as well (1: every file), the
// way the run's store offers the vectors it holds in memory.
struct MemStore {
  std::map<int32_t, std::vector<double>> f;
  int64_t reads = 0, writes = 0;
  int held_every = 0;

  static void rd(void* c, int32_t file, double* a, int64_t n) {
    auto* m = static_cast<MemStore*>(c);
    auto& v = m->f[file];
    v.resize(static_cast<size_t>(n));
    std::copy(v.begin(), v.begin() + n, a);
    ++m->reads;
  }
  static void wr(void* c, int32_t file, const double* a, int64_t n) {
    auto* m = static_cast<MemStore*>(c);
    m->f[file].assign(a, a + n);
    ++m->writes;
  }
  static double* at(void* c, int32_t file, int64_t n) {
    auto* m = static_cast<MemStore*>(c);
    auto it = m->f.find(file);
    if (m->held_every <= 0 || file % m->held_every != 0 || it == m->f.end()) return nullptr;
    return static_cast<int64_t>(it->second.size()) == n ? it->second.data() : nullptr;
  }
  zek::BlkIO io() {
    zek::BlkIO b;
    b.ctx = this;
    b.rd = rd;
    b.wr = wr;
    b.at = at;
    return b;
  }
  // The matrix cut into block vectors 1..nblk (files first..).
  void load(const Sky& s, const zek::BlkPlan& p, int32_t first = 1) {
    for (int32_t k = 1; k <= p.nblk; ++k) {
      std::vector<double> b(static_cast<size_t>(p.lblock), 0.0);
      const int64_t a0 = p.pos[k - 1], a1 = s.maxa[p.last(k) - 1];
      std::copy(s.a.begin() + a0, s.a.begin() + a1, b.begin());
      f[first + k - 1] = b;
    }
  }
  // The profile back from the block vectors.
  std::vector<double> profile(const zek::BlkPlan& p, int32_t first = 1) {
    std::vector<double> out;
    for (int32_t k = 1; k <= p.nblk; ++k) {
      const auto& b = f[first + k - 1];
      const int64_t a0 = p.pos[k - 1], a1 = p.maxa[p.last(k) - 1];
      out.insert(out.end(), b.begin(), b.begin() + (a1 - a0));
    }
    return out;
  }
};

// A factorisation in memory: the factor profile, D and the figures.
struct Fast {
  std::vector<double> fac, D;
  std::vector<int32_t> hole;
  int32_t neg = -7;
  zek::FacRep rep;
  zek::BlkPlan p;
  MemStore st;
};

inline Fast factor(const Sky& s, int64_t lb, int mode = 1, int32_t ieq = 0, int ierr = 1, int irep = 0,
                   int held_every = 0) {
  Fast f;
  f.st.held_every = held_every;
  cut(s.maxa, lb, f.p);
  f.st.load(s, f.p, mode == 1 ? 1 : f.p.nblk + 1);
  zek::FacOpt o;
  o.mode = mode;
  o.ieqint = ieq > 0 ? ieq : s.n + 1;
  o.iprog = 0;
  o.irep = irep;
  o.ierr = ierr;
  o.file1 = mode == 1 ? 1 : f.p.nblk + 1;
  o.dfile = mode == 1 ? 2 * f.p.nblk + 1 : 2 * f.p.nblk + 2;
  f.D.assign(s.n, 0.0);
  f.hole.assign(2 * s.n, 0);
  std::vector<double> buf(2 * lb);
  zek::BlkIO io = f.st.io();
  zek::factor_skyline(f.p, io, o, f.hole.data(), f.D.data(), buf.data(), f.neg, f.rep);
  f.fac = f.st.profile(f.p, o.file1);
  return f;
}

// Dense solve with partial pivoting; b holds nrhs columns of n.
inline void dense_solve(std::vector<double> a, int32_t n, std::vector<double>& b, int32_t nrhs) {
  for (int32_t k = 0; k < n; ++k) {
    int32_t piv = k;
    for (int32_t i = k + 1; i < n; ++i)
      if (std::fabs(a[k * n + i]) > std::fabs(a[k * n + piv])) piv = i;
    for (int32_t c = 0; c < n; ++c) std::swap(a[c * n + k], a[c * n + piv]);
    for (int32_t c = 0; c < nrhs; ++c) std::swap(b[c * n + k], b[c * n + piv]);
    for (int32_t i = k + 1; i < n; ++i) {
      const double f = a[k * n + i] / a[k * n + k];
      for (int32_t c = k; c < n; ++c) a[c * n + i] -= f * a[c * n + k];
      for (int32_t c = 0; c < nrhs; ++c) b[c * n + i] -= f * b[c * n + k];
    }
  }
  for (int32_t c = 0; c < nrhs; ++c)
    for (int32_t i = n - 1; i >= 0; --i) {
      double s = b[c * n + i];
      for (int32_t q = i + 1; q < n; ++q) s -= a[q * n + i] * b[c * n + q];
      b[c * n + i] = s / a[i * n + i];
    }
}

// The block store on files, as the planner leaves it, with the matrix in it.
inline void to_files(const Sky& k, const zek::BlkPlan& p) {
  zek::UOPEN(zek::UNIT_PROFILE, zek::scratch_name(zek::UNIT_PROFILE), zek::UKind::SEQ, zek::UStat::REPLACE);
  zek::Rec rec;
  rec.I(k.maxa.data(), k.n).I(p.pos.data(), p.nblk).I(p.lnk.data(), p.nblk).I(p.lst.data(), p.nblk);
  zek::SEQWR(zek::UNIT_PROFILE, rec);
  zek::UCLOSE(zek::UNIT_PROFILE);
  for (int32_t f = 1; f <= 2 * p.nblk + 2; ++f) {
    zek::UOPEN(zek::UNIT_BLOCKS, zek::block_file_name(f), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::UCLOSE(zek::UNIT_BLOCKS);
  }
  MemStore st;
  st.load(k, p);
  for (int32_t b = 1; b <= p.nblk; ++b) zek::write_block(b, st.f[b].data(), p.lblock);
}

// DECOMP (mode 1, progress lines) on k cut into blocks of lb words on
// files; the factor diagonal it returns.
inline std::vector<double> decomp_files(const Sky& k, int64_t lb, int32_t ieq, int irep, int ierr, int32_t& neg) {
  zek::BlkPlan p;
  cut(k.maxa, lb, p);
  to_files(k, p);
  std::vector<int32_t> maxa(k.n), hole(2 * k.n);
  std::vector<double> D(k.n), buf(2 * lb);
  zek::DECOMP(maxa.data(), hole.data(), D.data(), buf.data(), 1, k.n, ieq, p.nblk, lb, neg, 1, irep, ierr);
  return D;
}

// Equation table records: grid label and component of each equation.
inline void eqn_table(int32_t n) {
  zek::UOPEN(zek::UNIT_EQNS, zek::scratch_name(zek::UNIT_EQNS), zek::UKind::DIR, zek::UStat::REPLACE, zek::EQNLEN);
  for (int32_t e = 1; e <= n; ++e) zek::write_equation_record(e, {100 + (e + 5) / 6, (e - 1) % 6 + 1, 0.0});
}

struct Listing {
  Listing() {
    zek::reset_listing();
    zek::open_listing("T.REZ");
  }
  std::vector<std::string> lines() {
    zek::close_listing();
    std::ifstream f("T.REZ", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return shown(s.str());
  }
};

}  // namespace zektest
