/*
 * Prints the frequency results and writes them to the neutral file, first for the grids, then for
 * the elements. For each entry pick decides between listing and neutral output,
 * read_frequency_record fetches the record once for both, and item_table reduces it item by item
 * to amplitude and phase. The neutral records are taken from AMPPH, so they can follow only when
 * all items of the entry are done. The result records must already have been written under the
 * numbers in the request table.
 */
#include <algorithm>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GRDREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/FRQINIT.h"
#include "dynamics/STRESSF.h"
#include "dynamics/frequency_labels.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

const char* const TITLES[3] = {"C O M P L E X   D I S P L A C E M E N T", "C O M P L E X   V E L O C I T Y",
                               "C O M P L E X   A C C E L E R A T I O N"};
const int TITLE_INDENT[3] = {21, 24, 21};
// One table of the printout: what it shows and how.
struct Table {
  int title_indent;
  const char* title;
  std::string entity;  // "GRID   : " or the type name and " : ", then the label
  bool polar;
};

void heading(const Table& t, int comp, const char* label) {
  LSTLIN(cat(fX(t.title_indent), t.title));
  LSTLIN("");
  LSTLIN(cat(fX(18), t.entity, "    COMPONENT ", fI(comp, 2), "  (", label, ")"));
  LSTLIN(cat(fX(18), std::string(45, '-')));
  LSTLIN("");
  LSTLIN(cat(fX(16), t.polar ? "FREQUENCY (Hz)        AMPLITUDE     PHASE (deg)"
                             : "FREQUENCY (Hz)             REAL         IMAGINARY"));
  LSTLIN("");
}

// The amplitude and phase of item j (1-based, nitems per slot) at every
// frequency into AMPPH(j, f) and AMPPH(j + poff, f), the sum over the load
// cases; the table printed when asked.
void item_table(const Table* t, const std::complex<double>* CRES, double* AMPPH, const double* FRLIST, int nitems,
                int j, int poff, const char* label, int32_t NLC) {
  int line = 0;
  // Without a table the loop below still runs, because the neutral records need AMPPH even for
  // items outside the printed range.
  if (t) {
    PAGEHD(0, line);
    heading(*t, j, label);
  }
  for (int32_t f = 0; f < CTL.INCREMEN; ++f) {
    double re = 0.0, im = 0.0;
    for (int32_t l = 0; l < NLC; ++l) {
      // Real and imaginary parts are summed before the amplitude is formed, so the phase between
      // load cases counts: 3 and 4i give 5, not 7.
      const std::complex<double> v = CRES[(j - 1) + nitems * (l + int64_t{NLC} * f)];
      re += v.real();
      im += v.imag();
    }
    double amp = 0.0, ph = 0.0;
    POLAR(re, im, amp, ph);
    if (t) {
      PAGEHD(1, line);
      // A line count of 0 after PAGEHD is taken as a new page, where the title and column heads
      // are repeated.
      if (line == 0) heading(*t, j, label);
      LSTLIN(t->polar ? cat(fX(16), fPE(FRLIST[f], 13, 6), fX(5), fPE(amp, 13, 6), fX(7), fF(ph, 8, 3))
                      : cat(fX(16), fPE(FRLIST[f], 13, 6), fX(5), fPE(re, 13, 6), fX(5), fPE(im, 13, 6)));
    }
    // Each frequency owns 60 places. Grids put the phases 6 places after the amplitudes and
    // elements 30 places after, so item 2 lands in places 2 and 8, or 2 and 32. Amplitude and
    // phase are stored even when the table shows real and imaginary parts.
    AMPPH[(j - 1) + 60 * int64_t{f}] = amp;
    AMPPH[(j - 1 + poff) + 60 * int64_t{f}] = ph;
  }
}

// The selection of one entry: the print flag from FRQREQ, the neutral flag
// from the post request of kind k.
struct Pick {
  bool print = false, neu = false;
};
Pick pick(const int32_t* SETID, const int32_t* MEMBER, int32_t LDSET, int row, int k, int id) {
  Pick p;
  // Unselected entries carry label 0 in the request table and end here, before a label range that
  // includes 0 could take them in.
  if (id <= 0) return p;
  // PSDREQ is not consulted here, so an entry that FRQINIT selected for that table alone gets
  // neither flag and is skipped.
  const int32_t lo = REQ.FRQREQ(1, row), hi = REQ.FRQREQ(2, row);
  p.print = lo < 0 ? INSET(SETID, MEMBER, LDSET, -lo, id) == 1 : lo <= id && id <= hi;
  p.neu = REQ.POSTOUT[k] > 0 && CTL.POSTFMT == 3 && UISOPEN(UNIT_NEUTRAL) &&
          INSET(SETID, MEMBER, LDSET, REQ.POSTSET[k], id) == 1;
  return p;
}

}  // namespace

void FRQPRINT(int32_t* GRIDCD, int32_t* SETID, int32_t* MEMBER, double* FRLIST, int32_t* REQTAB,
              std::complex<double>* CRES, double* AMPPH, int32_t LDSET, int32_t NLC) {
  PTIME(48, 1);
  CONLIN(" FRQPRI");
  {
    GrdRec g{};
    g.cd = GRIDCD;
    load_grid_record(g);
  }
  load_set_table(SETID, MEMBER, LDSET);
  RDREQTAB(REQTAB);
  const int32_t nf = CTL.INCREMEN;
  // Read afresh and left in Hz, unlike in FRQDISP, since the tables and neutral records show Hz.
  if (!RDFRQL(UNIT_LOADS, FRLIST, nf)) damaged_record(UNIT_LOADS);
  const int64_t per = int64_t{NLC} * nf;
  const int kinds[3] = {2, 17, 18};
  for (int row = 1; row <= 3; ++row) {
    progress_line('+', "FRQPRI", row, 3);
    const int32_t c1 = REQ.FRQREQ(3, row), c2 = REQ.FRQREQ(4, row);
    for (int64_t i = 1; i <= MOD.NUMNP; ++i) {
      const int id = REQTAB[REQIX(2, row, i)];
      const Pick p = pick(SETID, MEMBER, LDSET, row, kinds[row - 1], id);
      if (!p.print && !p.neu) continue;
      read_frequency_record(REQTAB[REQIX(1, row, i)], CRES, 6, per);
      ZEROR(AMPPH, 60 * int64_t{nf});
      const Table t{TITLE_INDENT[row - 1], TITLES[row - 1], cat("GRID   : ", fI(id, 8)), REQ.FRQREQ(5, row) == 1};
      // All six components are reduced; the range c1 to c2 limits the printing alone.
      for (int j = 1; j <= 6; ++j)
        item_table(p.print && c1 <= j && j <= c2 ? &t : nullptr, CRES, AMPPH, FRLIST, 6, j, 6, grid_component_label(j), NLC);
      if (p.neu)
        for (int32_t f = 0; f < nf; ++f) {
          // The second word is 500 for the amplitudes and 600 for the phases, and the first is
          // 10000, 20000 or 30000 for displacement, velocity or acceleration.
          int32_t head[6] = {10000 * row, 500, f + 1, id, 0, GRIDCD[i - 1]};
          NEUREC(head, FRLIST[f], AMPPH + 60 * int64_t{f}, 6);
          head[1] = 600;
          NEUREC(head, FRLIST[f], AMPPH + 60 * int64_t{f} + 6, 6);
        }
    }
  }
  // Element values per neutral record: POSTOUT(8), within the 30 items.
  const int nv = std::clamp(REQ.POSTOUT[8], 0, FRQITEMS);
  for (int t = 1; t <= 18; ++t) {
    const int row = 10 + t;
    progress_line('+', "FRQPRI", t, 18);
    if (item_label_column(t) == 0) continue;
    const int32_t c1 = REQ.FRQREQ(3, row), c2 = REQ.FRQREQ(4, row);
    for (int64_t i = 1; i <= MOD.NTOT; ++i) {
      const int id = REQTAB[REQIX(2, row, i)];
      const Pick p = pick(SETID, MEMBER, LDSET, row, 8, id);
      if (!p.print && !p.neu) continue;
      read_frequency_record(REQTAB[REQIX(1, row, i)], CRES, FRQITEMS, per);
      ZEROR(AMPPH, 60 * int64_t{nf});
      const Table tab{20, "C O M P L E X   I N T E R N A L   L O A D", cat(element_type_name(t), " : ", fI(id, 8)),
                      REQ.FRQREQ(5, row) == 1};
      // Items 1 to 5 and those without a label are not reduced. AMPPH was cleared above, so the
      // neutral record carries zeros in their places and not the values of the element before.
      for (int j = 6; j <= FRQITEMS; ++j) {
        if (!element_item_labelled(t, j)) continue;
        const char* label = element_item_label(t, j);
        item_table(p.print && c1 <= j && j <= c2 ? &tab : nullptr, CRES, AMPPH, FRLIST, FRQITEMS, j, FRQITEMS,
                   label, NLC);
      }
      if (p.neu)
        for (int32_t f = 0; f < nf; ++f) {
          int32_t head[6] = {90000, 500, f + 1, id, t, 0};
          NEUREC(head, FRLIST[f], AMPPH + 60 * int64_t{f}, nv);
          head[1] = 600;
          NEUREC(head, FRLIST[f], AMPPH + 60 * int64_t{f} + FRQITEMS, nv);
        }
    }
  }
  PTIME(48, 2);
}

}  // namespace zek
