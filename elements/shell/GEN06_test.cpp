// The SHELL1 and SHELL2 generators: the records of each solution type for
// a group that mixes quadrilaterals and triangles, the unit-pressure vector
// and the side flag of a reversed element, the listing, and the input
// errors that an input check reports and passes over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/SH12REC.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/shell/GEOME7.h"
#include "tests/support/elemtest.h"
#include "tests/support/setup_fixture.h"

using namespace setuptest;
using namespace zek;

namespace {

class Shell12Gen : public SetupRun {
 protected:
  // A unit square quadrilateral (grids 1-4, z = 0) and a triangle beside
  // it (2, 5, 3), in that order, so that the triangle follows a
  // quadrilateral; PSHELL 1 of material 1.
  std::vector<Card> deck(const char* card, double gside = 0.0, const std::vector<Card>& more = {}) {
    const int c = ICARD(card);
    std::vector<Card> d = {grid(1, 0, 0, 0, 0),
                           grid(2, 0, 1, 0, 0),
                           grid(3, 0, 1, 1, 0),
                           grid(4, 0, 0, 1, 0),
                           grid(5, 0, 2, 0.5, 0),
                           grid(6, 0, 0.5, 0.5, -1),
                           {ICARD("MAT1"), {{I(1), R(2.1e5), B, R(0.3), R(8e-9), B, B, R(0.02)}}}};
    if (gside != 0.0)
      d.push_back({ICARD("PSHELL2"), {{I(1), I(1), R(0.1), B, B, B, B, B}, {B, I(gside)}}});
    else
      d.push_back({ICARD("PSHELL"), {{I(1), I(1), R(0.1), I(1)}}});
    d.insert(d.end(), more.begin(), more.end());
    d.push_back({c, {{I(11), I(1), I(1), I(2), I(3), I(4)}}});
    d.push_back({c, {{I(12), I(1), I(2), I(5), I(3)}}});
    return d;
  }
  int run_deck(const std::vector<Card>& d, int sol) {
    CTL.VERSION = 7.24;
    CTL.SOL = sol;
    cards(d);
    // The options of the control section, as the run takes them.
    for (int g = 1; g <= MOD.NELTYP; ++g)
      for (int w = 4; w <= 9; ++w) MOD.EGRP[g][w] = CTL.EGRP(w, MOD.EGRP[g][1]);
    return setup();
  }
};

}  // namespace

TEST_F(Shell12Gen, RecordsFollowTheSolutionTypeForQuadrilateralsAndTriangles) {
  // Per element its DOF list (24 after 18: the grid count starts again for
  // every element), the matrices the solution type asks for, one SHELL1
  // recovery record or two SHELL2 ones (one dynamic), two SHELL2 buckling
  // records in buckling runs, and damping = GE times the stiffness.
  struct Case {
    int sol;
    bool stif, rcvs, rcvd, buck, mass, damp;
  } cases[] = {{0, false, false, false, false, false, false}, {1, true, true, false, false, false, false},
               {2, true, false, false, false, true, false},   {3, true, true, false, true, false, false},
               {6, true, false, true, false, true, true}};
  for (const char* card : {"CSHELL1", "CSHELL2"})
    for (const Case& cs : cases) {
      SCOPED_TRACE(testing::Message() << card << " SOL " << cs.sol);
      SetUp();
      ASSERT_EQ(run_deck(deck(card), cs.sol), -1) << zektest::find_line(console(), "ERROR");
      const bool two = std::string(card) == "CSHELL2";
      for (int rec = 1; rec <= 2; ++rec) {
        const int n = rec == 1 ? 24 : 18;
        int got = 0;
        int32_t l1[24], l2[24];
        ASSERT_TRUE(read_dof_record(rec, MAXDOF, got, l1, l2));
        EXPECT_EQ(got, n) << rec;
        double k[300], v1[24], v2[24], s1 = 0, s2 = 0, m[300], d[300];
        int32_t map[48];
        const bool stif = read_stiffness_record(rec, n, k, map, v1, &s1, v2, &s2);
        EXPECT_EQ(stif, cs.stif);
        if (stif) {
          EXPECT_EQ(s1, 0.1);
          EXPECT_EQ(s2, 0.0);
          // A share of the area along the normal +z at each grid.
          const double share = rec == 1 ? 0.25 : 0.5 / 3;
          for (int i = 0; i < n; ++i) EXPECT_NEAR(v1[i], i % 6 == 2 ? share : 0.0, 1e-15) << rec << " " << i;
          for (int i = 0; i < n; ++i) EXPECT_EQ(v2[i], 0.0);
        }
        EXPECT_EQ(UISOPEN(UNIT_MASS) && read_mass_record(rec, n, m), cs.mass);
        if (cs.damp) {
          ASSERT_TRUE(read_damping_record(rec, n, d));
          for (int i = 0; i < packed_size(n); ++i) EXPECT_NEAR(d[i], 0.02 * k[i], 1e-12 * std::fabs(k[0]));
        }
      }
      const int per = cs.rcvs ? (two ? 2 : 1) : cs.rcvd ? 1 : 0;
      EXPECT_EQ(zektest::count_sequential_records(UNIT_RECOVER), 2 * per);
      EXPECT_EQ(zektest::count_sequential_records(UNIT_BUCKLE), cs.buck && two ? 4 : 0);
      if (cs.rcvs && !two) {
        Sh1Rcv r;
        ASSERT_TRUE(read_shell1_recovery(r));
        EXPECT_EQ(r.NSUB, 4);
        EXPECT_EQ(r.EID, 11);
        EXPECT_NEAR(r.VOL, 0.1, 1e-15);
        ASSERT_TRUE(read_shell1_recovery(r));
        EXPECT_EQ(r.NSUB, 1);
        EXPECT_NEAR(r.VOL, 0.1 * 0.5, 1e-15);
      }
      if (cs.rcvs && two) {
        Sh2Rcv r;
        Sh2Pts p;
        ASSERT_TRUE(read_shell2_recovery(r));
        EXPECT_EQ(r.NN, 4);
        EXPECT_EQ(r.G[3], 4);
        ASSERT_TRUE(read_shell2_points(p));
        EXPECT_EQ(p.NN, 4);
        EXPECT_NEAR(p.XL[0], -0.5, 1e-15);
        ASSERT_TRUE(read_shell2_recovery(r));
        EXPECT_EQ(r.NN, 3);
        EXPECT_EQ(r.G[3], 0);
        EXPECT_EQ(r.EID, 12);
        ASSERT_TRUE(read_shell2_points(p));
        EXPECT_EQ(p.NN, 3);
      }
      if (cs.buck && two) {
        Sh2Buck1 a;
        Sh2Buck2 b;
        ASSERT_TRUE(read_shell2_buckling_axes(a));
        ASSERT_TRUE(read_shell2_buckling_field(b));
        EXPECT_EQ(b.NN, 4);
        ASSERT_TRUE(read_shell2_buckling_axes(a));
        ASSERT_TRUE(read_shell2_buckling_field(b));
        EXPECT_EQ(a.NN, 3);
        EXPECT_NEAR(b.DET, 1.0, 1e-15);
      }
      // Six grid pairs of the quadrilateral, three of the triangle, 2-3 shared.
      EXPECT_EQ(MOD.NEDGE, 8);
      TearDown();
    }
  SetUp();
}

TEST_F(Shell12Gen, AReversedElementPushesItsPressureTheOtherWay) {
  // GSIDE -1 in the property, or a side grid below the plane (grid 6 at z =
  // -1): the unit-pressure vector points along -z and the recovery record
  // keeps -1; a side grid above leaves 0.
  struct Case {
    double gside;
    int32_t flag;
  } cases[] = {{-1, -1}, {6, -1}, {5, 0}};
  for (const char* card : {"CSHELL1", "CSHELL2"})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << card << " GSIDE " << c.gside);
      SetUp();
      if (c.gside == 5) {
        // Grid 5 moved above the plane for this case.
        auto d = deck(card, c.gside);
        d[4] = grid(5, 0, 2, 0.5, 1.0);
        ASSERT_EQ(run_deck(d, 1), -1);
      } else {
        ASSERT_EQ(run_deck(deck(card, c.gside), 1), -1);
      }
      double k[300], v1[24];
      int32_t map[48];
      ASSERT_TRUE(read_stiffness_record(1, 24, k, map, v1));
      EXPECT_NEAR(v1[2], c.flag < 0 ? -0.25 : 0.25, 1e-15);
      UREWIND(UNIT_RECOVER);
      if (std::string(card) == "CSHELL1") {
        Sh1Rcv r;
        ASSERT_TRUE(read_shell1_recovery(r));
        EXPECT_EQ(r.GSIDE, c.flag);
      } else {
        Sh2Rcv r;
        ASSERT_TRUE(read_shell2_recovery(r));
        EXPECT_EQ(r.GSIDE, c.flag);
      }
      TearDown();
    }
  SetUp();
}

TEST_F(Shell12Gen, ListingShowsTheOptionsAndTheElementTable) {
  REQ.ECHO[3] = 1;
  ASSERT_EQ(run_deck(deck("CSHELL2"), 1), -1);
  const auto l = listing();
  for (const char* s : {"                 S H E L L 2    E L E M E N T S",
                        "                 Number of elements                          =       2",
                        "                 Stress type option                          =       2",
                        "                 =1  Sigx,Sigy,Taxy,Vmis/Tsai (mid)            ",
                        "                 =9  Epsx,Epsy,Epsxy,M.S. (mid)                ",
                        "                 =10 Epsx,Epsy,Epsxy,M.S. (top, mid, bot)      ",
                        "                    Referent  system (0-90)   - multilayered  ",
                        "                 Incopatible modes                           =       1",
                        "                 Quad element integration                    =       2",
                        "                 =3 Gaussian 3x3 integration                  ",
                        "                                 SHELL2 ELEMENTS",
                        "      Elem      Pid       G1       G2       G3       G4      Mid    Thickness",
                        "        11        1        1        2        3        4        1    1.000E-01",
                        "        12        1        2        5        3                 1    1.000E-01"})
    EXPECT_TRUE(zektest::has_line(l, s)) << s;
}

TEST_F(Shell12Gen, InputErrorsOfAnInputCheckAreReportedAndPassedOver) {
  // Unknown material (once for the four SHELL1 sub-triangles), property and
  // grid; a SHELL2 quadrilateral with two corners at one point; each
  // message as written, and the check runs to its end.
  struct Case {
    const char* card;
    std::vector<Card> elements;
    const char* text;
    int times;
  } cases[] = {
      {"CSHELL1",
       {{ICARD("CSHELL1"), {{I(21), B, I(1), I(2), I(3), I(4), I(9), R(0.1)}}}},
       "ERROR : CSHELL element No :      21 refers to unknown MAT* card No :       9",
       1},
      {"CSHELL2",
       {{ICARD("CSHELL2"), {{I(22), I(8), I(1), I(2), I(3), I(4)}}}},
       "ERROR : SHELL2 element No :      22 refers to unknown PSHELL* card No :       8",
       1},
      {"CSHELL1",
       {{ICARD("CSHELL1"), {{I(23), I(1), I(1), I(2), I(77), I(4)}}}},
       "ERROR : SHELL1 element No :      23 refers to unknown nodal point No :      77",
       1},
      {"CSHELL2",
       {{ICARD("CSHELL2"), {{I(24), I(1), I(1), I(2), I(3), I(7)}}}},
       "ERROR : SHELL2 element No :      24 has a side of zero length G3-G4",
       1},
      // Corners on a line: no plane, each Gauss point fails its Jacobian.
      {"CSHELL2",
       {{ICARD("CSHELL2"), {{I(25), I(1), I(1), I(2), I(8), I(9)}}}},
       "ERROR : Element No :      25 has Jacobian DET =  0.000E+00",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    std::vector<Card> d = {grid(1, 0, 0, 0, 0), grid(2, 0, 1, 0, 0), grid(3, 0, 1, 1, 0), grid(4, 0, 0, 1, 0),
                           grid(7, 0, 1, 1, 0), grid(8, 0, 2, 0, 0), grid(9, 0, 3, 0, 0), {ICARD("MAT1"), {{I(1), R(2.1e5), B, R(0.3)}}},
                           {ICARD("PSHELL"), {{I(1), I(1), R(0.1), I(1)}}}};
    d.insert(d.end(), c.elements.begin(), c.elements.end());
    EXPECT_EQ(run_deck(d, 0), -1);
    int said = 0;
    for (const std::string& l : console()) said += l == c.text;
    EXPECT_EQ(said, c.times) << zektest::find_line(console(), "ERROR");
    EXPECT_TRUE(run_failed());
    TearDown();
  }
  SetUp();
}

TEST_F(Shell12Gen, GeometricStiffnessOfABucklingRunReadsEachElementsOwnRecords) {
  // After the generation of a buckling run, the membrane forces p I of every
  // point (four for the quadrilateral, one for the triangle) give each
  // element's record of ZEK013.BIN: the energy of u = 2x + 3y, v = -y and
  // the tilt w = 0.4x - 0.7y is p area (13 + 1 + 0.65) (p I is the same in
  // every element's axes).
  ASSERT_EQ(run_deck(deck("CSHELL2"), 3), -1);
  const double p = 2.5, sm[4] = {p, 0, 0, p};
  for (int k = 0; k < 5; ++k) SEQWR(UNIT_PHASE, Rec().R(sm, 4));
  UREWIND(UNIT_PHASE);
  UREWIND(UNIT_BUCKLE);
  std::vector<int32_t> ielem(10 * MOD.NTOT);
  int64_t ndone = 0;
  GEOME7(ielem.data(), MOD.NTOT, 2, 1, 2, ndone, 0);
  EXPECT_EQ(ndone, 2);
  const double xy[6][2] = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0.5}};
  const int grids[2][4] = {{1, 2, 3, 4}, {2, 5, 3, 0}};
  for (int rec = 1; rec <= 2; ++rec) {
    const int nn = rec == 1 ? 4 : 3, n = 6 * nn;
    double kp[300];
    ASSERT_TRUE(read_mass_record(rec, n, kp)) << rec;
    std::vector<double> u(n);
    for (int g = 0; g < nn; ++g) {
      const double x = xy[grids[rec - 1][g]][0], y = xy[grids[rec - 1][g]][1];
      u[6 * g] = 2 * x + 3 * y, u[6 * g + 1] = -y;
      u[6 * g + 2] = 0.4 * x - 0.7 * y, u[6 * g + 3] = -0.7, u[6 * g + 4] = -0.4;
    }
    double e = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) e += u[i] * zektest::packed_entry(kp, i + 1, j + 1) * u[j];
    const double area = rec == 1 ? 1.0 : 0.5;
    EXPECT_NEAR(e, p * area * (13 + 1 + 0.65), 1e-11) << rec;
  }
}

TEST_F(Shell12Gen, UniversalFileGivesTheConnectivityAndTheMaterialDirection) {
  // An orthotropic unit square at 30 degrees from its x axis (MCOPT 2):
  // dataset 71 names the type code (6, 7) and 748 the direction cos 30
  // e1 + sin 30 e2.
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  for (const char* card : {"CSHELL1", "CSHELL2"}) {
    SCOPED_TRACE(card);
    SetUp();
    CTL.UFOUT[1] = 1;
    std::vector<Card> d = {grid(1, 0, 0, 0, 0), grid(2, 0, 1, 0, 0), grid(3, 0, 1, 1, 0), grid(4, 0, 0, 1, 0),
                           {ICARD("MAT2"), {{I(1), R(1e5), R(2e4), R(0.3), R(5e3), R(0), R(0), R(0)}}},
                           {ICARD("PSHELL"), {{I(1), I(1), R(0.1), I(1)}}},
                           {ICARD(card), {{I(31), I(1), I(1), I(2), I(3), I(4), B, B}, {B, I(2), R(30.0)}}}};
    ASSERT_EQ(run_deck(d, 1), -1);
    UCLOSE(UNIT_UF);
    const auto uf = zektest::crlf_lines(read("ZEK.UF1"));
    const std::string code = std::string(card) == "CSHELL1" ? "6" : "7";
    const auto d71 = zektest::universal_dataset(uf, "    71");
    ASSERT_GE(d71.size(), 3u);
    EXPECT_EQ(d71[0], "        31         5        94         1         1         " + code + "         4");
    EXPECT_EQ(d71[1], "         1         2         3         4");
    EXPECT_EQ(d71[2], "    -1");
    const auto d748 = zektest::universal_dataset(uf, "   748");
    ASSERT_GE(d748.size(), 3u);
    EXPECT_EQ(d748[0], "        31        94");
    EXPECT_EQ(d748[1], cat(fPE(c30, 13, 6), fPE(s30, 13, 6), fPE(0.0, 13, 6)));
    EXPECT_EQ(d748[2], "    -1");
    TearDown();
  }
  SetUp();
}
