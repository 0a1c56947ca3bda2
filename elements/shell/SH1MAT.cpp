/*
 * Builds the 6 x 6 section stiffness of a shell element or sub-triangle from a material row or a
 * laminate. SH1MAT and SH2MAT only gather axes, rotation and result addresses into a SectionUnit;
 * section() does the work for both. It forms the membrane, coupling and bending blocks A, B and D,
 * finds the material axes, turns the blocks into the unit's axes, shifts them by the offset and
 * cuts what the element type lacks. With an angle on a four-node SHELL1, sub-triangle 1 must come
 * first, because the others read its rotation from s.MROT.
 */
#include "elements/shell/SH1MAT.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "elements/shell/GEN15.h"
#include "elements/shell/SH1STF.h"

namespace zek {

namespace {

// The unit being sectioned: a SHELL1 sub-triangle or the SHELL2 element.
struct SectionUnit {
  const char* prefix;          // start of the element's messages
  const double *v1, *v2, *v3;  // its axes in basic components
  const double *e1, *e2;       // the element axes (material direction)
  // Read as two rows: the element x axis, then the element y axis, each in the unit's own axes.
  double rot[4];               // its rotation against the element axes (c, s, -s, c)
  const double* rot1;          // SHELL1: the rotation of sub-triangle 1 (angles are measured from it)
  bool report;                 // messages are written (SHELL1: sub-triangle 1 only)
  // dmid and dsec hold 36 values by columns; mrot holds rot in its first four values and the
  // material axes m1, m2 in the last four.
  double *dmid, *dsec, *mrot;  // results
  double* mdir;                // material x direction; null: not set here
};

// A table look-up that failed: the message when this unit reports, the
// error count when `count`; the rule ends the run unless SOL is 0.
void lookup_failed(const SectionUnit& u, int& nerr, bool count, const std::vector<std::string>& lines) {
  // A silent unit neither counts nor prints, so one bad label on a SHELL1 element gives one error
  // and not four.
  if (!u.report) return;
  if (count) ++nerr;
  input_error(lines);
}

void section(const int32_t* CID, const double* TC, const double* MAT, const int32_t* LAMI, const double* LAMR,
             const double* LAMD, double& T, double ZOFFS, double& RHO, double& GE, double& NSM, int32_t& MID,
             int32_t& MCID, int32_t& LID, int MCOPT, double THETA, int ETYPE, int GSIDE, int& MTYPE, int32_t EID,
             int& NERR, SectionUnit& u) {
  const std::string id = fI(EID, 8);
  double A[9] = {}, B[9] = {}, D[9] = {};
  // Cleared before any look-up, so that a failed one returns an empty section and not that of the
  // previous element.
  ZEROR(u.dmid, 36);
  ZEROR(u.dsec, 36);
  COPYR(u.rot, u.mrot, 4);
  COPYR(u.rot, u.mrot + 4, 4);
  // A laminate takes precedence: MID is then not searched, and the thickness passed in is replaced
  // by the laminate's.
  if (LID > 0) {
    const int64_t l = laminate_position(LAMI, LID);
    if (l == 0) {
      lookup_failed(u, NERR, false, {cat(u.prefix, id, " refers to unknown layered set No :", fI(LID, 8))});
      MTYPE = 3;
      return;
    }
    LID = static_cast<int32_t>(l);
    const double* ld = LAMD + LSTWDS * (l - 1);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        // Only the lower left coupling block is read. It is later placed in both coupling
        // positions, which relies on the two being equal in the table.
        A[3 * (j - 1) + i - 1] = laminate_entry(ld, i, j);
        B[3 * (j - 1) + i - 1] = laminate_entry(ld, i + 3, j);
        D[3 * (j - 1) + i - 1] = laminate_entry(ld, i + 3, j + 3);
      }
    const double* lr = LAMR + LPRWDS * (l - 1);
    T = lr[LP_H - 1], RHO = lr[LP_RHO - 1], GE = lr[LP_GE - 1], NSM = 0.0;
    MTYPE = 3;
  } else {
    const int64_t m = find_material(MAT, MOD.NMAT, MID);
    if (m == 0) {
      lookup_failed(u, NERR, true, {cat(u.prefix, id, " refers to unknown MAT* card No :", fI(MID, 8))});
      MTYPE = 1;
      return;
    }
    MID = static_cast<int32_t>(m);
    const double* c = MAT + MATWDS * (m - 1);
    const double e1 = c[MW_E1 - 1], e2 = c[MW_E2 - 1], g12 = c[MW_G12 - 1];
    double nu12 = c[MW_NU12 - 1];
    RHO = c[MW_RHO - 1], GE = c[MW_GE - 1];
    // With nu12 zero, den is 1 and the stiffnesses uncouple, so a material with one zero modulus
    // still gives finite terms.
    if (e1 == 0.0 || e2 == 0.0) nu12 = 0.0;
    const double nu21 = e1 != 0.0 ? nu12 * e2 / e1 : 0.0;
    const double den = 1.0 - nu12 * nu21;
    // For E1 = 100, E2 = 10 and nu12 = 0.3, nu21 is 0.03 and den 0.991, giving about 100.9, 10.09
    // and a cross term of 3.03. The matrix is symmetric, so storage by rows or columns is the
    // same.
    const double q[9] = {e1 / den, nu21 * e1 / den, 0.0, nu21 * e1 / den, e2 / den, 0.0, 0.0, 0.0, g12};
    const double t3 = T * T * T / 12.0;
    for (int k = 0; k < 9; ++k) A[k] = T * q[k], D[k] = t3 * q[k];
    // Type 1 skips the material axes below: MCID stays a label and mdir is not written.
    MTYPE = e1 == e2 ? 1 : 2;
  }

  // Material x and y directions as components along the unit's v1 and v2.
  double m1[2], m2[2];
  if (MTYPE == 1) {
    m1[0] = u.rot[0], m1[1] = u.rot[1], m2[0] = u.rot[2], m2[1] = u.rot[3];
  } else if (MCID > 0) {
    int pos = MCID, found = 0;
    LOCATE(CID, pos, static_cast<int>(MOD.NCORDS), found);
    if (!found) {
      lookup_failed(u, NERR, true, {cat(u.prefix, id, " refers to unknown coordinate system No :", fI(MCID, 8))});
      return;
    }
    MCID = pos;
    const double* X = TC + 9 * (pos - 1);
    const double* Y = X + 3;
    if (u.mdir) COPYR(X, u.mdir, 3);
    auto perpendicular = [&](const char* axis) {
      lookup_failed(u, NERR, true,
                    {cat(" ERROR : ", axis, " axis of the material orientation coordinate system"),
                     cat("         is perpendicular to element No ", id, " plane")});
    };
    // The limit is the cosine of one degree. An X axis nearer the normal has almost no projection
    // in the plane, and r, the divisor below, would approach zero.
    if (std::fabs(DOTP(X, u.v3, 3)) > 0.9998477) {
      perpendicular("X");
      return;
    }
    const double a = DOTP(X, u.v1, 3), b = DOTP(X, u.v2, 3), r = std::sqrt(a * a + b * b);
    m1[0] = a / r, m1[1] = b / r, m2[0] = -b / r, m2[1] = a / r;
    if (std::fabs(DOTP(Y, u.v3, 3)) > 0.9998477) {
      perpendicular("Y");
      return;
    }
    const double p = DOTP(Y, u.v1, 3), qy = DOTP(Y, u.v2, 3);
    // m2 was set a quarter turn from m1; Y only decides its sign. A system whose Z opposes the
    // element normal thus gives a left-handed pair, which reverses the shear coupling terms.
    if (p * m2[0] + qy * m2[1] < 0.0) m2[0] = -m2[0], m2[1] = -m2[1];
  } else if (MCOPT <= 1) {
    m1[0] = u.rot[0], m1[1] = u.rot[1], m2[0] = u.rot[2], m2[1] = u.rot[3];
    if (u.mdir) COPYR(u.e1, u.mdir, 3);
  } else {
    const double c = std::cos(THETA), s = std::sin(THETA);
    double p = c, q = s;
    // The angle runs from the x axis of sub-triangle 1, so it is first brought to the element axes
    // as (p, q), then to this unit's axes. With sub-triangle 1 rotated by 10 degrees and THETA 30,
    // (p, q) lies at 20 degrees; a sub-triangle rotated by 25 gets m1 at 45, and sub-triangle 1
    // itself gets back 30.
    if (u.rot1) {
      const double* r1 = u.rot1;
      p = r1[0] * c + r1[1] * s, q = r1[2] * c + r1[3] * s;
      const double l = std::sqrt(p * p + q * q);
      p /= l, q /= l;
      m1[0] = p * u.rot[0] + q * u.rot[2], m1[1] = p * u.rot[1] + q * u.rot[3];
      const double l1 = std::sqrt(m1[0] * m1[0] + m1[1] * m1[1]);
      m1[0] /= l1, m1[1] /= l1;
    } else {
      m1[0] = c, m1[1] = s;
    }
    m2[0] = -m1[1], m2[1] = m1[0];
    if (u.mdir)
      for (int i = 0; i < 3; ++i) u.mdir[i] = p * u.e1[i] + q * u.e2[i];
  }

  // Copies a 3 x 3 block into a 6 x 6 matrix, both by columns, with its corner at row r0, column
  // c0 counted from zero.
  auto put = [](double* six, const double* blk, int r0, int c0) {
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) six[6 * (c0 + j) + r0 + i] = blk[3 * j + i];
  };
  if (MTYPE == 1) {
    put(u.dmid, A, 0, 0), put(u.dmid, B, 3, 0), put(u.dmid, B, 0, 3), put(u.dmid, D, 3, 3);
  } else {
    // Replaces the copy of rot stored at the start, which stays in place for type 1.
    u.mrot[4] = m1[0], u.mrot[5] = m1[1], u.mrot[6] = m2[0], u.mrot[7] = m2[1];
    // Rows (m1x^2, m1y^2, m1x m1y), (m2x^2, m2y^2, m2x m2y),
    // (2 m1x m2x, 2 m1y m2y, m1x m2y + m2x m1y), by columns.
    const double ts[9] = {m1[0] * m1[0],     m2[0] * m2[0],     2 * m1[0] * m2[0],
                          m1[1] * m1[1],     m2[1] * m2[1],     2 * m1[1] * m2[1],
                          m1[0] * m1[1],     m2[0] * m2[1],     m1[0] * m2[1] + m2[0] * m1[1]};
    double wk[3], a2[9] = {}, b2[9] = {}, d2[9] = {};
    BTDB(A, ts, a2, wk, 1.0, 3, 3, 3, 3, 3);
    BTDB(B, ts, b2, wk, 1.0, 3, 3, 3, 3, 3);
    BTDB(D, ts, d2, wk, 1.0, 3, 3, 3, 3, 3);
    // Coupling is odd in the thickness coordinate, so it changes sign when the normal is reversed,
    // while A and D are even and keep theirs. B is zero for a single material.
    if (GSIDE == -1)
      for (double& v : b2) v = -v;
    put(u.dmid, a2, 0, 0), put(u.dmid, b2, 3, 0), put(u.dmid, b2, 0, 3), put(u.dmid, d2, 3, 3);
  }

  const double z = ZOFFS;
  if (z == 0.0) {
    COPYR(u.dmid, u.dsec, 36);
  } else {
    if (ETYPE != 1) {
      ++NERR;
      input_error({cat(u.prefix, id, " has offset ZOFFS specified,"),
                   "         and does not have both in-plane and bending stiffness."});
    }
    // Reads the mid-surface matrix, which stays unshifted while dsec is filled.
    auto m = [&](int i, int j) { return u.dmid[6 * j + i]; };
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        u.dsec[6 * j + i] = m(i, j);
        u.dsec[6 * j + i + 3] = z * m(i, j) + m(i + 3, j);
        u.dsec[6 * (j + 3) + i] = z * m(i, j) + m(i, j + 3);
        // Parallel-axis shift, D + 2zB + z^2 A; the factor 2 relies on B being symmetric. For one
        // material with T = 0.1 and z = 0.05, T^3/12 = 8.33e-5 grows by 2.5e-4 to 3.33e-4, which
        // is T^3/3, the value about a face.
        u.dsec[6 * (j + 3) + i + 3] = 2 * z * m(i + 3, j) + m(i + 3, j + 3) + z * z * m(i, j);
      }
  }
  if (ETYPE != 1)
    for (double* six : {u.dmid, u.dsec})
      for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
          const bool mem = i < 3 && j < 3, ben = i >= 3 && j >= 3;
          // Type 2 keeps the membrane block and type 3 the bending block; both lose the coupling,
          // including any the offset has just added.
          if ((!mem && !ben) || (ETYPE == 2 && ben) || (ETYPE == 3 && mem)) six[6 * j + i] = 0.0;
        }
}

}  // namespace

// Each sub-triangle writes its own slot of s, 36 values in DMID and DSEC and 8 in MROT. Only ISUB
// = 1 reports errors and sets w.MDIR.
void SH1MAT(const int32_t* CID, const double* TC, const double* MAT, const int32_t* LAMI, const double* LAMR,
            const double* LAMD, double& T, double ZOFFS, double& RHO, double& GE, double& NSM, int32_t& MID,
            int32_t& MCID, int32_t& LID, int MCOPT, double THETA, int ETYPE, int GSIDE, int& MTYPE, int32_t EID, int NN,
            int ISUB, int& NERR, ShellWork& w, Sh1Work& s) {
  const int k = ISUB - 1;
  SectionUnit u{" ERROR : CSHELL element No :",
                s.V1,
                s.V2,
                s.V3,
                w.E1,
                w.E2,
                {1.0, 0.0, 0.0, 1.0},
                NN == 4 ? s.MROT : nullptr,
                ISUB == 1,
                s.DMID + 36 * k,
                s.DSEC + 36 * k,
                s.MROT + 8 * k,
                ISUB == 1 ? w.MDIR : nullptr};
  // A triangle keeps the identity, since its one unit shares the element axes.
  if (NN == 4) {
    const double c = s.RSUB[0], sn = s.RSUB[1];  // RSUB(1,1), RSUB(2,1)
    u.rot[0] = c, u.rot[1] = sn, u.rot[2] = -sn, u.rot[3] = c;
  }
  section(CID, TC, MAT, LAMI, LAMR, LAMD, T, ZOFFS, RHO, GE, NSM, MID, MCID, LID, MCOPT, THETA, ETYPE, GSIDE, MTYPE,
          EID, NERR, u);
}

// The element is its own unit, so the rotation is the identity, an angle is measured directly from
// w.E1, and messages are always written.
void SH2MAT(const int32_t* CID, const double* TC, const double* MAT, const int32_t* LAMI, const double* LAMR,
            const double* LAMD, double& T, double ZOFFS, double& RHO, double& GE, double& NSM, int32_t& MID,
            int32_t& MCID, int32_t& LID, int MCOPT, double THETA, int ETYPE, int GSIDE, int& MTYPE, int32_t EID,
            int& NERR, ShellWork& w) {
  SectionUnit u{" ERROR : SHELL2 element No :", w.E1, w.E2, w.E3, w.E1, w.E2, {1.0, 0.0, 0.0, 1.0}, nullptr, true,
                w.DMID, w.DSEC, w.MROT, w.MDIR};
  section(CID, TC, MAT, LAMI, LAMR, LAMD, T, ZOFFS, RHO, GE, NSM, MID, MCID, LID, MCOPT, THETA, ETYPE, GSIDE, MTYPE,
          EID, NERR, u);
}

}  // namespace zek
