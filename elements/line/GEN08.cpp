/*
 * Turns the "CMASS" cards of one group into element records, a listing, universal-file datasets
 * and mass-summary sums. GEN08 first loads the grid and system arrays, then for each card finds
 * the grid, brings the offset and the inertia to basic axes, and has the 6 x 6 matrix built and
 * turned into the grid's displacement system. A card with an unknown grid or system leaves this
 * path early and gets no records. Element and grid numbers wait on the scratch unit during that
 * pass, because the second dataset is written only after the first is closed.
 */
#include "elements/line/GEN08.h"

#include <array>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/CORTRA.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/ELMREC.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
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

namespace zek {

namespace {

constexpr int KCMASS = element_card(8);  // card type code

const std::string& titles() {
  static const std::string t = cat(fX(7), "Elem", fX(5), "Node", fX(6), "Cid", fX(8), "Mass", fX(3), "X/I11/I31", fX(3),
                                   "Y/I21/I32", fX(3), "Z/I22/I33");
  return t;
}

// The grid and system arrays of record 1 of ZEK003.BIN; the displacement
// system labels are read and dropped.
void grids(const ElGen& g, const GrdRec& r) {
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  const bool ok = read_grid_record(UNIT_GRIDS, r, MOD.NUMNP, MOD.NCORDS);
  // The unit is closed before the result is tested, so a failed read does not leave it open.
  UCLOSE(UNIT_GRIDS);
  if (!ok) EXSTOP(g.MODULE);
}

}  // namespace

// The card gives I11, I21, I22, I31, I32, I33, so even without tc the values change places: the
// card's third value becomes Iyy. The products change sign going in, because only the tensor with
// negative products transforms as TC A TC', and change back coming out.
void cmass_inertia(const double* card, const double* tc, double* inr) {
  // The tensor with its products negative off the diagonal.
  const double i11 = card[0], i21 = card[1], i22 = card[2], i31 = card[3], i32 = card[4], i33 = card[5];
  double a[9] = {i11, -i21, -i31, -i21, i22, -i32, -i31, -i32, i33};
  if (tc) {
    // Basic tensor TC A TC'.
    double b[9], c[9];
    MATMUL(tc, a, b, 3, 3, 3, 3, 3, 3);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Entry (i, j) of B TC': the second factor is read along row j of tc, which gives the
        // transpose without forming it.
        double s = 0.0;
        for (int k = 0; k < 3; ++k) s += b[3 * k + i] * tc[3 * k + j];
        c[3 * j + i] = s;
      }
    COPYR(c, a, 9);
  }
  inr[0] = a[0], inr[1] = a[4], inr[2] = a[8];
  inr[3] = -a[3], inr[4] = -a[6], inr[5] = -a[7];
}

// The matrix is built in basic axes and then turned. With m = 4 and an offset of 3 along x, the
// diagonal gets 4 * 9 = 36 about y and about z, and nothing about x.
void cmass_matrix(const ConMass& c, const double* tg, double grav, double* m) {
  double m1[36] = {};
  auto at = [&m1](int i, int j) -> double& { return m1[6 * (j - 1) + (i - 1)]; };
  at(1, 1) = at(2, 2) = at(3, 3) = c.M;
  const double dx = c.D[0], dy = c.D[1], dz = c.D[2], mm = c.M;
  // Inertia about the grid: the centre's own plus that of the mass at the
  // offset (parallel axes); translations and rotations stay uncoupled.
  at(4, 4) = c.I[0] + mm * (dy * dy + dz * dz);
  at(5, 5) = c.I[1] + mm * (dx * dx + dz * dz);
  at(6, 6) = c.I[2] + mm * (dx * dx + dy * dy);
  at(4, 5) = at(5, 4) = -c.I[3] - mm * dx * dy;
  at(4, 6) = at(6, 4) = -c.I[4] - mm * dx * dz;
  at(5, 6) = at(6, 5) = -c.I[5] - mm * dy * dz;
  double tb[18], w[6];
  // The same 3x3 matrix serves twice, once for the translations and once for the rotations.
  COPYR(tg, tb, 9);
  COPYR(tg, tb + 9, 9);
  TRMAT2(m1, tb, m, w, 6, 6, 6);
  for (int k = 0; k < 36; ++k) m[k] /= grav;
}

void GEN08(int32_t*, int32_t* gid, int32_t*, double* x, double* y, double* z, double* t, int32_t* cid, int32_t* ctype,
           double* tc, double* origin, int32_t* ielem) {
  ElGen g;
  begin_group(g, 8, "CMASS", "GEN08", ielem);
  const int64_t numnp = MOD.NUMNP, ncords = MOD.NCORDS;
  const bool list = REQ.ECHO[3] == 1;
  if (list) {
    int line = 0;
    PAGEHD(0, line);
    listing_title(18, "C O N M A S S    E L E M E N T S");
    LSTLIN(cat(fX(18), "Number of elements               =", fI(g.NEL, 8)));
  }
  grids(g, GrdRec{gid, x, y, z, nullptr, t, cid, ctype, tc, origin});
  read_group_element_table(g);
  if (g.NEL <= 0) return;
  find_first_row(g);
  const std::array<std::string, 4> cont = {cat(fX(26), "CMASS ELEMENTS (continue)"), cat(fX(26), std::string(24, '-')),
                                           "", titles()};
  if (list) element_table_heading(33, "CMASS ELEMENTS", titles());
  const bool uf = uf_requested();
  if (uf) {
    uf_begin(731);
    UREWIND(UNIT_SCRATCH);
  }
  const ElSol fl = record_kinds();
  const bool old = CTL.VERSION < 7.0;
  const auto& F = CRD.RFLD;
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, KCMASS);
    const int32_t eid = field_integer(F[1]), glab = field_integer(F[2]), cs = field_integer(F[3]);
    const double m = F[4], off[3] = {F[5], F[6], F[7]};
    // Before version 7.0 the inertia follows the offset directly; from 7.0 on field 8 is skipped
    // and I11 is field 9.
    const int i0 = old ? 8 : 9;
    const double inr[6] = {F[i0], F[i0 + 1], F[i0 + 2], F[i0 + 3], F[i0 + 4], F[i0 + 5]};
    if (list) {
      element_list_row(cat(fX(2), fI(eid, 9), fI(glab, 9), fI(cs, 9), fPE(m, 12, 3), fPE(off[0], 12, 3), fPE(off[1], 12, 3),
                 fPE(off[2], 12, 3)),
             cont);
      LSTLIN(cat(fX(41), fPE(inr[0], 12, 3), fPE(inr[1], 12, 3), fPE(inr[2], 12, 3)));
      LSTLIN(cat(fX(41), fPE(inr[3], 12, 3), fPE(inr[4], 12, 3), fPE(inr[5], 12, 3)));
    }
    if (uf) {
      // Written before the checks below, so the scratch unit holds one record for each of the NEL
      // elements, rejected ones included. The second dataset relies on that count.
      SEQWR(UNIT_SCRATCH, Rec().i(eid).i(glab));
      const int64_t head[] = {eid, 161, 16};
      uf_integers(head);
      TXTWR(UNIT_UF, cat("CMASS PHYSICAL PROPERTY TABLE :", fI(eid, 8)));
      // The mass, the system number, a zero and the offset fill v[0] to v[5], the inertia v[6] to
      // v[11]; the other 49 values stay zero.
      double v[61] = {m, static_cast<double>(cs), 0.0, off[0], off[1], off[2]};
      for (int k = 0; k < 6; ++k) v[6 + k] = inr[k];
      uf_reals(v, 61);
    }
    // A call must be followed by continue, since the lambda cannot leave the loop itself.
    auto reject = [&](std::string_view what, int32_t label) {
      element_error(g, cat(" ERROR : CMASS element No :", fI(eid, 8), what, fI(label, 8)));
      // Input check: the element keeps its row, with no records.
      number_records(g, 0);
    };
    const int64_t ig = grid_index(gid, numnp, glab);
    if (ig == 0) {
      reject(" is conencted to unknown nodal point No :", glab);
      continue;
    }
    const double xg[3] = {x[ig - 1], y[ig - 1], z[ig - 1]};
    ConMass c;
    c.M = m;
    const double* tcs = nullptr;
    // System 0 gives the offset itself in basic axes. A negative number gives the basic position
    // of the centre, so the grid's position is subtracted: a centre at (3, 2, 3) with the grid at
    // (1, 2, 3) leaves (2, 0, 0). In both cases tcs stays null and the inertia is taken as basic.
    if (cs == 0) {
      for (int k = 0; k < 3; ++k) c.D[k] = off[k];
    } else if (cs < 0) {
      for (int k = 0; k < 3; ++k) c.D[k] = off[k] - xg[k];
    } else {
      int64_t ic = 0;
      for (int64_t k = 1; k <= ncords && ic == 0; ++k)
        if (cid[k - 1] == cs) ic = k;
      if (ic == 0) {
        reject(" containts unknown coordinate system No :", cs);
        continue;
      }
      tcs = tc + 9 * (ic - 1);
      const double* o = origin + 3 * (ic - 1);
      // The point is turned to basic in place, and taking off the origin leaves the vector from
      // the system origin to it. That vector is the offset from the grid; the grid's own position
      // does not enter.
      double p[3] = {off[0], off[1], off[2]};
      CORTRA(o, tcs, p, ctype[ic - 1]);
      for (int k = 0; k < 3; ++k) c.D[k] = p[k] - o[k];
    }
    cmass_inertia(inr, tcs, c.I);
    double mg[36];
    cmass_matrix(c, t + 9 * (ig - 1), CTL.GRAV, mg);

    const int32_t nod = static_cast<int32_t>(ig);
    int32_t list1[6], list2[6], dofmap[12];
    element_dof_lists(1, &nod, 6, list1, list2, dofmap);
    ElRecs r;
    // Rejected elements took no number, so the records run on without a gap.
    r.IREC = number_records(g);
    r.N = 6;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    double cg[3] = {xg[0] + c.D[0], xg[1] + c.D[1], xg[2] + c.D[2]};
    double dm = m;
    const int32_t one = 1;
    // The summary gets the card's mass, not divided by GRAV, at the basic position of the centre.
    // The inertia about the centre is added separately.
    MASSCG(dm, &cg[0], &cg[1], &cg[2], &one, 1, 0);
    add_inertia(c.I);

    // The element has only mass, yet stiffness and damping records of zeros are written where the
    // solution asks for those kinds.
    double zero[21] = {}, mp[21];
    pack_symmetric(mg, 6, 6, mp);
    if (fl.STIF) r.K = zero;
    if (fl.MASS) r.M = mp;
    if (fl.DAMP) r.D = zero;
    ELMSET(r);
  }
  if (uf) {
    uf_end();
    UREWIND(UNIT_SCRATCH);
    uf_begin(71);
    RecIn in;
    // Second pass, in card order, with the grid's label as read rather than its index.
    for (int64_t e = 1; e <= g.NEL; ++e) {
      if (!SEQRD(UNIT_SCRATCH, in)) EXSTOP(g.MODULE);
      const int64_t eid = in.i(), glab = in.i();
      const int64_t l1[] = {eid, 33, 161, eid, eid, 9, 1};
      const int64_t l2[] = {glab};
      uf_integers(l1);
      uf_integers(l2);
    }
    uf_end();
  }
  write_group_element_table(g);
}

}  // namespace zek
