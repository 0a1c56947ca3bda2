/*
 * Turns the CMEMB cards of one group into numbered element records, one card per pass of the loop
 * in GEN03. Each pass settles thickness and orientation from the card and its property, resolves
 * the grids, then lets MEMAXES, MEMMAT and MEMSTF build up the shared work area w. The listing,
 * mass sums, pressure loads and the record fields are taken from w and handed to ELMSET at the end
 * of the pass. Material directions wait on a scratch unit until dataset 71 is closed, because they
 * go into a dataset of their own.
 */
#include "elements/line/GEN03.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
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
#include "elements/line/MEMSTF.h"
#include "elements/line/QPRLOD.h"

namespace zek {

namespace {

constexpr int UMDIR = UNIT_SCRATCH;  // material directions, copied to dataset 748

std::string hl(std::string_view text) { return cat(fX(18), pad(text, 40)); }
std::string hl(std::string_view text, int64_t v) { return cat(fX(18), pad(text, 40), fI(v, 8)); }

void header(const ElGen& g) {
  int line = 0;
  PAGEHD(0, line);
  const int32_t* w = g.GROUP;
  LSTLIN(hl("M E M B    E L E M E N T S"));
  LSTLIN(hl(std::string(26, '-')));
  LSTLIN("");
  LSTLIN(hl("Number of elements                     =", g.NEL));
  LSTLIN("");
  LSTLIN(hl("Stress type option                     =", w[4]));
  for (const char* t : {"=1  Sigx,Sigy,Taxy,Vmis/Tsai", "=2  Smax,Smin,Tmax,Vmis/Tsai", "=3  Epsx,Epsy,Epsxy,M.S.",
                        "=4  Emax,Emin,Exymax,M.S.", "=5  Nx,Ny,Nxy,Vmis", "=6  Nmax,Nmin,Nxymax,Vmis"})
    LSTLIN(hl(t));
  LSTLIN("");
  LSTLIN(hl("Internal forces orientation            =", w[5]));
  for (const char* t : {"=1 Element  system (XY)", "=2 Element  system (XY)  - isotropic",
                        "   Material system (1-2) - ortotropic", "   Referent system (0-90)- multilayered"})
    LSTLIN(hl(t));
  LSTLIN("");
  LSTLIN(hl("Stress location option                 =", w[6]));
  for (const char* t : {"=1 center", "=2 middle of the edges", "=3 center + middle of the edges", "=4 nodes"})
    LSTLIN(hl(t));
  LSTLIN("");
  LSTLIN(hl("Incopatible modes                      =", w[7]));
  for (const char* t : {"=1 yes", "=2 no"}) LSTLIN(hl(t));
}

// Built once and shared by the first page heading and the continuation heading, so both keep the
// same column layout.
const std::string& columns() {
  static const std::string c = cat(fX(7), "Elem", fX(6), "Pid", fX(4), "G1/G5", fX(4), "G2/G6", fX(4), "G3/G7",
                                   fX(4), "G4/G8", fX(6), "Mid", fX(4), "Thickness");
  return c;
}

std::string cmembElem(int32_t eid) { return cat(" ERROR : CMEMB element No :", fI(eid, 8)); }

}  // namespace

void GEN03(const ShellTabs& a) {
  ElGen g;
  begin_group(g, 3, "MEMB", "GEN03", a.IELEM);
  // An empty group leaves before anything is printed or any dataset is begun.
  if (g.NEL <= 0) return;
  const int incop = g.GROUP[7];
  const bool list = REQ.ECHO[3] == 1;
  if (list) header(g);
  read_plane_model(g, a);
  find_first_row(g);
  // Heading lines given to element_list_row with every row, for use when the list runs on to
  // another page.
  const std::array<std::string, 5> cont = {cat(fX(28), "MEMB ELEMENTS (continue)"), cat(fX(28), std::string(24, '-')),
                                           "", columns(), ""};
  if (list) {
    int line = 0;
    PAGEHD(0, line);
    LSTLIN(cat(fX(35), "MEMB ELEMENTS"));
    LSTLIN(cat(fX(35), std::string(13, '-')));
    LSTLIN("");
    LSTLIN(columns());
    LSTLIN("");
  }
  const bool uf = uf_requested();
  int64_t nmdir = 0;
  if (uf) {
    uf_begin(71);
    if (UISOPEN(UMDIR)) UREWIND(UMDIR);
  }
  const ElSol fl = record_kinds();
  const int sol = CTL.SOL;
  const int64_t numnp = MOD.NUMNP;
  const bool psort = columns_ascend(a.PLNPROP, PLNWDS, MOD.NPSHEL);
  MemWork& w = MEMWRK();
  // These static buffers are reused by every element, and r only points at them, so ELMSET must
  // run before the next pass overwrites them.
  static MembRcv rv;
  static double kp[packed_size(24)], mp[packed_size(24)], dp[packed_size(24)];
  Rec rcvs, rcvd;
  const auto& F = CRD.RFLD;
  const auto& K = CRD.IFLD;

  std::vector<int32_t> gradient_sets;
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, element_card(3));
    const int32_t eid = field_integer(F[1]), pid = field_integer(F[2]);
    for (int k = 0; k < 8; ++k) w.GLAB[k] = field_integer(F[3 + k]);
    w.GLAB[8] = 0;
    // A zero thickness means "not given": a plane property then supplies its own value.
    double th = F[11];
    int32_t qid = field_integer(F[12]);
    double orient = F[15];
    // The type of the field decides its meaning: an integer is a coordinate system id, a real is
    // an angle in degrees, and anything else leaves the choice to the property.
    int ormode = K[15] == FINT ? 1 : K[15] == FREAL ? 2 : 0;
    int32_t mid1 = 0, mid2 = 0;
    double bf12 = 1.0, nsm = 0.0, rho = 0.0, ge = 0.0, tref = 0.0;
    int64_t lamidx = 0;

    // Plane properties are searched first, so a PSHELL wins over a LAYERS card with the same id.
    if (const int64_t ip = find_column(a.PLNPROP, PLNWDS, MOD.NPSHEL, pid, psort); ip > 0) {
      const double* pc = a.PLNPROP + PLNWDS * (ip - 1);
      auto pw = [pc](int word) { return pc[word - 1]; };
      mid1 = field_integer(pw(PP_MID1));
      if (th == 0.0) th = pw(PP_T);
      mid2 = field_integer(pw(PP_MID2));
      bf12 = pw(PP_BEND);
      nsm = pw(PP_NSM);
      // Property orientation counts only when the card gave none. A zero there leaves ormode at 0,
      // which ends up below as an angle of zero.
      if (ormode == 0) {
        orient = pw(PP_MCID);
        if (orient != 0.0) ormode = 1;
      }
      if (qid == 0) qid = field_integer(pw(PP_QID));
    } else if (const int64_t il = laminate_position(a.LAMI, pid); il > 0) {
      const double* lr = a.LAMR + LPRWDS * (il - 1);
      lamidx = il;
      // Unlike the plane property, a laminate replaces the card's thickness unconditionally: a
      // card value of 0.3 on a 0.25 laminate gives 0.25.
      th = lr[LP_H - 1];
      rho = lr[LP_RHO - 1], ge = lr[LP_GE - 1], tref = lr[LP_TREF - 1];
      if (ormode == 0) {
        orient = lr[LP_OPT1 - 1];
        if (orient != 0.0) ormode = 1;
      }
      if (qid == 0) qid = field_integer(lr[LP_OPT2 - 1]);
    } else {
      element_error(g, cat(cmembElem(eid), " refers to unknown PSHELL/LAYERS card No :", fI(pid, 8)));
    }
    int32_t mcid = 0;
    double theta = 0.0;
    if (ormode == 1) {
      mcid = field_integer(orient);
    } else {
      ormode = 2;
      // Degrees become radians here: 90 gives pi/2.
      theta = orient * (std::numbers::pi / 2.0) / 90.0;
    }

    // Grids: the corners must all be given, so that the element has a
    // shape; an input check passes over a card without them.
    int nn = 0;
    for (int k = 0; k < 9; ++k) {
      w.GIDX[k] = 0;
      if (w.GLAB[k] <= 0) continue;
      ++nn;
      const int64_t ix = grid_index(a.GID, numnp, w.GLAB[k]);
      if (ix == 0) {
        element_error(g, cat(" ERROR : CMEMB element No:", fI(eid, 8), " refers to unknown nodal point No:",
                     fI(w.GLAB[k], 8)));
        w.GIDX[k] = grid_stand_in(k + 1, numnp);
      } else {
        w.GIDX[k] = static_cast<int32_t>(ix);
      }
    }
    // Three filled slots make a triangle, more make a quadrilateral. Slots 1, 2, 4 and 5 filled
    // with 3 empty give nn = 4, so four corners are demanded and the card is rejected.
    const int ncorner = nn == 3 ? 3 : 4;
    bool shaped = nn >= 3;
    for (int k = 0; k < ncorner && shaped; ++k) shaped = w.GLAB[k] > 0;
    if (!shaped) {
      element_error(g, cat(cmembElem(eid), " has fewer than 3 grids or an empty corner slot"));
      number_records(g, 0);  // an input check only: the row stays, without records
      continue;
    }
    w.NN = nn;
    // Closes gaps left by absent mid-side grids while SLOT keeps the 1-based card position. With
    // slots 1-4 and 6 filled, the fifth entry of NODE is the grid of slot 6 and SLOT[4] is 6.
    for (int k = 0, j = 0; k < 8; ++k)
      if (w.GIDX[k] > 0) w.NODE[j] = w.GIDX[k], w.SLOT[j] = k + 1, ++j;

    int32_t list1[24], list2[24], dofmap[48];
    const int n = element_dof_lists(nn, w.NODE, 3, list1, list2, dofmap);
    ElRecs r;
    r.IREC = number_records(g);
    r.N = n;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    MEMAXES(w, a.X, a.Y, a.Z, a.TG, nn);
    int64_t matidx = 0;
    int matkind = 0;
    MEMMAT(w, a.CID, a.TC, a.MAT, a.LAMZ, a.LAMD, eid, th, mid1, mid2, bf12, rho, ge, matidx, tref, mcid, lamidx,
           ormode, theta, matkind, g.NERR);
    double area = 0.0;
    // MEMSTF receives neither coordinates nor a material matrix as arguments; it depends on what
    // the two calls above left in w, so the order must stay.
    MEMSTF(w, rho, nsm, CTL.GRAV, th, area, nn, eid, incop, sol, MOD.NINERT, g.NERR);
    const double vol = area * th;

    if (list) {
      std::string row = fX(2);
      for (int32_t v : {eid, pid, w.GLAB[0], w.GLAB[1], w.GLAB[2]}) row += fI(v, 9);
      row += nn == 3 ? fX(9) : fI(w.GLAB[3], 9);
      element_list_row(cat(row, fI(mid1, 9), fPE(th, 13, 3)), cont);
      if (nn > 4) {
        std::string r2 = fX(20);
        for (int k = 4; k < nn; ++k) r2 += fI(w.GLAB[k], 9);
        LSTLIN(r2);
      }
    }
    // Structural plus non-structural mass: rho 2, thickness 0.1, nsm 0 and area 1 give 0.2.
    double dm = (rho * th + nsm) * area;
    MASSCG(dm, a.X, a.Y, a.Z, w.NODE, nn, 0);
    if (uf) {
      // Elements with 5 to 7 grids are exported as four-node quadrilaterals, by their corners
      // alone.
      const int desc = nn == 3 ? 91 : nn == 8 ? 95 : 94;
      if (nn == 3) {
        const int64_t l1[] = {eid, 2, 91, pid, mid1, 2, 3}, l2[] = {w.GLAB[0], w.GLAB[1], w.GLAB[2]};
        uf_integers(l1), uf_integers(l2);
      } else if (nn == 8) {
        const int64_t l1[] = {eid, 6, 95, pid, mid1, 2, 8};
        // Corners and mid-sides alternate around the edge here (1, 5, 2, 6, 3, 7, 4, 8), whereas
        // the card lists the corners first.
        const int64_t l2[] = {w.GLAB[0], w.GLAB[4], w.GLAB[1], w.GLAB[5], w.GLAB[2], w.GLAB[6], w.GLAB[3], w.GLAB[7]};
        uf_integers(l1), uf_integers(l2);
      } else {
        const int64_t l1[] = {eid, 5, 94, pid, mid1, 2, 4}, l2[] = {w.GLAB[0], w.GLAB[1], w.GLAB[2], w.GLAB[3]};
        uf_integers(l1), uf_integers(l2);
      }
      if (matkind >= 2 && UISOPEN(UMDIR)) {
        Rec m;
        m.i(eid).i(desc).R(w.MATX, 3);
        SEQWR(UMDIR, m);
        ++nmdir;
      }
    }
    if (qid > 0) {
      // The next progress line starts a line of its own below the warning.
      if (QPRGRW(a.QPRS, a.LCP1, qid, gradient_sets)) g.NERR = std::max(g.NERR, 1);
      int32_t ix[9];
      COPYI(w.GIDX, ix, 9);
      double cc[4], bb[4];
      COPYR(w.EDGC, cc, 4);
      COPYR(w.EDGB, bb, 4);
      QPRLOD(a.GID, a.X, a.Y, a.Z, a.CD, a.TG, a.CID, a.CTYPE, a.TC, a.ORIGIN, a.QPRS, a.DQPRS, a.QLW, a.QLV, ix, cc,
             bb, w.EAXES, area, eid, static_cast<int32_t>(g.ROW), ncorner, qid, 0, 0, a.LCP1, g.NERR);
    }

    // Unit-pressure and thermal load vectors in basic components.
    double v1[24] = {}, v2[24] = {};
    // A triangle of area 1 puts 1/3 on each corner, a quadrilateral of area 2 puts 0.5. Mid-side
    // grids get nothing.
    const double share = nn == 3 ? area / 3.0 : area * 0.25;
    for (int k = 0; k < nn; ++k) {
      double vp[3] = {0.0, 0.0, k < ncorner ? share : 0.0};
      MATVEC(w.EAXEST, vp, v1 + 3 * k, 3, 3);
      MATVEC(w.EAXEST, w.VTHM + 3 * k, v2 + 3 * k, 3, 3);
    }
    if (fl.STIF) {
      pack_symmetric(w.KGRD, 27, n, kp);
      r.K = kp;
      r.V1 = v1;
      r.S1 = th;
      r.V2 = v2;
      r.S2 = tref;
    }
    if (fl.RCVS) {
      // Rows are packed with a stride of 3 * n, so the second row starts at 9 for a triangle and
      // at 24 for eight grids. A reader needs NN to find them.
      for (int ip = 0; ip < 9; ++ip) COPYR(w.BGRID[ip], rv.BGRID + 3 * n * ip, 3 * n);
      COPYR(w.S6A, rv.S6A, 36);
      COPYR(w.S6B, rv.S6B, 36);
      COPYR(w.D6, rv.D6, 36);
      COPYR(w.ROT0, rv.ROT, 4);
      COPYR(w.MROT, rv.ROT + 4, 4);
      COPYI(w.GLAB, rv.GLAB, 9);
      COPYR(w.ALPHA6, rv.ALPHA6, 6);
      rv.NN = nn, rv.EID = eid, rv.MATIDX = static_cast<int32_t>(matidx);
      rv.LAMIDX = static_cast<int32_t>(lamidx), rv.MATKIND = matkind, rv.T = th, rv.VOL = vol;
      RCV03B(rcvs, rv);
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      // Takes the leading 3 x 3 block out of the 6 x 6 matrix stored with a stride of 6: i = 1, j
      // = 2 moves D6[13] to dmem[7].
      double dmem[9];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) dmem[3 * j + i] = w.D6[6 * j + i];
      RCD03B(rcvd, n, w.BGRID[0], dmem, th);
      r.RCVD = &rcvd;
    }
    if (fl.MASS) {
      pack_symmetric(w.MGRD, 27, n, mp);
      r.M = mp;
    }
    if (fl.DAMP) {
      // Damping is the packed stiffness scaled by ge, so the stiffness step has to come before
      // this one.
      for (int i = 0; i < packed_size(n); ++i) dp[i] = ge * kp[i];
      r.D = dp;
    }
    // Eight grids form at most 28 distinct pairs, hence 56 integers; a triangle gives 3 pairs.
    int32_t pairs[56];
    int npair = 0;
    for (int i = 0; i < 8; ++i)
      for (int j = i + 1; j < 8; ++j)
        if (w.GIDX[i] > 0 && w.GIDX[j] > 0) pairs[2 * npair] = w.GIDX[i], pairs[2 * npair + 1] = w.GIDX[j], ++npair;
    r.PAIRS = pairs;
    r.NPAIR = npair;
    ELMSET(r);
  }

  if (uf) {
    uf_end();
    if (nmdir > 0) {
      UREWIND(UMDIR);
      uf_begin(748);
      RecIn in;
      // nmdir limits the reading to the records written in this call.
      for (int64_t k = 0; k < nmdir && SEQRD(UMDIR, in); ++k) {
        // Braced initialisers are evaluated left to right, so the element id is read before the
        // descriptor, as they were written.
        const int64_t head[2] = {in.i(), in.i()};
        double m[3];
        in.R(m, 3);
        uf_integers(head);
        uf_reals(m, 3);
      }
      uf_end();
    }
  }
  write_group_element_table(g);
}

}  // namespace zek
