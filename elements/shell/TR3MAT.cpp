/*
 * Builds the 6 x 6 matrix that ties membrane strains and curvatures of a flat shell element to its
 * forces and moments. The three entry points differ only in the SecKind they pass to section,
 * which works in a fixed order: clear, fill in material axes, turn to element axes, thermal terms,
 * offset, transverse shear, and last the cut to the section kind. Results and inputs share w, so
 * its element axes must be set beforehand, and for quadrilaterals also XE and LXY. Input errors
 * add to ERRLINE; all but the offset error also end the work early.
 */
#include "elements/shell/TR3MAT.h"

#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "elements/line/ELMSET.h"

namespace zek {

namespace {

// Entry (i, j) of a 3 x 3 by columns.
inline double& e3(double* a, int i, int j) { return a[3 * (j - 1) + (i - 1)]; }

// X := TSTR' X TSTR for 3 x 3 matrices.
void turn3(const double* tstr, double* x) {
  // The product is built in r and copied back last, because x is still being read through xt.
  // Indexing tstr with i as the column gives the transpose.
  double xt[9], r[9];
  MATMUL(x, tstr, xt, 3, 3, 3, 3, 3, 3);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      double s = 0.0;
      for (int k = 1; k <= 3; ++k) s += tstr[3 * (i - 1) + (k - 1)] * xt[3 * (j - 1) + (k - 1)];
      r[3 * (j - 1) + (i - 1)] = s;
    }
  COPYR(r, x, 9);
}

// [A B; B D] into the leading 6 x 6 of a matrix of leading dimension ld.
void blocks(const double* a, const double* b, const double* d, double* m, int ld) {
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double aij = a[3 * (j - 1) + (i - 1)], bij = b[3 * (j - 1) + (i - 1)], dij = d[3 * (j - 1) + (i - 1)];
      // Column j + 3 starts at ld * (j + 2). For example b(1,2) lands in (1,5) and (4,2), so the
      // result is symmetric only when b itself is.
      m[ld * (j - 1) + (i - 1)] = aij;
      m[ld * (j + 2) + (i - 1)] = bij;
      m[ld * (j - 1) + (i + 2)] = bij;
      m[ld * (j + 2) + (i + 2)] = dij;
    }
}

std::string head(const ShellWork& w, int32_t eid) { return cat(" ERROR : ", w.WORD, " element No :", fI(eid, 8)); }

// What the three section routines differ in.
struct SecKind {
  bool quad;      // angle from the side G1-G2, messages end " plane."
  bool shear;     // transverse shear (QUAD4)
  int32_t mid3;   // its material
  double sratio;  // TS/T
};

void section(const int32_t* CID, const double* TC, const double* MAT, const double* LAMZ, const double* LAMD,
             int32_t EID, double ZOFFS, double T, int32_t MID1, int32_t MID2, double BRATIO, double& RHO, double& GE,
             double& TREF, int32_t& MCID, int32_t LID, int MCOPT, double& THETA, int ETYPE, int& MTYPE, int& ERRLINE,
             ShellWork& w, const SecKind& k);

}  // namespace

void TR3MAT(const int32_t* CID, const double* TC, const double* MAT, const double* LAMZ, const double* LAMD,
            int32_t EID, double ZOFFS, double T, int32_t MID1, int32_t MID2, double BRATIO, double& RHO, double& GE,
            double& TREF, int32_t& MCID, int32_t LID, int MCOPT, double& THETA, int ETYPE, int& MTYPE, int& ERRLINE,
            ShellWork& w) {
  // Without shear, mid3 and sratio are not read and S stays zero.
  section(CID, TC, MAT, LAMZ, LAMD, EID, ZOFFS, T, MID1, MID2, BRATIO, RHO, GE, TREF, MCID, LID, MCOPT, THETA, ETYPE,
          MTYPE, ERRLINE, w, {false, false, 0, 0.0});
}

void SH4MAT(const int32_t* CID, const double* TC, const double* MAT, const double* LAMZ, const double* LAMD,
            int32_t EID, double ZOFFS, double T, int32_t MID1, int32_t MID2, double BRATIO, double& RHO, double& GE,
            double& TREF, int32_t& MCID, int32_t LID, int MCOPT, double& THETA, int ETYPE, int& MTYPE, int& ERRLINE,
            ShellWork& w) {
  section(CID, TC, MAT, LAMZ, LAMD, EID, ZOFFS, T, MID1, MID2, BRATIO, RHO, GE, TREF, MCID, LID, MCOPT, THETA, ETYPE,
          MTYPE, ERRLINE, w, {true, false, 0, 0.0});
}

void QD4MAT(const int32_t* CID, const double* TC, const double* MAT, const double* LAMZ, const double* LAMD,
            int32_t EID, double ZOFFS, double T, int32_t MID1, int32_t MID2, int32_t MID3, double BRATIO, double SRATIO,
            double& RHO, double& GE, double& TREF, int32_t& MCID, int32_t LID, int MCOPT, double& THETA, int ETYPE,
            int& MTYPE, int& ERRLINE, ShellWork& w) {
  section(CID, TC, MAT, LAMZ, LAMD, EID, ZOFFS, T, MID1, MID2, BRATIO, RHO, GE, TREF, MCID, LID, MCOPT, THETA, ETYPE,
          MTYPE, ERRLINE, w, {true, true, MID3, SRATIO});
}

namespace {

void section(const int32_t* CID, const double* TC, const double* MAT, const double* LAMZ, const double* LAMD,
             int32_t EID, double ZOFFS, double T, int32_t MID1, int32_t MID2, double BRATIO, double& RHO, double& GE,
             double& TREF, int32_t& MCID, int32_t LID, int MCOPT, double& THETA, int ETYPE, int& MTYPE, int& ERRLINE,
             ShellWork& w, const SecKind& k) {
  const std::string_view enddot = k.quad ? " plane." : " plane";
  // An element that a message stops half-way carries a zero section into
  // the rest of an input check.
  ZEROR(w.DMID, 36);
  ZEROR(w.DSEC, 36);
  ZEROR(w.ALFE, 6);
  ZEROR(w.TSTR, 9);
  const double unit2[4] = {1, 0, 0, 1};
  // MROT is two 2 x 2 blocks by columns. Both start as unit matrices because an isotropic section
  // skips the rotation, yet the thermal step still reads c and s from the second block.
  COPYR(unit2, w.MROT, 4);
  COPYR(unit2, w.MROT + 4, 4);
  ZEROR(w.A, 9);
  ZEROR(w.B, 9);
  ZEROR(w.D, 9);
  ZEROR(w.ALFM, 6);
  ZEROR(w.NT, 6);
  ZEROR(w.S, 4);
  ZEROR(w.SMID, 4);
  ZEROR(w.DSHR, 16);
  COPYR(w.E1, w.MDIR, 3);
  MTYPE = 1;

  if (LID > 0) {
    // LID counts from 1. Rows and columns 1-3 of the laminate matrix are membrane, 4-6 bending and
    // 7-8 transverse shear. RHO, GE and TREF keep the caller's values on this path.
    const double* ld = LAMD + LSTWDS * (LID - 1);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        e3(w.A, i, j) = laminate_entry(ld, i, j);
        e3(w.B, i, j) = laminate_entry(ld, i + 3, j);
        e3(w.D, i, j) = laminate_entry(ld, i + 3, j + 3);
      }
    COPYR(LAMZ + LTHWDS * (LID - 1), w.ALFM, 6);
    if (k.shear)
      for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 2; ++i) w.S[2 * (j - 1) + (i - 1)] = laminate_entry(ld, i + 6, j + 6);
    MTYPE = 3;
  } else {
    RHO = GE = TREF = 0.0;
    // Pass 0 is membrane, 1 bending, 2 transverse shear; an id of zero leaves its part zero. RHO,
    // GE and TREF are rewritten on each pass, so the last nonzero id decides them, while MTYPE 2
    // sticks once set.
    const int32_t mids[3] = {MID1, MID2, k.shear ? k.mid3 : 0};
    for (int m = 0; m < 3; ++m) {
      if (mids[m] == 0) continue;
      const int64_t im = find_material(MAT, MOD.NMAT, mids[m]);
      if (im == 0) {
        ++ERRLINE;
        input_error({cat(head(w, EID), " refers to unknown MAT* card No :", fI(mids[m], 8))});
        return;
      }
      const double* c = material_column(MAT, MOD.NMAT, im);
      auto mw = [c](int word) { return c[word - 1]; };
      const double e1 = mw(MW_E1), e2 = mw(MW_E2), g12 = mw(MW_G12);
      double nu12 = mw(MW_NU12);
      RHO = mw(MW_RHO), GE = mw(MW_GE), TREF = mw(MW_TREF);
      if (e1 != e2) MTYPE = 2;
      // Dropping nu12 for a zero modulus keeps the denominators at 1. Otherwise, E1 = 200, E2 =
      // 100 and nu12 = 0.3 give nu21 = 0.15, q11 = 209.4, q12 = 31.4 and q22 = 104.7.
      if (e1 == 0.0 || e2 == 0.0) nu12 = 0.0;
      const double nu21 = e1 != 0.0 ? nu12 * e2 / e1 : 0.0;
      const double q11 = e1 / (1.0 - nu12 * nu21), q12 = nu21 * q11, q22 = e2 / (1.0 - nu12 * nu21), q66 = g12;
      if (m == 2) {
        const double ts = T * k.sratio;
        w.S[0] = mw(MW_G13) * ts;
        w.S[3] = mw(MW_G23) * ts;
        // Leaving here keeps the shear material out of D, which the selection below takes for
        // every pass but the first.
        continue;
      }
      double* x = m == 0 ? w.A : w.D;
      // With T = 2 and BRATIO = 1 the membrane factor is 2 and the bending factor 8/12 = 0.667.
      const double f = m == 0 ? T : T * T * T / 12.0 * BRATIO;
      e3(x, 1, 1) = q11 * f;
      e3(x, 1, 2) = e3(x, 2, 1) = q12 * f;
      e3(x, 2, 2) = q22 * f;
      e3(x, 3, 3) = q66 * f;
      if (m == 0) {
        w.ALFM[0] = mw(MW_A1);
        w.ALFM[1] = mw(MW_A2);
      }
    }
  }

  // An isotropic section is the same in all in-plane directions, so MCID and THETA stay as passed
  // in.
  if (MTYPE == 1) {
    blocks(w.A, w.B, w.D, w.DMID, 6);
    COPYR(w.S, w.SMID, 4);
  } else {
    double c = 1.0, s = 0.0;
    if (MCOPT == 1) {
      if (MCID == 0) {
        w.MDIR[0] = 1.0, w.MDIR[1] = 0.0, w.MDIR[2] = 0.0;
      } else {
        const int32_t label = MCID;
        int id = MCID, found = 0;
        LOCATE(CID, id, MOD.NCORDS, found);
        if (!found) {
          ++ERRLINE;
          input_error({cat(head(w, EID), " refers to unknown coordinate system No :", fI(label, 8))});
          return;
        }
        // From here MCID is a position in TC, no longer a label. Calling again with the same
        // variable would search for that position as a label.
        MCID = id;
        COPYR(TC + 9 * (id - 1), w.MDIR, 3);
      }
      // For unit vectors this limit means within about 0.1 degree of the normal, where the
      // projection onto the element plane is too short to give a direction.
      if (std::fabs(DOTP(w.MDIR, w.E3, 3)) > 0.999998477) {
        ++ERRLINE;
        input_error({" ERROR : X axis of the material orientation coordinate system",
                cat("         is perpendicular to element No ", fI(EID, 8), enddot)});
        return;
      }
      c = DOTP(w.MDIR, w.E1, 3);
      s = DOTP(w.MDIR, w.E2, 3);
      // Normalizing the projection gives a true cosine and sine: components 0.3 and 0.4 have
      // length 0.5 and become 0.6 and 0.8. MDIR itself stays unprojected.
      const double l = std::sqrt(c * c + s * s);
      if (l == 0.0) {
        c = 1.0, s = 0.0;
      } else {
        c /= l, s /= l;
      }
    } else {
      // The quadrilaterals measure the angle from the side G1-G2.
      if (k.quad) THETA += std::atan2(w.XE[4] - w.XE[1], w.XE[3] - w.XE[0]);
      // THETA is in radians, and for quadrilaterals the caller gets back the total including the
      // side's angle; passing that total in again would add the side twice.
      c = std::cos(THETA), s = std::sin(THETA);
    }
    w.MROT[4] = c, w.MROT[5] = s, w.MROT[6] = -s, w.MROT[7] = c;
    double* t = w.TSTR;
    // TSTR takes element strains to material strains, with engineering shear, hence the factors 2
    // in row 3. At 90 degrees it swaps the first two strains, so turn3 exchanges A(1,1) and
    // A(2,2).
    e3(t, 1, 1) = c * c, e3(t, 1, 2) = s * s, e3(t, 1, 3) = c * s;
    e3(t, 2, 1) = s * s, e3(t, 2, 2) = c * c, e3(t, 2, 3) = -c * s;
    e3(t, 3, 1) = -2 * c * s, e3(t, 3, 2) = 2 * c * s, e3(t, 3, 3) = c * c - s * s;
    turn3(t, w.A);
    turn3(t, w.B);
    turn3(t, w.D);
    blocks(w.A, w.B, w.D, w.DMID, 6);
    // This is the same congruence for the two transverse shears; at 90 degrees the G13 term moves
    // to the gyz diagonal.
    const double rs[4] = {c, -s, s, c};  // rows (c, s), (-s, c), by columns
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        double v = 0.0;
        for (int p = 0; p < 2; ++p)
          for (int q = 0; q < 2; ++q) v += rs[2 * i + p] * w.S[2 * q + p] * rs[2 * j + q];
        w.SMID[2 * j + i] = v;
      }
  }

  // Thermal terms in element axes and the thermal forces per degree.
  {
    const double c = w.MROT[4], s = w.MROT[5];
    double ti[9];
    // This is TSTR with the sign of s reversed, its inverse, taking material strains to element
    // strains. At 45 degrees expansions a1 and a2 give a shear term of a1 - a2.
    e3(ti, 1, 1) = c * c, e3(ti, 1, 2) = s * s, e3(ti, 1, 3) = -c * s;
    e3(ti, 2, 1) = s * s, e3(ti, 2, 2) = c * c, e3(ti, 2, 3) = c * s;
    e3(ti, 3, 1) = 2 * c * s, e3(ti, 3, 2) = -2 * c * s, e3(ti, 3, 3) = c * c - s * s;
    MATVEC(ti, w.ALFM, w.ALFE, 3, 3);
    MATVEC(ti, w.ALFM + 3, w.ALFE + 3, 3, 3);
    MATVEC(w.DMID, w.ALFE, w.NT, 6, 6);
  }

  // Offset of the reference surface.
  COPYR(w.DMID, w.DSEC, 36);
  if (ZOFFS != 0.0) {
    // This error does not return, so the matrices are still completed.
    if (ETYPE != 1) {
      ++ERRLINE;
      input_error({cat(head(w, EID), " has offset ZOFFS specified,"),
              "         and does not have both in-plane and bending stiffness."});
    }
    const double z = ZOFFS;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        // The mid-surface strain is the reference strain plus z times the curvature, and moments
        // gain z times the forces. With a = 3, b = 0, d = 1 and z = 2, coupling becomes 6 and
        // bending 13. Reading DMID while writing DSEC keeps the terms independent of loop order.
        const double a = w.dmid(i, j), b = w.dmid(i + 3, j), d = w.dmid(i + 3, j + 3);
        w.dsec(i + 3, j) = w.dsec(i, j + 3) = b + z * a;
        w.dsec(i + 3, j + 3) = d + 2 * z * b + z * z * a;
      }
    for (int i = 0; i < 3; ++i) w.NT[3 + i] += z * w.NT[i];
  }

  // Transverse shear corrected for thin plates, per direction: the
  // shear flexibility and that of the bending over the element length.
  if (k.shear) {
    auto dshr = [&w](int i, int j) -> double& { return w.DSHR[4 * (j - 1) + (i - 1)]; };
    for (int d = 1; d <= 2; ++d) {
      const double sdd = w.SMID[3 * (d - 1)], ddd = w.dmid(3 + d, 3 + d);
      // The length along direction d is h and the other is l; a zero l becomes 1 to avoid dividing
      // by zero.
      const double h = w.LXY[d - 1], l = w.LXY[2 - d] != 0.0 ? w.LXY[2 - d] : 1.0;
      double c11 = 0, c12 = 0, c21 = 0, c22 = 0;
      if (sdd > 0.0) c11 = c22 = 1.0 / sdd;
      if (ddd > 0.0) {
        // Equal lengths give r = 0.04, so the diagonal gains 1.04 f and the cross terms 0.96 f.
        // The sum stays 2 f whatever r is.
        const double r = 0.04 / (0.96 * (h / l) * (h / l) + 0.04), f = h * h / (24.0 * ddd);
        c11 += (1 + r) * f, c21 += (1 - r) * f, c12 += (1 - r) * f, c22 += (1 + r) * f;
      }
      const double det = c11 * c22 - c21 * c12;
      // With neither shear nor bending stiffness the determinant is zero and the DSHR entries stay
      // zero.
      if (det > 0.0) {
        dshr(d, d) = c22 / det;
        dshr(d + 2, d) = -c21 / det;
        dshr(d, d + 2) = -c12 / det;
        dshr(d + 2, d + 2) = c11 / det;
      }
    }
    // These ratios need the uncorrected SMID, so they must precede its overwrite. The off-diagonal
    // terms shrink by the geometric mean: 0.25 and 1 give 0.5.
    const double fx = w.SMID[0] != 0.0 ? dshr(1, 1) / w.SMID[0] : 1.0;
    const double fy = w.SMID[3] != 0.0 ? dshr(2, 2) / w.SMID[3] : 1.0;
    const double g = std::sqrt(fx * fy);
    dshr(2, 1) = w.SMID[1] * g;
    dshr(1, 2) = w.SMID[2] * g;
    // Adding the mirror-point term reduces to 1 / (1/S + h * h / (12 D)) when both stiffnesses are
    // positive. With S = 1, D = 1 and h * h = 12 the result is 0.5.
    w.SMID[0] = dshr(1, 1) + dshr(1, 3);
    w.SMID[1] = dshr(2, 1);
    w.SMID[2] = dshr(1, 2);
    w.SMID[3] = dshr(2, 2) + dshr(2, 4);
  }

  // Section kind: a membrane or a plate keeps only its own blocks.
  if (ETYPE == 2) {
    // ETYPE 2 keeps the membrane block and drops transverse shear; ETYPE 3 keeps the bending block
    // and its shear. Other values leave the matrices whole.
    ZEROR(w.DSHR, 16);
    ZEROR(w.SMID, 4);
  }
  if (ETYPE == 2 || ETYPE == 3) {
    for (double* m : {w.DMID, w.DSEC})
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) {
          const bool mi = i <= 3, mj = j <= 3;
          const bool keep = ETYPE == 2 ? (mi && mj) : (!mi && !mj);
          if (!keep) m[6 * (j - 1) + (i - 1)] = 0.0;
        }
  }
}

}  // namespace

}  // namespace zek
