#include "elements/line/GEN10.h"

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
#include "elements/line/ELMSET.h"

namespace zek {

namespace {

// What tells the spring and the damper apart.
struct Scalar {
  int type;
  const char* name;    // "ELAS2"
  const char* module;  // "GEN10"
  const char* title;   // spaced header title
  const char* value;   // column title of the value, with its leading blanks
  // Decides whether the value is a stiffness or a damping, whether field 7 is read, and which
  // recovery record is built.
  bool spring;
};

constexpr Scalar ELAS2 = {10, "ELAS2", "GEN10", "C E L A S 2    E L E M E N T S", "     Stiffness", true};
constexpr Scalar DAMP2 = {12, "DAMP2", "GEN12", "C D A M P 2    E L E M E N T S", "       Damping", false};

std::string titles(const Scalar& s) {
  return cat(fX(12), "Elem", s.value, fX(10), "g1", fX(6), "c1", fX(8), "g2", fX(6), "c2");
}

void generate(const Scalar& s, int32_t* gid, double* x, double* y, double* z, int32_t* cd, double* t, int32_t* ielem) {
  ElGen g;
  begin_group(g, s.type, s.name, s.module, ielem);
  const int64_t numnp = MOD.NUMNP;
  const bool list = REQ.ECHO[3] == 1;
  if (list) element_header_page(g, s.title, false);
  read_element_grids(g, gid, x, y, z, cd, t);
  read_group_element_table(g);
  if (g.NEL <= 0) return;
  const auto& F = CRD.RFLD;
  const std::string name = s.name;

  find_first_row(g);
  const std::array<std::string, 5> cont = {cat(fX(31), name, " ELEMENTS (continue)"), cat(fX(31), std::string(25, '-')),
                                           "", titles(s), ""};
  if (list) element_table_heading(35, name + " ELEMENTS", titles(s));
  const ElSol fl = record_kinds();
  // The spring's one recovery record stands in every solution type with
  // stiffness but SOL 2 and 4; the damper's in frequency response only.
  const bool rcv = s.spring ? fl.RCVS || fl.RCVD : fl.RCVD;
  const int code = element_card(s.type);
  static Rec rcvrec;
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, code);
    const int32_t eid = field_integer(F[1]);
    const double v = F[2];
    int32_t gl[2] = {field_integer(F[3]), field_integer(F[5])};
    int32_t cl[2] = {field_integer(F[4]), field_integer(F[6])};
    const double ge = s.spring ? F[7] : 0.0;
    auto err = [&](std::string_view what) { element_error(g, cat(" ERROR : ", name, " element No :", fI(eid, 8), what)); };

    // A component of a connected grid must be one of its six.
    bool badc = false;
    for (int k = 0; k < 2; ++k)
      if (gl[k] > 0 && (cl[k] < 0 || cl[k] > 6)) {
        badc = true;
        // Component 1 stands in, so the pair still counts below and the element keeps its number
        // of DOFs. One flag for both pairs gives one message.
        cl[k] = 1;
      }
    if (badc) err(" has unregular DOFS or nodes");
    // A pair counts only with both a grid and a component; a lone pair acts against ground.
    const bool p1 = gl[0] > 0 && cl[0] > 0, p2 = gl[1] > 0 && cl[1] > 0;
    int ng = p1 + p2;
    if (!p1 && p2) {
      // The code below expects a lone pair in the first place: blank, blank, 3, 6 becomes 3, 6, 0,
      // 0.
      gl[0] = gl[1], cl[0] = cl[1];
      gl[1] = cl[1] = 0;
    }
    if (ng == 0) {
      err(" has unregular DOFS or nodes");
      ng = 1;
      if (gl[0] == 0) gl[0] = 1;
      // Unchecked without a grid: the stand-in must still be a component.
      if (cl[0] < 1 || cl[0] > 6) cl[0] = 1;
    }
    if (list) {
      std::string row = cat(fX(8), fI(eid, 8), fX(2), fPE(v, 12, 4), fX(4), fI(gl[0], 8), fI(cl[0], 8));
      if (ng == 2) row += cat(fX(2), fI(gl[1], 8), fI(cl[1], 8));
      element_list_row(row, cont);
    }
    int32_t nod[2] = {0, 0};
    for (int k = 0; k < ng; ++k) {
      nod[k] = static_cast<int32_t>(grid_index(gid, numnp, gl[k]));
      if (nod[k] == 0) {
        err(cat(" containts unknown nodal point No :", fI(gl[k], 8)));
        nod[k] = grid_stand_in(k + 1, numnp);
      }
    }
    if (ng == 2 && nod[0] == nod[1]) {
      err(" defined by two coincident nodes");
      nod[0] = 1;
    }

    int32_t list1[12], list2[12], dofmap[24];
    const int n = element_dof_lists(ng, nod, 6, list1, list2, dofmap);
    ElRecs r;
    r.IREC = number_records(g);
    r.N = n;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    double p[144], pp[78], zero[78] = {}, dp[78];
    scalar_matrix(v, ng, cl[0], cl[1], p);
    pack_symmetric(p, 12, n, pp);
    const int np = static_cast<int>(packed_size(n));
    // The damper still hands over a stiffness, all zero, wherever the solution type has stiffness
    // records.
    if (fl.STIF) r.K = s.spring ? pp : zero;
    if (rcv) {
      if (s.spring) {
        SprRcv sr;
        sr.N = n;
        COPYR(pp, sr.P, np);
        sr.EID = eid, sr.C1 = cl[0], sr.K = v;
        build_spring_recovery(rcvrec, sr);
      } else {
        double full[144];
        // The recovery record takes columns of length n, not 12: with n = 6 the second column
        // moves from offset 12 to offset 6.
        for (int j = 0; j < n; ++j) COPYR(p + 12 * j, full + n * j, n);
        build_damper_dynamic_recovery(rcvrec, n, full, cl[0]);
      }
      r.RCVS = &rcvrec;
    }
    if (fl.MASS) r.M = zero;
    if (fl.DAMP) {
      // The spring's damping is GE times its stiffness, while the damper's is the card value
      // itself.
      for (int k = 0; k < np; ++k) dp[k] = s.spring ? ge * pp[k] : pp[k];
      r.D = dp;
    }
    if (ng == 2) {
      // Only an element between two grids couples them, so a grounded one passes no pair.
      r.PAIRS = nod;
      r.NPAIR = 1;
    }
    ELMSET(r);
  }
  write_group_element_table(g);
}

}  // namespace

void scalar_matrix(double v, int ng, int c1, int c2, double* p) {
  ZEROR(p, 144);
  // Takes one-based row and column, matching the component numbers. The second grid's components
  // follow the first six, hence c2 + 6.
  auto at = [p](int i, int j) -> double& { return p[12 * (j - 1) + (i - 1)]; };
  at(c1, c1) = v;
  if (ng == 2) {
    at(c2 + 6, c2 + 6) = v;
    // The opposite signs make equal motion of both components free of force. With v = 5, c1 = 1
    // and c2 = 2, entries (1,1) and (8,8) are 5, and (1,8) and (8,1) are -5.
    at(c1, c2 + 6) = at(c2 + 6, c1) = -v;
  }
}

void GEN10(int32_t*, int32_t* gid, int32_t*, double* x, double* y, double* z, int32_t* cd, double* t, int32_t* ielem) {
  generate(ELAS2, gid, x, y, z, cd, t, ielem);
}

void GEN12(int32_t*, int32_t* gid, int32_t*, double* x, double* y, double* z, int32_t* cd, double* t, int32_t* ielem) {
  generate(DAMP2, gid, x, y, z, cd, t, ielem);
}

}  // namespace zek
