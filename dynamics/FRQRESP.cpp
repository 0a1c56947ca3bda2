/*
 * Solves the modal equations at each excitation frequency and turns the answers into complex
 * displacements per equation. FRQRESP reads tables, loads and modes and builds the
 * frequency-independent modal matrices once. For each frequency it combines them into ZHH and asks
 * MODCPL whether the modes are coupled; for each load case it projects the loads on the modes,
 * solves and expands. The results are staged frequency by frequency and at the end transposed into
 * one direct record per equation. Loads and displacements share UFRQ, so the steps within a load
 * case cannot change places.
 */
#include "dynamics/FRQRESP.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/AERREC.h"
#include "common/CONTROL.h"
#include "common/CTHEOD.h"
#include "common/DYNREC.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/PTIME.h"
#include "common/RLDREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/MODMAS.h"

namespace zek {

namespace {

struct Tables {
  const double* hdr;
  const double* xy;
  int32_t ld;
  // Table at position pos (1..NTABLES) at x.
  double at(int32_t pos, double x) const { return table_value(hdr, xy, ld, pos, x); }
};

// The modal damping value of a mode at natural frequency f.
double modal_damping(const Tables& tb, int32_t tabpos, double f) {
  // Type 2 doubles the value and type 3 takes its reciprocal: 0.05 becomes 0.1, and 20 becomes
  // 0.05. Under type 3 a value of 0 stays 0, which avoids the division by zero.
  double g = tabpos == 0 ? CTL.SDAMP : tb.at(tabpos, f);
  if (CTL.SDAMPTYP == 2) g *= 2.0;
  if (CTL.SDAMPTYP == 3) g = g != 0.0 ? 1.0 / g : 0.0;
  return g;
}

}  // namespace

bool MODCPL(const std::complex<double>* ZHH, int32_t LAMBDA, int32_t NM) {
  // Strip aerodynamics make the system unsymmetric: both triangles count.
  const int64_t L = LAMBDA;
  // The test is strict, so an entry exactly at the limit does not couple. With a zero diagonal, a
  // nonzero entry elsewhere in the column is enough.
  for (int32_t m = 0; m < NM; ++m)
    for (int32_t n = 0; n < NM; ++n)
      if (n != m && std::abs(ZHH[n + L * m]) > 1.0e-5 * std::abs(ZHH[m + L * m])) return true;
  return false;
}

void FRQRESP(int32_t* LCID, double* PLOAD, int32_t* TABID, double* TABHDR, double* TABXY, double* FRQLST,
             double* WMODE, double* GENMAS, double* PHI, double* GDAMP, double* M1HH, double* A2HH, double* B2HH,
             double* S2HH, double* B3HH, double* S3HH, double* A4HH, double* K4HH, std::complex<double>* UFRQ,
             std::complex<double>* PMOD, std::complex<double>* QMOD, std::complex<double>* ZHH,
             std::complex<double>* ZDIAG, int32_t* IELEM, std::complex<double>* UBUF, int32_t LAMBDA, int32_t NEQ,
             int32_t LDTAB, int32_t LCASES, int64_t NBEQ) {
  using C = std::complex<double>;
  PTIME(44, 1);
  CONLIN(" FRQRES");
  const double pi = 2.0 * std::asin(1.0);
  // A count below 1 or above LAMBDA means all modes, and the corrected count is stored back in
  // CTL. The matrices keep LAMBDA as their leading dimension even when fewer modes are used.
  if (CTL.LMODES <= 0 || CTL.LMODES > LAMBDA) CTL.LMODES = LAMBDA;
  const int32_t nm = CTL.LMODES;
  const int64_t L = LAMBDA, neq = NEQ;
  const int32_t nf = CTL.INCREMEN;

  const int32_t ld = RDTABS(TABHDR, TABXY, TABID, LDTAB, "FRQRESP");
  const Tables tb{TABHDR, TABXY, ld};
  if (!read_element_table(IELEM, MOD.NTOT)) damaged_record(UNIT_ELTAB);

  // Frequencies, case ids and load vectors come from one sequential unit, so the order of these
  // reads is fixed.
  if (!RDFRQL(UNIT_LOADS, FRQLST, nf)) damaged_record(UNIT_LOADS);
  if (!read_case_ids(UNIT_LOADS, LCID, LCASES)) damaged_record(UNIT_LOADS);
  for (int32_t j = 0; j < LCASES; ++j)
    if (!read_load_vector(UNIT_LOADS, PLOAD + neq * j, NEQ)) damaged_record(UNIT_LOADS);
  for (int32_t i = 0; i < nf; ++i) FRQLST[i] *= 2.0 * pi;

  UREWIND(UNIT_MODES);
  {
    RecIn rec;
    for (int64_t m = 0; m < L; ++m) MODERD(rec, WMODE[m], GENMAS[m], PHI + neq * m, NEQ);
  }
  const int64_t reclen = 16 * static_cast<int64_t>(LCASES) * nf;
  if (UISOPEN(UNIT_CDISP)) UCLOSE(UNIT_CDISP, true);
  UOPENX(UNIT_CDISP, scratch_name(UNIT_CDISP), UKind::DIR, UStat::REPLACE, reclen);
  UOPENX(UNIT_FSTAGE, scratch_name(UNIT_FSTAGE), UKind::SEQ, UStat::REPLACE);

  // Modal damping, then the gust table.
  int32_t sdpos = 0;
  if (CTL.SDAMPTAB != 0) {
    sdpos = locate_position(TABID, CTL.SDAMPTAB, MOD.NTABLES);
    if (sdpos == 0 && nm > 0) {
      input_error({cat(" ERROR : SDAMPING Entry refers to the unknown TABLE No :", fI(CTL.SDAMPTAB, 8))});
      ENDRUN(true);
    }
  }
  // The damping table is entered with the natural frequency of the mode in Hz, not with the
  // excitation frequency, so GDAMP is needed only once.
  for (int32_t m = 0; m < nm; ++m) GDAMP[m] = modal_damping(tb, sdpos, WMODE[m] / (2.0 * pi));
  if (MOD.GUSTTB != 0) {
    const int k = locate_position(TABID, MOD.GUSTTB, MOD.NTABLES);
    if (k == 0) {
      input_error({cat(" ERROR : GUST card refers to the unknown TABLE No :", fI(MOD.GUSTTB, 8))});
      ENDRUN(true);
    }
    // From here on GUSTTB holds the position of the table and not its label, as tb.at expects; 0
    // still means no table.
    MOD.GUSTTB = k;
  }

  const int64_t l2 = L * L;
  for (double* a : {M1HH, B2HH, S2HH, B3HH, S3HH, K4HH}) ZEROR(a, l2);
  ZEROR(A2HH, 2 * l2);
  ZEROR(A4HH, 2 * l2);
  MODMAS(PHI, M1HH, IELEM, LAMBDA, NEQ);
  MODAER(PHI, A2HH, A4HH, LAMBDA, NEQ);
  MODVIS(PHI, B2HH, B3HH, IELEM, LAMBDA, NEQ);
  for (int32_t m = 0; m < nm; ++m) {
    const double w = WMODE[m], mu = GENMAS[m];
    // S2HH is later multiplied by the excitation frequency, S3HH is not. With damping 0.1, w = 10
    // and mu = 2 the entries are 2 and 20; both contribute 20i when the excitation is also at w =
    // 10, and they differ elsewhere.
    if (CTL.SDAMPSTR == 0)
      S2HH[m + L * m] = GDAMP[m] * w * mu;
    else
      S3HH[m + L * m] = GDAMP[m] * w * w * mu;
  }
  MODSTF(PHI, K4HH, IELEM, LAMBDA, NEQ);
  MODPRT(M1HH, A2HH, B2HH, S2HH, B3HH, S3HH, A4HH, K4HH, PMOD, QMOD, ZDIAG, LAMBDA, 0.0, 1);

  const C I(0.0, 1.0);
  const double q = MOD.Q, velo = MOD.VELO;
  std::vector<char> dropped(static_cast<size_t>(nm));
  RecIn rbuf;
  for (int32_t fi = 0; fi < nf; ++fi) {
    const double w = FRQLST[fi], f = w / (2.0 * pi);
    progress_line('+', "FRQRES", fi + 1, nf);
    // At zero speed ct is set to 1, since its argument would divide by velo; the A2HH terms below
    // are left out for the same reason.
    const C ct = velo != 0.0 ? CTHEOD(MOD.REFC * w / (2.0 * velo)) : C(1.0, 0.0);
    ZEROC(ZHH, l2);
    for (int32_t m = 0; m < nm; ++m)
      for (int32_t n = 0; n < nm; ++n) {
        const int64_t k = n + L * m;
        C z = -w * w * M1HH[k];
        // ct scales the first plane of A2HH and A4HH, while the second plane, offset by l2, enters
        // unscaled.
        if (velo != 0.0) z += ct * (I * w * q / velo) * A2HH[k] + (I * w * q / velo) * A2HH[k + l2];
        z += I * w * (B2HH[k] + S2HH[k]) + I * (B3HH[k] + S3HH[k]);
        z += q * ct * A4HH[k] + q * A4HH[k + l2] + K4HH[k];
        ZHH[k] = z;
      }
    // The diagonal is copied for MODPRT before the steps below alter ZHH.
    for (int32_t m = 0; m < nm; ++m) ZDIAG[m] = ZHH[m + L * m];
    const bool coupled = MODCPL(ZHH, LAMBDA, nm);
    // A mode without stiffness and damping has no response at f = 0; the
    // other modes still answer.
    int32_t ndrop = 0;
    std::fill(dropped.begin(), dropped.end(), 0);
    // Clearing the row and column of such a mode and putting 1 on its diagonal keeps the remaining
    // system solvable. A second mode with diagonal 20i and modal load 2 then still answers with
    // -0.1i.
    if (f == 0.0)
      for (int32_t m = 0; m < nm; ++m)
        if (ZDIAG[m] == C(0.0, 0.0)) {
          dropped[m] = 1;
          ++ndrop;
          for (int32_t n = 0; n < nm; ++n) ZHH[n + L * m] = ZHH[m + L * n] = 0.0;
          ZHH[m + L * m] = 1.0;
        }
    bool singular = false;
    // The matrix is factored once per frequency, and the load cases below reuse the factor. A
    // determinant of 0 afterwards marks the system as singular.
    if (coupled) {
      C det(1.0, 0.0);
      GAUSSC(ZHH, QMOD, det, LAMBDA, nm, 1, 0);
      singular = nm > 0 && det == C(0.0, 0.0);
    } else {
      for (int32_t m = 0; m < nm; ++m)
        if (ZHH[m + L * m] == C(0.0, 0.0)) singular = true;
    }
    // At 0 Hz a singular system costs only a warning, and all modes get zero response; at other
    // frequencies it ends the run.
    if (singular && f != 0.0) {
      input_error({" ERROR : Singular modal matrix, check damping"});
      ENDRUN(true);
    }
    if (ndrop > 0 || singular)
      BOTHLN(cat(" WARNING : Singular modal matrix at frequency 0.0,", fI(singular ? nm : ndrop, 6),
                 " modes without response"));
    for (int32_t j = 0; j < LCASES; ++j) {
      C* u = UFRQ + neq * j;
      ZEROC(u, neq);
      UREWIND(UNIT_PHASE);
      RldRec r;
      // The unit holds records of different load cases, so it is scanned from the start for each
      // case, and several matching records add up.
      while (RLDRD(UNIT_PHASE, rbuf, r)) {
        if (r.j != LCID[j]) continue;
        // Position 0 stands for no table and gives factor 1 and phase 0. Phase tables are in
        // degrees and are entered in Hz like the others.
        const double a = r.tf == 0 ? 1.0 : tb.at(r.tf, f);
        const double ph = r.tp == 0 ? 0.0 : tb.at(r.tp, f) * pi / 180.0;
        const C s = a * std::exp(I * ph);
        const double* p = PLOAD + neq * j;
        for (int64_t e = 0; e < neq; ++e) u[e] += s * p[e];
      }
      if (CTL.SOL == 9 && MOD.GUSTID == LCID[j]) {
        const double ag = MOD.GUSTTB == 0 ? 1.0 : tb.at(MOD.GUSTTB, f);
        StripRec s;
        for (int64_t sr = 1; sr <= MOD.NSTREC; ++sr) {
          if (!STRPRD(sr, s)) damaged_record(UNIT_STRIPS);
          // The delay of a strip becomes a phase lag of w times gdelay.
          const C e = std::exp(-I * w * s.gdelay);
          for (int d = 0; d < s.n; ++d) {
            // Equation numbers start at 1; a component whose number lies outside 1 to NEQ has no
            // place in the load vector.
            if (s.lm[d] <= 0 || s.lm[d] > NEQ) continue;
            C g = q * s.galpha * s.gust[d] * ag;
            if (s.nscorr == 1) g *= ct;
            u[s.lm[d] - 1] += e * g;
          }
        }
      }
      for (int32_t m = 0; m < nm; ++m) {
        const double* ph = PHI + neq * m;
        C s = 0.0;
        for (int64_t e = 0; e < neq; ++e) s += ph[e] * u[e];
        // PMOD keeps the modal load for MODPRT, while QMOD starts as the same load and is
        // overwritten by the solution.
        PMOD[m] = s;
        QMOD[m] = dropped[m] ? C(0.0, 0.0) : s;
      }
      if (singular) {
        for (int32_t m = 0; m < nm; ++m) QMOD[m] = 0.0;
      } else if (coupled) {
        C det(1.0, 0.0);
        GAUSSC(ZHH, QMOD, det, LAMBDA, nm, 0, 1);
      } else {
        for (int32_t m = 0; m < nm; ++m) QMOD[m] /= ZHH[m + L * m];
      }
      for (int32_t m = 0; m < nm; ++m)
        if (dropped[m]) QMOD[m] = 0.0;
      MODPRT(M1HH, A2HH, B2HH, S2HH, B3HH, S3HH, A4HH, K4HH, PMOD, QMOD, ZDIAG, LAMBDA, f, 2);
      // The load vector has been projected and is no longer needed; from here the same storage
      // gathers the displacements.
      ZEROC(u, neq);
      for (int32_t m = 0; m < nm; ++m) {
        const double* ph = PHI + neq * m;
        const C qm = QMOD[m];
        if (qm == C(0.0, 0.0)) continue;
        for (int64_t e = 0; e < neq; ++e) u[e] += qm * ph[e];
      }
    }
    // Writing all cases of a frequency together gives the order, frequency outer and load case
    // inner, that the transposition below passes on to the records.
    for (int32_t j = 0; j < LCASES; ++j) {
      Rec r;
      r.C(UFRQ + neq * j, neq);
      SEQWR(UNIT_FSTAGE, r);
    }
  }
  // Frequency-major staging turned into one record per equation, NBEQ
  // equations per pass.
  const int64_t nb = std::max<int64_t>(1, std::min<int64_t>(NBEQ, neq));
  const int64_t per = static_cast<int64_t>(LCASES) * nf;
  RecIn in;
  std::vector<C> rec(static_cast<size_t>(neq));
  // Each pass rereads the whole staging file and keeps only its own equations: 10 equations with
  // NBEQ 4 go in passes of 4, 4 and 2. A larger NBEQ needs more room in UBUF but fewer passes.
  for (int64_t first = 0; first < neq; first += nb) {
    const int64_t cnt = std::min(nb, neq - first);
    UREWIND(UNIT_FSTAGE);
    for (int64_t k = 0; k < per; ++k) {
      if (!SEQRD(UNIT_FSTAGE, in) || in.size() != 16 * static_cast<size_t>(neq)) damaged_record(UNIT_FSTAGE);
      in.C(rec.data(), neq);
      // The stride is cnt and not nb, so a short last pass is packed without gaps and must be read
      // back with the same stride.
      for (int64_t e = 0; e < cnt; ++e) UBUF[e + cnt * k] = rec[first + e];
    }
    for (int64_t e = 0; e < cnt; ++e) {
      Rec r;
      for (int64_t k = 0; k < per; ++k) r.c(UBUF[e + cnt * k]);
      DIRWR(UNIT_CDISP, first + e + 1, r);
    }
  }
  UCLOSE(UNIT_FSTAGE, true);
  PTIME(44, 2);
}

}  // namespace zek
