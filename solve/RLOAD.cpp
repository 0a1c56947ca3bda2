/*
 * Builds the frequency list of the selected set and reduces the static load cases to those the
 * selected dynamic loads use. RLOAD reads the cases and tables first, then FRQLIST fills FRQ, then
 * the RLOAD cards mark cases in FLAGS and write their records, and at the end the marked cases are
 * packed to the front and the load file is rewritten. LCASES is shared state and changes only
 * after the packing, so the old count governs the reading, the marking and the packing.
 */
#include "solve/RLOAD.h"

#include <algorithm>
#include <cmath>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/PROPREC.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/RLDREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

// Negative, so the last filter in FRQLIST drops it together with negative card values.
constexpr double REMOVED = -1.0e35;

struct FreqList {
  double* f;
  int64_t cap;
  int64_t n = 0;
  void add(double v) {
    // The count goes up first, so MEMERR is given the length needed.
    ++n;
    if (n > cap) MEMERR(n, cap, "RLOAD");
    f[n - 1] = v;
  }
};

void heading(bool cont) {
  if (cont)
    listing_title(18, "FREQUENCY RESPONSE DYNAMIC LOAD (Continue)");
  else
    listing_title(25, "FREQUENCY RESPONSE DYNAMIC LOAD");
  LSTLIN(cat(fX(25), "SID", fX(9), "J", fX(8), "TF", fX(8), "TP"));
  LSTLIN("");
}

// The position of table id among the tables, 0 for id <= 0; an unknown
// table ends the run.
int32_t table_position(const int32_t* tabid, int32_t id) {
  if (id <= 0) return 0;
  const int k = locate_position(tabid, id, MOD.NTABLES);
  if (k == 0) {
    input_error({cat(" ERROR : RLOAD card refers to the unknown TABLE No :", fI(id, 8))});
    ENDRUN(true);
  }
  return k;
}

}  // namespace

int32_t FRQLIST(double* FRQ, int64_t CAP) {
  FreqList fl{FRQ, CAP};
  const int set = CTL.FREQ;
  CRDRUN(ICARD("FREQ1"), ICARD("FREQ2"), 0, [&](int key, int) {
    if (card_field_integer(1) != set) return;
    const double f1 = CRD.RFLD[2];
    if (key == ICARD("FREQ1")) {
      const double df = CRD.RFLD[3];
      const int32_t ndf = card_field_integer(4);
      // ndf steps give ndf + 1 values: 5.0, 0.5 and 4 give 5.0, 5.5, 6.0, 6.5 and 7.0; a negative
      // count gives none.
      for (int32_t i = 1; i <= ndf + 1 && ndf >= 0; ++i) fl.add(f1 + (i - 1) * df);
      return;
    }
    double a = f1, b = CRD.RFLD[3];
    const int32_t nf = card_field_integer(4);
    // The logarithm needs a positive start. Equal steps in the logarithm from 10 to 1000 with nf =
    // 2 give 10, 100 and 1000.
    if (a <= 0.0) a = b > 0.0 ? b / 1000.0 : 0.001;
    if (b < a) b = a;
    if (nf > 0) {
      const double la = std::log(a), step = (std::log(b) - la) / nf;
      for (int32_t i = 1; i <= nf + 1; ++i) fl.add(std::exp(la + (i - 1) * step));
    } else if (nf == 0) {
      fl.add(a);
    }
  });
  {
    const int fr = ICARD("FREQ");
    bool first = true;
    int32_t sid = 0;
    CRDRUN(fr, fr, 1, [&](int, int next) {
      int from = 1;
      // Only the first card of a set carries its number; on a continuation, field 1 is already a
      // frequency.
      if (first) {
        sid = card_field_integer(1);
        from = 2;
      }
      if (sid == set)
        for (int k = from; k <= 8; ++k)
          if (CRD.RFLD[k] > 0.0) fl.add(CRD.RFLD[k]);
      first = next != 0;
    });
  }
  const int64_t n = fl.n;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = i + 1; j < n; ++j) {
      // The gap is taken relative to the mean: 100 and 100.0005 differ by 5e-6 and the later one
      // goes, while 100.002 stays.
      const double mean = 0.5 * std::fabs(FRQ[i] + FRQ[j]);
      const double d = std::fabs(FRQ[j] - FRQ[i]);
      if ((mean > 0.0 ? d / mean : d) < 1.0e-5) FRQ[j] = REMOVED;
    }
  for (int64_t i = 0; i < n; ++i) {
    int64_t k = i;
    for (int64_t j = i + 1; j < n; ++j)
      if (FRQ[j] <= FRQ[k]) k = j;
    std::swap(FRQ[i], FRQ[k]);
  }
  int64_t m = 0;
  for (int64_t i = 0; i < n; ++i)
    if (FRQ[i] >= 0.0) FRQ[m++] = FRQ[i];
  if (m == 0) {
    if (CAP < 2) MEMERR(2, CAP, "RLOAD");
    FRQ[0] = 1.0;
    FRQ[1] = 2.0;
    m = 2;
  }
  return static_cast<int32_t>(m);
}

void RLOAD(int32_t* LCID, double* P, int32_t* TABID, double* TABHDR, int32_t* FLAGS, double* FRQ, int64_t LDP,
           int64_t CAP) {
  PTIME(43, 1);
  CONLIN(" RLOAD");
  const int32_t neq = MOD.NEQ;
  int32_t lc = MOD.LCASES;
  if (!read_load_case_file(UNIT_LOADS, LCID, P, LDP, neq, lc)) damaged_record(UNIT_LOADS);
  std::fill(P + LDP * lc, P + LDP * lc + neq, 0.0);
  std::fill(FLAGS, FLAGS + lc + 1, 0);
  const PropCounts pc = property_counts();
  if (pc.NTABLES > 0) {
    PropArrays a;
    a.TABHDR = TABHDR;
    if (!read_properties(pc, a)) damaged_record(UNIT_PROPS);
    for (int64_t t = 0; t < pc.NTABLES; ++t) TABID[t] = field_integer(TABHDR[TBHWDS * t]);
  }
  CTL.INCREMEN = FRQLIST(FRQ, CAP);

  const bool echo = REQ.ECHO[4] > 0;
  if (echo) {
    int line = 0;
    PAGEHD(0, line);
    heading(false);
  }
  UREWIND(UNIT_PHASE);
  const int rl = ICARD("RLOAD");
  CRDRUN(rl, rl, 0, [&](int, int) {
    const int32_t sid = card_field_integer(1), j = card_field_integer(2), tf = card_field_integer(3), tp = card_field_integer(4);
    if (echo) {
      int line = 0;
      PAGEHD(1, line);
      if (line == 0) heading(true);
      LSTLIN(cat(fX(20), fI(sid, 8), fX(2), fI(j, 8), fX(2), fI(tf, 8), fX(2), fI(tp, 8), fX(2)));
    }
    // Checked before the set number, so a card of an unselected set can stop the run too.
    const int k = locate_position(LCID, j, lc);
    if (k == 0) {
      input_error({cat(" ERROR : RLOAD card refers to the unknown STATIC set No :", fI(j, 8))});
      ENDRUN(true);
    }
    const RldRec r{j, table_position(TABID, tf), table_position(TABID, tp)};
    if (sid == CTL.DLOAD) {
      FLAGS[k - 1] = 1;
      RLDWR(UNIT_PHASE, r);
    }
  });
  int32_t kept = 0;
  for (int32_t k = 0; k < lc; ++k) {
    if (FLAGS[k] != 1) continue;
    // kept never exceeds k, so the copy only overwrites columns already dealt with. The records
    // hold case identifiers, not columns, and stay valid.
    if (kept != k) {
      LCID[kept] = LCID[k];
      std::copy(P + LDP * k, P + LDP * k + neq, P + LDP * kept);
    }
    ++kept;
  }
  // A gust without a static load still needs a case; the arrays have one spare place for it.
  if (MOD.GUSTID > 0 && locate_position(LCID, MOD.GUSTID, kept) == 0) {
    LCID[kept] = MOD.GUSTID;
    std::fill(P + LDP * kept, P + LDP * kept + neq, 0.0);
    ++kept;
  }
  if (kept == 0) {
    input_error({" EX_RLOAD : Zero number of dynamic/gust load sets selected"});
    ENDRUN(true);
  }
  lc = kept;
  MOD.LCASES = lc;
  UREWIND(UNIT_LOADS);
  WRFRQL(UNIT_LOADS, FRQ, CTL.INCREMEN);
  write_case_ids(UNIT_LOADS, LCID, lc);
  for (int32_t k = 0; k < lc; ++k) write_load_vector(UNIT_LOADS, P + LDP * k, neq);
  PTIME(43, 2);
}

}  // namespace zek
