#include "common/CONTROL.h"
#include "common/STOP.h"
#include "common/THREADS.h"
#include "common/UNITS.h"
#include "solve/DECOMP.h"
#include "solve/SKYKER.h"
#include "solve/SKYTEST.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>


using namespace zek;
using namespace zektest;

namespace {

// The factorisation in its plain form: column by column, two
// slots, zero runs skipped, every transfer counted.  The reference for the
// counts and the factor of the fast one.
struct Ref {
  std::vector<double> fac, D;
  std::vector<int32_t> hole;
  int64_t nio = 0;
  double ops = 0.0;
  int32_t neg = 0, nsmall = 0;
};

void fndhol_ref(const double* a, int32_t& h1, int32_t& h2) { FNDHOL(a, h1, h2); }

Ref reference(const Sky& s, const BlkPlan& p, int mode, int32_t ieq) {
  MemStore st;
  st.load(s, p);
  const int32_t n = p.neq;
  const int64_t lb = p.lblock;
  Ref r;
  r.D.assign(n, 0.0);
  r.hole.assign(2 * n, 0);
  std::vector<double> slot[2] = {std::vector<double>(lb), std::vector<double>(lb)};
  int32_t sb[2] = {1, 0}, sf[2] = {1, 0}, sl[2] = {p.last(1), 0};
  int cur = 0;
  slot[0] = st.f[1];
  r.nio = 1;
  r.ops = static_cast<double>(lb);
  double S = 0.0;
  auto find = [&](int32_t i) {
    for (int q = 0; q < 2; ++q)
      if (sf[q] <= i && i <= sl[q]) return q;
    const int o = 1 - cur;
    for (int32_t k = 1; k <= sb[cur]; ++k)
      if (p.first(k) <= i && i <= p.last(k)) {
        slot[o] = st.f[k];
        sb[o] = k;
        sf[o] = p.first(k);
        sl[o] = p.last(k);
        ++r.nio;
        r.ops += static_cast<double>(lb);
        return o;
      }
    ADD_FAILURE() << "column " << i << " in no block";
    return cur;
  };
  auto term = [&](int q, int32_t r_, int32_t i) -> double& {
    return slot[q][p.maxa[i - 1] - p.pos[sb[q] - 1] - (i - r_) - 1];
  };
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t h = p.h(j), m = j - h;
    double* cj = &slot[cur][p.maxa[j - 1] - p.pos[sb[cur] - 1] - 1 - h];
    r.D[j - 1] = cj[h];
    if (mode == 1 && cj[h] == 0.0 && j < ieq) {
      const double v = S / j > 0.0 ? 1.0e-4 * S / j : 1.0;
      cj[h] = v;
      r.D[j - 1] = v;
    }
    int32_t hs = m, he = j;
    fndhol_ref(cj, hs, he);
    bool unch = hs == m && he >= j - 1;
    if (!unch) {
      S += r.D[j - 1];
      const double a0 = r.D[j - 1];
      for (int32_t i = m + 1; i <= j - 1; ++i) {
        const int32_t hi = p.h(i), nn = std::min(hi, i - m);
        const int32_t c = (ieq < j && i > ieq) ? nn - (i - ieq) : nn;
        if (c > 0) {
          r.ops += 2.0 * c;
          // Rows i-nn .. i-nn+c-1 without the two zero runs.
          std::vector<std::pair<int32_t, int32_t>> cuts;
          if (r.hole[2 * (i - 1)] <= r.hole[2 * (i - 1) + 1]) cuts.push_back({r.hole[2 * (i - 1)], r.hole[2 * (i - 1) + 1]});
          if (hs <= he) cuts.push_back({hs, he});
          std::sort(cuts.begin(), cuts.end());
          int32_t from = i - nn;
          const int32_t to = i - nn + c - 1;
          std::vector<std::pair<int32_t, int32_t>> ranges;
          for (auto& x : cuts) {
            if (x.first > from) ranges.push_back({from, std::min(to, x.first - 1)});
            from = std::max(from, x.second + 1);
          }
          if (from <= to) ranges.push_back({from, to});
          for (auto& rg : ranges) {
            if (rg.first > rg.second) continue;
            const int q = find(i);
            double s2 = 0.0;
            for (int32_t rr = rg.first; rr <= rg.second; ++rr) s2 += term(q, rr, i) * cj[rr - m];
            cj[i - m] -= s2;
          }
        }
        if (hs <= i && i <= he && cj[i - m] != 0.0) hs = i + 1;
      }
      if (h >= 1) {
        double s2 = 0.0;
        for (int32_t rr = m; rr <= j - 1 && rr < ieq; ++rr) {
          const double t = cj[rr - m];
          if (r.D[rr - 1] != 0.0) cj[rr - m] = t / r.D[rr - 1];
          s2 += t * cj[rr - m];
        }
        r.ops += 4.0 * h;
        r.D[j - 1] -= s2;
        cj[h] = r.D[j - 1];
      }
      if (j < ieq) {
        const double d = r.D[j - 1], q = std::fabs(d / (a0 == 0.0 ? 1.0 : a0));
        if (mode == 1 && q < 1.8e-12) {
          cj[h] = r.D[j - 1] = S / j > 0.0 ? 1.0e-4 * S / j : 1.0;
        } else if (mode == 1 && q < 1.5e-8) {
          ++r.nsmall;
          if (d < 0.0) ++r.neg;
        } else if (d < 0.0 && mode == 1) {
          ++r.neg;
        }
      }
      hs = m;
      he = j;
      fndhol_ref(cj, hs, he);
    } else if (mode == 1 && j < ieq && r.D[j - 1] < 0.0) {
      ++r.neg;
    }
    r.hole[2 * (j - 1)] = hs;
    r.hole[2 * (j - 1) + 1] = he;
    const int32_t k = sb[cur];
    if (j == p.lnk[k - 1] && k < p.nblk) {
      const int o = 1 - cur;
      sb[o] = 0;
      sf[o] = sl[o] = 0;
      slot[o] = st.f[k + 1];
      ++r.nio;
      r.ops += static_cast<double>(lb);
    }
    if (j == p.last(k)) {
      ++r.nio;
      r.ops += static_cast<double>(lb);
      st.f[k] = slot[cur];
      if (k < p.nblk) {
        cur = 1 - cur;
        sb[cur] = k + 1;
        sf[cur] = p.last(k) + 1;
        sl[cur] = p.last(k + 1);
      }
    }
  }
  r.ops += n;
  r.fac = st.profile(p);
  return r;
}

// max |L D L' - K| over the profile, relative to max |K|.
double reconstruction_error(const Sky& k, const std::vector<double>& fac, const std::vector<double>& D) {
  Sky f = k;
  f.a = fac;
  double err = 0.0, big = 0.0;
  for (int32_t j = 1; j <= k.n; ++j)
    for (int32_t i = k.top(j); i <= j; ++i) {
      double s = 0.0;
      for (int32_t r = std::max(k.top(i), k.top(j)); r <= i; ++r) {
        const double li = r == i ? 1.0 : f.get(r, i), lj = r == j ? 1.0 : f.get(r, j);
        s += li * D[r - 1] * lj;
      }
      err = std::max(err, std::fabs(s - k.get(i, j)));
      big = std::max(big, std::fabs(k.get(i, j)));
    }
  return err / big;
}

}  // namespace

TEST(FNDHOL, LongestFirstRunOfZeros) {
  struct C {
    std::vector<double> a;
    int32_t first, h1, h2;
  } cases[] = {
      {{1, 0, 0, 2, 0}, 1, 2, 3},        // the longer of two runs
      {{0, 0, 1, 0, 0}, 1, 1, 2},        // two of equal length: the topmost
      {{1, 2, 3}, 1, 4, 3},              // none: first = last + 1
      {{0, 0, 0}, 1, 1, 3},              // all zero
      {{1, 0}, 1, 2, 2},                 // a run that ends at the last row
      {{0, 1, 0, 0}, 5, 7, 8},           // a segment that starts at row 5
      {{0}, 9, 9, 9},
  };
  for (const C& c : cases) {
    int32_t h1 = c.first, h2 = c.first + static_cast<int32_t>(c.a.size()) - 1;
    FNDHOL(c.a.data(), h1, h2);
    EXPECT_EQ(h1, c.h1);
    EXPECT_EQ(h2, c.h2);
  }
}

TEST(factor_skyline, LaplaceFactorInClosedForm) {
  // (-1, 2, -1): d_j = (j+1)/j and l(j-1, j) = -(j-1)/j.
  const Sky k = laplace(40);
  const Fast f = factor(k, static_cast<int64_t>(k.a.size()));
  Sky fac = k;
  fac.a = f.fac;
  for (int32_t j = 1; j <= 40; ++j) {
    EXPECT_NEAR(f.D[j - 1], (j + 1.0) / j, 1e-13);
    if (j > 1) {
      EXPECT_NEAR(fac.get(j - 1, j), -(j - 1.0) / j, 1e-13);
    }
  }
  EXPECT_EQ(f.neg, 0);
  EXPECT_EQ(f.rep.nio, 2);
}

TEST(factor_skyline, FactorOfRandomProfilesReproducesTheMatrix) {
  struct C {
    int32_t n, maxh;
    double zeros;
  } cases[] = {{1, 0, 0.0}, {2, 1, 0.0}, {60, 20, 0.0}, {150, 70, 0.5}, {300, 130, 0.8}, {500, 9, 0.3}};
  uint32_t seed = 1;
  for (const C& c : cases) {
    const Sky k = random_sky(c.n, c.maxh, c.zeros, seed++);
    const Fast f = factor(k, static_cast<int64_t>(k.a.size()));
    EXPECT_LT(reconstruction_error(k, f.fac, f.D), 1e-13) << c.n;
    EXPECT_EQ(f.neg, 0);
  }
}

TEST(factor_skyline, CountsAndZeroRunsFollowTheTwoSlotPolicy) {
  // Single, chained and cross-linked blocks; sparse columns with zero runs.
  struct C {
    int32_t n, maxh;
    double zeros;
    int64_t lb;  // 0: the whole profile
  } cases[] = {{200, 60, 0.3, 0}, {200, 60, 0.3, 2000}, {300, 100, 0.6, 900},
               {300, 150, 0.0, 700}, {400, 40, 0.9, 300}, {250, 249, 0.5, 400}};
  uint32_t seed = 11;
  for (const C& c : cases) {
    const Sky k = random_sky(c.n, c.maxh, c.zeros, seed++);
    const int64_t lb = c.lb ? c.lb : static_cast<int64_t>(k.a.size());
    const Fast f = factor(k, lb);
    const Ref r = reference(k, f.p, 1, c.n + 1);
    EXPECT_EQ(f.rep.nio, r.nio) << c.n << " " << lb;
    EXPECT_EQ(f.rep.ops, r.ops);
    EXPECT_EQ(f.hole, r.hole);
    EXPECT_EQ(f.neg, r.neg);
    double err = 0.0;
    for (size_t q = 0; q < r.fac.size(); ++q) err = std::max(err, std::fabs(f.fac[q] - r.fac[q]));
    EXPECT_LT(err, 1e-12);
    if (c.lb == 0) {
      EXPECT_EQ(f.rep.nio, 2);
    }
  }
}

TEST(factor_skyline, OperationCountOfAFullBandInClosedForm) {
  // Half-bandwidth b: column j reduces with (j-2)(j-1)/2 multiply-adds up
  // to j = b+1 and b(b-1)/2 below, each at 2, and its division at 4h; one
  // block read and written, and one per equation.
  for (int32_t b : {1, 2, 7, 40}) {
    const int32_t n = 90;
    std::vector<int32_t> tops(n);
    for (int32_t j = 1; j <= n; ++j) tops[j - 1] = std::max(1, j - b);
    Sky k(tops);
    for (int32_t j = 1; j <= n; ++j) {
      for (int32_t i = k.top(j); i < j; ++i) k.at(i, j) = 0.01 * ((i * 7 + j * 3) % 11 + 1);
      k.at(j, j) = 4.0 + b;
    }
    const int64_t lb = static_cast<int64_t>(k.a.size());
    const Fast f = factor(k, lb);
    double want = 2.0 * static_cast<double>(lb) + n;
    for (int64_t j = 1; j <= n; ++j) {
      const int64_t h = std::min<int64_t>(j - 1, b);
      const int64_t terms = j <= b + 1 ? (j - 2) * (j - 1) / 2 : int64_t{b} * (b - 1) / 2;
      want += 2.0 * static_cast<double>(std::max<int64_t>(terms, 0)) + 4.0 * static_cast<double>(h);
    }
    EXPECT_EQ(f.rep.ops, want) << b;
  }
}

TEST(factor_skyline, ChainedBlocksCostTwoTransfersEach) {
  // A band of 30 cut into blocks that reach only the block before.
  const Sky k = random_sky(400, 30, 0.0, 5);
  const Fast f = factor(k, 3000);
  ASSERT_GT(f.p.nblk, 2);
  EXPECT_EQ(f.rep.nio, 2 * f.p.nblk);
}

TEST(factor_skyline, SameFactorForAnyBlockCut) {
  const Sky k = random_sky(400, 150, 0.4, 21);
  const Fast one = factor(k, static_cast<int64_t>(k.a.size()));
  for (int64_t lb : {20000, 3000, 400}) {
    const Fast many = factor(k, lb);
    ASSERT_GT(many.p.nblk, 1);
    ASSERT_EQ(one.fac.size(), many.fac.size());
    EXPECT_EQ(0, std::memcmp(one.fac.data(), many.fac.data(), one.fac.size() * sizeof(double))) << lb;
    EXPECT_EQ(0, std::memcmp(one.D.data(), many.D.data(), one.D.size() * sizeof(double))) << lb;
  }
}

namespace {

struct ThreadCase {
  const Sky& k;
  int64_t lb;  // block length
};

// The factor, pivots, zero runs and transfers of 2, 3 and 8 threads are
// those of one thread, bit for bit.
void expect_same_factor_for_any_thread_count(std::initializer_list<ThreadCase> cases, const std::string& form) {
  for (const ThreadCase& c : cases) {
    set_threads(1);
    const Fast one = factor(c.k, c.lb);
    EXPECT_LT(reconstruction_error(c.k, one.fac, one.D), 1e-12) << form;
    for (int n : {2, 3, 8}) {
      set_threads(n);
      const Fast many = factor(c.k, c.lb);
      ASSERT_EQ(one.fac.size(), many.fac.size());
      EXPECT_EQ(0, std::memcmp(one.fac.data(), many.fac.data(), one.fac.size() * sizeof(double)))
          << form << " " << n << " " << c.lb;
      EXPECT_EQ(0, std::memcmp(one.D.data(), many.D.data(), one.D.size() * sizeof(double)))
          << form << " " << n << " " << c.lb;
      EXPECT_EQ(one.hole, many.hole) << form;
      EXPECT_EQ(one.rep.nio, many.rep.nio) << form;
    }
  }
  set_threads(0);
}

}  // namespace

TEST(factor_skyline, SameFactorForAnyThreadCount) {
  // Tall columns give many tiles to every step, so the threads have work
  // to share; one block and a cut into blocks that reach two or more
  // blocks back.  A long profile of moderate height keeps only a window of
  // its tiles at once, tiles leaving it step after step.
  const Sky tall = random_sky(1500, 1200, 0.3, 33);
  const Sky lng = random_sky(8000, 150, 0.3, 34);
  expect_same_factor_for_any_thread_count(
      {{tall, static_cast<int64_t>(tall.a.size())}, {tall, 150000}, {lng, static_cast<int64_t>(lng.a.size())}},
      "best");
}

// The same in the narrower kernel forms a processor without AVX-512 or
// without AVX2 takes, on smaller profiles that still share their tiles
// among the threads and keep a window of them at once.
TEST(factor_skyline, SameFactorForAnyThreadCountInTheNarrowerKernelForms) {
  const Sky tall = random_sky(800, 600, 0.3, 33);
  const Sky lng = random_sky(3000, 150, 0.3, 34);
  for (KernelForm f : {KernelForm::avx2, KernelForm::portable}) {
    const std::string form = f == KernelForm::avx2 ? "avx2" : "portable";
    if (!set_kernel_form(f)) continue;  // not on this processor
    expect_same_factor_for_any_thread_count({{tall, static_cast<int64_t>(tall.a.size())}, {tall, 60000},
                                             {lng, static_cast<int64_t>(lng.a.size())}},
                                            form);
    set_kernel_form(KernelForm::best);
  }
}

TEST(factor_skyline, SameFactorInPlaceAndThroughTheSlots) {
  // Blocks the store holds in memory are factored where they are; every
  // block, every other one or none in place gives the same bits and the
  // same figures, with one block, chained blocks and blocks that reach two
  // or more back, on one thread and on several.
  const Sky k = random_sky(1200, 900, 0.3, 35);
  for (int64_t lb : {static_cast<int64_t>(k.a.size()), static_cast<int64_t>(60000), static_cast<int64_t>(9000)}) {
    for (int n : {1, 3}) {
      set_threads(n);
      const Fast slots = factor(k, lb);
      for (int held : {1, 2}) {
        const Fast f = factor(k, lb, 1, 0, 1, 0, held);
        ASSERT_EQ(slots.fac.size(), f.fac.size());
        EXPECT_EQ(0, std::memcmp(slots.fac.data(), f.fac.data(), f.fac.size() * sizeof(double))) << lb << " " << held;
        EXPECT_EQ(0, std::memcmp(slots.D.data(), f.D.data(), f.D.size() * sizeof(double))) << lb << " " << held;
        EXPECT_EQ(slots.hole, f.hole);
        EXPECT_EQ(slots.rep.nio, f.rep.nio);
        EXPECT_EQ(slots.rep.ops, f.rep.ops);
        if (held == 1) {
          EXPECT_EQ(f.st.reads, 0);  // nothing copied through the slots
          EXPECT_EQ(f.st.writes, 1);  // the diagonal alone
        }
      }
    }
  }
  set_threads(0);
}

TEST(factor_skyline, ColumnWithNothingAboveItsDiagonalIsLeftAlone) {
  // Column 3 stores rows 1..3 but only zeros above its diagonal; its large
  // diagonal is no part of the statistics, and a negative one at column 5
  // (rows 4..5, zero above) is a negative pivot.
  Sky k({1, 1, 1, 1, 4, 5});
  for (int32_t j = 1; j <= 6; ++j) k.at(j, j) = 4.0;
  k.at(1, 2) = 1.0;
  k.at(3, 3) = 1.0e6;
  k.at(2, 4) = 0.5;
  k.at(5, 5) = -2.0;
  k.at(5, 6) = 1.0;
  const Fast f = factor(k, static_cast<int64_t>(k.a.size()));
  Sky fac = k;
  fac.a = f.fac;
  EXPECT_EQ(fac.get(1, 3), 0.0);
  EXPECT_EQ(fac.get(2, 3), 0.0);
  EXPECT_EQ(f.D[2], 1.0e6);
  EXPECT_EQ(f.D[4], -2.0);
  EXPECT_NE(f.rep.eamax, 3);
  EXPECT_EQ(f.rep.amax, 4.0);
  EXPECT_EQ(f.hole[2 * 2], 1);  // its zero run is the one found before
  EXPECT_EQ(f.hole[2 * 2 + 1], 2);
  // Column 6 = 4 - 1/(-2): the only further negative pivot is column 5.
  EXPECT_NEAR(f.D[5], 4.5, 1e-15);
  EXPECT_EQ(f.neg, 1);
}

TEST(factor_skyline, NegativePivotsCountTheEigenvaluesBelowTheShift) {
  // (-1, 2, -1) of order 30 has the eigenvalues 2 - 2cos(k pi / 31); the
  // factor of K - sigma I has as many negative pivots as eigenvalues lie
  // below sigma.
  const int32_t n = 30;
  for (double sigma : {0.1, 0.55, 1.3, 2.05, 3.2, 3.95}) {
    int32_t below = 0;
    for (int32_t q = 1; q <= n; ++q) below += 2.0 - 2.0 * std::cos(q * M_PI / (n + 1)) < sigma;
    Console con;
    const Fast f = factor(laplace(n, sigma), 2 * n, 1, 0, 1, 1);
    EXPECT_EQ(f.neg, below) << sigma;
    const auto lines = shown(con.text());
    int msgs = 0;
    for (const auto& l : lines) msgs += l.find("WARNING    : PIVOT =") == 0 && l.find("-  Negative value ") != std::string::npos;
    EXPECT_EQ(msgs, below);
  }
}

TEST(factor_skyline, SmallNegativePivotIsCountedAsNegative) {
  Sky k({1, 1});
  k.at(1, 1) = 1.0;
  k.at(1, 2) = 1.0;
  k.at(2, 2) = 1.0 - 1.0e-10;
  Console con;
  const Fast f = factor(k, 3, 1, 0, 1, 1);
  EXPECT_EQ(f.rep.nsmall, 1);
  EXPECT_EQ(f.neg, 1);
  EXPECT_NE(con.text().find("-  Bad condition  "), std::string::npos);
}

TEST(factor_skyline, MassModeKeepsZeroPivotsAndLeavesTheCount) {
  // [0 1; 1 2]: the zero pivot is neither replaced nor divided by.
  Sky k({1, 1});
  k.at(1, 1) = 0.0;
  k.at(1, 2) = 1.0;
  k.at(2, 2) = 2.0;
  const Fast f = factor(k, 3, 2);
  EXPECT_EQ(f.D[0], 0.0);
  EXPECT_EQ(f.D[1], 1.0);
  EXPECT_EQ(f.fac[1], 1.0);
  EXPECT_EQ(f.neg, -7);
  EXPECT_EQ(f.st.f.count(2 * f.p.nblk + 2), 1u);
}

TEST(factor_skyline, InterfaceHoldsTheCondensedStiffness) {
  const int32_t n = 40, ieq = 31;
  Sky k = random_sky(n, 25, 0.2, 77);
  // Interface columns reach every row, as the numbering makes them.
  std::vector<int32_t> tops(n);
  for (int32_t j = 1; j <= n; ++j) tops[j - 1] = j >= ieq ? 1 : k.top(j);
  Sky s(tops);
  std::mt19937 g(3);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t i = s.top(j); i <= j; ++i) s.at(i, j) = i == j ? 5.0 : (k.in(i, j) ? k.get(i, j) : (j >= ieq ? u(g) : 0.0));
  const Fast f = factor(s, static_cast<int64_t>(s.a.size()), 1, ieq);
  // Dense: S = Kbb - Kbi Kii^-1 Kib.
  const int32_t ni = ieq - 1, nb = n - ni;
  std::vector<double> kii(ni * ni), kib(ni * nb);
  for (int32_t c = 0; c < ni; ++c)
    for (int32_t r = 0; r < ni; ++r) kii[c * ni + r] = s.get(r + 1, c + 1);
  for (int32_t c = 0; c < nb; ++c)
    for (int32_t r = 0; r < ni; ++r) kib[c * ni + r] = s.get(r + 1, ieq + c);
  std::vector<double> x = kib;
  dense_solve(kii, ni, x, nb);
  Sky fac = s;
  fac.a = f.fac;
  for (int32_t c = 0; c < nb; ++c)
    for (int32_t r = 0; r <= c; ++r) {
      double v = s.get(ieq + r, ieq + c);
      for (int32_t q = 0; q < ni; ++q) v -= kib[r * ni + q] * x[c * ni + q];
      const double got = r == c ? f.D[ieq + c - 1] : fac.get(ieq + r, ieq + c);
      EXPECT_NEAR(got, v, 1e-12) << r << " " << c;
    }
  // The same with the interface cut into its own blocks, through the
  // slots, partly in place and all in place: the condensed diagonal comes
  // back from where the factor is written.
  for (int held : {0, 2, 1}) {
    const Fast g2 = factor(s, 200, 1, ieq, 1, 0, held);
    ASSERT_GT(g2.p.nblk, 2);
    EXPECT_EQ(0, std::memcmp(f.fac.data(), g2.fac.data(), f.fac.size() * sizeof(double))) << held;
    EXPECT_EQ(0, std::memcmp(f.D.data(), g2.D.data(), f.D.size() * sizeof(double))) << held;
    const Ref r = reference(s, g2.p, 1, ieq);
    EXPECT_EQ(g2.rep.nio, r.nio);
    EXPECT_EQ(g2.rep.ops, r.ops);
    EXPECT_EQ(g2.hole, r.hole);
  }
}

class DecompFiles : public RunDir {};

TEST_F(DecompFiles, ReportAndDiagonalFile) {
  const Sky k = laplace(12);
  Listing lst;
  Console con;
  int32_t neg = 5;
  const auto D = decomp_files(k, 64, 13, 1, 0, neg);
  EXPECT_EQ(neg, 0);
  BlkPlan p;
  cut(k.maxa, 64, p);
  const auto l = lst.lines();
  const std::string x(13, ' ');
  for (const std::string& want :
       {x + "SYSTEM DECOMPOSITION REPORT", x + std::string(27, '-'), x + "Skyline matrix (words)        =          23",
        x + "Initial matrix filling    (%) =       100.0", x + "Decomposed matrix filling (%) =       100.0",
        x + "Number of zero     PIVOTS     =           0", x + "Number of negative PIVOTS     =           0",
        x + "Number of I/O operations      =           2", x + "Amax(       1) = 2.0000E+00",
        x + "Dmin(      12) = 1.0833E+00", x + "Dmax(       1) = 2.0000E+00",
        x + "Diag(       1) = 2.0000E+00", x + "Diag(       2) = 1.5000E+00"})
    EXPECT_TRUE(has_line(l, want)) << want;
  // The diagonal goes to file 2*NBLK+1.
  std::vector<double> d(12);
  read_block(2 * p.nblk + 1, d.data(), 12);
  EXPECT_EQ(d, D);
  EXPECT_NEAR(D[11], 13.0 / 12.0, 1e-14);
  // Progress lines overwrite one another, after a blank line.
  const std::string c = con.text();
  EXPECT_NE(c.find("DECOMP No      12 from      12"), std::string::npos);
}

TEST_F(DecompFiles, PivotMessagesNameTheGridAndTheStaticRunWarns) {
  // Column 2 gives a negative pivot, column 3 a zero diagonal.
  Sky k({1, 1, 3});
  k.at(1, 1) = 1.0;
  k.at(1, 2) = 2.0;
  k.at(2, 2) = 1.0;
  k.at(3, 3) = 0.0;
  eqn_table(3);
  CTL.SOL = 1;
  Listing lst;
  Console con;
  int32_t neg = 0;
  const auto D = decomp_files(k, 64, 4, 1, 0, neg);
  EXPECT_EQ(neg, 1);
  const auto l = lst.lines();
  EXPECT_TRUE(has_line(l, "WARNING    : PIVOT =-3.0000E+00   Node =     101 (X2-tra)  -  Negative value "));
  EXPECT_TRUE(has_line(l, "WARNING    : PIVOT = 0.0000E+00   Node =     101 (X3-tra)  -  DOF removed    "));
  EXPECT_TRUE(has_line(l, "WARNING : Stiffness matrix is not positive definite:       1 negative pivots"));
  EXPECT_TRUE(has_line(l, "             Number of zero     PIVOTS     =           1"));
  // S = 1 + 1 by then, so the zero diagonal of column 3 becomes 1e-4 * 2/3.
  EXPECT_NEAR(D[2], 1.0e-4 * 2.0 / 3.0, 1e-20);
  // The console keeps the warning after the last progress line.
  EXPECT_TRUE(has_line(shown(con.text()), "WARNING : Stiffness matrix is not positive definite:       1 negative pivots"));
  // The static answer of an indefinite stiffness is not a clean one.
  EXPECT_TRUE(run_failed());
  UCLOSE(8);
  CTL = CtlData{};
  try {
    ENDRUN();
  } catch (const RunEnded& e) {
    EXPECT_EQ(e.status, EXIT_ERROR);
  }
}

TEST_F(DecompFiles, ModalRunsExpectNegativePivots) {
  CTL.SOL = 2;
  Listing lst;
  Console con;
  int32_t neg = 0;
  decomp_files(laplace(10, 0.9), 64, 11, 1, 0, neg);
  EXPECT_EQ(neg, 3);
  EXPECT_EQ(find_line(lst.lines(), "not positive definite"), -1);
  CTL = CtlData{};
}

TEST_F(DecompFiles, SingularMatrixStopsOrGoesOn) {
  // [1 1; 1 1]: the second pivot is zero.
  Sky k({1, 1});
  k.at(1, 1) = k.at(1, 2) = k.at(2, 2) = 1.0;
  {
    Listing lst;
    Console con;
    int32_t neg = 0;
    int status = -1;
    try {
      decomp_files(k, 64, 3, 1, 0, neg);
    } catch (const RunEnded& e) {
      status = e.status;
    }
    EXPECT_EQ(status, EXIT_ERROR);
    EXPECT_TRUE(has_line(shown(con.text()), "FAT. ERROR : PIVOT = 0.0000E+00   Node =       0           -  Process aborted"));
  }
  {
    Listing lst;
    Console con;
    int32_t neg = 0;
    const auto D = decomp_files(k, 64, 3, 1, 1, neg);
    EXPECT_TRUE(has_line(shown(con.text()), "FAT. ERROR : PIVOT = 0.0000E+00   Node =       0           -  Bad condition  "));
    // S = 1 + 1 by then: the pivot becomes 1e-4 * 2 / 2.
    EXPECT_DOUBLE_EQ(D[1], 1.0e-4);
    const auto l = lst.lines();
    EXPECT_TRUE(has_line(l, "             Number of small    PIVOTS     =           0"));
  }
}

TEST_F(DecompFiles, ErrorsMetInsideTheFactorisationEndTheRunOnAnyThreadCount) {
  // Tall columns put the faulty column among many tiles factored over the
  // threads: the run ends with the error status and the threads back, in
  // one block and in several.
  const Sky base = random_sky(1500, 1200, 0.3, 33);
  // Column j the same as column j-1 over rows 1..j: the leading j x j
  // block is singular, so the pivot of j vanishes to rounding.
  int32_t js = 1000;
  while (base.top(js) > base.top(js - 1)) ++js;
  Sky singular = base;
  for (int32_t i = singular.top(js); i < js - 1; ++i) singular.at(i, js) = singular.get(i, js - 1);
  singular.at(js - 1, js) = singular.at(js, js) = singular.get(js - 1, js - 1);
  const int32_t jn = 1100;
  Sky nan = base;
  nan.at((nan.top(jn) + jn) / 2, jn) = std::nan("");
  ASSERT_LT(nan.top(jn), jn - 100);
  struct Case {
    const Sky& k;
    std::string line;  // what the console shows
  };
  const std::string npos = "equation" + std::string(4, ' ') + std::to_string(jn);
  for (const Case& c : {Case{singular, "-  Process aborted"},
                        Case{nan, "ERROR : Non-finite value (NaN or infinity) in the pivot of " + npos + ","}}) {
    for (int64_t lb : {static_cast<int64_t>(base.a.size()), static_cast<int64_t>(150000)}) {
      for (int n : {1, 8}) {
        set_threads(n);
        Listing lst;
        Console con;
        int status = -1;
        try {
          factor(c.k, lb, 1, 0, 0);
        } catch (const RunEnded& e) {
          status = e.status;
        }
        EXPECT_EQ(status, EXIT_ERROR) << c.line << " " << lb << " " << n;
        EXPECT_NE(con.text().find(c.line), std::string::npos) << c.line << " " << lb << " " << n;
        UCLOSE(8);
        CTL = CtlData{};
      }
    }
  }
  set_threads(0);
}

TEST_F(DecompFiles, ABadPivotInALaterBlockStopsOnceWhereverTheBlocksAre) {
  // The faulty column sits in a later block, the blocks on their files,
  // every other one in place or all in place: the run ends with the error
  // status, the message is shown once and nothing of the columns after it
  // is reported.  A non-finite term of the interface is found once the
  // interface is condensed.
  const int32_t n = 300, ieq = 281;
  const Sky base = random_sky(n, 100, 0.3, 41);
  int32_t js = 200;
  while (base.top(js) > base.top(js - 1)) ++js;
  Sky singular = base;
  for (int32_t i = singular.top(js); i < js - 1; ++i) singular.at(i, js) = singular.get(i, js - 1);
  singular.at(js - 1, js) = singular.at(js, js) = singular.get(js - 1, js - 1);
  const int32_t jn = 230, ji = 290;
  Sky nan = base, inf = base;
  nan.at((nan.top(jn) + jn) / 2, jn) = std::nan("");
  ASSERT_LT(inf.top(ji), ieq);
  inf.at(inf.top(ji), ji) = HUGE_VAL;  // an interior row: it reaches the condensed diagonal
  auto place = [](int32_t j) {
    const std::string d = std::to_string(j);
    return "ERROR : Non-finite value (NaN or infinity) in the pivot of equation" + std::string(8 - d.size(), ' ') + d + ",";
  };
  struct Case {
    const Sky& k;
    int32_t ieq;
    std::string line;
    int32_t last;  // the last column with a progress line
  };
  for (const Case& c : {Case{singular, 0, "-  Process aborted", js}, Case{nan, 0, place(jn), jn},
                        Case{inf, ieq, place(ji), ji}}) {
    for (int held : {0, 2, 1}) {
      Listing lst;
      Console con;
      BlkPlan p;
      const int64_t lb = 4000;
      cut(c.k.maxa, lb, p);
      ASSERT_GT(p.nblk, 3);
      ASSERT_GT(p.blockof(c.last), 2);
      MemStore st;
      st.held_every = held;
      st.load(c.k, p);
      FacOpt o;
      o.ieqint = c.ieq > 0 ? c.ieq : n + 1;
      o.ierr = 0;
      o.dfile = 2 * p.nblk + 1;
      std::vector<int32_t> hole(2 * n);
      std::vector<double> D(n), buf(2 * lb);
      int32_t neg = 0;
      FacRep rep;
      int status = -1;
      try {
        factor_skyline(p, st.io(), o, hole.data(), D.data(), buf.data(), neg, rep);
      } catch (const RunEnded& e) {
        status = e.status;
      }
      EXPECT_EQ(status, EXIT_ERROR) << c.line << " " << held;
      const std::string text = con.text();
      const size_t at = text.find(c.line);
      ASSERT_NE(at, std::string::npos) << c.line << " " << held;
      EXPECT_EQ(text.find(c.line, at + 1), std::string::npos) << c.line << " " << held;
      const auto progress = [](int32_t j) { return "DECOMP No" + std::string(8 - std::to_string(j).size(), ' ') + std::to_string(j) + " from"; };
      EXPECT_NE(text.find(progress(c.last)), std::string::npos) << c.line << " " << held;
      EXPECT_EQ(text.find(progress(c.last + 1)), std::string::npos) << c.line << " " << held;
      EXPECT_EQ(st.f.count(o.dfile), 0u);  // no diagonal file from a run that stopped
      UCLOSE(8);
      CTL = CtlData{};
    }
  }
}

TEST_F(DecompFiles, FactorOnTheBlockFilesIsTheFactorHeldInMemory) {
  // The store's own transfers: the blocks held in memory, or every one on
  // its file; the factor, the diagonal file and the report agree.
  const Sky k = random_sky(300, 100, 0.3, 43);
  const int64_t lb = 4000;
  BlkPlan p;
  cut(k.maxa, lb, p);
  ASSERT_GT(p.nblk, 3);
  struct Out {
    std::vector<double> D, d, fac;
    std::string nio;
  };
  auto run = [&]() {
    Out r;
    Listing lst;
    Console con;
    int32_t neg = 0;
    r.D = decomp_files(k, lb, k.n + 1, 1, 0, neg);
    r.d.resize(k.n);
    read_block(2 * p.nblk + 1, r.d.data(), k.n);
    std::vector<double> b(lb);
    for (int32_t f = 1; f <= p.nblk; ++f) {
      read_block(f, b.data(), lb);
      r.fac.insert(r.fac.end(), b.begin(), b.begin() + (k.maxa[p.last(f) - 1] - p.pos[f - 1]));
    }
    const auto l = lst.lines();
    const int at = find_line(l, "Number of I/O operations");
    if (at >= 0) r.nio = l[at];
    return r;
  };
  const Out mem = run();
  Out files;
  {
    FileStore on_files;
    files = run();
  }
  ASSERT_EQ(mem.fac.size(), files.fac.size());
  EXPECT_EQ(0, std::memcmp(mem.fac.data(), files.fac.data(), mem.fac.size() * sizeof(double)));
  EXPECT_EQ(0, std::memcmp(mem.D.data(), files.D.data(), mem.D.size() * sizeof(double)));
  EXPECT_EQ(mem.D, mem.d);
  EXPECT_EQ(files.D, files.d);
  EXPECT_FALSE(mem.nio.empty());
  EXPECT_EQ(mem.nio, files.nio);
  // The factor is the matrix's.
  EXPECT_LT(reconstruction_error(k, files.fac, files.D), 1e-13);
}
