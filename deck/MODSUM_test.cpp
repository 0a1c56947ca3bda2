/*
 * Drives whole decks through a run and checks what the model summary step leaves in the listing,
 * on the console and in the settled control data. A test writes its bulk cards as text, sets
 * control entries in a callback and hands both to rundeck, whose result carries the exit status,
 * the console lines and the listing lines. The globals CTL and MOD are read after that call
 * returns, so their checks belong before the next run starts. Accepted decks are compared by line
 * position, refused ones by their messages and by what they leave on disk.
 */
#include <filesystem>
#include "common/CARDS.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "deck/MODSUM.h"
#include "tests/support/testdeck.h"

#include <cmath>


using namespace zek;
using namespace zektest;

namespace {

class Summary : public RunDir {};

// MODEL is a minimal deck that still passes the setup checks: one grid and one rod with both ends
// on it. Without the grid or the rod a run would end in an error of its own and hide the control
// entry under test.
const std::string GRID1 = card({"GRID", "1"});
const std::string MODEL = GRID1 + card({"CROD", "1", "1", "1", "1"});

// Eight blanks open a summary line. The value is appended untouched, so a caller brings its
// leading blanks along: an integer fills 8 columns, as in "       7".
std::string row(const std::string& label, const std::string& value) { return std::string(8, ' ') + label + value; }

TEST_F(Summary, TwoRodDeckReadsWholeAndLeavesNoScratchFile) {
  // The counts checked further down come from these cards: three GRID give NUMNP 3, two CROD give
  // NTOT 2, one MAT1 gives NMAT 1 and one FORCE gives LCASE 1. Adding a card here means changing
  // the matching row.
  const std::string bulk = card({"GRID", "1", "", "0.", "0.", "0.", "", "123456"}) +
                           card({"GRID", "2", "", "100.", "0.", "0.", "", "23456"}) +
                           card({"GRID", "3", "", "200.", "0.", "0.", "", "23456"}) + card({"CROD", "1", "1", "1", "2"}) +
                           card({"CROD", "2", "1", "2", "3"}) + card({"PROD", "1", "1", "2."}) +
                           card({"MAT1", "1", "2.1E5", "", "0.3"}) + card({"FORCE", "1", "3", "", "1000.", "1.", "0.", "0."});
  DeckOpts o{[] {
               CTL.VERSION = 7.24;
               CTL.SOL = 7;
               CTL.TITLE = pad("Two rods in a line", 60);
             },
             {}};
  o.setup = true;
  DeckRun r = rundeck(soldeck(7, bulk, "TITLE Two rods in a line\n"), o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"DECK.DAT", "DECK.REZ"}));
  EXPECT_EQ(find_line(r.con, "ERROR"), -1);

  // The title box opens the listing.
  const std::string edge = std::string(5, ' ') + std::string(70, '.');
  // The side lines are as wide as the dotted edge: 1 + 68 + 1 = 70 columns. The text lines below
  // have to fill the same 68 inner columns.
  const std::string side = std::string(5, ' ') + "." + std::string(68, ' ') + ".";
  std::vector<std::string> box = {"", "", edge, side, side, side, side};
  // 24 blanks, 20 characters and 24 blanks make 68. A version text of another length would shift
  // the right border.
  box.push_back(std::string(5, ' ') + "." + std::string(24, ' ') + "Z E K - version 7.24" + std::string(24, ' ') + ".");
  box.push_back(side);
  box.push_back(std::string(5, ' ') + "." + std::string(9, ' ') + "PROGRAM FOR STATIC AND DYNAMIC STRUCTURAL ANALYSIS" +
                std::string(9, ' ') + ".");
  box.push_back(std::string(5, ' ') + "." + std::string(22, ' ') + "BY FINITE ELEMENT METHOD" + std::string(22, ' ') + ".");
  for (int k = 0; k < 5; ++k) box.push_back(side);
  box.insert(box.end(), {edge, "", ""});
  // The range compared next takes box.size() lines, 19 in all, from the front of the listing, so a
  // shorter listing has to stop the test here.
  ASSERT_GE(r.lst.size(), box.size());
  EXPECT_EQ(std::vector<std::string>(r.lst.begin(), r.lst.begin() + static_cast<long>(box.size())), box);

  // Then a page with the job title and the three summaries.
  int k = find_line(r.lst, "P R O C E S S    C O N T R O L    D A T A");
  // Fatal when missing, since the checks that follow index from k. Their fixed offsets also pin
  // the order of the rows and the blank lines between the three summaries.
  ASSERT_GT(k, 0);
  // The page title shows the version with one decimal, 7.2, where the box shows 7.24. The index
  // has to lie past the box.
  EXPECT_GE(find_line(r.lst, "ZEK_7.2 : Two rods in a line"), static_cast<int>(box.size()));
  EXPECT_EQ(r.lst[k + 1], std::string(8, ' ') + std::string(41, '-'));
  EXPECT_EQ(r.lst[k + 2], "");
  EXPECT_EQ(r.lst[k + 3], row("Solution type                      (SOL)     =", "       7"));
  EXPECT_EQ(r.lst[k + 10], row("Aero dynamic correction set        (WTFACT)  =", "       0"));
  EXPECT_EQ(r.lst[k + 11], "");
  EXPECT_EQ(r.lst[k + 12], "");
  EXPECT_EQ(r.lst[k + 13], std::string(8, ' ') + "M O D E L    S U M M A R Y");
  EXPECT_EQ(r.lst[k + 14], std::string(8, ' ') + std::string(26, '-'));
  EXPECT_EQ(r.lst[k + 15], "");
  EXPECT_EQ(r.lst[k + 16], row("Total number of elements           (NTOT)    =", "       2"));
  EXPECT_EQ(r.lst[k + 17], row("Total number of structural grids   (NUMNP)   =", "       3"));
  EXPECT_EQ(r.lst[k + 20], row("Number of different materials      (NMAT)    =", "       1"));
  EXPECT_EQ(r.lst[k + 22], row("Number of static load cases        (LCASE)   =", "       1"));
  EXPECT_EQ(r.lst[k + 30], row("Output data format                 (FORMAT)  =", "       0"));
  EXPECT_EQ(r.lst[k + 33], std::string(8, ' ') + "M O D E L   C O N T R O L   S U M M A R Y");
  // Text values follow two blanks after the equals sign and are padded to 11 columns. Numeric rows
  // end the label at the sign, because the number's own width supplies the gap.
  EXPECT_EQ(r.lst[k + 36], row("Mass matrix type                   (MASTYP)  =  ", "CONSISTENT "));
  EXPECT_EQ(r.lst[k + 37], row("Fixoto stiffness matrix check      (FIXOTO)  =  ", "NONE       "));
  // Neither the control text nor the callback sets this entry, so the row shows the value a run
  // has when the deck is silent about it.
  EXPECT_EQ(r.lst[k + 38], row("Fixoto singularity test value      (EPZERO)  =", "  1.0000E-07"));
  EXPECT_EQ(r.lst[k + 41], row("Acceleration in current system     (GRAV)    =", "  1.0000E+00"));
  EXPECT_EQ(r.lst[k + 42], row("Superelement name                  (SUPNAME) =  ", std::string(24, ' ')));

  // And the time log closes it.
  int t = find_line(r.lst, "SOLUTION PROCESS TIME LOG");
  ASSERT_GT(t, k);
  EXPECT_GT(find_line(r.lst, "BDC cards preprocessing ____", t), t);
}

// Each row gives control entries as asked and, in the members ending in an underscore, what they
// must be after the run. An entry that is corrected with a warning also changes the exit status,
// while a silent adjustment keeps the run normal.
TEST_F(Summary, ControlDataIsCheckedAndSettled) {
  struct Case {
    // LAMBDA is expected to become 1 for SOL 1 and for the unknown SOL 12, which turns into 0. In
    // the mode solutions 0 becomes 1 silently, 500 is still accepted, and -3 and 501 fall back to
    // 5 with a warning. LMODES takes the value of LAMBDA when it is 0 or larger than it (20 with
    // LAMBDA 10 gives 10), and a smaller 3 stays.
    int sol, lambda, lmodes, mastyp;
    // With SOL 2 the values are squared as 2 pi times the entry, and SHIFT changes sign: 1.0 gives
    // -4 pi^2, -1.0 gives +4 pi^2, and FZERO 0.5 or -0.5 gives pi^2. With SOL 3 SHIFT only changes
    // sign, 2.5 to -2.5. With SOL 1 SHIFT is cleared and FZERO keeps its magnitude, -3 to 3.
    double shift, fzero;
    // after the summary
    int sol_, lambda_, lmodes_, mastyp_;
    double shift_, fzero_;
    const char* warning;  // first console warning line, if any
  } cases[] = {
      {12, 5, 0, 1, 2.0, 0.0, 0, 1, 1, 1, 0.0, 0.0, "WARNING : Solution option  SOLUTION =      12 does not exist."},
      {2, 5, 0, 1, 1.0, 0.5, 2, 5, 5, 1, -4.0 * M_PI * M_PI, M_PI * M_PI, nullptr},
      {2, 5, 3, 1, -1.0, -0.5, 2, 5, 3, 1, 4.0 * M_PI * M_PI, M_PI * M_PI, nullptr},
      {3, 5, 0, 2, 2.5, 0.0, 3, 5, 5, 1, -2.5, 0.0, nullptr},
      {1, 5, 0, 2, 5.0, -3.0, 1, 1, 1, 2, 0.0, 3.0, nullptr},
      {2, 0, 0, 1, 0.0, 0.0, 2, 1, 1, 1, 0.0, 0.0, nullptr},
      {2, -3, 0, 1, 0.0, 0.0, 2, 5, 5, 1, 0.0, 0.0, "WARNING : Wrong number of modes  LAMBDA =      -3"},
      {6, 501, 0, 1, 0.0, 0.0, 6, 5, 5, 1, 0.0, 0.0, "WARNING : Wrong number of modes  LAMBDA =     501"},
      {8, 500, 0, 1, 0.0, 0.0, 8, 500, 500, 1, 0.0, 0.0, nullptr},
      {5, 10, 20, 1, 0.0, 0.0, 5, 10, 10, 1, 0.0, 0.0, nullptr},
  };
  for (const Case& c : cases) {
    // The same entries go into the deck text here and into CTL in the callback below, so a new
    // column in the table has to be added in both places.
    const std::string control = cat("LAMBDA ", std::to_string(c.lambda), "\nLMODES ", std::to_string(c.lmodes),
                                    "\nMASTYP ", c.mastyp == 2 ? "LUMPED" : "CONSISTE", "\nSHIFT ", fG(c.shift, 12, 5),
                                    "\nFZERO ", fG(c.fzero, 12, 5), "\n");
    DeckRun r = rundeck(soldeck(c.sol, MODEL, control), {[&c] {
                          CTL.VERSION = 7.24;
                          CTL.SOL = c.sol;
                          CTL.LAMBDA = c.lambda;
                          CTL.LMODES = c.lmodes;
                          CTL.MASTYP = c.mastyp;
                          CTL.SHIFT = c.shift;
                          CTL.FZERO = c.fzero;
                        }});
    const std::string what = cat("SOL ", std::to_string(c.sol), " LAMBDA ", std::to_string(c.lambda));
    // A corrected entry leaves the run something else than was asked.
    EXPECT_EQ(r.status, c.warning ? zek::EXIT_REJECTED : zek::EXIT_NORMAL) << what;
    EXPECT_EQ(CTL.SOL, c.sol_) << what;
    EXPECT_EQ(CTL.LAMBDA, c.lambda_) << what;
    EXPECT_EQ(CTL.LMODES, c.lmodes_) << what;
    EXPECT_EQ(CTL.MASTYP, c.mastyp_) << what;
    // The expected values hold products of pi, so they are compared within a tolerance instead of
    // bit for bit.
    EXPECT_NEAR(CTL.SHIFT, c.shift_, 1e-9) << what;
    EXPECT_NEAR(CTL.FZERO, c.fzero_, 1e-9) << what;
    // The summary shows the shift as given and the corrected counts.
    EXPECT_TRUE(has_line(r.lst, row("Stiffness matrix shifting          (SHIFT)   =", fPE(c.shift, 12, 4)))) << what;
    EXPECT_TRUE(has_line(r.lst, row("Solution type                      (SOL)     =", fI(c.sol_, 8)))) << what;
    if (c.warning) {
      int k = find_line(r.con, "WARNING");
      ASSERT_GE(k, 0) << what;
      EXPECT_EQ(r.con[k], c.warning);
      // The second line names the fallback. Among the rows that warn, SOL 12 alone is about the
      // solution option; the others are about the number of modes.
      EXPECT_EQ(r.con[k + 1], c.sol == 12 ? "          Option is set on SOLUTION = 0 (input data check)"
                                          : "          Modes number is set on LAMBDA =       5");
    } else {
      EXPECT_EQ(find_line(r.con, "WARNING"), -1) << what;
    }
  }
}

// Each deck fails one of the count checks made once the summaries are printed, so the listing must
// still hold the last summary although the run ends with an error status.
TEST_F(Summary, ModelsThatCannotBeSetUpEndAfterTheSummaries) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  // One grid and sixteen elements, numbered 1 to 16, each of a different type. That makes NELTYP
  // 16, a count the run refuses.
  std::string sixteen = GRID1;
  int id = 1;
  for (const char* c : {"CROD", "CBEAM", "CMEMB", "CSOLID", "CSHEAR", "CSHELL1", "CSHELL2", "CMASS", "CELAS2", "CBAR",
                        "CDAMP2", "CVISC", "CSTRIP", "CTRIA3", "CQUAD4", "CSHELL3"})
    sixteen += card({c, std::to_string(id++), "1", "1", "1"});
  struct Case {
    std::string bulk;
    const char* message;
    // Tells whether the message is also expected in the listing. The one about missing grids goes
    // to the console alone. The last two decks both lack elements but carry different cards, PROD
    // or MAT1, and are told so through different counts, NTOT and NELTYP.
    bool listed;
  } cases[] = {
      {card({"CROD", "1", "1", "1", "1"}), "ERROR : Total number of grid points NGRIDS =       0", false},
      {sixteen, "ERROR : Total number of different element types NELTYP =      16", true},
      {GRID1 + card({"PROD", "1", "1", "2."}), "ERROR : Total number of elements NTOT =       0", true},
      {GRID1 + card({"MAT1", "1", "1."}), "ERROR : Total number of different element types NELTYP =       0", true},
  };
  for (const Case& c : cases) {
    DeckRun r = rundeck(soldeck(6, c.bulk), {ctl(7.24, 6)});
    EXPECT_NE(r.status, 0) << c.message;
    EXPECT_TRUE(has_line(r.con, c.message)) << c.message;
    EXPECT_EQ(has_line(r.lst, c.message), c.listed) << c.message;
    EXPECT_GE(find_line(r.lst, "M O D E L   C O N T R O L   S U M M A R Y"), 0) << c.message;
    int errors = 0;
    // rfind with position 0 matches only at the start of the line, so this counts lines that begin
    // with ERROR. A single one shows that no further message follows the first failed check.
    for (const auto& l : r.con) errors += l.rfind("ERROR", 0) == 0;
    EXPECT_EQ(errors, 1) << c.message;
  }
}

struct SupCase {
  const char* supname;  // as the control section gives it
  const char* used;     // the name the run goes on with
  // When true, the default name is put in place of the given one and reported, but the run still
  // ends with an error status.
  bool refused;
};

class Supname : public RunDir {
 protected:
  // Runs a SOL 4 deck that reads two other files, the included PART.DAT and the superelement
  // IN.SUP. Both are written anew on each call, so a loop of cases starts from the same inputs. An
  // empty supname leaves the control line out and CTL.SUPNAME blank; extra is appended as further
  // bulk cards.
  DeckRun run4(const std::string& supname, const std::string& extra = "") {
    write("PART.DAT", card({"GRID", "2"}));
    supfile("IN.SUP", {}, 1);
    // The blanks matter: the file name has to start at column offset 40, after five fields of
    // eight columns.
    const std::string bulk = MODEL + "INCLUDE PART.DAT\n" + "CSUPEL  5       0       0.      0.      IN.SUP\n" + extra;
    return rundeck(soldeck(4, bulk, supname.empty() ? "" : "SUPNAME " + supname + "\n"), {[supname] {
                     CTL.VERSION = 7.24;
                     CTL.SOL = 4;
                     CTL.SUPNAME = pad(supname, 24);
                   }});
  }
};

TEST_F(Supname, NameIsCheckedWithoutTouchingAnExistingFile) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  // These two are written once, before the loop, so damage done by one case would also show in the
  // cases after it.
  write("SUPELEM.BIN", "old superelement");
  write("MINE.BIN", "mine");
  std::filesystem::create_directory("XDIR.BIN");  // a name no file can take
  // The refused names are, in order, the deck, its included file, its superelement input, the
  // listing, a scratch-style name and a directory, followed by names with a directory part. An
  // absent name takes the default without any message.
  SupCase cases[] = {
      {"", "SUPELEM.BIN", false},        {"MINE.BIN", "MINE.BIN", false},    {"NEW.BIN", "NEW.BIN", false},
      {"DECK.DAT", "SUPELEM.BIN", true}, {"PART.DAT", "SUPELEM.BIN", true},  {"IN.SUP", "SUPELEM.BIN", true},
      {"DECK.REZ", "SUPELEM.BIN", true}, {"ZEK001.BIN", "SUPELEM.BIN", true}, {"XDIR.BIN", "SUPELEM.BIN", true},
      // Only a file of the run directory: no directory part ("/" reads as
      // a blank on a control line).
      {"XDIR.BIN\\A.BIN", "SUPELEM.BIN", true}, {"..\\A.BIN", "SUPELEM.BIN", true}, {"XDIR.BIN A.BIN", "SUPELEM.BIN", true},
  };
  for (const SupCase& c : cases) {
    DeckRun r = run4(c.supname);
    EXPECT_EQ(CTL.SUPNAME, pad(c.used, 24)) << c.supname;
    EXPECT_TRUE(has_line(r.lst, row("Superelement name                  (SUPNAME) =  ", pad(c.used, 24)))) << c.supname;
    // Doubles as the test for a refusal: -1 means no message was written. For a refused name the
    // message, the replacement and a blank line have to stand together.
    const int k = find_line(r.con, "Unregular   superelement name");
    if (c.refused) {
      ASSERT_GE(k, 0) << c.supname;
      EXPECT_EQ(r.con[k], cat("ERROR : Unregular   superelement name : ", pad(c.supname, 24)));
      EXPECT_EQ(r.con[k + 1], cat("        Program set superelement name : ", pad("SUPELEM.BIN", 24)));
      EXPECT_EQ(r.con[k + 2], "");
      EXPECT_NE(r.status, 0) << c.supname;
    } else {
      EXPECT_EQ(k, -1) << c.supname;
      EXPECT_EQ(r.status, 0) << c.supname;
    }
    // Inputs and an old superelement file are left as they were; the check
    // leaves nothing behind.
    EXPECT_EQ(read("SUPELEM.BIN"), "old superelement") << c.supname;
    EXPECT_EQ(read("MINE.BIN"), "mine") << c.supname;
    EXPECT_EQ(read("PART.DAT"), card({"GRID", "2"})) << c.supname;
    // NEW.BIN is an accepted name, yet the file must not exist afterwards, so trying the name out
    // may not leave an empty file.
    EXPECT_FALSE(exists("NEW.BIN")) << c.supname;
    EXPECT_FALSE(exists("XDIR.BIN/A.BIN")) << c.supname;
    EXPECT_TRUE(exists("DECK.DAT"));
  }
}

// The fallback name has to pass the same check as the given one. Here XDIR.BIN is a directory and
// SUPELEM.BIN is read as input by a second CSUPEL card, so both are refused, one message each, and
// the input file must survive.
TEST_F(Supname, RunEndsWhenNotEvenTheDefaultNameCanBeUsed) {
  supfile("SUPELEM.BIN", {}, 1);
  std::filesystem::create_directory("XDIR.BIN");
  DeckRun r = run4("XDIR.BIN", "CSUPEL  6       0       0.      0.      SUPELEM.BIN\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has_line(r.con, cat("ERROR : Unregular   superelement name : ", pad("XDIR.BIN", 24))));
  EXPECT_TRUE(has_line(r.con, cat("ERROR : Unregular   superelement name : ", pad("SUPELEM.BIN", 24))));
  EXPECT_GE(find_line(r.lst, "M O D E L   C O N T R O L   S U M M A R Y"), 0);
  EXPECT_TRUE(exists("SUPELEM.BIN"));
}

TEST_F(Summary, ExampleRodReadsCleanly) {
  const std::string rod = slurp(std::string(ZEK_SOURCE_DIR) + "/examples/rod.dat");
  // An unreadable example would otherwise go on as an empty deck and fail later with misleading
  // messages.
  ASSERT_FALSE(rod.empty());
  std::vector<std::pair<double, double>> constraint;  // (field 6, field 7) of each grid
  DeckOpts o{[] {
               CTL.VERSION = 7.24;
               CTL.SOL = 1;
               CTL.TITLE = pad("Axial rod under a tip load", 60);
             },
             [&] {
               // Two passes suit the two GRID cards of the example; type 3 is the card type
               // expected for both.
               for (int k = 0; k < 2; ++k) {
                 int type, next;
                 GETCRD(0, type, next);
                 EXPECT_EQ(type, 3);
                 // Field 6 is taken from the integer fields and field 7 from the real ones. A
                 // blank integer field reads as -2, which is the first number of both expected
                 // pairs.
                 constraint.emplace_back(CRD.IFLD[6], CRD.RFLD[7]);
               }
             }};
  DeckRun r = rundeck(rod, o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(find_line(r.con, "ERROR"), -1);
  EXPECT_EQ(find_line(r.con, "WARNING"), -1);
  EXPECT_EQ(find_line(r.lst, "ERROR"), -1);
  EXPECT_EQ(MOD.NTOT, 1);
  EXPECT_EQ(MOD.NUMNP, 2);
  EXPECT_EQ(MOD.NMAT, 1);
  EXPECT_EQ(MOD.LCASE, 1);
  // The constraint digits stand in field 7; field 6 (displacement system) is blank.
  EXPECT_EQ(constraint, (std::vector<std::pair<double, double>>{{-2.0, 123456.0}, {-2.0, 23456.0}}));
}

}  // namespace
