/*
 * Turns a group's property and element cards into element records in two passes. The first stores
 * each PBEAM card as a column of prop in one fixed layout, whatever the card version. The second
 * takes the element cards one by one: it finds the property and material, checks section, pins and
 * grids, builds the element axes, then has the shared line-element routines form loads and
 * records, which ELMSET receives. Grids, materials, load sets and the element table must be read
 * before that loop. A refused card leaves the loop body early but keeps its row in the element
 * table.
 */
#include "elements/line/GEN02.h"

#include <array>
#include <cmath>
#include <string>

#include "common/BEAMREC.h"
#include "common/CARDS.h"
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
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/line/BEAMBAR.h"
#include "elements/line/BEAMQLOR.h"
#include "elements/line/ELMSET.h"

namespace zek {

// ---------------------------------------------------------------------------
// The BEAM generator.

namespace {

constexpr int KPBEAM = property_card(2), KCBEAM = element_card(2);
// Words of a property column, counted from 1: PID, MID, Ax, Ay, Az, J, Iy, Iz, eight stress-point
// values (9 to 16), QID (17), nonstructural mass (18) and critical level (19). The code indexes
// them from 0, so Iz is c[7].
constexpr int PRWDS = 19;

constexpr std::string_view PROP_TABLES = "BEAM PROPERTY TABLES";

const std::string& titles() {
  static const std::string t = cat(fX(6), "Elem", fX(5), "Pid", fX(3), "GA/Pa", fX(3), "GB/Pb", fX(6), "GO", fX(9),
                                   "X", fX(9), "Y", fX(9), "Z", fX(5), "Qid");
  return t;
}

// z = unit(x × v), y = unit(z × x) into the axes (x, y, z by columns);
// false when either cross product vanishes.
bool orient(const double* x, const double* v, double* eax) {
  // x is copied unscaled, so the caller must pass a unit vector. The cross products report a
  // vanishing result by setting their last argument to -1, which happens here when v is zero or
  // parallel to x.
  COPYR(x, eax, 3);
  int nz = 1, ny = 1;
  CROSS(x, v, eax + 6, nz);
  if (nz == -1) return false;
  CROSS(eax + 6, x, eax + 3, ny);
  return ny != -1;
}

}  // namespace

void GEN02(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* prop,
           double* qltab, double* fbas, double* fwrk, double* qavg, int64_t nlc1) {
  ElGen g;
  QlGeo geo;  // the element geometry that the line loads use
  begin_group(g, 2, "BEAM", "GEN02", ielem);
  const int64_t numnp = MOD.NUMNP, nmat = MOD.NMAT, lc = MOD.LCASES;
  const bool list = REQ.ECHO[3] == 1;
  // Before version 7.0 the cards have another field order. The differences are resolved while the
  // fields are read, so the later steps see one layout.
  const bool old = CTL.VERSION < 7.0;
  if (list) {
    element_header_page(g, "B E A M    E L E M E N T S", true);
    LSTLIN("");
    LSTLIN(cat(fX(18), "Stress type option                =", fI(g.GROUP[4], 8)));
    LSTLIN(cat(fX(18), "=1 element ends forces and moments"));
    LSTLIN(cat(fX(18), "=2 stresses in the required points"));
  }
  read_element_grids(g, gid, x, y, z, nullptr, t);
  read_material_table(g, mat);
  read_line_load_sets(g, qltab, nlc1);
  read_group_element_table(g);
  auto& F = CRD.RFLD;

  // Property cards.
  for_each_property_card(g, KPBEAM, PROP_TABLES, [&](int64_t p, bool echo, bool uf) {
    double* c = prop + PRWDS * (p - 1);
    for (int w = 1; w <= 8; ++w) c[w - 1] = F[w];
    // The old card has QID in field 9, which pushes the stress points to fields 10 to 17. The new
    // one has the points in 9 to 16 and QID in 17. Both end up in the same words.
    for (int w = 9; w <= 16; ++w) c[w - 1] = F[old ? w + 1 : w];
    c[16] = F[old ? 9 : 17];
    c[17] = F[18];
    c[18] = F[19];
    const int32_t pid = field_integer(c[0]);
    if (echo) {
      property_card_head(p, PROP_TABLES, "PBEAM No :", pid);
      LSTLIN(cat(fX(18), "MID                = ", fI(field_integer(c[1]), 8)));
      LSTLIN(cat(fX(18), "QID                = ", fI(field_integer(c[16]), 8)));
      static const char* const name[] = {"Ax                 = ", "Ay                 = ", "Az                 = ",
                                         "J                  = ", "Iy                 = ", "Iz                 = "};
      for (int w = 3; w <= 8; ++w) LSTLIN(cat(fX(18), name[w - 3], fPE(c[w - 1], 11, 4)));
      LSTLIN(cat(fX(18), "Nonstructural mass = ", fPE(c[17], 11, 4)));
      LSTLIN(cat(fX(18), "Critical level     = ", fPE(c[18], 11, 4)));
    }
    if (uf) {
      const int64_t head[] = {pid, 21, 36};
      uf_integers(head);
      TXTWR(UNIT_UF, cat("BEAM PHYSICAL PROPERTY TABLE :", fI(pid, 8)));
      double v[64] = {};
      v[0] = c[2], v[1] = c[6], v[2] = c[7], v[3] = c[5];
      // Shear areas go out as ratios to Ax: Ay = 40 with Ax = 100 gives 0.4. The guard is needed
      // because a zero Ax is only refused later, when an element uses the property.
      v[5] = c[2] != 0.0 ? c[3] / c[2] : 0.0;
      v[6] = c[2] != 0.0 ? c[4] / c[2] : 0.0;
      v[9] = 3.0;
      uf_reals(v, 64);
    }
  });
  if (g.NEL <= 0) return;

  // Elements.
  find_first_row(g);
  const std::array<std::string, 5> cont = {cat(fX(31), "BEAM ELEMENTS (continue)"), cat(fX(31), std::string(24, '-')),
                                           "", titles(), ""};
  if (list) element_table_heading(36, "BEAM ELEMENTS", titles());
  const bool uf = uf_requested();
  if (uf) uf_begin(71);
  const ElSol fl = record_kinds();
  const bool grid_axes = needs_grid_transformation(fl);
  // Tested once, as the property table no longer changes; the property lookup of each element is
  // told whether the PIDs ascend.
  const bool psort = columns_ascend(prop, PRWDS, g.NPROP);
  // Per-element buffers, zeroed once per group; the records keep their
  // capacity from element to element.
  Rec rcvs, rcvd, buck;
  BeamRcv rv{};
  BeamBck bk{};
  LnElem el{};
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, KCBEAM);
    const int32_t eid = field_integer(F[1]), pid = field_integer(F[2]), ga = field_integer(F[3]), gb = field_integer(F[4]);
    // In the new layout field 5 holds either the orientation grid or the point's X, so the field's
    // type decides: "3" is grid 3, while "0.0" is a coordinate.
    int32_t go = CRD.IFLD[5] == -1 ? field_integer(F[5]) : 0;
    double xp[3];
    // With an orientation grid these values are not a point; they are replaced by that grid's
    // coordinates once it has been looked up.
    for (int i = 0; i < 3; ++i) xp[i] = F[(old ? 6 : 5) + i];
    if (go <= 0) go = 0;
    int32_t qid = field_integer(F[old ? 9 : 8]);
    const int32_t pa = field_integer(F[old ? 10 : 9]), pb = field_integer(F[old ? 11 : 10]);
    // A rejected card (input check only) keeps its row, without records.
    auto drop = [&g]() { number_records(g, 0); };
    const CardLabel who{" ERROR : BEAM element No :", eid};

    const int64_t ip = find_column(prop, PRWDS, g.NPROP, pid, psort);
    if (ip == 0) {
      element_error(g, cat(who.text(), " containts unknown PBEAM card No :", fI(pid, 8)));
      drop();
      continue;
    }
    const double* pc = prop + PRWDS * (ip - 1);
    const int32_t mid = field_integer(pc[1]);
    // The element's own QID wins; zero or blank takes the one of its property.
    if (qid == 0) qid = field_integer(pc[16]);
    const double* mc = line_material(g, who, mat, nmat, mid);
    start_line_element(el);
    BmSec& s = el.S;
    // Index 1 belongs to bending in the element x-y plane and pairs Ay with Iz; index 2 belongs to
    // the x-z plane and pairs Az with Iy.
    s.A = pc[2], s.AS1 = pc[3], s.AS2 = pc[4], s.J = pc[5], s.I2 = pc[6], s.I1 = pc[7], s.NSM = pc[17];
    if (mc) s.E = mc[MW_E1 - 1], s.G = mc[MW_G12 - 1], s.RHO = mc[MW_RHO - 1];
    // The null test must stay first: without a material, E and G are not set. Past this block mc
    // can be used unchecked.
    if (!mc || !check_line_section(g, who, s, s.AS1 != 0.0 || s.AS2 != 0.0, "Ax", "shear areas", {"Iz", "Iy", "J"}, mid, pa, pb,
                         el.PIN)) {
      drop();
      continue;
    }
    if (uf) line_uf_lines(eid, pid, mid, ga, gb);
    int32_t nod[2];
    const int32_t lab[2] = {ga, gb};
    int64_t ngo = 0;
    if (!line_grids(g, who, gid, numnp, lab, go, nod, ngo)) {
      drop();
      continue;
    }
    if (ngo > 0) xp[0] = x[ngo - 1], xp[1] = y[ngo - 1], xp[2] = z[ngo - 1];
    if (list) {
      element_list_row(cat(fX(2), fI(eid, 8), fI(pid, 8), fI(ga, 8), fI(gb, 8), fI(go, 8), fPE(xp[0], 10, 2),
                 fPE(xp[1], 10, 2), fPE(xp[2], 10, 2), fI(qid, 8)),
             cont);
      if (pa != 0 || pb != 0) element_list_row(cat(fX(18), fI(pa, 8), fI(pb, 8)), cont);
    }

    // Geometry.
    const int64_t na = nod[0], nb = nod[1];
    const double xa[3] = {x[na - 1], y[na - 1], z[na - 1]};
    const double xb[3] = {x[nb - 1], y[nb - 1], z[nb - 1]};
    double ex[3] = {xb[0] - xa[0], xb[1] - xa[1], xb[2] - xa[2]};
    // VNORM returns the length and leaves ex as the unit vector that orient and the thermal load
    // rely on.
    const double L = VNORM(ex, 3, 1);
    if (L == 0.0) {
      element_error(g, cat(who.text(), " defined by two coincidente nodes"));
      drop();
      continue;
    }
    double* eax = geo.EAX;
    double v[3] = {xp[0] - xa[0], xp[1] - xa[1], xp[2] - xa[2]};
    bool ok = orient(ex, v, eax);
    // Without a grid, a point of exactly (0, 0, 0) may mean blank fields, so the unit points on X,
    // Y and Z are tried in turn. For a beam along X starting at the origin, (1, 0, 0) is parallel
    // and fails, then (0, 1, 0) gives y = (0, 1, 0). A zero point that already orients the beam is
    // used as it stands.
    if (!ok && go == 0 && xp[0] == 0.0 && xp[1] == 0.0 && xp[2] == 0.0) {
      for (int u = 0; u < 3 && !ok; ++u) {
        double w[3] = {-xa[0], -xa[1], -xa[2]};
        w[u] += 1.0;
        ok = orient(ex, w, eax);
      }
    }
    if (!ok) {
      element_error(g, cat(" ERROR : Unregular BEAM element No :", fI(eid, 8), " orientation"));
      drop();
      continue;
    }
    double* eaxt = geo.EAXT;
    COPYR(eax, eaxt, 9);
    // The columns of eax are the element axes in basic coordinates; the transpose turns basic
    // vectors into element ones.
    TRANSQ(eaxt, 3, 3);

    TwoGridRecs tg;
    ElRecs& r = two_grid_records(g, nod, tg);

    // TB: the element axes in each grid's displacement system, per triplet;
    // only the records use it.
    double tb[36];
    if (grid_axes) {
      // Each grid has two equal 3x3 blocks, one for translations and one for rotations, hence four
      // blocks in 36 words.
      MATMUL(eaxt, t + 9 * (na - 1), tb, 3, 3, 3, 3, 3, 3);
      COPYR(tb, tb + 9, 9);
      MATMUL(eaxt, t + 9 * (nb - 1), tb + 18, 3, 3, 3, 3, 3, 3);
      COPYR(tb + 18, tb + 27, 9);
    }

    el.L = L, el.TB = grid_axes ? tb : nullptr, el.TE = nullptr;
    line_loads(g, el, fl, BEAMQLOR, gid, x, y, z, qltab, fbas, fwrk, qavg, nlc1, eid, qid, nod, geo);
    // Load for one degree. With alpha = 1.2E-5, E = 200000 and A = 100 it is 240, pulling outwards
    // along ex at both ends. It has to be in el.V2 before line_records runs.
    axial_thermal_load(mc[MW_A1 - 1] * s.E * s.A, ex, el.V2);
    line_records(el, fl, mc, r);
    if (fl.RCVS) {
      COPYR(el.SR, rv.S, 144);
      element_axes6(eax, rv.T6);
      COPYR(eaxt, rv.LAM, 9);
      COPYR(ex, rv.LAM + 9, 3);
      rv.NA = nod[0], rv.NB = nod[1], rv.EID = eid;
      // The order is fixed by the recovery record: the critical level comes before the eight
      // stress-point values, although the property table has it last.
      const double sec[21] = {L,      s.A,    s.AS1,  s.AS2,  s.J,   s.I2,  s.I1,
                              pc[18], pc[8],  pc[9],  pc[10], pc[11], pc[12], pc[13],
                              pc[14], pc[15], s.E,    mc[MW_A1 - 1], mc[MW_XT - 1], mc[MW_XC - 1], mc[MW_S - 1]};
      COPYR(sec, rv.SEC, 21);
      // fwrk must still hold this element's fixed-end forces. A uniform load of 1 over L = 1000
      // gives 500 at each end and end moments of 83333.
      build_beam_recovery(rcvs, rv, fwrk, static_cast<int>(lc));
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      build_beam_dynamic_recovery(rcvd, el.SR, s.A);
      r.RCVD = &rcvd;
    }
    if (fl.BUCK) {
      set_buckling_section(bk, el, L, pa, pb);
      // tb is filled only when grid_axes holds, so a BUCK request has to imply it.
      COPYR(tb, bk.TB, 36);
      build_beam_buckling(buck, bk);
      r.BUCK = &buck;
    }
    // Whole element mass, not divided by GRAV. With RHO = 7.85E-9, A = 100, NSM = 0.002 and L =
    // 1000 it is 2.000785.
    double dm = (s.RHO * s.A + s.NSM) * L;
    MASSCG(dm, x, y, z, nod, 2, 0);
    r.PAIRS = nod;
    r.NPAIR = 1;
    // r points to nod and to buffers that the next element refills, so the records must be handed
    // over within this pass of the loop.
    ELMSET(r);
  }
  if (uf) uf_end();
  // Comes after the loop so that the rows of dropped cards are included; a group without elements
  // returns before this point.
  write_group_element_table(g);
}

}  // namespace zek
