/*
 * Turns the aerodynamic cards into shared reference values, a gust vector and two tables on a
 * scratch file. The coordinate systems and load-case identifiers are read back from scratch files
 * first, so those must be written before. The cards are then taken from the card cursor in a fixed
 * order, by the counts in MOD. That order also serves the arithmetic: the gust vector needs the
 * velocity and the axes found from the AERO card. Faults in the user's data go to input_error, and
 * an input check reads on after them; a card of the wrong type ends the run through EXSTOP.
 */
#include "model/AERODATA.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "common/AERREC.h"
#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

// Echo kind "LOADS": the trim and gust tables ("PROPTABL" and "TABLES",
// the parameter block and the corrections, are the property module's kinds).
constexpr int ELOADS = 4;

// The next card, or card line, of type want.
int card(int nread, int want) {
  int itype = 0, next = 0;
  GETCRD(nread, itype, next);
  // The loops run by the counts in MOD, so another type here means that the counts and the cursor
  // disagree.
  if (itype != want) EXSTOP("AERODATA");
  return next;
}

// Field 1 is the first after the card name. The next card() replaces the fields, so values needed
// later are copied first.
double V(int f) { return CRD.RFLD[f]; }
int32_t IV(int f) { return field_integer(CRD.RFLD[f]); }

// Title lines, the underline, gap empty lines, the column line and an
// empty line.
void heading(std::initializer_list<std::string> title, int indent, size_t dashes, int gap,
             const std::string& columns) {
  for (const auto& l : title) LSTLIN(l);
  LSTLIN(cat(fX(indent), std::string(dashes, '-')));
  for (int k = 0; k < gap; ++k) LSTLIN("");
  LSTLIN(columns);
  LSTLIN("");
}

// Counts a table line; a new page first gets the continuation heading.
template <class F>
void counted(F cont) {
  int line = 0;
  PAGEHD(1, line);
  if (line == 0) cont();
}

// Origin and axes of system id into sys (origin 3, axes 9); the basic
// system for id 0.  An unknown or non-rectangular system is reported and
// the basic system stands in, so an input check reads on.
bool aersys(int32_t id, const char* name, const int32_t* cid, const int32_t* ctype, const double* tc,
            const double* origin, int64_t nc, double* sys) {
  // The basic system is set before the tests, so both error returns leave it in place. Offsets 3,
  // 7 and 11 are the diagonal of the axes.
  ZEROR(sys, 12);
  sys[3] = sys[7] = sys[11] = 1.0;
  if (id == 0) return true;
  // LOCATE turns j from an identifier into a position counted from 1, hence the j - 1 below.
  int j = id, found = 0;
  LOCATE(cid, j, static_cast<int>(nc), found);
  if (!found) {
    input_error({cat(" ERROR : AERO ", name, " system :", fI(id, 8), " does not exist.")});
    return false;
  }
  if (ctype[j - 1] != 2) {
    input_error({cat(" ERROR : AERO ", name, " system :", fI(cid[j - 1], 8), " must be rectangular.")});
    return false;
  }
  COPYR(origin + 3 * (j - 1), sys, 3);
  COPYR(tc + 9 * (j - 1), sys + 3, 9);
  return true;
}

// Lists the values as MOD holds them, after the limits are applied: a Q of -3 on the card is
// listed as 0.
void params(int32_t asid, int32_t rsid) {
  int line = 0;
  PAGEHD(0, line);
  const std::string t = "A E R O D Y N A M I C   P A R A M E T E R S";
  listing_title(18, t);
  LSTLIN(cat(fX(18), "Aerodynamic system  (ASID)   = ", fI(asid, 8)));
  LSTLIN(cat(fX(18), "Reference system    (RSID)   = ", fI(rsid, 8)));
  const std::pair<const char*, double> rows[] = {
      {"Reference coord     (REFC)   =", MOD.REFC}, {"Reference span      (REFB)   =", MOD.REFB},
      {"Reference wing area (REFS)   =", MOD.REFS}, {"Dynamic pressure    (Q)      =", MOD.Q},
      {"Aircraft velocity   (VELO)   =", MOD.VELO}, {"Mach number         (MACH)   =", MOD.MACH},
  };
  for (const auto& [label, v] : rows) LSTLIN(cat(fX(18), label, fPE(v, 12, 4)));
}

}  // namespace

// The first six slices have no names because the grid part of the record is not stored here.
void AERODATA(int32_t*, double*, double*, double*, int32_t*, double*, int32_t* cid,
              int32_t* ctype, double* tc, double* origin, int32_t* lcid, double* trim, double* wtf) {
  const int64_t n = std::max(MOD.NUMNP, 0), nc = std::max(MOD.NCORDS, 0), lc = std::max(MOD.LCASES, 0);
  const int64_t cap = wtfact_capacity();  // from the registry's counts, before NWTELM is replaced

  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  // Only the systems: the grids are read past.
  if (!read_grid_record(UNIT_GRIDS, GrdRec{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cid, ctype, tc, origin}, n, nc))
    EXSTOP("AERODATA");
  UCLOSE(UNIT_GRIDS);
  UREWIND(UNIT_LOADS);
  RecIn ids;
  if (!SEQRD(UNIT_LOADS, ids)) EXSTOP("AERODATA");
  ids.I(lcid, lc);

  // "AERO": the last card holds.
  int32_t asid = 0, rsid = 0;
  const int kaero = ICARD("AERO");
  for (int k = 0; k < MOD.NAERO; ++k) {
    card(0, kaero);
    asid = IV(1);
    rsid = IV(2);
    MOD.REFC = V(3);
    MOD.REFB = V(4);
    MOD.REFS = V(5);
    MOD.Q = V(6);
    MOD.VELO = V(7);
    MOD.MACH = V(8);
  }
  // Without an AERO card the limits still apply to what MOD holds, and both systems are the basic
  // one.
  if (MOD.Q < 0.0) MOD.Q = 0.0;
  // Written as a negated test so that a NaN is replaced as well as zero and negative values.
  if (!(MOD.VELO > 0.0)) MOD.VELO = 1.0E-30;
  if (!(MOD.MACH > 0.0)) MOD.MACH = 1.0E-30;
  if (REQ.ECHO[EPROPT] > 0) params(asid, rsid);
  if (MOD.NAERO > 1) input_error({" ERROR : More than one AERO card."});
  // Both systems are looked up before either result is tested, so an input check reports both.
  const bool okt = aersys(asid, "ASID", cid, ctype, tc, origin, nc, MOD.AEROT);
  const bool okr = aersys(rsid, "RSID", cid, ctype, tc, origin, nc, MOD.AEROR);
  if (okt && okr) {
    // A dot product of unit vectors can round past 1.
    const double c = std::clamp(DOTP(MOD.AEROT + 3, MOD.AEROR + 3, 3), -1.0, 1.0);
    // The angle between the X axes, in radians. A turn about the common axis passes; opposite axes
    // give pi and are refused. The test is skipped when a basic system stands in, as it would then
    // report a follow-on error.
    if (std::acos(c) > 0.001) {
      input_error({cat(" ERROR : AERO RSID system :", fI(rsid, 8)), "         X-axis must be coolinear with AERO system X-axis"});
    }
  }

  // "AESTAT": trim variables of the load cases.
  const bool echol = REQ.ECHO[ELOADS] > 0;
  const std::string trmcol = cat(fX(23), "SID", fX(9), "ANGLEA", fX(10), "SIDES");
  // A load case without an AESTAT card keeps zero trim.
  ZEROR(trim, TRMWDS * lc);
  int line = 0;
  if (echol && MOD.NAESTA > 0) {
    PAGEHD(0, line);
    heading({cat(fX(27), "AERODYNAMIC TRIM VARIABLES")}, 27, 26, 1, trmcol);
  }
  const int kaestat = ICARD("AESTAT");
  for (int k = 0; k < MOD.NAESTA; ++k) {
    card(0, kaestat);
    int id = IV(1), found = 0;
    // On success id becomes the position of the case, which is why the echo reads IV(1) again. The
    // case in position 2 fills trim[2] and trim[3]; a later card for it overwrites them.
    LOCATE(lcid, id, static_cast<int>(lc), found);
    if (!found) continue;
    if (echol) {
      counted([&] { heading({cat(fX(22), "AERODYNAMIC TRIM VARIABLES (Continue)")}, 22, 37, 1, trmcol); });
      LSTLIN(cat(fX(18), fI(IV(1), 8), fPE(V(2), 15, 4), fPE(V(3), 15, 4)));
    }
    trim[TRMWDS * (id - 1) + TR_ANGLEA - 1] = V(2);
    trim[TRMWDS * (id - 1) + TR_SIDES - 1] = V(3);
  }

  // "GUST": the card of the selected set gives the gust vector.
  MOD.GUSTID = 0;
  const std::string gstcol = cat(fX(18), "SID", fX(13), "WY", fX(13), "WZ", fX(8), "TF");
  if (echol && MOD.NGUST > 0) {
    PAGEHD(0, line);
    heading({cat(fX(28), "AERODYNAMIC GUST VECTOR")}, 28, 23, 1, gstcol);
  }
  const int kgust = ICARD("GUST");
  int nsel = 0;
  for (int k = 0; k < MOD.NGUST; ++k) {
    card(0, kgust);
    const int32_t sid = IV(1), tf = IV(4);
    const double wy = V(2), wz = V(3);
    if (echol) {
      counted([&] { heading({cat(fX(24), "AERODYNAMIC GUST VECTOR (Continue)")}, 24, 34, 1, gstcol); });
      LSTLIN(cat(fX(13), fI(sid, 8), fPE(wy, 15, 4), fPE(wz, 15, 4), fI(tf, 10)));
    }
    // Tested after the echo, so cards of other sets are listed too.
    if (sid != CTL.GUST) continue;
    if (++nsel > 1)
      input_error({cat(" ERROR : Selected GUST set :", fI(CTL.GUST, 8), " has more than one GUST cards")});
    MOD.GUSTTB = tf;
    // WY and WZ are fractions of the velocity: VELO 100, WY 0.1 and WZ -0.2 give w = (100, 10,
    // -20), which the axes of AEROT then turn into basic components.
    const double w[3] = {MOD.VELO, MOD.VELO * wy, MOD.VELO * wz};
    MATVEC(MOD.AEROT + 3, w, MOD.GUSTV, 3, 3);
  }
  // The selection is kept even when no card matched it; without GUST cards it stays 0.
  if (MOD.NGUST > 0) MOD.GUSTID = CTL.GUST;

  // "WTFACT": the correction factors of the selected set.
  const bool echot = REQ.ECHO[ETABLE] == 1;
  const std::string wtfcol = cat(fX(13), "Elem", fX(10), "WLa", fX(10), "WMa", fX(10), "WLo", fX(10), "WMo");
  const std::string wtftit = "AERODYNAMIC CORRECTIONS WTFACT No :";
  const int kwtfact = ICARD("WTFACT");
  int64_t nw = 0;
  std::unordered_map<int32_t, int> seen;
  for (int k = 0; k < MOD.NWTFAC; ++k) {
    int next = card(1, kwtfact);
    const int32_t wid = IV(1);
    if (echot) {
      PAGEHD(0, line);
      heading({cat(fX(20), wtftit, fI(wid, 8))}, 20, 43, 2, wtfcol);
    }
    // The first line gives the set number and each further line one element; next stays 0 while
    // the card has more lines.
    while (next == 0) {
      next = card(1, kwtfact);
      const int32_t elem = IV(1);
      if (echot) {
        counted([&] { heading({cat(fX(20), wtftit, fI(wid, 8)), " (continue)"}, 20, 54, 2, wtfcol); });
        LSTLIN(cat(fX(9), fI(elem, 8), fPE(V(2), 13, 4), fPE(V(3), 13, 4), fPE(V(4), 13, 4), fPE(V(5), 13, 4)));
      }
      if (wid != CTL.WTFACT || elem <= 0) continue;
      // The slice holds cap entries, so one more must stop here and not be written.
      if (nw >= cap) EXSTOP("AERODATA");
      double* e = wtf + WTFWDS * nw++;
      e[WF_ELEM - 1] = elem;
      e[WF_WLA - 1] = V(2);
      e[WF_WMA - 1] = V(3);
      e[WF_WLO - 1] = V(4);
      e[WF_WMO - 1] = V(5);
      // One message for each earlier entry of the same element: three entries give 0 + 1 + 2 = 3
      // messages. The entries stay in the table.
      for (int twin = seen[elem]++; twin > 0; --twin)
        input_error({cat(" ERROR : WTFACT element No :", fI(elem, 8), " is defined more than once.")});
    }
  }
  MOD.NWTELM = static_cast<int>(nw);

  UOPENX(UNIT_AERO, scratch_name(UNIT_AERO), UKind::SEQ, UStat::NEW);
  // Written even with no entries, so that the trim table is the second record in either case.
  SEQWR(UNIT_AERO, Rec().R(wtf, WTFWDS * nw));
  SEQWR(UNIT_AERO, Rec().R(trim, TRMWDS * lc));
  UCLOSE(UNIT_AERO);
}

}  // namespace zek
