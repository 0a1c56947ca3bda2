/*
 * Builds the column profile of a symmetric matrix kept in skyline form, from the first nonzero row
 * of each column to its diagonal. Element records first lower the first rows through SKYPRF.
 * SKYLINE later reads those rows back, lets skyline_fill add the couplings that eliminating the
 * constraint equations creates, and writes the resulting pointers over the same record. One array
 * carries the data throughout, holding first rows on the way in and pointers on the way out. MOD
 * supplies the equation count and collects the bandwidth and size figures.
 */
#include "model/SKYLINE.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

// Signs are ignored and zeros skipped, so a record of {0, -7, 4} gives lo = 4 and hi = 7, a span
// of 4.
void SKYPRF(int32_t* first, const int32_t* lm, int n, int& lo, int& hi) {
  lo = MOD.NEQ + 1;
  hi = 0;
  for (int i = 0; i < n; ++i) {
    int e = std::abs(lm[i]);
    if (e == 0) continue;
    lo = std::min(lo, e);
    hi = std::max(hi, e);
  }
  // With no equation in the record lo is NEQ+1 and hi is 0, which makes the span -NEQ.
  if (hi - lo + 1 <= 0) return;
  MOD.MAXBW = std::max(MOD.MAXBW, hi - lo + 1);
  // The lowest equation of the record is the lowest row of every other.
  for (int i = 0; i < n; ++i) {
    int e = std::abs(lm[i]);
    if (e > lo && lo < first[e - 1]) first[e - 1] = lo;
  }
}

double skyline_fill(int32_t* maxa, int32_t* dep, const int32_t* nterm, const int32_t* eqn, int32_t* set, int64_t ld,
              int neq, int nmpc, int sol, int& maxbw, int& rmsbw) {
  // The same memory under two names: entries stay first rows until the last loop turns them into
  // pointers.
  int32_t* first = maxa;
  auto E = [&](int t, int e) { return eqn[static_cast<int64_t>(e - 1) * ld + (t - 1)]; };
  if (nmpc > 0) {
    std::fill(dep, dep + neq, 0);
    // dep maps an equation to the constraint that eliminates it, 0 for none; on a repeated
    // dependent equation the later constraint wins.
    for (int e = 1; e <= nmpc; ++e) {
      int d = E(1, e);
      if (d > 0 && d <= neq) dep[d - 1] = e;
    }
    // Direct couplings of each equation's terms with its dependent one.
    for (int e = 1; e <= nmpc; ++e) {
      int d = E(1, e);
      if (d <= 0 || d > neq) continue;
      for (int t = 2; t <= nterm[e - 1]; ++t) {
        int q = E(t, e);
        if (q <= 0 || q > neq) continue;
        if (q < d)
          first[d - 1] = std::min(first[d - 1], q);
        else
          first[q - 1] = std::min(first[q - 1], d);
      }
    }
    // Dependent equations in increasing order, to visit only the rows that
    // matter in each column.
    std::vector<int32_t> deps;
    for (int j = 1; j <= neq; ++j)
      if (dep[j - 1] > 0) deps.push_back(j);
    int ns = 0;
    // Keeping set free of duplicates bounds it to neq entries, the size of the buffer.
    auto add = [&](int q) {
      for (int k = 0; k < ns; ++k)
        if (set[k] == q) return;
      set[ns++] = q;
    };
    // An independent equation stands for itself; a dependent one is replaced by the other terms of
    // its constraint.
    auto bring = [&](int q) {
      int e = dep[q - 1];
      if (e == 0) {
        add(q);
        return;
      }
      for (int t = 2; t <= nterm[e - 1]; ++t) {
        int r = E(t, e);
        if (r > 0 && r <= neq) add(r);
      }
    };
    // The entry (i, j) spreads over all pairs of the equations that replace i and j. With u40 tied
    // to u3 and u55, the entry (38, 40) gives the set {38, 3, 55}, so columns 38 and 55 both reach
    // up to row 3.
    auto couple = [&](int i, int j) {
      ns = 0;
      bring(i);
      if (j != i) bring(j);
      for (int a = 0; a < ns; ++a) {
        int c = set[a];
        // Replacement goes one level deep, so a term that is itself dependent ends the run when
        // sol is positive.
        if (dep[c - 1] > 0 && sol > 0) EXSTOP("SKYLINE");
        for (int b = 0; b < ns; ++b) {
          int r = set[b];
          if (r <= c && r < first[c - 1]) first[c - 1] = r;
        }
      }
    };
    for (int j = 1; j <= neq; ++j) {
      int F = first[j - 1];
      if (dep[j - 1] > 0) {
        // In a dependent column every row meets the replacing terms, so none can be skipped.
        for (int i = F; i <= j; ++i) couple(i, j);
      } else {
        // In an independent column an independent row would add only itself, which the profile
        // already holds, so the dependent rows suffice.
        auto it = std::lower_bound(deps.begin(), deps.end(), F);
        for (; it != deps.end() && *it <= j; ++it) couple(*it, j);
      }
    }
  }
  // Pointers and statistics.
  double sum = 1.0, sumsq = 1.0;
  int32_t nsky = 1;
  if (neq >= 1) maxbw = std::max(maxbw, 1);
  if (neq >= 1) maxa[0] = 1;
  // Each first row is read before its slot is overwritten. First rows 1, 1, 2 give heights 1, 2, 2
  // and pointers 1, 3, 5, each the position of a column's diagonal.
  for (int j = 2; j <= neq; ++j) {
    int h = j - first[j - 1] + 1;
    maxbw = std::max(maxbw, h);
    sum += h;
    // Unsigned addition wraps without undefined behaviour; the double sum keeps the true length
    // for the caller's capacity test.
    nsky = static_cast<int32_t>(static_cast<uint32_t>(nsky) + static_cast<uint32_t>(h));
    sumsq += static_cast<double>(h) * static_cast<double>(h);
    maxa[j - 1] = nsky;
  }
  if (nsky < 0) sum = std::max(sum, 2147483648.0);
  rmsbw = neq > 0 ? static_cast<int>(std::sqrt(sumsq / neq)) : 0;
  return neq > 0 ? sum : 0.0;
}

void SKYLINE(int32_t* maxa, int32_t* dep, int32_t* nterm, int32_t* eqn, int32_t* set, int64_t ld) {
  const int neq = MOD.NEQ;
  RecIn in;
  UOPENX(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::OLD);
  // Straight into place; what a short record lacks is zero.
  const size_t bytes = 4 * static_cast<size_t>(std::max(neq, 0));
  const RecPart part{maxa, bytes};
  size_t size = 0;
  if (!read_record_into(UNIT_PROFILE, {&part, 1}, size)) EXSTOP("SKYLINE");
  if (size < bytes) std::memset(reinterpret_cast<unsigned char*>(maxa) + size, 0, bytes - size);
  UCLOSE(UNIT_PROFILE);
  if (MOD.NMPC > 0) {
    UOPENX(UNIT_MPC, scratch_name(UNIT_MPC), UKind::SEQ, UStat::OLD);
    for (int e = 1; e <= MOD.NMPC; ++e) {
      // Only the equation numbers are needed, so coefficients and DOF numbers are passed over with
      // null pointers.
      if (!read_mpc_record(in, ld, nterm[e - 1], eqn + static_cast<int64_t>(e - 1) * ld, nullptr, nullptr)) EXSTOP("SKYLINE");
    }
    UCLOSE(UNIT_MPC);
  }
  // Starting from the span of the elements means the fill can only raise it.
  int maxbw = MOD.MAXBW, rmsbw = 0;
  double sum = skyline_fill(maxa, dep, nterm, eqn, set, ld, neq, MOD.NMPC, CTL.SOL, maxbw, rmsbw);
  MOD.MAXBW = maxbw;
  MOD.RMSBW = rmsbw;
  // Tested before LBLOCK and the file are set, so wrapped pointers are never stored.
  if (sum > 2147000000.0) {
    for (auto f : {LSTLIN, CONLIN}) {
      f("");
      f("");
      f(cat(" EX_SKYLINE: SKYLINE MATRIX LENGHT   NSKY =", fPE(sum, 10, 3)));
      f("             IS LARGER THAN CAPACITY NSKY = 2.147E+09");
    }
    ENDRUN(true);
  }
  // The last diagonal's position is also the number of stored entries.
  MOD.LBLOCK = neq > 0 ? maxa[neq - 1] : 0;
  UOPENX(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::OLD);
  SEQWR(UNIT_PROFILE, record_buffer().I(maxa, neq));
  UCLOSE(UNIT_PROFILE);
}

}  // namespace zek
