/*
 * Turns the grid and coordinate-system cards into basic positions, system axes and displacement
 * directions, and writes them with the constraint flags for later use. Grids may be given in
 * systems that are themselves defined by grids or by other systems, so resolve_all alternates
 * between the two until everything is basic. The steps share the caller's arrays through Grids,
 * and cstat and cp record what is still open. Their order matters: the grid file first carries
 * staged text lines, which must be copied out before the grid record replaces them, and cp is
 * reused once the positions are final.
 */
#include "model/INPUTG.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/CORTRA.h"
#include "common/EDGEREC.h"
#include "common/EDIT.h"
#include "common/GRDREC.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

double norm(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

void cross(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// Divides by s, so callers pass a length that they have checked or that cannot be zero.
void scale(double* a, double s) {
  for (int i = 0; i < 3; ++i) a[i] /= s;
}

void set3(double* a, double x, double y, double z) {
  a[0] = x;
  a[1] = y;
  a[2] = z;
}

const std::string GRDCOL = cat(fX(8), "GRID", fX(4), "Csys", fX(7), "X1-co", fX(7), "X2-co", fX(7), "X3-co", fX(4),
                               "Dsys", fX(4), "Const");
const std::string SYSCOL =
    cat(fX(16), "Type", fX(4), "Numb", fX(4), "Axis", fX(7), "Cosx", fX(7), "Cosy", fX(7), "Cosz");

void heading(int indent, const std::string& title, const std::string& columns) {
  listing_title(indent, title);
  LSTLIN(columns);
  LSTLIN("");
}

// The grid module's arrays and counts, and its steps in run order.
struct Grids {
  // These point into the caller's arrays, which this struct does not own. Grids are indexed from 0
  // in the methods, but systems, and the grid positions stored in cgrd, count from 1.
  int32_t *gid, *cp;
  double *x1, *x2, *x3;
  int32_t *cd, *semark, *idc;
  double* td;
  int32_t *cid, *cref, *ctype;
  double *cpt, *tc;
  // cstat is 1 for a system given by grids, 2 for one given by points, and 0 once its axes are
  // ready. cgrd holds three grid positions per system and is filled for state 1.
  int32_t *cstat, *cgrd;
  int64_t n = MOD.NUMNP;
  int64_t m = 0;  // systems defined so far
  bool echog = REQ.ECHO[1] == 1;
  bool echoc = REQ.ECHO[10] == 1;
  bool uf = CTL.UFOUT[1] == 1 && UISOPEN(UNIT_UF);
  int line = 0;
  int64_t last = 0;  // the system found last: grids tend to share one
  Rec rec{};

  // Three points of three coordinates per system: point(2, 3) starts at cpt + 15.
  double* point(int64_t s, int j) const { return cpt + 9 * (s - 1) + 3 * (j - 1); }
  double* axes(int64_t s) const { return tc + 9 * (s - 1); }

  // Position of a grid label among the sorted labels: the first equal one.
  int64_t findg(int32_t label) const {
    // id goes in as the label and comes back as the position, counted from 1; 0 is returned when
    // nothing matches.
    int id = label, found = 0;
    locate_sorted(gid, id, static_cast<int>(n), found);
    return found ? id : 0;
  }
  // Position of a system label in the table: the first equal one.
  int64_t finds(int32_t label) const {
    int id = label, found = 0;
    LOCATE(cid, id, static_cast<int>(m), found);
    return found ? id : 0;
  }

  // Grids, in ascending label order as the card file holds them; their
  // universal-file lines are staged on the grid file.
  void read_grids() {
    const int grdtyp = ICARD("GRID");
    int itype = 0, next = 0;
    // The loop below sets flags but never clears them, so they must start at 0.
    std::fill(idc, idc + 6 * n, 0);
    for (int64_t g = 0; g < n; ++g) {
      GETCRD(0, itype, next);
      if (itype != grdtyp) EXSTOP("INPUTG");
      gid[g] = card_field_integer(1);
      cp[g] = card_field_integer(2);
      x1[g] = CRD.RFLD[3];
      x2[g] = CRD.RFLD[4];
      x3[g] = CRD.RFLD[5];
      cd[g] = card_field_integer(6);
      const int32_t cons = card_field_integer(7);
      semark[g] = card_field_integer(8);
      // Comparing neighbours is enough because equal labels stand together in ascending order.
      if (g > 0 && gid[g] == gid[g - 1])
        input_error_framed({cat(" ERROR : Two GRID points with the same label :", fI(gid[g], 8))});
      bool sel[7];
      component_digits(cons, sel);
      for (int c = 1; c <= 6; ++c)
        if (sel[c]) idc[6 * g + c - 1] = 1;
      if (echog) echo_grid(g);
      // Staged now because resolve_all later overwrites the coordinates and cp; the text keeps the
      // values as given on the card.
      if (uf) {
        rec.clear();
        SEQWR(UNIT_GRIDS, rec.t(cat(fI(gid[g], 10), fI(cp[g], 10), fI(cd[g], 10), fI(15, 10), fPE(x1[g], 13, 5),
                                    fPE(x2[g], 13, 5), fPE(x3[g], 13, 5))));
      }
    }
    // Six equations per grid, with constrained components included.
    MOD.NEQ = static_cast<int32_t>(6 * n);
  }

  void echo_grid(int64_t g) {
    PAGEHD(1, line);
    if (line == 0) heading(27, "GRID POINTS DATA (continue)", GRDCOL);
    // Rebuilt from the flags, so digits come out ascending and once each: flags 1, 0, 1, 0, 0, 1
    // print as 136.
    std::string dig;
    for (int k = 0; k < 6; ++k)
      if (idc[6 * g + k]) dig.push_back(static_cast<char>('1' + k));
    const bool expo =
        CTL.FORMAT > 0 || std::fabs(x1[g]) > 1.0E6 || std::fabs(x2[g]) > 1.0E6 || std::fabs(x3[g]) > 1.0E6;
    auto num = [expo](double v) { return expo ? fPE(v, 12, 4) : fF(v, 12, 3); };
    LSTLIN(cat(fX(4), fI(gid[g], 8), fI(cp[g], 8), num(x1[g]), num(x2[g]), num(x3[g]), fI(cd[g], 8), fX(3),
               fA(dig, 6)));
  }

  // A system defined by three grids, from the card's fields f..f+3.
  void system_by_grids(int kind, int f) {
    ++m;
    cstat[m - 1] = 1;
    ctype[m - 1] = kind;
    cid[m - 1] = card_field_integer(f);
    cref[m - 1] = 0;
    // The points are filled in by waits once the grids are basic; a point without a grid keeps
    // these zeros.
    std::fill(point(m, 1), point(m, 1) + 9, 0.0);
    std::fill(axes(m), axes(m) + 9, 0.0);
    for (int j = 1; j <= 3; ++j) {
      const int32_t label = card_field_integer(f + j);
      int64_t g = findg(label);
      if (g == 0) {
        input_error_framed({cat(" ERROR : Coordinate system :", fI(cid[m - 1], 8), " contains unknown", " grid point :",
                           fI(label, 8))});
        // With two grids in the model, a bad third label falls back on grid 2; with none, g stays
        // 0 and waits skips it.
        g = std::min<int64_t>(j, n);  // input check: a grid that exists stands in
      }
      cgrd[3 * (m - 1) + j - 1] = static_cast<int32_t>(g);
    }
  }

  // Coordinate-system cards; a CORD1 card may define two systems.
  void read_systems(int64_t ncard) {
    const int cortyp = ICARD("CORD1C");
    int itype = 0, next = 0;
    for (int64_t c = 0; c < ncard; ++c) {
      GETCRD(0, itype, next);
      // Relies on six consecutive card types: kinds 1 to 3 are defined by grids, 4 to 6 are the
      // same three shapes defined by points.
      const int kind = itype - cortyp + 1;
      if (kind < 1 || kind > 6) EXSTOP("INPUTG");
      if (kind <= 3) {
        system_by_grids(kind, 1);
        // Fields 5 to 8 repeat the layout of fields 1 to 4; label 0 means there is no second
        // system.
        if (card_field_integer(5) != 0) system_by_grids(kind, 5);
      } else {
        ++m;
        cstat[m - 1] = 2;
        ctype[m - 1] = kind - 3;
        cid[m - 1] = card_field_integer(1);
        cref[m - 1] = card_field_integer(2);
        // Points A, B and C follow each other in fields 3 to 11, still in the reference system
        // cref.
        for (int k = 0; k < 9; ++k) point(m, 1)[k] = CRD.RFLD[3 + k];
        std::fill(axes(m), axes(m) + 9, 0.0);
      }
    }
    // The count passed in was of cards; from here on it is of systems, so three cards with one
    // double definition give 4.
    MOD.NCORDS = static_cast<int32_t>(m);
    // Only the first of two equal labels would ever be found.
    for (int64_t a = 0; a < m; ++a)
      for (int64_t b = a + 1; b < m; ++b)
        if (cid[a] == cid[b]) {
          input_error_framed({cat(" ERROR : Two coordinate systems with the same label :", fI(cid[a], 8))});
          // One message per label that has a later twin, so three equal labels give two messages.
          break;
        }
  }

  // A system whose points are basic: its axes from A, B, C.
  void resolve(int64_t s) {
    // A is the origin, B lies on the third axis and C fixes the plane of axes 1 and 3. For A = (0,
    // 0, 0), B = (0, 0, 2), C = (3, 0, 4), e3 is (0, 0, 1), cc is (0.6, 0, 0.8), e2 becomes (0, 1,
    // 0) and e1 is (1, 0, 0).
    double* a = point(s, 1);
    double* b = point(s, 2);
    double* c = point(s, 3);
    double e3[3], cc[3], e2[3], e1[3];
    for (int i = 0; i < 3; ++i) {
      e3[i] = b[i] - a[i];
      cc[i] = c[i] - a[i];
    }
    const double l3 = norm(e3), lc = norm(cc);
    if (l3 == 0.0 || lc == 0.0)
      input_error_framed(
          {cat(" ERROR : Coordinate system :", fI(cid[s - 1], 8), " is defined by coincident", " grids points.")});
    // Substitute directions keep an input check going after the message without dividing by zero.
    if (l3 == 0.0) set3(e3, 0.0, 0.0, 1.0); else scale(e3, l3);
    if (lc == 0.0) set3(cc, 1.0, 0.0, 0.0); else scale(cc, lc);
    cross(e3, cc, e2);
    const double l2 = norm(e2);
    if (l2 == 0.0) {
      input_error_framed({cat(" ERROR : Coordinate system :", fI(cid[s - 1], 8), " is defined by three",
                         " colinear grids points.")});
      set3(e2, 0.0, 1.0, 0.0);
    } else {
      scale(e2, l2);
    }
    cross(e2, e3, e1);
    const double l1 = norm(e1);
    // e1 vanishes when the substitute e2 is parallel to e3, as with three points along y; dividing
    // by 1 then leaves it zero.
    scale(e1, l1 == 0.0 ? 1.0 : l1);
    double* t = axes(s);
    for (int i = 0; i < 3; ++i) {
      t[i] = e1[i];
      t[i + 3] = e2[i];
      t[i + 6] = e3[i];
      // B and C change meaning here: they become unit points on the first and third axes, which
      // print_systems writes out. A second call would therefore read them wrongly, and cstat 0
      // prevents it.
      b[i] = a[i] + e1[i];
      c[i] = a[i] + e3[i];
    }
    cstat[s - 1] = 0;
  }

  // Grids given in resolved systems go to basic; unknown systems are errors.
  void grids_to_basic() {
    for (int64_t g = 0; g < n; ++g) {
      // cp 0 marks a position that is already basic, so repeated passes do not transform it twice.
      if (cp[g] <= 0) continue;
      const int64_t s = (last > 0 && cid[last - 1] == cp[g]) ? last : finds(cp[g]);
      if (s == 0) {
        input_error({"", cat(" ERROR : GRID ", fI(gid[g], 8), " coordinates are defined in unknown"),
                cat("         coordinate system :", fI(cp[g], 8)), ""});
        // Clearing cp gives one message rather than one per pass, and the coordinates count as
        // basic from then on.
        cp[g] = 0;
        continue;
      }
      last = s;
      // The system exists but has no axes yet; the grid stays for a later pass.
      if (cstat[s - 1] != 0) continue;
      double x[3] = {x1[g], x2[g], x3[g]};
      CORTRA(point(s, 1), axes(s), x, ctype[s - 1]);
      x1[g] = x[0];
      x2[g] = x[1];
      x3[g] = x[2];
      cp[g] = 0;
    }
  }

  // True when system s still waits for its grids or its reference system;
  // otherwise its points are made basic.
  bool waits(int64_t s) {
    if (cstat[s - 1] == 1) {
      bool wait = false;
      for (int j = 1; j <= 3 && !wait; ++j) {
        const int32_t g = cgrd[3 * (s - 1) + j - 1];
        if (g < 1) continue;  // no grid at all in an input check: the point stays 0
        // Points copied before a waiting grid is met do no harm, since the next pass sets them
        // again.
        if (cp[g - 1] > 0)
          wait = true;
        else
          set3(point(s, j), x1[g - 1], x2[g - 1], x3[g - 1]);
      }
      return wait;
    }
    if (cref[s - 1] > 0) {
      const int64_t r = finds(cref[s - 1]);
      // An unknown reference does not make the system wait: its points are taken as basic after
      // the message.
      if (r == 0) {
        input_error_framed({cat(" ERROR : Coordinate system :", fI(cid[s - 1], 8), " is defined in the unknown ",
                           " coordinate system :", fI(cref[s - 1], 8))});
      } else if (cstat[r - 1] != 0) {
        return true;
      } else {
        // This overwrites the points in place, which is sound once per system; the caller resolves
        // the system right after.
        for (int j = 1; j <= 3; ++j) CORTRA(point(r, 1), axes(r), point(s, j), ctype[r - 1]);
      }
    }
    return false;
  }

  // Resolution in passes: a system waits for its grids or its reference.
  void resolve_all() {
    // Without systems the call still matters, because it reports grids that name one.
    if (m == 0) {
      grids_to_basic();
      return;
    }
    int64_t done = 0;
    for (;;) {
      int64_t now = 0;
      // A reference resolved earlier in the same pass can be used at once, while grids are
      // converted between passes. A system listed before its reference therefore needs one pass
      // more than one listed after it.
      for (int64_t s = 1; s <= m; ++s) {
        if (cstat[s - 1] == 0 || waits(s)) continue;
        resolve(s);
        ++now;
        ++done;
      }
      grids_to_basic();
      // Tested after grids_to_basic, so grids given in the systems resolved last are converted
      // too.
      if (done == m) break;
      // A pass without progress cannot be followed by a better one. A system that names itself as
      // reference ends here.
      if (now == 0) {
        input_error_framed({" ERROR : Coordinate systems defined in the closed loop manner."});
        break;
      }
    }
  }

  // The coordinate-system table and dataset 18.
  void print_systems() {
    if (m > 0 && echoc) {
      PAGEHD(0, line);
      heading(30, "COORDINATE SYSTEMS", SYSCOL);
    }
    if (m > 0 && uf) uf_begin(18);
    static const char* const TNAME[4] = {"      ", "CYLIND", "RECTAN", "SPHERI"};
    static const char* const UNAME[4] = {"", "CYLINDRICAL COORDINATE SYSTEM :", "RECTANGULAR COORDINATE SYSTEM :",
                                         "SPHERICAL COORDINATE SYSTEM :"};
    static const int UCODE[4] = {0, 1, 0, 2};
    for (int64_t s = 1; s <= m; ++s) {
      // Any other kind falls to entry 0, which keeps the table lookups in range.
      const int k = ctype[s - 1] >= 1 && ctype[s - 1] <= 3 ? ctype[s - 1] : 0;
      const double* t = axes(s);
      if (echoc) {
        for (int j = 0; j < 3; ++j) {
          PAGEHD(1, line);
          if (line == 0) heading(25, "COORDINATE SYSTEMS (continue)", SYSCOL);
          const std::string head = j == 0 ? cat(fX(14), TNAME[k], fI(cid[s - 1], 8)) : fX(28);
          LSTLIN(cat(head, fI(j + 1, 8), fF(t[3 * j], 11, 3), fF(t[3 * j + 1], 11, 3), fF(t[3 * j + 2], 11, 3)));
        }
      }
      if (uf) {
        TXTWR(UNIT_UF, cat(fI(cid[s - 1], 10), fI(UCODE[k], 10), fI(0, 10), fI(15, 10), fI(1, 10)));
        TXTWR(UNIT_UF, cat(UNAME[k], fI(cid[s - 1], 8)));
        // The nine values are the origin and the two unit points left by resolve, split into lines
        // of six and three.
        const double* p = point(s, 1);
        std::string l1, l2;
        for (int i = 0; i < 6; ++i) l1 += fE(p[i], 13, 5);
        for (int i = 6; i < 9; ++i) l2 += fE(p[i], 13, 5);
        TXTWR(UNIT_UF, l1);
        TXTWR(UNIT_UF, l2);
      }
    }
    if (m > 0 && uf) uf_end();
  }

  // Dataset 15 from the lines staged on the grid file.
  void write_uf_grids() {
    if (!uf) return;
    // The staged lines are read back from the start of the file, so it must still be open from
    // read_grids.
    UREWIND(UNIT_GRIDS);
    uf_begin(15);
    RecIn in;
    for (int64_t g = 0; g < n && SEQRD(UNIT_GRIDS, in); ++g) TXTWR(UNIT_UF, std::string(in.buf.begin(), in.buf.end()));
    uf_end();
  }

  // The displacement directions of every grid.
  void displacement_directions() {
    // Needs final basic positions and resolved axes, hence its place after resolve_all.
    for (int64_t g = 0; g < n; ++g) {
      double* d = td + 9 * g;
      std::fill(d, d + 9, 0.0);
      if (cd[g] == 0) {
        d[0] = d[4] = d[8] = 1.0;
        continue;
      }
      const int64_t s = finds(cd[g]);
      if (s == 0) {
        input_error({"", cat(" ERROR : GRID ", fI(gid[g], 8), " displacements are defined in unknown"),
                cat("         coordinate system :", fI(cd[g], 8)), ""});
        // The directions of this grid stay all zero.
        continue;
      }
      direction(s, g, d);
    }
  }

  // The axes of system s at grid g into d (the local axes of a cylindrical
  // or spherical system).
  void direction(int64_t s, int64_t g, double* d) const {
    const double* t = axes(s);
    std::copy(t, t + 9, d);
    if (ctype[s - 1] == 2) return;
    const double* o = point(s, 1);
    const double* e3 = t + 6;
    double r[3] = {x1[g] - o[0], x2[g] - o[1], x3[g] - o[2]};
    const double lr = norm(r);
    // At the origin of a curved system no local direction exists, and the system's axes already
    // copied to d stand.
    if (lr == 0.0) return;
    scale(r, lr);
    double p[3], q[3];
    cross(e3, r, p);
    const double lp = norm(p);
    if (lp == 0.0) return;  // on the axis: the system's own axes
    scale(p, lp);
    if (ctype[s - 1] == 1) {
      cross(p, e3, q);
      // p and e3 are perpendicular unit vectors, so this length is 1 up to rounding and cannot be
      // zero; the same holds for p and r in the spherical case.
      scale(q, norm(q));
      for (int i = 0; i < 3; ++i) {
        d[i] = q[i];
        d[i + 3] = p[i];
        d[i + 6] = e3[i];
      }
    } else if (ctype[s - 1] == 3) {
      cross(p, r, q);
      scale(q, norm(q));
      for (int i = 0; i < 3; ++i) {
        d[i] = r[i];
        d[i + 3] = q[i];
        d[i + 6] = p[i];
      }
    }
  }

  // Superelement boundary: every two marked grids are coupled.  The
  // coordinate-system words of the grids are done with; they list the
  // marked grids.
  void boundary_edges() {
    // cp is overwritten from its front, so no step after this one may read it as a system label.
    int64_t nmark = 0;
    for (int64_t g = 0; g < n; ++g)
      if (semark[g] != 0) cp[nmark++] = static_cast<int32_t>(g + 1);
    // Four marked grids give 4 * 3 / 2 = 6 pairs; none or one gives 0.
    const int64_t npair = nmark * (nmark - 1) / 2;
    // The total must fit the 32-bit edge count, and this is checked before the first edge is
    // written.
    if (npair > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(MOD.NEDGE))
      MEMERR(static_cast<int64_t>(MOD.NEDGE) + npair, std::numeric_limits<int32_t>::max(), "INPUTG  ");
    for (int64_t i = 0; i < nmark; ++i)
      for (int64_t j = i + 1; j < nmark; ++j) write_edge(cp[i], cp[j]);
  }

  // The grid record replaces the staged lines; the constraint flags.
  void write_records() {
    // The record wants the origins packed three per system, while cpt keeps nine values per
    // system, so the first point of each is gathered.
    std::vector<double> origin(3 * static_cast<size_t>(m));
    for (int64_t s = 1; s <= m; ++s) std::copy(point(s, 1), point(s, 1) + 3, origin.begin() + 3 * (s - 1));
    // Reopening with REPLACE drops the staged text, which is why write_uf_grids has to run
    // earlier.
    UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::REPLACE);
    write_grid_record(UNIT_GRIDS, GrdRec{gid, x1, x2, x3, cd, td, cid, ctype, tc, origin.data()}, n, m);
    UCLOSE(UNIT_GRIDS);
    UOPENX(UNIT_GRDEQN, scratch_name(UNIT_GRDEQN), UKind::SEQ, UStat::REPLACE);
    SEQWR(UNIT_GRDEQN, record_buffer().I(idc, 6 * n).I(semark, n));
    UCLOSE(UNIT_GRDEQN);
  }
};

}  // namespace

void INPUTG(int32_t* gid, int32_t* cp, double* x1, double* x2, double* x3, int32_t* cd, int32_t* semark,
            int32_t* idc, double* td, int32_t* cid, int32_t* cref, int32_t* ctype, double* cpt, double* tc,
            int32_t* cstat, int32_t* cgrd) {
  // The values follow the member order of Grids. Many neighbours share a type, so a swapped pair
  // would compile without complaint.
  Grids w{gid, cp, x1, x2, x3, cd, semark, idc, td, cid, cref, ctype, cpt, tc, cstat, cgrd};
  CONLIN(" INPUTG");
  PTIME(21, 1);
  if (w.echog) {
    PAGEHD(0, w.line);
    heading(33, "GRID POINTS DATA", GRDCOL);
  }
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::REPLACE);
  w.read_grids();
  // NCORDS still holds the number of cards here; read_systems replaces it.
  w.read_systems(MOD.NCORDS);
  w.resolve_all();
  w.print_systems();
  w.write_uf_grids();
  // Closed here because write_records opens the same unit anew.
  UCLOSE(UNIT_GRIDS);
  w.displacement_directions();
  w.boundary_edges();
  w.write_records();
  PTIME(21, 2);
}

}  // namespace zek
