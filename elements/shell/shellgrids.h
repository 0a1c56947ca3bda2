// Test fixture of the shell elements: grids in their displacement systems
// and the rigid motions of some of them (the patch-test fields are in
// patchfix.h).
#pragma once
#include <vector>

#include "common/MATMUL.h"

namespace shelltest {

// Grids at basic positions, each with its displacement system T (3x3 by
// columns; basic when none is given).  Labels are 1, 2, ... in order.
struct GridSet {
  std::vector<double> x, y, z, tg;

  int grid(double px, double py, double pz, const double* t = nullptr) {
    x.push_back(px), y.push_back(py), z.push_back(pz);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tg.insert(tg.end(), t ? t : id, (t ? t : id) + 9);
    return static_cast<int>(x.size());
  }
  // Rigid motion of the nn grids ix: translation d and rotation om about
  // the origin, in the grids' displacement components (grid = T' basic).
  std::vector<double> rigid(const int* ix, int nn, const double* d, const double* om) const {
    std::vector<double> r(6 * nn);
    for (int n = 0; n < nn; ++n) {
      const int g = ix[n] - 1;
      const double p[3] = {x[g], y[g], z[g]};
      double u[3] = {d[0], d[1], d[2]};
      u[0] += om[1] * p[2] - om[2] * p[1];
      u[1] += om[2] * p[0] - om[0] * p[2];
      u[2] += om[0] * p[1] - om[1] * p[0];
      const double* t = &tg[9 * g];
      for (int j = 0; j < 3; ++j) {
        r[6 * n + j] = zek::DOTP(t + 3 * j, u, 3);
        r[6 * n + 3 + j] = zek::DOTP(t + 3 * j, om, 3);
      }
    }
    return r;
  }
};

}  // namespace shelltest
