/*
 * Works out the sequence in which the grids are numbered and writes it over the edge list. BANDIT
 * loads the grid record, starts from input order and then follows SORT: keys from cards or
 * coordinates go through SRTKEY, while the edge list goes to GPSORD or MC40. SRTKEY permutes the
 * order directly, but the graph routines return positions, which apply_order checks and inverts.
 * Normal returns go through one closing step that rewinds the edge file, so the edges must be in
 * memory before it runs. Counts and options come from the shared MOD and CTL data.
 */
#include "model/BANDIT.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/CORTRA.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/QSORT.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/GPSORD.h"
#include "model/MC40.h"

namespace zek {

namespace {

// (a < b) under the key-order table, as CMPKEY decides it.
inline bool keyless(const double* a, const double* b, const KeyOrder& kt) {
  // The first key that differs decides. Entries with a key number outside 1..3 are passed over.
  for (const auto& e : kt) {
    if (e[0] < 1 || e[0] > 3) continue;
    const double s = e[1];
    // A sign of -1 reverses the order of that key: for 5 against 4, d = -5 + 4 = -1, so 5 sorts
    // first.
    const double d = s * a[e[0] - 1] - s * b[e[0] - 1];
    if (d > 0.0) return false;
    if (d < 0.0) return true;
  }
  // A full tie is not less in either direction, as a sort comparison requires.
  return false;
}

}  // namespace

void CMPKEY(int& flag, double a1, double a2, double a3, double b1, double b2, double b3, const KeyOrder& kt) {
  const double a[3] = {a1, a2, a3}, b[3] = {b1, b2, b3};
  flag = keyless(a, b, kt) ? 0 : 1;
}

void SRTKEY(int64_t n, int32_t* stack, int32_t* order, double* k1, double* k2, double* k3, const KeyOrder& kt) {
  using Key = std::array<double, 3>;
  // Keys are handed out by value, so one held during the sort does not change when the arrays are
  // exchanged. The sequence of entries with equal keys is left open.
  QSORT(
      n, stack, [&](int64_t i) { return Key{k1[i - 1], k2[i - 1], k3[i - 1]}; },
      [&](const Key& x, const Key& y) { return keyless(x.data(), y.data(), kt); },
      [&](int64_t i, int64_t j) {
        std::swap(k1[i - 1], k1[j - 1]);
        std::swap(k2[i - 1], k2[j - 1]);
        std::swap(k3[i - 1], k3[j - 1]);
        std::swap(order[i - 1], order[j - 1]);
      });
}

void apply_order(int32_t n, int32_t err, int32_t* order, int32_t* copy) {
  std::copy(order, order + n, copy);
  // Zero marks a position as not yet taken, so order serves both as the result and as the
  // duplicate check. Positions {3, 1, 2} become the order {2, 3, 1}; with {1, 1, 2} the second 1
  // finds its place filled and the loop stops.
  std::fill(order, order + n, 0);
  bool perm = true;
  for (int32_t i = 1; i <= n && perm; ++i) {
    const int32_t p = copy[i - 1];
    if (p < 1 || p > n || order[p - 1] != 0)
      perm = false;
    else
      order[p - 1] = i;
  }
  if (err != 0 || !perm) {
    BOTHLN(err != 0 ? cat(" WARNING : Grid point sorting error", fI(err, 8), " - grids kept in input order")
                    : std::string(" WARNING : Grid point sorting gave no permutation - grids kept in input order"));
    // Also wipes a partly built inverse.
    for (int32_t i = 0; i < n; ++i) order[i] = i + 1;
  }
}

void BANDIT(int32_t* gid, double* x1, double* x2, double* x3, int32_t* cid, int32_t* ctype, double* tc,
            double* origin, int32_t* a, int32_t* b, int32_t* order, int32_t* stack, int32_t* degree,
            int32_t* rstart, int32_t* connec, int32_t* colptr, int32_t* pwork, int32_t* rowind, int32_t* colind,
            int64_t lm, int64_t lk) {
  PTIME(22, 1);
  CONLIN(" BANDIT");
  const int32_t n = std::max(MOD.NUMNP, 0);
  const int32_t ncords = std::max(MOD.NCORDS, 0);
  const int32_t sort = CTL.SORT;

  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  // The displacement systems and directions are read past.
  if (!read_grid_record(UNIT_GRIDS, GrdRec{gid, x1, x2, x3, nullptr, nullptr, cid, ctype, tc, origin}, n, ncords)) damaged_record(UNIT_GRIDS);
  UCLOSE(UNIT_GRIDS);

  // Input order is the fallback, so an early finish() still writes a full permutation.
  for (int32_t i = 0; i < n; ++i) order[i] = i + 1;

  // Overwrites the edge list from the start of the file. The edge unit must still be open here.
  auto finish = [&] {
    UREWIND(UNIT_EDGES);
    SEQWR(UNIT_EDGES, record_buffer().I(order, n));
    UCLOSE(UNIT_EDGES);
    PTIME(22, 2);
  };

  // "SEQGP" cards are read whatever the method, so that the card file is
  // read past them; their values order the grids for SORT 3 only.
  if (MOD.NSEQGP > 0) {
    if (sort == 3)
      for (int32_t i = 0; i < n; ++i) {
        // Grids without a card keep their own label as key, so a value of 10.5 places a grid
        // between labels 10 and 11. The coordinates are lost, which this method can afford.
        x1[i] = gid[i];
        x2[i] = 0.0;
        x3[i] = 0.0;
      }
    for (int32_t line = 0; line < MOD.NSEQGP; ++line) {
      int itype = 0, next = 0;
      GETCRD(1, itype, next);
      for (int f = 1; f <= 7; f += 2) {
        const double field = CRD.RFLD[f];
        if (field == 0.0) continue;
        const double t = std::trunc(field);
        // The range is tested before the cast, since converting a real that does not fit an int is
        // undefined.
        const bool fits = std::fabs(t) < 2.0e9;
        int g = fits ? static_cast<int>(t) : 0, found = 0;
        // On a hit g changes from label to 1-based position in gid, which must be ascending.
        if (fits) locate_sorted(gid, g, n, found);
        if (!found) {
          const int64_t label = std::fabs(t) < 9.0e18 ? static_cast<int64_t>(t) : 0;
          // When this call returns, the remaining pairs of this card are dropped, but the next
          // cards are still read.
          input_error_framed({cat(" ERROR : SEQGP card has unknown grid point :", fI(label, 8))});
          break;
        }
        if (sort == 3) x1[g - 1] = CRD.RFLD[f + 1];
      }
    }
    if (sort == 3) {
      static const KeyOrder seq = {{1, 1}, {2, 1}, {3, 1}};
      SRTKEY(n, stack, order, x1, x2, x3, seq);
      return finish();
    }
  }
  if (sort < 1 || sort > 5) return finish();

  if (sort == 4) {
    if (CTL.SORTCS > 0) {
      // j goes in as the system's label and comes back as its index, which then selects its
      // origin, axes and type.
      int j = CTL.SORTCS, found = 0;
      LOCATE(cid, j, ncords, found);
      if (!found) {
        input_error_framed({cat(" ERROR : Grid point sorting is defined in unknown coordinate", " system :", fI(CTL.SORTCS, 8))});
        return finish();
      }
      for (int32_t i = 0; i < n; ++i) {
        double x[3] = {x1[i], x2[i], x3[i]};
        CORTRA(origin + 3 * int64_t{j - 1}, tc + 9 * int64_t{j - 1}, x, ctype[j - 1] + 3);
        x1[i] = x[0];
        x2[i] = x[1];
        x3[i] = x[2];
      }
    }
    KeyOrder kt;
    for (int k = 0; k < 3; ++k) {
      kt[k][0] = CTL.SORTAX(1, k + 1);
      kt[k][1] = CTL.SORTAX(2, k + 1);
    }
    SRTKEY(n, stack, order, x1, x2, x3, kt);
    return finish();
  }

  // The graph methods.
  const int64_t nedge = std::max(MOD.NEDGE, 0);
  UREWIND(UNIT_EDGES);
  // Straight into the arrays: the edge list of a big model is not staged.
  const size_t half = 4 * static_cast<size_t>(nedge);
  const RecPart parts[] = {{a, half}, {b, half}};
  size_t size = 0;
  // The length must match NEDGE exactly; a shorter or longer record is refused.
  if (!read_record_into(UNIT_EDGES, parts, size) || size != 2 * half) damaged_record(UNIT_EDGES);
  // The arrays below are indexed with these numbers, so 1 <= a < b <= n has to hold first.
  for (int64_t k = 0; k < nedge; ++k)
    if (a[k] < 1 || a[k] >= b[k] || b[k] > n) EXSTOP("BANDIT");
  if (nedge < 1 || sort == 3) return finish();

  if (sort == 1 || sort == 2) {
    std::fill(degree, degree + n, 0);
    for (int64_t k = 0; k < nedge; ++k) {
      ++degree[a[k] - 1];
      ++degree[b[k] - 1];
    }
    if (2 * nedge + 1 > lm) MEMERR(2 * nedge + 1, lm, "BANDIT  ");
    // Start of each grid's neighbour list, 1-based. Edges (1,2) and (1,3) give degree {2, 1, 1},
    // rstart {1, 3, 4} and connec {2, 3, 1, 1}.
    rstart[0] = 1;
    for (int32_t i = 1; i < n; ++i) rstart[i] = rstart[i - 1] + degree[i - 1];
    // Cleared to count the neighbours stored so far; after the loop it holds the full degrees
    // again.
    std::fill(degree, degree + n, 0);
    for (int64_t k = 0; k < nedge; ++k) {
      const int32_t p = a[k], q = b[k];
      connec[rstart[p - 1] + degree[p - 1]++ - 1] = q;
      connec[rstart[q - 1] + degree[q - 1]++ - 1] = p;
    }
    int32_t bandwd = 0, errcod = 0;
    int64_t profil = 0, space = 0;
    GPSORD(n, degree, rstart, connec, sort == 1 ? 0 : 1, 6 * int64_t{n} + 3, order, stack, bandwd, profil, errcod,
           space);
    // The neighbour lists are finished with, so rstart can serve as work space.
    apply_order(n, errcod, order, rstart);
    return finish();
  }

  // SORT 5: the profile-ordering routine on the strictly lower triangle.
  int64_t ne = 0;
  for (int64_t k = 0; k < nedge; ++k) {
    if (b[k] <= a[k]) continue;
    // Counted before storing: exactly lk edges fit, one more ends here.
    if (++ne > lk) MEMERR(ne, lk, "BANDIT  ");
    rowind[ne - 1] = b[k];
    colind[ne - 1] = a[k];
  }
  int64_t prof[2] = {0, 0};
  int32_t flag = 0;
  MC40(1, n, static_cast<int32_t>(ne), rowind, colind, colptr, order, pwork, prof, flag);
  // A negative flag alone counts as an error; other values leave the computed order in force.
  apply_order(n, flag < 0 ? flag : 0, order, pwork);
  finish();
}

}  // namespace zek
