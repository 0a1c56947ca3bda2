/*
 * Reads property, load and table cards through the reader rd into tables passed by the caller,
 * echoes them to the listing on request and saves the result in one scratch file. PROPDATA clears
 * the tables by the incoming card counts, fetches the run's load cases, then calls one reader per
 * card family in a fixed order, as they share one card stream and the laminates take the material
 * table. Some readers replace counts in MOD, and the file is laid out by the new counts, so it can
 * be written only after the last reader.
 */
#include "model/PROPDATA.h"

#include <algorithm>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "model/LAMTAB.h"
#include "model/MATTAB.h"

namespace zek {

namespace {

// K is the kind of field f on the card last read, V its value and IV that value as an integer. The
// next rd call replaces them.
int K(int f) { return CRD.IFLD[f]; }
double V(int f) { return CRD.RFLD[f]; }
int IV(int f) { return field_integer(CRD.RFLD[f]); }

void L(const std::string& s) { LSTLIN(s); }
void blanks(int n) {
  for (int k = 0; k < n; ++k) LSTLIN("");
}

void zero(double* p, int64_t n) {
  if (p) ZEROR(p, n);
}
// Negative counts become 0, so that sizes and offsets built as products cannot turn negative.
int64_t pos(int64_t n) { return n > 0 ? n : 0; }

std::string e113(double v) { return fPE(v, 11, 3); }
std::string e134(double v) { return fPE(v, 13, 4); }

// Title, its underline, an empty line, the column line and an empty line.
void heading(int indent, const std::string& title, int dashes, int gap, const std::string& columns) {
  L(cat(fX(indent), title));
  L(cat(fX(indent), std::string(dashes, '-')));
  blanks(gap);
  L(columns);
  blanks(1);
}

// A counted table row: a new page first gets the table's continuation
// heading.
template <class F>
void counted(F cont) {
  int line = 0;
  PAGEHD(1, line);
  if (line == 0) cont();
}

// Slot (c, s) of a load-set table with nlc1 case slots per set.
double* slot(double* tab, int64_t c, int64_t s, int64_t nlc1, int words) {
  return tab + slot_offset(c, s, nlc1, words);
}

// The set of qid among sets 1..count (word 1 of case slot 1); a new set
// numbered count + 1 with qid in every case slot when there is none.
int64_t setof(double* tab, int64_t& count, int64_t qid, int64_t lc, int64_t nlc1, int words) {
  // Sets are numbered by first appearance: cards with qid 7, 9, 7 use sets 1, 2, 1. There are
  // never more sets than cards, so a table sized by the card count is large enough.
  for (int64_t s = 1; s <= count; ++s)
    if (slot(tab, 1, s, nlc1, words)[0] == static_cast<double>(qid)) return s;
  ++count;
  // Cases without a card get the qid as well, so such a slot still names its set and has zeros for
  // the load.
  for (int64_t c = 1; c <= lc; ++c) slot(tab, c, count, nlc1, words)[0] = static_cast<double>(qid);
  return count;
}

void plane(double* plnprp, CRDRD rd) {
  const int n = MOD.NPSHEL;
  const bool echo = REQ.ECHO[EPROPT] == 1, uf = CTL.UFOUT[1] == 1;
  const int kpmemb = ICARD("PMEMB"), kpshel = ICARD("PSHELL"), kpshl1 = ICARD("PSHELL1"), kpshl2 = ICARD("PSHELL2");
  int line = 0, onpage = 0;
  auto head = [&] {
    PAGEHD(0, line);
    L(cat(fX(18), "PLANE ELEMENTS PROPERTY TABLES"));
    L(cat(fX(18), std::string(30, '-')));
  };
  if (echo) head();
  if (uf) uf_begin(731);
  for (int k = 1; k <= n; ++k) {
    int itype = 0, next = 0;
    rd(0, itype, next);
    double* p = plnprp + static_cast<int64_t>(PLNWDS) * (k - 1);
    auto w = [p](int word) -> double& { return p[word - 1]; };
    std::fill(p, p + PLNWDS, 0.0);
    // Defaults, kept by a PSHELL card unless the field holds a number; a typed 0 does replace
    // them.
    w(PP_BEND) = PPBEND;
    w(PP_TST) = PPTST;
    if (itype == kpmemb) {
      w(PP_PID) = IV(1), w(PP_MID1) = IV(2), w(PP_MCID) = IV(3), w(PP_T) = V(4), w(PP_NSM) = V(5);
    } else if (itype == kpshel) {
      w(PP_PID) = IV(1), w(PP_MID1) = IV(2), w(PP_T) = V(3), w(PP_MID2) = IV(4);
      if (is_number_field(K(5))) w(PP_BEND) = V(5);
      w(PP_MID3) = IV(6);
      if (is_number_field(K(7))) w(PP_TST) = V(7);
      w(PP_NSM) = V(8), w(PP_MCID) = IV(9), w(PP_QID) = IV(10);
    } else if (itype == kpshl1 || itype == kpshl2) {
      w(PP_PID) = IV(1), w(PP_MID1) = IV(2), w(PP_T) = V(3), w(PP_NSM) = V(4);
      w(PP_MCID) = IV(6), w(PP_LID) = IV(7), w(PP_QID) = IV(8), w(PP_GSIDE) = IV(10);
      // Composite material type: 1 membrane and bending, 3 bending only,
      // anything else membrane only.
      const int ctype = IV(9);
      // The kind is tested besides the value: a blank field means type 1, while a typed 0 falls
      // through to membrane only.
      if (K(9) == FBLANK || ctype == 1) {
        w(PP_MID2) = w(PP_MID3) = w(PP_MID1);
      } else if (ctype == 3) {
        // MID1 has to be copied before it is cleared; MID3 stays 0 from the fill above.
        w(PP_MID2) = w(PP_MID1);
        w(PP_MID1) = 0.0;
      } else {
        w(PP_MID2) = w(PP_MID3) = 0.0;
      }
    }
    const int pid = field_integer(w(PP_PID));
    if (echo) {
      // Three properties to a page: the fourth starts a new one and counts as its first.
      if (++onpage > 3) {
        onpage = 1;
        head();
      }
      blanks(3);
      auto iv = [&](const char* name, int word) { L(cat(fX(18), name, fI(field_integer(w(word)), 11))); };
      auto rv = [&](const char* name, int word) { L(cat(fX(18), name, fPE(w(word), 11, 4))); };
      if (itype == kpmemb) {
        L(cat(fX(18), "PMEMB No : ", fI(pid, 8)));
        L(cat(fX(18), std::string(19, '-')));
        blanks(1);
        iv("MID1               = ", PP_MID1);
        iv("MCID               = ", PP_MCID);
        rv("T                  = ", PP_T);
        rv("Nonstructural mass = ", PP_NSM);
      } else {
        L(cat(fX(18), "PSHELL No : ", fI(pid, 8)));
        L(cat(fX(18), std::string(20, '-')));
        blanks(1);
        iv("MID1               = ", PP_MID1);
        rv("T                  = ", PP_T);
        iv("MID2               = ", PP_MID2);
        rv("12I/T3             = ", PP_BEND);
        iv("MID3               = ", PP_MID3);
        rv("TS/T               = ", PP_TST);
        rv("Nonstructural mass = ", PP_NSM);
        iv("MCID               = ", PP_MCID);
        iv("QID                = ", PP_QID);
      }
    }
    if (uf) {
      TXTWR(UNIT_UF, cat(fI(pid, 10), fI(90, 10), fI(7, 10)));
      TXTWR(UNIT_UF, cat("PSHELL PHYSICAL PROPERTY TABLE :", fI(pid, 8)));
      double v[19] = {};
      v[0] = w(PP_T);
      // These four words carry 1.0E-35 for every property, and the nonstructural mass does so when
      // it is zero. The words not set here go out as 0.
      v[4] = v[5] = v[7] = v[8] = 1.0E-35;
      v[6] = w(PP_NSM) != 0.0 ? w(PP_NSM) : 1.0E-35;
      write_uf_values(v, 19);
    }
  }
  if (uf) uf_end();
}

void beamld(double* qldtab, const int32_t* lcid, int64_t lc, int64_t nlc1, CRDRD rd) {
  const int n = MOD.NQLOAD;
  const bool echo = REQ.ECHO[EQLOAD] == 1;
  const int kqld1 = ICARD("QLOAD1"), kqld2 = ICARD("QLOAD2");
  int64_t count = 0;
  int headed = 0, line = 0;
  auto head = [&](int itype, bool cont) {
    const std::string name = itype == kqld1 ? "QLOAD1" : "QLOAD2";
    const std::string cols =
        itype == kqld1 ? cat(fX(5), "Lcase", fX(5), "Qid", fX(6), "G1", fX(6), "G2", fX(6), "Qload", fX(5),
                             "X-grad", fX(5), "Y-grad", fX(5), "Z-grad")
                       : cat(fX(14), "Lcase", fX(5), "Qid", fX(5), "Cid", fX(4), "Qxa/Qxb", fX(4), "Qya/Qyb",
                             fX(4), "Qza/Qzb");
    if (cont)
      heading(24, name + " PROPERTY TABLES (continue)", 33, 1, cols);
    else
      heading(30, name + " PROPERTY TABLES", 22, 1, cols);
  };
  for (int k = 1; k <= n; ++k) {
    int itype = 0, next = 0;
    rd(0, itype, next);
    if (itype != kqld1 && itype != kqld2) continue;
    const int lcase = IV(1), qid = IV(2);
    const int64_t c = locate_position(lcid, lcase, lc);
    if (c == 0) continue;  // not a load case of this run
    // A second card with the same load case and qid gets the same slot and overwrites the first.
    const int64_t s = setof(qldtab, count, qid, lc, nlc1, QLDWDS);
    double* q = slot(qldtab, c, s, nlc1, QLDWDS);
    if (itype == kqld1) {
      // Word 2 records the card type, and field f from 3 up lands in word f. QLOAD1 ends at field
      // 8, so word 9 is cleared in case a QLOAD2 card filled this slot before.
      q[1] = 1.0;
      for (int f = 3; f <= 8; ++f) q[f - 1] = V(f);
      q[8] = 0.0;
    } else {
      q[1] = 2.0;
      for (int f = 3; f <= 9; ++f) q[f - 1] = V(f);
    }
    if (echo) {
      if (itype != headed) {
        PAGEHD(0, line);
        head(itype, false);
        headed = itype;
      }
      counted([&] { head(itype, true); });
      if (itype == kqld1) {
        L(cat(fX(2), fI(lcase, 8), fI(qid, 8), fI(IV(3), 8), fI(IV(4), 8), e113(V(5)), e113(V(6)), e113(V(7)),
              e113(V(8))));
      } else {
        // Fields 4, 6 and 8 belong to end a, and 5, 7 and 9 to end b on the line below, as in the
        // heading Qxa/Qxb.
        L(cat(fX(11), fI(lcase, 8), fI(qid, 8), fI(IV(3), 8), e113(V(4)), e113(V(6)), e113(V(8))));
        L(cat(fX(35), e113(V(5)), e113(V(7)), e113(V(9))));
      }
    }
  }
  MOD.NQLOAD = static_cast<int>(count);
}

void pressld(double* qprtab, const int32_t* lcid, int64_t lc, int64_t nlc1, CRDRD rd) {
  const int n = MOD.NQPRES;
  const bool echo = REQ.ECHO[EQPRES] == 1;
  const int kqpres = ICARD("QPRESS");
  const std::string cols = cat(fX(5), "Lcase", fX(5), "Qid", fX(4), "Grid", fX(6), "Press", fX(5), "X-grad", fX(5),
                               "Y-grad", fX(5), "Z-grad", fX(4), "Gsys");
  int64_t count = 0;
  int line = 0;
  if (echo && n > 0) {
    PAGEHD(0, line);
    heading(30, "QPRESS PROPERTY TABLES", 22, 1, cols);
  }
  for (int k = 1; k <= n; ++k) {
    int itype = 0, next = 0;
    rd(0, itype, next);
    if (itype != kqpres) continue;
    const int lcase = IV(1), qid = IV(2);
    const int64_t c = locate_position(lcid, lcase, lc);
    // A card for a load case outside this run is neither stored nor echoed, so the listing may
    // show just the heading.
    if (c == 0) continue;
    const int64_t s = setof(qprtab, count, qid, lc, nlc1, QPRWDS);
    double* q = slot(qprtab, c, s, nlc1, QPRWDS);
    // With one card type there is no type word, so field f lands in word f - 1: the grid of field
    // 3 in word 2.
    for (int f = 3; f <= 8; ++f) q[f - 2] = V(f);
    if (echo) {
      counted([&] { heading(24, "QPRESS PROPERTY TABLES (continue)", 33, 1, cols); });
      L(cat(fX(2), fI(lcase, 8), fI(qid, 8), fI(IV(3), 8), e113(V(4)), e113(V(5)), e113(V(6)), e113(V(7)),
            fI(IV(8), 8)));
    }
  }
  MOD.NQPRES = static_cast<int>(count);
}

void dynpress(double* dprtab, CRDRD rd) {
  const int n = MOD.NDQPRES;
  const bool echo = REQ.ECHO[EQPRES] == 1;
  const std::string cols =
      cat(fX(13), "Qid", fX(4), "Type", fX(4), "Grid", fX(11), "Po", fX(8), "To/T2", fX(8), "T1/T3");
  int line = 0;
  if (echo && n > 0) {
    PAGEHD(0, line);
    heading(30, "DPRESS PROPERTY TABLES", 22, 1, cols);
  }
  for (int k = 1; k <= n; ++k) {
    int itype = 0, next = 0;
    rd(0, itype, next);
    // One row per card, in card order: these cards are neither gathered into sets nor filtered by
    // load case, so NDQPRES keeps its value.
    double* d = dprtab + static_cast<int64_t>(DPRWDS) * (k - 1);
    for (int f = 1; f <= 8; ++f) d[f - 1] = V(f);
    if (echo) {
      counted([&] { heading(24, "DPRESS PROPERTY TABLES (continue)", 33, 1, cols); });
      L(cat(fX(8), fI(IV(1), 8), fI(IV(2), 8), fI(IV(3), 8), e134(V(4)), e134(V(5)), e134(V(6))));
      // Type 10 has two more values. The indent 45 = 3 x 8 + 8 + 13 puts them under the last two
      // columns, To/T2 and T1/T3.
      if (IV(2) == 10) L(cat(fX(45), e134(V(7)), e134(V(8))));
    }
  }
}

void tables(double* tabhdr, double* tabpts, int64_t ntab, CRDRD rd) {
  const int n = MOD.NTABLES;
  const bool echo = REQ.ECHO[ETABLE] == 1;
  const std::string cols = cat(fX(21), "Point", fX(8), "X", fX(12), "Y");
  MOD.MAXTAB = 0;
  for (int t = 1; t <= n; ++t) {
    int itype = 0, next = 0, line = 0;
    rd(1, itype, next);
    const int tid = IV(1), f2 = IV(2);
    const double f3 = V(3);
    // A table takes 2*ntab words, X values first and Y values ntab further on: with ntab = 50,
    // table 2 has X from offset 100 and Y from 150.
    double* x = tabpts + 2 * ntab * (t - 1);
    double* y = x + ntab;
    if (echo) {
      PAGEHD(0, line);
      heading(21, cat("FUNCTION DEFINITION TABLE No :", fI(tid, 8)), 38, 2, cols);
    }
    int64_t np = 0;
    // The first pair counts as a point even when its X is blank.
    bool first = true;
    while (next == 0) {
      rd(1, itype, next);
      if (itype < 0) break;
      for (int f = 1; f <= 7; f += 2) {
        // X = 0 is a point like any other; only a pair without an X ends
        // the table's points on this line.
        const bool take = first || is_number_field(K(f));
        first = false;
        // A pair passed over leaves no gap: with the second pair blank, a filled third becomes the
        // next point. Points beyond ntab are dropped, so np never exceeds it.
        if (!take || np >= ntab) continue;
        x[np] = V(f);
        y[np] = V(f + 1);
        ++np;
        if (echo) {
          counted([&] {
            heading(16, cat("FUNCTION DEFINITION TABLE No :", fI(tid, 8), " (continue)"), 49, 2, cols);
          });
          L(cat(fX(18), fI(np, 8), e134(x[np - 1]), e134(y[np - 1])));
        }
      }
    }
    double* h = tabhdr + static_cast<int64_t>(TBHWDS) * (t - 1);
    h[0] = tid, h[1] = f2, h[2] = f3, h[3] = static_cast<double>(np);
    MOD.MAXTAB = std::max<int64_t>(MOD.MAXTAB, np);
  }
}

}  // namespace

void PROPDATA(double* matrec, int32_t* lamhdr, double* lamprp, double* lamthm, double* lamstf,
              double* plytab, double* plnprp, double* qldtab, double* qprtab, double* dprtab,
              double* tabhdr, double* tabpts, int32_t* lcid, int64_t nply, int64_t nlc1, int64_t ntab,
              CRDRD rd) {
  const int64_t nmat = pos(MOD.NMAT), nlays = pos(MOD.NLAYS), npshel = pos(MOD.NPSHEL);
  // The load tables have nlc1 case slots per set, one more than there are load cases.
  const int64_t lc = pos(nlc1 - 1);
  zero(matrec, MATWDS * nmat);
  if (lamhdr) ZEROI(lamhdr, LHDWDS * nlays);
  zero(lamprp, LPRWDS * nlays);
  zero(lamthm, LTHWDS * nlays);
  zero(lamstf, LSTWDS * nlays);
  zero(plytab, PLYWDS * pos(nply) * nlays);
  zero(plnprp, PLNWDS * npshel);
  // Cleared by the card counts, which has to happen before beamld and pressld turn them into set
  // counts.
  zero(qldtab, QLDWDS * pos(nlc1) * pos(MOD.NQLOAD));
  zero(qprtab, QPRWDS * pos(nlc1) * pos(MOD.NQPRES));
  zero(dprtab, DPRWDS * pos(MOD.NDQPRES));
  zero(tabhdr, TBHWDS * pos(MOD.NTABLES));
  zero(tabpts, 2 * pos(ntab) * pos(MOD.NTABLES));

  // The load cases of this run.
  UREWIND(UNIT_LOADS);
  RecIn r;
  if (!SEQRD(UNIT_LOADS, r)) r.buf.clear();
  r.reset();
  for (int64_t i = 0; i < lc; ++i) lcid[i] = r.i();

  MATTAB(matrec, rd);
  if (nlays > 0) LAMTAB(matrec, lamhdr, lamprp, lamthm, lamstf, plytab, pos(nply), rd);
  if (npshel > 0) plane(plnprp, rd);
  if (MOD.NQLOAD > 0) beamld(qldtab, lcid, lc, nlc1, rd);
  if (MOD.NQPRES > 0) pressld(qprtab, lcid, lc, nlc1, rd);
  if (MOD.NDQPRES > 0) dynpress(dprtab, rd);
  if (MOD.NTABLES > 0) tables(tabhdr, tabpts, pos(ntab), rd);

  // ZEK015.BIN, tables compacted to the counts as they now stand.
  UOPENX(UNIT_PROPS, scratch_name(UNIT_PROPS), UKind::SEQ, UStat::OLD);
  // Eight records are written whatever the counts, so a record's place in the file does not depend
  // on which cards the deck has.
  Rec w;
  w.R(matrec, MATWDS * nmat);
  SEQWR(UNIT_PROPS, w);
  w.clear();
  const int64_t maxlay = pos(MOD.MAXLAY);
  w.I(lamhdr, LHDWDS * nlays).R(lamprp, LPRWDS * nlays).R(lamthm, LTHWDS * nlays).R(lamstf, LSTWDS * nlays);
  // In memory the laminates lie nply plies apart, but MAXLAY plies of each are written.
  for (int64_t l = 0; l < nlays; ++l) w.R(plytab + PLYWDS * pos(nply) * l, PLYWDS * maxlay);
  SEQWR(UNIT_PROPS, w);
  w.clear();
  w.R(plnprp, PLNWDS * npshel);
  SEQWR(UNIT_PROPS, w);
  w.clear();
  // Sets lie nlc1 slots apart in memory, but lc slots are written: with two load cases, slots 1
  // and 2 of three go out, so whoever reads the record must step by lc.
  for (int64_t s = 1; s <= MOD.NQLOAD; ++s) w.R(slot(qldtab, 1, s, nlc1, QLDWDS), QLDWDS * lc);
  SEQWR(UNIT_PROPS, w);
  w.clear();
  for (int64_t s = 1; s <= MOD.NQPRES; ++s) w.R(slot(qprtab, 1, s, nlc1, QPRWDS), QPRWDS * lc);
  SEQWR(UNIT_PROPS, w);
  w.clear();
  w.R(dprtab, DPRWDS * pos(MOD.NDQPRES));
  SEQWR(UNIT_PROPS, w);
  w.clear();
  w.R(tabhdr, TBHWDS * pos(MOD.NTABLES));
  SEQWR(UNIT_PROPS, w);
  w.clear();
  const int64_t maxtab = pos(MOD.MAXTAB);
  for (int64_t t = 0; t < MOD.NTABLES; ++t) {
    // X and Y are both cut to maxtab points, and shorter tables are padded by the zeros set at the
    // start: with ntab = 50, tables of 3 and 8 points write 8 X and 8 Y values each.
    w.R(tabpts + 2 * pos(ntab) * t, maxtab);
    w.R(tabpts + 2 * pos(ntab) * t + pos(ntab), maxtab);
  }
  SEQWR(UNIT_PROPS, w);
  UCLOSE(UNIT_PROPS);
}

}  // namespace zek
