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
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/SETREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/FRQINIT.h"
#include "dynamics/frequency_labels.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

const char* const TITLES[3] = {"C O M P L E X   D I S P L A C E M E N T", "C O M P L E X   V E L O C I T Y",
                               "C O M P L E X   A C C E L E R A T I O N"};
const int TITLE_INDENT[3] = {21, 24, 21};

void grid_heading(int row, int grid, int comp, bool polar) {
  LSTLIN(cat(fX(TITLE_INDENT[row - 1]), TITLES[row - 1]));
  LSTLIN("");
  LSTLIN(cat(fX(18), "GRID   : ", fI(grid, 8), "    COMPONENT ", fI(comp, 2), "  (", grid_component_label(comp), ")"));
  LSTLIN(cat(fX(18), std::string(45, '-')));
  LSTLIN("");
  LSTLIN(cat(fX(16), polar ? "FREQUENCY (Hz)        AMPLITUDE     PHASE (deg)"
                           : "FREQUENCY (Hz)             REAL         IMAGINARY"));
  LSTLIN("");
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
  if (MOD.NSET > 0) {
    UOPENX(UNIT_SETS, scratch_name(UNIT_SETS), UKind::SEQ, UStat::OLD);
    if (!read_set_table(UNIT_SETS, SETID, MEMBER, LDSET, MOD.NSET, MOD.MAXSET)) damaged_record(UNIT_SETS);
    UCLOSE(UNIT_SETS);
  }
  RDREQTAB(REQTAB);
  const int32_t nf = CTL.INCREMEN;
  if (!RDFRQL(UNIT_LOADS, FRLIST, nf)) damaged_record(UNIT_LOADS);
  const int64_t per = int64_t{NLC} * nf;
  const int kinds[3] = {2, 17, 18};
  RecIn in;
  for (int row = 1; row <= 3; ++row) {
    progress_line('+', "FRQPRI", row, 3);
    const int32_t lo = REQ.FRQREQ(1, row), hi = REQ.FRQREQ(2, row);
    const int32_t c1 = REQ.FRQREQ(3, row), c2 = REQ.FRQREQ(4, row);
    const bool polar = REQ.FRQREQ(5, row) == 1;
    const int k = kinds[row - 1];
    for (int64_t i = 1; i <= MOD.NUMNP; ++i) {
      const int id = REQTAB[REQIX(2, row, i)];
      if (id <= 0) continue;
      const bool print = lo < 0 ? INSET(SETID, MEMBER, LDSET, -lo, id) == 1 : lo <= id && id <= hi;
      const bool neu = REQ.POSTOUT[k] > 0 && CTL.POSTFMT == 3 && UISOPEN(UNIT_NEUTRAL) && INSET(SETID, MEMBER, LDSET, REQ.POSTSET[k], id) == 1;
      if (!print && !neu) continue;
      if (!DIRRD(UNIT_FRES, REQTAB[REQIX(1, row, i)], in) || in.size() < 96 * static_cast<size_t>(per))
        damaged_record(UNIT_FRES);
      for (int64_t q = 0; q < 6 * per; ++q) CRES[q] = in.c();
      ZEROR(AMPPH, 60 * int64_t{nf});
      for (int j = 1; j <= 6; ++j) {
        const bool table = print && c1 <= j && j <= c2;
        int line = 0;
        if (table) {
          PAGEHD(0, line);
          grid_heading(row, id, j, polar);
        }
        for (int32_t f = 0; f < nf; ++f) {
          double re = 0.0, im = 0.0;
          for (int32_t l = 0; l < NLC; ++l) {
            const std::complex<double> v = CRES[(j - 1) + 6 * (l + int64_t{NLC} * f)];
            re += v.real();
            im += v.imag();
          }
          double amp = 0.0, ph = 0.0;
          POLAR(re, im, amp, ph);
          if (table) {
            PAGEHD(1, line);
            if (line == 0) grid_heading(row, id, j, polar);
            LSTLIN(polar ? cat(fX(16), fPE(FRLIST[f], 13, 6), fX(5), fPE(amp, 13, 6), fX(7), fF(ph, 8, 3))
                         : cat(fX(16), fPE(FRLIST[f], 13, 6), fX(5), fPE(re, 13, 6), fX(5), fPE(im, 13, 6)));
          }
          AMPPH[(j - 1) + 60 * int64_t{f}] = amp;
          AMPPH[(j + 5) + 60 * int64_t{f}] = ph;
        }
      }
      if (neu)
        for (int32_t f = 0; f < nf; ++f) {
          int32_t head[6] = {10000 * row, 500, f + 1, id, 0, GRIDCD[i - 1]};
          NEUREC(head, FRLIST[f], AMPPH + 60 * int64_t{f}, 6);
          head[1] = 600;
          NEUREC(head, FRLIST[f], AMPPH + 60 * int64_t{f} + 6, 6);
        }
    }
  }
  PTIME(48, 2);
}

}  // namespace zek
