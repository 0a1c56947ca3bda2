/*
 * Checks the card registry against literal codes and the model counts against hand-made card
 * counts. Each test starts from fresh MOD and CRD globals with the registry filled, then looks
 * names up through ICARD or writes counts straight into MOD and calls CRDTAB again. The expected
 * values are written out here rather than computed, so a change in the order of the names shows up
 * as a failure.
 */
#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "deck/CRDTAB.h"

#include <gtest/gtest.h>


using namespace zek;

namespace {

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // MOD and CRD are globals shared by the tests, so both are replaced before the registry is
    // filled; CRDTAB(0) alone does not touch words 4..10 of the EGRP rows.
    MOD = ModData{};
    CRD = CrdData{};
    CRDTAB(0);
  }
};

TEST_F(Registry, CodesOfNames) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"SET", 1},     {"GRID", 3},     {"GRID    ", 3}, {"MAT1", 16},   {"PROD", 33},
               {"CROD", 34},   {"CSUPEL", 50},  {"CSHELL4", 68}, {"SEQGP", 69},  {"LOADF", 72},
               {"LOAD", 85},   {"FREQ", 92},    {"RANDPS", 96},  {"", 0},        {"        ", 0},
               {"CFORCES", 0}, {"GRIDX", 0},    {"grid", 0},     {"CSHELL4X", 0}};
  for (const Case& c : cases) EXPECT_EQ(ICARD(c.name), c.code) << c.name;
  EXPECT_EQ(CRD.NCDTYP, 96);
  // The round trip also proves that the names are distinct: a name entered twice would return the
  // lower of its two codes.
  for (int c = 1; c <= 96; ++c) EXPECT_EQ(ICARD(CRD.CARDNM[c]), c) << c;
}

TEST_F(Registry, ElementTypesOwnTheirPropertyAndElementCards) {
  const char* elem[19] = {"",       "CROD",    "CBEAM",  "CMEMB",  "CSOLID", "CSHEAR", "CSHELL1",
                          "CSHELL2", "CMASS",  "CSUPEL", "CELAS2", "CBAR",   "CDAMP2", "CVISC",
                          "CSTRIP", "CTRIA3",  "CQUAD4", "CSHELL3", "CSHELL4"};
  const char* prop[19] = {"",      "PROD",   "PBEAM",  "PDUM3",  "PSOLID", "PSHEAR", "PDUM6",
                          "PDUM7", "PDUM8",  "PDUM9",  "PDUM10", "PBAR",   "PDUM12", "PVISC",
                          "PSTRIP", "PDUM15", "PDUM16", "PDUM17", "PDUM18"};
  for (int t = 1; t <= 18; ++t) {
    EXPECT_EQ(ICARD(elem[t]), element_card(t));
    EXPECT_EQ(ICARD(prop[t]), property_card(t));
    EXPECT_EQ(element_type_of_card(element_card(t)), t);
    EXPECT_EQ(element_type_of_card(property_card(t)), 0);
  }
  EXPECT_EQ(element_type_of_card(ICARD("GRID")), 0);
  // Code 70 is even like the element cards but lies past 68, the card of type 18, so it tests the
  // upper bound.
  EXPECT_EQ(element_type_of_card(70), 0);
  // The header asserts just the largest entry, so a wrong smaller one would still compile; here
  // each type is compared.
  const int ndf[19] = {0, 12, 12, 24, 24, 12, 24, 24, 6, 12, 12, 12, 12, 12, 12, 18, 24, 18, 24};
  for (int t = 1; t <= 18; ++t) EXPECT_EQ(NDFTYP[t], ndf[t]) << t;
}

TEST_F(Registry, ListCards) {
  for (const char* n : {"SET", "FREEBODY", "SPLINE", "SPC1", "LAYERS", "TABLE", "WTFACT", "MPC", "MPCADD", "RBE2",
                        "CSUPEL", "FREQ", "TABRND1"})
    EXPECT_TRUE(is_list_card(ICARD(n))) << n;
  // These include close neighbours of list cards, such as SPC beside SPC1 and TABRNDG beside
  // TABRND1. A misspelt name would give code 0, which is also no list card, and would pass
  // unnoticed.
  for (const char* n : {"GRID", "SPC", "FREQ1", "TABRNDG", "CROD", "LOAD"}) EXPECT_FALSE(is_list_card(ICARD(n))) << n;
}

TEST_F(Registry, ModelCountsFromCardCounts) {
  // Finds the slots through ICARD, so it relies on the registry that SetUp filled.
  auto set = [](const char* name, int cards, int lines) {
    MOD.NCARD[ICARD(name)] = cards;
    MOD.NCARDL[ICARD(name)] = lines;
  };
  set("MPCADD", 2, 5);
  set("GRID", 7, 1);
  set("CORD1C", 1, 1);
  set("CORD2S", 2, 2);
  set("MAT1", 1, 1);
  set("MAT3", 2, 2);
  set("PSHELL", 3, 1);
  set("PMEMB", 1, 1);
  set("QLOAD2", 4, 1);
  set("TABLE", 2, 9);
  set("WTFACT", 1, 6);
  set("AVECTOR", 1, 1);
  set("ROTATIO", 2, 1);
  set("TEMPD", 3, 1);
  set("TLOAD", 1, 1);
  set("TABRND1", 2, 4);
  set("TABRNDG", 1, 1);
  set("SPC", 2, 1);
  set("SPC1", 1, 3);
  set("PBAR", 3, 2);
  set("CQUAD4", 5, 1);
  // The mode must not be 0 here, or the counts just set would be cleared before they are used.
  CRDTAB(1);
  EXPECT_EQ(MOD.NMPCAD, 2);
  EXPECT_EQ(MOD.MAXMPA, 5);
  EXPECT_EQ(MOD.NUMNP, 7);
  EXPECT_EQ(MOD.NCORDS, 3);
  EXPECT_EQ(MOD.NMAT, 3);
  // PMEMB 1 and PSHELL 3 are summed; PSHELL1 and PSHELL2 stay at 0.
  EXPECT_EQ(MOD.NPSHEL, 4);
  EXPECT_EQ(MOD.NQLOAD, 4);
  EXPECT_EQ(MOD.NTABLES, 2);
  EXPECT_EQ(MOD.MAXTAB, 9);
  EXPECT_EQ(MOD.NWTFAC, 1);
  EXPECT_EQ(MOD.NWTELM, 6);
  EXPECT_EQ(MOD.NINERT, 3);
  EXPECT_EQ(MOD.NTEMP, 4);
  EXPECT_EQ(MOD.NTABRN, 3);
  // Comes from the line count of TABRND1 alone, while NTABRN above adds the cards of both names.
  EXPECT_EQ(MOD.NTRNW, 4);
  EXPECT_EQ(MOD.NSPCS, 3);
  // Type 11 owns codes 53 and 54: three PBAR cards and no CBAR. Type 16 is the reverse case, with
  // no PDUM16 and five CQUAD4.
  EXPECT_EQ(MOD.EGRP[11][2], 3);
  EXPECT_EQ(MOD.EGRP[11][3], 0);
  EXPECT_EQ(MOD.EGRP[16][2], 0);
  EXPECT_EQ(MOD.EGRP[16][3], 5);

  // Mode 0 clears the counts again.
  MOD.NTOT = 9;
  CRDTAB(0);
  EXPECT_EQ(MOD.NMPCAD, 0);
  EXPECT_EQ(MOD.NCARD[ICARD("GRID")], 0);
  EXPECT_EQ(MOD.NTOT, 0);
  // Mode 0 has no clearing step for EGRP; the word becomes 0 because it is refilled from the
  // cleared count of CQUAD4.
  EXPECT_EQ(MOD.EGRP[16][3], 0);
}

TEST_F(Registry, ElementOptionDefaultsAndFiling) {
  zek::CTL = zek::CtlData{};
  file_group_options();
  // Rows of the types with options; 15..18 share the plate defaults.
  const int expect[19][7] = {{},
                             {0, 0, 0, 0, 0, 0, 0},
                             {0, 1, 0, 0, 0, 0, 0},
                             {0, 1, 1, 1, 1, 0, 0},
                             {0, 1, 1, 1, 1, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0},
                             {0, 1, 2, 1, 0, 0, 0},
                             {0, 1, 2, 1, 1, 1, 2},
                             {0, 0, 0, 0, 0, 0, 0},
                             {0, 1, 0, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0},
                             {0, 1, 2, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0},
                             {0, 2, 0, 0, 0, 0, 0},
                             {0, 1, 1, 2, 1, 1, 1},
                             {0, 1, 1, 2, 1, 1, 1},
                             {0, 1, 1, 2, 1, 1, 1},
                             {0, 1, 1, 2, 1, 1, 1}};
  // Column k of the expected rows stands for word 3 + k, and column 0 is unused.
  for (int t = 1; t <= 18; ++t)
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(MOD.EGRP[t][3 + k], expect[t][k]) << t << " " << k;
  // The arguments are word then type, so this must arrive in row 16, word 5, whose default was 1.
  zek::CTL.EGRP(5, 16) = 5;
  file_group_options();
  EXPECT_EQ(MOD.EGRP[16][5], 5);
  EXPECT_EQ(MOD.EGRP[16][10], 0);
}

}  // namespace
