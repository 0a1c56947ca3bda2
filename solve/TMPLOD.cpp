/*
 * For each element row that carries temperature, reads its stiffness record, settles one
 * temperature per case, subtracts the reference s2 and scatters v2 times the difference into the
 * loads. ETEMP is both input and output, so a second pass would subtract the reference again. Rows
 * share the scratch arrays in TB, each overwriting the last.
 */
#include "solve/TMPLOD.h"

#include <algorithm>

#include "common/ELMREC.h"
#include "common/STOP.h"

namespace zek {

namespace {

struct TempBuf {
  int32_t dofmap[2 * MAXDOF];
  double k[MAXDOF * (MAXDOF + 1) / 2];
  double v1[MAXDOF];
  double v2[MAXDOF];
  double f[MAXDOF];
  int64_t seen[MAXDOF];
};
TempBuf TB;

}  // namespace

void TMPLOD(SLDWRK& w) {
  if (w.NTASG == 0) {
    std::fill(w.ETEMP, w.ETEMP + w.NTOT * w.NIDS, 0.0);
    return;
  }
  for (int64_t row = 1; row <= w.NTOT; ++row) {
    if (!carries_temperature(w.ielem(row, 2))) continue;
    const int64_t r = w.ielem(row, 5);
    if (r < 1) {
      // No stiffness record, so no temperature load.
      for (int64_t k = 1; k <= w.NIDS; ++k) w.etemp(row, k) = 0.0;
      continue;
    }
    const int n = element_dof_count(r);
    double s1 = 0.0, s2 = 0.0;
    if (!read_stiffness_record(r, n, TB.k, TB.dofmap, TB.v1, &s1, TB.v2, &s2)) EXSTOP("SLOAD");
    check_dof_map(w, TB.dofmap, n);
    for (int64_t k = 1; k <= w.NIDS; ++k) {
      // An element's own temperature wins; grid temperatures count only where it is SLNOTM.
      double t = w.etemp(row, k);
      if (t == SLNOTM) {
        // The mean of the given grid temperatures, each grid once.
        double sum = 0.0;
        int cnt = 0, nseen = 0;
        for (int j = 0; j + 2 < n; j += 3) {
          if (TB.dofmap[2 * j + 1] != 1) continue;
          const int64_t g = TB.dofmap[2 * j];
          if (std::find(TB.seen, TB.seen + nseen, g) != TB.seen + nseen) continue;
          TB.seen[nseen++] = g;
          const double tg = w.gtemp(g, k);
          // Unset grids enter neither sum nor count: 40 and unset average to 40.
          if (tg == SLNOTM) continue;
          sum += tg;
          ++cnt;
        }
        if (cnt > 0) t = sum / cnt;
      }
      // Grids at 120 and 80 with s2 = 20 give 80; no temperature anywhere gives 0.0, replacing the
      // mark.
      const double dt = t != SLNOTM ? t - s2 : 0.0;
      w.etemp(row, k) = dt;
      if (dt == 0.0) continue;
      for (int j = 0; j < n; ++j) TB.f[j] = TB.v2[j] * dt;
      scatter_element_vector(w, TB.f, TB.dofmap, n, k);
    }
  }
}

}  // namespace zek
