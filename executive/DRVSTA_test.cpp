// The input-check and static drivers on real small models: the deck reader
// and the model setup run as the main program runs them, then the drivers.
// The modules that are still stand-ins report their calls; the order of the
// whole sequence comes from the console, where each real module writes its
// banner or progress line and the test's stand-in tracer writes "~NAME".
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "executive/DRVSTA.h"
#include "executive/PENDING.h"
#include "tests/support/testdeck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>


namespace zek {
namespace {

using zektest::card;
using zektest::find_line;
using V = std::vector<std::string>;
using A = std::vector<int64_t>;

std::vector<std::pair<std::string, A>> calls;
void record(const char* m, std::initializer_list<int64_t> s) {
  calls.emplace_back(m, A(s));
  CONLIN(cat(" ~", m));
}

// A chain of N rods along x, 50 long each, grid 1 fixed, the others held
// but for their axial component, pulled at the free end in case 1 (no load
// with P = 0).
std::string chain(int n, double p = 1000.0) {
  std::string b;
  for (int g = 1; g <= n + 1; ++g)
    b += card({"GRID", std::to_string(g), "", fF(50.0 * (g - 1), 8, 1), "0.", "0.", "", g == 1 ? "123456" : "23456"});
  for (int e = 1; e <= n; ++e) b += card({"CROD", std::to_string(e), "1", std::to_string(e), std::to_string(e + 1)});
  b += card({"PROD", "1", "1", "2."});
  b += card({"MAT1", "1", "2.1E5", "", "0.3"});
  if (p != 0.0) b += card({"FORCE", "1", std::to_string(n + 1), "", fF(p, 8, 1), "1.", "0.", "0."});
  return b;
}

// What the drivers' console shows of the modules, in order: banners
// (" NAME"), progress lines ("+NAME No ...") and the stand-ins' traces
// ("~NAME"), repeats of a module collapsed.
V sequence(const std::vector<std::string>& con) {
  static const std::pair<const char*, const char*> MODS[] = {
      {"SLOAD", "SLOAD"},   {"ADDSTF", "ADDSTF"}, {"ADDCON", "ADDCON"}, {"FIXOTO", "FIXOTO"}, {"REDUCE", "REDUCE"},
      {"DECOMP", "DECOMP"}, {"SOLVER", "SOLVER"}, {"PRINTD", "PRINTD"}, {"REACT", "REACTER"}, {"GPFOR", "GPFORCE"},
      {"FBODY", "FBODY"},   {"STRESS", "STRESS"}, {"POST", "POST"},     {"GSMOUT", "GSMOUT"}, {"EIGCAL", "EIGCAL"},
      {"EIGVAL", "EIGVAL"}, {"DLOAD", "DLOAD"}};
  V v;
  for (const std::string& l : con) {
    std::string name;
    if (l.rfind("~", 0) == 0) name = l.substr(1);
    const std::string word = l.substr(0, l.find(' '));
    for (auto& [mark, mod] : MODS)
      if (name.empty() && word == mark && (l == word || l.find(" No ") != std::string::npos))
        name = mod;
    if (!name.empty() && (v.empty() || v.back() != name)) v.push_back(name);
  }
  return v;
}

class Drivers : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    calls.clear();
    PNDTRACE = record;
  }
  void TearDown() override {
    PNDTRACE = nullptr;
    ClearedRunDir::TearDown();
  }
  // Reads the deck, sets the model up and runs the drivers of its SOL with
  // a work array of MAXWRD words; BEFORE runs after the setup, BETWEEN
  // after DRVSTA (and after DRVCHK), before DRVPST.  The run then ends as
  // the main program ends it.
  zektest::DeckRun drive(const std::string& control, const std::string& bulk, std::function<void()> between = {},
                         int64_t maxwrd = MAXWRD_STD, std::function<void()> before = {}) {
    std::vector<double> small;
    double* work = WORKARR();
    if (maxwrd != MAXWRD_STD) {
      small.resize(maxwrd);
      work = small.data();
    }
    zektest::DeckOpts o;
    o.after = [&] {
      DRVSET(WORKARR(), MAXWRD_STD);
      if (before) before();
      if (CTL.SOL == 1 || CTL.SOL == 3) {
        DRVSTA(work, maxwrd);
        if (between) between();
        DRVPST(work, maxwrd);
      } else {
        DRVCHK(work, maxwrd);
        if (between) between();
      }
    };
    zektest::DeckRun r = zektest::rundeck(zektest::deck(control, bulk), o);
    seq = sequence(r.con);
    return r;
  }
  const A& args(const std::string& m, int nth = 1) const {
    for (auto& c : calls)
      if (c.first == m && --nth == 0) return c.second;
    static const A none;
    ADD_FAILURE() << m << " not called";
    return none;
  }
  V seq;
};

// U1 of grid G in the translation table of case ID (rows: 7X, I8 label, I8
// system, 3F15.3, as shown); NaN when the grid is not listed.
double u1(const std::vector<std::string>& lst, int32_t g, int32_t id = 1) {
  const int h = find_line(lst, cat("NODAL TRANSLATIONS - L.case :", fI(id, 8)));
  for (size_t i = h < 0 ? lst.size() : h + 5; i < lst.size() && lst[i].size() >= 38; ++i)
    if (std::stoi(lst[i].substr(7, 8)) == g) return std::stod(lst[i].substr(23, 15));
  return std::nan("");
}

TEST_F(Drivers, LinearStaticSequence) {
  // Two rods pulled at grid 3; grid 4 follows grid 3 in x through a
  // constraint equation; free body 1 is element 2 cut at grid 2.
  const std::string more = card({"GRID", "4", "", "150.", "0.", "0.", "", "23456"}) +
                           card({"MPC", "1", "4", "1", "1.", "3", "1", "-1."}) + card({"FREEBODY", "1", "0"}) +
                           card({"+", "2", "NODE", "2"});
  int64_t nblk = 0;
  bool cards = true;
  auto r = drive("SOLUTION 1\nMPC 1\nDISPLACE ALL\nREACT ALL\nGPFORCE ALL\nFREEBODY ALL\nOUTPUT GSTIFF\nSTRESS ROD ALL\n", chain(2) + more, [&] {
    nblk = MOD.NBLK;
    cards = exists(scratch_name(UNIT_CARDS));
  });
  EXPECT_EQ(r.status, EXIT_NORMAL);
  // The recovery of the dependent components (REDUCE in mode 2) writes
  // nothing to the console; grid 4's displacement below shows it ran
  // before the displacements were printed.
  EXPECT_EQ(seq, (V{"SLOAD", "ADDSTF", "ADDCON", "REDUCE", "GSMOUT", "DECOMP", "SOLVER", "PRINTD", "REACTER",
                    "GPFORCE", "FBODY", "STRESS"}));
  EXPECT_FALSE(cards);  // the card file goes with the loads
  EXPECT_EQ(nblk, 1);   // the block plan ran before the assembly
  EXPECT_TRUE(exists("GSTIFF.DAT"));  // the stiffness, kind 1
  EXPECT_FALSE(exists("GMASS.DAT"));
  const double u = 1000.0 * 100.0 / (2.1e5 * 2.0);
  EXPECT_NEAR(u1(r.lst, 3), u, 0.0005);
  EXPECT_NEAR(u1(r.lst, 4), u, 0.0005);
  // The system parameters come between the load reduction and the
  // factorisation: the mass summary stands before the decomposition report.
  const int mass = find_line(r.lst, "S T R U C T U R A L   M A S S"), dec = find_line(r.lst, "SYSTEM DECOMPOSITION");
  EXPECT_GE(mass, 0);
  EXPECT_GT(dec, mass);
  EXPECT_GE(find_line(r.lst, "SYSTEM STRAIN ENERGY"), 0);  // no enforced displacement
  const int d = find_line(r.lst, "ABSOLUTE DIFFERENCE (input and reactions)");
  ASSERT_GE(d, 0);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(r.lst[d + 3 + k].substr(35), fF(0.0, 12, 2)) << k;
  EXPECT_GE(find_line(r.lst, "ELEMENT GRID POINT FORCES - L.case :       1"), 0);
  EXPECT_GE(find_line(r.lst, "FREE BODY"), 0);
}

TEST_F(Drivers, OptionsAddTheirModules) {
  // Grid 3 pulled to an enforced axial displacement instead of loaded.
  auto r = drive("SOLUTION 1\nFIXOTO ALL\nCHECK ON\nSPC 1\nDISPLACE ALL\nOUTPUT GSTIFF BINARY\nSTRESS ROD ALL\n",
                 chain(2, 0.0) + card({"SPC", "1", "3", "1", "0.01"}));
  EXPECT_EQ(r.status, EXIT_NORMAL);
  // The condition check confirms its eigenvalue with a Sturm count, one
  // more factorisation.
  EXPECT_EQ(seq, (V{"SLOAD", "ADDSTF", "FIXOTO", "REDUCE", "GSMOUT", "DECOMP", "EIGCAL", "DECOMP", "SOLVER", "PRINTD",
                    "STRESS"}));
  EXPECT_TRUE(exists("GSTIFF.BIN"));
  const int c = find_line(r.lst, "STIFFNESS MATRIX CONDITION");
  ASSERT_GE(c, 0);
  EXPECT_GT(c, find_line(r.lst, "SYSTEM DECOMPOSITION"));
  EXPECT_NEAR(u1(r.lst, 3, 0), 0.01, 0.0005);  // case 0: the deck has no load
  EXPECT_NEAR(u1(r.lst, 2, 0), 0.005, 0.0005);
  EXPECT_EQ(find_line(r.lst, "SYSTEM STRAIN ENERGY"), -1);  // enforced displacements: no strain energy
}

TEST_F(Drivers, ConditionCheckOnTheFactoredStiffness) {
  // Chains of rods of stiffness k = EA/L = 8400, one equation each: the
  // check's slices for one equation (NV 1), two (NV 2) and many; Lmin of
  // the chain and Lmax its largest absolute row sum.
  struct Case {
    int rods;
    const char *lmin, *lmax;
  };
  for (const Case& c : {Case{1, "Lmin  =  8.400E+03", "Lmax  =  8.400E+03"},
                        Case{2, "Lmin  =  3.209E+03", "Lmax  =  2.520E+04"}, Case{1000, "", "Lmax  =  3.360E+04"}}) {
    SCOPED_TRACE(c.rods);
    auto r = drive("SOLUTION 1\nCHECK ON\n", chain(c.rods));
    EXPECT_EQ(r.status, EXIT_NORMAL);
    const int h = find_line(r.lst, "STIFFNESS MATRIX CONDITION");
    ASSERT_GE(h, 0);
    if (*c.lmin) {
      EXPECT_EQ(find_line(r.lst, c.lmin, h), h + 3);
    }
    EXPECT_EQ(find_line(r.lst, c.lmax, h), h + 4);
    EXPECT_EQ(find_line(r.lst, "Possible numerical error  0.000 %", h), h + 6);
  }
}

TEST_F(Drivers, SoftExitTwoEndsAfterTheStiffnessOutput) {
  auto r = drive("SOLUTION 1\nSOFTEXIT 2\nDISPLACE ALL\nOUTPUT GSTIFF\n", chain(2));
  EXPECT_EQ(r.status, EXIT_NORMAL);
  ASSERT_FALSE(seq.empty());
  EXPECT_EQ(seq.back(), "GSMOUT");
  EXPECT_EQ(find_line(r.lst, "SYSTEM DECOMPOSITION"), -1);
  EXPECT_GE(find_line(r.lst, "SOLUTION PROCESS TIME LOG"), 0);
}

TEST_F(Drivers, BucklingRunsAfterTheStaticResultsAndNeverPost) {
  bool uf3 = true, mod = true;
  drive("SOLUTION 3\nFEMAP POST ON\nFEMAP MODES ON\nUNIVERSAL MODES ON\nPOST ALL\n", chain(2), [&] {
    uf3 = exists("ZEK.UF3");
    mod = exists("ZEK_MOD.NEU");
  });
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(seq[seq.size() - 2], "STRESS");
  EXPECT_EQ(seq.back(), "EIGVAL");
  // The result files of the modes are created around the buckling solution
  // and closed after it.
  EXPECT_FALSE(uf3);
  EXPECT_FALSE(mod);
  EXPECT_TRUE(exists("ZEK.UF3"));
  EXPECT_TRUE(exists("ZEK_MOD.NEU"));
  EXPECT_FALSE(UISOPEN(UNIT_UF));
  EXPECT_FALSE(UISOPEN(UNIT_FEMAP));
}

TEST_F(Drivers, PanelPostProcessingOnlyWhenAskedForInStatics) {
  struct Case {
    const char* control;
    const char* last;
  };
  for (const Case& c : {Case{"STRESS ROD ALL\n", "STRESS"}, Case{"PATRAN POST ON\n", "POST"}, Case{"POST ALL\n", "POST"}}) {
    SCOPED_TRACE(c.control);
    calls.clear();
    REQ = ReqData{};
    drive(std::string("SOLUTION 1\n") + c.control, chain(1));
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq.back(), c.last);
  }
}

TEST_F(Drivers, ResultFilesOpenBetweenTheTwoDrivers) {
  write("ZEK.UF2", "old");
  std::string uf, neu;
  drive("SOLUTION 1\nUNIVERSAL STRAIN ON\nFEMAP STRESS ON\n", chain(1), [&] {
    uf = UISOPEN(UNIT_UF) ? UNAME(UNIT_UF) : "";
    neu = UISOPEN(UNIT_FEMAP) ? UNAME(UNIT_FEMAP) : "";
  });
  EXPECT_EQ(uf, "ZEK.UF2");
  EXPECT_EQ(neu, "ZEK_FEM.NEU");
  EXPECT_EQ(read("ZEK.UF2"), "");  // replaced; only the strains would go there
  EXPECT_FALSE(UISOPEN(UNIT_UF));
  EXPECT_FALSE(UISOPEN(UNIT_FEMAP));
  EXPECT_TRUE(exists("ZEK_FEM.NEU"));
}

TEST_F(Drivers, ModelUniversalFileClosesWithTheLoads) {
  bool open = true;
  drive("SOLUTION 1\nUNIVERSAL GEOM ON\n", chain(1), [&] { open = UISOPEN(UNIT_UF); });
  EXPECT_FALSE(open);
  EXPECT_NE(read("ZEK.UF1"), "");
}

TEST_F(Drivers, InputCheckAssemblesNothing) {
  bool cards = true, open = true;
  int64_t lblock = 0;
  auto r = drive("SOLUTION 0\nUNIVERSAL GEOM ON\nECHO SYSTEM ON\n", chain(2), [&] {
    cards = exists(scratch_name(UNIT_CARDS));
    open = UISOPEN(UNIT_UF);
    lblock = MOD.LBLOCK;
  });
  EXPECT_EQ(r.status, EXIT_NORMAL);
  EXPECT_EQ(seq, (V{"SLOAD", "DLOAD"}));
  EXPECT_GT(lblock, 0);  // the block plan ran before the dynamic loads
  EXPECT_GE(find_line(r.lst, "S Y S T E M    P A R A M E T E R S"), 0);
  EXPECT_FALSE(cards);
  EXPECT_FALSE(open);
  // Without load cases there are no static loads (a deck always leaves one,
  // case 0 when it names none: the count is cleared by hand).
  calls.clear();
  drive("SOLUTION 0\n", chain(2, 0.0), {}, MAXWRD_STD, [] { MOD.LCASES = 0; });
  EXPECT_EQ(seq, (V{"DLOAD"}));
}

TEST_F(Drivers, InputCheckOfAModelWithoutEquationsEndsOnTheError) {
  std::string b = chain(1);
  b.replace(b.rfind("23456"), 5, "123456");  // grid 2 held too
  auto r = drive("SOLUTION 0\n", b);
  EXPECT_EQ(r.status, EXIT_ERROR);
  EXPECT_GE(find_line(r.con, "ERROR : Every degree of freedom of the model is constrained: there is no equation to solve."), 0);
  EXPECT_LT(find_line(r.con, "EX_MEMMGR"), 0);
  EXPECT_EQ(seq, (V{"SLOAD"}));
}

// Grids 3.. of a model of N grids hold nothing: only grid 2 moves, so that
// the grid-sized carves outgrow the matrix ones.
std::string loose(int n, int fbgrids = 0) {
  std::string b = chain(1, 0.0);
  for (int g = 3; g <= n; ++g) b += card({"GRID", std::to_string(g), "", "0.", "0.", "0.", "", "123456"});
  if (fbgrids > 0) {
    b += card({"FREEBODY", "1", "0"});
    std::vector<std::string> l = {"+", "1", "NODE"};
    for (int g = 1; g <= fbgrids; ++g) {
      l.push_back(std::to_string(1 + g % n));
      if (l.size() == 9) b += card(l), l = {"+"};
    }
    if (l.size() > 1) b += card(l);
  }
  return b;
}

TEST_F(Drivers, SlicesThatDoNotFitEndTheRunWithTheModulesLabel) {
  struct Case {
    const char* label;
    std::string control, bulk;
    int64_t maxwrd;
  };
  // The static loads of a two-rod model need about 150 words, those of a
  // hundred grids about 2400; the element results 50 words a grid.  Every
  // run has a load case (case 0 when the deck names none), so the static
  // loads' carve, which holds the slices of the dynamic loads and of the
  // displacements, reactions and grid-point forces, always comes first.
  for (const Case& c : {Case{"SLOAD   ", "SOLUTION 1\n", chain(2), 100}, Case{"SLOAD   ", "SOLUTION 0\n", chain(2), 100},
                        Case{"STRESS  ", "SOLUTION 1\n", loose(100), 3500}}) {
    SCOPED_TRACE(c.label);
    calls.clear();
    auto r = drive(c.control, c.bulk, {}, c.maxwrd);
    EXPECT_EQ(r.status, EXIT_ERROR);
    EXPECT_GE(find_line(r.con, std::string("EXIT from sub-module : ") + c.label), 0);
    for (auto& k : calls) EXPECT_NE(k.first, rtrim(c.label));
  }
}

TEST_F(Drivers, NodalResultWritersInTurn) {
  // Three rods, the middle one in free body 1 with its two grids.
  const std::string fb = card({"FREEBODY", "1", "0"}) + card({"+", "2", "NODE", "2", "3"});
  auto r = drive("SOLUTION 1\nDISPLACE ALL\nREACT ALL\nGPFORCE ALL\nFREEBODY ALL\nSTRESS ROD ALL\n", chain(3) + fb);
  EXPECT_EQ(r.status, EXIT_NORMAL);
  const auto at = std::find(seq.begin(), seq.end(), "PRINTD");
  const V writers(at, seq.end());
  EXPECT_EQ(writers, (V{"PRINTD", "REACTER", "GPFORCE", "FBODY", "STRESS"}));
  // The time log shows them in the same order.
  const int p = find_line(r.lst, "Nodal displacements printing"), q = find_line(r.lst, "Reactions calculation"),
            g = find_line(r.lst, "Element nodal point forces"), f = find_line(r.lst, "Free body forces processing");
  EXPECT_GT(p, 0);
  EXPECT_GT(q, p);
  EXPECT_GT(g, q);
  EXPECT_GT(f, g);
}

TEST_F(Drivers, ResultWriterSlicesThatDoNotFit) {
  // A hundred grids and a free body that lists 1500 of them: its lists
  // outgrow the static loads' carve, which the other writers' slices fit in.
  auto r = drive("SOLUTION 1\nDISPLACE ALL\nREACT ALL\nGPFORCE ALL\nFREEBODY ALL\n", loose(100, 1500), {}, 3000);
  EXPECT_EQ(r.status, EXIT_ERROR);
  EXPECT_GE(find_line(r.con, "EXIT from sub-module : FBODY   "), 0);
  ASSERT_FALSE(seq.empty());
  EXPECT_EQ(seq.back(), "GPFORCE");
}

}  // namespace
}  // namespace zek
