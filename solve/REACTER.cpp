#include "solve/REACTER.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EQNREC.h"
#include "common/FINITE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/NEUREC.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "solve/FIXOTO.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

bool over(double v) { return std::fabs(v) > 9999999.99; }

std::string cols(const char* p) {
  return cat(fX(11), "Node", fX(4), "Dsys", fX(11), p, "1", fX(11), p, "2", fX(11), p, "3", fX(9), p, "tot");
}

NRTab heading(const std::string& what, int32_t id, const char* p) {
  const std::string t = cat(what, " - L.case :", fI(id, 8));
  NRTab tab;
  tab.first = {cat(fX(21), t), cat(fX(21), std::string(t.size(), '-')), "", cols(p), ""};
  tab.cont = {cat(fX(16), t, " (continue)"), cat(fX(16), std::string(t.size() + 11, '-')), "", cols(p), ""};
  return tab;
}

// One row: label, system, three values and their total.
void row(int32_t label, int32_t cd, const double* v, bool expo) {
  const double tot = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  LSTLIN(
      cat(fX(7), fI(label, 8), fI(cd, 8), value_text(v[0], expo), value_text(v[1], expo), value_text(v[2], expo), value_text(tot, expo)));
}

void sums(const double* v, bool expo) {
  static const char* const lab[6] = {"Rx =", "Ry =", "Rz =", "Mx =", "My =", "Mz ="};
  for (int k = 0; k < 6; ++k) LSTLIN(cat(fX(32), lab[k], value_text(v[k], expo, 12)));
}

// The reactions of one run as the listing and the result files show them:
// R(LDR, lcases) the residuals (reactions with their sign turned), TOL the
// tolerances per case.
struct Reactions {
  const double* R;
  const double* TOL;
  const int32_t *GID, *CD;
  const double* T;
  const int32_t* LCID;
  int64_t LDR;
  int lcases;
  int64_t numnp;
  const double* residual(int l, int64_t i) const { return R + static_cast<int64_t>(l) * LDR + 6 * i; }
  bool counts(int l, int64_t i, int k0, int k1) const { return exceeds_tolerance(residual(l, i), TOL + 6 * l, k0, k1); }
};

// The force (group 1) and moment (group 2) tables of the requested grids.
void print_reactions(const Reactions& x, const int32_t* SETID, const int32_t* MEMBER, int LD, bool freq, bool mreq) {
  const auto& P = REQ.PRTREQ;
  for (int group = 1; group <= 2; ++group) {
    if (!(group == 1 ? freq : mreq)) continue;
    const int32_t first = P(1, group, 2), last = P(2, group, 2);
    const double level = REQ.CRITLV(group, 2);
    const int k0 = group == 1 ? 0 : 3;
    for (int l = 0; l < x.lcases; ++l) {
      const NRTab tab =
          heading(group == 1 ? "NODAL REACTIVE FORCES" : "NODAL REACTIVE MOMENTS", x.LCID[l], group == 1 ? "R" : "M");
      tab.start();
      for (int64_t i = 0; i < x.numnp; ++i) {
        const double* ri = x.residual(l, i) + k0;
        if (!x.counts(l, i, k0, k0 + 3)) continue;
        const double f[3] = {-ri[0], -ri[1], -ri[2]};
        if (!(std::fabs(f[0]) >= level || std::fabs(f[1]) >= level || std::fabs(f[2]) >= level)) continue;
        if (!request_selects(SETID, MEMBER, LD, first, last, x.GID[i])) continue;
        tab.count();
        row(x.GID[i], x.CD[i], f, over(f[0]) || over(f[1]) || over(f[2]) || CTL.FORMAT > 0);
      }
    }
  }
}

// A load that the structure does not carry (on a direction that
// singularity fixing removed, say) leaves the applied forces and the
// reactions out of balance: that answer is not a clean one.  The scale is
// the applied force and the sum of the reactions' magnitudes, so that a
// self-balanced case (enforced displacements alone) is judged by its own
// reactions.
void check_balance(int lcases, const int32_t* LCID, const double* S, const double* A, const double* size) {
  for (int l = 0; l < lcases; ++l) {
    double scale = 0.0, worst = 0.0;
    for (int k = 0; k < 3; ++k) {
      scale = std::max({scale, std::fabs(A[6 * l + k]), size[3 * l + k]});
      worst = std::max(worst, std::fabs(A[6 * l + k] + S[6 * l + k]));
    }
    if (scale > 0.0 && worst > 1.0e-3 * scale) {
      BOTHLN(cat(" WARNING : The reactions of load case", fI(LCID[l], 8),
                 " do not balance the applied forces: a load acts where the structure has no stiffness"));
      mark_run_failed();
    }
  }
}

// Per case the sums S and, against the applied totals A, the difference.
void print_balance(const Reactions& x, const double* S, double* A) {
  for (int l = 0; l < x.lcases; ++l) {
    const double* s = S + 6 * l;
    double* d = A + 6 * l;
    for (int k = 0; k < 6; ++k) d[k] += s[k];
    bool expo = CTL.FORMAT > 0;
    for (int k = 0; k < 6; ++k) expo = expo || over(s[k]);
    int line = 0;
    PAGEHD(0, line);
    const std::string t = cat("FORCE AND MOMENT SUM - L.case :", fI(x.LCID[l], 8));
    listing_title(21, t);
    sums(s, expo);
    for (int k = 0; k < 3; ++k) LSTLIN("");
    listing_title(20, "ABSOLUTE DIFFERENCE (input and reactions)");
    sums(d, expo);
  }
}

// The reactions of the counting grids on the universal file and the
// post-processor files that are asked for.
void write_results(const Reactions& x) {
  const int lcases = x.lcases;
  const int64_t numnp = x.numnp;
  // Reactions of the counting grids in basic components: the residuals
  // with their sign turned.
  auto basic = [&](int l, int64_t i, double* b) {
    const double* ri = x.residual(l, i);
    const double v[6] = {-ri[0], -ri[1], -ri[2], -ri[3], -ri[4], -ri[5]};
    to_basic(x.CD, x.T, i, v, b);
  };
  auto post = [&](int l) {
    return NRCase{x.R + static_cast<int64_t>(l) * x.LDR, -1.0, x.TOL + 6 * l, x.GID, x.CD, x.T, 2};
  };

  if (CTL.UFOUT[3] == 1) {
    for (int l = 0; l < lcases; ++l) {
      uf_dataset_head(55, cat("ZEK_7.2 : NODAL REACTIONS - LOAD CASE :", fI(x.LCID[l], 8)), 1, 9, {1, 1, x.LCID[l]}, 0.0);
      for (int64_t i = 0; i < numnp; ++i) {
        if (!x.counts(l, i, 0, 6)) continue;
        double b[6];
        basic(l, i, b);
        TXTWR(UNIT_UF, fI(x.GID[i], 10));
        std::string s;
        for (int k = 0; k < 6; ++k) s += fPE(b[k], 13, 5);
        TXTWR(UNIT_UF, s);
      }
      uf_end();
    }
  }

  if (REQ.POSTOUT[3] == 1 && CTL.POSTFMT == 1) {
    patran_begin("ZEK_RXN.PAT", "ZEK_7.2 : NODAL REACTIONS ");
    for (int l = 0; l < lcases; ++l) patran_case(post(l), 100000 + x.LCID[l]);
    patran_end();
  }

  if (REQ.POSTOUT[3] == 1 && CTL.POSTFMT == 2) {
    for (int l = 0; l < lcases; ++l) {
      const int32_t id = x.LCID[l];
      femap_case(post(l), 100000 + id, id <= 99999 ? cat("SPC LOAD CASE ", fI(id, 5)) : cat("SPC LOAD CASE ", fI(id, 8)),
             24);
    }
  }

  if (REQ.POSTOUT[3] == 1 && CTL.POSTFMT == 3) {
    for (int l = 0; l < lcases; ++l)
      for (int64_t i = 0; i < numnp; ++i) {
        const double* ri = x.residual(l, i);
        if (!x.counts(l, i, 0, 6)) continue;
        const double v[6] = {-ri[0], -ri[1], -ri[2], -ri[3], -ri[4], -ri[5]};
        const int32_t head[6] = {40000, 100, x.LCID[l], x.GID[i], 0, x.CD[i]};
        NEUREC(head, 0.0, v, 6);
      }
  }
}

// The reactions of the fixed directions: their added stiffness times the
// displacements U(LDU, lcases).
void print_fixoto(const Reactions& x, const double* U, int LDU, int64_t neq) {
  UOPENX(UNIT_FIXDIR, scratch_name(UNIT_FIXDIR), UKind::SEQ, UStat::OLD);
  for (int kind = 1; kind <= 2; ++kind)
    for (int l = 0; l < x.lcases; ++l) {
      const NRTab tab =
          heading(kind == 1 ? "FIXOTO REACTIVE FORCES" : "FIXOTO REACTIVE MOMENTS", x.LCID[l], kind == 1 ? "R" : "M");
      tab.start();
      UREWIND(UNIT_FIXDIR);
      FIXREC f;
      while (read_fixed_direction(UNIT_FIXDIR, f)) {
        if (f.kind != kind) continue;
        const int32_t gp = f.grid;
        if (gp < 1 || gp > x.numnp) EXSTOP("REACTER");
        double u[3], v[3];
        for (int c = 0; c < 3; ++c) {
          const int32_t q = std::abs(f.eq[c]);
          if (q > neq) EXSTOP("REACTER");
          u[c] = q > 0 ? -U[static_cast<int64_t>(l) * LDU + q - 1] : 0.0;
        }
        MATVEC(f.kadd, u, v, 3, 3);
        tab.count();
        row(x.GID[gp - 1], x.CD[gp - 1], v, over(v[0]) || over(v[1]) || over(v[2]) || CTL.FORMAT > 0);
      }
    }
  UCLOSE(UNIT_FIXDIR);
}

// The model and results that the reactions are made of, read from their
// files: grids, equation numbers, constraint equations, elements, sets,
// displacements and applied loads.  A number that points outside the model
// is a program error.
void read_reaction_inputs(double* U, double* R, int32_t* GID, int32_t* ID, double* X, double* Y, double* Z, int32_t* CD,
                          double* T, int32_t* SETID, int32_t* MEMBER, double* A, int32_t* LCID, int32_t* IELEM,
                          int32_t* NTERM, int32_t* MPCEQ, double* MPCCOF, int32_t* MPCDOF, int LDU, int LD, int LDM) {
  const int64_t ndof = 6 * static_cast<int64_t>(std::max<int32_t>(MOD.NUMNP, 0));
  const int64_t neq = std::max<int32_t>(MOD.NEQ, 0);
  load_grid_record({GID, X, Y, Z, CD, T, nullptr, nullptr, nullptr, nullptr});
  load_equation_numbers(ID);
  for (int64_t i = 0; i < ndof; ++i)
    if (std::abs(ID[i]) > neq) EXSTOP("REACTER");
  const int64_t nmpc = std::max<int32_t>(MOD.NMPC, 0);
  if (nmpc > 0) {
    UOPENX(UNIT_MPC, scratch_name(UNIT_MPC), UKind::SEQ, UStat::OLD);
    RecIn r;
    for (int64_t m = 0; m < nmpc; ++m) {
      if (!read_mpc_record(r, LDM, NTERM[m], MPCEQ + m * LDM, MPCCOF + m * LDM, MPCDOF + m * LDM)) damaged_record(UNIT_MPC);
      for (int t = 0; t < NTERM[m]; ++t)
        if (MPCDOF[m * LDM + t] < 1 || MPCDOF[m * LDM + t] > ndof) EXSTOP("REACTER");
    }
    UCLOSE(UNIT_MPC);
  }
  load_element_table(IELEM);
  load_set_table(SETID, MEMBER, LD);
  load_displacements(LCID, U, LDU);
  load_applied_loads(R, A);
}

// Residuals: the applied loads R less the element forces K u.  GROUNDED
// marks the grid components that a spring to ground holds.
void subtract_element_forces(const int32_t* IELEM, const double* U, int LDU, double* R, int LDR, int lcases,
                             std::vector<char>& grounded) {
  const int64_t ntot = std::max<int32_t>(MOD.NTOT, 0);
  ElmRec e;
  for (int64_t el = 0; el < ntot; ++el) {
    const int32_t* row10 = IELEM + 10 * el;
    const int type = row10[1];
    if (has_no_grid_forces(type)) continue;
    for (int64_t rec = std::max(row10[4], 1); rec <= row10[5]; ++rec) {
      read_element_record(rec, e, false, "REACTER");
      if (type == 10 && e.n == 6) {  // a spring to ground shows among the reactions
        for (int i = 0; i < e.n; ++i)
          if (e.dof[i] > 0) grounded[e.dof[i] - 1] = 1;
        continue;
      }
      add_element_forces(e, U, LDU, R, LDR, lcases, -1.0);
    }
  }
}

// The residual of a dependent component passes to its constrained terms.
void pass_dependent_residuals(double* R, int LDR, int lcases, const int32_t* NTERM, const int32_t* MPCEQ,
                              const double* MPCCOF, const int32_t* MPCDOF, int LDM) {
  const int64_t nmpc = std::max<int32_t>(MOD.NMPC, 0);
  for (int l = 0; l < lcases; ++l) {
    double* r = R + static_cast<int64_t>(l) * LDR;
    for (int64_t m = 0; m < nmpc; ++m) {
      const int64_t b = m * LDM;
      const double rd = r[MPCDOF[b] - 1];
      for (int t = 1; t < NTERM[m]; ++t)
        if (MPCEQ[b + t] == 0) r[MPCDOF[b + t] - 1] += MPCCOF[b + t] * rd;
    }
  }
}

// "SPC": only constrained and enforced components keep their residuals.
// The residuals that go, of the components in GROUNDED, are the forces of
// the springs to ground: they are moved to GROUND for the balance check.
void keep_constrained_residuals(const int32_t* ID, double* R, int LDR, int lcases, const std::vector<char>& grounded,
                                double* GROUND) {
  const int64_t ndof = 6 * static_cast<int64_t>(std::max<int32_t>(MOD.NUMNP, 0));
  RecIn q;
  for (int64_t i = 0; i < ndof; ++i) {
    const int32_t eq = std::abs(ID[i]);
    if (eq <= 0) continue;
    EqnRec er;
    if (!read_equation_record(eq, q, er)) damaged_record(UNIT_EQNS);
    if (er.enforced != 0.0) continue;
    for (int l = 0; l < lcases; ++l) {
      double& r = R[static_cast<int64_t>(l) * LDR + i];
      if (grounded[i]) GROUND[static_cast<int64_t>(l) * LDR + i] = r;
      r = 0.0;
    }
  }
}

// Reaction V (basic components) at grid I added to the sums S(6): the force
// with its moment about the basic origin.
void add_reaction_force(const double* v, double x, double y, double z, double* s) {
  s[0] += v[0], s[1] += v[1], s[2] += v[2];
  s[3] += -v[1] * z + v[2] * y;
  s[4] += v[0] * z - v[2] * x;
  s[5] += -v[0] * y + v[1] * x;
}

// The sums S hold every counting reaction, forces with their moments about
// the basic origin and the nodal moments, whatever the listing shows, so
// that the balance never reports a false difference; SIZE(3, lcases) the
// sums of |reaction| per direction.
void sum_reactions(const Reactions& x, const double* X, const double* Y, const double* Z, double* S, double* size) {
  for (int l = 0; l < x.lcases; ++l) {
    const double* tol = x.TOL + 6 * l;
    double* s = S + 6 * l;
    for (int64_t i = 0; i < x.numnp; ++i) {
      const double* ri = x.residual(l, i);
      double v[6] = {-ri[0], -ri[1], -ri[2], -ri[3], -ri[4], -ri[5]}, b[6];
      to_basic(x.CD, x.T, i, v, b);
      if (exceeds_tolerance(ri, tol, 0, 3)) {
        for (int k = 0; k < 3; ++k) size[3 * l + k] += std::fabs(b[k]);
        add_reaction_force(b, X[i], Y[i], Z[i], s);
      }
      if (exceeds_tolerance(ri, tol, 3, 6)) s[3] += b[3], s[4] += b[4], s[5] += b[5];
    }
  }
}

}  // namespace

void REACTER(double* U, double* R, int32_t* GID, int32_t* ID, double* X, double* Y, double* Z, int32_t* CD, double* T,
             int32_t* SETID, int32_t* MEMBER, double* A, double* S, double* TOL, int32_t* LCID, int32_t* IELEM,
             int32_t* NTERM, int32_t* MPCEQ, double* MPCCOF, int32_t* MPCDOF, int LDU, int LDR, int LD, int LDM) {
  const auto& P = REQ.PRTREQ;
  const bool freq = request_is_set(P(1, 1, 2), P(2, 1, 2)), mreq = request_is_set(P(1, 2, 2), P(2, 2, 2));
  const bool fixed = CTL.FIXREACT > 0 && MOD.NFIXOT > 0;
  if (!freq && !mreq && CTL.UFOUT[3] == 0 && REQ.POSTOUT[3] == 0 && !fixed) return;
  PTIME(32, 1);
  CONLIN(" REACT");

  const int64_t numnp = std::max<int32_t>(MOD.NUMNP, 0);
  const int64_t neq = std::max<int32_t>(MOD.NEQ, 0);
  const int lcases = std::max<int32_t>(MOD.LCASES, 0);
  read_reaction_inputs(U, R, GID, ID, X, Y, Z, CD, T, SETID, MEMBER, A, LCID, IELEM, NTERM, MPCEQ, MPCCOF, MPCDOF, LDU,
                       LD, LDM);

  ZEROR(S, 6 * static_cast<int64_t>(lcases));
  std::vector<char> loaded(static_cast<size_t>(std::max(lcases, 0)));
  for (int l = 0; l < lcases; ++l)
    loaded[l] = NRTOLC(R + static_cast<int64_t>(l) * LDR, TOL + 6 * l, 2);

  std::vector<char> grounded(6 * static_cast<size_t>(numnp), 0);
  subtract_element_forces(IELEM, U, LDU, R, LDR, lcases, grounded);
  pass_dependent_residuals(R, LDR, lcases, NTERM, MPCEQ, MPCCOF, MPCDOF, LDM);

  check_finite(R, static_cast<int64_t>(LDR) * lcases, [&](int64_t k) {
    const int64_t i = k % LDR;
    return cat("the reactions of load case", fI(LCID[k / LDR], 8), ", Node =", fI(GID[i / 6], 8), " ",
               component_text(static_cast<int32_t>(i % 6 + 1)));
  });

  // A case without applied loads (enforced displacements alone) is judged
  // by the scale of its own reactions, not by an absolute 1.0.
  for (int l = 0; l < lcases; ++l)
    if (!loaded[l]) NRTOLC(R + static_cast<int64_t>(l) * LDR, TOL + 6 * l, 2);

  // The springs to ground carry reactions that the listing of the
  // constrained grids does not show; the balance check counts them.
  const bool springs = std::find(grounded.begin(), grounded.end(), 1) != grounded.end();
  std::vector<double> ground(springs && CTL.REACFULL == 0 ? static_cast<size_t>(LDR) * lcases : 0, 0.0);
  if (CTL.REACFULL == 0) keep_constrained_residuals(ID, R, LDR, lcases, grounded, ground.data());

  const Reactions x{R, TOL, GID, CD, T, LCID, LDR, lcases, numnp};
  std::vector<double> size(3 * static_cast<size_t>(lcases), 0.0);
  sum_reactions(x, X, Y, Z, S, size.data());
  std::vector<double> balance(S, S + 6 * static_cast<size_t>(lcases));
  if (!ground.empty()) {
    const Reactions g{ground.data(), TOL, GID, CD, T, LCID, LDR, lcases, numnp};
    sum_reactions(g, X, Y, Z, balance.data(), size.data());
  }
  check_balance(lcases, LCID, balance.data(), A, size.data());
  print_reactions(x, SETID, MEMBER, LD, freq, mreq);
  if (freq || mreq) print_balance(x, S, A);
  write_results(x);
  if (fixed) print_fixoto(x, U, LDU, neq);
  PTIME(32, 2);
}

}  // namespace zek
