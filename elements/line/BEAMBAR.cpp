/*
 * Forms the element-axis stiffness and mass of two-node line members, condenses out their released
 * end components and turns the results into packed records in the grids' systems. An element needs
 * start_line_element first, then the material, section and grid checks, which also fill the
 * release list, and then line_loads before line_records. line_loads leaves the condensed stiffness
 * in KE and the matrix C in PIN, and lends C to the load routine so that loads and stiffness
 * describe the same hinged member. line_records only reads KE, so it depends on line_loads having
 * formed it for this element.
 */
#include "elements/line/BEAMBAR.h"

#include <array>
#include <cmath>
#include <string>

#include "common/BEAMREC.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "deck/CRDTAB.h"
#include "elements/line/BEAMQLOR.h"
#include "elements/line/ELMSET.h"

namespace zek {

namespace {

// Indices are 1-based and columns are contiguous: (2,1) is a[1] and (1,2) is a[12].
inline double& at(double* a, int i, int j) { return a[12 * (j - 1) + (i - 1)]; }

// a(i,j) = a(j,i) = v
void sym(double* a, int i, int j, double v) { at(a, i, j) = at(a, j, i) = v; }

}  // namespace

void beam_stiffness(const BmSec& s, double L, double* K) {
  ZEROR(K, 144);
  const double E = s.E, G = s.G, L2 = L * L;
  // Half the usual shear parameters 12 E I / (G As L^2).
  const double a1 = s.AS1 != 0.0 ? 6.0 * E * s.I1 / (G * s.AS1 * L2) : 0.0;
  const double a2 = s.AS2 != 0.0 ? 6.0 * E * s.I2 / (G * s.AS2 * L2) : 0.0;
  // With phi = 2 a1 the factor 1 / (1 + phi) sits in b1 and b2. Without a shear area the terms
  // below reduce to the slender-beam values 12EI/L^3, 6EI/L^2 and 4EI/L.
  const double b1 = E * s.I1 / (L2 * (1.0 + 2.0 * a1));
  const double b2 = E * s.I2 / (L2 * (1.0 + 2.0 * a2));
  const double ea = E * s.A / L, gj = G * s.J / L;
  sym(K, 1, 1, ea), sym(K, 7, 7, ea), sym(K, 1, 7, -ea);
  sym(K, 4, 4, gj), sym(K, 10, 10, gj), sym(K, 4, 10, -gj);
  sym(K, 2, 2, 12.0 * b1 / L), sym(K, 8, 8, 12.0 * b1 / L), sym(K, 2, 8, -12.0 * b1 / L);
  sym(K, 3, 3, 12.0 * b2 / L), sym(K, 9, 9, 12.0 * b2 / L), sym(K, 3, 9, -12.0 * b2 / L);
  const double k66 = 4.0 * b1 * L * (1.0 + 0.5 * a1), k55 = 4.0 * b2 * L * (1.0 + 0.5 * a2);
  sym(K, 6, 6, k66), sym(K, 12, 12, k66), sym(K, 5, 5, k55), sym(K, 11, 11, k55);
  sym(K, 2, 6, 6.0 * b1), sym(K, 2, 12, 6.0 * b1), sym(K, 6, 8, -6.0 * b1), sym(K, 8, 12, -6.0 * b1);
  // The couplings of w and ry have the opposite sign to those of v and rz, because a positive ry
  // turns the x axis towards -z.
  sym(K, 3, 5, -6.0 * b2), sym(K, 3, 11, -6.0 * b2), sym(K, 5, 9, 6.0 * b2), sym(K, 9, 11, 6.0 * b2);
  // For a1 = 0 this is k66 / 2, the usual 2EI/L. In general it equals 2 b1 L (1 - a1), so it turns
  // negative once a1 exceeds 1.
  sym(K, 6, 12, k66 * (1.0 - a1) / (a1 + 2.0));
  sym(K, 5, 11, k55 * (1.0 - a2) / (a2 + 2.0));
}

void beam_mass(const BmSec& s, double L, double grav, double* M) {
  ZEROR(M, 144);
  // NSM is part of m, so it also scales the rotary terms in r1, r2 and j. These divide by the
  // area, which check_line_section requires to be above zero.
  const double m = (s.RHO * s.A + s.NSM) * L / grav;
  const double r1 = s.I1 / s.A, r2 = s.I2 / s.A, L2 = L * L, j = s.J / s.A;
  auto put = [&](int i, int k, double v) { sym(M, i, k, m * v); };
  put(1, 1, 1.0 / 3.0), put(7, 7, 1.0 / 3.0), put(1, 7, 1.0 / 6.0);
  put(2, 2, 13.0 / 35.0 + 6.0 * r1 / (5.0 * L2)), put(8, 8, 13.0 / 35.0 + 6.0 * r1 / (5.0 * L2));
  put(3, 3, 13.0 / 35.0 + 6.0 * r2 / (5.0 * L2)), put(9, 9, 13.0 / 35.0 + 6.0 * r2 / (5.0 * L2));
  put(4, 4, j / 3.0), put(10, 10, j / 3.0), put(4, 10, j / 6.0);
  put(5, 5, L2 / 105.0 + 2.0 * r2 / 15.0), put(11, 11, L2 / 105.0 + 2.0 * r2 / 15.0);
  put(6, 6, L2 / 105.0 + 2.0 * r1 / 15.0), put(12, 12, L2 / 105.0 + 2.0 * r1 / 15.0);
  put(2, 6, 11.0 * L / 210.0 + r1 / (10.0 * L)), put(8, 12, -(11.0 * L / 210.0 + r1 / (10.0 * L)));
  put(3, 5, -(11.0 * L / 210.0 + r2 / (10.0 * L))), put(9, 11, 11.0 * L / 210.0 + r2 / (10.0 * L));
  put(2, 8, 9.0 / 70.0 - 6.0 * r1 / (5.0 * L2)), put(3, 9, 9.0 / 70.0 - 6.0 * r2 / (5.0 * L2));
  put(2, 12, r1 / (10.0 * L) - 13.0 * L / 420.0), put(6, 8, 13.0 * L / 420.0 - r1 / (10.0 * L));
  put(3, 11, 13.0 * L / 420.0 - r2 / (10.0 * L)), put(5, 9, r2 / (10.0 * L) - 13.0 * L / 420.0);
  put(5, 11, -L2 / 140.0 - r2 / 30.0), put(6, 12, -L2 / 140.0 - r1 / 30.0);
}

bool add_pin_flag(int32_t flag, int end, PinCon& p) {
  if (flag < 0 || flag > 99999999) return false;
  if (flag == 0) return true;  // the usual card: nothing released
  // The digits left to right, as the flag is written.
  const std::string d = std::to_string(flag);
  // The whole flag is tested for duplicates before anything is stored, so a refused flag leaves p
  // as it was. Digits outside 1..6 are skipped, not refused.
  bool seen[7] = {};
  for (char ch : d) {
    const int c = ch - '0';
    if (c < 1 || c > 6) continue;
    if (seen[c]) return false;
    seen[c] = true;
  }
  for (char ch : d) {
    const int c = ch - '0';
    // Flag 64 at end 2 appends 12 and then 10. One flag adds at most six entries, so REL has room
    // for both ends if NR was 0 before the first.
    if (c >= 1 && c <= 6) p.REL[p.NR++] = 6 * (end - 1) + c;
  }
  return true;
}

// Works on a copy of K renumbered so that the released DOFs come first, and eliminates those by
// Gaussian elimination. What remains in the kept block is the condensed stiffness; the eliminated
// rows then give each released DOF in terms of the kept ones, which is C.
void condense_pins(double* K, PinCon& p) {
  double* C = p.C;
  ZEROR(C, 144);
  const int nr = p.NR;
  if (nr == 0) {
    for (int i = 1; i <= 12; ++i) at(C, i, i) = 1.0;
    return;
  }
  // With nothing kept, C stays zero as well, so loads condensed with it vanish like the stiffness.
  if (nr >= 12) {
    ZEROR(K, 144);
    return;
  }
  // Released DOFs first, in release order, then the kept ones in order.
  int n[13] = {};
  bool rel[13] = {};
  for (int k = 0; k < nr; ++k) {
    // n maps an element DOF to its permuted place. With REL = {12}, n[12] = 1, n[1] = 2 and n[11]
    // = 12.
    n[p.REL[k]] = k + 1;
    rel[p.REL[k]] = true;
  }
  int next = nr;
  for (int i = 1; i <= 12; ++i)
    if (!rel[i]) n[i] = ++next;
  double kr[144];
  for (int j = 1; j <= 12; ++j)
    for (int i = 1; i <= 12; ++i) at(kr, n[i], n[j]) = at(K, i, j);
  bool elim[13] = {};
  for (int k = 1; k <= nr; ++k) {
    const double piv = at(kr, k, k);
    // Component 1 released at both ends shows the case: the first pivot is EA/L, and eliminating
    // it leaves exactly 0 for the second, since the bar can then slide freely. Dividing by that
    // pivot would spoil K. The negated test also skips a NaN.
    if (!(piv > 0.0)) continue;
    elim[k] = true;
    for (int c = k + 1; c <= 12; ++c) {
      at(kr, k, c) /= piv;
      const double f = at(kr, k, c);
      // Column k keeps its unscaled values while row k is scaled, so the update subtracts K(r,k)
      // K(k,c) / piv. Scaling both would divide by the pivot twice.
      for (int r = k + 1; r <= 12; ++r) at(kr, r, c) -= f * at(kr, r, k);
    }
  }
  ZEROR(K, 144);
  for (int j = 1; j <= 12; ++j) {
    if (rel[j]) continue;
    for (int i = 1; i <= 12; ++i)
      if (!rel[i]) at(K, i, j) = at(kr, n[i], n[j]);
  }
  // Back substitution of the eliminated rows: each released DOF in terms of
  // the kept ones, in the permuted numbering.
  double cp[144] = {};
  for (int q = nr + 1; q <= 12; ++q) at(cp, q, q) = 1.0;
  // Runs from the last released DOF to the first, because row k may refer to released DOFs after
  // it, whose rows of cp must be ready. A DOF dropped above keeps a zero row.
  for (int k = nr; k >= 1; --k) {
    if (!elim[k]) continue;
    for (int q = nr + 1; q <= 12; ++q) {
      double s = 0.0;
      for (int c = k + 1; c <= 12; ++c) s += at(kr, k, c) * at(cp, c, q);
      at(cp, k, q) = -s;
    }
  }
  for (int j = 1; j <= 12; ++j) {
    if (rel[j]) continue;
    for (int i = 1; i <= 12; ++i) at(C, i, j) = at(cp, n[i], n[j]);
  }
}

void condense_matrix(const double* C, double* A) {
  double r[144] = {}, w[12];
  BTDB(A, C, r, w, 1.0, 12, 12, 12, 12, 12);
  COPYR(r, A, 144);
}

// For a hinge in rz at end B under uniform q, without shear deformation, row 12 of C holds -1.5/L
// for v of end A. The end A force becomes qL/2 + (1.5/L)(qL^2/12) = 5qL/8, and the entry of the
// released DOF becomes 0 because its column of C is zero.
void condense_vector(const double* C, double* f) {
  double r[12];
  for (int j = 1; j <= 12; ++j) r[j - 1] = DOTP(C + 12 * (j - 1), f, 12);
  // The result is collected in r first, since every dot product needs the original f.
  COPYR(r, f, 12);
}

std::string CardLabel::text() const { return cat(head, fI(eid, 8)); }

void element_error_two_lines(ElGen& g, std::string_view l1, std::string_view l2) {
  ++g.NERR;
  input_error({l1, l2});
}

const double* line_material(ElGen& g, const CardLabel& who, const double* mat, int64_t nmat, int32_t mid) {
  const int64_t im = find_material(mat, nmat, mid);
  if (im == 0) {
    element_error(g, cat(who.text(), " containts unknown MAT1 card No :", fI(mid, 8)));
    return nullptr;
  }
  const double* mc = material_column(mat, nmat, im);
  if (field_integer(mc[MW_KIND - 1]) != 1) {
    element_error(g, cat(who.text(), " containts unregular MAT* card No :", fI(mid, 8)));
    return nullptr;
  }
  return mc;
}

bool check_line_section(ElGen& g, const CardLabel& who, const BmSec& s, bool shear, std::string_view area,
            std::string_view shears, const std::array<std::string_view, 3>& inertia, int32_t mid, int32_t pa,
            int32_t pb, PinCon& pin) {
  if (s.A == 0.0) {
    element_error(g, cat(who.text(), " has a zero cross-section area ", area));
    return false;
  }
  // A negative constant gives a negative stiffness: as wrong as a zero one.
  if (s.A < 0.0) {
    element_error(g, cat(who.text(), " has a negative cross-section area ", area));
    return false;
  }
  const double moments[3] = {s.I1, s.I2, s.J};
  for (int k = 0; k < 3; ++k)
    if (moments[k] < 0.0) {
      element_error(g, cat(who.text(), " has a negative section constant ", inertia[k]));
      return false;
    }
  if (s.AS1 < 0.0 || s.AS2 < 0.0) {
    element_error(g, cat(who.text(), " has negative ", shears));
    return false;
  }
  // beam_stiffness divides by G As whenever a shear area is non-zero, so a zero G is refused only
  // when shear deformation is asked for.
  if (s.G == 0.0 && shear) {
    element_error(g, cat(who.text(), " has ", shears, " with a zero shear modulus of MAT1 card No :", fI(mid, 8)));
    return false;
  }
  if (s.G < 0.0 && shear) {
    element_error(g, cat(who.text(), " has ", shears, " with a negative shear modulus of MAT1 card No :", fI(mid, 8)));
    return false;
  }
  // If the second flag is refused, the releases of the first are already in pin. The card must
  // then be dropped, and start_line_element sets NR back to 0 for the next one.
  if (!add_pin_flag(pa, 1, pin) || !add_pin_flag(pb, 2, pin)) {
    element_error(g, cat(who.text(), " containts unregular pin flags :", fI(pa, 8), fI(pb, 8)));
    return false;
  }
  return true;
}

bool line_grids(ElGen& g, const CardLabel& who, const int32_t* gid, int64_t numnp, const int32_t* lab, int32_t go,
            int32_t* nod, int64_t& ngo) {
  for (int k = 0; k < 2; ++k) {
    nod[k] = static_cast<int32_t>(grid_index(gid, numnp, lab[k]));
    if (nod[k] == 0) {
      element_error(g, cat(who.text(), " containts unknown nodal point No :", fI(lab[k], 8)));
      return false;
    }
  }
  // A go of 0 or less means that the card names no orientation grid, which is no error; ngo = 0
  // tells the caller so.
  ngo = go > 0 ? grid_index(gid, numnp, go) : 0;
  if (go > 0 && ngo == 0) {
    element_error_two_lines(g, cat(who.text(), " containts unknown"), cat("         coordinate system orienation grid point No :", fI(go, 8)));
    return false;
  }
  return true;
}

void start_line_element(LnElem& e) {
  e.S = BmSec{};
  e.L = 0.0;
  // Resetting the count is enough: REL is read only up to NR, and condense_pins rewrites C.
  e.PIN.NR = 0;
  e.TB = nullptr;
  // line_records picks the transformation by whether TE is null, so a pointer left from an earlier
  // element would override TB.
  e.TE = nullptr;
}

bool needs_grid_transformation(const ElSol& fl) { return fl.STIF || fl.RCVS || fl.RCVD || fl.BUCK || fl.MASS; }

void line_loads(ElGen& g, LnElem& e, const ElSol& fl, LineLoadRoutine qlor, const int32_t* gid, const double* x, const double* y,
            const double* z, const double* qltab, double* fbas, double* fwrk, double* qavg, int64_t nlc1, int32_t eid,
            int32_t qid, const int32_t* nod, QlGeo& geo) {
  // The condensation also serves the line loads and the buckling record,
  // so it is formed whenever there are releases; the stiffness records
  // exist only for SOL > 0.
  const bool pins = e.PIN.NR > 0 && (fl.STIF || qid > 0);
  if (fl.STIF || pins) {
    beam_stiffness(e.S, e.L, e.KE);
    condense_pins(e.KE, e.PIN);
  }
  // The load sums start from zero where they are used, the line loads
  // and the static recovery record: an element without either, as most
  // are in a data check, fills nothing.
  if (qid > 0 || fl.RCVS) {
    const int64_t lc = MOD.LCASES;
    ZEROR(fbas, 12 * lc);
    ZEROR(fwrk, 12 * lc);
    ZEROR(qavg, lc);
  }
  geo.PINC = pins ? e.PIN.C : nullptr;
  if (qid > 0) qlor(gid, x, y, z, qltab, fbas, fwrk, qavg, nlc1, eid, g.ROW, qid, nod[0], nod[1], e.L, g.NERR, geo);
  // C belongs to this element, so geo must not carry the pointer on to the next one.
  geo.PINC = nullptr;
}

void line_records(LnElem& e, const ElSol& fl, const double* mc, ElRecs& r) {
  double w[12], a[144];
  // A' X A with the element's transformation A.
  auto congr = [&](const double* x, double* out) {
    // A full 12 x 12 matrix takes precedence; without one, TB must be set.
    if (e.TE) {
      ZEROR(a, 144);
      BTDB(x, e.TE, a, w, 1.0, 12, 12, 12, 12, 12);
    } else {
      TRMAT2(x, e.TB, a, w, 12, 12, 12);
    }
    pack_symmetric(a, 12, 12, out);
  };
  if (fl.STIF) {
    congr(e.KE, e.KP);
    // The records point into e and are not copies, so e must stay unchanged until r has been
    // written.
    r.K = e.KP;
    r.S1 = e.S.A;
    r.V2 = e.V2;
    r.S2 = mc[MW_TREF - 1];
  }
  if (fl.RCVS || fl.RCVD) {
    if (e.TE)
      MATMUL(e.KE, e.TE, e.SR, 12, 12, 12, 12, 12, 12);
    else
      TRMAT1(e.KE, e.TB, e.SR, 12, 12, 12, 12);
  }
  if (fl.MASS) {
    double me[144];
    beam_mass(e.S, e.L, CTL.GRAV, me);
    congr(me, e.MP);
    r.M = e.MP;
  }
  if (fl.DAMP) {
    // Scales the packed stiffness formed under STIF above, so the damping record needs both that
    // flag and this order. 78 is 12 * 13 / 2, one triangle with its diagonal.
    for (int k = 0; k < 78; ++k) e.DP[k] = mc[MW_GE - 1] * e.KP[k];
    r.D = e.DP;
  }
}

void axial_thermal_load(double f, const double* ex, double* v2) {
  ZEROR(v2, 12);
  for (int i = 0; i < 3; ++i) {
    v2[i] = -f * ex[i];
    v2[6 + i] = f * ex[i];
  }
}

void element_axes6(const double* eax, double* t6) {
  // EAX is stored by columns, so indices 0, 3, 6 pick its first row: the basic x components of the
  // three element axes.
  TRAN6(t6, eax[0], eax[3], eax[6], eax[1], eax[4], eax[7], eax[2], eax[5], eax[8]);
  TRANSQ(t6, 6, 6);
}

void line_uf_lines(int32_t eid, int32_t pid, int32_t mid, int32_t ga, int32_t gb) {
  const int64_t l1[] = {eid, 1, 21, pid, mid, 12, 2};
  const int64_t l2[] = {ga, gb};
  uf_integers(l1);
  uf_integers(l2);
}

}  // namespace zek
