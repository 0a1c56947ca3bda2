/*
 * Turns aerodynamic strip cards into element, aerodynamic, load and recovery records. GEN14 reads
 * the grid file and the trim and weight data, stores the property cards as rows, then handles one
 * element at a time: it settles the coefficients, has STRIPAX build the strip's axes from four
 * corners, and links the control point to one structural grid by 6 x 6 matrices. Those matrices
 * carry the coefficients into the aerodynamic matrices, the gust vector and the static loads. The
 * arrays f and g are refilled for an element and must be written out before the next one.
 */
#include "elements/line/GEN14.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/AERREC.h"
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
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/line/ELMSET.h"

namespace zek {

namespace {

constexpr int KPSTRIP = property_card(14), KCSTRIP = element_card(14);  // card type codes
constexpr int PRWDS = 12;                                  // words per property row
// Property row words.
enum : int { P_PID = 0, P_AREA, P_CLA, P_CMA, P_CLO, P_CMO, P_XC, P_CID, P_X, P_Y, P_Z };

// The strip's properties as one element uses them.
struct StripProp {
  // An area of 0 asks STRIPAX to work it out from the corners, and xc is a fraction of the chord.
  double area = 0.0, cla = 0.0, cma = 0.0, clo = 0.0, cmo = 0.0, xc = 0.25;
  // A negative cid places the control point by xc, 0 takes p as it stands, and a positive one
  // names the coordinate system that p is given in.
  int cid = -1;
  double p[3] = {};
};

StripProp defaults(double pi) {
  StripProp s;
  // This is the lift slope of thin airfoil theory, 2 pi per radian.
  s.cla = 2.0 * pi;
  return s;
}

StripProp from_row(const double* r) {
  StripProp s;
  s.area = r[P_AREA], s.cla = r[P_CLA], s.cma = r[P_CMA], s.clo = r[P_CLO], s.cmo = r[P_CMO], s.xc = r[P_XC];
  s.cid = static_cast<int>(r[P_CID]);
  s.p[0] = r[P_X], s.p[1] = r[P_Y], s.p[2] = r[P_Z];
  return s;
}

void prop_head() {
  int line = 0;
  PAGEHD(0, line);
  LSTLIN(cat(fX(18), "STRIP PROPERTY TABLES"));
  LSTLIN(cat(fX(18), std::string(22, '-')));
}

void prop_echo(const double* r) {
  LSTLIN("");
  LSTLIN("");
  LSTLIN("");
  LSTLIN(cat(fX(18), "PSTRIP No : ", fI(field_integer(r[P_PID]), 8)));
  LSTLIN(cat(fX(18), std::string(20, '-')));
  LSTLIN("");
  auto val = [](const char* label, double v) { LSTLIN(cat(fX(18), label, fPE(v, 11, 4))); };
  // The sign of the system number tells which way the control point was given, so just the values
  // in use are printed.
  if (r[P_CID] < 0.0) {
    val("X/C                = ", r[P_XC]);
  } else {
    LSTLIN(cat(fX(18), "CID                = ", fI(static_cast<int64_t>(r[P_CID]), 8)));
    val("X                  = ", r[P_X]);
    val("Y                  = ", r[P_Y]);
    val("Z                  = ", r[P_Z]);
  }
  val("AREA               = ", r[P_AREA]);
  val("CLa                = ", r[P_CLA]);
  val("CMa                = ", r[P_CMA]);
  val("CLo                = ", r[P_CLO]);
  val("CMo                = ", r[P_CMO]);
}

std::string columns() {
  // Field widths match the element rows: Elem ends in column 9, G4 in 49 and Area in 59.
  return cat(fX(5), "Elem", fX(5), "Pid", fX(6), "G1", fX(6), "G2", fX(6), "G3", fX(6), "G4", fX(6), "Area", fX(5),
             "W*CLa", fX(5), "W*CMa");
}

// 6 x 6 by columns, entry (i, j) 1-based.
double& at6(double* a, int i, int j) { return a[6 * (j - 1) + (i - 1)]; }

// The rigid-link matrix R(d): a motion at a point carried to the point d
// away (translation plus rotation x d).
void rigid(const double* d, double* r) {
  ZEROR(r, 36);
  for (int i = 1; i <= 6; ++i) at6(r, i, i) = 1.0;
  // These terms add rotation x d to the translations. With d = (1, 0, 0), a unit rotation about z
  // moves the point by +1 in y, and one about y moves it by -1 in z.
  at6(r, 1, 5) = d[2], at6(r, 1, 6) = -d[1];
  at6(r, 2, 4) = -d[2], at6(r, 2, 6) = d[0];
  at6(r, 3, 4) = d[1], at6(r, 3, 5) = -d[0];
}

void transpose6(const double* a, double* at) {
  // The result must be a separate array, because a is still being read while at is written.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) at[6 * (i - 1) + (j - 1)] = a[6 * (j - 1) + (i - 1)];
}

void mul6(const double* a, const double* b, double* c) { MATMUL(a, b, c, 6, 6, 6, 6, 6, 6); }

// AK = B' Dm B for the four entries of Dm at (3,3), (5,3), (3,5), (5,5).
void aeromat(const double* b, double d33, double d53, double d35, double d55, double* ak) {
  double dm[36] = {}, w[6];
  // Component 3 is the force normal to the strip and 5 the moment about its span axis. The columns
  // are the matching motions, so d35 is a normal force per unit of pitch.
  at6(dm, 3, 3) = d33, at6(dm, 5, 3) = d53, at6(dm, 3, 5) = d35, at6(dm, 5, 5) = d55;
  ZEROR(ak, 36);
  BTDB(dm, b, ak, w, 1.0, 6, 6, 6, 6, 6);
}

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// Corners run round the strip, with 1 to 2 and 4 to 3 along the chord. The area is both input and
// output, and s.P is set here just for a negative cid; otherwise the caller must have filled it
// beforehand.
void STRIPAX(const double* xa, const double* ya, const double* za, const int32_t* corner, int cid, double xc,
             double& area, StripGeo& s) {
  double p[4][3], c[3] = {};
  for (int k = 0; k < 4; ++k) {
    const int32_t i = corner[k];
    // A corner number of 0 occurs when there is no aerodynamic grid; the origin then stands in,
    // and the strip comes out as degenerate.
    p[k][0] = i > 0 ? xa[i - 1] : 0.0;
    p[k][1] = i > 0 ? ya[i - 1] : 0.0;
    p[k][2] = i > 0 ? za[i - 1] : 0.0;
  }
  double m12[3], m23[3], m34[3];
  for (int a = 0; a < 3; ++a) {
    m12[a] = 0.5 * (p[0][a] + p[1][a]);
    m23[a] = 0.5 * (p[1][a] + p[2][a]);
    m34[a] = 0.5 * (p[2][a] + p[3][a]);
    s.M41[a] = 0.5 * (p[3][a] + p[0][a]);
    c[a] = 0.25 * (p[0][a] + p[1][a] + p[2][a] + p[3][a]);
  }
  double v2p[3];
  for (int a = 0; a < 3; ++a) {
    // V1 joins the midpoints of the front and rear edges, and v2p those of the two side edges. In
    // a skewed strip they are not perpendicular, so V3 is taken normal to both first and V2 is
    // then rebuilt from V3 and V1.
    s.V1[a] = m23[a] - s.M41[a];
    v2p[a] = m34[a] - m12[a];
  }
  int no = 0;
  CROSS(s.V1, v2p, s.V3, no);
  CROSS(s.V3, s.V1, s.V2, no);
  const double l1 = VNORM(s.V1, 3, 1), l2 = VNORM(s.V2, 3, 1), l3 = VNORM(s.V3, 3, 1);
  // Written as a negated test so that a length that is not a number also counts as degenerate.
  s.DEGEN = !(l1 > 0.0 && l2 > 0.0 && l3 > 0.0);
  if (s.DEGEN) {
    // No plane to take axes from: the basic axes stand in, so that an
    // input check can go on with finite numbers.
    const double e[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    COPYR(e, s.V1, 3), COPYR(e + 3, s.V2, 3), COPYR(e + 6, s.V3, 3);
  }
  for (int k = 0; k < 4; ++k) {
    const double r[3] = {p[k][0] - c[0], p[k][1] - c[1], p[k][2] - c[2]};
    // Corner places relative to the centre, measured along the strip's own axes.
    s.X[k] = dot3(r, s.V1);
    s.Y[k] = dot3(r, s.V2);
  }
  // Mean of the two side lengths. For corners (0,0), (2,0), (2,1), (0,1) the X values are -1, 1,
  // 1, -1, so the chord is (2 + 2) / 2 = 2; the width is 1 and a blank area becomes 2.
  s.CHORD = ((s.X[1] + s.X[2]) - s.X[0] - s.X[3]) * 0.5;
  s.WIDTH = ((s.Y[2] + s.Y[3]) - s.Y[0] - s.Y[1]) * 0.5;
  if (area == 0.0) area = s.CHORD * s.WIDTH;
  // With xc = 0.25 the same strip gets its control point at (0.5, 0.5), a quarter chord behind the
  // middle of the front edge.
  if (cid < 0)
    for (int a = 0; a < 3; ++a) s.P[a] = s.M41[a] + (xc * s.CHORD) * s.V1[a];
  ZEROR(s.T, 36);
  for (int a = 0; a < 3; ++a) {
    // The axes are the columns of T, repeated for the rotations, so T turns strip components into
    // basic ones and its transpose does the reverse.
    at6(s.T, a + 1, 1) = at6(s.T, a + 4, 4) = s.V1[a];
    at6(s.T, a + 1, 2) = at6(s.T, a + 4, 5) = s.V2[a];
    at6(s.T, a + 1, 3) = at6(s.T, a + 4, 6) = s.V3[a];
  }
}

void GEN14(int32_t*, int32_t* gid, int32_t*, double* x, double* y, double* z, int32_t* cd, double* t, int32_t* cid,
           int32_t* ctype, double* tc, double* origin, int32_t* gida, double* xa, double* ya, double* za,
           int32_t* cda, double* ta, int32_t* ielem, double* prop, double* wtf, double* trim, double* f, double* g) {
  const double pi = 2.0 * std::asin(1.0);
  ElGen gen;
  begin_group(gen, 14, "STRIP", "GEN14", ielem);
  int32_t group_nsc = gen.GROUP[4];
  // A group value other than 1 or 2 counts as 2, no correction.
  if (group_nsc != 1 && group_nsc != 2) group_nsc = 2;
  const bool list = REQ.ECHO[3] == 1;
  if (list) {
    int line = 0;
    PAGEHD(0, line);
    LSTLIN(cat(fX(18), "S T R I P    E L E M E N T S"));
    LSTLIN(cat(fX(18), std::string(28, '-')));
    LSTLIN("");
    LSTLIN(cat(fX(18), "Number of elements         =", fI(gen.NEL, 8)));
    LSTLIN("");
    LSTLIN(cat(fX(18), "Number of property cards   =", fI(gen.NPROP, 8)));
    LSTLIN("");
    LSTLIN(cat(fX(18), "Nonstationary correction   =", fI(group_nsc, 8)));
    LSTLIN(cat(fX(18), pad("=1 yes", 28)));
    LSTLIN(cat(fX(18), pad("=2 no", 28)));
  }

  const int64_t numnp = MOD.NUMNP, nc = MOD.NCORDS, na = MOD.NUMNPA, nw = MOD.NWTELM, lc = MOD.LCASES;
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  bool ok = read_grid_record(UNIT_GRIDS, GrdRec{gid, x, y, z, cd, t, cid, ctype, tc, origin}, numnp, nc);
  // The aerodynamic grids follow the structural ones in the same sequential file, so the two reads
  // must stay in this order.
  ok = ok && AGRRD(UNIT_GRIDS, AgrRec{gida, xa, ya, za, cda, ta, nullptr}, na);
  UCLOSE(UNIT_GRIDS);
  if (!ok) damaged_record(UNIT_GRIDS);
  read_group_element_table(gen);
  if (!AERRD(wtf, nw, trim, lc)) damaged_record(UNIT_AERO);
  const auto& F = CRD.RFLD;
  const auto& K = CRD.IFLD;

  // Property cards: fields written without a decimal point keep the
  // defaults, except field 2, whose kind chooses between X/C and a system.
  if (gen.NPROP > 0) {
    const bool echo = REQ.ECHO[7] == 1;
    for (int64_t p = 1; p <= gen.NPROP; ++p) {
      read_element_card(gen, KPSTRIP);
      double* r = prop + PRWDS * (p - 1);
      const StripProp d = defaults(pi);
      ZEROR(r, PRWDS);
      r[P_PID] = field_integer(F[1]);
      // With neither kind of field 2 the row keeps xc = 0.25 and cid = -1, a control point at the
      // quarter chord. A decimal 0.4 replaces xc; a whole number becomes the system and brings
      // fields 3 to 5 in as coordinates.
      r[P_XC] = d.xc, r[P_CID] = d.cid;
      if (K[2] == 0) {
        r[P_XC] = F[2];
      } else if (K[2] == -1) {
        r[P_CID] = field_integer(F[2]);
        r[P_X] = F[3], r[P_Y] = F[4], r[P_Z] = F[5];
      }
      auto real = [&](int k, double dflt) { return K[k] == 0 ? F[k] : dflt; };
      r[P_AREA] = real(6, d.area);
      r[P_CLA] = real(7, d.cla);
      r[P_CMA] = real(8, d.cma);
      r[P_CLO] = real(10, d.clo);
      r[P_CMO] = real(11, d.cmo);
      if (echo) {
        if ((p - 1) % 4 == 0) prop_head();
        prop_echo(r);
      }
    }
  }
  // Leaves after the property cards, so their tables are still printed for a group without
  // elements.
  if (gen.NEL <= 0) return;

  find_first_row(gen);
  const std::array<std::string, 4> cont = {cat(fX(31), "STRIP ELEMENTS (continue)"),
                                           cat(fX(35), std::string(25, '-')), "", columns()};
  if (list) {
    int line = 0;
    PAGEHD(0, line);
    LSTLIN(cat(fX(35), "STRIP ELEMENTS"));
    LSTLIN(cat(fX(35), std::string(14, '-')));
    LSTLIN("");
    LSTLIN(columns());
    LSTLIN("");
  }
  const ElSol fl = record_kinds();
  const int sol = CTL.SOL;
  const bool aero = sol == 6 || sol == 8 || sol == 9;
  const bool loads = sol != 2 && sol != 5;
  const double* xaero = MOD.AEROT + 3;
  // The element record keeps pointers to these buffers, and they are refilled for the next
  // element, so ELMSET must be called before the loop comes round.
  static Rec rcvs, rcvd;
  static StripRec ar;
  for (int64_t e = 1; e <= gen.NEL; ++e) {
    next_element(gen, KCSTRIP);
    const int32_t eid = field_integer(F[1]), pid = field_integer(F[2]);
    const int32_t gl[4] = {field_integer(F[3]), field_integer(F[4]), field_integer(F[5]), field_integer(F[6])};
    const int32_t node = field_integer(F[7]);
    int32_t nsc = field_integer(F[8]);
    const std::string no = cat(" ERROR : STRIP element No :", fI(eid, 8));
    auto err = [&](std::string_view what) { element_error(gen, cat(no, what)); };
    // Two-line messages go round element_error, so the error count has to be raised here.
    auto err2 = [&](std::string_view first, std::string_view second) {
      ++gen.NERR;
      input_error({first, cat(fX(9), second)});
    };

    // An element without a positive property number runs on the defaults, and so does one whose
    // property is unknown.
    StripProp sp = defaults(pi);
    if (pid > 0) {
      const int64_t ip = find_column(prop, PRWDS, gen.NPROP, pid, false);
      if (ip == 0)
        err(cat(" refers to unknown PSTRIP card No :", fI(pid, 8)));
      else
        sp = from_row(prop + PRWDS * (ip - 1));
    }
    if (nsc != 1 && nsc != 2) nsc = group_nsc;
    // The factors change this element's copy, not the shared property row. The loop does not stop
    // at a match, so two rows for one element multiply: 0.5 and 0.8 give 0.4.
    for (int64_t k = 0; k < nw; ++k) {
      const double* w = wtf + WTFWDS * k;
      if (field_integer(w[WF_ELEM - 1]) != eid) continue;
      sp.cla *= w[WF_WLA - 1], sp.cma *= w[WF_WMA - 1], sp.clo *= w[WF_WLO - 1], sp.cmo *= w[WF_WMO - 1];
    }
    int32_t corner[4];
    for (int k = 0; k < 4; ++k) {
      corner[k] = locate_position(gida, gl[k], na);
      if (corner[k] == 0) {
        err(cat(" refers to unknown AERO grid No :", fI(gl[k], 8)));
        corner[k] = static_cast<int32_t>(std::min<int64_t>(k + 1, na));  // 0: no aerodynamic grid at all
      }
    }
    int32_t grid = 0;
    if (node < 1) {
      err(" must have NODE defined in this ZEK version.");
    } else {
      grid = static_cast<int32_t>(grid_index(gid, numnp, node));
      if (grid == 0) err(cat(" is attached to unknown structural grid No :", fI(node, 8)));
    }
    // Both a missing and an unknown node end up here, because the coordinates below are indexed
    // with grid - 1.
    if (grid == 0) grid = grid_stand_in(1, numnp);
    const double G[3] = {x[grid - 1], y[grid - 1], z[grid - 1]};

    StripGeo s;
    COPYR(sp.p, s.P, 3);
    if (sp.cid > 0) {
      const int k = locate_position(cid, sp.cid, nc);
      if (k == 0)
        err2(cat(" ERROR : STRIP element :", fI(eid, 8), " control point is"),
             cat("defined in unknown coordinate system No :", fI(sp.cid, 8)));
      else if (ctype[k - 1] != 2)
        err2(cat(no, " coordinate system "), "must be rectangular");
      else
        CORTRA(origin + 3 * (k - 1), tc + 9 * (k - 1), s.P, 2);
    }

    int32_t list1[6], list2[6], dofmap[12];
    const int32_t nod[1] = {grid};
    const int n = element_dof_lists(1, nod, 6, list1, list2, dofmap);
    ElRecs r;
    r.IREC = number_records(gen);
    r.N = n;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;
    // The count is raised before STRPWR below receives it as the strip's number, so strips are
    // numbered from 1.
    ++MOD.NSTREC;

    // S goes in as the property's area and comes back computed if that was 0; the loads below use
    // S, not sp.area.
    double S = sp.area;
    STRIPAX(xa, ya, za, corner, sp.cid, sp.xc, S, s);
    if (s.DEGEN) err(" has corners that span no plane");
    const double c = s.CHORD;
    // Distance from the front edge: a quarter chord plus the shift given by the ratio of moment to
    // lift slope. A zero lift slope leaves the quarter chord and avoids a division by zero.
    const double ecc = 0.25 * c + (sp.cla != 0.0 ? sp.cma / sp.cla : 0.0);
    if (list)
      element_list_row(cat(fX(1), fI(eid, 8), fI(pid, 8), fI(gl[0], 8), fI(gl[1], 8), fI(gl[2], 8), fI(gl[3], 8),
                 fPE(S, 10, 2), fPE(sp.cla, 10, 2), fPE(sp.cma, 10, 2)),
             cont);
    if (!s.DEGEN && std::acos(std::clamp(dot3(s.V1, xaero), -1.0, 1.0)) > 0.001)
      err2(cat(no, " coordinate system "), "X-axis must be coolinear with aero system X-axis");

    // Grid motions to strip components at the control point (B), strip
    // forces to grid loads along the basic axes (D) and back (E).
    double td[36] = {}, rd[36], rmd[36], tt[36], w1[36], B[36], D[36], E[36];
    // A grid without its own displacement system moves along the basic axes, so td is the
    // identity.
    if (cd[grid - 1] == 0) {
      for (int i = 1; i <= 6; ++i) at6(td, i, i) = 1.0;
    } else {
      const double* tg = t + 9 * (grid - 1);
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) at6(td, i, j) = at6(td, i + 3, j + 3) = tg[3 * (j - 1) + (i - 1)];
    }
    const double d[3] = {s.P[0] - G[0], s.P[1] - G[1], s.P[2] - G[2]};
    const double md[3] = {-d[0], -d[1], -d[2]};
    rigid(d, rd);
    rigid(md, rmd);
    transpose6(s.T, tt);
    // Read from right to left: grid motion to basic axes, across the offset d, then into strip
    // axes.
    mul6(rd, td, w1);
    mul6(tt, w1, B);
    transpose6(rd, w1);
    // The transposed link brings a force at the control point back to the grid with its moment.
    // For d = (1, 0, 0) a unit force along z adds -1 to the moment about y. td is left out, which
    // keeps the loads in basic axes.
    mul6(w1, s.T, D);
    transpose6(rmd, w1);
    mul6(tt, w1, E);

    // arm equals half the chord less the moment to lift ratio. With a chord of 2 and no moment
    // slope, ecc is 0.5 and arm is 1.
    const double cla = sp.cla, cma = sp.cma, arm = 0.75 * c - ecc;
    if (aero) {
      COPYI(list1, ar.lm, 6);
      COPYI(list2, ar.idof, 6);
      aeromat(B, 0.0, 0.0, -S * cla, -S * cma, ar.aek1);
      ZEROR(ar.aek2, 36);
      aeromat(B, S * cla, S * cma, -S * cla * arm, -S * cma * arm, ar.aeb1);
      aeromat(B, 0.0, 0.0, -0.25 * c * S * cla, arm * 0.25 * c * S * cla, ar.aeb2);
    }
    const double fg6[6] = {0, 0, S * cla, 0, S * cma, 0};
    // Multiplies the transpose of B by the strip force of a unit angle, one column of B at a time.
    for (int k = 1; k <= 6; ++k) ar.gust[k - 1] = DOTP(B + 6 * (k - 1), fg6, 6);
    const double den = dot3(s.V1, MOD.GUSTV);
    // The ratio of the gust's normal part to its chordwise part, set to 0 if there is no chordwise
    // part.
    const double alphag = den != 0.0 ? dot3(s.V3, MOD.GUSTV) / den : 0.0;
    const double tdelay = MOD.VELO > 0.0 ? (s.P[0] - MOD.AEROT[0]) / MOD.VELO : 0.0;

    // Static loads of every load set.
    for (int64_t j = 0; j < lc; ++j) {
      const double a1 = trim[TRMWDS * j + TR_ANGLEA - 1], a2 = trim[TRMWDS * j + TR_SIDES - 1];
      double alpha = 0.0;
      // Without either angle the incidence stays 0, and the load comes from the constant
      // coefficients alone.
      if (a1 != 0.0 || a2 != 0.0) {
        const double vr[3] = {MOD.VELO, -MOD.VELO * a2, MOD.VELO * a1};
        double v[3];
        MATVEC(MOD.AEROR + 3, vr, v, 3, 3);
        const double vx = dot3(s.V1, v);
        // The speed cancels in this ratio. With strip and aerodynamic axes aligned, a1 = 0.05
        // gives alpha = 0.05; a speed of 0 gives vx = 0 and therefore alpha = 0.
        alpha = vx != 0.0 ? dot3(s.V3, v) / vx : 0.0;
      }
      const double fs[6] = {0, 0, (cla * alpha + sp.clo) * S * MOD.Q, 0, (cma * alpha + sp.cmo) * S * MOD.Q, 0};
      MATVEC(D, fs, f + 6 * j, 6, 6);
      // Normal force per unit area; a strip without positive area gets 0 instead of a division by
      // zero.
      g[j] = S > 0.0 ? fs[2] / S : 0.0;
    }

    const double coef[8] = {ecc, s.WIDTH, c, S, cla, cma, sp.clo, sp.cmo};
    if (aero) {
      ar.n = 6;
      ar.pid = eid, ar.galpha = alphag, ar.gdelay = tdelay, ar.nscorr = nsc;
      STRPWR(MOD.NSTREC, ar);
    }
    double zero[21] = {};
    if (fl.STIF) r.K = zero;
    if (fl.RCVS) {
      StripRcv sr;
      // The recovery record takes the loads from f, so the load loop above must have run first.
      sr.F = f;
      COPYR(E, sr.E, 36);
      sr.EID = eid;
      COPYR(coef, sr.C, 8);
      RCV14B(rcvs, static_cast<int>(lc), sr);
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      double b35[12], c10[10];
      // Picks rows 3 and 5 of B, the normal and pitch motions, and stores them in pairs by column.
      for (int k = 1; k <= 6; ++k) b35[2 * (k - 1)] = at6(B, 3, k), b35[2 * k - 1] = at6(B, 5, k);
      COPYR(coef, c10, 8);
      c10[8] = alphag, c10[9] = tdelay;
      RCD14B(rcvd, b35, c10, nsc);
      r.RCVD = &rcvd;
    }
    if (fl.MASS) r.M = zero;
    if (fl.DAMP) r.D = zero;
    ELMSET(r);
    // Comes before the next element overwrites f and g; solutions 2 and 5 skip it.
    if (loads) write_element_load(eid, static_cast<int32_t>(gen.ROW), 1, static_cast<int>(lc), f, g, nod);
  }
  write_group_element_table(gen);
}

}  // namespace zek
