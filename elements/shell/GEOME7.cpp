/*
 * Computes the initial-stress matrix of a group that mixes triangles and quadrilaterals, choosing
 * the formula by the corner count in each buckling record. GEOME7 stores the options and starts
 * the shared frame, which calls shell2 for each element. Triangles go to the common flat-triangle
 * routine, quadrilaterals to the Gauss integration here.
 */
#include "elements/shell/GEOME7.h"

#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/SH12REC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEOME2.h"
#include "elements/shell/GEOM15.h"
#include "elements/shell/SH2INT.h"

namespace zek {

namespace {

// shell2 has no arguments for these, so GEOME7 must set them before it starts the frame.
int group_incomp = 1, group_ngauss = 2;  // the options of the group being formed

void shell2(int64_t irec, int32_t) {
  static Sh2Buck1 b1;
  static Sh2Buck2 b2;
  static double kg[24 * 24];
  double smem[4 * 9], kp[300];
  // The short-circuit order matters: axes are read before field, and the corner counts are
  // compared only once both reads have succeeded.
  if (!read_shell2_buckling_axes(b1) || !read_shell2_buckling_field(b2) || b1.NN != b2.NN) damaged_record(UNIT_BUCKLE);
  const int nn = b1.NN, n = 6 * nn;
  // At most 3 * 3 = 9 points, which is what smem holds. A wrong count would shift the force reads
  // of the elements that follow.
  const int npt = nn == 3 ? 1 : group_ngauss * group_ngauss;
  for (int p = 0; p < npt; ++p)
    if (!read_internal_load(smem + 4 * p, 4)) damaged_record(UNIT_PHASE);
  if (nn == 3) {
    double k18[18 * 18];
    tria_geometric_stiffness(b2.BWT, b2.GXT, b2.GYT, b2.DET, smem, k18);
    pack_symmetric(k18, 18, 18, kp);
  } else {
    shell2_quad_geometric_stiffness(b2.XL, b2.YL, b2.AINC, b1.TNOD, group_incomp, group_ngauss, smem, kg);
    pack_symmetric(kg, 24, 24, kp);
  }
  write_mass_record(irec, n, kp, nullptr);
}

}  // namespace

void shell2_quad_geometric_stiffness(const double* XL, const double* YL, const double* AINC, const double* TNOD,
                                     int INCOMP, int NGAUSS, const double* SMEM, double* KG) {
  static Sh2Work s;
  static double kf[24 * 24];
  SH2SHP(XL, YL, s.BQ4, s.CQ4, s.L2Q, s.SCQ, s.PQ);
  ZEROR(kf, 576);
  const GaussRule& g = shell2_gauss_rule(NGAUSS);
  double gw[2 * 24], mono[8], w[24];
  int nerr = 0;
  for (int i = 0; i < g.n; ++i)
    for (int j = 0; j < g.n; ++j) {
      const double xi = g.x[j], eta = g.x[i];
      // 56 = 2 x 28, the 24 DOF columns and 4 for the incompatible modes, cleared so that nothing
      // remains from the previous point.
      ZEROR(s.GXP, 56);
      ZEROR(s.GYP, 56);
      double detj = 0.0;
      SH2JAC(xi, eta, 1, 0, 3, INCOMP, 1, 0, nerr, XL, YL, detj, s.PQ, nullptr, nullptr, s.GXP, s.GYP);
      const double wt = g.w[j] * g.w[i] * detj;
      if (INCOMP == 1) {
        condense_incompatible_columns(s.GXP, 2, AINC);
        condense_incompatible_columns(s.GYP, 2, AINC);
      }
      mono[0] = 1, mono[1] = xi, mono[2] = eta, mono[3] = xi * xi, mono[4] = xi * eta, mono[5] = eta * eta,
      mono[6] = xi * xi * eta, mono[7] = xi * eta * eta;
      for (int c = 0; c < 24; ++c) {
        // Each column of PQ has 9 places for x and 9 for y, of which the first 8 are used. The
        // sign of the slopes does not matter, as they enter the product twice.
        gw[2 * c] = DOTP(s.PQ + 18 * c, mono, 8);
        gw[2 * c + 1] = DOTP(s.PQ + 18 * c + 9, mono, 8);
      }
      // With three points per direction, i = 1 and j = 2 select point 5, whose forces start at
      // SMEM[20].
      const double* sm = SMEM + 4 * (i * g.n + j);
      BTDB(sm, s.GXP, kf, w, wt, 2, 2, 24, 2, 24);
      BTDB(sm, s.GYP, kf, w, wt, 2, 2, 24, 2, 24);
      BTDB(sm, gw, kf, w, wt, 2, 2, 24, 2, 24);
    }
  TRMAT2(kf, TNOD, KG, w, 24, 24, 24);
}

int32_t shell2_group_option(int k) {
  // Groups count from 1, and the first one of type 7 decides.
  for (int g = 1; g <= MOD.NELTYP; ++g)
    if (MOD.EGRP[g][1] == 7) return MOD.EGRP[g][k];
  return 0;
}

void GEOME7(int32_t* IELEM, int64_t NTOT, int64_t NEL, int INCOMP, int NGAUSS, int64_t& NDONE, int IPROG) {
  group_incomp = INCOMP;
  // Any value other than 3 falls back to 2, which keeps the point count within the room of smem.
  group_ngauss = NGAUSS == 3 ? 3 : 2;
  // Triangles and quadrilaterals share the group: the records tell each.
  geometric_stiffness_frame(IELEM, NTOT, NEL, NDONE, IPROG, "GEOME7", shell2, 0);
}

}  // namespace zek
