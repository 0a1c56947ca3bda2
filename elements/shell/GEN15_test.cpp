// The shell generator frame with TRIA3 and SHELL3: the records of each
// solution type, the load vectors and numbers they carry, the material axes
// from field 7 of the card, the face pressures and the universal file.
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/MASSCG.h"
#include "common/SHLREC.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/shell/GEN15.h"
#include "tests/support/elemtest.h"
#include "tests/support/setup_fixture.h"

#include <cmath>
#include <vector>


using namespace setuptest;
using namespace zek;

namespace {

const int CTRIA3 = element_card(15), CSHELL3 = element_card(17);

class ShellGen : public SetupRun {
 protected:
  // Two triangles of the plane z = x (normal (-1, 0, 1)/sqrt 2), grids 1-4.
  std::vector<Card> deck(int type = CTRIA3) {
    return {grid(1, 0, 0, 0, 0),
            grid(2, 0, 1, 0, 1),
            grid(3, 0, 1, 1, 1),
            grid(4, 0, 0, 1, 0),
            {ICARD("MAT1"), {{I(1), R(2.1e5), B, R(0.3), R(8e-9), R(1e-5), R(20.0), R(0.02)}}},
            {ICARD("PSHELL"), {{I(1), I(1), R(0.1), I(1)}}},
            {type, {{I(11), I(1), I(1), I(2), I(3)}}},
            {type, {{I(12), I(1), I(1), I(3), I(4)}}}};
  }
  // Element-table words 5 and 6 of every row.
  std::vector<std::pair<int, int>> numbers() {
    std::vector<int32_t> t(10 * MOD.NTOT);
    read_element_table(t.data(), MOD.NTOT);
    std::vector<std::pair<int, int>> v;
    for (int r = 1; r <= MOD.NTOT; ++r) v.emplace_back(element_word(t.data(), r, IE_REC1), element_word(t.data(), r, IE_REC2));
    return v;
  }
};

}  // namespace

TEST_F(ShellGen, RecordsFollowTheSolutionType) {
  struct Case {
    int sol;
    bool stif, rcvs, rcvd, buck, mass, damp;
  } cases[] = {{0, false, false, false, false, false, false}, {1, true, true, false, false, false, false},
               {2, true, false, false, false, true, false},   {3, true, true, false, true, false, false},
               {6, true, false, true, false, true, true}};
  for (const Case& cs : cases) {
    SetUp();
    CTL.VERSION = 7.24;
    CTL.SOL = cs.sol;
    cards(deck());
    ASSERT_EQ(setup(), -1) << "SOL " << cs.sol << "\n";
    const auto nums = numbers();
    ASSERT_EQ(nums.size(), 2u);
    EXPECT_EQ(nums[0], std::make_pair(1, 1));
    EXPECT_EQ(nums[1], std::make_pair(2, 2));
    double k[packed_size(18)], v1[18], v2[18], s1 = 0, s2 = 0, m[packed_size(18)], d[packed_size(18)];
    int32_t map[36];
    const bool stif = read_stiffness_record(1, 18, k, map, v1, &s1, v2, &s2);
    EXPECT_EQ(stif, cs.stif) << "SOL " << cs.sol;
    if (stif) {
      EXPECT_EQ(s1, 0.1);
      EXPECT_EQ(s2, 20.0);
      // A third of the area along the normal at each grid, nothing else.
      const double a3 = std::sqrt(2.0) / 2 / 3, n[3] = {-1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0)};
      for (int g = 0; g < 3; ++g)
        for (int c = 0; c < 6; ++c) EXPECT_NEAR(v1[6 * g + c], c < 3 ? a3 * n[c] : 0.0, 1e-15) << g << c;
      EXPECT_EQ(map[0], 1);
      EXPECT_EQ(map[2 * 17], 3);
      EXPECT_EQ(map[2 * 17 + 1], 6);
    }
    EXPECT_EQ(zektest::count_sequential_records(UNIT_RECOVER), cs.rcvs || cs.rcvd ? 2 : 0) << "SOL " << cs.sol;
    if (cs.rcvs) {
      Tr3Rcv r;
      ASSERT_TRUE(read_tria_recovery(r));
      EXPECT_EQ(r.EID, 11);
      EXPECT_EQ(r.G[2], 3);
      EXPECT_EQ(r.T, 0.1);
      EXPECT_EQ(r.MTYPE, 1);
      EXPECT_NEAR(r.DMID[0], 2.1e5 * 0.1 / (1 - 0.09), 1e-8);
    }
    if (cs.rcvd) {
      double db[108], dm[36], t = 0, z = 0, b = 0;
      ASSERT_TRUE(read_tria_dynamic_recovery(db, dm, t, z, b));
      EXPECT_EQ(t, 0.1);
      EXPECT_EQ(b, 1.0);
    }
    EXPECT_EQ(zektest::count_sequential_records(UNIT_BUCKLE), cs.buck ? 2 : 0);
    if (cs.buck) {
      double gw[216], gu[36], gv[36], det2 = 0;
      ASSERT_TRUE(read_tria_buckling(gw, gu, gv, det2));
      EXPECT_NEAR(det2, std::sqrt(2.0), 1e-14);
    }
    EXPECT_EQ(UISOPEN(UNIT_MASS) && read_mass_record(2, 18, m), cs.mass) << "SOL " << cs.sol;
    if (cs.damp) {
      ASSERT_TRUE(read_damping_record(1, 18, d));
      for (int i = 0; i < packed_size(18); ++i) EXPECT_NEAR(d[i], 0.02 * k[i], 1e-12 * std::fabs(k[0]));
    }
    // Every element: its three grid pairs (the shared one once after sorting).
    EXPECT_EQ(MOD.NEDGE, 5) << "SOL " << cs.sol;
    TearDown();
  }
  SetUp();
}

TEST_F(ShellGen, MassSummaryAndListingOfShell3) {
  REQ.ECHO[3] = 1;
  CTL.SOL = 1;
  cards(deck(CSHELL3));
  ASSERT_EQ(setup(), -1);
  // rho t A over both triangles: the square of side 1 x sqrt 2.
  double total = 0;
  for (double m : MAS.MASTOT) total += m;
  EXPECT_NEAR(total, 8e-9 * 0.1 * std::sqrt(2.0), 1e-22);
  const auto l = listing();
  for (const char* s : {"                 C S H E L L 3    E L E M E N T S             ",
                        "                 Number of elements                          =       2",
                        "                                CSHELL3 ELEMENTS",
                        "       Elem       Pid        G1        G2        G3       Mid    Thickness",
                        "         11         1         1         2         3         1    1.000E-01"})
    EXPECT_TRUE(zektest::has_line(l, s)) << s;
}

TEST_F(ShellGen, FieldSevenGivesTheMaterialAxes) {
  // An orthotropic material in the element plane z = 0 whose x axis runs
  // along G1-G2 at 30 degrees to basic x.
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  CTL.SOL = 1;
  CTL.UFOUT[1] = 1;
  std::vector<Card> d = {grid(1, 0, 0, 0, 0), grid(2, 0, c30, s30, 0), grid(3, 0, -s30, c30, 0),
                         // system 5: its X axis along basic Y
                         cord2(ICARD("CORD2R"), 5, 0, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}),
                         {ICARD("MAT2"), {{I(1), R(1e5), R(2e4), R(0.3), R(5e3), R(0), R(0), R(0)}}},
                         {ICARD("PSHELL"), {{I(1), I(1), R(0.1), I(1)}}},
                         {CTRIA3, {{I(1), I(1), I(1), I(2), I(3), B, R(30.0)}}},
                         {CTRIA3, {{I(2), I(1), I(1), I(2), I(3), B, I(5)}}},
                         {CTRIA3, {{I(3), I(1), I(1), I(2), I(3)}}}};
  cards(d);
  ASSERT_EQ(setup(), -1);
  Tr3Rcv r[3];
  UREWIND(UNIT_RECOVER);
  for (auto& x : r) ASSERT_TRUE(read_tria_recovery(x));
  struct Want {
    double c, s;
  } want[3] = {{c30, s30},   // 30 degrees from G1-G2
               {s30, c30},   // basic Y seen from the element x axis: 60 degrees
               {1.0, 0.0}};  // blank: along G1-G2
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(r[e].MTYPE, 2) << e;
    EXPECT_NEAR(r[e].MROT[4], want[e].c, 1e-12) << e;
    EXPECT_NEAR(r[e].MROT[5], want[e].s, 1e-12) << e;
    EXPECT_NEAR(r[e].MROT[6], -want[e].s, 1e-12) << e;
  }
  // The stiffness along the material 1 axis is E1 t / (1 - nu12 nu21).
  const double q11 = 1e5 * 0.1 / (1 - 0.3 * 0.3 * 2e4 / 1e5);
  EXPECT_NEAR(r[2].DMID[0], q11, 1e-8 * q11);
  EXPECT_LT(r[0].DMID[0], q11);
  // The universal file: dataset 71 and the material directions of 748.
  UCLOSE(UNIT_UF);
  const auto uf = zektest::crlf_lines(read("ZEK.UF1"));
  // Lines of a dataset after its opening frame.
  auto dataset = [&uf](const std::string& number) {
    for (size_t k = 1; k < uf.size(); ++k)
      if (uf[k - 1] == "    -1" && uf[k] == number) return std::vector<std::string>(uf.begin() + k + 1, uf.end());
    return std::vector<std::string>{};
  };
  const auto d71 = dataset("    71");
  ASSERT_GE(d71.size(), 7u);
  EXPECT_EQ(d71[0], "         1         2        91         1         1         7         3");
  EXPECT_EQ(d71[1], "         1         2         3");
  EXPECT_EQ(d71[6], "    -1");
  const auto d748 = dataset("   748");
  ASSERT_GE(d748.size(), 7u);
  EXPECT_EQ(d748[0], "         1        91");
  EXPECT_EQ(d748[1], cat(fPE(c30, 13, 6), fPE(s30, 13, 6), fPE(0.0, 13, 6)));  // along G1-G2
  EXPECT_EQ(d748[2], "         2        91");
  EXPECT_EQ(d748[3], " 0.000000E+00 1.000000E+00 0.000000E+00");  // system 5's X axis, basic Y
  EXPECT_EQ(d748[6], "    -1");
}

TEST_F(ShellGen, PressureSetOfThePropertyLoadsTheElement) {
  CTL.SOL = 1;
  auto d = deck();
  d[5] = {ICARD("PSHELL"), {{I(1), I(1), R(0.1), I(1), B, B, B, B}, {B, I(8)}}};
  d.insert(d.begin() + 6, {ICARD("QPRESS"), {{I(0), I(8), B, R(2.0)}}});  // before the elements
  cards(d);
  ASSERT_EQ(setup(), -1);
  UREWIND(UNIT_LOADS);
  RecIn in;
  SEQRD(UNIT_LOADS, in);  // the case identifiers
  int n = 0;
  while (SEQRD(UNIT_LOADS, in)) {
    int32_t key1, key2, grid[6];
    int ng;
    double f[18], g[1];
    if (!parse_element_load(in, 1, key1, key2, ng, f, g, grid)) continue;
    ++n;
    EXPECT_EQ(key1, 10 + n);
    EXPECT_EQ(key2, n);
    EXPECT_EQ(ng, 3);
    EXPECT_EQ(g[0], 2.0);
    // p A / 3 along the normal (-1, 0, 1)/sqrt 2, A = sqrt 2 / 2.
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(f[6 * k + 0], -2.0 / 6, 1e-14);
      EXPECT_NEAR(f[6 * k + 1], 0.0, 1e-14);
      EXPECT_NEAR(f[6 * k + 2], 2.0 / 6, 1e-14);
    }
  }
  EXPECT_EQ(n, 2);
}

TEST_F(ShellGen, OnePlyLaminateIsThePlateOfItsMaterial) {
  // The same triangle twice: a PSHELL of thickness 0.1 and a one-ply
  // LAYERS laminate of that material and thickness, whose element card
  // asks for another thickness that a laminate does not take.
  CTL.VERSION = 7.24;
  CTL.SOL = 1;
  REQ.ECHO[3] = 1;
  std::vector<Card> d = deck();
  d.resize(6);
  d.push_back({ICARD("LAYERS"), {{I(7), B, R(0.0), B, B, R(35.0), R(0.03), B}, {I(1), R(0.1), R(0.0), I(0)}}});
  d.push_back({CTRIA3, {{I(11), I(1), I(1), I(2), I(3)}}});
  d.push_back({CTRIA3, {{I(12), I(7), I(1), I(2), I(3), B, B, B}, {B, B, R(0.5)}}});
  // The property module reads LAYERS before PSHELL.
  std::swap(d[5], d[6]);
  cards(d);
  ASSERT_EQ(setup(), -1);
  double k1[packed_size(18)], k2[packed_size(18)], s1 = 0, tr = 0;
  int32_t map[36];
  double v1[18], v2[18];
  ASSERT_TRUE(read_stiffness_record(1, 18, k1));
  ASSERT_TRUE(read_stiffness_record(2, 18, k2, map, v1, &s1, v2, &tr));
  EXPECT_EQ(s1, 0.1);
  EXPECT_EQ(tr, 35.0);
  for (int i = 0; i < packed_size(18); ++i) EXPECT_NEAR(k2[i], k1[i], 1e-9 * std::fabs(k1[0])) << i;
  Tr3Rcv r;
  UREWIND(UNIT_RECOVER);
  ASSERT_TRUE(read_tria_recovery(r));
  ASSERT_TRUE(read_tria_recovery(r));
  EXPECT_EQ(r.LID, 1);
  EXPECT_EQ(r.MTYPE, 3);
  EXPECT_EQ(r.BRATIO, 1.0);
  EXPECT_TRUE(zektest::has_line(listing(), "         12         7         1         2         3         0    1.000E-01"));
}
