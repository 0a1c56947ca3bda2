// Universal-file datasets of the SHELL2 elements: the corner values of an
// element, staged and written on the frame of STUNV3.
#include <algorithm>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "results/shell/STRES15.h"
#include "results/shell/STRES7.h"
#include "results/shell/STUNV3.h"

namespace zek {

namespace {

UfStage S;

}  // namespace

void STUNV7(const Sh2Result& m, double* LAYSIG, double* LAYTH, int LDPLY, const StrCall& c, int NEL, int& NLAMEL,
            int NL, int K, int j, double TH, int MODE) {
  const Sh2Rcv& r = m.R;
  const int64_t ld = LDPLY;
  switch (MODE) {
    case 0:
      // Clearing per element keeps values of the previous one out of entries that the later modes
      // do not write.
      S = UfStage{};
      if (r.MTYPE == 3) {
        // Six stress components at four nodes make 24 values per ply; the ply values TH need four.
        std::fill(LAYSIG, LAYSIG + 24 * ld, 0.0);
        std::fill(LAYTH, LAYTH + 4 * ld, 0.0);
      }
      return;
    case 1:
      if (!uf_node_values_requested()) return;
      for (int n = 0; n < r.NN; ++n) {
        // Corner values sit at result points from 15 on, so n = 2 reads point 17.
        const int p = 15 + n;
        double F[6];
        shell2_forces(m, p, F);
        // Only six of the eight force entries are written; the last two keep the zeros from MODE
        // 0.
        std::copy(F, F + 6, S.unf(n));
        double g[6];
        shellMidSurface(m.geps(p), m.zo(), 6, g);
        // Passing surface 0 is enough, as the callee fills both surfaces from there.
        homogeneous_node_values(F, g, r.T, m.reversed(), r.TSIG, r.TEPS, S.vms(n), S.osig(n, 0), S.oeps(n, 0));
      }
      return;
    case 2: {
      if (!uf_layer_values_requested() || K < 1 || K > r.NN || j < 1 || j > LDPLY) return;
      double x[3], O[6];
      ply_stress_back(r.MROT + 4, m.ANGLE, m.SIG, x);
      const double sx[6] = {x[0], x[1], 0, x[2], 0, 0};
      MATVEC(r.TSIG, sx, O, 6, 6);
      uf_file_order(O, LAYSIG + 6 * (ld * (K - 1) + (j - 1)));
      LAYTH[ld * (K - 1) + (j - 1)] = TH;
      return;
    }
    case 3:
      // Needed even when MODE 1 returned early, since nn sizes the staged record.
      S.nn = r.NN;
      uf_stage_element(S, r.EID, m.SED, r.MTYPE == 3, NL, LAYTH, LAYSIG, LDPLY, NLAMEL);
      return;
    case 4: uf_write_datasets("SHELL2", c, NEL, NLAMEL, LDPLY); return;
    default: return;
  }
}

}  // namespace zek
