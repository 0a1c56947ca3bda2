/*
 * Turns one set of distributed line loads into end forces and moments of an element, case by case,
 * and spreads the load table after it is read. For each case qlor finds the intensities at both
 * ends in element axes, endlds integrates them, the releases are condensed, and the result is
 * rotated to basic axes. FWRK holds element-axis loads during the loop and FBAS the basic ones,
 * which are copied back to FWRK at the end. read_line_load_sets must have run first, since qlor
 * addresses sets by the spread layout.
 */
#include "elements/line/BEAMQLOR.h"

#include <cmath>
#include <cstring>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "elements/line/BEAMBAR.h"

namespace zek {


namespace {

// Element-axis end loads of end intensities pa, pb (element axes) over L.
void endlds(const double* pa, const double* pb, double L, double* f) {
  // The load is split into a uniform part pa and a triangle growing from 0 to dy. For pa = 1, pb =
  // 3 and L = 1000 the transverse forces are 500 + 300 = 800 and 500 + 700 = 1200, together the
  // mean 2 times L.
  const double dy = pb[1] - pa[1], dz = pb[2] - pa[2], L2 = L * L;
  f[0] = f[6] = (pa[0] + pb[0]) * L / 4.0;
  f[1] = pa[1] * L / 2.0 + 0.15 * dy * L;
  f[7] = pa[1] * L / 2.0 + 0.35 * dy * L;
  f[5] = pa[1] * L2 / 12.0 + dy * L2 / 30.0;
  f[11] = -pa[1] * L2 / 12.0 - dy * L2 / 20.0;
  f[2] = pa[2] * L / 2.0 + 0.15 * dz * L;
  f[8] = pa[2] * L / 2.0 + 0.35 * dz * L;
  // Moments about y take the opposite sign to those about z, as in the stiffness matrix.
  f[4] = -pa[2] * L2 / 12.0 - dz * L2 / 30.0;
  f[10] = pa[2] * L2 / 12.0 + dz * L2 / 20.0;
  f[3] = f[9] = 0.0;
}

// m := m + d x f
void addmom(const double* d, const double* f, double* m) {
  m[0] += d[1] * f[2] - d[2] * f[1];
  m[1] += d[2] * f[0] - d[0] * f[2];
  m[2] += d[0] * f[1] - d[1] * f[0];
}

// An input error of the line loads: console first, then the listing.
bool qlerr(int& nerr, const std::string& l1, const std::string& l2) {
  ++nerr;
  input_error({l1, l2});
  return false;
}

// Both routines; bar: end points and offsets of geo.
void qlor(bool bar, const int32_t* gid, const double* x, const double* y, const double* z, const double* qltab,
          double* fbas, double* fwrk, double* qavg, int64_t nlc1, int32_t eid, int64_t irow, int32_t qid,
          int32_t ia, int32_t ib, double L, int& nerr, const QlGeo& q) {
  const int64_t nq = MOD.NQLOAD, lc = MOD.LCASES, numnp = MOD.NUMNP;
  int64_t s = 0;
  for (int64_t k = 1; k <= nq && s == 0; ++k)
    if (field_integer(qltab[9 * nlc1 * (k - 1)]) == qid) s = k;
  // A QID that matches no set is no error: the loads stay at the zeros they came in with, and no
  // record is written.
  if (s == 0) return;
  double eaxt[9];
  COPYR(q.EAX, eaxt, 9);
  if (bar)
    TRANSQ(eaxt, 3, 3);
  else
    COPYR(q.EAXT, eaxt, 9);
  const double pa0[3] = {x[ia - 1], y[ia - 1], z[ia - 1]};
  const double pb0[3] = {x[ib - 1], y[ib - 1], z[ib - 1]};
  const double* xa = bar ? q.XA : pa0;
  const double* xb = bar ? q.XB : pb0;
  auto fail = [&](const std::string& l1, const std::string& l2) {
    // Earlier cases may already be filled in, so both arrays are cleared to keep a partly formed
    // set out of the recovery data. Each caller of fail returns at once and so skips the
    // element-load record.
    ZEROR(fbas, 12 * lc);
    ZEROR(fwrk, 12 * lc);
    return qlerr(nerr, l1, l2);
  };
  for (int64_t c = 1; c <= lc; ++c) {
    const double* w = qltab + 9 * (nlc1 * (s - 1) + (c - 1));
    const int kind = field_integer(w[1]);
    // A kind other than 1 or 2 leaves both intensities zero, so a case that the set does not load
    // still gets its zero entries.
    double pa[3] = {}, pb[3] = {};
    double avg = 0.0;
    if (kind == 1) {
      const int32_t l1 = field_integer(w[2]), l2 = field_integer(w[3]);
      const int64_t g1 = grid_index(gid, numnp, l1);
      if (g1 == 0)
        return (void)fail(cat(" ERROR : Element No :", fI(eid, 8), " containts unknown grid"),
                          cat("         point for QLOAD1 vector orientation G1 :", fI(l1, 8)));
      const int64_t g2 = grid_index(gid, numnp, l2);
      if (g2 == 0)
        return (void)fail(cat(" ERROR : Element No :", fI(eid, 8), " containts unknown grid"),
                          cat("         point for QLOAD1 vector orientation G2 :", fI(l2, 8)));
      double n[3] = {x[g2 - 1] - x[g1 - 1], y[g2 - 1] - y[g1 - 1], z[g2 - 1] - z[g1 - 1]};
      if (VNORM(n, 3, 1) == 0.0)
        return (void)fail(" ERROR : QLOAD1 vector is defined by coindence nodes.",
                          cat("         Element No :", fI(eid, 8)));
      double d[3];
      MATVEC(eaxt, n, d, 3, 3);
      const double g1x[3] = {x[g1 - 1], y[g1 - 1], z[g1 - 1]};
      auto at = [&](const double* p) {
        // The intensity is a linear field that equals w[4] at G1. With w[4] = 0, a gradient of 1
        // along x and G1 at end A, a member of length 1000 along x gets 0 and 1000, mean 500.
        return w[4] + w[5] * (p[0] - g1x[0]) + w[6] * (p[1] - g1x[1]) + w[7] * (p[2] - g1x[2]);
      };
      const double qa = at(xa), qb = at(xb);
      avg = (qa + qb) / 2.0;
      for (int i = 0; i < 3; ++i) pa[i] = qa * d[i], pb[i] = qb * d[i];
    } else if (kind == 2) {
      const int cid = field_integer(w[2]);
      // The words alternate between the ends, component by component: x at A, x at B, y at A and
      // so on.
      const double a[3] = {w[3], w[5], w[7]}, b[3] = {w[4], w[6], w[8]};
      if (cid == 0) {
        MATVEC(eaxt, a, pa, 3, 3);
        MATVEC(eaxt, b, pb, 3, 3);
      } else if (cid == 1) {
        COPYR(a, pa, 3);
        COPYR(b, pb, 3);
      }
      // This mean is taken from vector lengths and is never negative, while the kind 1 mean keeps
      // the sign of the intensity.
      avg = (std::sqrt(DOTP(pa, pa, 3)) + std::sqrt(DOTP(pb, pb, 3))) / 2.0;
    }
    qavg[c - 1] = avg;
    double* f = fwrk + 12 * (c - 1);
    double* fb = fbas + 12 * (c - 1);
    endlds(pa, pb, L, f);
    // C refers to element axes, so the condensation must come before the rotation to basic axes.
    if (q.PINC) condense_vector(q.PINC, f);
    for (int k = 0; k < 4; ++k) MATVEC(q.EAX, f + 3 * k, fb + 3 * k, 3, 3);
    if (bar) {
      // The forces act at the offset end points. Moving them to the grids adds d x F, taken after
      // the rotation so that offset and force are both in basic components.
      addmom(q.WA, fb, fb + 3);
      addmom(q.WB, fb + 6, fb + 9);
    }
  }
  // The transient response of SOL 5 takes every record after the case list
  // as a dynamic load, and SOL 2 solves no load case.
  if (CTL.SOL != 2 && CTL.SOL != 5) {
    const int32_t grid[2] = {ia, ib};
    write_element_load(eid, static_cast<int32_t>(irow), 2, static_cast<int>(lc), fbas, qavg, grid);
  }
  // Runs for SOL 2 and 5 too, since the caller takes the loads from FWRK whether or not a record
  // was written.
  COPYR(fbas, fwrk, 12 * lc);
}

}  // namespace

void BEAMQLOR(const int32_t* gid, const double* x, const double* y, const double* z, const double* qltab,
              double* fbas, double* fwrk, double* qavg, int64_t nlc1, int32_t eid, int64_t irow, int32_t qid,
              int32_t ia, int32_t ib, double L, int& nerr, const QlGeo& geo) {
  qlor(false, gid, x, y, z, qltab, fbas, fwrk, qavg, nlc1, eid, irow, qid, ia, ib, L, nerr, geo);
}

void BARQLOR(const int32_t* gid, const double* x, const double* y, const double* z, const double* qltab,
             double* fbas, double* fwrk, double* qavg, int64_t nlc1, int32_t eid, int64_t irow, int32_t qid,
             int32_t ia, int32_t ib, double L, int& nerr, const QlGeo& geo) {
  qlor(true, gid, x, y, z, qltab, fbas, fwrk, qavg, nlc1, eid, irow, qid, ia, ib, L, nerr, geo);
}

void read_line_load_sets(const ElGen& g, double* qltab, int64_t nlc1) {
  const PropCounts n = property_counts();
  const int64_t nq = n.NQLOAD, lc = n.LCASES;
  if (nq <= 0) return;
  if (lc < 0 || lc + 1 > nlc1) EXSTOP(g.MODULE);
  PropArrays a;
  a.QLDTAB = qltab;
  if (!read_properties(n, a)) EXSTOP(g.MODULE);
  // The file's sets hold LCASES slots, the table's LCASES+1: spread them
  // from the last set down, so that no set is overwritten before it moves.
  for (int64_t s = nq; s >= 1; --s) {
    double* to = qltab + QLDWDS * nlc1 * (s - 1);
    // Source and target can overlap, hence memmove. With lc = 2 and nlc1 = 3, set 2 moves from
    // word 18 to word 27 while being 18 words long.
    std::memmove(to, qltab + QLDWDS * lc * (s - 1), sizeof(double) * QLDWDS * lc);
    ZEROR(to + QLDWDS * lc, QLDWDS * (nlc1 - lc));
  }
}

}  // namespace zek
