#include "elements/line/GEN13.h"

#include <array>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

constexpr int KPVISC = property_card(13), KCVISC = element_card(13);  // card type codes
constexpr int PRWDS = 3;                                 // PID, CE, CR per property

constexpr std::string_view PROP_TABLES = "VISC PROPERTY TABLES";

// The titles end in the same columns as the element rows, Elem at 16, Pid at 26 and CE at 59, so a
// width changed here must change in the row format too.
std::string titles(const char* g1, const char* g2) {
  return cat(fX(12), "Elem", fX(7), "Pid", fX(8), g1, fX(8), g2, fX(11), "CE", fX(11), "CR");
}

}  // namespace

void visc_matrices(const RodGeo& geo, double ce, double cr, double* cv, double* r) {
  // Local DOFs: axial end 1, twist end 1, axial end 2, twist end 2.
  const double d[16] = {ce, 0, -ce, 0, 0, cr, 0, -cr, -ce, 0, ce, 0, 0, -cr, 0, cr};
  // b is 4 x 12 by columns and maps grid DOFs to the local ones: entry 4 * j + i is row i, column
  // j. Grid 1's axis components fill row 0 under its translations and row 1 under its rotations;
  // grid 2's fill rows 2 and 3 likewise.
  double b[48] = {}, w[12], db[48];
  for (int i = 0; i < 3; ++i) {
    b[4 * i + 0] = geo.EA[i];
    b[4 * (3 + i) + 1] = geo.EA[i];
    b[4 * (6 + i) + 2] = geo.EB[i];
    b[4 * (9 + i) + 3] = geo.EB[i];
  }
  ZEROR(cv, 144);
  BTDB(d, b, cv, w, 1.0, 4, 4, 12, 4, 12);
  MATMUL(d, b, db, 4, 4, 4, 4, 4, 12);
  for (int j = 0; j < 12; ++j) {
    r[2 * j] = db[4 * j + 2];
    r[2 * j + 1] = db[4 * j + 3];
  }
}

void GEN13(int32_t*, int32_t* gid, int32_t*, double* x, double* y, double* z, double* t, int32_t* ielem, double* prop) {
  ElGen g;
  begin_group(g, 13, "VISC", "GEN13", ielem);
  const int64_t numnp = MOD.NUMNP;
  const bool list = REQ.ECHO[3] == 1;
  if (list) {
    int line = 0;
    PAGEHD(0, line);
    listing_title(18, "V I S C    E L E M E N T S");
    LSTLIN(cat(fX(18), "Number of elements          =", fI(g.NEL, 8)));
    LSTLIN("");
    LSTLIN(cat(fX(18), "Number of property cards    =", fI(g.NPROP, 8)));
  }
  read_element_grids(g, gid, x, y, z, nullptr, t);
  read_group_element_table(g);
  const auto& F = CRD.RFLD;

  // Property cards: one or two properties each.
  int64_t nvp = 0;
  if (g.NPROP > 0) {
    const bool echo = REQ.ECHO[7] == 1;
    if (echo) property_tables_heading(PROP_TABLES);
    for (int64_t p = 1; p <= g.NPROP; ++p) {
      read_element_card(g, KPVISC);
      // A property starts at field 1 or 5, and an ID of zero or below marks an empty half. Rows
      // are packed by nvp, not by card, so the search below must use nvp rather than NPROP.
      for (int at : {1, 5}) {
        if (F[at] <= 0.0) continue;
        double* c = prop + PRWDS * nvp;
        c[0] = F[at], c[1] = F[at + 1], c[2] = F[at + 2];
        ++nvp;
        if (!echo) continue;
        if (nvp > 1 && (nvp - 1) % 4 == 0) property_tables_heading(PROP_TABLES);
        LSTLIN("");
        LSTLIN("");
        LSTLIN("");
        LSTLIN(cat(fX(18), "PVISC No : ", fI(field_integer(c[0]), 8)));
        LSTLIN(cat(fX(18), std::string(18, '-')));
        LSTLIN("");
        LSTLIN(cat(fX(18), "CE   = ", fPE(c[1], 11, 4)));
        LSTLIN(cat(fX(18), "CR   = ", fPE(c[2], 11, 4)));
      }
    }
  }
  if (g.NEL <= 0) return;

  // Elements.
  find_first_row(g);
  const std::array<std::string, 5> cont = {cat(fX(31), "VISC ELEMENTS (continue)"), cat(fX(31), std::string(24, '-')),
                                           "", titles("g1", "g2"), ""};
  if (list) element_table_heading(35, "VISC ELEMENTS", titles("G1", "G2"));
  const ElSol fl = record_kinds();
  const bool psort = columns_ascend(prop, PRWDS, nvp);
  static Rec rcvd;
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, KCVISC);
    const int32_t eid = field_integer(F[1]), pid = field_integer(F[2]);
    const int32_t lab[2] = {field_integer(F[3]), field_integer(F[4])};
    auto err = [&](std::string_view what) { element_error(g, cat(" ERROR : VISC element No :", fI(eid, 8), what)); };
    // ip counts from 1, and 0 means the ID was not found.
    int64_t ip = find_column(prop, PRWDS, nvp, pid, psort);
    if (ip == 0) {
      err(cat(" containts unknown PVISC card No :", fI(pid, 8)));
      ip = nvp > 0 ? 1 : 0;  // without any property: no damping
    }
    const double ce = ip > 0 ? prop[PRWDS * (ip - 1) + 1] : 0.0;
    const double cr = ip > 0 ? prop[PRWDS * (ip - 1) + 2] : 0.0;
    if (list)
      element_list_row(cat(fX(6), fI(eid, 10), fI(pid, 10), fI(lab[0], 10), fI(lab[1], 10), fPE(ce, 13, 3), fPE(cr, 13, 3)),
             cont);
    int32_t nod[2];
    for (int k = 0; k < 2; ++k) {
      nod[k] = static_cast<int32_t>(grid_index(gid, numnp, lab[k]));
      if (nod[k] == 0) {
        err(cat(" containts unknown nodal point No :", fI(lab[k], 8)));
        // An index of 0 would read x[-1] below.
        nod[k] = grid_stand_in(k + 1, numnp);
      }
    }
    TwoGridRecs tg;
    ElRecs& r = two_grid_records(g, nod, tg);

    const int64_t n1 = nod[0], n2 = nod[1];
    const double xa[3] = {x[n1 - 1], y[n1 - 1], z[n1 - 1]};
    const double xb[3] = {x[n2 - 1], y[n2 - 1], z[n2 - 1]};
    RodGeo geo;
    if (!rod_geometry(xa, xb, t + 9 * (n1 - 1), t + 9 * (n2 - 1), geo)) err(" defined by two coincident nodes");

    // A packed symmetric 12 x 12 matrix takes 12 * 13 / 2 = 78 words. Stiffness and mass share the
    // same zeros, so nothing may write through r.K or r.M.
    double zero[78] = {}, cp[78];
    if (fl.STIF) r.K = zero;
    if (fl.RCVD || fl.DAMP) {
      double cv[144], rr[24];
      visc_matrices(geo, ce, cr, cv, rr);
      pack_symmetric(cv, 12, 12, cp);
      build_visc_dynamic_recovery(rcvd, rr);
      if (fl.RCVD) r.RCVD = &rcvd;
      if (fl.DAMP) r.D = cp;
    }
    if (fl.MASS) r.M = zero;
    r.PAIRS = nod;
    r.NPAIR = 1;
    ELMSET(r);
  }
  write_group_element_table(g);
}

}  // namespace zek
