/*
 * Forms the 18 by 18 geometric stiffness of the triangular shells. The frame calls one routine per
 * element, which reads the buckling record and the four internal loads, integrates in closed form
 * and writes the packed result as a mass record.
 */
#include "elements/shell/GEOM15.h"

#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEOME2.h"

namespace zek {

namespace {

// (a+b+2)!/(a! b!) for the product xi^a eta^b of basis terms I and J of
// (1, xi, eta, xi^2, xi eta, eta^2): the integral over the triangle is
// DET2 over it.
constexpr double WQDIV[6][6] = {{2, 6, 6, 12, 24, 12},     {6, 12, 24, 20, 60, 60},     {6, 24, 12, 60, 60, 20},
                                {12, 20, 60, 30, 120, 180}, {24, 60, 60, 120, 180, 120}, {12, 60, 20, 180, 120, 30}};

void triangle(int64_t irec, int32_t) {
  static double gw[12 * 18], gu[2 * 18], gv[2 * 18];
  double det2 = 0.0, smem[4], kg[18 * 18], kp[171];
  // Neither read takes an element key, so both files must hold their records in the order the
  // frame visits the elements.
  if (!read_tria_buckling(gw, gu, gv, det2)) damaged_record(UNIT_BUCKLE);
  if (!read_internal_load(smem, 4)) damaged_record(UNIT_PHASE);
  tria_geometric_stiffness(gw, gu, gv, det2, smem, kg);
  pack_symmetric(kg, 18, 18, kp);
  write_mass_record(irec, 18, kp, nullptr);
}

}  // namespace

void tria_geometric_stiffness(const double* GW, const double* GU, const double* GV, double DET2, const double* SMEM,
                              double* KG) {
  double g12[144], w[12];
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) {
      // For xi times eta the divisor is 4!/(1! 1!) = 24; DET2 is left to the product below.
      const double q = 1.0 / WQDIV[i][j];
      g12[12 * j + i] = SMEM[0] * q;
      g12[12 * j + i + 6] = SMEM[1] * q;
      g12[12 * (j + 6) + i] = SMEM[2] * q;
      g12[12 * (j + 6) + i + 6] = SMEM[3] * q;
    }
  // The three products accumulate in KG, so it must start at zero.
  ZEROR(KG, 18 * 18);
  BTDB(g12, GW, KG, w, DET2, 12, 12, 18, 12, 18);
  // GU and GV are constant over the triangle, so the integral is just the area, half of DET2.
  BTDB(SMEM, GU, KG, w, 0.5 * DET2, 2, 2, 18, 2, 18);
  BTDB(SMEM, GV, KG, w, 0.5 * DET2, 2, 2, 18, 2, 18);
}

void GEOM15(int32_t* IELEM, int64_t NTOT, int64_t NEL, int64_t& NDONE, int IPROG) {
  geometric_stiffness_frame(IELEM, NTOT, NEL, NDONE, IPROG, "GEOM15", triangle, 18);
}

void GEOM17(int32_t* IELEM, int64_t NTOT, int64_t NEL, int64_t& NDONE, int IPROG) {
  geometric_stiffness_frame(IELEM, NTOT, NEL, NDONE, IPROG, "GEOM17", triangle, 18);
}

}  // namespace zek
