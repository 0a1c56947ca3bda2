#include "results/line/ELENER.h"

#include "solve/NODRES.h"

namespace zek {

void ELENER(const double* U, double& E, int64_t REC) {
  static ElmRec e;
  read_element_record(REC, e, false, "ELENER");
  // The displacements of the element's DOFs, zero where there is no equation.
  double u[MAXDOF];
  for (int i = 0; i < e.n; ++i) u[i] = e.eq[i] > 0 ? U[e.eq[i] - 1] : 0.0;
  double sum = 0.0;
  for (int j = 0; j < e.n; ++j) {
    if (u[j] == 0.0) continue;
    const double* kc = e.k + MAXDOF * j;
    double s = 0.0;
    for (int i = 0; i < e.n; ++i) s += kc[i] * u[i];
    sum += s * u[j];
  }
  E = 0.5 * sum;
}

}  // namespace zek
