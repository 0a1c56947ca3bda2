/*
 * Reads the property and element cards of one BAR group and turns each accepted element into a
 * record set. Grids, materials, load sets and properties are loaded first, because the element
 * cards are checked and completed against them. An element then passes through card checks,
 * geometry, end transformations, loads and records, and ELMSET takes the finished set. If the run
 * goes on after a failed check, the element is numbered with zero records and the loop moves to
 * the next card. The recovery and buckling buffers are shared by the whole group, so each pass
 * must refill what it uses.
 */
#include "elements/line/GEN11.h"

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
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/line/BEAMBAR.h"
#include "elements/line/BEAMQLOR.h"
#include "elements/line/ELMSET.h"

namespace zek {

namespace {

constexpr int KPBAR = property_card(11), KCBAR = element_card(11);
// Reals per property column: 18 are filled from the card, and the last two stay zero.
constexpr int PRWDS = 20;

constexpr std::string_view PROP_TABLES = "BAR PROPERTY TABLES";

const std::string& titles() {
  static const std::string t = cat(fX(7), "Elem", fX(6), "Pid", fX(7), "GA", fX(7), "GB", fX(7), "GO", fX(6), "Qid",
                                   fX(7), "Pa", fX(7), "Pb");
  return t;
}

// C = A B, C = A' B for 3 x 3 matrices by columns.
void mul3(const double* a, const double* b, double* c) { MATMUL(a, b, c, 3, 3, 3, 3, 3, 3); }
void tmul3(const double* a, const double* b, double* c) {
  // The transpose is made in a copy, since TRANSQ works in place and callers use a again
  // afterwards.
  double at[9];
  COPYR(a, at, 9);
  TRANSQ(at, 3, 3);
  mul3(at, b, c);
}

// [w]x, the cross-product matrix, by columns.
void skew(const double* w, double* s) {
  // Column j is w x e_j; for w = (0, 0, 30) the first column is (0, 30, 0).
  s[0] = 0.0, s[1] = w[2], s[2] = -w[1];
  s[3] = -w[2], s[4] = 0.0, s[5] = w[0];
  s[6] = w[1], s[7] = -w[0], s[8] = 0.0;
}

// The 3 x 3 block b, times f, into a (leading dimension ld) at row r0 and
// column c0 (0-based).
void blk(double* a, int ld, int r0, int c0, const double* b, double f = 1.0) {
  // Overwrites the block instead of adding to it.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) a[ld * (c0 + j) + r0 + i] = f * b[3 * j + i];
}

// Element axes x (given), z = unit(x × v), y = unit(z × x); false when one
// of the products vanishes.
bool axes(const double* x, const double* v, double* ax) {
  COPYR(x, ax, 3);
  int nz = 1, ny = 1;
  CROSS(x, v, ax + 6, nz);
  // A vanishing product means that v is parallel to x or zero, so no plane is defined.
  if (nz == -1) return false;
  CROSS(ax + 6, x, ax + 3, ny);
  return ny != -1;
}

// The end matrices of one end: grid transformation tg, basic offset w,
// element axes eax, grid-line axes gax; off 0 for end A, 6 for end B.
void endmat(const double* tg, const double* w, const double* eax, const double* gax, int off, double* te,
            double* fm, double* qm, double* h) {
  // Only the blocks that can be nonzero are written, so te, fm, qm and h must arrive zeroed. Both
  // ends share these matrices, each using its own columns from off.
  double ws[9], r[9], p[9], q[9];
  skew(w, ws);
  tmul3(eax, tg, r);  // EAX' T
  blk(te, 12, off, off, r);
  blk(te, 12, off + 3, off + 3, r);
  mul3(ws, tg, p);
  tmul3(eax, p, q);  // EAX' [w]x T
  // A grid rotation moves the offset end by rotation x w = -[w]x rotation, hence the minus sign.
  blk(te, 12, off, off + 3, q, -1.0);
  tmul3(gax, eax, r);  // GAX' EAX
  blk(fm, 12, off, off, r);
  blk(fm, 12, off + 3, off + 3, r);
  mul3(ws, eax, p);
  tmul3(gax, p, q);  // GAX' [w]x EAX
  // Moving a force from the element end to the grid adds the moment w x F. The matrix qm below
  // goes the other way with the opposite sign, which makes fm and qm inverses of each other.
  blk(fm, 12, off + 3, off, q);
  tmul3(eax, gax, r);  // EAX' GAX
  blk(qm, 12, off, off, r);
  blk(qm, 12, off + 3, off + 3, r);
  mul3(ws, gax, p);
  tmul3(eax, p, q);  // EAX' [w]x GAX
  blk(qm, 12, off + 3, off, q, -1.0);
  double et[9], ew[9];
  COPYR(eax, et, 9);
  TRANSQ(et, 3, 3);
  tmul3(eax, ws, ew);  // EAX' [w]x
  // h has only six rows, shared by both ends: forces in rows 0 to 2, moments in rows 3 to 5. Here
  // off selects just the columns.
  blk(h, 6, 0, off, et);
  blk(h, 6, 3, off + 3, et);
  blk(h, 6, 3, off, ew, -1.0);
}

}  // namespace

void GEN11(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* prop,
           double* qltab, double* fbas, double* fwrk, double* qavg, int64_t nlc1) {
  ElGen g;
  QlGeo geo;  // the element geometry that the line loads use
  begin_group(g, 11, "BAR", "GEN11", ielem);
  const int64_t numnp = MOD.NUMNP, nmat = MOD.NMAT, lc = MOD.LCASES;
  const bool list = REQ.ECHO[3] == 1;
  // The older card layout has extra fields, so later values sit further right. Every read that
  // depends on this flag must shift consistently.
  const bool old = CTL.VERSION < 7.0;
  const int32_t* grp = g.GROUP;
  if (list) {
    int line = 0;
    PAGEHD(0, line);
    const std::string in = fX(18);
    LSTLIN(cat(in, "B A R    E L E M E N T S"));
    LSTLIN(cat(in, std::string(24, '-')));
    LSTLIN("");
    LSTLIN(cat(in, "Number of elements                  =", fI(g.NEL, 8)));
    LSTLIN("");
    LSTLIN(cat(in, "Number of property cards            =", fI(g.NPROP, 8)));
    LSTLIN("");
    LSTLIN(cat(in, "Data recovery option                =", fI(grp[4], 8)));
    for (const char* o : {"=1 Internal load, beam, full output", "=2 Internal load, beam, X-Y plane",
                          "=3 Internal load, beam, X-Z plane", "=4 Internal load, element convention",
                          "=5 Stresses at defined points"})
      LSTLIN(cat(in, o));
    LSTLIN("");
    LSTLIN(cat(in, "Internal load location              =", fI(grp[5], 8)));
    LSTLIN(cat(in, "=1 Grid points  (G)"));
    LSTLIN(cat(in, "=2 Element ends (E)"));
  }
  read_element_grids(g, gid, x, y, z, nullptr, t);
  read_material_table(g, mat);
  read_line_load_sets(g, qltab, nlc1);
  read_group_element_table(g);
  // A reference to the shared card buffer, not a copy: it shows whichever card was read last.
  auto& F = CRD.RFLD;

  // Property cards.
  int count = 0;
  for_each_property_card(g, KPBAR, PROP_TABLES, [&](int64_t p, bool echo, bool uf) {
    double* c = prop + PRWDS * (p - 1);
    ZEROR(c, PRWDS);
    for (int w = 1; w <= 8; ++w) c[w - 1] = F[w];
    // Fields 9 to 16 hold the eight stress point values. The old layout skips field 9, so c[8]
    // comes from F[10], and it also skips field 18, so K1 comes from F[19].
    for (int w = 9; w <= 16; ++w) c[w - 1] = F[old ? w + 1 : w];
    c[16] = F[old ? 19 : 17];
    c[17] = F[old ? 20 : 18];
    const int32_t pid = field_integer(c[0]);
    c[0] = pid, c[1] = field_integer(c[1]), c[7] = field_integer(c[7]);
    if (echo) {
      property_card_head(++count, PROP_TABLES, "PBAR No : ", pid);
      LSTLIN(cat(fX(18), "MID                = ", fI(field_integer(c[1]), 8)));
      LSTLIN(cat(fX(18), "QID                = ", fI(field_integer(c[7]), 8)));
      static const char* const name[] = {"A                  = ", "I1                 = ", "I2                 = ",
                                         "J                  = ", "K1                 = ", "K2                 = ",
                                         "Nonstructural mass = "};
      const double val[] = {c[2], c[3], c[4], c[5], c[16], c[17], c[6]};
      for (int k = 0; k < 7; ++k) LSTLIN(cat(fX(18), name[k], fPE(val[k], 11, 4)));
    }
    if (uf) {
      const int64_t head[] = {pid, 21, 36};
      uf_integers(head);
      TXTWR(UNIT_UF, cat("BAR PHYSICAL PROPERTY TABLE :", fI(pid, 8)));
      double v[64] = {};
      v[0] = c[2], v[1] = c[3], v[2] = c[4], v[3] = c[5], v[5] = c[16], v[6] = c[17], v[9] = 3.0;
      uf_reals(v, 64);
    }
  });
  // Leaves after the property cards are read and echoed, but before uf_begin, so no uf_end is
  // owed.
  if (g.NEL <= 0) return;

  // Elements.
  find_first_row(g);
  const std::array<std::string, 4> cont = {cat(fX(31), "BAR ELEMENTS (continue)"), cat(fX(31), std::string(23, '-')),
                                           "", titles()};
  if (list) element_table_heading(36, "BAR ELEMENTS", titles());
  const bool uf = uf_requested();
  if (uf) uf_begin(71);
  const ElSol fl = record_kinds();
  // The order of the property columns is tested once here, and the result is passed to every
  // lookup below.
  const bool psort = columns_ascend(prop, PRWDS, g.NPROP);
  // Per-element buffers, zeroed once per group; the records keep their
  // capacity from element to element.
  Rec rcvs, rcvd, buck;
  BarRcv rv{};
  BarBck bk{};
  LnElem el{};
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, KCBAR);
    const int32_t eid = field_integer(F[1]), pid = field_integer(F[2]), ga = field_integer(F[3]), gb = field_integer(F[4]);
    // Field 5 is either the orientation grid or the first vector component, and IFLD[5] tells
    // which. An integer 55 gives go = 55 and a zero first component; a zero or negative grid
    // number falls back to the vector.
    int32_t go = CRD.IFLD[5] == -1 ? field_integer(F[5]) : 0;
    if (go < 0) go = 0;
    const double vc[3] = {go > 0 ? 0.0 : F[5], F[6], F[7]};
    int32_t qid = field_integer(F[8]);
    const int32_t pa = field_integer(F[old ? 10 : 9]), pb = field_integer(F[old ? 11 : 10]);
    // First of six consecutive offset fields, three for end A and then three for end B.
    const int wf = old ? 12 : 11;
    const double wa0[3] = {F[wf], F[wf + 1], F[wf + 2]}, wb0[3] = {F[wf + 3], F[wf + 4], F[wf + 5]};
    // A rejected card (input check only) keeps its row, without records.
    auto bad = [&](const std::string& msg) {
      element_error(g, msg);
      number_records(g, 0);
    };
    const CardLabel who{" ERROR : BAR element No :", eid};

    const int64_t ip = find_column(prop, PRWDS, g.NPROP, pid, psort);
    if (ip == 0) {
      bad(cat(who.text(), " containts unknown PBAR card No :", fI(pid, 8)));
      continue;
    }
    const double* pc = prop + PRWDS * (ip - 1);
    const int32_t mid = field_integer(pc[1]);
    // The load set on the element card takes precedence; the one on the property card is only the
    // default.
    if (qid == 0) qid = field_integer(pc[7]);
    const double* mc = line_material(g, who, mat, nmat, mid);
    start_line_element(el);
    BmSec& s = el.S;
    s.A = pc[2], s.I1 = pc[3], s.I2 = pc[4], s.J = pc[5], s.NSM = pc[6];
    // Shear factors become shear areas: K1 = 0.8 with A = 100 gives AS1 = 80. A blank factor gives
    // a zero area.
    s.AS1 = pc[16] * s.A, s.AS2 = pc[17] * s.A;
    if (mc) s.E = mc[MW_E1 - 1], s.G = mc[MW_G12 - 1], s.RHO = mc[MW_RHO - 1];
    // The null test must come first, because E, G and RHO are set only when a material was found.
    // These helpers issue their own messages, so bad() is not used here.
    if (!mc ||
        !check_line_section(g, who, s, pc[16] != 0.0 || pc[17] != 0.0, "A", "shear factors", {"I1", "I2", "J"}, mid, pa, pb,
                el.PIN)) {
      number_records(g, 0);
      continue;
    }
    if (uf) line_uf_lines(eid, pid, mid, ga, gb);
    int32_t nod[2];
    const int32_t lab[2] = {ga, gb};
    int64_t ngo = 0;
    if (!line_grids(g, who, gid, numnp, lab, go, nod, ngo)) {
      number_records(g, 0);
      continue;
    }
    if (list)
      element_list_row(cat(fX(2), fX(1), fI(eid, 8), fX(1), fI(pid, 8), fX(1), fI(ga, 8), fX(1), fI(gb, 8), fX(1), fI(go, 8),
                 fX(1), fI(qid, 8), fX(1), fI(pa, 8), fX(1), fI(pb, 8)),
             cont);

    // Geometry: offsets, end points, element and grid-line axes.
    const int64_t na = nod[0], nb = nod[1];
    const double* ta = t + 9 * (na - 1);
    const double* tb = t + 9 * (nb - 1);
    const double ga3[3] = {x[na - 1], y[na - 1], z[na - 1]};
    const double gb3[3] = {x[nb - 1], y[nb - 1], z[nb - 1]};
    QlGeo& q = geo;
    // Offsets are given in the displacement system of their own grid and are turned to basic axes
    // here. If x' of grid B points along Z, the offset (40, 0, 0) becomes (0, 0, 40).
    MATVEC(ta, wa0, q.WA, 3, 3);
    MATVEC(tb, wb0, q.WB, 3, 3);
    for (int i = 0; i < 3; ++i) {
      q.XA[i] = ga3[i] + q.WA[i];
      q.XB[i] = gb3[i] + q.WB[i];
    }
    // The messages are made only for an element that needs one.
    auto unreg = [&] { return cat(" ERROR : Unregular BAR element No :", fI(eid, 8), " orientation."); };
    auto coinc = [&] { return cat(who.text(), " is defined by two coincident nodes."); };
    double ex[3] = {q.XB[0] - q.XA[0], q.XB[1] - q.XA[1], q.XB[2] - q.XA[2]};
    // VNORM also scales ex to unit length in place; the axes and the thermal load rely on that.
    const double L = VNORM(ex, 3, 1);
    if (L == 0.0) {
      bad(coinc());
      continue;
    }
    double v[3];
    if (ngo > 0) {
      // The vector starts at grid A itself, not at its offset end. Without an orientation grid, it
      // is taken in the displacement system of grid A.
      v[0] = x[ngo - 1] - ga3[0], v[1] = y[ngo - 1] - ga3[1], v[2] = z[ngo - 1] - ga3[2];
    } else {
      MATVEC(ta, vc, v, 3, 3);
    }
    if (VNORM(v, 3, 1) == 0.0 || !axes(ex, v, q.EAX)) {
      bad(unreg());
      continue;
    }
    double gx[3] = {gb3[0] - ga3[0], gb3[1] - ga3[1], gb3[2] - ga3[2]};
    const double Lg = VNORM(gx, 3, 1);
    // Separate test from L: offsets can hold the ends apart while the grids coincide, and then
    // there is no grid line to build axes on.
    if (Lg == 0.0) {
      bad(coinc());
      continue;
    }
    double gax[9];
    if (!axes(gx, v, gax)) {
      bad(unreg());
      continue;
    }
    const double* eax = q.EAX;

    TwoGridRecs tg;
    ElRecs& r = two_grid_records(g, nod, tg);

    // End transformations.
    double te[144] = {};
    ZEROR(rv.F, 144);
    ZEROR(rv.Q, 144);
    ZEROR(rv.H, 72);
    endmat(ta, q.WA, eax, gax, 0, te, rv.F, rv.Q, rv.H);
    endmat(tb, q.WB, eax, gax, 6, te, rv.F, rv.Q, rv.H);

    // el holds only the address of te, which is local to this pass, so TE has to be set again for
    // every element.
    el.L = L, el.TB = nullptr, el.TE = te;
    // Must run before build_bar_recovery, which stores the grid loads left in fwrk.
    line_loads(g, el, fl, BARQLOR, gid, x, y, z, qltab, fbas, fwrk, qavg, nlc1, eid, qid, nod, geo);

    // Thermal load per degree: the end forces carried to the grids.
    double* v2 = el.V2;
    axial_thermal_load(mc[MW_A1 - 1] * s.E * s.A, ex, v2);
    // Zero keeps the true length of the product, since these are moments w x F and not directions.
    // With w = (0, 0, 30) and force (Fx, Fy, 0) the moment is (-30 Fy, 30 Fx, 0).
    int norm = 0;
    CROSS(q.WA, v2, v2 + 3, norm);
    CROSS(q.WB, v2 + 6, v2 + 9, norm);
    line_records(el, fl, mc, r);
    if (fl.RCVS) {
      COPYR(el.SR, rv.S, 144);
      element_axes6(eax, rv.T6);
      rv.NA = nod[0], rv.NB = nod[1], rv.EID = eid;
      // The order is fixed by the recovery record: I2 comes before I1, and Lg is the length
      // between the grids while L runs between the offset ends.
      const double sec[18] = {L,      Lg,     s.A,    s.AS1,  s.AS2,  s.J,    s.I2, s.I1,          pc[8],
                              pc[9], pc[10], pc[11], pc[12], pc[13], pc[14], pc[15], s.E, mc[MW_A1 - 1]};
      COPYR(sec, rv.SEC, 18);
      build_bar_recovery(rcvs, rv, fwrk, static_cast<int>(lc));
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      build_beam_dynamic_recovery(rcvd, el.SR, s.A);
      r.RCVD = &rcvd;
    }
    if (fl.BUCK) {
      set_buckling_section(bk, el, L, pa, pb);
      COPYR(te, bk.TE, 144);
      build_bar_buckling(buck, bk);
      r.BUCK = &buck;
    }
    // The mass summary sees the flexible part at the offset end points.
    double dm = (s.RHO * s.A + s.NSM) * L;
    const double px[2] = {q.XA[0], q.XB[0]}, py[2] = {q.XA[1], q.XB[1]}, pz[2] = {q.XA[2], q.XB[2]};
    // Indices into the two-point arrays px, py and pz, not grid numbers.
    const int32_t two[2] = {1, 2};
    MASSCG(dm, px, py, pz, two, 2, 0);
    r.PAIRS = nod;
    r.NPAIR = 1;
    // Comes last, because r points to nod and to the shared buffers, which must be complete by now
    // and are reused by the next element.
    ELMSET(r);
  }
  if (uf) uf_end();
  // Written once after the loop, when accepted and rejected elements alike have their rows.
  write_group_element_table(g);
}

}  // namespace zek
