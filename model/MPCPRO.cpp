/*
 * Turns constraint cards into linear equations, each giving one dependent displacement component
 * in terms of others. The grid record supplies labels, coordinates and displacement systems; the
 * card readers then fill column after column of nterm, comp, coef and grid, sharing neqn as the
 * next free column and nmpcl as the longest equation so far. The readers must run in the order
 * called at the end, because the set list from read_mpcadd decides which MPC and COUPG cards
 * count. Last, the coupled grid pairs go out as edges and the equations as records.
 */
#include "model/MPCPRO.h"

#include <algorithm>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDGEREC.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

namespace {

// The constraint module's arrays and the equations built so far.
struct Constraints {
  int32_t* gid;
  double *x, *y, *z;
  int32_t* cd;
  double* t;
  int32_t *sets, *nterm, *comp;
  double* coef;
  int32_t* grid;
  int64_t nt;  // rows of an equation's term lists
  int n = MOD.NUMNP;
  // Capacity in equations: one per MPC card, six per COUPG card, and for RBE2 48 = 6 components x
  // 8 grid fields of a card line, times MAXRBE. It has to be taken before write_records overwrites
  // NMPC.
  int64_t ne = static_cast<int64_t>(MOD.NMPC) + 6LL * MOD.NCOUPG + 48LL * MOD.NRBE2 * MOD.MAXRBE;
  int mpcset = CTL.MPC;
  int64_t nsets = 0;
  int64_t neqn = 0;
  int nmpcl = 0;
  int itype = 0, next = 0;

  int64_t col(int64_t e) const { return e * nt; }
  bool selected(int sid) const {
    // Once MPCADD has listed sets, the list replaces mpcset: MPC 3 with MPCADD 3, 4, 5 takes the
    // cards of sets 4 and 5, but not those of set 3 itself.
    if (nsets > 0) return std::find(sets, sets + nsets, sid) != sets + nsets;
    return sid == mpcset;
  }
  // Internal number of a grid label; 1, reported with the card's message,
  // when unknown.
  int grid_of(int label, const std::string& message) const {
    const int g = locate_position_sorted(gid, label, n);
    if (g != 0) return g;
    input_error({message});
    // A valid number, so callers can go on indexing cd, t and the coordinates.
    return 1;
  }

  // "MPCADD": the set list of the selected card(s).
  void read_mpcadd() {
    for (int c = 0; c < MOD.NMPCAD; ++c) {
      GETCRD(1, itype, next);
      const bool sel = field_integer(CRD.RFLD[1]) == mpcset && mpcset > 0;
      int from = 2;
      for (;;) {
        if (sel)
          for (int f = from; f <= 8; ++f) {
            const int s = field_integer(CRD.RFLD[f]);
            if (s > 0) sets[nsets++] = s;
          }
        // next is 0 while a continuation line follows, and there the sets start at field 1.
        // Unselected cards are read through too, to keep the reader in step.
        if (next != 0) break;
        GETCRD(1, itype, next);
        from = 1;
      }
    }
  }

  // "MPC" cards: one equation each, normalised on its first term.
  void read_mpc() {
    for (int c = 0; c < MOD.NMPC; ++c) {
      GETCRD(1, itype, next);
      const int sid = field_integer(CRD.RFLD[1]);
      int terms = 0;
      for (;;) {
        for (int gr = 0; gr < 2; ++gr) {
          const int label = field_integer(CRD.RFLD[2 + 3 * gr]);
          if (label == 0) continue;
          const int g = grid_of(label, cat(" ERROR : MPC set", fI(sid, 8), " contains unknown grid point :", fI(label, 8)));
          int k = field_integer(CRD.RFLD[3 + 3 * gr]);
          if (k < 1 || k > 6) {
            input_error({cat(" ERROR : MPC set", fI(sid, 8), " contains unregular component :", fI(k, 8))});
            k = 1;
          }
          // Terms go into column neqn before it is known whether the card counts; without the
          // ++neqn below, the next equation overwrites them. Once neqn reaches ne, terms stays 0
          // and the card fails the test for two terms.
          if (terms < nt && neqn < ne) {
            comp[col(neqn) + terms] = k;
            coef[col(neqn) + terms] = CRD.RFLD[4 + 3 * gr];
            grid[col(neqn) + terms] = g;
            ++terms;
          }
        }
        if (next != 0) break;
        GETCRD(1, itype, next);
      }
      if (!(selected(sid) && mpcset > 0 && terms >= 2)) continue;
      nterm[neqn] = terms;
      nmpcl = std::max(nmpcl, terms);
      const double a1 = coef[col(neqn)];
      if (a1 == 0.0) {
        input_error({cat(" ERROR : MPC set", fI(sid, 8), " has A1=0. for a dependent DOF")});
      } else {
        // a1 u1 + a2 u2 + ... = 0 is solved for u1, so the other terms change sign: 2 and -1
        // become 1 and 0.5. The COUPG and RBE2 readers store this same form.
        for (int k = 1; k < terms; ++k) coef[col(neqn) + k] = -coef[col(neqn) + k] / a1;
        coef[col(neqn)] = 1.0;
      }
      ++neqn;
    }
  }

  // "COUPG" cards: u(G2, c) = u(G1, c) for each distinct digit c.
  void read_coupg() {
    for (int c = 0; c < MOD.NCOUPG; ++c) {
      GETCRD(1, itype, next);
      const int sid = field_integer(CRD.RFLD[1]);
      // Tested before the grids are looked up, so a card of an unselected set reports no unknown
      // grid.
      if (!(selected(sid) && mpcset > 0)) continue;
      int g12[2];
      for (int k = 0; k < 2; ++k) {
        const int label = field_integer(CRD.RFLD[2 + k]);
        g12[k] = grid_of(label, cat(" ERROR : COUPG card contains unknown grid point :", fI(label, 8)));
      }
      bool sel[7];
      component_digits(field_integer(CRD.RFLD[4]), sel);
      // Digits 123 give three equations of two terms, with G2 first as the dependent grid.
      for (int k = 1; k <= 6; ++k) {
        if (!sel[k] || neqn >= ne) continue;
        nterm[neqn] = 2;
        comp[col(neqn)] = k;
        comp[col(neqn) + 1] = k;
        coef[col(neqn)] = 1.0;
        coef[col(neqn) + 1] = 1.0;
        grid[col(neqn)] = g12[1];
        grid[col(neqn) + 1] = g12[0];
        nmpcl = std::max(nmpcl, 2);
        ++neqn;
      }
    }
  }

  // The rigid link from GN to GM in the grids' displacement systems:
  // W = TD R TI (6 x 6), TI from GN's system to basic, TD from basic to GM's.
  void rigid_link(int gn, int gm, double W[6][6]) const {
    double TI[6][6] = {}, TD[6][6] = {};
    const double* tn = t + 9 * static_cast<int64_t>(gn - 1);
    const double* tm = t + 9 * static_cast<int64_t>(gm - 1);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // t holds nine numbers per grid by columns, and the transpose serves as the inverse, which
        // needs orthonormal axes. A grid with cd not above 0 gets the identity.
        const double vn = cd[gn - 1] > 0 ? tn[i + 3 * j] : (i == j ? 1.0 : 0.0);
        TI[i][j] = TI[i + 3][j + 3] = vn;
        const double vm = cd[gm - 1] > 0 ? tm[j + 3 * i] : (i == j ? 1.0 : 0.0);  // transpose
        TD[i][j] = TD[i + 3][j + 3] = vm;
      }
    const double dx = x[gm - 1] - x[gn - 1], dy = y[gm - 1] - y[gn - 1], dz = z[gm - 1] - z[gn - 1];
    double R[6][6] = {};
    for (int i = 0; i < 6; ++i) R[i][i] = 1.0;
    // u(GM) = u(GN) + theta x d, with d from GN to GM. For d = (1, 0, 0) a unit rotation about z
    // moves GM by +1 in y (R[1][5]), and one about y by -1 in z (R[2][4]).
    R[0][4] = dz;  R[0][5] = -dy;
    R[1][3] = -dz; R[1][5] = dx;
    R[2][3] = dy;  R[2][4] = -dx;
    double RT[6][6];
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        double s = 0.0;
        for (int k = 0; k < 6; ++k) s += R[i][k] * TI[k][j];
        RT[i][j] = s;
      }
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        double s = 0.0;
        for (int k = 0; k < 6; ++k) s += TD[i][k] * RT[k][j];
        W[i][j] = s;
      }
  }

  // "RBE2": rigid links from GN to each dependent grid.
  void read_rbe2() {
    // No set is tested here: rigid links apply whatever MPC set the run selects.
    for (int c = 0; c < MOD.NRBE2; ++c) {
      GETCRD(1, itype, next);
      const int eid = field_integer(CRD.RFLD[1]);
      const int labn = field_integer(CRD.RFLD[2]);
      const int gn = grid_of(labn, cat(" ERROR : RBE2 ", fI(eid, 8), " contains unknown grid point : ", fI(labn, 8)));
      bool sel[7];
      component_digits(field_integer(CRD.RFLD[3]), sel);
      const int ntr = sel[1] + sel[2] + sel[3], nro = sel[4] + sel[5] + sel[6];
      int from = 4;
      for (;;) {
        if (ntr == 0 && nro == 0) input_error({cat(" ERROR : RBE2 ", fI(eid, 8), "has no dependent DOF specified")});
        for (int f = from; f <= 8; ++f) {
          const int labm = field_integer(CRD.RFLD[f]);
          if (labm == 0) continue;
          const int gm =
              grid_of(labm, cat(" ERROR : RBE2 ", fI(eid, 8), " contains unknown grid point : ", fI(labm, 8)));
          // When GM has its own system, translations and rotations must each be taken as a full
          // three or not at all: 12 is refused, 123 and 123456 pass.
          if (cd[gm - 1] > 0 && ((ntr == 1 || ntr == 2) || (nro == 1 || nro == 2)))
            input_error({cat(" ERROR : RBE2 ", fI(eid, 8), " has unregular combination of"),
                    "         CM DOFs and dependent node displacement system"});
          double W[6][6];
          rigid_link(gn, gm, W);
          for (int k = 1; k <= 6; ++k) {
            if (!sel[k] || neqn >= ne) continue;
            // One component of GM and the six of GN, zero coefficients included, so a column needs
            // at least seven rows.
            nterm[neqn] = 7;
            comp[col(neqn)] = k;
            coef[col(neqn)] = 1.0;
            grid[col(neqn)] = gm;
            for (int j = 0; j < 6; ++j) {
              comp[col(neqn) + 1 + j] = j + 1;
              coef[col(neqn) + 1 + j] = W[k - 1][j];
              grid[col(neqn) + 1 + j] = gn;
            }
            nmpcl = std::max(nmpcl, 7);
            ++neqn;
          }
        }
        if (next != 0) break;
        GETCRD(1, itype, next);
        from = 1;
      }
    }
  }

  // The grid pairs that the equations couple, and the equation records.
  void write_records() {
    // NMPC changes here from a count of cards to a count of equations.
    MOD.NMPC = static_cast<int>(neqn);
    MOD.NMPCL = nmpcl;
    if (neqn == 0) return;
    // n terms give n(n - 1)/2 pairs: 21 for a rigid link, 15 of them joining GN to itself.
    for (int64_t e = 0; e < neqn; ++e)
      for (int p = 0; p < nterm[e] - 1; ++p)
        for (int q = p + 1; q < nterm[e]; ++q) write_edge(grid[col(e) + p], grid[col(e) + q]);
    UOPENX(UNIT_MPC, scratch_name(UNIT_MPC), UKind::SEQ, UStat::NEW);
    for (int64_t e = 0; e < neqn; ++e) write_mpc_record(nterm[e], comp + col(e), coef + col(e), grid + col(e));
    UCLOSE(UNIT_MPC);
  }
};

}  // namespace

void MPCPRO(int32_t* gid, int32_t*, double* x, double* y, double* z, int32_t* cd, double* t, int32_t* sets,
            int32_t* nterm, int32_t* comp, double* coef, int32_t* grid, int64_t nt) {
  if (MOD.NMPC == 0 && MOD.NMPCAD == 0 && MOD.NCOUPG == 0 && MOD.NRBE2 == 0) return;
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  if (!read_grid_record(UNIT_GRIDS, GrdRec{gid, x, y, z, cd, t, nullptr, nullptr, nullptr, nullptr}, MOD.NUMNP, MOD.NCORDS))
    EXSTOP("MPCPRO");
  UCLOSE(UNIT_GRIDS);
  Constraints w{gid, x, y, z, cd, t, sets, nterm, comp, coef, grid, nt};
  w.read_mpcadd();
  w.read_mpc();
  w.read_coupg();
  w.read_rbe2();
  w.write_records();
}

}  // namespace zek
