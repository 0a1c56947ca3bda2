/*
 * Integrates the membrane forces against the displacement gradients of a four-cornered shell
 * element, which may be warped, and writes the packed matrix. GEOM18 stores the group option and
 * starts the shared frame, which calls shell4 for each element. The matrix is first summed for the
 * flat element, then corrected for warping, then turned into grid components.
 */
#include "elements/shell/GEOM18.h"

#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEOME2.h"
#include "elements/shell/SH2INT.h"
#include "elements/shell/SH4STF.h"

namespace zek {

namespace {

constexpr double G = 0.577350269189626;

// Kept at file scope because the frame passes shell4 only a record number and an element number;
// GEOM18 must set it before starting the frame.
int group_imode = 1;  // the option of the group being formed

void shell4(int64_t irec, int32_t eid) {
  static double warpt[576], kg[576];
  double tnod[72], xe[12], fac[108], smem[16], kp[300];
  if (!BCK18R(warpt, tnod, xe, fac)) damaged_record(UNIT_BUCKLE);
  for (int p = 0; p < 4; ++p)
    if (!read_internal_load(smem + 4 * p, 4)) damaged_record(UNIT_PHASE);
  shell4_geometric_stiffness(warpt, tnod, xe, fac, group_imode, eid, smem, kg);
  pack_symmetric(kg, 24, 24, kp);
  write_mass_record(irec, 24, kp, nullptr);
}

}  // namespace

void shell4_geometric_stiffness(const double* WARPT, const double* TNOD, const double* XE, const double* FAC,
                                int IMODE, int32_t EID, const double* SMEM, double* KG) {
  static Sh4Work s;
  static double kf[576];
  double gw[48], mono[8], w[24];
  SH4SHP(XE, s.BS, s.CS, s.LS2, s.SIDE, s.HROT);
  ZEROR(kf, 576);
  int errline = 0;
  // Points in the order of the force records: eta outer, xi inner.
  for (int p = 0; p < 4; ++p) {
    const double xi = p % 2 == 0 ? -G : G, eta = p < 2 ? -G : G;
    double x, y, detj;
    SH4JAC(xi, eta, EID, 2, IMODE, 1, errline, x, y, XE, detj, s.HROT, nullptr, nullptr, s.GU, s.GV);
    // Folds the mode columns into the 24 DOF columns, so it has to come before the products, which
    // read only those 24.
    if (IMODE == 1) {
      condense_incompatible_columns(s.GU, 2, FAC);
      condense_incompatible_columns(s.GV, 2, FAC);
    }
    mono[0] = 1, mono[1] = xi, mono[2] = eta, mono[3] = xi * xi, mono[4] = xi * eta, mono[5] = eta * eta,
    mono[6] = xi * xi * eta, mono[7] = xi * eta * eta;
    for (int j = 0; j < 24; ++j) {
      // The y coefficients start at 192 = 8 * 24, behind the x block.
      gw[2 * j] = -DOTP(s.HROT + 8 * j, mono, 8);
      gw[2 * j + 1] = -DOTP(s.HROT + 192 + 8 * j, mono, 8);
    }
    const double* sm = SMEM + 4 * p;
    BTDB(sm, s.GU, kf, w, detj, 2, 2, 24, 2, 24);
    BTDB(sm, s.GV, kf, w, detj, 2, 2, 24, 2, 24);
    BTDB(sm, gw, kf, w, detj, 2, 2, 24, 2, 24);
  }
  static double kw[576];
  ZEROR(kw, 576);
  // WARPT acts in element axes and so must be applied before the grid blocks of TNOD. BTDB adds to
  // its target, hence the cleared kw.
  BTDB(kf, WARPT, kw, w, 1.0, 24, 24, 24, 24, 24);
  TRMAT2(kw, TNOD, KG, w, 24, 24, 24);
}

void GEOM18(int32_t* IELEM, int64_t NTOT, int64_t NEL, int IMODE, int64_t& NDONE, int IPROG) {
  group_imode = IMODE;
  geometric_stiffness_frame(IELEM, NTOT, NEL, NDONE, IPROG, "GEOM18", shell4, 24);
}

}  // namespace zek
