/*
 * Turns the complex displacements per equation into displacement, velocity and acceleration
 * records of the selected grids. It needs the request table and result file made by FRQINIT and
 * the equation records left open by FRQRESP, and it leaves FRLIST in radians per second.
 */
#include <cmath>

#include "common/CONTROL.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/FRQINIT.h"
#include "solve/NODRES.h"

namespace zek {

void FRQDISP(int32_t* IDEQ, int32_t* REQTAB, double* FRLIST, std::complex<double>* DRES, int32_t LCASES) {
  using C = std::complex<double>;
  PTIME(46, 1);
  CONLIN(" FRQDIS");
  RDREQTAB(REQTAB);
  load_equation_numbers(IDEQ);
  const int32_t nf = CTL.INCREMEN;
  if (!RDFRQL(UNIT_LOADS, FRLIST, nf)) damaged_record(UNIT_LOADS);
  const double pi = 2.0 * std::asin(1.0);
  for (int32_t f = 0; f < nf; ++f) FRLIST[f] *= 2.0 * pi;
  const int64_t per = int64_t{LCASES} * nf;
  RecIn in;
  for (int row = 1; row <= 3; ++row) {
    progress_line('+', "FRQDIS", row, 3);
    for (int64_t i = 1; i <= MOD.NUMNP; ++i) {
      if (REQTAB[REQIX(2, row, i)] <= 0) continue;
      for (int c = 0; c < 6; ++c) {
        // The sign of an equation number is dropped; 0 means no equation, and the component is
        // then zero in every slot.
        const int64_t n = std::abs(IDEQ[6 * (i - 1) + c]);
        if (n == 0) {
          for (int64_t k = 0; k < per; ++k) DRES[c + 6 * k] = 0.0;
          continue;
        }
        if (!DIRRD(UNIT_CDISP, n, in) || in.size() < 16 * static_cast<size_t>(per)) damaged_record(UNIT_CDISP);
        for (int64_t k = 0; k < per; ++k) DRES[c + 6 * k] = in.c();
      }
      // Each time derivative of a harmonic motion multiplies by i w: with w = 10 a displacement of
      // 0.1 gives velocity 1i and acceleration -10.
      if (row > 1)
        for (int32_t f = 0; f < nf; ++f) {
          const double w = FRLIST[f];
          const C s = row == 2 ? C(0.0, w) : C(-w * w, 0.0);
          for (int64_t k = 6 * int64_t{LCASES} * f; k < 6 * int64_t{LCASES} * (f + 1); ++k) DRES[k] *= s;
        }
      Rec r;
      r.C(DRES, 6 * per);
      DIRWR(UNIT_FRES, REQTAB[REQIX(1, row, i)], r);
    }
  }
  PTIME(46, 2);
}

}  // namespace zek
