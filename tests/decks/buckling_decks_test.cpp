// Linear buckling runs end to end: BEAM columns against Euler's loads, a
// second load case of twice the load, and the buckling modes of every case
// on the listing and in the result files.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/RESREC.h"
#include "common/UNITS.h"
#include "dynamics/EIGVAL.h"
#include "executive/DRVSTA.h"
#include "model/DRVSET.h"
#include "solve/LANCOS.h"
#include "tests/support/eigen_runs.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using namespace zek;
using zektest::card;
using zektest::find_line;
const auto& multipliers = zektest::buckling_multipliers;

constexpr double PI = std::numbers::pi;
constexpr double E = 2.1e5, L = 1000.0, IZ = 1000.0, IY = 2000.0, P = 1000.0;

// A column along x of four BEAM elements, axial load P at grid 5 in case
// 1 (and 2P in case 2 when asked for); bending stiffness E*IZ in the x-y
// plane, E*IY in the x-z plane, no shear deformation.  Grid and element
// numbers OFF on; with OFF > 0 the material is another deck's.
std::string column(const char* fix1, const char* fix5, bool two = false, int off = 0) {
  std::string s;
  for (int g = 1; g <= 5; ++g)
    s += card({"GRID", std::to_string(off + g), "", fF(L * (g - 1) / 4, 8, 1), "0.", "0.", "",
               g == 1 ? fix1 : g == 5 ? fix5 : ""});
  for (int e = 1; e <= 4; ++e)
    s += card({"CBEAM", std::to_string(off + e), "2", std::to_string(off + e), std::to_string(off + e + 1), "0.", "0.",
               "1."});
  s += card({"PBEAM", "2", "1", "100.", "", "", "3000.", fF(IY, 8, 1), fF(IZ, 8, 1)});
  if (off == 0) s += card({"MAT1", "1", "2.1E5", "", "0.3"});
  s += card({"FORCE", "1", std::to_string(off + 5), "", fF(P, 8, 1), "-1.", "0.", "0."});
  if (two) s += card({"FORCE", "2", "5", "", fF(2 * P, 8, 1), "-1.", "0.", "0."});
  return s;
}

class Buckling : public zektest::RunDir {};

TEST_F(Buckling, EulerColumnsAgainstTheClosedForms) {
  // Pinned at both ends (twist held at grid 1): pi^2 EI/L^2 in either
  // plane, the weak one first; a cantilever: pi^2 EI/(4 L^2).
  struct Case {
    const char *name, *fix1, *fix5;
    double factor;
  };
  const Case cases[] = {{"pinned-pinned", "1234", "23", 1.0}, {"cantilever", "123456", "", 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("B.DAT", zektest::deck("SOLUTION 3\nLAMBDA 2\n", column(c.fix1, c.fix5)));
    const auto r = run({"B.DAT"});
    EXPECT_EQ(r.status, 0);
    const auto l = zektest::shown(read("B.REZ"));
    const auto lam = multipliers(l, 1);
    ASSERT_EQ(lam.size(), 2u);
    const double weak = c.factor * PI * PI * E * IZ / (L * L * P), strong = weak * IY / IZ;
    EXPECT_NEAR(lam[0], weak, 0.002 * weak);
    EXPECT_NEAR(lam[1], strong, 0.002 * strong);
    EXPECT_EQ(find_line(l, "not confirmed"), -1);
  }
}

TEST_F(Buckling, DoubledLoadHalvesTheMultiplier) {
  write("B.DAT", zektest::deck("SOLUTION 3\nLAMBDA 2\nSUBCASE 1\nSUBCASE 2\n", column("1234", "23", true)));
  const auto r = run({"B.DAT"});
  EXPECT_EQ(r.status, 0);
  const auto l = zektest::shown(read("B.REZ"));
  const auto one = multipliers(l, 1), two = multipliers(l, 2);
  ASSERT_EQ(one.size(), 2u);
  ASSERT_EQ(two.size(), 2u);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(two[i], 0.5 * one[i], 1e-6 * one[i]) << i + 1;
  EXPECT_NEAR(one[0], PI * PI * E * IZ / (L * L * P), 0.002 * one[0]);
}

}  // namespace

namespace {

TEST_F(Buckling, ShiftRefactorisesEachCaseAndGivesTheMultipliersAboveIt) {
  // SHIFT 3: case 1 (P) has its first multiplier, pi^2 E IZ/(L^2 P) = 2.07,
  // below the shift, case 2 (2P) its first two; the listed multipliers are
  // those above it: the strong plane's first of case 1, the weak plane's
  // second (four times the first) of case 2.
  write("B.DAT", zektest::deck("SOLUTION 3\nLAMBDA 2\nSHIFT 3.\nSUBCASE 1\nSUBCASE 2\n", column("1234", "23", true)));
  const auto r = run({"B.DAT"});
  EXPECT_EQ(r.status, 0);
  const auto l = zektest::shown(read("B.REZ"));
  const double weak = PI * PI * E * IZ / (L * L * P), strong = weak * IY / IZ;
  const auto one = multipliers(l, 1), two = multipliers(l, 2);
  ASSERT_EQ(one.size(), 2u);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(one[0], strong, 0.002 * strong);
  EXPECT_NEAR(two[0], 4 * weak / 2, 0.01 * 2 * weak);
  const std::string below = cat(fX(13), "THERE ARE", fI(1, 8), "  EIGENVALUES BELOW SHIFTING EIGENVALUE");
  const int b1 = find_line(l, below), h1 = find_line(l, "BUCKLING LOAD MULTIPLIERS - L.case :       1");
  ASSERT_GE(b1, 0);
  EXPECT_EQ(h1, b1 + 3);
  EXPECT_GE(find_line(l, cat(fX(13), "THERE ARE", fI(2, 8), "  EIGENVALUES BELOW SHIFTING EIGENVALUE")), h1);
}

TEST_F(Buckling, NoGeometricStiffnessEndsTheRunOnAnError) {
  // Rods pulled along their axis with every transverse component held: the
  // assembled geometric stiffness is zero, so there is nothing to buckle.
  std::string b;
  for (int g = 1; g <= 3; ++g)
    b += card({"GRID", std::to_string(g), "", fF(50.0 * (g - 1), 8, 1), "0.", "0.", "", g == 1 ? "123456" : "23456"});
  for (int e = 1; e <= 2; ++e) b += card({"CROD", std::to_string(e), "1", std::to_string(e), std::to_string(e + 1)});
  b += card({"PROD", "1", "1", "2."}) + card({"MAT1", "1", "2.1E5", "", "0.3"}) +
       card({"FORCE", "1", "3", "", "1000.", "1.", "0.", "0."});
  write("R.DAT", zektest::deck("SOLUTION 3\n", b));
  const auto r = run({"R.DAT"});
  EXPECT_EQ(r.status, 1);
  const auto l = zektest::shown(read("R.REZ"));
  EXPECT_GE(find_line(l, "ERROR : Geometrical stiffness matrix is equal to zero."), 0);
  EXPECT_EQ(find_line(l, "BUCKLING LOAD MULTIPLIERS"), -1);
}

TEST_F(Buckling, SoftExitAfterTheFirstCasesGeometricStiffness) {
  write("B.DAT", zektest::deck("SOLUTION 3\nSOFTEXIT 3\nOUTPUT GMASS\nSUBCASE 1\nSUBCASE 2\n", column("1234", "23", true)));
  const auto r = run({"B.DAT"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(exists("GMASS.DAT"));
  EXPECT_EQ(find_line(zektest::shown(read("B.REZ")), "BUCKLING LOAD MULTIPLIERS"), -1);
}

TEST_F(Buckling, ModesOfEveryCaseGoToTheFilesApart) {
  // Two cases of two modes each.  PATRAN files: case 2 numbers on from
  // case 1; FEMAP sets after the LCASES static sets; neutral records carry
  // the case identifier in word 5; dataset 55 titles the buckling mode and
  // holds the case identifier.
  struct Case {
    const char* post;
    const char* file;
  };
  const Case cases[] = {{"PATRAN MODES ON\n", "ZEK_MOD4.DIS"},
                        {"FEMAP MODES ON\n", "ZEK_MOD.NEU"},
                        {"NEUTRAL MODES ON\n", "ZEK72.NEU"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.post);
    write("B.DAT", zektest::deck(std::string("SOLUTION 3\nLAMBDA 2\nSUBCASE 1\nSUBCASE 2\nMODES RANGE 2 2\n"
                                             "UNIVERSA MODES ON\n") + k.post,
                                 column("1234", "23", true)));
    const auto r = run({"B.DAT"});
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(exists(k.file));
    const auto l = zektest::shown(read("B.REZ"));
    const auto one = multipliers(l, 1), two = multipliers(l, 2);
    ASSERT_EQ(two.size(), 2u);
    // The listing shows mode 2 of each case only.
    for (int c = 1; c <= 2; ++c) {
      const double lam = (c == 1 ? one : two)[1];
      const std::string head =
          cat("BUCKLING MODE :", fI(2, 4), fX(3), "L.case :", fI(c, 8), fX(3), "Lambda =", fPE(lam, 11, 4));
      const int m = find_line(l, cat(fX(11), head));
      ASSERT_GE(m, 0) << c;
      EXPECT_EQ(l[m + 1], cat(fX(11), std::string(60, '-')));
      EXPECT_EQ(l[m + 4], cat(fX(5), "Node", fX(4), "Dsys", fX(8), "U1", fX(8), "U2", fX(8), "U3", fX(7), "Fi1", fX(7),
                              "Fi2", fX(7), "Fi3"));
      EXPECT_EQ(find_line(l, cat(fX(11), "BUCKLING MODE :", fI(1, 4), fX(3), "L.case :", fI(c, 8))), -1);
    }
    const auto uf = zektest::crlf_lines(read("ZEK.UF3"));
    ASSERT_GE(uf.size(), 10u);
    EXPECT_EQ(uf[2], cat("ZEK_7.2 : BUCKLING MODE =", fI(1, 4), fX(3), "Lambda =", fPE(one[0], 11, 4)));
    EXPECT_EQ(uf[7], cat(fI(1, 10), fI(1, 10), fI(3, 10), fI(8, 10), fI(2, 10), fI(6, 10)));
    EXPECT_EQ(uf[8], cat(fI(1, 10), fI(1, 10), fI(1, 10)));
    EXPECT_EQ(uf[9], fPE(0.0, 13, 5));
    int datasets = 0, case2 = 0;
    for (size_t n = 0; n + 8 < uf.size(); ++n)
      if (uf[n] == "    -1" && uf[n + 1] == "    55") {
        ++datasets;
        case2 += uf[n + 8] == cat(fI(1, 10), fI(1, 10), fI(2, 10));
      }
    EXPECT_EQ(datasets, 4);
    EXPECT_EQ(case2, 2);
    if (std::string(k.file) == "ZEK_MOD4.DIS") {
      for (int n = 1; n <= 4; ++n) {
        const std::string name = cat("ZEK_MOD", fI(n, 1), ".DIS");
        ASSERT_TRUE(exists(name)) << name;
        const auto p = zektest::crlf_lines(read(name));
        ASSERT_EQ(p.size(), 4u + 2 * 5);
        const int i = (n - 1) % 2 + 1, c = (n - 1) / 2 + 1;
        EXPECT_EQ(p[0], cat("ZEK_7.2 : MODE =", fI(i, 4)));
        EXPECT_EQ(p[3], cat("Lambda =", fPE((c == 1 ? one : two)[i - 1], 11, 4), fX(3), "L.case :", fI(c, 8)));
      }
      EXPECT_FALSE(exists("ZEK_MOD5.DIS"));
    }
    if (std::string(k.file) == "ZEK_MOD.NEU") {
      const auto n = zektest::crlf_lines(read("ZEK_MOD.NEU"));
      std::vector<int> sets;
      for (size_t i = 0; i + 2 < n.size(); ++i)
        if (n[i] == "   -1" && n[i + 1] == fI(451, 6) && n[i + 3] == "Total Translation")
          sets.push_back(std::stoi(n[i + 2].substr(0, 6)));
      // Two static cases first, then the buckling modes case by case.
      EXPECT_EQ(sets, (std::vector<int>{3, 4, 5, 6}));
    }
    if (std::string(k.file) == "ZEK72.NEU") {
      const auto n = zektest::crlf_lines(read("ZEK72.NEU"));
      int recs[3] = {};
      for (const auto& x : n) {
        if (x.size() < 75 || std::stoi(x.substr(0, 10)) != 70000) continue;
        EXPECT_EQ(std::stoi(x.substr(10, 10)), 300);
        const int mode = std::stoi(x.substr(20, 10)), c = std::stoi(x.substr(40, 10));
        ASSERT_TRUE(c == 1 || c == 2) << x;
        ++recs[c];
        const double lam = (c == 1 ? one : two)[mode - 1];
        EXPECT_NEAR(std::stod(x.substr(60, 15)), lam, 1e-5 * lam);
      }
      EXPECT_EQ(recs[1], 2 * 5);
      EXPECT_EQ(recs[2], 2 * 5);
    }
  }
}

}  // namespace

namespace {

// A simply supported square plate of side A and thickness TP in n x n
// squares (quadrilaterals, or two triangles each), compressed by NX per unit length
// on the edges x = 0 and x = A: u held on x = 0, v at the corner (0, 0),
// w on all four edges, the drilling rotation everywhere.
constexpr double A = 1000.0, TP = 10.0, NX = 100.0, NU = 0.3;
std::string plate(int n, const std::string& name, bool quads) {
  std::string s;
  auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      std::string fix = i == 0 ? "1" : "";
      if (i == 0 && j == 0) fix += "2";
      if (i == 0 || i == n || j == 0 || j == n) fix += "3";
      s += card({"GRID", std::to_string(id(i, j)), "", fF(A * i / n, 8, 2), fF(A * j / n, 8, 2), "0.", "", fix + "6"});
    }
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const std::string a = std::to_string(id(i, j)), b = std::to_string(id(i + 1, j)),
                        c = std::to_string(id(i + 1, j + 1)), f = std::to_string(id(i, j + 1));
      if (quads) {
        s += card({name, std::to_string(e++), "1", a, b, c, f});
      } else {
        s += card({name, std::to_string(e++), "1", a, b, c});
        s += card({name, std::to_string(e++), "1", a, c, f});
      }
    }
  for (int j = 0; j <= n; ++j) {
    const double f = NX * A / n * (j == 0 || j == n ? 0.5 : 1.0);
    s += card({"FORCE", "1", std::to_string(id(n, j)), "", fF(f, 8, 1), "-1.", "0.", "0."});
  }
  return s + card({"PSHELL", "1", "1", fF(TP, 8, 1), "1"}) + card({"MAT1", "1", "2.1E5", "", "0.3"});
}

TEST_F(Buckling, PlatesUnderEdgeCompressionFromTheirMembraneForces) {
  // The static solution, then the buckling module on the membrane forces
  // of the uniform compression written in place of the element results:
  // 4 pi^2 D / A^2 per unit length on the 8 x 8 mesh.
  const double D = E * TP * TP * TP / (12 * (1 - NU * NU)), closed = 4 * PI * PI * D / (A * A) / NX;
  struct Case {
    const char* name;
    int points;  // force records per element
  };
  for (const Case& c : {Case{"CQUAD4", 4}, Case{"CTRIA3", 1}, Case{"CSHELL3", 1}}) {
    SCOPED_TRACE(c.name);
    zektest::DeckOpts o;
    o.after = [&] {
      DRVSET(WORKARR(), MAXWRD_STD);
      DRVSTA(WORKARR(), MAXWRD_STD);
      UREWIND(UNIT_PHASE);
      // In element axes: x along G1-G2, so the triangles (a, c, f) see
      // the compression turned by 45 degrees.
      const double along[4] = {NX, 0.0, 0.0, 0.0}, turned[4] = {NX / 2, -NX / 2, -NX / 2, NX / 2};
      for (int e = 0; e < MOD.NTOT; ++e)
        for (int p = 0; p < c.points; ++p) write_internal_load(c.points == 1 && e % 2 == 1 ? turned : along, 4);
      EIGVAL(WORKARR(), MAXWRD_STD);
      DROPKEPT();
    };
    const auto r = zektest::rundeck(zektest::deck("SOLUTION 3\nLAMBDA 2\n", plate(8, c.name, c.points == 4)), o);
    EXPECT_EQ(r.status, 0);
    const auto lam = multipliers(r.lst, 1);
    ASSERT_EQ(lam.size(), 2u);
    EXPECT_NEAR(lam[0], closed, 0.03 * closed);
    // The next mode has two half-waves along x: 6.25 pi^2 D / A^2.
    EXPECT_NEAR(lam[1], closed * 6.25 / 4, 0.05 * closed * 6.25 / 4);
  }
}

TEST_F(Buckling, PlatesUnderEdgeCompressionEndToEnd) {
  // The whole run: the membrane forces come from the element results of
  // the static pass (SHELL2 from its centres and Gauss points).
  const double D = E * TP * TP * TP / (12 * (1 - NU * NU)), closed = 4 * PI * PI * D / (A * A) / NX;
  struct Case {
    const char* name;
    bool quads;
  };
  for (const Case& c : {Case{"CQUAD4", true}, Case{"CTRIA3", false}, Case{"CSHELL3", false}, Case{"CSHELL2", true},
                        Case{"CSHELL2", false}}) {
    SCOPED_TRACE(testing::Message() << c.name << (c.quads ? " quadrilaterals" : " triangles"));
    write("P.DAT", zektest::deck("SOLUTION 3\nLAMBDA 2\n", plate(8, c.name, c.quads)));
    const auto r = run({"P.DAT"});
    EXPECT_EQ(r.status, 0);
    const auto lam = multipliers(zektest::shown(read("P.REZ")), 1);
    ASSERT_EQ(lam.size(), 2u);
    EXPECT_NEAR(lam[0], closed, 0.03 * closed);
    EXPECT_NEAR(lam[1], closed * 6.25 / 4, 0.05 * closed * 6.25 / 4);
  }
}

TEST_F(Buckling, BeamGroupBeforeAPlateGroupReadsItsOwnLoads) {
  // A column and a plate in one model, one case: the plate's geometric
  // stiffness follows the column's internal loads on the load file, so
  // both buckle at their own multipliers.
  const double D = E * TP * TP * TP / (12 * (1 - NU * NU)), plate1 = 4 * PI * PI * D / (A * A) / NX;
  const double weak = PI * PI * E * IZ / (L * L * P), strong = weak * IY / IZ;
  write("M.DAT", zektest::deck("SOLUTION 3\nLAMBDA 3\n", column("1234", "23", false, 1000) + plate(8, "CQUAD4", true)));
  const auto r = run({"M.DAT"});
  EXPECT_EQ(r.status, 0);
  const auto lam = multipliers(zektest::shown(read("M.REZ")), 1);
  ASSERT_EQ(lam.size(), 3u);
  EXPECT_NEAR(lam[0], weak, 0.002 * weak);
  EXPECT_NEAR(lam[1], strong, 0.002 * strong);
  EXPECT_NEAR(lam[2], plate1, 0.03 * plate1);
}

}  // namespace
