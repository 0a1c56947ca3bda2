/*
 * Recovers strains, section forces, surface stresses and ply results of layered shells and lists
 * them. A group is set up once; each element then goes through its record, its flags, the location
 * results, the transverse shear, the listing rows and last the nodal and post-file output. That
 * order matters: the thermal part needs the temperature set with the flags, and the triangle's
 * shear comes from corner moments that the location step computes. Ply results lie in work arrays
 * shared by the whole group and are overwritten by the next element, so they must be printed
 * before it.
 */
#include "results/shell/STRES15.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EIGRS.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/RESREC.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/shell/PLYFAIL.h"

namespace zek {

namespace {

const double PI = 2.0 * std::asin(1.0);
// Largest magnitude of the fixed listing form.
constexpr double FIXED_LIMIT = 9999999.99;

// Both forms are 12 wide, so the columns line up whichever is used; d counts only in the fixed
// form.
std::string fixedOrExp(double v, bool expo, int d) { return expo ? fPE(v, 12, 3) : fF(v, 12, d); }

// One listing line of a row: counts it, and on a new page the heading goes
// first.
void countRow(const LayGroup& g) {
  int line = 0;
  PAGEHD(1, line);
  if (line == 0) g.title();
}

}  // namespace

// Takes strains with engineering shear, hence the factor 2 in the shear row and none on the shear
// terms of the normal rows. At 45 degrees (1, 0, 0) becomes (0.5, 0.5, -1).
void ply_rotate(double deg, const double* e, double* out) {
  const double a = deg * PI / 180.0, c = std::cos(a), s = std::sin(a);
  out[0] = c * c * e[0] + s * s * e[1] + s * c * e[2];
  out[1] = s * s * e[0] + c * c * e[1] - s * c * e[2];
  out[2] = -2.0 * s * c * e[0] + 2.0 * s * c * e[1] + (c * c - s * s) * e[2];
}

void ply_response(const double* mc, const double* em, int fc, double* sig, double& ms, int& mode, double& fi) {
  // The MW_ constants count words from 1.
  auto mw = [mc](int word) { return mc[word - 1]; };
  const double E1 = mw(MW_E1), E2 = mw(MW_E2), G12 = mw(MW_G12);
  // nu21 follows from the symmetry of the stiffness. With E1 1000, E2 100 and nu12 0.3 it is 0.03,
  // den is 0.991 and Q12 about 30.3. A zero modulus drops the coupling and avoids the division.
  const double nu12 = E1 != 0.0 && E2 != 0.0 ? mw(MW_NU12) : 0.0, nu21 = E1 != 0.0 ? nu12 * E2 / E1 : 0.0;
  const double den = 1.0 - nu12 * nu21;
  // A material of nu12 nu21 = 1 has no stiffness to give.
  const double Q11 = den != 0.0 ? E1 / den : 0.0, Q22 = den != 0.0 ? E2 / den : 0.0, Q12 = nu21 * Q11;
  sig[0] = Q11 * em[0] + Q12 * em[1];
  sig[1] = Q12 * em[0] + Q22 * em[1];
  sig[2] = G12 * em[2];
  const double Xt = mw(MW_XT), Xc = mw(MW_XC), Yt = mw(MW_YT), Yc = mw(MW_YC), S = mw(MW_S);
  // Strain allowables are the stress allowables over the modulus, so Xt 100 with E1 1000 gives
  // 0.1. The zeros for a missing modulus make PLYFAIL skip those terms.
  PLYFAIL(sig, em, ms, mode, fi, fc, Xt, Xc, Yt, Yc, S, E1 > 0 ? Xt / E1 : 0.0, E1 > 0 ? Xc / E1 : 0.0,
          E2 > 0 ? Yt / E2 : 0.0, E2 > 0 ? Yc / E2 : 0.0, G12 > 0 ? S / G12 : 0.0);
}

double plane_von_mises(const double* s) {
  // The sum cannot be negative in exact arithmetic; the max keeps rounding from giving the root a
  // negative argument.
  return std::sqrt(std::max(0.0, s[0] * s[0] - s[0] * s[1] + s[1] * s[1] + 3.0 * s[2] * s[2]));
}

// One value over the limit is enough, as a row is printed in a single form throughout.
bool beyond_fixed(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (std::abs(v[i]) > FIXED_LIMIT) return true;
  return false;
}

// A failed solution is only reported on the console: out keeps what the solver left and the caller
// gets no status.
void warned_principal(double a11, double a12, double a22, double* out) {
  const int ier = layeredPrincipal(a11, a12, a22, false, out);
  if (ier == 0) return;
  CONLIN(cat(" WARNING : Eigvalues determination error IER =", fI(ier, 4)));
  CONLIN("");
}

double principal_von_mises(const double* p) {
  return std::sqrt(std::max(0.0, p[0] * p[0] - p[0] * p[1] + p[1] * p[1]));
}

// Turns stresses from fibre axes back through the ply angle, then applies the 2 by 2 matrix d as
// its transpose times y times d. Here the factor 2 sits on the shear terms of the normal rows, the
// opposite of ply_rotate, because stress shear is not doubled. At 90 degrees (10, 0, 0) first
// becomes (0, 10, 0).
void ply_stress_back(const double* d, double deg, const double* sig, double* out) {
  const double t = deg * PI / 180.0, c = std::cos(t), s = std::sin(t);
  const double y[3] = {c * c * sig[0] + s * s * sig[1] - 2.0 * s * c * sig[2],
                       s * s * sig[0] + c * c * sig[1] + 2.0 * s * c * sig[2],
                       s * c * sig[0] - s * c * sig[1] + (c * c - s * s) * sig[2]};
  const double a = d[0], b = d[1], e = d[2], f = d[3];
  out[0] = a * a * y[0] + e * e * y[1] + 2.0 * a * e * y[2];
  out[1] = b * b * y[0] + f * f * y[1] + 2.0 * b * f * y[2];
  out[2] = a * b * y[0] + e * f * y[1] + (a * f + b * e) * y[2];
}

void LayGroup::title() const { heading(outtyp, CTL.FORMAT, CTL.SOL, c->ID, c->T); }

// The shear is the middle argument, while force and stress arrays keep it third, so callers must
// swap. Gives the larger value, the smaller, the maximum shear and the angle of the larger in
// degrees. For strains the caller passes half the engineering shear and the full difference comes
// back as engineering shear. Pure shear of 5 gives 5, -5, 5 and 45 degrees.
int layeredPrincipal(double a11, double a12, double a22, bool strain, double* out) {
  double A[3] = {a11, a12, a22}, D[2], Z[4], wk[4];
  int ier = 0;
  EIGRS(A, 2, 1, D, Z, 2, wk, ier);
  out[0] = D[1];
  out[1] = D[0];
  out[2] = strain ? D[1] - D[0] : 0.5 * (D[1] - D[0]);
  double a = std::atan2(Z[3], Z[2]) * 180.0 / PI;
  // An axis has no sense of direction, so the angle is folded into -90..90: 135 becomes -45.
  if (a > 90.0) a -= 180.0;
  if (a < -90.0) a += 180.0;
  out[3] = a;
  return ier;
}

LayGroup layeredGroup(StrCall& c, int type, LayHeading heading) {
  LayGroup g;
  g.c = &c;
  g.ty = &layeredType(type);
  g.heading = heading;
  g.sel = StrSel(type);
  const int32_t* w = MOD.EGRP[MOD.KGRP];
  g.nel = w[3], g.outtyp = w[5], g.thruloc = w[6], g.planloc = w[7], g.forien = w[8];
  const PropCounts n = property_counts();
  g.nmat = n.NMAT, g.maxlay = n.MAXLAY;
  // These point into the work arrays of the call, so the group must not outlive it.
  g.MAT = c.W[0];
  g.LAYHDR = c.I(1);
  g.LAYTAB = c.W[2];
  g.PLYEPS = c.W[3];
  g.PLYSIG = c.W[4];
  // Ply results step by this many plies per location, whereas LAYTAB steps by maxlay per laminate;
  // the two strides must not be mixed.
  g.ldply = MOD.MAXLAY + 1;
  PropArrays a;
  a.MATREC = g.MAT, a.LAMHDR = g.LAYHDR, a.PLYTAB = g.LAYTAB;
  if (!read_properties(n, a)) damaged_record(UNIT_PROPS);
  // The first heading is written here, and only if some element is to be listed; later ones come
  // from countRow at a page change.
  if (g.sel.any()) {
    int line = 0;
    PAGEHD(0, line);
    g.title();
  }
  return g;
}

// Must run for each element once its id is known and before the location results, which use tdiff
// for the thermal strains of the plies.
void layeredFlags(LayGroup& g, int32_t eid) {
  const StrCall& c = *g.c;
  g.print = g.sel.any() && g.sel.take(c, eid);
  g.nodpst = REQ.POSTOUT[7] > 0 && INSET(c.SI, c.SM, c.LD, REQ.POSTSET[7], eid) != 0;
  g.elspst = post_row_selected(c, eid);
  g.tdiff = caseTemperature(c);
}

void layeredLocation(LayGroup& g, LayElem& E, int k, const double* ETH, bool plies) {
  const double* ge = E.geps(k);
  double Ev[8], EM[8];
  shellMidSurface(ge, E.ZOFFS, 8, Ev);
  // Only the strain beyond free thermal expansion makes force. Ev keeps the total strain, which
  // the surface strains and the plies need below.
  for (int i = 0; i < 6; ++i) EM[i] = Ev[i] - ETH[i];
  EM[6] = ge[6], EM[7] = ge[7];
  double* F = E.ufor(k);
  const int nr = E.NRES;
  shellSectionForces(E.ABD, nr, EM, F);
  double* pn = E.PRNF + 4 * (k - 1);
  double* pm = E.PRMM + 4 * (k - 1);
  layeredPrincipal(F[0], F[2], F[1], false, pn);
  layeredPrincipal(F[3], F[5], F[4], false, pm);

  double* FR = E.uforr(k);
  double* pnr = E.PRNFR + 4 * (k - 1);
  double* pmr = E.PRMMR + 4 * (k - 1);
  // Principal values do not depend on the axes, so the copies for the reference axes differ only
  // in the angle, shifted by theta further down.
  std::copy(pn, pn + 4, pnr);
  std::copy(pm, pm + 4, pmr);
  const double* d = E.DIRC;
  if (E.MTYPE < 2) {
    std::copy(F, F + 8, FR);
  } else {
    shellAxesRotate(d + 4, false, F, FR);
    shellAxesRotate(d + 4, false, F + 3, FR + 3);
    const double theta = std::atan2(d[5], d[4]) * 180.0 / PI;
    pnr[3] -= theta;
    pmr[3] -= theta;
    // With fewer than 8 results the two shear places are not set here; layeredShear fills them
    // afterwards.
    if (nr == 8) {
      FR[6] = d[4] * F[6] + d[5] * F[7];
      FR[7] = d[6] * F[6] + d[7] * F[7];
    }
  }

  const double T = E.T, B = E.BRATIO;
  for (int j = 0; j < 3; ++j) {
    // Bottom, middle and top in turn: a thickness of 2 gives z of -1, 0 and 1.
    const double z = (j - 1) * T / 2.0;
    double* se = E.SEPS + 12 * (k - 1) + 4 * j;
    double* pe = E.PEPS + 12 * (k - 1) + 4 * j;
    double* ss = E.SSIG + 12 * (k - 1) + 4 * j;
    double* ps = E.PSIG + 12 * (k - 1) + 4 * j;
    for (int i = 0; i < 3; ++i) se[i] = Ev[i] + z * Ev[i + 3];
    se[3] = std::sqrt(4.0 / 9.0 * (se[0] * se[0] - se[0] * se[1] + se[1] * se[1]) + se[2] * se[2] / 3.0);
    // The halved shear turns engineering strain into the tensor component that the eigenvalue
    // solution needs.
    layeredPrincipal(se[0], se[2] / 2.0, se[1], true, pe);
    shellSurfaceStress(F, T, B, z, ss);
    layeredPrincipal(ss[0], ss[2], ss[1], false, ps);
    ss[3] = std::sqrt(std::max(0.0, ps[0] * ps[0] - ps[0] * ps[1] + ps[1] * ps[1]));
  }

  // Neutral values set before the early returns, so a section without plies still has defined
  // extremes. The 5.0 must equal the cap in PLYFAIL.
  E.MSMIN[k - 1] = 5.0;
  E.FIMAX[k - 1] = 0.0;
  if (!plies || E.MTYPE != 3) return;
  const int L = E.LAMROW;
  const int64_t nlays = MOD.NLAYS;
  if (L < 1 || L > nlays) return;
  double E0[3], K0[3];
  // The flag is true for strains and curvatures and false for forces, since the two kinds carry
  // shear differently.
  shellAxesRotate(d + 4, true, Ev, E0);
  shellAxesRotate(d + 4, true, Ev + 3, K0);
  // The ply count is held to maxlay, the room each laminate has in LAYTAB; a larger count would
  // run into the next laminate.
  const int np = std::min<int64_t>(g.LAYHDR[2 * (L - 1) + 1], g.maxlay);
  for (int p = 1; p <= np; ++p) {
    // Laminate and ply both count from 1: with maxlay 10, laminate 2 and ply 3 start at word 4 *
    // (10 + 2) = 48. The four words are material, height z, angle and criterion code.
    const double* row = g.LAYTAB + 4 * (g.maxlay * (L - 1) + (p - 1));
    const int m = static_cast<int>(row[0]);
    const double zp = row[1];
    const int fc = static_cast<int>(row[3]);
    double e[3], ep[3];
    for (int i = 0; i < 3; ++i) e[i] = E0[i] + zp * K0[i];
    ply_rotate(row[2], e, ep);
    const double* mt = material_column(g.MAT, g.nmat, m);
    // Each ply loses its own thermal strain in fibre axes, where expansion has no shear part. A
    // coefficient of 1e-5 and a difference of 100 take off 0.001.
    const double em[3] = {ep[0] - mt[MW_A1 - 1] * g.tdiff, ep[1] - mt[MW_A2 - 1] * g.tdiff, ep[2]};
    double sig[3], ms = 5.0, fi = 0.0;
    int mode = 1;
    ply_response(mt, em, fc, sig, ms, mode, fi);
    double* pe = g.PLYEPS + 4 * (g.ldply * (k - 1) + (p - 1));
    double* ps = g.PLYSIG + 4 * (g.ldply * (k - 1) + (p - 1));
    // The fourth strain word carries the margin and the fourth stress word its direction. The
    // strains stored are the total ones, while the stresses come from the mechanical part.
    pe[0] = ep[0], pe[1] = ep[1], pe[2] = ep[2], pe[3] = ms;
    ps[0] = sig[0], ps[1] = sig[1], ps[2] = sig[2], ps[3] = mode;
    E.MSMIN[k - 1] = std::min(E.MSMIN[k - 1], ms);
    E.FIMAX[k - 1] = std::max(E.FIMAX[k - 1], fi);
  }
}

void quadRows(const LayGroup& g, const LayElem& E, int centre) {
  static const char* LAB[5] = {"     cen", "     i-j", "     j-k", "     k-l", "     l-i"};
  int locs[5], m = 0;
  std::string labs[5];
  const int pl = std::clamp(g.planloc, 1, 4);
  // Code 1 lists the centre, 2 the edges, 3 both and 4 the corners under their grid numbers. Code
  // 3 gives five rows, the size of the arrays. With centre 5 the edges are 6..9 and the corners
  // 10..13.
  if (pl == 1 || pl == 3) locs[m] = centre, labs[m++] = LAB[0];
  if (pl == 2 || pl == 3)
    for (int k = 1; k <= 4; ++k) locs[m] = centre + k, labs[m++] = LAB[k];
  if (pl == 4)
    for (int k = 0; k < 4; ++k) locs[m] = centre + 5 + k, labs[m++] = fI(E.CGRID[k], 8);
  layeredRows(g, E, locs, m, labs);
}

void layeredRows(const LayGroup& g, const LayElem& E, const int* locs, int n, const std::string* labels) {
  static const char* SRF[3] = {"    bot", "    mid", "    top"};
  // An unknown table kind is listed as 1, the same choice the heading makes, so rows and columns
  // agree.
  const int kind = g.outtyp >= 1 && g.outtyp <= 9 ? g.outtyp : 1;
  const bool fmt = CTL.FORMAT > 0;
  for (int q = 0; q < n; ++q) {
    const int k = locs[q];
    const std::string& lab = labels[q];
    const std::string head = cat(fX(4), fI(E.EID, 8), lab);
    if (kind == 1 || kind == 2 || kind == 4 || kind == 5) {
      // Surfaces by through-thickness code: 1 the middle, 2 bottom and top, 3 all three; a zero
      // ends the list.
      static const int pick[4][3] = {{2, 0, 0}, {1, 3, 0}, {1, 2, 3}, {0, 0, 0}};
      const int* js = pick[std::clamp(g.thruloc, 1, 3) - 1];
      const double* arr = kind == 1 ? E.SSIG : kind == 2 ? E.SEPS : kind == 4 ? E.PSIG : E.PEPS;
      bool first = true;
      for (int t = 0; t < 3 && js[t] != 0; ++t) {
        const int j = js[t];
        const double* v = arr + 12 * (k - 1) + 4 * (j - 1);
        const bool angle = kind == 4 || kind == 5;
        // The fourth value is an angle in the principal tables and is left out of the range test.
        const bool expo = fmt || beyond_fixed(v, angle ? 3 : 4);
        const bool micro = !expo && (kind == 2 || kind == 5);
        // Later surfaces of a location replace the head by 20 blanks, its exact width of 4 + 8 +
        // 8.
        std::string l = cat(first ? head : fX(20), SRF[j - 1], fX(2));
        for (int i = 0; i < 4; ++i) {
          const bool ang = angle && i == 3;
          const double x = micro && !ang ? v[i] * 1.0e6 : v[i];
          l += fixedOrExp(x, expo, ang ? 3 : micro ? 0 : 2);
        }
        // Must come before the line is written, so that a new page gets its heading first.
        countRow(g);
        LSTLIN(l);
        first = false;
      }
    } else if (kind == 3 || kind == 6 || kind == 7) {
      // Reference axes are listed only on request and only where the section has them; otherwise
      // the element axes are used and named in the row.
      const bool ref = g.forien == 2 && E.MTYPE > 1;
      const std::string l0 = cat(head, ref ? "   0-90" : "   elem", fX(2));
      if (kind == 3) {
        const double* F = ref ? E.UFORR + 8 * (k - 1) : E.ufor(k);
        const bool expo = fmt || beyond_fixed(F, 8);
        const double a[4] = {F[0], F[1], F[2], F[6]}, b[4] = {F[3], F[4], F[5], F[7]};
        std::string l1 = l0, l2 = fX(29);
        for (int i = 0; i < 4; ++i) l1 += fixedOrExp(a[i], expo, 2), l2 += fixedOrExp(b[i], expo, 2);
        countRow(g);
        LSTLIN(l1);
        LSTLIN(l2);
      } else {
        const double* arr = kind == 6 ? (ref ? E.PRNFR : E.PRNF) : (ref ? E.PRMMR : E.PRMM);
        const double* v = arr + 4 * (k - 1);
        const bool expo = fmt || beyond_fixed(v, 3);
        std::string l = l0;
        for (int i = 0; i < 4; ++i) l += fixedOrExp(v[i], expo, i == 3 ? 3 : 2);
        countRow(g);
        LSTLIN(l);
      }
    } else if (E.MTYPE == 3 && E.LAMROW >= 1 && E.LAMROW <= MOD.NLAYS) {
      const int np = std::min<int64_t>(g.LAYHDR[2 * (E.LAMROW - 1) + 1], g.maxlay);
      for (int p = 1; p <= np; ++p) {
        // Valid only if layeredLocation was run with plies for this same element and location.
        const double* pe = g.PLYEPS + 4 * (g.ldply * (k - 1) + (p - 1));
        const double* ps = g.PLYSIG + 4 * (g.ldply * (k - 1) + (p - 1));
        const double* v = kind == 8 ? ps : pe;
        const bool expo = fmt || beyond_fixed(v, 3);
        const bool micro = !expo && kind == 9;
        std::string l = cat(head, fI(p, 7), fX(2));
        for (int i = 0; i < 3; ++i) l += fixedOrExp(micro ? v[i] * 1.0e6 : v[i], expo, micro ? 0 : 2);
        // Margin and direction are taken from both tables whichever kind is listed, so the two ply
        // tables end alike.
        l += cat(fF(pe[3], 10, 3), " (", fI(static_cast<int>(ps[3]), 1), ")");
        countRow(g);
        LSTLIN(l);
      }
    }
  }
}

void layeredShear(LayElem& E, const int* locs, int n, double qx, double qy) {
  const double* d = E.DIRC;
  for (int i = 0; i < n; ++i) {
    const int k = locs[i];
    E.ufor(k)[6] = qx, E.ufor(k)[7] = qy;
    // Shear forces turn as a vector, unlike the in-plane forces; a section below type 2 has the
    // same values in both axes.
    E.uforr(k)[6] = E.MTYPE >= 2 ? d[4] * qx + d[5] * qy : qx;
    E.uforr(k)[7] = E.MTYPE >= 2 ? d[6] * qx + d[7] * qy : qy;
  }
}

void layeredBuckling(const LayElem& E, int k) {
  const double* F = E.ufor(k);
  // The in-plane forces as a full symmetric 2 by 2 matrix with the sign reversed, so compression
  // is written as positive.
  const double f[4] = {-F[0], -F[2], -F[2], -F[1]};
  write_internal_load(f, 4);
}

namespace {

// TRIA3 and SHELL3: eight recovery matrices (locations 10..17), one pair
// of transverse shear forces from the corner moments.
void triangle(StrCall& c, int type) {
  LayGroup g = layeredGroup(c, type, type == 17 ? STHEAD17 : STHEAD15);
  // Static, so both are reused by every element, and whatever is added up must be cleared first,
  // as the strains are below.
  static LayElem E;
  static Tr3Rcv r;
  const bool buck = CTL.SOL == 3;
  static const int LOCS[7] = {10, 11, 12, 13, 15, 16, 17};
  static const char* LAB[4] = {"     cen", "     i-j", "     j-k", "     k-i"};
  for (int e = 0; e < g.nel; ++e) {
    // Counts elements from 1 across the call and must be raised before the displacements and the
    // pressure of this element are looked up.
    stress_progress(++c.K);
    double u[18] = {};
    const int n = elementDisplacements(c, 18, u);
    if (!read_tria_recovery(r)) damaged_record(UNIT_RECOVER);
    layeredRecord(E, r, 6, 3);
    layeredFlags(g, E.EID);

    double ETH[6];
    for (int i = 0; i < 6; ++i) ETH[i] = E.ALPHT[i] * g.tdiff;
    for (int k = 10; k <= 17; ++k) {
      // One 6 by 18 matrix per location, stored by columns, so entry (i, j) is at 6 * j + i. Zero
      // displacements add nothing and are skipped.
      const double* db = r.DB + 6 * 18 * (k - 10);
      double* ge = E.geps(k);
      std::fill(ge, ge + 8, 0.0);
      for (int j = 0; j < n; ++j)
        if (u[j] != 0.0)
          for (int i = 0; i < 6; ++i) ge[i] += db[6 * j + i] * u[j];
    }
    for (int k : LOCS) layeredLocation(g, E, k, ETH, true);

    // Transverse shear from the planes of the corner moments.
    const double *x = r.XL, *y = r.YL;
    // The linear field through three corner values has the slopes sum(b M) / det and sum(cc M) /
    // det. For corners (0,0), (1,0), (0,1) and a first moment of 0, 3, 0, b is (-1, 1, 0), det is
    // 1 and qx is -3. A triangle without area gets zero shear.
    const double b[3] = {y[1] - y[2], y[2] - y[0], y[0] - y[1]}, cc[3] = {x[2] - x[1], x[0] - x[2], x[1] - x[0]};
    const double det = b[1] * cc[2] - b[2] * cc[1];
    double qx = 0.0, qy = 0.0;
    if (det != 0.0)
      for (int i = 0; i < 3; ++i) {
        qx -= b[i] * E.ufor(15 + i)[3] / det;
        qy -= cc[i] * E.ufor(15 + i)[4] / det;
      }
    // The slopes are constant over the element, so all seven locations get the same pair.
    layeredShear(E, LOCS, 7, qx, qy);
    if (buck) layeredBuckling(E, 10);

    if (g.print) {
      int locs[4], m = 0;
      std::string labs[4];
      const int pl = std::clamp(g.planloc, 1, 4);
      // Edge locations 11..13 and corners 15..17 leave out 14, which gets strains above but no
      // results.
      if (pl == 1 || pl == 3) locs[m] = 10, labs[m++] = LAB[0];
      if (pl == 2 || pl == 3)
        for (int k = 11; k <= 13; ++k) locs[m] = k, labs[m++] = LAB[k - 10];
      if (pl == 4)
        for (int k = 15; k <= 17; ++k) locs[m] = k, labs[m++] = fI(E.CGRID[k - 15], 8);
      layeredRows(g, E, locs, m, labs);
    }
    (type == 17 ? STNOD17 : STNOD15)(c.NC, c.NS, E.T, c.PE[c.K - 1], E.EID, E.MTYPE, g.nodpst, g.elspst, E);
  }
}

}  // namespace

void STRES15(StrCall& c) { triangle(c, 15); }
void STRES17(StrCall& c) { triangle(c, 17); }

}  // namespace zek
