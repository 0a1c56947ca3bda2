/*
 * Splits the corner forces of the 2-D elements into forces along their edges and files them for
 * the line-element phase. For each element POST2D multiplies the stored stiffness by the
 * displacements, turns each corner force with the grid's matrix in TG, and lets split_corner_force
 * divide it between the two edges that meet there. Each edge gets one record, whose number
 * MOD.NEDGE2 is also its column in IEDGE, so the two must advance together. Elements with four
 * grids go on to the neutral file and the listing as the requests select them.
 */
#include "results/line/POST2D.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

namespace {

bool is_panel_type(int t) { return t == 3 || t == 5 || t == 6 || t == 7 || (t >= 15 && t <= 18); }

// A - B with each component rounded to a 4-byte real, then made a unit
// vector (again rounded) when it has a length; the length is returned.
double edge_direction(const Post2dCarve& w, int32_t a, int32_t b, double* e) {
  e[0] = static_cast<float>(w.XG[a - 1] - w.XG[b - 1]);
  e[1] = static_cast<float>(w.YG[a - 1] - w.YG[b - 1]);
  e[2] = static_cast<float>(w.ZG[a - 1] - w.ZG[b - 1]);
  const double l = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  // Two grids at one place leave e at zero, which split_corner_force recognises as an edge without
  // length.
  if (l > 0.0)
    for (int i = 0; i < 3; ++i) e[i] = static_cast<float>(e[i] / l);
  return l;
}

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

NRTab heading_2d() {
  const bool flow = CTL.POSTOPT[2] == 1;
  const std::string cols1 = flow ? cat(fX(7), "ELEMENT", fX(5), "LOAD", fX(11), "-SHEAR FLOW-", fX(15), "-SHEAR FLOW-")
                                 : cat(fX(7), "ELEMENT", fX(5), "LOAD", fX(10), "-SHEAR FORCE-", fX(14), "-SHEAR FORCE-");
  const std::string cols2 = cat(fX(9), "ID.", fX(5), post_mode_word(), fX(6), "EDGE 2-1", fX(5), "EDGE 2-3", fX(6),
                                "EDGE 4-3", fX(5), "EDGE 4-1");
  return post_heading("2-D ELEMENTS POST-PROCESSING", cols1, cols2);
}

}  // namespace

bool split_corner_force(const double* F, const double* E1, const double* E2, double& fa, double& fb) {
  fa = fb = 0.0;
  double n[3];
  int raw = 0;
  CROSS(E1, E2, n, raw);
  // Two unit vectors closer than this to one line leave the split to
  // rounding noise; such a corner is reported instead.
  const double crossing = std::sqrt(dot3(n, n));
  // For unit vectors crossing is the sine of the corner angle, so the limit is about 0.00006
  // degrees. The test must stand before the divisions by crossing and by the projection of E2 on
  // a2.
  if (dot3(E1, E1) == 0.0 || dot3(E2, E2) == 0.0 || crossing < 1.0e-6) return false;
  for (double& x : n) x /= crossing;
  // The part of the corner force in the plane of the corner, in the axes
  // a1 = E1, a2 = n x E1: x1 E1 + x2 E2 = F_in.
  const double c = dot3(F, n);
  const double fin[3] = {F[0] - c * n[0], F[1] - c * n[1], F[2] - c * n[2]};
  double a2[3];
  int one = 1;
  CROSS(n, E1, a2, one);
  // a2 is normal to E1, so only the E2 part is left in this projection. With E1 = (1,0,0), E2 =
  // (0.6,0.8,0) and F = (5,4,7), the 7 drops out as normal force, x2 = 4 / 0.8 = 5 and x1 = 5 - 5
  // * 0.6 = 2.
  const double x2 = dot3(fin, a2) / dot3(E2, a2);
  const double x1 = dot3(fin, E1) - x2 * dot3(E2, E1);
  // E1 points back towards A, against the positive direction of edge m, hence the sign change; E2
  // already runs along edge m-1 from its first grid to its second.
  fa = -x1;
  fb = x2;
  return true;
}

void POST2D(int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* IEDGE, int32_t* LCID, const Post2dCarve& w,
            int LDSET, int64_t NEQ) {
  const int64_t lcases = std::max(MOD.LCASES, 0);
  const int32_t p1 = REQ.PRTREQ(1, 1, 7), p2 = REQ.PRTREQ(2, 1, 7);
  const NRTab tab = heading_2d();
  if (request_is_set(p1, p2)) tab.start();

  GrdRec g{};
  g.x1 = w.XG, g.x2 = w.YG, g.x3 = w.ZG, g.td = w.TG;
  load_grid_record(g);
  load_displacements(LCID, w.UDISP, NEQ);
  create_edge_flow_file(lcases);
  MOD.NEDGE2 = 0;

  const bool neutral = REQ.POSTOUT[16] > 0 && CTL.POSTFMT == 3 && UISOPEN(UNIT_NEUTRAL);
  // The component, side and corner indices count from 1 and the case j from 0: cforce(2, 3, 1) is
  // word 1 + 6 + 12 = 19.
  auto cforce = [&](int c, int m, int64_t j) -> double& { return w.CFORCE[(c - 1) + 3 * (m - 1) + 12 * j]; };
  auto eforce = [&](int s, int m, int64_t j) -> double& { return w.EFORCE[(s - 1) + 2 * (m - 1) + 8 * j]; };
  auto edgev = [&](int m, int64_t j) -> double& { return w.EDGEV[(m - 1) + 4 * j]; };
  std::vector<double> fab(2 * std::max<int64_t>(lcases, 1));

  ElmRec e;
  int64_t row = 0;
  for (int grp = 1; grp <= MOD.NELTYP; ++grp) {
    MOD.KGRP = grp;
    const int t = MOD.EGRP[grp][1];
    for (int el = 0; el < MOD.EGRP[grp][3]; ++el) {
      // Raised before any element is skipped, since row must stay the element's row in IELEM
      // across all groups.
      post_progress(++row);
      if (!is_panel_type(t)) continue;
      const int32_t eid = element_word(IELEM, row, IE_EID);
      read_element_record(element_word(IELEM, row, IE_REC1), e, true, "POST2D");

      // The element's grids: its DOFs of component 1 in DOF order.
      int32_t grid[MAXDOF];
      int ng = 0;
      for (int i = 0; i < e.n; ++i)
        if (e.map[2 * i + 1] == 1) grid[ng++] = e.map[2 * i];
      // CFORCE and EFORCE have room for four corners per case, so larger elements must leave here,
      // before the fills.
      if (ng > 4) {
        REJLIN(cat(" WARNING : Number of nodes > 4, skipping 2-D element :", fI(eid, 8)));
        BOTHLN("");
        continue;
      }
      if (ng < 1) continue;

      // Corner forces K u, translations of each grid, per case.
      std::fill(w.CFORCE, w.CFORCE + 12 * lcases, 0.0);
      for (int64_t j = 0; j < lcases; ++j) {
        const double* u = w.UDISP + NEQ * j;
        int m = 0;
        for (int i = 0; i < e.n; ++i) {
          // m moves on at each component 1, in the same way as grid was gathered, so the other
          // translations of a grid must follow its component 1.
          if (e.map[2 * i + 1] == 1) ++m;
          const int c = e.map[2 * i + 1];
          if (m == 0 || c > 3) continue;
          double f = 0.0;
          for (int k = 0; k < e.n; ++k)
            if (e.eq[k] != 0) f += e.k[i + MAXDOF * k] * u[e.eq[k] - 1];
          cforce(c, m, j) = f;
        }
      }

      // Corner geometry and the split of each corner force.
      double edglen[4] = {1.0, 1.0, 1.0, 1.0};
      std::fill(w.EFORCE, w.EFORCE + 8 * lcases, 0.0);
      for (int m = 1; m <= ng; ++m) {
        // The corner, the next grid and the previous one, wrapping round: for ng = 4 and m = 4
        // these are grids 4, 1 and 3.
        const int32_t a = grid[m - 1], b = grid[m % ng], p = grid[(m + ng - 2) % ng];
        IEDGE[2 * (MOD.NEDGE2 + m - 1)] = a;
        IEDGE[2 * (MOD.NEDGE2 + m - 1) + 1] = b;
        double e1[3], e2[3];
        const double l = edge_direction(w, a, b, e1);
        // A length of 1 for a collapsed edge keeps the later divisions by edglen defined.
        edglen[m - 1] = l > 0.0 ? l : 1.0;
        edge_direction(w, a, p, e2);
        const int before = m == 1 ? ng : m - 1;
        bool sound = true;
        for (int64_t j = 0; j < lcases; ++j) {
          double f[3];
          const double cf[3] = {cforce(1, m, j), cforce(2, m, j), cforce(3, m, j)};
          MATVEC(w.TG + 9 * (a - 1), cf, f, 3, 3);
          double fa, fb;
          // The split stands left of && so that it runs for every case; the other way round, a
          // first failure would leave fa and fb unset for the cases after it.
          sound = split_corner_force(f, e1, e2, fa, fb) && sound;
          eforce(1, m, j) = fa;
          eforce(2, before, j) = fb;
        }
        if (!sound)
          REJLIN(cat(" WARNING : Degenerate corner", fI(m, 2), " of 2-D element :", fI(eid, 8),
                     " (edges in one line or of no length) : its force is not split"));
      }

      // A separate loop, because the second force of edge m comes from corner m+1 and that of the
      // last edge from corner 1. MOD.NEDGE2 may rise only here, as the IEDGE columns above are
      // counted from its old value.
      for (int m = 1; m <= ng; ++m) {
        for (int64_t j = 0; j < lcases; ++j) {
          fab[2 * j] = eforce(1, m, j);
          fab[2 * j + 1] = eforce(2, m, j);
        }
        write_edge_flow_record(++MOD.NEDGE2, fab.data(), lcases);
      }
      if (ng != 4) continue;

      // Edges 1 and 3 are listed as 2-1 and 4-3, against their stored direction, so their sums
      // change sign: 10 along 1-2 becomes -10.
      for (int64_t j = 0; j < lcases; ++j)
        for (int m = 1; m <= 4; ++m) edgev(m, j) = (m % 2 == 1 ? -1.0 : 1.0) * (eforce(1, m, j) + eforce(2, m, j));

      const bool print = request_selects(SETID, MEMBER, LDSET, p1, p2, eid);
      const bool file = INSET(SETID, MEMBER, LDSET, REQ.POSTSET[16], eid) != 0;
      if (neutral && file)
        for (int64_t j = 0; j < lcases; ++j) {
          double v[40] = {e.s1, edglen[0], edglen[1], edglen[2], edglen[3]};
          for (int m = 1; m <= 4; ++m) {
            // Words 5 to 8 take force per length and words 9 to 12 the force.
            v[5 + m - 1] = edgev(m, j) / edglen[m - 1];
            v[9 + m - 1] = edgev(m, j);
          }
          const int32_t head[6] = {100000, 100, LCID[j], eid, t, 0};
          NEUREC(head, 0.0, v, REQ.POSTOUT[16]);
        }
      if (!print) continue;
      // The division overwrites EDGEV, so it has to follow the neutral records, which need the
      // undivided forces.
      if (CTL.POSTOPT[2] == 1)
        for (int64_t j = 0; j < lcases; ++j)
          for (int m = 1; m <= 4; ++m) edgev(m, j) /= edglen[m - 1];
      post_element_lines(tab, eid, LCID, 4, [&](int64_t k, double* v) {
        for (int m = 1; m <= 4; ++m) v[m - 1] = edgev(m, k);
      });
    }
  }
}

}  // namespace zek
