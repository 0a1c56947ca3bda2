// Frequency results of the aerodynamic strips (FSTRES14): lift, pitching
// moment and mean pressure of each strip from a strip theory with the
// Theodorsen correction, plus the forces of a harmonic gust in the gust
// load case.
#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/CTHEOD.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/STRESSF.h"

namespace zek {

void FSTRES14(FrqCall& c) {
  constexpr int STRIP = 14;
  cplx* CTHK = c.C(0);
  cplx* A = c.C(1);
  double* W = c.R(2);
  int32_t* LCID = c.I(3);
  double* GFAC = c.R(4);
  double* TABHDR = c.R(5);
  double* TABPTS = c.R(6);
  const int32_t nf = CTL.INCREMEN, lc = c.LCASES;

  // Frequencies in Hz for the gust table, then in rad/s.
  if (!RDFRQL(UNIT_LOADS, W, nf) || !read_case_ids(UNIT_LOADS, LCID, lc)) damaged_record(UNIT_LOADS);
  const int32_t ldt = MOD.MAXTAB + 1;
  int32_t ld = ldt;
  if (MOD.NTABLES > 0) {
    std::vector<int32_t> tabid(MOD.NTABLES);
    ld = RDTABS(TABHDR, TABPTS, tabid.data(), ldt, "FSTRES14");
  }
  const int32_t g = MOD.GUSTTB;
  if (g != 0) bounded_index(g, 1, MOD.NTABLES, "FSTRES14");
  for (int32_t f = 0; f < nf; ++f) GFAC[f] = g == 0 ? 1.0 : table_value(TABHDR, TABPTS, ld, g, W[f]);
  const double pi = 2.0 * std::asin(1.0);
  for (int32_t f = 0; f < nf; ++f) W[f] *= 2.0 * pi;
  // The reduced frequency uses the reference chord: one value per frequency for every strip.
  for (int32_t f = 0; f < nf; ++f) {
    const double k = MOD.VELO != 0.0 ? MOD.REFC * W[f] / (2.0 * MOD.VELO) : 0.0;
    CTHK[f] = CTHEOD(k);
  }

  double dstr[12], d[10];
  int32_t nscor = 0, list1[MAXDOF];
  for (int e = 0; e < frequency_group_size(); ++e) {
    const int n = next_frequency_element(c, STRIP, 6, list1);
    if (!RCD14R(dstr, d, nscor)) damaged_record(UNIT_RECOVER);
    if (n != 6) EXSTOP("FSTRES14");
    const double xe = d[0], chord = d[2], area = d[3], cla = d[4], cma = d[5], gang = d[8], taug = d[9];
    const double ql = MOD.Q * area * cla, qm = MOD.Q * area * cma;
    const int32_t rec = frequency_record(c, STRIP);
    if (rec == 0) continue;
    clear_frequency_element(c, A, 2);
    auto theod = [&](int32_t f) { return nscor == 1 ? CTHK[f] : cplx(1.0, 0.0); };

    // The gust reaches the strip TAUG later.
    for (int32_t f = 0; f < nf; ++f) {
      const cplx eg(std::cos(W[f] * taug), -std::sin(W[f] * taug));
      const cplx gust = theod(f) * gang * GFAC[f] * eg;
      for (int32_t l = 0; l < lc; ++l) {
        if (MOD.GUSTID <= 0 || LCID[l] != MOD.GUSTID) continue;
        A[2 * (l + int64_t{lc} * f)] = ql * gust;
        A[2 * (l + int64_t{lc} * f) + 1] = qm * gust;
      }
    }
    // Pitch, plunge rate and pitch rate at the three-quarter chord; the
    // quarter-chord pitch-rate term without the unsteady factor.
    gather_dof_responses(c, n, list1, [&](int j) {
      for (int32_t f = 0; f < nf; ++f) {
        const cplx s = MOD.VELO != 0.0 ? cplx(0.0, W[f] / MOD.VELO) : cplx(0.0, 0.0);
        const cplx C = theod(f);
        for (int32_t l = 0; l < lc; ++l) {
          const int64_t q = l + int64_t{lc} * f;
          const cplx alpha = dstr[2 * (j - 1) + 1] * c.U[q], h = dstr[2 * (j - 1)] * c.U[q];
          const cplx B = alpha - s * h + s * (0.75 * chord - xe) * alpha;
          const cplx D = s * (0.25 * chord) * alpha;
          A[2 * q] += ql * (C * B + D);
          A[2 * q + 1] += qm * C * B + ql * D * (xe - 0.75 * chord);
        }
      }
    });
    for (int64_t q = 0; q < c.slots(); ++q) {
      cplx* v = c.items(q);
      v[5] = A[2 * q];
      v[6] = A[2 * q + 1];
      if (area != 0.0) v[7] = A[2 * q] / area;
    }
    write_frequency_record(c, rec);
  }
}

}  // namespace zek
