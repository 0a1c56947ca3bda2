// Laminates: classical lamination against closed-form plate values, and the
// LAYERS cards through the property module (ply stacks, symmetric and
// reversed layouts, errors, listing and universal datasets).
#include "model/LAMTAB.h"
#include "model/propdeck_test.h"

#include <array>
#include <cmath>


using namespace prptest;
using zek::laminate_entry;
using zek::MOD;

namespace {

std::string sp(int n) { return std::string(n, ' '); }

// Material columns.
void iso(std::vector<double>& m, int mid, double e, double nu, double rho = 0.0, double alpha = 0.0) {
  // One material column is 30 words, filled by 0-based index: MID, type 1, then E, NU and G from
  // words 2, 5 and 8 and the expansion coefficient from word 18. An isotropic material repeats
  // each of these three times, so the lamination code can read it like an orthotropic one.
  std::vector<double> c(30, 0.0);
  const double g = e / (2.0 * (1.0 + nu));
  c[0] = mid, c[1] = 1;
  for (int k = 0; k < 3; ++k) c[2 + k] = e, c[5 + k] = nu, c[8 + k] = g, c[18 + k] = alpha;
  c[11] = rho;
  m.insert(m.end(), c.begin(), c.end());
}
void ortho(std::vector<double>& m, int mid, double e1, double e2, double nu12, double g12, double g13, double g23,
           double fc = 0) {
  // Type 2 leaves the third-direction modulus and the other Poisson ratios at 0, as a plane-stress
  // ply needs just E1, E2 and NU12. The expansion words stay 0 too, so these materials give no
  // thermal strain.
  std::vector<double> c(30, 0.0);
  c[0] = mid, c[1] = 2, c[2] = e1, c[3] = e2, c[5] = nu12, c[8] = g12, c[9] = g13, c[10] = g23, c[22] = fc;
  m.insert(m.end(), c.begin(), c.end());
}

// The accessors take 1-based row and column and pick the block by an offset into the 8 x 8 matrix.
// B(1, 1) reads entry (1, 4), D(1, 1) reads (4, 4) and S(1, 1) reads (7, 7), which already holds
// the shear correction factor.
struct Lam {
  double stf[64], thm[6];
  zek::LamSec sec;
  double A(int i, int j) const { return laminate_entry(stf, i, j); }
  double B(int i, int j) const { return laminate_entry(stf, i, j + 3); }
  double D(int i, int j) const { return laminate_entry(stf, i + 3, j + 3); }
  double S(int i, int j) const { return laminate_entry(stf, i + 6, j + 6); }
};

// plies: (MID, T, THETA) from the bottom.
Lam laminate(const std::vector<double>& mat, std::vector<std::array<double, 3>> plies, double z0, double nsm = 0.0) {
  std::vector<double> p;
  // The fourth word, the failure code, is fixed at 0 because the stiffness tests do not look at
  // it. Each ply must still be 4 words long, since classical_lamination steps through the stack in
  // that unit.
  for (auto& q : plies) p.insert(p.end(), {q[0], q[1], q[2], 0.0});
  Lam l;
  // The material count follows from the 30-word columns, so every helper that appends to mat must
  // add exactly 30 words.
  zek::classical_lamination(p.data(), static_cast<int64_t>(plies.size()), z0, nsm, mat.data(),
              static_cast<int64_t>(mat.size() / 30), l.stf, l.thm, l.sec);
  return l;
}

// The tolerance scales with the expected value, and the small constant only keeps it from being
// exactly 0. For an expected 0 it would be about 1e-311, which round-off cannot meet, so zero
// results are checked with an absolute EXPECT_NEAR instead.
#define NEAR_REL(a, b) EXPECT_NEAR((a), (b), 1e-11 * (std::fabs(b) + 1e-300))

TEST(classical_lamination, OneIsotropicPlyIsAHomogeneousPlate) {
  const double E = 200000.0, nu = 0.3, t = 2.0, rho = 7.85e-9, G = E / (2 * (1 + nu));
  std::vector<double> m;
  iso(m, 100, E, nu, rho);
  // Starting at -t/2 puts the reference plane at mid-thickness, which is what makes B vanish. The
  // non-structural mass of 0.5 enters the mean density per unit of thickness: (0.5 + 7.85e-9 * 2)
  // / 2 is about 0.25.
  Lam l = laminate(m, {{100, t, 0.0}}, -t / 2, 0.5);
  NEAR_REL(l.A(1, 1), E * t / (1 - nu * nu));
  NEAR_REL(l.A(2, 2), E * t / (1 - nu * nu));
  NEAR_REL(l.A(1, 2), nu * E * t / (1 - nu * nu));
  NEAR_REL(l.A(3, 3), G * t);
  // The cubic term is the integral of z * z over -t/2 to t/2, or t^3/12. With t = 2 this gives D11
  // = 439560 * 4 / 12 = 146520.
  NEAR_REL(l.D(1, 1), E * t * t * t / (12 * (1 - nu * nu)));
  NEAR_REL(l.D(3, 3), G * t * t * t / 12);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(l.B(i, j), 0.0, 1e-9) << i << j;
  EXPECT_NEAR(l.A(1, 3), 0.0, 1e-9);
  EXPECT_NEAR(l.sec.KX, 5.0 / 6.0, 1e-12);
  EXPECT_NEAR(l.sec.KY, 5.0 / 6.0, 1e-12);
  NEAR_REL(l.S(1, 1), 5.0 / 6.0 * G * t);
  NEAR_REL(l.S(2, 2), 5.0 / 6.0 * G * t);
  EXPECT_EQ(l.S(1, 2), 0.0);
  EXPECT_EQ(l.sec.ZX, 0.0);
  EXPECT_EQ(l.sec.H, t);
  NEAR_REL(l.sec.RHO, (0.5 + rho * t) / t);
  // No membrane-bending or shear coupling entries outside the blocks.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(laminate_entry(l.stf, i, 7), 0.0);
}

TEST(classical_lamination, UnsymmetricCrossPlyCouples) {
  const double E1 = 140000, E2 = 10000, nu12 = 0.3, G12 = 5000, t = 1.0;
  std::vector<double> m;
  ortho(m, 1, E1, E2, nu12, G12, 5000, 3000);
  const double nu21 = nu12 * E2 / E1, d = 1 - nu12 * nu21, Q11 = E1 / d, Q22 = E2 / d;
  Lam l = laminate(m, {{1, t, 0.0}, {1, t, 90.0}}, -t);
  // B11 sums Q * (ztop^2 - zbot^2) / 2. The 0 degree ply spans -1 to 0 and gives -Q11/2, the 90
  // degree ply spans 0 to 1 and gives +Q22/2, so B11 is about -65421. B22 has the two moduli
  // swapped and hence the opposite sign.
  NEAR_REL(l.B(1, 1), t * t / 2 * (Q22 - Q11));
  NEAR_REL(l.B(2, 2), -t * t / 2 * (Q22 - Q11));
  EXPECT_NEAR(l.B(1, 2), 0.0, 1e-9 * Q11);
  EXPECT_NEAR(l.B(3, 3), 0.0, 1e-9 * Q11);
  NEAR_REL(l.A(1, 1), t * (Q11 + Q22));
  // The neutral plane moves towards the stiffer lower ply: B11/A11 = (E2 - E1) / (2 * (E1 + E2)) =
  // -130000 / 300000, about -0.433.
  NEAR_REL(l.sec.ZX, l.B(1, 1) / l.A(1, 1));
}

TEST(classical_lamination, SymmetricCrossPlyHasNoCoupling) {
  const double E1 = 140000, E2 = 10000, nu12 = 0.3, t = 0.25;
  std::vector<double> m;
  ortho(m, 1, E1, E2, nu12, 5000, 5000, 3000);
  const double d = 1 - nu12 * nu12 * E2 / E1, Q11 = E1 / d, Q22 = E2 / d;
  Lam l = laminate(m, {{1, t, 0.0}, {1, t, 90.0}, {1, t, 90.0}, {1, t, 0.0}}, -2 * t);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(l.B(i, j), 0.0, 1e-9 * Q11) << i << j;
  // Each outer ply spans t to 2t and adds (8 - 1) * t^3 / 3, each inner ply spans 0 to t and adds
  // t^3 / 3. The two pairs give the weights 14 and 2, and D22 swaps the moduli because the plies
  // are crossed.
  NEAR_REL(l.D(1, 1), (14 * Q11 + 2 * Q22) * t * t * t / 3);
  NEAR_REL(l.D(2, 2), (14 * Q22 + 2 * Q11) * t * t * t / 3);
  EXPECT_NEAR(l.sec.ZX, 0.0, 1e-12);
}

TEST(classical_lamination, BimetalStripCurvature) {
  const double a1 = 1.0e-5, a2 = 2.5e-5, t = 0.5, h = 2 * t;
  std::vector<double> m;
  iso(m, 1, 70000, 0.3, 0, a1);
  iso(m, 2, 70000, 0.3, 0, a2);
  Lam l = laminate(m, {{1, t, 0.0}, {2, t, 0.0}}, -t);
  // For equal thicknesses and moduli the classical bimetal formula reduces to 3 * (a2 - a1) /
  // (2h), here 3 * 1.5e-5 / 2 = 2.25e-5 per degree. It also fixes the sign: the curvature is
  // positive when the upper ply expands more. Both directions agree because the materials are
  // isotropic.
  NEAR_REL(l.thm[3], 3 * (a2 - a1) / (2 * h));
  NEAR_REL(l.thm[4], 3 * (a2 - a1) / (2 * h));
  EXPECT_NEAR(l.thm[5], 0.0, 1e-18);
  NEAR_REL(l.thm[0], (a1 + a2) / 2);
  NEAR_REL(l.thm[1], (a1 + a2) / 2);
  EXPECT_NEAR(l.thm[2], 0.0, 1e-18);
  // A single material expands freely without bending.
  Lam one = laminate(m, {{1, t, 0.0}, {1, t, 0.0}}, -t);
  NEAR_REL(one.thm[0], a1);
  EXPECT_NEAR(one.thm[3], 0.0, 1e-18);
}

TEST(classical_lamination, AngledPlyInvariants) {
  const double E1 = 140000, E2 = 10000, nu12 = 0.3, G12 = 5000, G13 = 6000, G23 = 3000, t = 1.5;
  std::vector<double> m;
  ortho(m, 1, E1, E2, nu12, G12, G13, G23);
  const double nu21 = nu12 * E2 / E1, d = 1 - nu12 * nu21;
  const double Q11 = E1 / d, Q22 = E2 / d, Q12 = nu21 * Q11, Q66 = G12;
  Lam l = laminate(m, {{1, t, 45.0}}, -t / 2);
  // At 45 degrees the squares of sine and cosine are both 1/2, so the transformed stiffnesses
  // become plain quarter sums of Q11, Q22, Q12 and Q66.
  NEAR_REL(l.A(1, 1), t * (Q11 + Q22 + 2 * Q12 + 4 * Q66) / 4);
  NEAR_REL(l.A(2, 2), t * (Q11 + Q22 + 2 * Q12 + 4 * Q66) / 4);
  NEAR_REL(l.A(1, 2), t * (Q11 + Q22 + 2 * Q12 - 4 * Q66) / 4);
  // The extension-shear terms pin down the sense of rotation: a positive THETA with Q11 > Q22 must
  // give positive entries. Turning the ply the other way would leave A11, A22 and A12 unchanged
  // and flip just these.
  NEAR_REL(l.A(1, 3), t * (Q11 - Q22) / 4);
  NEAR_REL(l.A(2, 3), t * (Q11 - Q22) / 4);
  NEAR_REL(l.A(3, 1), l.A(1, 3));
  // One homogeneous ply: 5/6 in both directions, the shear rotated.
  EXPECT_NEAR(l.sec.KX, 5.0 / 6.0, 1e-12);
  // With G13 = 6000 and G23 = 3000 the rotated moduli are a mean of 4500 and a coupling of 1500.
  // Times 5/6 * 1.5 = 1.25 these give 5625 on the diagonal and 1875 off it.
  NEAR_REL(l.S(1, 1), 5.0 / 6.0 * t * (G13 + G23) / 2);
  NEAR_REL(l.S(1, 2), 5.0 / 6.0 * t * (G13 - G23) / 2);
  NEAR_REL(l.S(2, 1), l.S(1, 2));
}

TEST(classical_lamination, OffsetHomogeneousPlateKeepsFiveSixths) {
  std::vector<double> m;
  ortho(m, 1, 140000, 10000, 0.3, 5000, 5000, 3000);
  // Two equal plies whose stack lies wholly above the reference plane.
  Lam l = laminate(m, {{1, 1.0, 0.0}, {1, 1.0, 0.0}}, 3.0);
  // The stack runs from z = 3 to z = 5, so its neutral plane is at 4. The shear factors must be
  // worked out about that plane and not about z = 0, otherwise the offset would move them away
  // from 5/6.
  NEAR_REL(l.sec.ZX, 4.0);
  EXPECT_NEAR(l.sec.KX, 5.0 / 6.0, 1e-10);
  EXPECT_NEAR(l.sec.KY, 5.0 / 6.0, 1e-10);
}

TEST(classical_lamination, DegenerateStacks) {
  std::vector<double> m;
  ortho(m, 1, 140000, 10000, 0.3, 5000, 0, 0);   // no transverse shear moduli
  ortho(m, 2, 1.0, 100.0, 0.5, 1.0, 1.0, 1.0);   // 1 - NU12*NU21 = -24
  Lam noshear = laminate(m, {{1, 1.0, 0.0}}, -0.5);
  // Without shear moduli there is no shear energy to derive a factor from, so K stays at its
  // default of 1. The shear block is then 0 while the bending stiffness is unaffected.
  EXPECT_EQ(noshear.sec.KX, 1.0);
  EXPECT_EQ(noshear.sec.KY, 1.0);
  EXPECT_EQ(noshear.S(1, 1), 0.0);
  EXPECT_GT(noshear.D(1, 1), 0.0);

  // With no plies H is 0 and the mean density cannot be formed by division. RHO then holds the
  // mass sum itself, which is the NSM of 0.25.
  Lam empty = laminate(m, {}, 0.0, 0.25);
  for (double v : empty.stf) EXPECT_EQ(v, 0.0);
  for (double v : empty.thm) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(empty.sec.KX, 1.0);
  EXPECT_EQ(empty.sec.RHO, 0.25);
  EXPECT_EQ(empty.sec.H, 0.0);

  // An inconsistent Poisson pair is taken without NU12: finite, positive.
  Lam bad = laminate(m, {{2, 1.0, 0.0}}, -0.5);
  // With NU12 dropped, Q11 and Q22 fall back to the plain moduli 1 and 100, which equal A11 and
  // A22 for unit thickness, and the coupling term is exactly 0.
  NEAR_REL(bad.A(1, 1), 1.0);
  NEAR_REL(bad.A(2, 2), 100.0);
  EXPECT_EQ(bad.A(1, 2), 0.0);

  // A material that is not in the table contributes nothing.
  std::vector<double> none;
  Lam unknown = laminate(none, {{9, 1.0, 0.0}}, -0.5);
  for (double v : unknown.stf) EXPECT_EQ(v, 0.0);
  // The ply still counts towards the thickness, so its neighbours in a larger stack would keep
  // their z positions.
  EXPECT_EQ(unknown.sec.H, 1.0);
}

// ---------------------------------------------------------------------------
// LAYERS cards through the property module.

class Laminates : public PropDir {
 protected:
  // MAT1 100 (steel-like) and MAT2 200 with failure code 7.
  void materials() {
    // The order of the cards fixes the material index stored in the ply table: MAT1 100 is column
    // 1 and MAT2 200 is column 2. The tests below compare against these indices, not against the
    // MIDs.
    MOD.NMAT = 2;
    card(zek::ICARD("MAT1"), {I(100), R(200000.), B(), R(0.3), R(7.85e-9)});
    card(zek::ICARD("MAT2"), {I(200), R(1.4e5), R(1.e4), R(0.3), R(5000.), R(5000.), R(3000.), R(1.6e-9), B(), B(), B(),
                      B(), B(), B(), B(), B(), B(), I(7)});
  }
  double ply(const Slices& s, int l, int k, int w) const {
    // Laminate, ply and word are all 1-based. The stride between laminates is the table's ply
    // capacity, not the laminate's own ply count: with nply = 6, laminate 2 starts at word 24.
    return s.plytab[4 * s.nply * (l - 1) + 4 * (k - 1) + (w - 1)];
  }
};

TEST_F(Laminates, CurrentLayoutPliesAndSymmetry) {
  materials();
  MOD.NLAYS = 2;
  MOD.MAXLAY = 3;
  // LID Z0 NSM OPT1 OPT2 TREF GE LAM; slots MID T THETA FC.
  lines(zek::ICARD("LAYERS"), {{I(1), B(), R(0.1), I(2), I(3), R(20.), R(0.01), KW(KSYM)},
                      {I(200), R(0.5), R(0.), I(0), I(0), R(0.5), R(90.), I(12)},
                      {I(100), B(), R(45.), I(2), I(200), R(0.25), R(0.), I(3)}});
  // A first slot with MID 0 adds nothing; a slot with T 0 neither.
  lines(zek::ICARD("LAYERS"), {{I(2), R(-3.), B(), B(), B(), B(), B(), R(1.)},
                      {I(0), R(1.0), R(0.), I(0), I(100), R(0.), R(0.), I(0)}});
  Slices s;
  s.run();
  // Laminate 1: 200/200(repeat)/200 then mirrored: six plies.
  EXPECT_EQ(s.lamhdr[0], 1);
  // LAMHDR holds two words per laminate, the LID and the ply count. The cards list four slots, of
  // which the one for material 100 has a blank T and is dropped, and the slot with MID 0 takes
  // over material 200. The three plies left are mirrored to six.
  EXPECT_EQ(s.lamhdr[1], 6);
  EXPECT_EQ(s.lamhdr[2], 2);
  EXPECT_EQ(s.lamhdr[3], 0);
  EXPECT_EQ(MOD.MAXLAY, 6);
  const double H = 2 * (0.5 + 0.5 + 0.25);
  EXPECT_DOUBLE_EQ(s.lamprp[0], H);
  // All six plies are of material 200, so one density serves the whole thickness of 2.5. LAMPRP
  // has six words per laminate, which is why the second laminate starts at index 6 further down.
  EXPECT_DOUBLE_EQ(s.lamprp[1], (0.1 + H * 1.6e-9) / H);
  EXPECT_EQ(s.lamprp[2], 0.01);
  EXPECT_EQ(s.lamprp[3], 20.);
  EXPECT_EQ(s.lamprp[4], 2.);
  EXPECT_EQ(s.lamprp[5], 3.);
  // Final ply table: material index, mid-plane z (Z0 = -H/2), angle, FC.
  const double th[6] = {0, 90, 0, 0, 90, 0};
  const double fc[6] = {7, 7, 3, 3, 7, 7};  // FC 0 and 12 take the material's code
  const double tk[6] = {0.5, 0.5, 0.25, 0.25, 0.5, 0.5};
  // zb follows the bottom face of the current ply, while the table stores mid-planes. From -1.25
  // the expected values are -1, -0.5, -0.125, 0.125, 0.5 and 1.
  double zb = -H / 2;
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(ply(s, 1, k, 1), 2.0) << k;  // column 2 of MATREC
    EXPECT_DOUBLE_EQ(ply(s, 1, k, 2), zb + tk[k - 1] / 2) << k;
    EXPECT_EQ(ply(s, 1, k, 3), th[k - 1]) << k;
    EXPECT_EQ(ply(s, 1, k, 4), fc[k - 1]) << k;
    zb += tk[k - 1];
  }
  // Symmetric: no coupling.
  for (int i = 1; i <= 3; ++i)
    for (int j = 4; j <= 6; ++j) EXPECT_NEAR(laminate_entry(s.lamstf.data(), i, j), 0.0, 1e-4);
  // Laminate 2 is empty: identity thermal system, K = 1, density NSM.
  EXPECT_EQ(s.lamprp[6], 0.0);
  EXPECT_EQ(s.lamprp[7], 0.0);
  EXPECT_EQ(laminate_entry(s.lamstf.data() + 64, 7, 7), 0.0);

  // Record 2 holds six plies per laminate.
  std::vector<int32_t> hdr(4);
  // The buffers are sized by the updated MAXLAY of 6, not the 3 set before the run: 4 words * 6
  // plies * 2 laminates. Word 4 * 5 + 3 is thus the failure code of the sixth ply, and word 24
  // opens laminate 2.
  std::vector<double> prp(12), plyt(4 * 6 * 2);
  zek::PropArrays a;
  a.LAMHDR = hdr.data();
  a.LAMPRP = prp.data();
  a.PLYTAB = plyt.data();
  ASSERT_TRUE(zek::read_properties(zek::property_counts(), a));
  EXPECT_EQ(hdr[1], 6);
  EXPECT_EQ(plyt[4 * 5 + 3], 7.0);
  EXPECT_EQ(plyt[4 * 6], 0.0);  // laminate 2 has no plies
  EXPECT_DOUBLE_EQ(prp[0], H);
}

TEST_F(Laminates, OldLayoutTopReversesAfterMirroring) {
  materials();
  zek::CTL.VERSION = 6.5;
  MOD.NLAYS = 2;
  MOD.MAXLAY = 2;
  // LID LAM NSM Z0 order GE; slots MID T THETA.
  lines(zek::ICARD("LAYERS"), {{I(1), B(), B(), R(0.), KW(KTOP), R(0.02)},
                      {I(100), R(1.), R(10.), I(200), R(2.), R(20.), I(0), R(3.), R(30.)}},
        9);
  lines(zek::ICARD("LAYERS"), {{I(2), I(1), B(), B(), KW(KTOP)}, {I(100), R(1.), R(10.), I(200), R(2.), R(20.)}}, 9);
  Slices s;
  s.run();
  // Laminate 1 listed from the top: 200(30) 200(20) 100(10) from the bottom.
  ASSERT_EQ(s.lamhdr[1], 3);
  // Slot 3 has MID 0 and repeats material 200. Reversed, the thicknesses from the bottom are 3, 2
  // and 1, and with Z0 = 0 the mid-planes lie at 1.5, 4 and 5.5. Old-layout slots carry no failure
  // code, so it comes from the material: 7 for MAT2 and 1 for the MAT1 card that gives none.
  const double want1[3][4] = {{2, 1.5, 30, 7}, {2, 4.0, 20, 7}, {1, 5.5, 10, 1}};
  for (int k = 1; k <= 3; ++k)
    for (int w = 1; w <= 4; ++w) EXPECT_DOUBLE_EQ(ply(s, 1, k, w), want1[k - 1][w - 1]) << k << w;
  EXPECT_EQ(s.lamprp[2], 0.02);
  // Laminate 2: mirrored to 10/20/20/10, the reversal changes nothing;
  // Z0 blank centres it.
  ASSERT_EQ(s.lamhdr[3], 4);
  const double th2[4] = {10, 20, 20, 10};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(ply(s, 2, k, 3), th2[k - 1]);
  // The thicknesses 1, 2, 2, 1 add up to 6, so a centred stack starts at -3 and the first
  // mid-plane is half a ply above that.
  EXPECT_DOUBLE_EQ(ply(s, 2, 1, 2), -3.0 + 0.5);
}

TEST_F(Laminates, SymmetricOldLayoutBeyondThePlyTable) {
  materials();
  zek::CTL.VERSION = 6.5;
  MOD.NLAYS = 1;
  MOD.MAXLAY = 4;  // room for 17 plies; nine listed, mirrored to 18
  std::vector<std::vector<Fld>> ls = {{I(5), KW(KSYM)}};
  for (int i = 0; i < 3; ++i) ls.push_back({I(100), R(1.), R(0.), I(0), R(1.), R(0.), I(0), R(1.), R(0.)});
  lines(zek::ICARD("LAYERS"), ls, 9);
  {
    Slices s;
    // With SOL 0 the error is reported and the run goes on with the stack cut to 17 plies; with
    // SOL 1 the same cards end the run.
    zek::CTL.SOL = 0;
    s.run();
    EXPECT_EQ(s.lamhdr[1], 17);
    EXPECT_EQ(MOD.MAXLAY, 17);
    EXPECT_DOUBLE_EQ(s.lamprp[0], 17.0);
  }
  EXPECT_NE(console().find("ERROR : LAYERS property card  No :       5  contains more than      17 layers"),
            std::string::npos);
  AT = 0;
  // The first run has raised MAXLAY to 17, so it must be put back to 4 to give the second run the
  // same table size.
  MOD.MAXLAY = 4;
  zek::CTL.SOL = 1;
  Slices s;
  ends([&] { s.run(); });
}

TEST_F(Laminates, UnknownPlyMaterial) {
  MOD.NMAT = 0;
  MOD.NLAYS = 1;
  MOD.MAXLAY = 2;
  lines(zek::ICARD("LAYERS"), {{I(3)}, {I(77), R(1.), R(0.), I(5)}});
  {
    zek::CTL.SOL = 0;
    Slices s;
    s.run();
    // No material column to read: the ply has no stiffness and index 0.
    EXPECT_EQ(ply(s, 1, 1, 1), 0.0);
    EXPECT_EQ(ply(s, 1, 1, 4), 5.0);
    for (int k = 0; k < 64; ++k) EXPECT_EQ(s.lamstf[k], 0.0);
  }
  const std::string c = console();
  EXPECT_NE(c.find("ERROR : LAYERS property card  No :       3  contains\r\n        unknown material card No :      77"),
            std::string::npos);
  AT = 0;
  zek::CTL.SOL = 1;
  Slices s;
  ends([&] { s.run(); });
}

TEST_F(Laminates, InconsistentPoissonPairNamesTheMaterial) {
  MOD.NMAT = 1;
  MOD.NLAYS = 1;
  MOD.MAXLAY = 2;
  card(zek::ICARD("MAT2"), {I(40), R(1.), R(100.), R(0.4)});
  lines(zek::ICARD("LAYERS"), {{I(3)}, {I(40), R(1.), R(0.)}});
  Slices s;
  // Here 1 - 0.4 * 0.4 * 100 = -15. Unlike classical_lamination called directly, which carries on
  // without NU12, the card path ends the run and names the material.
  ends([&] { s.run(); });
  EXPECT_TRUE(zektest::has_line(listing(), "ERROR : MAT* material card No :      40 has unregular Puasson coefficient."));
}

TEST_F(Laminates, ListingOfOnePly) {
  materials();
  zek::REQ.ECHO[zek::EMATTB] = 1;
  MOD.NLAYS = 1;
  MOD.MAXLAY = 2;
  lines(zek::ICARD("LAYERS"), {{I(9)}, {I(100), R(2.), R(0.)}});
  Slices s;
  s.run();
  auto l = listing();
  const int h = index_of(l, sp(15) + "MULTILAYERED LAMINATE PROPERTY TABLE No :       9");
  ASSERT_GE(h, 0);
  // The matrices follow from E = 200000, NU = 0.3 and T = 2: A11 = 400000 / 0.91 = 439560, D11 =
  // A11 * 4 / 12 = 146520 and S*K = 5/6 * 76923 * 2 = 128205. The blank lines are part of the
  // expected layout.
  const std::vector<std::string> want = {
      sp(15) + "MULTILAYERED LAMINATE PROPERTY TABLE No :       9",
      sp(15) + std::string(49, '-'),
      "",
      "",
      sp(10) + "Layer     Mid      FC         Tlay         Alfa         Zlay",
      "",
      sp(7) + "       1     100       1        2.000        0.000        0.000",
      "",
      "",
      "",
      sp(36) + "MATRIX A",
      "",
      sp(13) + "      4.39560E+05      1.31868E+05      0.00000E+00",
      sp(13) + "      1.31868E+05      4.39560E+05      0.00000E+00",
      sp(13) + "      0.00000E+00      0.00000E+00      1.53846E+05",
      "",
      sp(36) + "MATRIX B",
      "",
      sp(13) + "      0.00000E+00      0.00000E+00      0.00000E+00",
      sp(13) + "      0.00000E+00      0.00000E+00      0.00000E+00",
      sp(13) + "      0.00000E+00      0.00000E+00      0.00000E+00",
      "",
      sp(36) + "MATRIX D",
      "",
      sp(13) + "      1.46520E+05      4.39560E+04      0.00000E+00",
      sp(13) + "      4.39560E+04      1.46520E+05      0.00000E+00",
      sp(13) + "      0.00000E+00      0.00000E+00      5.12821E+04",
      "",
      sp(36) + "MATRIX S*K",
      "",
      sp(21) + "      1.28205E+05      0.00000E+00",
      sp(21) + "      0.00000E+00      1.28205E+05",
      "",
      "",
      sp(20) + "Laminate total thickness  =  2.00000E+00",
      "",
      sp(20) + "Neutral plane distance Zx =  0.00000E+00",
      sp(20) + "Neutral plane distance Zy =  0.00000E+00",
      "",
      sp(20) + "Transverse correction Kxz =  8.33333E-01",
      sp(20) + "Transverse correction Kyz =  8.33333E-01",
  };
  ASSERT_GE(l.size(), h + want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(l[h + k], want[k]) << k;
}

TEST_F(Laminates, LongLaminatePutsItsMatricesOnANewPage) {
  materials();
  zek::REQ.ECHO[zek::EMATTB] = 1;
  zek::CTL.FORMAT = 1;
  MOD.NLAYS = 1;
  MOD.MAXLAY = 12;
  std::vector<std::vector<Fld>> ls = {{I(4)}};
  // Eleven lines of two slots make 22 plies of 0.1, so H is 2.2. The last mid-plane is 1.1 - 0.05
  // = 1.05, the value searched for below to locate the final ply row.
  for (int i = 0; i < 11; ++i) ls.push_back({I(100), R(0.1), R(0.), B(), I(100), R(0.1), R(45.), B()});
  lines(zek::ICARD("LAYERS"), ls);
  Slices s;
  s.run();
  auto l = listing();
  const int cont = index_of(l, sp(8) + "MULTILAYERED LAMINATE PROPERTY TABLE No :       4 (continue)");
  ASSERT_GE(cont, 0);
  EXPECT_EQ(l[cont + 1], sp(8) + std::string(60, '-'));
  EXPECT_GT(cont, index_of(l, sp(7) + "      22     100       1   1.0000E-01   4.5000E+01   1.0500E+00"));
  EXPECT_GT(index_of(l, sp(36) + "MATRIX A"), cont);
  // The page break has to fall within the 12 lines before the continued heading; starting the
  // search there skips the breaks of earlier pages.
  const int page = zektest::find_line(l, "\f", cont - 12);
  EXPECT_GE(page, 0);
  EXPECT_LT(page, cont);
}

TEST_F(Laminates, UniversalDatasets) {
  materials();
  universal();
  MOD.NLAYS = 1;
  MOD.MAXLAY = 2;
  lines(zek::ICARD("LAYERS"), {{I(100), R(-1.)}, {I(100), R(0.5), R(0.), B(), I(200), R(1.5), R(30.)}});
  Slices s;
  s.run();
  auto u = ufile();
  // After the materials' dataset 747: the laminate's 747, 759 and 760.
  int at = 0;
  // The materials write a dataset 747 first, so the loop stops at the second one. If there is
  // none, at ends at the size of the file and the assertion below catches it before any line is
  // read.
  for (int seen = 0; at < static_cast<int>(u.size()); ++at)
    if (u[at] == "   747" && ++seen == 2) break;
  ASSERT_LT(at, static_cast<int>(u.size()));
  EXPECT_EQ(u[at + 1], "       100         4        12");
  EXPECT_EQ(u[at + 2], "LAMINATE :     100");
  // Value 45 (line 8, third value) is H; value 41 (line 7, fifth) the density.
  EXPECT_EQ(u[at + 10].substr(26, 13), " 2.000000E+00");
  const std::vector<std::string> tail = {
      "    -1",
      "    -1",
      "   759",
      "         1       100       100       100         1",
      "PLY PROPERTIES :       1",
      " 4.000000E-01 6.000000E-01 5.000000E-01 0.000000E+00 0.000000E+00 1.000000E+00",
      " 2.241865E+00 1.000000E+00 0.000000E+00 1.241865E+00 0.000000E+00",
      "         2       200       200       200         1",
      "PLY PROPERTIES :       2",
      " 4.000000E-01 6.000000E-01 1.500000E+00 0.000000E+00 0.000000E+00 1.000000E+00",
      " 2.241865E+00 1.000000E+00 0.000000E+00 1.241865E+00 0.000000E+00",
      "    -1",
      "    -1",
      "   760",
      "       100       100         2         1",
      "LAMINATE DEFINITIONS :     100",
      "-1.000000E+00 0.000000E+00 0.000000E+00",
      "         1 5.000000E-01 0.000000E+00",
      "         2 1.500000E+00 3.000000E+01",
      "    -1",
  };
  // Eight value lines follow the three heading lines, so the closing delimiter is expected at at +
  // 11. The doubled -1 lines are the end of one dataset and the start of the next.
  const int t0 = at + 11;
  ASSERT_GE(u.size(), t0 + tail.size());
  for (size_t k = 0; k < tail.size(); ++k) EXPECT_EQ(u[t0 + k], tail[k]) << k;
  // MAT1 100 shares the laminate's number.
  EXPECT_NE(console().find("WARNING : LAYERS property card and MAT* property card\r\n"
                           "          contains the same identification number No :     100"),
            std::string::npos);
}

}  // namespace
