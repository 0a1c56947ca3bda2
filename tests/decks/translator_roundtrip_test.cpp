// ZEK decks translated into NASTRAN and back by ZEKTRA, each solved before
// and after the trip: both answers must be the closed form, and the NASTRAN
// deck must select what the ZEK deck solves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "translator/trtest.h"

using namespace zektest;

namespace {

struct Want {
  int lcase;
  const char* table;  // listing table, "NODAL TRANSLATIONS" or "NODAL REACTIVE FORCES"
  int node, comp;     // comp 1..3
  double value;
};

struct Trip {
  const char* what;
  std::string deck;
  std::vector<Want> want;
};

constexpr double E = 2.1e5, NU = 0.3, G = E / (2.0 * (1.0 + NU));

// Cantilever of two BEAMs, L = 100, A = 100, Ay = Az = 50, Iy = Iz = 1000,
// rho = 0 and a nonstructural mass of 0.01 per length.  Case 1: P = 1E5
// along Y at the tip, bending and shear: PL^3/3EIz + PL/(G Ay).  Case 2:
// g = 9810 along -Y, the weight 0.01 x 100 x 9810 = 9810 comes back at the
// clamp.
const std::string BEAM = R"(VERSION 7.24
SOLUTION 1
DISPLACE ALL
REACT ALL
SUBCASE 1
SUBCASE 2
BEGIN BULK
GRID    1               0.      0.      0.              123456
GRID    2               50.     0.      0.
GRID    3               100.    0.      0.
CBEAM   1       1       1       2       0.      1.      0.
CBEAM   2       1       2       3       0.      1.      0.
PBEAM   1       1       100.    50.     50.     2000.   1000.   1000.
+
+               .01
MAT1    1       2.1E5           0.3
FORCE   1       3               1.E5    0.      1.      0.
AVECTOR 2       0       9810.   0.      -1.     0.
ENDDATA
)";

// Rod L = 1E5, A = 2, clamped at grid 1.  Case 1: P = 1000, PL/EA; case 2:
// a temperature 100 above the reference, free expansion alpha dT L.
const std::string ROD = R"(VERSION 7.24
SOLUTION 1
DISPLACE ALL
SUBCASE 1
SUBCASE 2
BEGIN BULK
GRID    1               0.      0.      0.              123456
GRID    2               100000. 0.      0.              23456
CROD    1       1       1       2
PROD    1       1       2.
MAT1    1       2.1E5           0.3             1.2E-5  20.
FORCE   1       2               1000.   1.      0.      0.
TEMP    2       1       120.    2       120.
ENDDATA
)";

// Two equal rods in series, the far end moved by 0.5 through its SPC: the
// case has no load card, the middle grid moves 0.25.
const std::string PULLED = R"(VERSION 7.24
SOLUTION 1
DISPLACE ALL
SPC 1
SUBCASE 1
BEGIN BULK
GRID    1               0.      0.      0.              123456
GRID    2               100.    0.      0.              23456
GRID    3               200.    0.      0.              23456
CROD    1       1       1       2
CROD    2       1       2       3
PROD    1       1       2.
MAT1    1       2.1E5           0.3
SPC     1       3       1       .5
ENDDATA
)";

double value(const std::vector<std::string>& lst, const Want& w) {
  const std::string heading = std::string(w.table) + " - L.case :" + std::string(8 - std::to_string(w.lcase).size(), ' ') +
                              std::to_string(w.lcase);
  const std::vector<double> v = node_values(lst, heading, w.node);
  return static_cast<int>(v.size()) >= w.comp ? v[w.comp - 1] : NAN;
}

class TranslatorRoundTrip : public trtest::TrDir {};

TEST_F(TranslatorRoundTrip, SolvesTheSameBeforeAndAfterTheTrip) {
  const double P = 1e5, L = 100.0;
  const Trip trips[] = {
      {"a stubby beam with shear areas and a nonstructural mass",
       BEAM,
       {{1, "NODAL TRANSLATIONS", 3, 2, P * L * L * L / (3.0 * E * 1000.0) + P * L / (G * 50.0)},
        {2, "NODAL REACTIVE FORCES", 1, 2, 9810.0}}},
      {"a rod under a force and, in its second case, a temperature",
       ROD,
       {{1, "NODAL TRANSLATIONS", 2, 1, 1000.0 * 1e5 / (E * 2.0)}, {2, "NODAL TRANSLATIONS", 2, 1, 1.2e-5 * 100.0 * 1e5}}},
      {"a case moved by its constraints alone",
       PULLED,
       {{1, "NODAL TRANSLATIONS", 2, 1, 0.25}, {1, "NODAL TRANSLATIONS", 3, 1, 0.5}}},
  };
  for (const Trip& t : trips) {
    const trtest::Translation nas = translate_out(t.deck);
    EXPECT_EQ(nas.status, 0) << t.what;
    const trtest::Translation back = translate(trtest::text(nas.out));
    EXPECT_EQ(back.status, 0) << t.what << "\n" << trtest::text(nas.out);
    const auto before = run_listing("before.dat", t.deck);
    const auto after = run_listing("after.dat", trtest::text(back.out));
    for (const Want& w : t.want) {
      // The listing's three decimals; the weight's sign depends on the
      // reaction convention, its size does not.
      const double tol = 1e-3;
      EXPECT_NEAR(std::abs(value(before, w)), w.value, tol) << t.what << ", case " << w.lcase << " before";
      EXPECT_NEAR(std::abs(value(after, w)), w.value, tol) << t.what << ", case " << w.lcase << " after\n"
                                                          << trtest::text(back.out);
    }
  }
}

// The NASTRAN subcases select what each ZEK load case applies: loads by
// LOAD, temperatures by TEMPERATURE(LOAD), pressures as loads.
TEST_F(TranslatorRoundTrip, SubcasesSelectTheLoadsOfTheirCase) {
  struct Case {
    const char* what;
    std::string control;
    std::vector<std::string> bulk;
    std::vector<std::string> subcases;  // the lines from the first SUBCASE to BEGIN BULK
  };
  const std::string force = "FORCE   1       2               1000.   1.      0.      0.";
  const std::string temp = "TEMP    2       1       120.    2       120.";
  const std::string pload = "PLOAD2  3       1.      1";
  const Case cases[] = {
      {"a force case and a temperature case",
       "SUBCASE 1\nSUBCASE 2\n",
       {force, temp},
       {"SUBCASE =       1", "   LOAD =       1", "SUBCASE =       2", "   TEMPERATURE(LOAD) =       2"}},
      {"a case of forces and temperatures together",
       "SUBCASE 1\n",
       {force, "TEMP    1       1       120."},
       {"SUBCASE =       1", "   LOAD =       1", "   TEMPERATURE(LOAD) =       1"}},
      {"a case that no load card names selects none",
       "SUBCASE 1\nSUBCASE 4\n",
       {force},
       {"SUBCASE =       1", "   LOAD =       1", "SUBCASE =       4"}},
      {"no SUBCASE line: a pressure set is a load case",
       "",
       {pload, temp},
       {"SUBCASE =       2", "   TEMPERATURE(LOAD) =       2", "SUBCASE =       3", "   LOAD =       3"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> bulk = {"GRID    1               0.      0.      0.",
                                     "GRID    2               100.    0.      0."};
    bulk.insert(bulk.end(), c.bulk.begin(), c.bulk.end());
    const trtest::Translation nas = translate_out("VERSION 7.24\nSOLUTION 1\n" + c.control + "BEGIN BULK\n" +
                                                  trtest::text(bulk) + "ENDDATA\n");
    std::vector<std::string> got;
    bool in = false;
    for (const auto& l : nas.out) {
      if (l == "BEGIN BULK") break;
      in = in || l.rfind("SUBCASE", 0) == 0;
      if (in) got.push_back(l);
    }
    EXPECT_EQ(got, c.subcases) << c.what;
  }
}

// NASTRAN section values that no ZEK field holds change the stiffness: the
// translation says which and ends incomplete; blank or zero values, and
// corner thicknesses equal to T1, lose nothing.
TEST_F(TranslatorRoundTrip, SectionValuesWithoutAZekFieldMakeTheDeckIncomplete) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    const char* warning;  // "" for a complete translation
  };
  const Case cases[] = {
      {"PBAR with I12", {"PBAR    1       1       100.    833.    833.    1400.", "+", "+       0.8     0.8     100."},
       "WARNING : PBAR product of inertia I12 is not transfered"},
      {"PBAR with I12 0.", {"PBAR    1       1       100.    833.    833.    1400.", "+", "+       0.8     0.8     0."}, ""},
      {"PBEAM with I12", {"PBEAM   1       1       100.    833.    833.    50.     1400."},
       "WARNING : PBEAM product of inertia I12 is not transfered"},
      {"PBEAM without I12", {"PBEAM   1       1       100.    833.    833.            1400."}, ""},
      {"PSHELL with MID4", {"PSHELL  1       1       2.      1               1", "+       -1.     1.      1"},
       "WARNING : PSHELL membrane-bending coupling MID4 is not transfered"},
      {"PSHELL with fibre distances only", {"PSHELL  1       1       2.      1               1", "+       -1.     1."}, ""},
      {"CQUAD4 of one thickness at its corners",
       {"CQUAD4  3       1       1       2       2       1                       +", "+                       0.1     0.1     .1      0.1"},
       ""},
      {"tapered CQUAD4", {"CQUAD4  3       1       1       2       2       1                       +",
                          "+                       0.1     0.2     0.1     0.1"},
       "WARNING : CQUAD4 thickness at corners 2 to 4 is not transfered"},
      {"CTRIA3 with a corner thickness but no T1", {"CTRIA3  3       1       1       2       2                               +",
                                                    "+                               0.3"},
       "WARNING : CTRIA3 thickness at corners 2 to 3 is not transfered"},
      {"CTRIA3 with T1 only", {"CTRIA3  3       1       1       2       2                               +", "+                       0.3"},
       ""},
  };
  const std::string incomplete =
      "WARNING : The ZEK deck is incomplete :     1 NASTRAN cards that change the model were not translated";
  for (const Case& c : cases) {
    std::vector<std::string> bulk = {"GRID    1               0.      0.      0.",
                                     "GRID    2               100.    0.      0.",
                                     "CROD    9       9       1       2", "PROD    9       1       1.",
                                     "MAT1    1       2.1E5           0.3"};
    bulk.insert(bulk.end(), c.cards.begin(), c.cards.end());
    const trtest::Translation t = translate("SOL 101\nCEND\nBEGIN BULK\n" + trtest::text(bulk) + "ENDDATA\n");
    const bool lost = *c.warning != 0;
    EXPECT_EQ(t.status, lost ? 4 : 0) << c.what;
    if (lost) EXPECT_TRUE(has_line(t.con, c.warning)) << c.what;
    else EXPECT_EQ(find_line(t.con, "is not transfered"), -1) << c.what;
    EXPECT_EQ(has_line(t.con, incomplete), lost) << c.what;
  }
}

// A beam's shear areas as bar shear factors K1 = Ay/A, K2 = Az/A on the
// third PBAR line, in both bulk-data layouts, with the stress points and
// the nonstructural mass where the bar has them.
TEST_F(TranslatorRoundTrip, BeamShearAreasBecomeBarShearFactors) {
  struct Case {
    const char* version;
    std::vector<std::string> pbeam;
    std::vector<std::string> pbar;
  };
  const std::string first = "PBEAM   1       1       100.    50.     25.     2000.   1000.   1000.";
  const Case cases[] = {
      {"7.24",
       {first + "   +", "+       1.      2.      3.      4.      5.      6.      7.      8.      +",
        "+               .01     0.8"},
       {"PBAR    1       1       100.    1000.   1000.   2000.   .01             +      3",
        "+      31.      2.      3.      4.      5.      6.      7.      8.      +      4",
        "+      4     0.5    0.25"}},
      {"7.24",
       {first},
       {"PBAR    1       1       100.    1000.   1000.   2000.                   +S     3",
        "+S     3                                                                +T     3", "+T     3     0.5    0.25"}},
      {"6.5",
       {first + "   5       +", "+       1.      2.      3.      4.      5.      6.      7.      8.      .01"},
       {"PBAR    1       1       100.    1000.   1000.   2000.   .01             +      4",
        "+      41.      2.      3.      4.      5.      6.      7.      8.      +T     3",
        "+T     3     0.5    0.25"}},
      {"7.24",
       {"PBEAM   1       1       100.                    2000.   1000.   1000."},
       {"PBAR    1       1       100.    1000.   1000.   2000."}},
  };
  for (const Case& c : cases) {
    const trtest::Translation t = translate_out(trtest::zekdeck(c.version, c.pbeam));
    EXPECT_EQ(cards(t), c.pbar) << c.version << " " << c.pbeam.front();
    EXPECT_EQ(t.status, 0) << c.version << " " << c.pbeam.front();
  }
  // A ratio that no 8-column field holds would make the NASTRAN deck
  // unreadable: said, and the translation is incomplete.
  const trtest::Translation t =
      translate_out(trtest::zekdeck("7.24", {"PBEAM   3       1       1.E-300 1.E300  25.     2000.   1000.   1000."}));
  EXPECT_EQ(cards(t), std::vector<std::string>{"PBAR    3       1       1.E-300 1000.   1000.   2000."});
  EXPECT_TRUE(has_line(t.con, "WARNING : PBEAM 3 shear area to area ratio does not fit an 8-column field - not transfered"));
  EXPECT_EQ(t.status, 4);
}

// The NASTRAN deck is always a static analysis: a ZEK deck that asks for
// anything else, an input check included, says so and ends incomplete.
TEST_F(TranslatorRoundTrip, OnlyStaticSolutionsMakeTheTrip) {
  const std::vector<std::string> bulk = {"GRID    1               0.      0.      0.", "CMASS   1       1       0       2."};
  for (const int sol : {0, 1, 2, 5}) {
    const trtest::Translation t =
        translate_out("VERSION 7.24\nSOLUTION " + std::to_string(sol) + "\nBEGIN BULK\n" + trtest::text(bulk) + "ENDDATA\n");
    const std::string w = "WARNING : SOLUTION  " + std::to_string(sol) +
                          " is not transfered - the NASTRAN deck is a static solution (SOL 24)";
    EXPECT_EQ(has_line(t.con, w), sol != 1) << sol;
    EXPECT_EQ(t.status, sol != 1 ? 4 : 0) << sol;
  }
}

}  // namespace
