/*
 * Places the aerodynamic grids and ties them to the structural grids through the splines. INPUTA
 * loads the grid record first, because both card groups look up coordinate systems or grid labels
 * in it. Each GRIDA position goes to basic axes, and dirs turns that basic position into
 * displacement directions. Each SPLINE then fills one column of grid positions and marks the
 * aerodynamic grids it owns. The results are written last, to the file still open behind the grid
 * record.
 */
#include "model/INPUTA.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/CORTRA.h"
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

void heading(int indent, const std::string& title) {
  listing_title(indent, title);
  LSTLIN(cat(fX(9), "GRIDA", fX(5), "Csys", fX(8), "X1-co", fX(8), "X2-co", fX(8), "X3-co", fX(5), "Dsys"));
  LSTLIN("");
}

void identity(double* t) {
  ZEROR(t, 9);
  t[0] = t[4] = t[8] = 1.0;
}

// Displacement directions at basic point p in system axes tc, origin o,
// kind 1 cylindrical, 2 rectangular, 3 spherical; the system's own axes at
// its origin and on its third axis.
void dirs(const double* p, const double* tc, const double* o, int kind, double* ta) {
  ZEROR(ta, 9);
  const double* a = tc + 6;
  if (kind == 2) {
    COPYR(tc, ta, 9);
    return;
  }
  if (kind != 1 && kind != 3) return;
  double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
  // At the origin there is no radial direction, so the system's own axes serve; a point on the
  // third axis ends the same way through the test on unit.
  if (VNORM(d, 3, 1) == 0.0) {
    COPYR(tc, ta, 9);
    return;
  }
  double t[3], r[3];
  int unit = 1;
  CROSS(a, d, t, unit);
  if (unit < 0) {
    COPYR(tc, ta, 9);
    return;
  }
  unit = 1;
  if (kind == 1) {
    // With the third axis along z and d along (0, 2, 3), t is (-1, 0, 0) and r is (0, 1, 0).
    CROSS(t, a, r, unit);  // radial
    COPYR(r, ta, 3);
    COPYR(t, ta + 3, 3);
    COPYR(a, ta + 6, 3);
  } else {
    // With the axis along z and d = (1, 0, 0), t is (0, 1, 0) and r is (0, 0, -1).
    CROSS(t, d, r, unit);  // t is the azimuth direction here, r the polar one
    COPYR(d, ta, 3);
    COPYR(r, ta + 3, 3);
    COPYR(t, ta + 6, 3);
  }
}

}  // namespace

void INPUTA(int32_t* gid, double* x1, double* x2, double* x3, int32_t* cd, double* td, int32_t* cid,
            int32_t* ctype, double* tc, double* origin, int32_t* gida, double* xa, double* ya, double* za,
            int32_t* cda, double* ta, int32_t* owner, int32_t* splcs, int32_t* splgrd, int64_t numnp) {
  const int64_t n = std::max(MOD.NUMNP, 0), nc = std::max(MOD.NCORDS, 0);
  const int64_t na = std::max(MOD.NUMNPA, 0), nsp = std::max(MOD.NSPLIN, 0);
  const GrdRec g{gid, x1, x2, x3, cd, td, cid, ctype, tc, origin};
  const int kgrida = ICARD("GRIDA"), kspline = ICARD("SPLINE");
  int itype = 0, next = 0;

  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  if (!read_grid_record(UNIT_GRIDS, g, n, nc)) EXSTOP("INPUTA");

  const bool echo = REQ.ECHO[1] == 1 && na > 0;
  int line = 0;
  if (echo) {
    PAGEHD(0, line);
    heading(28, "AERO GRID POINTS DATA");
  }
  std::unordered_map<int32_t, int> seen;
  for (int64_t k = 0; k < na; ++k) {
    GETCRD(0, itype, next);
    if (itype != kgrida) EXSTOP("INPUTA");
    const int32_t label = field_integer(CRD.RFLD[1]), cp = field_integer(CRD.RFLD[2]);
    double x[3] = {CRD.RFLD[3], CRD.RFLD[4], CRD.RFLD[5]};
    gida[k] = label;
    cda[k] = field_integer(CRD.RFLD[6]);
    // The map yields the number of earlier cards with this label, so a third twin gives two
    // messages.
    for (int twin = seen[label]++; twin > 0; --twin)
      input_error({"", cat(" ERROR : Two GRIDA points with the same label :", fI(label, 8)), ""});
    if (echo) {
      PAGEHD(1, line);
      if (line == 0) heading(23, "AERO GRID POINTS DATA (continue)");
      const bool expo = CTL.FORMAT > 0 || std::fabs(x[0]) > 1.0E6 || std::fabs(x[1]) > 1.0E6 ||
                        std::fabs(x[2]) > 1.0E6;
      auto num = [expo](double v) { return expo ? fPE(v, 13, 4) : fF(v, 13, 3); };
      LSTLIN(cat(fX(5), " ", fI(label, 8), " ", fI(cp, 8), num(x[0]), num(x[1]), num(x[2]), " ", fI(cda[k], 8)));
    }
    if (cp > 0) {
      // Positions count from 1 and 0 means not found, hence j - 1 in the slices. After an unknown
      // system x stays as read.
      if (const int j = locate_position(cid, cp, nc))
        CORTRA(origin + 3 * (j - 1), tc + 9 * (j - 1), x, ctype[j - 1]);
      else
        input_error({"", cat(" ERROR : GRIDA ", fI(label, 8), " coordinates are defined in unknown"),
                cat("         coordinate system :", fI(cp, 8)), ""});
    }
    xa[k] = x[0];
    ya[k] = x[1];
    za[k] = x[2];
    double* t = ta + 9 * k;
    if (cda[k] == 0) {
      identity(t);
    } else if (const int j = locate_position(cid, cda[k], nc)) {
      // x must already be basic here, since dirs subtracts the basic origin from it.
      dirs(x, tc + 9 * (j - 1), origin + 3 * (j - 1), ctype[j - 1], t);
    } else {
      ZEROR(t, 9);
      input_error({"", cat(" ERROR : GRIDA ", fI(label, 8), " displacements are defined in unknown"),
              cat("         coordinate system :", fI(cda[k], 8)), ""});
    }
  }

  // Splines.  Both grid lists stand by ascending label, as the card file
  // gives them, so a range is found by bisection.
  ZEROI(owner, na);
  ZEROI(splcs, nsp);
  ZEROI(splgrd, numnp * nsp);
  // Splines count from 1, so 0 matches none and the vector needs no clearing between splines.
  std::vector<int32_t> listed(static_cast<size_t>(n), 0);  // spline that listed grid g last
  for (int64_t s = 1; s <= nsp; ++s) {
    GETCRD(1, itype, next);
    if (itype != kspline) EXSTOP("INPUTA");
    const int32_t csys = field_integer(CRD.RFLD[2]);
    int j = locate_position(cid, csys, nc);
    if (j == 0) {
      input_error({cat(" ERROR : SPLINE CID system ", fI(csys, 8), " does not exist.")});
      // An input check goes on after the message, with the first system standing in, or 0 when
      // there is none.
      j = nc > 0 ? 1 : 0;
    } else if (ctype[j - 1] != 2) {
      input_error({cat(" ERROR : SPLINE CID system ", fI(cid[j - 1], 8), " must be rectangular.")});
    }
    splcs[s - 1] = j;
    int32_t* col = splgrd + (s - 1) * numnp;
    int64_t ncol = 0;
    // The NODE or AERO choice holds across continuation lines; until a keyword comes, labels mean
    // structural grids.
    bool aero = false;
    // next tells whether another line follows, and it is tested after the line just read has been
    // used, so the last line counts too.
    while (next == 0) {
      GETCRD(1, itype, next);
      if (itype != kspline) EXSTOP("INPUTA");
      const int32_t* kind = CRD.IFLD;
      for (int f = 1; f <= 8; ++f) {
        int32_t lo = 0, hi = 0;
        if (kind[f] == KNODE || kind[f] == KAERO) {
          aero = kind[f] == KAERO;
        } else if (kind[f] == FINT) {
          // An integer beside a THRU is an end of a range, not a label by itself: in 1 THRU 10 the
          // THRU field supplies both limits.
          if (!((f > 1 && kind[f - 1] == KTHRU) || kind[f + 1] == KTHRU)) lo = hi = field_integer(CRD.RFLD[f]);
        } else if (kind[f] == KTHRU && f > 1 && f < 8) {
          lo = field_integer(CRD.RFLD[f - 1]);
          hi = field_integer(CRD.RFLD[f + 1]);
        }
        if (lo <= 0 || hi <= 0) continue;
        if (!aero) {
          // Labels missing from the model are passed over, and a reversed range such as 12 THRU 1
          // stops at once.
          for (int64_t i = std::lower_bound(gid, gid + n, lo) - gid; i < n && gid[i] <= hi; ++i)
            if (listed[i] != s && ncol < numnp) {
              listed[i] = static_cast<int32_t>(s);
              // The column holds positions, not labels, in the order first named: 5, 7, then 4
              // THRU 8 gives 5, 7, 4, 6, 8 when labels equal positions. Unused rows stay 0.
              col[ncol++] = static_cast<int32_t>(i + 1);
            }
        } else {
          for (int64_t a = std::lower_bound(gida, gida + na, lo) - gida; a < na && gida[a] <= hi; ++a) {
            // Owner 0 means free; the first spline to name the grid keeps it.
            if (owner[a] == 0)
              owner[a] = static_cast<int32_t>(s);
            else
              input_error({cat(" ERROR : GRIDA ", fI(gida[a], 8), " is referenced in more than one SPLINE card.")});
          }
        }
      }
    }
  }

  // The grid record stays as the grid module wrote it; the aerodynamic
  // records follow it.
  SEQWR(UNIT_GRIDS, Rec().I(gida, na).R(xa, na).R(ya, na).R(za, na).I(cda, na).R(ta, 9 * na).I(owner, na));
  SEQWR(UNIT_GRIDS, Rec().I(splcs, nsp).I(splgrd, numnp * nsp));
  UCLOSE(UNIT_GRIDS);
}

}  // namespace zek
