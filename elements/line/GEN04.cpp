#include "elements/line/GEN04.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/line/ELMSET.h"
#include "elements/line/QPRLOD.h"
#include "elements/line/SOLSTF.h"

namespace zek {

namespace {

constexpr int KPSOLID = property_card(4), KCSOLID = element_card(4);
constexpr int PTWDS = 6;              // PTAB words per card
// Indexed by the node count: NFACE[6] = 5 lets a six-node solid carry pressure on faces 1 to 5.
// The zeros make every face number invalid for other counts.
constexpr int NFACE[9] = {0, 0, 0, 0, 4, 0, 5, 0, 6};  // faces by node count

std::string hl(std::string_view text) { return cat(fX(18), text); }
std::string hl(std::string_view text, int64_t v) { return cat(fX(18), text, fI(v, 8)); }

void header(const ElGen& g, const int32_t* opt) {
  int line = 0;
  PAGEHD(0, line);
  listing_title(18, "S O L I D    E L E M E N T S");
  LSTLIN(hl("Number of elements               =", g.NEL));
  LSTLIN("");
  LSTLIN(hl("Number of property cards         =", g.NPROP));
  LSTLIN("");
  LSTLIN(hl("Stress location option           =", opt[4]));
  for (const char* t : {"=1 center                         ", "=2 middle of the faces            ",
                        "=3 center + middle of the faces   ", "=4 nodes                          "})
    LSTLIN(hl(t));
  LSTLIN("");
  LSTLIN(hl("Stress type option               =", opt[5]));
  for (const char* t : {"=1 Sigx,Sigy,Sigz,Vmis            ", "=2 Taxy,Tayz,Tazx,Vmis            ",
                        "=3 Smax,Smed,Smin,Vmis            ", "=4 Tmax,Tmed,Tmin,Vmis            ",
                        "=5 Sigx,Sigy,Sigz,Taxy,Tayz,Tazx  ", "=6 Smax,Smed,Smin,Tmax,Tmed,Tmin  "})
    LSTLIN(hl(t));
  LSTLIN("");
  LSTLIN(hl("Stress results coordinate        =", opt[6]));
  LSTLIN(hl("system option                     "));
  LSTLIN("");
  for (const char* t : {"a) Isotropic materials (i)        ", "=1,3,5 global XYZ  system         ",
                        "=2,4,6 element local XYZ system   "})
    LSTLIN(hl(t));
  LSTLIN("");
  for (const char* t : {"b) Ortotropic materials (c)       ", "=1,2 Material 123 system          ",
                        "=3,4 global XYZ  sistem           ", "=5,6 element local XYZ system     "})
    LSTLIN(hl(t));
  LSTLIN("");
  LSTLIN(hl("Incopatible modes                =", opt[7]));
  LSTLIN(hl("=1 yes                            "));
  LSTLIN(hl("=2 no                             "));
}

constexpr std::string_view PROP_TABLES = "SOLID PROPERTY TABLES";

const std::string& columns() {
  static const std::string c = cat(fX(15), "Elem", fX(5), "Pid", fX(5), "Mid", fX(4), "G1/G5", fX(3), "G2/G6", fX(3),
                                   "G3/G7", fX(3), "G4/G8");
  return c;
}

// The model tables: grids with their systems, materials, pressure sets.
void read_model(const ElGen& g, const GrdRec& grd, double* mat, double* qptab, double* dptab, int lcp1) {
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  const bool ok = read_grid_record(UNIT_GRIDS, grd, MOD.NUMNP, MOD.NCORDS);
  UCLOSE(UNIT_GRIDS);
  if (!ok) EXSTOP(g.MODULE);
  PropArrays p;
  p.MATREC = mat;
  p.QPRTAB = qptab;
  p.DPRTAB = dptab;
  if (!read_properties(property_counts(), p)) EXSTOP(g.MODULE);
  QPRSPR(qptab, MOD.NQPRES, MOD.LCASES, lcp1);
}

// Identity for the 6 by 6 transformations; the diagonal words lie 7 apart, from t[0] to t[35].
void unit_tran(double* t) {
  ZEROR(t, 36);
  for (int i = 0; i < 6; ++i) t[7 * i] = 1.0;
}

void unit_cross(const double* a, const double* b, double* c) {
  int norm = 1;
  CROSS(a, b, c, norm);
}

void unit(double* v) { VNORM(v, 3, 1); }

}  // namespace

// Forms the reciprocal Poisson ratios, such as n21 = nu12 E2 / E1, then fills the normal block.
// With E = 1000 and nu = 0.3 in all directions, del = 1 - 0.27 - 0.054 = 0.676, the diagonal terms
// are 0.91 * 1000 / 0.676 = 1346.2 and the coupling terms 0.39 * 1000 / 0.676 = 576.9.
void SOLMAT(const double* m, double* D) {
  auto w = [m](int word) { return m[word - 1]; };
  const double E1 = w(MW_E1), E2 = w(MW_E2), E3 = w(MW_E3);
  double p12 = w(MW_NU12), p13 = w(MW_NU13), p23 = w(MW_NU23);
  double n21 = 0, n31 = 0, n32 = 0;
  if (E1 > 0) n21 = p12 * E2 / E1, n31 = p13 * E3 / E1;
  if (E2 > 0) n32 = p23 * E3 / E2;
  // A zero modulus drops both ratios of each pair it belongs to, which uncouples that direction.
  // With E3 = 0 only the 1-2 block survives and del reduces to 1 - nu12 n21.
  if (E1 == 0) n21 = p12 = n31 = p13 = 0;
  if (E2 == 0) n21 = p12 = n32 = p23 = 0;
  if (E3 == 0) n31 = p13 = n32 = p23 = 0;
  const double del = 1 - p12 * n21 - p23 * n32 - n31 * p13 - 2.0 * n21 * n32 * p13;
  ZEROR(D, 36);
  auto d = [D](int i, int j) -> double& { return D[6 * (j - 1) + (i - 1)]; };
  // Guards the division. Equal moduli with nu = 0.5 give del = 1 - 0.75 - 0.25 = 0, and the normal
  // block then stays zero while the shear terms are still set.
  if (del != 0.0) {
    d(1, 1) = (1 - p23 * n32) * E1 / del;
    d(1, 2) = d(2, 1) = (p12 + n32 * p13) * E2 / del;
    d(1, 3) = d(3, 1) = (p13 + p12 * p23) * E3 / del;
    d(2, 2) = (1 - n31 * p13) * E2 / del;
    d(2, 3) = d(3, 2) = (p23 + n21 * p13) * E3 / del;
    d(3, 3) = (1 - p12 * n21) * E3 / del;
  }
  // The shear order xy, yz, zx puts G23 before G13; the 6 by 6 transformations that multiply D
  // rely on the same order.
  d(4, 4) = w(MW_G12);
  d(5, 5) = w(MW_G23);
  d(6, 6) = w(MW_G13);
}

void GEN04(int32_t* gid, double* x, double* y, double* z, int32_t* cd, double* t, int32_t* cids, int32_t* ctype,
           double* tc, double* origin, int32_t* ielem, double* mat, double* qptab, double* dptab, double* ptab,
           double* fprs, double* pcen, int lcp1) {
  ElGen g;
  begin_group(g, 4, "SOLID", "GEN04", ielem);
  const int32_t* opt = MOD.EGRP[MOD.KGRP];
  // Words 4 and 5 (location, stress type) are only listed here.
  const int sysopt = opt[6], incop = opt[7];
  const int64_t numnp = MOD.NUMNP, nmat = MOD.NMAT, ncords = MOD.NCORDS;
  const int sol = CTL.SOL;
  const bool list = REQ.ECHO[3] == 1;
  if (list) header(g, opt);
  read_model(g, GrdRec{gid, x, y, z, cd, t, cids, ctype, tc, origin}, mat, qptab, dptab, lcp1);
  read_group_element_table(g);
  // F refers to the shared card buffer. Reading the next card replaces its contents, so whatever
  // is needed later is copied out first.
  auto& F = CRD.RFLD;

  // Property cards.
  bool warned = false;
  std::vector<int32_t> gradient_sets;
  for_each_property_card(g, KPSOLID, PROP_TABLES, [&](int64_t p, bool echo, bool uf) {
    // Column p of ptab holds PID, MID, CID, pressure set, face and critical level. The element
    // loop reads them back by these positions.
    double* c = ptab + PTWDS * (p - 1);
    for (int k = 0; k < PTWDS; ++k) c[k] = F[k + 1];
    const int32_t pid = field_integer(c[0]), cid = field_integer(c[2]);
    if (echo) {
      if (p > 1 && (p - 1) % 5 == 0) property_tables_heading(PROP_TABLES);
      for (int k = 0; k < 3; ++k) LSTLIN("");
      LSTLIN(hl("PSOLID No :", pid));
      LSTLIN(hl(std::string(19, '-')));
      LSTLIN("");
      LSTLIN(hl("MID                = ", field_integer(c[1])));
      LSTLIN(hl("CID                = ", cid));
      LSTLIN(hl("Pressure ident.    = ", field_integer(c[3])));
      LSTLIN(hl("Face ident.        = ", field_integer(c[4])));
      LSTLIN(cat(fX(18), "Critical level     = ", fPE(c[5], 11, 4)));
    }
    if (uf) {
      const int64_t head[] = {pid, 110, 7};
      uf_integers(head);
      TXTWR(UNIT_UF, cat("SOLID PHYSICAL PROPERTY TABLE :", fI(pid, 8)));
      double v[17] = {};
      v[0] = cid > 0 ? 3.0 : 0.0, v[4] = 2.0, v[5] = 2.0, v[6] = 1.0, v[7] = cid;
      uf_reals(v, 17);
    }
    const int32_t prid = field_integer(c[3]);
    if (prid > 0 && QPRGRW(qptab, lcp1, prid, gradient_sets)) warned = true;
  });
  if (g.NEL <= 0) return;

  // Elements.
  find_first_row(g);
  // The first progress line must not overprint a warning of the cards.
  if (warned) g.NERR = 1;
  const std::array<std::string, 5> cont = {cat(fX(27), "SOLID ELEMENTS (continue)"), cat(fX(27), std::string(24, '-')),
                                           "", columns(), ""};
  if (list) element_table_heading(34, "SOLID ELEMENTS", columns());
  const bool uf = uf_requested();
  if (uf) uf_begin(71);
  const ElSol fl = record_kinds();
  const bool psort = columns_ascend(ptab, PTWDS, g.NPROP);
  SolidWork& w = SOLWRK();
  static SolRcv rv;
  // Static buffers reused by each element. The record r only points into them, so ELMSET must be
  // done with r before the next element is formed. The packed triangle of a 24 by 24 matrix has 24
  // * 25 / 2 = 300 words.
  static double kg[24 * 24], kp[300], mg[24 * 24], mp[300], dp[300], bdyn[6 * 24], sdyn[6 * 24];
  Rec rcvs, rcvd;
  const double zero_prop[PTWDS] = {};
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, KCSOLID);
    const int32_t eid = field_integer(F[1]), pid = field_integer(F[2]);
    int32_t lab[8] = {}, card[8] = {};
    int ncv = 0;
    // Zero fields are skipped and the remaining labels move up, so the shape follows from the
    // number of labels and not from the fields they stand in.
    for (int k = 3; k <= 10; ++k) {
      const int32_t l = field_integer(F[k]);
      if (l != 0) {
        if (ncv < 8) lab[ncv] = l;
        ++ncv;
      }
    }
    if (ncv != 4 && ncv != 6 && ncv != 8) {
      element_error(g, cat(" ERROR : SOLID element No :", fI(eid, 8), " containts unregular number of nodes NCV :",
                   fI(ncv, 8)));
      // Input check only: the element keeps its row, with no records.
      number_records(g, 0);
      continue;
    }
    // lab may be reordered below; card keeps the input order for the listing.
    std::copy(lab, lab + 8, card);

    // Property.
    const double* pc = zero_prop;
    // Positions count from 1 and 0 means not found. In that case the first property, or zeros when
    // the group has none, serves for the remaining checks.
    const int64_t ip = find_column(ptab, PTWDS, g.NPROP, pid, psort);
    if (ip == 0) {
      element_error(g, cat(" ERROR : SOLID element No :", fI(eid, 8), " containts unknown PSOLID card No :", fI(pid, 8)));
      if (g.NPROP > 0) pc = ptab;
    } else {
      pc = ptab + PTWDS * (ip - 1);
    }
    const int32_t mid = field_integer(pc[1]), cid = field_integer(pc[2]), prid = field_integer(pc[3]);
    int face = field_integer(pc[4]);
    const double crit = pc[5];

    if (list) {
      std::string row = cat(fX(11), fI(eid, 8), fI(pid, 8), fI(mid, 8), " ");
      for (int k = 0; k < 4; ++k) row += fI(card[k], 8);
      element_list_row(row, cont);
      if (ncv > 4) {
        std::string r2 = fX(36);
        for (int k = 4; k < ncv; ++k) r2 += fI(card[k], 8);
        LSTLIN(r2);
      }
    }

    // Material.
    int64_t im = find_material(mat, nmat, mid);
    if (im == 0) {
      element_error(g, cat(" ERROR : SOLID element No :", fI(eid, 8), " containts unknown MAT1 or MAT3 card No :", fI(mid, 8)));
      im = 1;
    } else if (field_integer(mat[MATWDS * (im - 1) + MW_KIND - 1]) == 2) {
      element_error(g, cat(" ERROR : SOLID element No :", fI(eid, 8), " containts unregular MAT2 card No :", fI(mid, 8)));
    }
    const double* mc = material_column(mat, nmat, im);
    auto mw = [mc](int word) { return mc[word - 1]; };
    double D[36];
    SOLMAT(mc, D);
    const double alfm[6] = {mw(MW_A1), mw(MW_A2), mw(MW_A3), 0, 0, 0};
    // The moduli are compared exactly. With iso = 1 the CID of the property is ignored.
    const int iso = mw(MW_E1) == mw(MW_E2) && mw(MW_E2) == mw(MW_E3) ? 1 : 2;

    // Grids.
    int32_t nod[8] = {};
    for (int n = 0; n < ncv; ++n) {
      nod[n] = static_cast<int32_t>(grid_index(gid, numnp, lab[n]));
      if (nod[n] == 0) {
        element_error(g, cat(" ERROR : SOLID element No :", fI(eid, 8), " containts unknown nodal point No :", fI(lab[n], 8)));
        nod[n] = grid_stand_in(n + 1, numnp);
      }
    }

    // Face of the pressure set: a face the shape does not have loads nothing.
    bool loaded = prid > 0;
    if (loaded && (face < 1 || face > NFACE[ncv])) {
      element_error(g, cat(" ERROR : SOLID element No :", fI(eid, 8), " containts unknown face No :", fI(face, 8)));
      loaded = false;
    }

    // Element axes, and the node order that puts the second face on the
    // positive side of e3.
    auto X = [&](int n, double* p) {
      const int32_t i = nod[n - 1];
      p[0] = x[i - 1], p[1] = y[i - 1], p[2] = z[i - 1];
    };
    auto mean = [&](std::initializer_list<int> ns, double* p) {
      p[0] = p[1] = p[2] = 0.0;
      for (int n : ns) {
        double q[3];
        X(n, q);
        for (int i = 0; i < 3; ++i) p[i] += q[i];
      }
      for (int i = 0; i < 3; ++i) p[i] /= static_cast<double>(ns.size());
    };
    double C[3] = {}, e1[3], v[3], e3[3], e2[3];
    for (int n = 1; n <= ncv; ++n) {
      double q[3];
      X(n, q);
      for (int i = 0; i < 3; ++i) C[i] += q[i] / ncv;
    }
    {
      double a[3], b[3];
      // Four nodes: e1 runs from node 1 to node 2, and v to node 3. The other shapes use the
      // middles of opposite sides: on a unit cube with nodes 1 to 4 below, b - a = (1, 0.5, 0.5) -
      // (0, 0.5, 0.5) gives e1 = (1, 0, 0), and v becomes (0, 1, 0).
      if (ncv == 4) {
        X(1, a), X(2, b);
        for (int i = 0; i < 3; ++i) e1[i] = b[i] - a[i];
        X(3, b);
        for (int i = 0; i < 3; ++i) v[i] = b[i] - a[i];
      } else if (ncv == 6) {
        mean({2, 3, 6, 5}, b), mean({1, 3, 6, 4}, a);
        for (int i = 0; i < 3; ++i) e1[i] = b[i] - a[i];
        mean({3, 6}, b), mean({1, 2, 5, 4}, a);
        for (int i = 0; i < 3; ++i) v[i] = b[i] - a[i];
      } else {
        mean({2, 3, 7, 6}, b), mean({1, 4, 8, 5}, a);
        for (int i = 0; i < 3; ++i) e1[i] = b[i] - a[i];
        mean({4, 3, 7, 8}, b), mean({1, 2, 6, 5}, a);
        for (int i = 0; i < 3; ++i) v[i] = b[i] - a[i];
      }
      unit(e1);
      unit(v);
      // v need not be perpendicular to e1. The first product gives the normal to both, and the
      // second an e2 that completes a right-handed set.
      unit_cross(e1, v, e3);
      unit_cross(e3, e1, e2);
      if (ncv > 4) {
        const int h = ncv / 2;
        double top[3];
        if (ncv == 6)
          mean({4, 5, 6}, top);
        else
          mean({5, 6, 7, 8}, top);
        const double d[3] = {top[0] - C[0], top[1] - C[1], top[2] - C[2]};
        // If nodes 5 to 8 of the unit cube are the lower ones, d = (0, 0, -0.5) and the halves are
        // exchanged. The axes need no new computation, because each node set averaged for e1 and v
        // holds the same nodes after the exchange.
        if (DOTP(d, e3, 3) < 0.0) {
          for (int k = 0; k < h; ++k) {
            std::swap(lab[k], lab[k + h]);
            std::swap(nod[k], nod[k + h]);
          }
          // Faces 1 and 2 change places with the node halves; without this the pressure would act
          // on the opposite face. Other faces keep their numbers.
          if (face == 1 || face == 2) face = 3 - face;
        }
      }
    }
    const double* ev[3] = {e1, e2, e3};

    int32_t list1[24], list2[24], dofmap[48];
    const int N = element_dof_lists(ncv, nod, 3, list1, list2, dofmap);
    ElRecs r;
    r.IREC = number_records(g);
    r.N = N;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    // Node coordinates in element axes; grid blocks R_n = E' T_n.
    double R[9 * 8], Tn[9 * 8];
    for (int n = 1; n <= ncv; ++n) {
      double p[3];
      X(n, p);
      const double d[3] = {p[0] - C[0], p[1] - C[1], p[2] - C[2]};
      for (int k = 1; k <= 3; ++k) w.xl(n, k) = DOTP(d, ev[k - 1], 3);
      const double* tg = t + 9 * (nod[n - 1] - 1);
      COPYR(tg, Tn + 9 * (n - 1), 9);
      // R turns displacements in the grid systems into element components. The stiffness and
      // strain matrices use it, while the mass uses Tn without the element axes.
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) R[9 * (n - 1) + 3 * j + i] = DOTP(ev[i], tg + 3 * j, 3);
    }

    // Material in element axes; the material system is checked in every
    // solution type, so that an input check reports it too.
    double TEM[36], TME[36], cmat[9] = {};
    // The identities stay in place for an isotropic material, for a CID below 1 and for an unknown
    // system, so D is then taken in element axes.
    unit_tran(TEM);
    unit_tran(TME);
    bool csys = false;
    if (iso == 2 && cid >= 1) {
      int id = cid, found = 0;
      // LOCATE takes the label in id and returns the position there, so cid itself is kept for the
      // message.
      LOCATE(cids, id, static_cast<int>(ncords), found);
      if (!found) {
        element_error(g, cat(" ERROR : SOLID element No :", fI(eid, 8), " containts unknown coordinate system No :", fI(cid, 8)));
      } else {
        csys = true;
        const double* m = tc + 9 * (id - 1);
        for (int j = 1; j <= 3; ++j)
          for (int k = 1; k <= 3; ++k) cmat[3 * (k - 1) + (j - 1)] = DOTP(m + 3 * (j - 1), ev[k - 1], 3);
      }
    }
    auto c = [&cmat](int j, int k) { return cmat[3 * (k - 1) + (j - 1)]; };
    if (csys) {
      // TEM takes element strains to material axes and TME, built from the transposed cosines,
      // takes them back. That is why the stiffness is TEM' D TEM while the expansion coefficients
      // go through TME.
      TRAN6(TEM, c(1, 1), c(2, 1), c(3, 1), c(1, 2), c(2, 2), c(3, 2), c(1, 3), c(2, 3), c(3, 3));
      TRAN6(TME, c(1, 1), c(1, 2), c(1, 3), c(2, 1), c(2, 2), c(2, 3), c(3, 1), c(3, 2), c(3, 3));
    }
    double alfe[6] = {};
    if (sol > 0) {
      if (iso == 2 && incop == 1 && ncv > 4) {
        ++g.NERR;
        BOTHLN(" WARRNING : Ortotropic material and INCOP=1 - Possible large numerical error.");
      }
      double wk[6];
      ZEROR(w.DE, 36);
      BTDB(D, TEM, w.DE, wk, 1.0, 6, 6, 6, 6, 6);
      MATVEC(TME, alfm, alfe, 6, 6);
      MATVEC(w.DE, alfe, w.DA, 6, 6);
    } else {
      // w is shared, so without clearing SOLSTF would see whatever was left there.
      ZEROR(w.DE, 36);
      ZEROR(w.DA, 6);
    }

    // Output transformations.
    double TSG[36] = {}, TSO[36] = {};
    if (fl.RCVS || fl.RCVD) {
      TRAN6(TSG, e1[0], e2[0], e3[0], e1[1], e2[1], e3[1], e1[2], e2[2], e3[2]);
      TRANSQ(TSG, 6, 6);
      // Option 2, for example, gives element axes for an isotropic and material axes for an
      // orthotropic material; option 3 gives global axes for both.
      const bool global = iso == 1 ? sysopt % 2 == 1 : sysopt == 3 || sysopt == 4;
      const bool material = iso == 2 && (sysopt == 1 || sysopt == 2);
      if (material) {
        unit_tran(TSO);
        if (csys) {
          COPYR(TME, TSO, 36);
          TRANSQ(TSO, 6, 6);
        }
      } else if (global) {
        COPYR(TSG, TSO, 36);
      } else {
        unit_tran(TSO);
      }
    }

    const int nint = ncv == 4 ? 1 : ncv;
    const double rho = mw(MW_RHO);
    double vol = 0.0;
    // Takes xl, DE and DA from the shared work area and leaves KEL, MEL, VTH and the strain
    // matrices b there for the blocks below. vol is also a result, used from here on.
    SOLSTF(rho, CTL.GRAV, vol, eid, ncv, incop, nint, sol, MOD.NINERT, g.NERR);

    double wk[24];
    if (fl.STIF) {
      TRMAT2(w.KEL, R, kg, wk, 33, 24, N);
      pack_symmetric(kg, 24, N, kp);
      r.K = kp;
      r.S1 = vol;
    }
    if (fl.MASS) {
      TRMAT2(w.MEL, Tn, mg, wk, 24, 24, N);
      pack_symmetric(mg, 24, N, mp);
      r.M = mp;
    }
    if (fl.RCVS) {
      rv.NCV = ncv;
      // With R applied, recovery can multiply displacements in the grid systems directly. All
      // fifteen matrices are turned, whatever the shape.
      for (int q = 1; q <= 15; ++q) TRMAT1(w.b(q), R, rv.b(q), 6, 6, 6, N);
      COPYR(w.DE, rv.D, 36);
      COPYR(alfe, rv.ALPHA, 6);
      // rv is static, so a four-node element after an eight-node one would otherwise keep the
      // labels of nodes 5 to 8.
      std::fill(rv.G, rv.G + 8, 0);
      std::copy(lab, lab + ncv, rv.G);
      COPYR(TSO, rv.TSO, 36);
      COPYR(TSG, rv.TSG, 36);
      rv.EID = eid, rv.ISO = iso, rv.VOL = vol, rv.CRIT = crit, rv.SALL = mw(MW_XT);
      RCV04B(rcvs, rv);
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      // The frequency results take the centre stresses straight from the
      // displacements: D B of the centre, in the grid systems.
      TRMAT1(w.b(1), R, bdyn, 6, 6, 6, N);
      MATMUL(w.DE, bdyn, sdyn, 6, 6, 6, 6, 6, N);
      RCD04B(rcvd, N, sdyn, TSO);
      r.RCVD = &rcvd;
    }
    if (fl.DAMP) {
      const double ge = mw(MW_GE);
      // Scales the packed stiffness, so kp must have been filled under STIF for this same element.
      for (int k = 0; k < packed_size(N); ++k) dp[k] = ge * kp[k];
      r.D = dp;
    }
    double dm = rho * vol;
    MASSCG(dm, x, y, z, nod, ncv, 0);
    if (uf) {
      const int64_t code = ncv == 4 ? 14 : ncv == 6 ? 16 : 19, kind = ncv == 4 ? 111 : ncv == 6 ? 112 : 115;
      const int64_t l1[] = {eid, code, kind, pid, mid, 10, ncv};
      int64_t l2[8];
      for (int k = 0; k < ncv; ++k) l2[k] = lab[k];
      uf_integers(l1);
      uf_integers(std::span<const int64_t>(l2, ncv));
    }
    if (loaded) {
      int32_t nl[8];
      // QPRLOD gets its own copy of the node list, as nod is needed for the pairs below. The node
      // order and the face number must both be those after the exchange.
      std::copy(nod, nod + 8, nl);
      double cc[3], bb[3], eax[9] = {};
      const int kind = ncv == 4 ? 1 : ncv == 6 ? 2 : 3;
      QPRLOD(gid, x, y, z, cd, t, cids, ctype, tc, origin, qptab, dptab, fprs, pcen, nl, cc, bb, eax, 0.0, eid,
             static_cast<int32_t>(g.ROW), ncv, prid, face, kind, lcp1, g.NERR);
    }
    double v2[24];
    if (fl.STIF) {
      // Turns the thermal forces from element axes to the axes of the coordinates, node by node.
      // They belong to a unit temperature rise; S2 carries the reference temperature.
      for (int n = 0; n < ncv; ++n)
        for (int i = 0; i < 3; ++i)
          v2[3 * n + i] = e1[i] * w.VTH[3 * n] + e2[i] * w.VTH[3 * n + 1] + e3[i] * w.VTH[3 * n + 2];
      r.V2 = v2;
      r.S2 = mw(MW_TREF);
    }
    int32_t pairs[56];
    int np = 0;
    // Takes each two nodes once: 8 * 7 / 2 = 28 pairs fill the 56 words, and a four-node solid
    // gives 6.
    for (int i = 0; i < ncv; ++i)
      for (int j = i + 1; j < ncv; ++j) pairs[2 * np] = nod[i], pairs[2 * np + 1] = nod[j], ++np;
    r.PAIRS = pairs;
    r.NPAIR = np;
    // Comes last because r holds pointers to the lists and matrices formed above.
    ELMSET(r);
  }
  if (uf) uf_end();
  write_group_element_table(g);
}

}  // namespace zek
