/*
 * Builds the laminate tables from the LAYERS property cards: for each laminate its plies, section
 * properties, thermal strains and 8x8 stiffness. LAMTAB reads a header card and its ply cards,
 * fills that laminate's slice of the ply table and checks the materials, then passes the plies to
 * classical_lamination. The ply table changes meaning on the way: it holds label, thickness, angle
 * and criterion until the stiffness, listing and universal file are done, and only then takes its
 * final form. The final values wait on the scratch unit meanwhile, so that unit must stay
 * untouched between the two rewinds of one laminate.
 */
#include "model/LAMTAB.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

// K gives the kind of a field and V its number, both from the card read last. The next rd replaces
// them, so header fields have to be copied out before the first ply card is read.
int K(int f) { return CRD.IFLD[f]; }
double V(int f) { return CRD.RFLD[f]; }

void L(const std::string& s) { LSTLIN(s); }
void blanks(int n) {
  for (int k = 0; k < n; ++k) LSTLIN("");
}

const double PI = 2.0 * std::asin(1.0);

// Reduced stiffness and the other ply constants of one material column.
struct PlyMat {
  double q11, q12, q22, q66, g13, g23, rho, a1, a2;
  bool bad;  // 1 - NU12*NU21 not positive: taken with NU12 = 0
};

// Plane stress stiffness from E1, E2, NU12 and G12. With E1 = 100, E2 = 10, NU12 = 0.3: nu21 =
// 0.03, d = 0.991, q11 = 100.9, q12 = 3.03 and q22 = 10.09. The MW_ positions count from 1, hence
// the -1.
PlyMat plymat(const double* col) {
  PlyMat m;
  const double e1 = col[MW_E1 - 1], e2 = col[MW_E2 - 1];
  double nu12 = col[MW_NU12 - 1];
  // A zero modulus drops the coupling, which also keeps nu21 from dividing by zero.
  if (e1 == 0.0 || e2 == 0.0) nu12 = 0.0;
  double nu21 = e1 != 0.0 ? nu12 * e2 / e1 : 0.0;
  double d = 1.0 - nu12 * nu21;
  // Written as a negated test so that a NaN also counts as bad.
  m.bad = !(d > 0.0);
  if (m.bad) {
    // Goes on uncoupled with d = 1, so the results stay finite after the error is reported.
    nu12 = nu21 = 0.0;
    d = 1.0;
  }
  m.q11 = e1 / d;
  m.q12 = nu21 * m.q11;
  m.q22 = e2 / d;
  m.q66 = col[MW_G12 - 1];
  m.g13 = col[MW_G13 - 1];
  m.g23 = col[MW_G23 - 1];
  m.rho = col[MW_RHO - 1];
  m.a1 = col[MW_A1 - 1];
  m.a2 = col[MW_A2 - 1];
  return m;
}

// Transformed reduced stiffness (symmetric, by columns, 3 x 3).
void qbar(const PlyMat& m, double c, double s, double* q) {
  // Turns the ply stiffness by the angle with cosine c and sine s. At 0 degrees it returns q11,
  // q12, q22 and q66 unchanged; at 90 degrees q11 and q22 change places. b13 and b23 are odd in s,
  // so equal plies at plus and minus the same angle cancel there.
  const double c2 = c * c, s2 = s * s, c4 = c2 * c2, s4 = s2 * s2, sc2 = s2 * c2;
  const double q11 = m.q11, q12 = m.q12, q22 = m.q22, q66 = m.q66;
  const double b11 = q11 * c4 + 2.0 * (q12 + 2.0 * q66) * sc2 + q22 * s4;
  const double b22 = q11 * s4 + 2.0 * (q12 + 2.0 * q66) * sc2 + q22 * c4;
  const double b12 = q12 * (s4 + c4) + (q11 + q22 - 4.0 * q66) * sc2;
  const double b13 = (q11 - q12 - 2.0 * q66) * s * c2 * c + (q12 - q22 + 2.0 * q66) * s2 * s * c;
  const double b23 = (q11 - q12 - 2.0 * q66) * s2 * s * c + (q12 - q22 + 2.0 * q66) * s * c2 * c;
  const double b33 = q66 * (s4 + c4) + (q11 + q22 - 2.0 * q12 - 2.0 * q66) * sc2;
  q[0] = b11, q[1] = b12, q[2] = b13;
  q[3] = b12, q[4] = b22, q[5] = b23;
  q[6] = b13, q[7] = b23, q[8] = b33;
}

// The title is 41 characters plus the eight-wide number, hence 49 dashes; " (continue)" adds 11
// for 60.
void heading(int lid, bool cont) {
  if (cont) {
    L(cat(fX(9), "MULTILAYERED LAMINATE PROPERTY TABLE No :", fI(lid, 8), " (continue)"));
    L(cat(fX(9), std::string(60, '-')));
  } else {
    L(cat(fX(16), "MULTILAYERED LAMINATE PROPERTY TABLE No :", fI(lid, 8)));
    L(cat(fX(16), std::string(49, '-')));
  }
  blanks(2);
  L(cat(fX(11), "Layer", fX(5), "Mid", fX(6), "FC", fX(9), "Tlay", fX(9), "Alfa", fX(9), "Zlay"));
  blanks(1);
}

std::string e135(double v) { return fPE(v, 13, 5); }

// r0 and c0 shift the 3x3 window within the 8x8 matrix: (0,0) is A, (0,3) is B and (3,3) is D.
void matrix3(const char* name, const double* stf, int r0, int c0) {
  L(cat(fX(37), name));
  blanks(1);
  for (int i = 1; i <= 3; ++i) {
    std::string s = fX(14);
    for (int j = 1; j <= 3; ++j) s += cat(fX(4), e135(laminate_entry(stf, r0 + i, c0 + j)));
    L(s);
  }
}

}  // namespace

// Expects the plies in listed form, bottom to top from z0, with angles in degrees; the final form
// of the table would give wrong results. Overwrites all of stf, thm and sec.
void classical_lamination(const double* ply, int64_t n, double z0, double nsm, const double* matrec, int64_t nmat,
            double* stf, double* thm, LamSec& sec) {
  double a[9] = {}, b[9] = {}, d[9] = {}, sh[4] = {}, nt[3] = {}, mt[3] = {}, q[9];
  double mass = nsm, h = 0.0, zb = z0;
  // Pass 1: stiffness, transverse shear and thermal resultants.
  for (int64_t k = 0; k < n; ++k) {
    const double* p = ply + PLYWDS * k;
    const double t = p[1], th = p[2] / 180.0 * PI;
    const PlyMat m = plymat(material_column(matrec, nmat, find_material(matrec, nmat, field_integer(p[0]))));
    mass += t * m.rho;
    h += t;
    // Differences of squares and cubes of the face heights. One ply of thickness 2 from z0 = -1
    // has h2 = 0 and h3 = 2, so it adds nothing to B and 2/3 q to D, which is t^3/12.
    const double zt = zb + t, h2 = zt * zt - zb * zb, h3 = zt * zt * zt - zb * zb * zb;
    zb = zt;
    const double c = std::cos(th), s = std::sin(th);
    qbar(m, c, s, q);
    for (int i = 0; i < 9; ++i) {
      a[i] += t * q[i];
      b[i] += h2 / 2.0 * q[i];
      d[i] += h3 / 3.0 * q[i];
    }
    sh[0] += t * (c * c * m.g13 + s * s * m.g23);
    const double s12 = t * (m.g13 - m.g23) * s * c;
    sh[1] += s12;
    sh[2] += s12;
    sh[3] += t * (s * s * m.g13 + c * c * m.g23);
    // Expansion turned to the laminate axes. The third term is an engineering shear strain, hence
    // the factor 2.
    const double al[3] = {c * c * m.a1 + s * s * m.a2, s * s * m.a1 + c * c * m.a2, 2.0 * (m.a1 - m.a2) * s * c};
    double qa[3];
    MATVEC(q, al, qa, 3, 3);
    for (int i = 0; i < 3; ++i) {
      // Force and moment resultants for a temperature change of one degree.
      nt[i] += t * qa[i];
      mt[i] += h2 / 2.0 * qa[i];
    }
  }
  sec.H = h;
  // Averaged over the thickness, so RHO times H gives back the mass per area including nsm. An
  // empty stack keeps the plain mass, as there is nothing to divide by.
  sec.RHO = h != 0.0 ? mass / h : mass;

  // Free thermal strains: [A B; B D] against (NT, MT), a zero diagonal
  // term taken as 1 so an empty stack solves to zero.
  double abd[36];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // The 6x6 system is stored by columns, entry (i, j) at j*6 + i, with B in both off-diagonal
      // blocks.
      abd[j * 6 + i] = a[j * 3 + i];
      abd[(j + 3) * 6 + i] = b[j * 3 + i];
      abd[j * 6 + i + 3] = b[j * 3 + i];
      abd[(j + 3) * 6 + i + 3] = d[j * 3 + i];
    }
  for (int i = 0; i < 6; ++i)
    if (abd[i * 6 + i] == 0.0) abd[i * 6 + i] = 1.0;
  // thm goes in as the right-hand side and comes back as the solution: three strains, then three
  // curvatures.
  for (int i = 0; i < 3; ++i) thm[i] = nt[i], thm[i + 3] = mt[i];
  double det;
  GAUSSR(abd, thm, det, 6, 6, 1, 1);

  // Height where stretching and bending decouple, B11/A11. One ply from 0 to 1 has B = q/2 and A =
  // q, so 0.5.
  sec.ZX = a[0] != 0.0 ? b[0] / a[0] : 0.0;
  sec.ZY = a[4] != 0.0 ? b[4] / a[4] : 0.0;

  // Pass 2: energy-based shear correction, F the shear-flow function
  // -int Q z dz from the bottom face, S the integral of F^2/g.
  double fx = 0, fy = 0, sx = 0, sy = 0, dx = 0, dy = 0, gx = 0, gy = 0;
  // Heights are now measured from the neutral plane of each direction, so that the shear flow
  // starting at 0 on the bottom face comes back to 0 at the top.
  double zbx = z0 - sec.ZX, zby = z0 - sec.ZY;
  // Carries f, the flow at the ply's lower face, through one ply. Inside it F = f - qv/2 (z^2 -
  // zb^2), and the z5, z3 and t terms are the exact integral of F^2.
  auto step = [](double qv, double g, double t, double& zb, double& f, double& sum, double& dd, double& gg) {
    const double zt = zb + t;
    const double z2 = zt * zt - zb * zb, z3 = zt * zt * zt - zb * zb * zb;
    // A ply without shear stiffness adds nothing to the sum instead of dividing by zero.
    if (g != 0.0) {
      const double zb2 = zb * zb, z5 = std::pow(zt, 5) - std::pow(zb, 5);
      sum += (1.0 / g) * ((qv * qv / 20.0) * z5 + (-qv * f / 3.0 - qv * qv * zb2 / 6.0) * z3 +
                          (qv * qv * zb2 * zb2 / 4.0 + f * f + qv * f * zb2) * t);
    }
    // Updated only after the sum, which needs the flow at the lower face; zb moves last for the
    // same reason.
    f -= qv / 2.0 * z2;
    dd += qv * z3 / 3.0;
    gg += g * t;
    zb = zt;
  };
  for (int64_t k = 0; k < n; ++k) {
    const double* p = ply + PLYWDS * k;
    const double t = p[1], th = p[2] / 180.0 * PI;
    const PlyMat m = plymat(material_column(matrec, nmat, find_material(matrec, nmat, field_integer(p[0]))));
    const double c = std::cos(th), s = std::sin(th);
    qbar(m, c, s, q);
    step(q[0], c * c * m.g13 + s * s * m.g23, t, zbx, fx, sx, dx, gx);
    step(q[4], s * s * m.g13 + c * c * m.g23, t, zby, fy, sy, dy, gy);
  }
  // For one homogeneous ply dx = q t^3/12, sx = q^2 t^5/(120 g) and gx = g t, so KX = 120/144 =
  // 5/6, the usual value. An empty or shearless stack takes 1.
  sec.KX = gx * sx != 0.0 ? dx * dx / (gx * sx) : 1.0;
  sec.KY = gy * sy != 0.0 ? dy * dy / (gy * sy) : 1.0;
  sh[0] *= sec.KX;
  const double kxy = std::sqrt(sec.KX * sec.KY);
  sh[1] *= kxy;
  sh[2] *= kxy;
  sh[3] *= sec.KY;

  // Entries that couple shear with membrane or bending are not set below and stay zero.
  std::fill(stf, stf + LSTWDS, 0.0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      const int ij = (j - 1) * 3 + (i - 1);
      laminate_entry(stf, i, j) = a[ij];
      laminate_entry(stf, i, j + 3) = b[ij];
      laminate_entry(stf, i + 3, j) = b[ij];
      laminate_entry(stf, i + 3, j + 3) = d[ij];
    }
  laminate_entry(stf, 7, 7) = sh[0];
  laminate_entry(stf, 8, 7) = sh[1];
  laminate_entry(stf, 7, 8) = sh[2];
  laminate_entry(stf, 8, 8) = sh[3];
}

// Each laminate owns a fixed slice of every table, with room for nply plies in plytab whether used
// or not.
void LAMTAB(const double* matrec, int32_t* lamhdr, double* lamprp, double* lamthm, double* lamstf,
            double* plytab, int64_t nply, CRDRD rd) {
  const int nlays = MOD.NLAYS;
  const int64_t nmat = MOD.NMAT;
  const bool cur = CTL.VERSION >= 7.0;
  const bool echo = REQ.ECHO[EMATTB] == 1;
  const bool uf = CTL.UFOUT[1] == 1;
  MOD.MAXLAY = 0;
  for (int l = 1; l <= nlays; ++l) {
    int itype = 0, next = 0, line = 0;
    rd(1, itype, next);
    const int lid = field_integer(V(1));
    double nsm = V(3), z0, ge, tref = 0.0, opt1 = 0.0, opt2 = 0.0;
    bool z0blank, top = false;
    int flam;
    if (cur) {
      // Blank and a typed 0 differ: blank places the stack symmetrically about z = 0 later on,
      // while 0 puts its bottom face there.
      z0 = V(2), z0blank = K(2) == FBLANK;
      opt1 = field_integer(V(4)), opt2 = field_integer(V(5));
      tref = V(6), ge = V(7);
      flam = 8;
    } else {
      flam = 2;
      z0 = V(4), z0blank = K(4) == FBLANK;
      top = K(5) == 4;  // "TOP"
      ge = V(6);
    }
    int lam = field_integer(V(flam));
    if (K(flam) == 9) lam = 1;  // "SYM"
    if (K(flam) == FBLANK) lam = 0;
    // Other values count as no symmetry.
    if (lam != 0 && lam != 1) lam = 0;

    // Plies as listed: MID, T, THETA, FC.
    double* pl = plytab + PLYWDS * nply * (l - 1);
    int64_t n = 0;
    double h = 0.0;
    bool over = false;
    const int nslot = cur ? 2 : 3, slotw = cur ? 4 : 3;
    while (next == 0) {
      rd(1, itype, next);
      if (itype < 0) break;
      for (int sl = 0; sl < nslot; ++sl) {
        // Current cards hold two plies, starting at fields 1 and 5; older ones hold three, at 1, 4
        // and 7.
        const int f = 1 + sl * slotw;
        int mid = field_integer(V(f));
        const double t = V(f + 1);
        if (t <= 0.0) continue;
        // A ply with thickness but no material repeats the one before it; the first ply has none
        // to repeat and is skipped.
        if (mid == 0 && n > 0) mid = field_integer(pl[PLYWDS * (n - 1)]);
        if (mid <= 0) continue;
        if (n >= nply) {
          // Goes on reading without storing, so that the next laminate still starts at its own
          // header card.
          over = true;
          continue;
        }
        double* p = pl + PLYWDS * n;
        p[0] = mid, p[1] = t, p[2] = V(f + 2), p[3] = cur ? field_integer(V(f + 3)) : 0;
        h += t;
        ++n;
      }
    }
    if (lam == 1) {
      // Mirror image; a stack that would not fit keeps what the table holds.
      const int64_t m = std::min(n, nply - n);
      if (m < n) over = true;
      for (int64_t k = 1; k <= m; ++k) {
        // Ply n + 1 - k goes to n + k: with three plies, 3 goes to 4, 2 to 5 and 1 to 6. The
        // middle ply is doubled, not shared.
        std::copy(pl + PLYWDS * (n - k), pl + PLYWDS * (n - k + 1), pl + PLYWDS * (n + k - 1));
        h += pl[PLYWDS * (n - k) + 1];
      }
      n += m;
    }
    if (over) {
      input_error({cat(" ERROR : LAYERS property card  No :", fI(lid, 8), "  contains more than", fI(nply, 8),
                 " layers")});
    }
    // Reverses the order of plies listed from the top, since the stiffness is summed from the
    // bottom. Of five plies, 1 and 5 change places, then 2 and 4, and 3 stays.
    if (!cur && top)
      for (int64_t k = 1; k <= n / 2; ++k)
        std::swap_ranges(pl + PLYWDS * (k - 1), pl + PLYWDS * k, pl + PLYWDS * (n - k));
    // Has to wait until h includes the mirrored plies: a total of 4 gives -2.
    if (z0blank) z0 = -h / 2.0;
    lamhdr[2 * (l - 1)] = lid;
    lamhdr[2 * (l - 1) + 1] = static_cast<int32_t>(n);
    MOD.MAXLAY = std::max<int64_t>(MOD.MAXLAY, n);

    if (echo) {
      PAGEHD(0, line);
      heading(lid, false);
    }
    UREWIND(UNIT_SCRATCH);
    double zb = z0;
    for (int64_t k = 1; k <= n; ++k) {
      double* p = pl + PLYWDS * (k - 1);
      const int mid = field_integer(p[0]);
      const int64_t j = find_material(matrec, nmat, mid);
      if (j == 0) {
        input_error({cat(" ERROR : LAYERS property card  No :", fI(lid, 8), "  contains"), cat("         unknown material card No :", fI(mid, 8))});
      }
      const double* col = material_column(matrec, nmat, j);
      int fc = field_integer(p[3]);
      // The ply's own criterion comes first, then the material's, then 1, each taken only if it
      // lies in 1 to 11.
      if (fc < 1 || fc > 11) fc = field_integer(col[MW_FC - 1]);
      if (fc < 1 || fc > 11) fc = 1;
      p[3] = fc;
      if (j > 0 && plymat(col).bad) {
        input_error({cat(" ERROR : MAT* material card No :", fI(mid, 8), " has unregular", " Puasson coefficient.")});
      }
      const double t = p[1], zt = zb + t, zm = (zt + zb) / 2.0;
      zb = zt;
      // Material index and mid-plane height go to the scratch unit, not into p, because label and
      // thickness are still needed there.
      SEQWR(UNIT_SCRATCH, Rec().i(static_cast<int32_t>(j)).r(zm).r(p[2]).i(fc));
      if (echo) {
        PAGEHD(1, line);
        // A line count of 0 after PAGEHD means a new page has begun, so the table heading is
        // repeated.
        if (line == 0) heading(lid, true);
        if (CTL.FORMAT == 0)
          L(cat(fX(8), fI(k, 8), fI(mid, 8), fI(fc, 8), fF(t, 13, 3), fF(p[2], 13, 3), fF(zm, 13, 3)));
        else
          L(cat(fX(8), fI(k, 8), fI(mid, 8), fI(fc, 8), fPE(t, 13, 4), fPE(p[2], 13, 4), fPE(zm, 13, 4)));
      }
    }

    double* stf = lamstf + LSTWDS * (l - 1);
    double* thm = lamthm + LTHWDS * (l - 1);
    LamSec sec;
    classical_lamination(pl, n, z0, nsm, matrec, nmat, stf, thm, sec);
    double* pr = lamprp + LPRWDS * (l - 1);
    pr[0] = sec.H, pr[1] = sec.RHO, pr[2] = ge, pr[3] = tref, pr[4] = opt1, pr[5] = opt2;

    if (echo) {
      PAGEHD(1, line);
      if (line == 0) {
        heading(lid, true);
      } else if (line > 20) {
        // The matrices and section values form one long block, so it starts on a new page once
        // more than 20 lines are used.
        PAGEHD(0, line);
        heading(lid, true);
      }
      blanks(3);
      matrix3("MATRIX A", stf, 0, 0);
      blanks(1);
      matrix3("MATRIX B", stf, 0, 3);
      blanks(1);
      matrix3("MATRIX D", stf, 3, 3);
      blanks(1);
      L(cat(fX(37), "MATRIX S*K"));
      blanks(1);
      for (int i = 7; i <= 8; ++i)
        L(cat(fX(22), fX(4), e135(laminate_entry(stf, i, 7)), fX(4), e135(laminate_entry(stf, i, 8))));
      blanks(2);
      L(cat(fX(21), "Laminate total thickness  =", e135(sec.H)));
      blanks(1);
      L(cat(fX(21), "Neutral plane distance Zx =", e135(sec.ZX)));
      L(cat(fX(21), "Neutral plane distance Zy =", e135(sec.ZY)));
      blanks(1);
      L(cat(fX(21), "Transverse correction Kxz =", e135(sec.KX)));
      L(cat(fX(21), "Transverse correction Kyz =", e135(sec.KY)));
    }

    if (uf) {
      // A shared label only draws a warning; the laminate is still written.
      for (int64_t j = 1; j <= nmat; ++j)
        if (field_integer(matrec[MATWDS * (j - 1)]) == lid) {
          BOTHLN(" WARNING : LAYERS property card and MAT* property card");
          BOTHLN(cat("           contains the same identification number No :", fI(lid, 8)));
        }
      double v[45] = {};
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) {
          // Layout of v: A at 0 to 8, B at 9 to 17, D at 18 to 26, transverse shear at 27 to 30,
          // density at 40 and thickness at 44. The rest stays zero.
          v[(j - 1) * 3 + i - 1] = laminate_entry(stf, i, j);
          v[9 + (j - 1) * 3 + i - 1] = laminate_entry(stf, i, j + 3);
          v[18 + (j - 1) * 3 + i - 1] = laminate_entry(stf, i + 3, j + 3);
        }
      v[27] = laminate_entry(stf, 7, 7), v[28] = laminate_entry(stf, 8, 7), v[29] = laminate_entry(stf, 7, 8), v[30] = laminate_entry(stf, 8, 8);
      v[40] = sec.RHO;
      v[44] = sec.H;
      uf_begin(747);
      TXTWR(UNIT_UF, cat(fI(lid, 10), fI(4, 10), fI(12, 10)));
      TXTWR(UNIT_UF, cat("LAMINATE :", fI(lid, 8)));
      write_uf_values(v, 45);
      uf_end();
      uf_begin(759);
      for (int64_t k = 1; k <= n; ++k) {
        const double* p = pl + PLYWDS * (k - 1);
        const int mid = field_integer(p[0]);
        TXTWR(UNIT_UF, cat(fI(k, 10), fI(mid, 10), fI(mid, 10), fI(mid, 10), fI(1, 10)));
        TXTWR(UNIT_UF, cat("PLY PROPERTIES :", fI(k, 8)));
        // Only the thickness p[1] changes from ply to ply, which is why the table must still be in
        // listed form here.
        const double a[6] = {0.4, 0.6, p[1], 0.0, 0.0, 1.0};
        const double b[5] = {2.241865, 1.0, 0.0, 1.241865, 0.0};
        write_uf_values(a, 6);
        write_uf_values(b, 5);
      }
      uf_end();
      uf_begin(760);
      TXTWR(UNIT_UF, cat(fI(lid, 10), fI(lid, 10), fI(n, 10), fI(1, 10)));
      TXTWR(UNIT_UF, cat("LAMINATE DEFINITIONS :", fI(lid, 8)));
      // z0 is the height of the bottom face from which the plies below are stacked.
      const double zz[3] = {z0, 0.0, 0.0};
      write_uf_values(zz, 3);
      for (int64_t k = 1; k <= n; ++k) {
        const double* p = pl + PLYWDS * (k - 1);
        TXTWR(UNIT_UF, cat(fI(k, 10), fPE(p[1], 13, 6), fPE(p[2], 13, 6)));
      }
      uf_end();
    }

    // The ply table takes its final form: material index, mid-plane z,
    // THETA, FC.
    UREWIND(UNIT_SCRATCH);
    RecIn r;
    for (int64_t k = 1; k <= n; ++k) {
      double* p = pl + PLYWDS * (k - 1);
      if (!SEQRD(UNIT_SCRATCH, r)) break;
      // Read in the order written above: index, mid-plane height, angle, criterion. From here on
      // p[1] is a height, no longer a thickness.
      p[0] = r.i();
      p[1] = r.r();
      p[2] = r.r();
      p[3] = r.i();
    }
  }
}

}  // namespace zek
