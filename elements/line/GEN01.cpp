/*
 * Turns the PROD and CROD cards of one ROD group into element records. GEN01 stores the property
 * rows first, then takes the rods one at a time: it settles section and material values, gets the
 * axes from rod_geometry, hands them to rod_matrices and passes the results to ELMSET. Input
 * errors go to element_error, after which the code carries on with substitute values, so that an
 * input check still gets its records.
 */
#include "elements/line/GEN01.h"

#include <array>
#include <cmath>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

constexpr int KPROD = property_card(1), KCROD = element_card(1);  // card type codes
constexpr int PRWDS = 10;              // property table words per card

// Column j of a 3x3 by columns.
const double* col3(const double* a, int j) { return a + 3 * (j - 1); }

// B = A' * T for 3x3 matrices by columns: the element axes in a grid's
// displacement system.
void at3(const double* a, const double* t, double* b) {
  // Entry (i, j) is column i of A dotted with column j of T, so B times a vector in the grid's
  // system gives its components along e, y and z.
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) b[3 * (j - 1) + (i - 1)] = DOTP(col3(a, i), col3(t, j), 3);
}

constexpr std::string_view PROP_TABLES = "ROD PROPERTY TABLES";

const std::string& titles() {
  static const std::string t = cat(fX(10), "Elem", fX(6), "Pid", fX(7), "G1", fX(7), "G2", fX(6), "Mid", fX(9),
                                   "Area", fX(9), "Jtor");
  return t;
}

}  // namespace

bool rod_geometry(const double* xa, const double* xb, const double* ta, const double* tb, RodGeo& geo) {
  double* e = geo.E;
  double* y = geo.E + 3;
  double* z = geo.E + 6;
  for (int i = 0; i < 3; ++i) e[i] = xb[i] - xa[i];
  geo.L = std::sqrt(DOTP(e, e, 3));
  // Only a length of exactly 0.0 counts as coincident; the test guards the division by L.
  const bool ok = geo.L != 0.0;
  if (ok) {
    for (int i = 0; i < 3; ++i) e[i] /= geo.L;
  } else {
    // Input check only: some axis so that the element still has records.
    geo.L = 1.0;
    e[0] = 1.0, e[1] = 0.0, e[2] = 0.0;
  }
  int found = -1;
  for (int i = 0; i < 3 && found == -1; ++i) {
    // The trial vector runs from grid 1 to the tip of basic unit axis i. For a rod along x from
    // the origin the first trial is parallel to e and is refused; the second, (0, 1, 0), gives y =
    // (0, 0, -1) and then z = (0, 1, 0).
    double v[3] = {-xa[0], -xa[1], -xa[2]};
    v[i] += 1.0;
    found = 1;
    CROSS(v, e, y, found);
  }
  if (found == -1) {
    // Every trial vector parallel to e (never for a unit e): any normal.
    const double v[3] = {std::fabs(e[0]) < 0.9 ? 1.0 : 0.0, std::fabs(e[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    found = 1;
    CROSS(v, e, y, found);
  }
  int nz = 1;
  CROSS(e, y, z, nz);
  for (int j = 1; j <= 3; ++j) {
    geo.EA[j - 1] = DOTP(col3(ta, j), e, 3);
    geo.EB[j - 1] = DOTP(col3(tb, j), e, 3);
  }
  return ok;
}

void rod_matrices(const RodGeo& geo, const double* ta, const double* tb, const RodSec& s, double grav, const ElSol& flags,
            RodMat& m) {
  const double L = geo.L;
  double w[12];
  if (flags.STIF || flags.RCVS || flags.RCVD) {
    const double k = s.A * s.E / L;
    const double t = s.J * s.G / L;
    // Local DOFs: axial end 1, twist end 1, axial end 2, twist end 2.
    const double d[16] = {k, 0, -k, 0, 0, t, 0, -t, -k, 0, k, 0, 0, -t, 0, t};
    // B is 4 x 12 by columns and projects the grid displacements on e: translations feed the axial
    // rows 1 and 3, rotations the twist rows 2 and 4.
    double b[48] = {};
    for (int i = 0; i < 3; ++i) {
      b[4 * i + 0] = geo.EA[i];
      b[4 * (3 + i) + 1] = geo.EA[i];
      b[4 * (6 + i) + 2] = geo.EB[i];
      b[4 * (9 + i) + 3] = geo.EB[i];
    }
    if (flags.STIF) {
      // GEN01 passes the same RodMat for each rod, so K still holds the previous rod's values
      // here.
      ZEROR(m.K, 144);
      BTDB(d, b, m.K, w, 1.0, 4, 4, 12, 4, 12);
    }
    if (flags.RCVS || flags.RCVD) {
      double sdb[48];
      MATMUL(d, b, sdb, 4, 4, 4, 4, 4, 12);
      // Rows 3 and 4 of D B are the end 2 force and torque, k(u2 - u1) and t(r2 - r1), so tension
      // comes out positive.
      for (int j = 0; j < 12; ++j) {
        m.R[2 * j] = sdb[4 * j + 2];
        m.R[2 * j + 1] = sdb[4 * j + 3];
      }
      const double* E = geo.E;
      TRAN6(m.T6, E[0], E[3], E[6], E[1], E[4], E[7], E[2], E[5], E[8]);
      TRANSQ(m.T6, 6, 6);
    }
  }
  if (flags.BUCK) {
    double kg0[144] = {};
    auto at = [&kg0](int i, int j) -> double& { return kg0[12 * (j - 1) + (i - 1)]; };
    const double c = 1.0 / L;
    // A unit tension resists only the relative transverse motion of the ends, local directions 2
    // and 3, with 1/L; the axial and rotational terms stay zero.
    for (int i : {2, 3}) {
      at(i, i) = at(i + 6, i + 6) = c;
      at(i, i + 6) = at(i + 6, i) = -c;
    }
    // Blocks run translation, rotation for grid 1, then the same for grid 2, taking grid
    // components to element axes.
    double tb4[36];
    at3(geo.E, ta, tb4);
    COPYR(tb4, tb4 + 9, 9);
    at3(geo.E, tb, tb4 + 18);
    COPYR(tb4 + 18, tb4 + 27, 9);
    TRMAT2(kg0, tb4, m.KG, w, 12, 12, 12);
  }
  if (flags.MASS) {
    // Per direction the entries 2m + 2m + m + m add up to the whole mass over grav, hence the 6. A
    // mass of 11.56 with grav 9.81 gives m = 0.1964.
    const double mm = (s.RHO * s.A + s.NSM) * L / (grav * 6.0);
    double m0[144] = {};
    for (int i = 1; i <= 3; ++i) {
      m0[12 * (i - 1) + (i - 1)] = m0[12 * (i + 5) + (i + 5)] = 2.0 * mm;
      m0[12 * (i + 5) + (i - 1)] = m0[12 * (i - 1) + (i + 5)] = mm;
    }
    double tb4[36];
    // The mass blocks are multiples of the identity in basic axes, so the grid transformations
    // alone are enough and the element axes are not needed.
    COPYR(ta, tb4, 9);
    COPYR(ta, tb4 + 9, 9);
    COPYR(tb, tb4 + 18, 9);
    COPYR(tb, tb4 + 27, 9);
    TRMAT2(m0, tb4, m.M, w, 12, 12, 12);
  }
  // Formed whatever the flags say. With positive ALPHA a temperature rise pushes grid 1 along -e
  // and grid 2 along +e.
  const double f = s.ALPHA * s.E * s.A;
  ZEROR(m.V2, 12);
  for (int i = 0; i < 3; ++i) {
    m.V2[i] = -f * geo.E[i];
    m.V2[6 + i] = f * geo.E[i];
  }
}

void GEN01(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* prop) {
  ElGen g;
  begin_group(g, 1, "ROD", "GEN01", ielem);
  const int64_t numnp = MOD.NUMNP, nmat = MOD.NMAT;
  const bool list = REQ.ECHO[3] == 1;
  if (list) element_header_page(g, "R O D    E L E M E N T S", true);
  read_element_grids(g, gid, x, y, z, nullptr, t);
  read_material_table(g, mat);
  read_group_element_table(g);
  auto& F = CRD.RFLD;

  // Property cards.
  for_each_property_card(g, KPROD, PROP_TABLES, [&](int64_t p, bool echo, bool uf) {
    double* c = prop + PRWDS * (p - 1);
    // F[1] is the property id, so row word k is card field k + 1. Integers stay in the real row
    // and go through field_integer when used.
    for (int k = 0; k < PRWDS; ++k) c[k] = F[k + 1];
    const int32_t pid = field_integer(c[0]);
    if (echo) {
      property_card_head(p, PROP_TABLES, "PROD No :", pid);
      LSTLIN(cat(fX(18), "MID                = ", fI(field_integer(c[1]), 8)));
      LSTLIN(cat(fX(18), "A                  = ", fPE(c[2], 11, 4)));
      LSTLIN(cat(fX(18), "J                  = ", fPE(c[3], 11, 4)));
      LSTLIN(cat(fX(18), "C                  = ", fPE(c[4], 11, 4)));
      LSTLIN(cat(fX(18), "Nonstructural mass = ", fPE(c[5], 11, 4)));
      LSTLIN(cat(fX(18), "Critical level     = ", fPE(c[6], 11, 4)));
      LSTLIN(cat(fX(18), "Failure option     = ", fI(field_integer(c[7]), 8)));
    }
    if (uf) {
      const int64_t head[] = {pid, 10, 7};
      uf_integers(head);
      TXTWR(UNIT_UF, cat("ROD PHYSICAL PROPERTY TABLE :", fI(pid, 8)));
      double v[15] = {c[2], c[3], c[4], c[5]};
      uf_reals(v, 15);
    }
  });
  // This comes after the property loop, so a group without rods still has its property cards read
  // and echoed.
  if (g.NEL <= 0) return;

  // Elements.
  find_first_row(g);
  const std::array<std::string, 5> cont = {cat(fX(30), "ROD ELEMENTS (continue)"), cat(fX(31), std::string(23, '-')),
                                           "", titles(), ""};
  if (list) element_table_heading(34, "ROD ELEMENTS", titles());
  const bool uf = uf_requested();
  if (uf) uf_begin(71);
  const ElSol fl = record_kinds();
  const bool psort = columns_ascend(prop, PRWDS, g.NPROP);
  // Per-element buffers, zeroed once per group; the records keep their
  // capacity from element to element.
  RodMat rm{};
  Rec rcvs, rcvd, buck;
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, KCROD);
    const int32_t eid = field_integer(F[1]), pid = field_integer(F[2]), g1 = field_integer(F[3]), g2 = field_integer(F[4]);
    int32_t mid = field_integer(F[5]);
    double a = F[6], j = F[7], c = F[8], nsm = F[9], crit = 0.0;
    int32_t fop = 0;
    // Without a property id the card must supply everything, and the critical level and failure
    // option stay 0.
    if (pid > 0) {
      const int64_t ip = find_column(prop, PRWDS, g.NPROP, pid, psort);
      if (ip == 0) {
        element_error(g, cat(" ERROR : ROD element No :", fI(eid, 8), " containts unknown PROD card No :", fI(pid, 8)));
      } else {
        const double* pc = prop + PRWDS * (ip - 1);
        // A zero on the CROD card means "take it from the property", so a zero there cannot
        // override a nonzero PROD value.
        if (mid == 0) mid = field_integer(pc[1]);
        if (a == 0.0) a = pc[2];
        if (j == 0.0) j = pc[3];
        if (c == 0.0) c = pc[4];
        if (nsm == 0.0) nsm = pc[5];
        crit = pc[6];
        fop = field_integer(pc[7]);
        // The results rate a ROD by options 0 to 3 only.
        if (fop < 0 || fop > 3)
          element_error(g, cat(" ERROR : ROD element No :", fI(eid, 8), " containts unknown failure option :", fI(fop, 8)));
      }
    }
    int64_t im = find_material(mat, nmat, mid);
    if (im == 0) {
      element_error(g, cat(" ERROR : ROD element No :", fI(eid, 8), " containts unknown MAT1 card No :", fI(mid, 8)));
      im = 1;  // without any material card: a column of zeros
    } else if (field_integer(mat[MATWDS * (im - 1) + MW_KIND - 1]) != 1) {
      element_error(g, cat(" ERROR : ROD element No :", fI(eid, 8), " containts unregular MAT* card No :", fI(mid, 8)));
    }
    const double* mc = material_column(mat, nmat, im);
    auto mw = [mc](int word) { return mc[word - 1]; };
    // A negative area or torsion constant gives a negative stiffness.
    if (a < 0.0) element_error(g, cat(" ERROR : ROD element No :", fI(eid, 8), " has a negative cross-section area"));
    if (j < 0.0) element_error(g, cat(" ERROR : ROD element No :", fI(eid, 8), " has a negative torsion constant"));

    if (list)
      element_list_row(cat(fX(5), fI(eid, 9), fI(pid, 9), fI(g1, 9), fI(g2, 9), fI(mid, 9), fPE(a, 13, 3), fPE(j, 13, 3)),
             cont);
    if (uf) {
      const int64_t l1[] = {eid, 1, 11, pid, mid, 11, 2};
      const int64_t l2[] = {g1, g2};
      uf_integers(l1);
      uf_integers(l2);
    }
    int32_t nod[2];
    const int32_t lab[2] = {g1, g2};
    for (int k = 0; k < 2; ++k) {
      nod[k] = static_cast<int32_t>(grid_index(gid, numnp, lab[k]));
      if (nod[k] == 0) {
        element_error(g, cat(" ERROR : ROD element No :", fI(eid, 8), " containts unknown nodal point No :", fI(lab[k], 8)));
        // The substitute is a grid of the model, which keeps the coordinate and transformation
        // lookups below in range.
        nod[k] = grid_stand_in(k + 1, numnp);
      }
    }
    const int64_t n1 = nod[0], n2 = nod[1];
    const double xa[3] = {x[n1 - 1], y[n1 - 1], z[n1 - 1]};
    const double xb[3] = {x[n2 - 1], y[n2 - 1], z[n2 - 1]};
    const double* ta = t + 9 * (n1 - 1);
    const double* tb = t + 9 * (n2 - 1);
    RodGeo geo;
    if (!rod_geometry(xa, xb, ta, tb, geo))
      element_error(g, cat(" ERROR : ROD element No :", fI(eid, 8), " defined by two coincidente nodes"));

    TwoGridRecs tg;
    ElRecs& r = two_grid_records(g, nod, tg);

    RodSec s;
    s.A = a, s.J = j, s.E = mw(MW_E1), s.G = mw(MW_G12), s.RHO = mw(MW_RHO), s.NSM = nsm, s.ALPHA = mw(MW_A1);
    rod_matrices(geo, ta, tb, s, CTL.GRAV, fl, rm);
    // The summary gets the mass before division by GRAV, unlike the matrix M.
    double dm = (s.RHO * a + nsm) * geo.L;
    MASSCG(dm, x, y, z, nod, 2, 0);

    // Upper triangles of 12 x 12 take 12 * 13 / 2 = 78 words. The record set r keeps pointers to
    // these arrays and to rm, so they must live until ELMSET returns.
    double kp[78], mp[78], dp[78];
    if (fl.STIF) {
      pack_symmetric(rm.K, 12, 12, kp);
      r.K = kp;
      r.S1 = a;
      r.V2 = rm.V2;
      r.S2 = mw(MW_TREF);
    }
    if (fl.RCVS) {
      RodRcv rv;
      COPYR(rm.R, rv.R, 24);
      COPYR(rm.T6, rv.T6, 36);
      rv.G1 = g1, rv.G2 = g2, rv.N1 = nod[0], rv.N2 = nod[1], rv.EID = eid;
      rv.L = geo.L, rv.A = a, rv.J = j, rv.C = c, rv.E = s.E, rv.ALPHA = s.ALPHA, rv.CRIT = crit;
      rv.FAILOP = fop;
      rv.ST = mw(MW_XT), rv.SC = mw(MW_XC), rv.SS = mw(MW_S);
      build_rod_recovery(rcvs, rv);
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      build_rod_dynamic_recovery(rcvd, rm.R, a);
      r.RCVD = &rcvd;
    }
    if (fl.BUCK) {
      build_rod_buckling(buck, rm.KG);
      r.BUCK = &buck;
    }
    if (fl.MASS) {
      pack_symmetric(rm.M, 12, 12, mp);
      r.M = mp;
    }
    if (fl.DAMP) {
      const double ge = mw(MW_GE);
      // Uses the packed stiffness filled above, so DAMP relies on STIF being set as well.
      for (int k = 0; k < 78; ++k) dp[k] = ge * kp[k];
      r.D = dp;
    }
    r.PAIRS = nod;
    r.NPAIR = 1;
    ELMSET(r);
  }
  if (uf) uf_end();
  write_group_element_table(g);
}

}  // namespace zek
