/*
 * Builds the displacement vector U of each output time as a sum over the modes, each mode shape
 * times its coordinate q. The coordinate starts from the free motion of the initial conditions,
 * and pass adds the response to the loads of two files in turn. Modes and loads are read again for
 * every time, so one mode vector in PHI is enough. U then goes to PRINTD and STRESS, which carve
 * the same rest array one after the other.
 */
#include "dynamics/TRARESP.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/CONTROL.h"
#include "common/DYNREC.h"
#include "common/EDIT.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/PROPREC.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/DUHFUN.h"
#include "results/line/STRESS.h"
#include "results/line/STROUT.h"
#include "solve/NODRES.h"
#include "solve/PRINTD.h"

namespace zek {

namespace {

// View of the TABLE arrays owned by the caller; ld is the stride of one x or y column.
struct Tables {
  const double* hdr;
  const double* xy;
  const int32_t* id;
  int32_t ld;
};

// A mode that swings through a small angle only, since the load began,
// moves as a free mass: the closed forms lose their digits there (and a
// rigid-body mode, w <= 0, has none).  At the threshold both errors are
// about 1.0E-8 of the response.
bool swings_little(double w, double tau) { return !(w > 0.0) || w * std::fabs(tau) < 3.0e-4; }

// One pass over a file of dynamic load records: their contributions to
// the modal coordinate of mode PHI at time t.
double pass(int unit, const Tables& tb, const int32_t* ideq, const double* phi, double pi, double w, double t) {
  double q = 0.0;
  int32_t last = 0;
  double lastp[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  double d = 0.0;
  bool have = false;
  DynRec r;
  RecIn buf;
  while (DYNRD(unit, buf, r)) {
    // Within one pass w and t are fixed, so consecutive records with the same time function share
    // d. A table is identified by its number alone, hence p is not compared for it.
    const bool same = have && r.ktyp == last && (r.ktyp < 0 || std::equal(r.p, r.p + 5, lastp));
    if (!same) {
      if (r.ktyp >= 0) {
        // The angle counts from the load's start p[1]: at w = 2 the free-mass form serves until
        // 1.5e-4 after it. The division by w below is reached only with w > 0.
        const bool rigid = swings_little(w, t - r.p[1]);
        d = rigid ? rigid_body_integral(pi, r.ktyp, r.p[0], r.p[1], r.p[2], r.p[3], r.p[4], t)
                  : DUHFUN(pi, r.ktyp, r.p[0], r.p[1], r.p[2], r.p[3], r.p[4], w, t) / w;
      } else {
        // A negative type is a table number with its sign changed: -12 looks up table 12.
        const int j = locate_position(tb.id, -r.ktyp, MOD.NTABLES);
        if (j == 0) {
          input_error({" ERROR : DFORCE, DMOMENT or DPRESS card defined",
                  cat("         by unknown TABLE card No :", fI(-static_cast<int64_t>(r.ktyp), 8))});
          ENDRUN(true);
        }
        const int32_t n = static_cast<int32_t>(tb.hdr[TBHWDS * (j - 1) + 3]);
        // Each table takes 2 ld words, x before y: with ld = 11 the second table has x at 22 and y
        // at 33.
        const double* x = tb.xy + 2 * static_cast<int64_t>(tb.ld) * (j - 1);
        const double* y = x + tb.ld;
        // An empty table has no first abscissa to count from; its zero angle sends it to the
        // free-mass form.
        if (swings_little(w, n > 0 ? t - x[0] : 0.0)) {
          d = rigid_body_table_integral(x, y, n, t);
        } else {
          DUHTAB(x, y, n, w, t, d);
          d /= w;
        }
      }
      last = r.ktyp;
      std::copy(r.p, r.p + 5, lastp);
      have = true;
    }
    if (d == 0.0) continue;
    for (int32_t i = 0; i < r.n; ++i) {
      const int32_t g = r.ig[i];
      if (g < 1 || g > MOD.NUMNP) damaged_record(unit);
      for (int k = 0; k < 6; ++k) {
        // A dependent equation carries its load as any other.
        const int64_t e = std::llabs(static_cast<int64_t>(ideq[6 * (g - 1) + k]));
        // Six load components per grid, in the order of the grid's six equation numbers; a
        // component without an equation (0) adds nothing.
        const double f = r.f[6 * i + k];
        if (e > 0 && f != 0.0) q += phi[e - 1] * f * d;
      }
    }
  }
  return q;
}

void output(double* U, double* PHI, int32_t* IDEQ, double* REST, int64_t NREST, double t, int32_t k) {
  // The nodal count and sum slices must hold either a row per grid or a row per element, so they
  // take the larger number.
  const int64_t np = MOD.NUMNP, nt = MOD.NTOT, nx = std::max<int64_t>(np, nt);
  const int64_t members = mulw(MOD.MAXSET + 1, MOD.NSET) + 1;
  {
    Carve cv(REST);
    int32_t* cd = cv.I(np);
    double* tg = cv.R(9 * np);
    int32_t* setid = cv.I(MOD.NSET + 1);
    int32_t* member = cv.I(members);
    int32_t* lcid = cv.I(MOD.LCASES);
    cv.check(NREST, "PRINTD  ");
    // PHI is only work space from here on, viewed as integers; its mode vector is lost.
    PRINTD(U, reinterpret_cast<int32_t*>(PHI), IDEQ, cd, tg, setid, member, lcid, MOD.MAXSET + 1, t, k);
  }
  {
    Carve cv(REST);
    int32_t* ielem = cv.I(10 * nt);
    int32_t* nodcnt = cv.I(3 * nx);
    double* nodsum = cv.R(mulw(NSWDS, nx));
    int32_t* setid = cv.I(MOD.NSET + 1);
    int32_t* member = cv.I(members);
    double* epress = cv.R(nt);
    double* etemp = cv.R(nt);
    double* lfact = cv.R(6 * int64_t{MOD.LCASE});
    cv.check(NREST, "STRESS  ");
    // STRESS also gets whatever is left behind the last slice, with its length.
    STRESS(reinterpret_cast<int32_t*>(PHI), U, ielem, nodcnt, nodsum, setid, member, epress, etemp, lfact,
           cv.at(cv.next), t, k, MOD.MAXSET + 1, cv.rest(NREST));
  }
}

}  // namespace

int32_t TRATIMES(double& delta) {
  delta = 0.0;
  if (CTL.RESP2 > CTL.RESP1 && CTL.INCREMEN > 0) {
    // INCREMEN intervals have one more end point: 0.5 to 1.5 in 4 steps gives delta = 0.25 and 5
    // times.
    delta = (CTL.RESP2 - CTL.RESP1) / CTL.INCREMEN;
    return CTL.INCREMEN + 1;
  }
  return 1;
}

void TRARESP(double* PHI, double* U, double* TABHDR, double* TABXY, int32_t* TABID, int32_t* IDEQ, double* REST,
             int32_t LDTAB, int64_t NREST) {
  PTIME(40, 1);
  CONLIN(" TRARES");
  const int32_t neq = MOD.NEQ;
  const int32_t ld = RDTABS(TABHDR, TABXY, TABID, LDTAB, "TRARESP");
  load_equation_numbers(IDEQ);
  const Tables tb{TABHDR, TABXY, TABID, ld};
  double delta = 0.0;
  const int32_t nt = TRATIMES(delta);
  const double pi = 2.0 * std::asin(1.0);
  std::vector<int32_t> lcid(static_cast<size_t>(std::max(MOD.LCASES, 1)));
  // One step early, because the loop adds delta before its first use.
  double t = CTL.RESP1 - delta;
  for (int32_t k = 1; k <= nt; ++k) {
    t += delta;
    progress_line('+', "TRARES", k, nt);
    std::fill(U, U + neq, 0.0);
    UREWIND(UNIT_CARDS);
    RecIn rec;
    for (int32_t m = 1; m <= CTL.LAMBDA; ++m) {
      double w = 0.0, a = 0.0, b = 0.0;
      MODICRD(UNIT_CARDS, rec, w, a, b, PHI, neq);
      // Free motion counted from t = 0, not from RESP1: b is the coordinate there, and a is the
      // velocity, divided by w for a vibrating mode.
      double q = w > 0.0 ? a * std::sin(w * t) + b * std::cos(w * t) : a * t + b;
      UREWIND(UNIT_LOADS);
      // Read only to move past the identifiers, so that pass starts at the first load record.
      if (!read_case_ids(UNIT_LOADS, lcid.data(), MOD.LCASES)) damaged_record(UNIT_LOADS);
      q += pass(UNIT_LOADS, tb, IDEQ, PHI, pi, w, t);
      UREWIND(UNIT_PHASE);
      q += pass(UNIT_PHASE, tb, IDEQ, PHI, pi, w, t);
      for (int32_t e = 0; e < neq; ++e) U[e] += q * PHI[e];
    }
    output(U, PHI, IDEQ, REST, NREST, t, k);
  }
  PTIME(40, 2);
}

}  // namespace zek
