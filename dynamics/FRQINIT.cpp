/*
 * Selects the grids and elements that receive frequency output, gives each a result record number,
 * and holds the readers for the table and the records. An entry is selected when either request
 * table or a post request covers it. The table goes to the same scratch file that FRQRESP uses for
 * staging, so FRQINIT has to run after FRQRESP; FRQDISP and FRQPRINT read it back through
 * RDREQTAB.
 */
#include "dynamics/FRQINIT.h"

#include <algorithm>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

struct Sets {
  const int32_t* setid;
  const int32_t* member;
  int32_t ld;
  int in(int iset, int id) const { return INSET(setid, member, ld, iset, id); }
};

// The output requests of both tables for one row.
bool requested(const Sets& s, int row, int id) {
  // A negative lower bound is a SET number with its sign changed, otherwise the two words are an
  // inclusive label range: -5 asks for membership of SET 5, while 10 and 20 accept both 10 and 20.
  for (const auto* t : {&REQ.FRQREQ, &REQ.PSDREQ}) {
    const int32_t lo = (*t)(1, row), hi = (*t)(2, row);
    if (lo < 0 ? s.in(-lo, id) == 1 : (lo <= id && id <= hi)) return true;
  }
  return false;
}

bool posted(const Sets& s, int kind, int id) { return REQ.POSTOUT[kind] > 0 && s.in(REQ.POSTSET[kind], id) == 1; }

// A request naming a SET the deck does not define would select nothing:
// say so once per SET.
void warn_unknown_sets(const Sets& s) {
  if (MOD.NSET <= 0) return;
  std::vector<int32_t> said;
  auto check = [&](int32_t set) {
    if (set <= 0 || locate_position(s.setid, set, MOD.NSET) != 0) return;
    if (std::find(said.begin(), said.end(), set) != said.end()) return;
    said.push_back(set);
    BOTHLN(cat(" WARNING : Output request refers to the unknown SET No :", fI(set, 8)));
  };
  for (const auto* t : {&REQ.FRQREQ, &REQ.PSDREQ})
    for (int row = 1; row <= REQROWS; ++row)
      if ((*t)(1, row) < 0) check(-(*t)(1, row));
  for (int kind : {2, 17, 18, 8})
    if (REQ.POSTOUT[kind] > 0) check(REQ.POSTSET[kind]);
}

}  // namespace

void RDREQTAB(int32_t* REQTAB) {
  UOPENX(UNIT_FSTAGE, scratch_name(UNIT_FSTAGE), UKind::SEQ, UStat::OLD);
  RecIn r;
  const int64_t n = int64_t{REQWDS} * REQROWS * MOD.NMAXGE;
  if (!SEQRD(UNIT_FSTAGE, r) || r.size() != 4 * static_cast<size_t>(n)) damaged_record(UNIT_FSTAGE);
  r.I(REQTAB, n);
  UCLOSE(UNIT_FSTAGE);
}

void read_frequency_record(int32_t REC, std::complex<double>* CRES, int NITEMS, int64_t PER) {
  static RecIn in;
  // A longer record is accepted, because the record length allows for 30 items per slot while a
  // grid uses only 6.
  if (!DIRRD(UNIT_FRES, REC, in) || in.size() < 16 * static_cast<size_t>(NITEMS * PER)) damaged_record(UNIT_FRES);
  in.C(CRES, NITEMS * PER);
}

void FRQINIT(int32_t* GID, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* REQTAB, int32_t LDSET) {
  PTIME(45, 1);
  CONLIN(" FRQINI");
  GrdRec g{};
  g.gid = GID;
  load_grid_record(g);
  load_element_table(IELEM);
  load_set_table(SETID, MEMBER, LDSET);
  const Sets s{SETID, MEMBER, LDSET};
  warn_unknown_sets(s);
  const int64_t n = int64_t{REQWDS} * REQROWS * MOD.NMAXGE;
  ZEROI(REQTAB, n);
  int32_t count = 0;
  const int kinds[] = {2, 17, 18};
  for (int row = 1; row <= 3; ++row)
    for (int64_t i = 1; i <= MOD.NUMNP; ++i) {
      const int id = GID[i - 1];
      if (!requested(s, row, id) && !posted(s, kinds[row - 1], id)) continue;
      // The counter runs on from the grids into the elements, so record numbers start at 1 and are
      // not shared. Unselected entries keep the zeros set above, which the readers test for.
      REQTAB[REQIX(1, row, i)] = ++count;
      REQTAB[REQIX(2, row, i)] = id;
    }
  for (int t = 1; t <= 18; ++t)
    for (int64_t e = 1; e <= MOD.NTOT; ++e) {
      if (element_word(IELEM, e, 2) != t) continue;
      const int id = element_word(IELEM, e, 1);
      if (!requested(s, 10 + t, id) && !posted(s, 8, id)) continue;
      REQTAB[REQIX(1, 10 + t, e)] = ++count;
      REQTAB[REQIX(2, 10 + t, e)] = id;
      REQTAB[REQIX(3, 10 + t, e)] = t;
    }
  if (UISOPEN(UNIT_FSTAGE)) UCLOSE(UNIT_FSTAGE, true);
  UOPENX(UNIT_FSTAGE, scratch_name(UNIT_FSTAGE), UKind::SEQ, UStat::REPLACE);
  Rec r;
  r.I(REQTAB, n);
  SEQWR(UNIT_FSTAGE, r);
  UCLOSE(UNIT_FSTAGE);
  if (UISOPEN(UNIT_FRES)) UCLOSE(UNIT_FRES, true);
  // One slot takes 30 complex values of 16 bytes, hence 480: 2 load cases and 50 frequencies make
  // 48000. The max keeps a frequency count of 0 from giving a zero length.
  UOPENX(UNIT_FRES, scratch_name(UNIT_FRES), UKind::DIR, UStat::REPLACE,
         480 * int64_t{MOD.LCASES} * std::max(CTL.INCREMEN, 1));
  PTIME(45, 2);
}

}  // namespace zek
