/*
 * Turns a pressure set into nodal loads on one element face. QPRLOD first builds the face axes,
 * the centre and the loads of a unit pressure along the face normal, through QPRTRI or QPRQUA for
 * solid faces and from the caller's data otherwise. It then scales and rotates them for a static
 * set, a dynamic set or both, and writes records last, so an early return leaves none behind.
 * QPRSPR must have spread the static table before QPRLOD or QPRGRW index it with LCP1.
 */
#include "elements/line/QPRLOD.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/CORTRA.h"
#include "common/DYNREC.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/ELMREC.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/ELMSET.h"

namespace zek {

namespace {

// Element-local node numbers of the faces of the solids (kind 1: 4 nodes,
// 2: 6 nodes, 3: 8 nodes), in the order of the face axes; a repeated last
// number marks a triangle.
constexpr int FACES[3][6][4] = {{{2, 1, 3, 0}, {1, 2, 4, 0}, {2, 3, 4, 0}, {3, 1, 4, 0}, {}, {}},
                                {{2, 1, 3, 3}, {4, 5, 6, 6}, {1, 2, 5, 4}, {2, 3, 6, 5}, {3, 1, 4, 6}, {}},
                                {{2, 1, 4, 3}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}}};
// Bounds FACE for each kind, which keeps the empty rows of FACES from being read.
constexpr int NFACES[3] = {4, 5, 6};

// Grid numbers count from 1, hence the shift.
void point(const double* X, const double* Y, const double* Z, int32_t g, double* p) {
  p[0] = X[g - 1], p[1] = Y[g - 1], p[2] = Z[g - 1];
}

// Unit-pressure loads of three nodes from the face area and the side
// differences: a third of the area along z and the corner moments.
void tri_loads(double area, const double* cc, const double* bb, double* uprs) {
  // 10 * a is a third of the area. For corners (0,0), (2,0), (0.5,1.5) the area is 1.5 and a is
  // 0.05; cc is (-1.5, -0.5, 2) and bb is (-1.5, 1.5, 0), so the first node gets force 0.5 and
  // moments 0.125 and 0.075. Over the three nodes the moments add up to zero.
  const double a = area / 30.0;
  for (int n = 0; n < 3; ++n) {
    const int j = (n + 1) % 3, k = (n + 2) % 3;
    uprs[6 * n + 2] = 10.0 * a;
    uprs[6 * n + 3] = a * (cc[k] - cc[j]);
    uprs[6 * n + 4] = a * (bb[j] - bb[k]);
  }
}

// Position of a grid label among the ascending labels; 0 when absent.
int64_t grid_at(const int32_t* gid, int32_t label) {
  // The lookup replaces id, the label on entry, by its position in the table.
  int id = label, found = 0;
  locate_sorted(gid, id, MOD.NUMNP, found);
  return found ? id : 0;
}

// Unit vector of the centre seen from the reference grid, and its component
// along the normal; false when the grid lies at the centre or in the plane.
bool side_of(const double* cen, const double* p, const double* zax, double& s) {
  double d[3] = {cen[0] - p[0], cen[1] - p[1], cen[2] - p[2]};
  // VNORM scales d to unit length and returns the old length, so s below is the cosine between d
  // and the normal: positive when the normal points away from the reference grid.
  const double l = VNORM(d, 3, 1);
  if (l == 0.0) return false;
  s = DOTP(d, zax, 3);
  return s != 0.0;
}

}  // namespace

double QPRTRI(const double* X, const double* Y, const double* Z, const int32_t* grid, double* CC, double* BB,
              double* FAX, double* UPRS, double* CEN) {
  double p[3][3];
  for (int n = 0; n < 3; ++n) point(X, Y, Z, grid[n], p[n]);
  double x[3], v[3], z[3], y[3];
  for (int i = 0; i < 3; ++i) x[i] = p[1][i] - p[0][i], v[i] = p[2][i] - p[0][i];
  int keep = 0;
  // Order matters: z comes from two sides and y from z and x, which makes y perpendicular to x
  // even when the sides are not. The node order sets the sense of z, and with it the direction of
  // a positive load.
  CROSS(x, v, z, keep);
  CROSS(z, x, y, keep);
  VNORM(x, 3, 1);
  VNORM(y, 3, 1);
  VNORM(z, 3, 1);
  COPYR(x, FAX, 3);
  COPYR(y, FAX + 3, 3);
  COPYR(z, FAX + 6, 3);
  for (int i = 0; i < 3; ++i) CEN[i] = (p[0][i] + p[1][i] + p[2][i]) / 3.0;
  double xl[3], yl[3];
  for (int n = 0; n < 3; ++n) {
    const double d[3] = {p[n][0] - CEN[0], p[n][1] - CEN[1], p[n][2] - CEN[2]};
    xl[n] = DOTP(d, x, 3);
    yl[n] = DOTP(d, y, 3);
  }
  BB[0] = yl[1] - yl[2], BB[1] = yl[2] - yl[0], BB[2] = yl[0] - yl[1];
  CC[0] = xl[2] - xl[1], CC[1] = xl[0] - xl[2], CC[2] = xl[1] - xl[0];
  // Half the cross product of two sides. With bb = (-1.5, 1.5, 0) and cc = (-1.5, -0.5, 2) it
  // gives (1.5 * 2 - 0) / 2 = 1.5.
  const double area = (BB[1] * CC[2] - BB[2] * CC[1]) / 2.0;
  ZEROR(UPRS, 36);
  tri_loads(area, CC, BB, UPRS);
  return area;
}

double QPRQUA(const double* X, const double* Y, const double* Z, const int32_t* grid, double* FAX, double* UPRS,
              double* CEN) {
  double p[4][3];
  for (int n = 0; n < 4; ++n) point(X, Y, Z, grid[n], p[n]);
  double m12[3], m23[3], m34[3], m41[3], a[3], b[3], x[3], y[3], z[3];
  for (int i = 0; i < 3; ++i) {
    m12[i] = (p[0][i] + p[1][i]) / 2, m23[i] = (p[1][i] + p[2][i]) / 2;
    m34[i] = (p[2][i] + p[3][i]) / 2, m41[i] = (p[3][i] + p[0][i]) / 2;
    CEN[i] = (p[0][i] + p[1][i] + p[2][i] + p[3][i]) / 4;
    // The lines joining midpoints of opposite sides span a mean plane, so the axes are also
    // defined when the four corners are not coplanar; the corners are then projected onto it.
    a[i] = m23[i] - m41[i], b[i] = m34[i] - m12[i];
  }
  COPYR(a, x, 3);
  VNORM(x, 3, 1);
  int norm = 1;
  CROSS(a, b, z, norm);
  // a and b are not perpendicular on a skewed face, so y is taken from z and x instead of from b.
  CROSS(z, x, y, norm);
  COPYR(x, FAX, 3);
  COPYR(y, FAX + 3, 3);
  COPYR(z, FAX + 6, 3);
  double xl[4], yl[4];
  for (int n = 0; n < 4; ++n) {
    const double d[3] = {p[n][0] - CEN[0], p[n][1] - CEN[1], p[n][2] - CEN[2]};
    xl[n] = DOTP(d, x, 3);
    yl[n] = DOTP(d, y, 3);
  }
  // Two-point Gauss abscissa 1/sqrt(3); the weights are 1, so the area is the plain sum of the
  // Jacobian determinants. A parallelogram of base 2 and height 1 gives 0.5 at each of the four
  // points, 2 in all.
  constexpr double g = 0.5773502691896;
  constexpr double xin[4] = {-1, 1, 1, -1}, etn[4] = {-1, -1, 1, 1};
  double area = 0.0;
  for (double eta : {-g, g})
    for (double xi : {-g, g}) {
      double j11 = 0, j12 = 0, j21 = 0, j22 = 0;
      for (int n = 0; n < 4; ++n) {
        const double dxi = 0.25 * xin[n] * (1 + etn[n] * eta), deta = 0.25 * etn[n] * (1 + xin[n] * xi);
        j11 += dxi * xl[n], j12 += dxi * yl[n], j21 += deta * xl[n], j22 += deta * yl[n];
      }
      area += j11 * j22 - j21 * j12;
    }
  ZEROR(UPRS, 36);
  // Equal quarters whatever the shape, and no corner moments, unlike the triangle.
  for (int n = 0; n < 4; ++n) UPRS[6 * n + 2] = area / 4.0;
  return area;
}

void QPRLOD(const int32_t* GID, const double* X, const double* Y, const double* Z, const int32_t* CD, const double* T,
            const int32_t* CIDS, const int32_t* CTYPE, const double* TC, const double* ORIGIN, const double* QPTAB,
            const double* DPTAB, double* FPRS, double* PCEN, int32_t* NODLST, double* CC, double* BB, const double* EAX,
            double AREA, int32_t EID, int32_t IROW, int NG, int32_t QID, int FACE, int KIND, int LCP1, int& NERR) {
  const int lcases = std::max(MOD.LCASES, 0), sol = CTL.SOL;
  // Cleared before any return, so cases without a set or a pressure leave zeros.
  ZEROR(FPRS, 36 * static_cast<int64_t>(lcases));
  ZEROR(PCEN, lcases);
  double uprs[36] = {}, fax[9], cen[3];
  int ng = NG;

  // Face geometry and the loads of a unit pressure along +z of the face.
  if (KIND == 0) {
    if (ng != 3 && ng != 4) return;
    for (int i = 0; i < 3; ++i) {
      cen[i] = 0.0;
      for (int n = 0; n < ng; ++n) cen[i] += (i == 0 ? X : i == 1 ? Y : Z)[NODLST[n] - 1];
      cen[i] /= ng;
    }
    COPYR(EAX, fax, 9);
    // EAX holds the axes as rows; the transpose puts them in columns, the layout QPRTRI and QPRQUA
    // return. That lets MATVEC with fax turn face components into basic ones, and fax + 6 be the
    // normal.
    TRANSQ(fax, 3, 3);
    if (ng == 3) {
      tri_loads(AREA, CC, BB, uprs);
    } else {
      for (int n = 0; n < 4; ++n) uprs[6 * n + 2] = AREA / 4.0;
    }
  } else {
    if (KIND < 1 || KIND > 3 || FACE < 1 || FACE > NFACES[KIND - 1]) return;
    const int* f = FACES[KIND - 1][FACE - 1];
    // Kind 1 rows hold 0 in the fourth place, which would index before NODLST, so three entries
    // are read.
    const int nf = KIND == 1 ? 3 : 4;
    int32_t fg[4];
    // Gathered in fg first because NODLST is overwritten in place. For kind 3, face 2, entries 5
    // to 8 move to the front.
    for (int k = 0; k < nf; ++k) fg[k] = NODLST[f[k] - 1];
    for (int k = 0; k < nf; ++k) NODLST[k] = fg[k];
    // The repeated last number in the wedge's triangular rows shows up here as two equal grids.
    if (KIND == 1 || (KIND == 2 && fg[2] == fg[3])) {
      ng = 3;
      QPRTRI(X, Y, Z, NODLST, CC, BB, fax, uprs, cen);
    } else {
      ng = 4;
      QPRQUA(X, Y, Z, NODLST, fax, uprs, cen);
    }
  }
  const double* zax = fax + 6;

  // Static sets: the pressure at the centre of every load case.
  int64_t sset = 0;
  // The first set with this number wins. The number is read from the slot of case 1, and an
  // unknown QID leaves sset at 0 without an error.
  for (int64_t s = 1; s <= MOD.NQPRES && sset == 0; ++s)
    if (field_integer(QPTAB[QPRWDS * LCP1 * (s - 1)]) == QID) sset = s;
  if (sset > 0) {
    for (int lc = 1; lc <= lcases; ++lc) {
      // Sets are LCP1 slots apart, not LCASES: with two cases, case 1 of set 2 is slot 3, counted
      // from 0.
      const double* w = QPTAB + QPRWDS * (LCP1 * (sset - 1) + (lc - 1));
      const int32_t grid = field_integer(w[1]), gsys = field_integer(w[6]);
      // Without a reference grid a solid face is pressed from outside; with
      // one, the side of the grid decides.
      double p = KIND == 0 || grid > 0 ? w[2] : -w[2];
      if (grid > 0) {
        const int64_t ig = grid_at(GID, grid);
        if (ig == 0) {
          ++NERR;
          input_error_framed({cat(" ERROR : Element :", fI(EID, 8), " is conected with QPRESS card No :", fI(QID, 8)),
                         cat("         which contains unknown grid point No :", fI(grid, 8), ".")});
          return;
        }
        double pg[3], c2[3], s = 0.0;
        point(X, Y, Z, static_cast<int32_t>(ig), pg);
        // The side is tested while pg is still in basic coordinates, like cen and zax; the
        // conversion below changes pg.
        if (!side_of(cen, pg, zax, s)) {
          ++NERR;
          input_error_framed({cat(" ERROR : QPRESS card :", fI(QID, 8), " contains grid point that lays in"),
                         cat("         the element plane - element No :", fI(EID, 8), ".")});
          return;
        }
        // Works on a copy, since CORTRA converts in place and cen is needed again by later cases
        // and the dynamic set.
        COPYR(cen, c2, 3);
        if (gsys > 0) {
          int id = gsys, found = 0;
          LOCATE(CIDS, id, MOD.NCORDS, found);
          if (!found) {
            ++NERR;
            input_error_framed({cat(" ERROR : Element :", fI(EID, 8), " is conected with QPRESS card No :", fI(QID, 8)),
                           cat("         wich contains unknown coordinate system No :", fI(gsys, 8), ".")});
            return;
          }
          // Selects the conversion from basic coordinates into a system of this type. In a
          // cylindrical system the second difference below is then an angle in degrees.
          const int kt = CTYPE[id - 1] + 3;
          CORTRA(ORIGIN + 3 * (id - 1), TC + 9 * (id - 1), pg, kt);
          CORTRA(ORIGIN + 3 * (id - 1), TC + 9 * (id - 1), c2, kt);
        }
        // With p = 2, gradients (0.5, -0.25, 1) and a centre at (1.5, 0.5, 6) from the grid, this
        // gives 2 + 0.75 - 0.125 + 6 = 8.625.
        p += w[3] * (c2[0] - pg[0]) + w[4] * (c2[1] - pg[1]) + w[5] * (c2[2] - pg[2]);
        // Turned round after the gradients are added, so they change sign together with the base
        // pressure.
        if (s < 0.0) p = -p;
      }
      PCEN[lc - 1] = p;
      for (int n = 0; n < ng; ++n)
        for (int h = 0; h < 2; ++h) {
          // Forces (h = 0) and moments (h = 1) are separate vectors and are rotated one triple at
          // a time.
          double v[3] = {p * uprs[6 * n + 3 * h], p * uprs[6 * n + 3 * h + 1], p * uprs[6 * n + 3 * h + 2]};
          MATVEC(fax, v, FPRS + 36 * (lc - 1) + 6 * n + 3 * h, 3, 3);
        }
    }
  }

  // Dynamic sets: the unit loads with the side of the reference grid, in
  // the grids' displacement systems.
  int64_t dset = 0;
  // Searched independently of the static table, so one QID may match in both.
  for (int64_t s = 1; s <= MOD.NDQPRES && dset == 0; ++s)
    if (field_integer(DPTAB[DPRWDS * (s - 1)]) == QID) dset = s;
  double udyn[36] = {};
  if (dset > 0) {
    const double* w = DPTAB + DPRWDS * (dset - 1);
    const int32_t grid = field_integer(w[2]);
    double sign = 1.0;
    // Same side rule as for the static set, kept as a sign because the record stores unit loads
    // and not pressures.
    if (grid <= 0) {
      if (KIND != 0) sign = -1.0;
    } else {
      const int64_t ig = grid_at(GID, grid);
      if (ig == 0) {
        ++NERR;
        input_error_framed({cat(" ERROR : Element :", fI(EID, 8), " is conected with DQPRESS card No :", fI(QID, 8)),
                       cat("         wich contains unknown grid point No :", fI(grid, 8), ".")});
        return;
      }
      double pg[3], s = 0.0;
      point(X, Y, Z, static_cast<int32_t>(ig), pg);
      if (!side_of(cen, pg, zax, s)) {
        ++NERR;
        input_error_framed({cat(" ERROR : DQPRESS card :", fI(QID, 8), " contains grid point that lays in"),
                       cat("         the element plane - element No :", fI(EID, 8), ".")});
        return;
      }
      if (s < 0.0) sign = -1.0;
    }
    for (int n = 0; n < ng; ++n)
      for (int h = 0; h < 2; ++h) {
        double v[3] = {sign * uprs[6 * n + 3 * h], sign * uprs[6 * n + 3 * h + 1], sign * uprs[6 * n + 3 * h + 2]};
        double b[3];
        MATVEC(fax, v, b, 3, 3);
        double* o = udyn + 6 * n + 3 * h;
        const int32_t g = NODLST[n];
        // CD 0 means the grid moves in basic directions. Otherwise the dot products with the
        // stored triples of T give the components along the grid's own axes; static loads stay in
        // basic components.
        if (CD[g - 1] == 0) {
          COPYR(b, o, 3);
        } else {
          const double* t = T + 9 * (g - 1);
          for (int j = 0; j < 3; ++j) o[j] = DOTP(t + 3 * j, b, 3);
        }
      }
  }

  // Cases lie 36 values apart and are packed to 6 * ng before writing: with three grids, case 2
  // moves from offset 36 to 18. Ascending order is needed because case 3 lands where case 2 was.
  // FPRS stays packed on return.
  if (sset > 0 && sol != 2 && sol != 5) {
    // One record: the loads of each case, 6 per grid, then the pressures.
    for (int lc = 2; lc <= lcases; ++lc)
      std::copy(FPRS + 36 * (lc - 1), FPRS + 36 * (lc - 1) + 6 * ng, FPRS + 6 * ng * (lc - 1));
    write_element_load(EID, IROW, ng, lcases, FPRS, PCEN, NODLST);
  }
  // Unit loads go out with the set's type and its five parameters, w[3] to w[7], for SOL 5 alone.
  if (dset > 0 && sol == 5) {
    const double* w = DPTAB + DPRWDS * (dset - 1);
    DynRec d;
    d.n = ng;
    std::copy(udyn, udyn + 6 * ng, d.f);
    std::copy(NODLST, NODLST + ng, d.ig);
    d.ktyp = field_integer(w[1]);
    std::copy(w + 3, w + 8, d.p);
    DYNWR(UNIT_LOADS, d);
  }
}

void QPRSPR(double* QPTAB, int64_t NQPRES, int64_t LCASES, int64_t LCP1) {
  const int64_t lc = std::max<int64_t>(LCASES, 0);
  // Slots move to higher addresses, so the work runs from the last set and case down. With two
  // cases and LCP1 = 3, set 2 goes from slots 2 and 3 to 3 and 4, counted from 0; taking set 1
  // first would clear slot 2 before it was read.
  for (int64_t s = NQPRES; s >= 1; --s) {
    for (int64_t c = lc; c >= 1; --c)
      std::copy_backward(QPTAB + QPRWDS * ((s - 1) * lc + c - 1), QPTAB + QPRWDS * ((s - 1) * lc + c),
                         QPTAB + QPRWDS * ((s - 1) * LCP1 + c));
    // Zeroes the extra slot behind the load cases, which still holds old data after the move.
    std::fill(QPTAB + QPRWDS * ((s - 1) * LCP1 + lc), QPTAB + QPRWDS * ((s - 1) * LCP1 + LCP1), 0.0);
  }
}

bool QPRGRW(const double* QPTAB, int LCP1, int32_t QID, std::vector<int32_t>& reported) {
  // Tested first, so a set shared by many elements warns once as long as the caller keeps the same
  // list.
  if (std::find(reported.begin(), reported.end(), QID) != reported.end()) return false;
  for (int64_t s = 1; s <= MOD.NQPRES; ++s) {
    if (field_integer(QPTAB[QPRWDS * LCP1 * (s - 1)]) != QID) continue;
    for (int lc = 1; lc <= MOD.LCASES; ++lc) {
      const double* w = QPTAB + QPRWDS * (LCP1 * (s - 1) + (lc - 1));
      // One gradient in one case is enough; a case that has a reference grid does not count.
      if (field_integer(w[1]) <= 0 && (w[3] != 0.0 || w[4] != 0.0 || w[5] != 0.0)) {
        BOTHLN(cat(" WARNING : QPRESS card :", fI(QID, 8), " has pressure gradients without a reference grid -",
                   " gradients ignored"));
        SETREJ();
        reported.push_back(QID);
        return true;
      }
    }
    // Stops at the first set with this number, the one QPRLOD would use. A set without a finding
    // is not remembered and is scanned again next time.
    return false;
  }
  return false;
}

}  // namespace zek
