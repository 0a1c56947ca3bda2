// Universal-file datasets of the SHELL1 elements: the node values of an
// element come from its sub-triangles (a triangle gives its one value to
// all three nodes, a quadrilateral's sub-triangle s half of its value to
// nodes s and s+1), staged and written on the frame of STUNV3.
#include <algorithm>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "results/shell/STRES15.h"
#include "results/shell/STRES6.h"
#include "results/shell/STUNV3.h"

namespace zek {

namespace {

UfStage S;

// Adds the n values v to node values at base(node) of sub-triangle s.
template <class At>
void spread(int nnode, int s, const double* v, int n, At base) {
  if (nnode == 3) {
    for (int k = 0; k < 3; ++k) std::copy(v, v + n, base(k));
    return;
  }
  for (int k : {s - 1, s % 4}) {
    double* b = base(k);
    for (int i = 0; i < n; ++i) b[i] += 0.5 * v[i];
  }
}

}  // namespace

void STUNV6(const Sh1Result& m, double* LAYSIG, double* LAYTH, int LDPLY, const StrCall& c, int NEL, int& NLAMEL,
            int s, int NL, int p, double TH, int MODE) {
  const Sh1Rcv& r = m.R;
  const int nnode = m.nnode();
  const int64_t ld = LDPLY;
  switch (MODE) {
    case 0:
      S = UfStage{};
      if (r.MTYPE == 3) {
        std::fill(LAYSIG, LAYSIG + 24 * ld, 0.0);
        std::fill(LAYTH, LAYTH + 4 * ld, 0.0);
      }
      return;
    case 1: {
      if (!uf_node_values_requested() || s < 1 || s > r.NSUB) return;
      // Unit forces in the element axes; the surface stresses in the
      // sub-triangle's own axes, the axes that its TSIG turns to basic.
      double Fe[8] = {}, Fs[6];
      shell1_forces(m, s, m.dirc(s), Fe);
      shell1_forces(m, s, nullptr, Fs);
      spread(nnode, s, Fe, 8, [](int k) { return S.unf(k); });
      double g[6];
      shellMidSurface(m.geps(s), m.zo(), 6, g);
      double vm[2], o[12], e[12];
      homogeneous_node_values(Fs, g, r.T, m.reversed(), r.TSIG + 36 * (s - 1), r.TEPS + 36 * (s - 1), vm, o, e);
      spread(nnode, s, vm, 2, [](int k) { return S.vms(k); });
      spread(nnode, s, o, 12, [](int k) { return S.osig(k, 0); });
      spread(nnode, s, e, 12, [](int k) { return S.oeps(k, 0); });
      return;
    }
    case 2: {
      if (!uf_layer_values_requested() || s < 1 || s > r.NSUB || p < 1 || p > LDPLY || !m.FRAME) return;
      double x[3], O[6], o[6];
      ply_stress_back(m.FRAME, m.ANGLE, m.SIG, x);
      const double sx[6] = {x[0], x[1], 0, x[2], 0, 0};
      MATVEC(r.TSIG + 36 * (s - 1), sx, O, 6, 6);
      uf_file_order(O, o);
      spread(nnode, s, &TH, 1, [&](int k) { return LAYTH + ld * k + (p - 1); });
      spread(nnode, s, o, 6, [&](int k) { return LAYSIG + 6 * (ld * k + (p - 1)); });
      return;
    }
    case 3:
      S.nn = nnode;
      uf_stage_element(S, r.EID, m.SED, r.MTYPE == 3, NL, LAYTH, LAYSIG, LDPLY, NLAMEL);
      return;
    case 4: uf_write_datasets("SHELL1", c, NEL, NLAMEL, LDPLY); return;
    default: return;
  }
}

}  // namespace zek
