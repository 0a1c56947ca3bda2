/*
 * Runs small decks through the reading phase and checks what BDCPOST leaves behind: messages on
 * the console and listing, the load-case record, the element table and the counts in MOD. A test
 * joins card images into bulk data, wraps them with soldeck and hands them to rundeck with the
 * matching control values. Files that must be read during the run are read in a hook passed along
 * with those values, while MOD is checked after rundeck returns. BDCSORT has sorted the lines by
 * card type and number by then, so expected orders follow the sorted table and not the deck.
 */
#include "common/EDIT.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "deck/BDCPOST.h"
#include "tests/support/testdeck.h"


using namespace zek;
using namespace zektest;

namespace {

class Post : public RunDir {};

const std::string GRID1 = card({"GRID", "1"});
// One node and one element numbered 1; cards added to it use other element numbers, so that a
// reported duplicate comes from the case itself.
const std::string MODEL = GRID1 + card({"CROD", "1", "1", "1", "1"});

// Materials share one numbering over the MAT types and elements one over their types, whereas PROD
// and PBEAM may both be 7. The mixed shell pairs stand in the deck in the reverse of the order the
// message names them in.
TEST_F(Post, DuplicateIdentifiersEndARunThatIsNoInputCheck) {
  struct Case {
    std::string bulk;
    const char* message;  // nullptr: no duplicate
  } cases[] = {
      {card({"MAT1", "7"}) + card({"MAT2", "7"}), "ERROR : Two MAT* cards with the same ID :       7"},
      {card({"MAT3", "7"}) + card({"MAT3", "7"}), "ERROR : Two MAT* cards with the same ID :       7"},
      {card({"PROD", "7"}) + card({"PBEAM", "7"}), nullptr},
      {card({"PROD", "7"}) + card({"PROD", "7"}), "ERROR : Two PROD    cards with the same ID :       7"},
      {card({"PVISC", "-3"}) + card({"PVISC", "-3"}), "ERROR : Two PVISC   cards with the same ID :      -3"},
      {card({"PSHELL", "7"}) + card({"PMEMB", "7"}), "ERROR : PMEMB    and PSHELL   cards have the same ID :       7"},
      {card({"PSHELL", "7"}) + card({"PSHELL", "7"}), "ERROR : Two PSHELL  cards with the same ID :       7"},
      {card({"PSHELL2", "4"}) + card({"PSHELL1", "4"}), "ERROR : PSHELL1  and PSHELL2  cards have the same ID :       4"},
      {card({"MAT1", "7"}) + card({"PROD", "7"}) + card({"PSHELL", "7"}) + card({"CROD", "7", "1", "1", "1"}), nullptr},
      {card({"CROD", "7", "1", "1", "1"}) + card({"CQUAD4", "7", "1", "1", "1", "1", "1"}),
       "ERROR : Two elements with the same ID :       7"},
  };
  for (const Case& c : cases) {
    // Version 7.24 passes BDCSORT's limits (not negative, not above 7.29) and, being at least 7,
    // gives eight fields to a small line.
    DeckRun r = rundeck(soldeck(1, MODEL + c.bulk), {ctl(7.24, 1)});
    if (!c.message) {
      EXPECT_EQ(r.status, 0) << c.bulk;
      EXPECT_EQ(find_line(r.con, "ERROR"), -1) << c.bulk;
      continue;
    }
    EXPECT_NE(r.status, 0) << c.bulk;
    EXPECT_EQ(count_lines(r.con, c.message), 1) << c.bulk;
    EXPECT_EQ(count_lines(r.lst, c.message), 1) << c.bulk;
    // With solution 1 the run stops at the duplicate, before the model summary is written.
    EXPECT_EQ(find_line(r.lst, "M O D E L    S U M M A R Y"), -1) << c.bulk;
  }
}

TEST_F(Post, InputCheckReportsEveryDuplicateInOrder) {
  // Materials: each card against every later one; elements: each element
  // against every earlier one.
  const std::string bulk = card({"GRID", "1"}) + card({"MAT1", "9"}) + card({"MAT2", "5"}) + card({"MAT3", "5"}) +
                           card({"MAT3", "9"}) + card({"CROD", "9", "1", "1", "1"}) + card({"CBAR", "5", "1", "1", "1"}) +
                           card({"CQUAD4", "5", "1", "1", "1", "1", "1"}) +
                           card({"CSHELL4", "9", "1", "1", "1", "1", "1"}) + card({"CTRIA3", "9", "1", "1", "1", "1"});
  // Solution 0 is the input check: errors are collected and reading goes on, yet the status must
  // still be nonzero.
  DeckRun r = rundeck(soldeck(0, bulk), {ctl(7.24, 0)});
  EXPECT_NE(r.status, 0);
  std::vector<std::string> errors;
  for (const auto& l : r.lst)
    if (l.rfind("ERROR : Two", 0) == 0) errors.push_back(l);
  const std::string mat = "ERROR : Two MAT* cards with the same ID :";
  const std::string el = "ERROR : Two elements with the same ID :";
  // One line per clashing pair, not per number: the three elements numbered 9 give 1 + 2 = 3 lines
  // and the two numbered 5 give one, four in all.
  EXPECT_EQ(errors, (std::vector<std::string>{mat + "       9", mat + "       5", el + "       9", el + "       5",
                                              el + "       9", el + "       9"}));
  EXPECT_GE(find_line(r.lst, "M O D E L    S U M M A R Y"), 0);
  // Duplicates still count as elements, since BDCSORT counts first lines of element cards without
  // looking at their numbers.
  EXPECT_EQ(MOD.NTOT, 5);
}

// Record 1 of the load-case file after the phase.
std::vector<int32_t> caselist() {
  RecIn rec;
  UREWIND(UNIT_LOADS);
  EXPECT_TRUE(SEQRD(UNIT_LOADS, rec));
  // The record size is in bytes, four to an integer, so the length of the list comes from the file
  // and not from MOD.LCASES.
  std::vector<int32_t> ids(rec.size() / 4);
  rec.I(ids.data(), static_cast<int64_t>(ids.size()));
  return ids;
}

// The list is increasing and free of repeats: TEMPD 8 and TLOAD 8 give one entry. Solutions 0, 2
// and 5 expect the single case 0, even with a FORCE card in the deck for 2 and 5. CFORCES reaches
// the table as LOADF, because BulkInput renames it, and its number 1 still counts.
TEST_F(Post, LoadCaseListBuiltFromTheCards) {
  struct Case {
    int sol;
    std::string bulk;
    std::vector<int32_t> ids;
  } cases[] = {
      {1, card({"FORCE", "5", "1"}) + card({"FORCE", "3", "1"}) + card({"LOAD", "9", "1.", "1.", "3"}), {3, 5, 9}},
      {0, "", {0}},
      {2, card({"FORCE", "5", "1"}), {0}},
      {5, card({"FORCE", "5", "1"}), {0}},
      {6, card({"FORCE", "5", "1"}) + card({"MOMENT", "5", "1"}), {5}},
      {7,
       card({"TEMPD", "8", "20."}) + card({"QLOAD1", "4"}) + card({"PLOAD4", "2"}) + card({"AESTAT", "6"}) +
           card({"CFORCES", "1"}) + card({"AVECTOR", "12"}) + card({"TLOAD", "8"}),
       {1, 2, 4, 6, 8, 12}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> ids;
    DeckRun r = rundeck(soldeck(c.sol, MODEL + c.bulk), {ctl(7.24, c.sol), [&] { ids = caselist(); }});
    EXPECT_EQ(r.status, 0) << c.bulk;
    EXPECT_EQ(ids, c.ids) << c.bulk;
    // The lone case 0 counts as one, so neither counter is expected to be zero.
    EXPECT_EQ(MOD.LCASES, static_cast<int>(c.ids.size()));
    EXPECT_EQ(MOD.LCASE, static_cast<int>(c.ids.size()));
  }
}

TEST_F(Post, LoadCardClashingWithALoadSet) {
  // LOAD 5 takes the number of the FORCE set 5; the set 3 it refers to is in order.
  const std::string bulk = MODEL + card({"FORCE", "5", "1"}) + card({"FORCE", "3", "1"}) + card({"LOAD", "5", "1.", "1.", "3"});
  for (int sol : {1, 0}) {
    DeckRun r = rundeck(soldeck(sol, bulk), {ctl(7.24, sol)});
    EXPECT_NE(r.status, 0);
    for (const auto* lines : {&r.con, &r.lst}) {
      int k = find_line(*lines, "LOAD card with unregular SID");
      ASSERT_GE(k, 0);
      EXPECT_EQ((*lines)[k], "ERROR : LOAD card with unregular SID =       5 that is the same as for");
      EXPECT_EQ((*lines)[k + 1], "        another LOAD or regular load (FORCE, MOMENT, ... , AESTAT) card.");
      EXPECT_EQ((*lines)[k + 2], "");
    }
    // Only the input check gets past the clash to the summary; solution 1 ends before it.
    EXPECT_EQ(find_line(r.lst, "M O D E L    S U M M A R Y") >= 0, sol == 0);
  }
}

TEST_F(Post, CasesNamedInTheControlSectionAndTheirLoadCombinations) {
  // LOAD 2 is a named case, so its sets 11, 12 and 14 join the list, 14 from the continuation line
  // and 12 once although given twice. LOAD 3 is not named, so neither 3 nor 13 appears.
  const std::string bulk = MODEL + card({"LOAD", "2", "1.", "1.", "11", "2.", "12"}) + card({"+", "1.", "14", "1.", "12"}) +
                           card({"LOAD", "3", "1.", "1.", "13"}) + card({"FORCE", "11", "1"}) + card({"FORCE", "12", "1"});
  std::vector<int32_t> ids;
  DeckOpts o{ctl(7.24, 1), [&] { ids = caselist(); }};
  o.opened = [] {
    // What the control section leaves for "SUBCASE 1" and "SUBCASE 2".
    MOD.LCASES = 2;
    // The record must hold as many numbers as MOD.LCASES says, here two.
    SEQWR(UNIT_LOADS, Rec().i(1).i(2));
  };
  DeckRun r = rundeck(soldeck(1, bulk, "SUBCASE 1\nSUBCASE 2\n"), o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 11, 12, 14}));
  // LCASE stays at the two named cases, while LCASES also counts the three sets brought in: 2 + 3
  // = 5.
  EXPECT_EQ(MOD.LCASE, 2);
  EXPECT_EQ(MOD.LCASES, 5);
}

TEST_F(Post, SuperelementLoadCasesJoinTheList) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  // The file must exist before the run, as BDCSORT rejects a CSUPEL line whose file does not open.
  // Its cases 8, 4 and 5 are out of order, and 5 is also a FORCE set, so the merge has to sort and
  // drop the repeat.
  supfile("SUPA.BIN", {8, 4, 5}, 300);  // the label record spans segments
  std::vector<int32_t> ids;
  // The line is spelled out because the file name runs on from column 41, after the card name and
  // four 8-column fields.
  const std::string bulk =
      MODEL + "CSUPEL  2       0       0.      0.      SUPA.BIN\n" + card({"FORCE", "5", "1"}) + card({"FORCE", "1", "1"});
  DeckRun r = rundeck(soldeck(1, bulk), {ctl(7.24, 1), [&] { ids = caselist(); }});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 5, 8}));
}

TEST_F(Post, ForeignSuperelementFileIsAnError) {
  write("SUPB.BIN", "not a superelement file\n");
  // A header that promises more cases than the file holds.
  UOPEN(UNIT_BLOCKS, "SUPC.BIN", UKind::SEQ, UStat::REPLACE);
  // At four bytes a number, 2000000000 cases would need 8 GB, so the count must not be taken at
  // its word before the file is read.
  SEQWR(UNIT_BLOCKS, Rec().i(1).i(1).i(2000000000));
  SEQWR(UNIT_BLOCKS, Rec().i(101));
  SEQWR(UNIT_BLOCKS, Rec().i(3));
  // BDCSORT opens superelement files on this same unit, so it is released before the run.
  UCLOSE(UNIT_BLOCKS);
  for (const char* file : {"SUPB.BIN", "SUPC.BIN"}) {
    // Both files open, so the card passes BDCSORT and the error has to come from reading the
    // contents.
    const std::string bulk = MODEL + cat("CSUPEL  2       0       0.      0.      ", file, "\n");
    DeckRun r = rundeck(soldeck(1, bulk), {ctl(7.24, 1)});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(r.lst, cat("ERROR : Unregular superelement file : ", file)));
    EXPECT_TRUE(has_line(r.con, cat("ERROR : Unregular superelement file : ", file)));
  }
}

TEST_F(Post, ElementTableAndElementGroups) {
  const std::string bulk = GRID1 + card({"CBAR", "3", "1", "1", "1"}) + card({"CROD", "9", "1", "1", "1"}) +
                           card({"CROD", "2", "1", "1", "1"}) + card({"PBAR", "1"}) + card({"PROD", "1"}) +
                           card({"PBEAM", "4"});
  std::vector<int32_t> table;
  DeckRun r = rundeck(soldeck(7, bulk), {ctl(7.24, 7), [&] {
                        UOPEN(UNIT_ELTAB, scratch_name(UNIT_ELTAB), UKind::SEQ, UStat::OLD);
                        RecIn rec;
                        EXPECT_TRUE(SEQRD(UNIT_ELTAB, rec));
                        table.resize(rec.size() / 4);
                        rec.I(table.data(), static_cast<int64_t>(table.size()));
                        UCLOSE(UNIT_ELTAB);
                      }});
  EXPECT_EQ(r.status, 0);
  std::vector<int32_t> want;
  // Ten words per element, number and type first, then eight zeros. The deck gives 3, 9, 2;
  // sorting by type and then number gives 2, 9, 3.
  for (auto [id, t] : {std::pair{2, 1}, {9, 1}, {3, 11}}) {
    want.push_back(id);
    want.push_back(t);
    want.insert(want.end(), 8, 0);
  }
  EXPECT_EQ(table, want);
  EXPECT_EQ(MOD.NTOT, 3);
  EXPECT_EQ(MOD.NDOFMX, 12);
  // The larger of the node count 1 and the element count 3.
  EXPECT_EQ(MOD.NMAXGE, 3);
  // ROD, BEAM with a property card and no element, BAR; options move with
  // their rows.
  ASSERT_EQ(MOD.NELTYP, 3);
  // The third word is the number of elements in the group: 2, 0 and 1.
  const int32_t rows[3][10] = {{1, 1, 2, 0, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 1, 0, 0, 0, 0, 0, 0}, {11, 1, 1, 1, 2, 0, 0, 0, 0, 0}};
  // EGRP is indexed from 1 in both directions, hence the shift against the expected rows.
  for (int g = 0; g < 3; ++g)
    for (int w = 0; w < 10; ++w) EXPECT_EQ(MOD.EGRP[g + 1][w + 1], rows[g][w]) << g << " " << w;
}

TEST_F(Post, LargestElementDofCountAndCardCounts) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  // The first MPCADD card has three lines and the second five, each line naming one set, so the
  // expected maximum is 5 and not the total of 8.
  std::string mpcadd = card({"MPCADD", "1", "1"}) + card({"+", "2"}) + card({"+", "3"});
  mpcadd += card({"MPCADD", "2", "1"});
  for (int k = 0; k < 4; ++k) mpcadd += card({"+", "2"});
  DeckRun r = rundeck(soldeck(7, GRID1 + card({"CMASS", "1", "1"}) + mpcadd), {ctl(7.24, 7)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(MOD.NDOFMX, 6);
  EXPECT_EQ(MOD.NMPCAD, 2);
  EXPECT_EQ(MOD.MAXMPA, 5);
  // The second run adds a CQUAD4 to the CMASS: the largest count per element rises from 6 to 24
  // and is not the sum, 30.
  r = rundeck(soldeck(7, GRID1 + card({"CMASS", "1", "1"}) + card({"CQUAD4", "2", "1", "1", "1", "1", "1"})),
              {ctl(7.24, 7)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(MOD.NDOFMX, 24);
}

}  // namespace
