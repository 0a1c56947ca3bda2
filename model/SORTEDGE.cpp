#include "model/SORTEDGE.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/EDGEREC.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

void CMPEDG(int& flag, int32_t a1, int32_t b1, int32_t a2, int32_t b2) {
  static const int order[2][2] = {{1, +1}, {2, +1}};
  const double k1[3] = {0.0, static_cast<double>(a1), static_cast<double>(b1)};
  const double k2[3] = {0.0, static_cast<double>(a2), static_cast<double>(b2)};
  flag = 1;
  for (const auto& e : order) {
    double d = e[1] * k1[e[0]] - e[1] * k2[e[0]];
    if (d > 0.0) return;
    if (d < 0.0) {
      flag = 0;
      return;
    }
  }
}

void SRTEDG(int64_t n, int32_t* stack, int32_t* a, int32_t* b) {
  (void)stack;  // the pairs are sorted as single words instead
  if (n < 2) return;
  // A pair as one word whose unsigned order is the pair's signed order.
  auto biased = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) ^ 0x80000000u); };
  std::vector<uint64_t> w(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) w[k] = biased(a[k]) << 32 | biased(b[k]);
  if (std::is_sorted(w.begin(), w.end())) return;
  std::sort(w.begin(), w.end());
  for (int64_t k = 0; k < n; ++k) {
    a[k] = static_cast<int32_t>(static_cast<uint32_t>(w[k] >> 32) ^ 0x80000000u);
    b[k] = static_cast<int32_t>(static_cast<uint32_t>(w[k]) ^ 0x80000000u);
  }
}

void SORTEDGE(int32_t* nterm, int32_t* gtab, int32_t* stack, int32_t* a, int32_t* b, int64_t cap,
              int64_t nrow) {
  if (cap < 0) cap = 0;
  int64_t nedge = MOD.NEDGE < 0 ? 0 : MOD.NEDGE;
  // The records must fit before any is read.
  if (nedge > cap) MEMERR(nedge, cap, "SORTEDGE");
  if (!read_edges(nedge, a, b)) damaged_record(UNIT_EDGES);
  RecIn rec;
  const int64_t nmpc = MOD.NMPC < 0 ? 0 : MOD.NMPC;
  if (nmpc > 0) {
    UOPENX(UNIT_MPC, scratch_name(UNIT_MPC), UKind::SEQ, UStat::OLD);
    for (int64_t e = 0; e < nmpc; ++e) {
      if (!read_mpc_record(rec, nrow, nterm[e], nullptr, nullptr, gtab + e * nrow)) damaged_record(UNIT_MPC);
    }
    UCLOSE(UNIT_MPC);
  }

  // Constraint fill: eliminating the dependent term of an equation couples
  // every neighbour of its grid with the grids of the other terms.  Only the
  // pairs read above are looked at.
  const int64_t e0 = nedge;
  auto append = [&](int32_t x, int32_t y) {
    if (nedge + 1 > cap) MEMERR(nedge + 1, cap, "SORTEDGE");
    a[nedge] = x;
    b[nedge] = y;
    ++nedge;
  };
  auto dep = [&](int64_t e) { return gtab[e * nrow]; };  // grid of the first term
  auto fill = [&](int64_t e, int32_t other) {
    for (int32_t j = 1; j < nterm[e]; ++j) append(other, gtab[e * nrow + j]);
  };
  if (nmpc > 0 && e0 > 0) {
    if (nmpc <= cap) {
      // Index the equations by their dependent grid in the stack array (free
      // until the sort), so that each pair finds its equations directly.
      int64_t m = 0;
      for (int64_t e = 0; e < nmpc; ++e)
        if (nterm[e] > 1) stack[m++] = static_cast<int32_t>(e);
      auto by_dep = [&](int32_t x, int32_t y) { return dep(x) < dep(y) || (dep(x) == dep(y) && x < y); };
      std::make_heap(stack, stack + m, by_dep);
      std::sort_heap(stack, stack + m, by_dep);
      auto each = [&](int32_t g, int32_t other) {
        const int32_t* p = std::lower_bound(stack, stack + m, g, [&](int32_t e, int32_t v) { return dep(e) < v; });
        for (; p != stack + m && dep(*p) == g; ++p) fill(*p, other);
      };
      for (int64_t k = 0; k < e0; ++k) {
        const int32_t ak = a[k], bk = b[k];
        each(ak, bk);
        each(bk, ak);
      }
    } else {
      // No room for the index: the plain scan, which adds the same pairs.
      for (int64_t e = 0; e < nmpc; ++e) {
        if (nterm[e] < 2) continue;
        const int32_t g = dep(e);
        for (int64_t k = 0; k < e0; ++k) {
          const int32_t ak = a[k], bk = b[k];
          if (ak == g) fill(e, bk);
          if (bk == g) fill(e, ak);
        }
      }
    }
  }

  for (int64_t k = 0; k < nedge; ++k)
    if (a[k] > b[k]) std::swap(a[k], b[k]);
  SRTEDG(nedge, stack, a, b);

  // Keep each valid pair once.
  const int64_t e1 = nedge;
  nedge = 0;
  for (int64_t k = 0; k < e1; ++k) {
    if (a[k] <= 0 || b[k] <= 0 || a[k] == b[k]) continue;
    if (k > 0 && a[k] == a[k - 1] && b[k] == b[k - 1]) continue;
    a[nedge] = a[k];
    b[nedge] = b[k];
    ++nedge;
  }
  MOD.NEDGE = static_cast<int32_t>(nedge);

  UREWIND(UNIT_EDGES);
  SEQWR(UNIT_EDGES, record_buffer().I(a, nedge).I(b, nedge));
}

}  // namespace zek
