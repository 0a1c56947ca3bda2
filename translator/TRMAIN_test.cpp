/*
 * Runs the ZEKTRA program as a child process on scripted console answers and checks its exit
 * status, its console text and the files it leaves; only OUTNAM is called directly. The string
 * handed to zektra() is the whole console input, one answer a line in the order of the questions:
 * translation type, input name, then the overwrite or version answer where one is asked. When the
 * string runs out the program meets the end of input, so an unexpected further question shows up
 * as an error status. zektra() removes its own redirection files, so files() can be compared with
 * the exact set a run should leave.
 */
#include "translator/TRMAIN.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/EDIT.h"

#include "translator/trtest.h"

using namespace zektest;
using trtest::card;

TEST(Trmain, OutputNames) {
  // Only a dot after the last separator starts an extension: "dir.v2/model" has none and gets
  // ".ZEK" appended, and "\\" separates just as "/" does. "deck.ZEK" with type 1 maps to itself,
  // the case in which output and input would be one file.
  struct { const char* in; int type; const char* out; } cases[] = {
      {"model.bdf", 1, "model.ZEK"},       {"model.bdf", 2, "model.NAS"},
      {"a.b.c", 1, "a.b.ZEK"},             {"plate.bulk", 1, "plate.ZEK"},
      {"deck", 1, "deck.ZEK"},             {"dir.v2/model", 1, "dir.v2/model.ZEK"},
      {"C:\\RUNS.D\\DECK", 1, "C:\\RUNS.D\\DECK.ZEK"}, {"../runs/wing.dat", 1, "../runs/wing.ZEK"},
      {"deck.ZEK", 1, "deck.ZEK"},
  };
  for (const auto& c : cases) EXPECT_EQ(zek::OUTNAM(c.in, c.type), c.out) << c.in;
}

class Dialogue : public trtest::TrDir {
 protected:
  // Holds both grid points and an element, since a deck lacking either is reported as an error.
  // The first line must stay exactly 11 characters with its line end: other tests use substr(11)
  // to put their own header before the cards.
  const std::string deck = "BEGIN BULK\n" + card("GRID|1||0.|0.|0.") + "\n" + card("GRID|2||1.|0.|0.") + "\n" +
                           card("CROD|1|1|1|2") + "\nENDDATA\n";
  // Counts how often the input name was asked for. Stepping one past each match is what lets the
  // search move on; without it the loop would find the same prompt forever.
  static size_t prompts(const std::string& console) {
    size_t n = 0, at = 0;
    while ((at = console.find("Input file ............ ", at)) != std::string::npos) ++n, ++at;
    return n;
  }
};

TEST_F(Dialogue, TypeOneAndADeckGiveTheSolverDeck) {
  write("model.bdf", deck);
  RunResult r = zektra("1\nmodel.bdf\n");
  EXPECT_EQ(r.status, 0);
  auto l = shown(r.console);
  // The third banner line is taken from the output itself, so its text is not checked; the size
  // test keeps a short output from being read past its end.
  const std::vector<std::string> head = {"",
                                         "ZEKTRA Input File Translator - version 7.2",
                                         l.size() > 2 ? l[2] : "",
                                         "",
                                         "Translation type",
                                         "",
                                         "  1. NASTRAN -> ZEK",
                                         "  2. ZEK -> NASTRAN ... ",
                                         "",
                                         "Input file ............ "};
  // Must stop the test here: the next line builds a range of head.size() lines from l.
  ASSERT_GE(l.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + head.size()), head);
  // The prompts leave the cursor on their line.
  EXPECT_NE(r.console.find("  2. ZEK -> NASTRAN ... \n"), std::string::npos);
  EXPECT_NE(r.console.find("\nInput file ............ \n"), std::string::npos);
  ASSERT_TRUE(exists("model.ZEK"));
  EXPECT_EQ(zektest::crlf_lines(read("model.ZEK"))[0], "TITLE  = \"NASTRAN TO ZEK TRANSLATED FILE, ver 7.2\"");
  EXPECT_TRUE(has_line(l, "NASTRAN -> ZEK translation summary : "));
  EXPECT_FALSE(exists("ZEKTRA.ERR"));
  EXPECT_EQ(read("model.bdf"), deck);
}

TEST_F(Dialogue, MissingFileIsAskedForAgain) {
  write("model.bdf", deck);
  // The blank before the type and those after the name must not matter. Only the name is asked for
  // again, not the type.
  RunResult r = zektra(" 1\nnothere.bdf\nmodel.bdf   \n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(prompts(r.console), 2u);
  EXPECT_TRUE(exists("model.ZEK"));
  EXPECT_FALSE(exists("nothere.ZEK"));
}

TEST_F(Dialogue, ThreeWrongNamesEndWithTheLastName) {
  // The third wrong name ends the dialogue; reading the fourth answer would take a fourth prompt.
  RunResult r = zektra("1\na.bdf\nb.bdf\nc.bdf\nmodel.bdf\n");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(prompts(r.console), 3u);
  EXPECT_TRUE(has_line(shown(r.console), "ERROR : Input file c.bdf cannot be opened")) << r.console;
  EXPECT_EQ(files(), std::vector<std::string>{});
}

// A directory or a pipe is no deck: asked for again, and a pipe is not
// waited on for a writer.
TEST_F(Dialogue, OnlyAFileIsADeck) {
  write("model.bdf", deck);
  std::filesystem::create_directory("dir.bdf");
  // Nobody ever writes to this pipe, so a plain open for reading would hang the test; TROPEN looks
  // at the kind of file before it opens it.
  ASSERT_EQ(mkfifo("pipe.bdf", 0600), 0);
  RunResult r = zektra("1\npipe.bdf\ndir.bdf\nmodel.bdf\n");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(prompts(r.console), 3u);
  EXPECT_TRUE(exists("model.ZEK"));
  // Nor is a pipe a warnings file.
  std::filesystem::remove("model.ZEK");
  ASSERT_EQ(mkfifo("ZEKTRA.ERR", 0600), 0);
  r = zektra("1\nmodel.bdf\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has_line(shown(r.console), "ERROR : Cannot open file ZEKTRA.ERR")) << r.console;
  EXPECT_FALSE(exists("model.ZEK"));
}

// A deck deep in directories is the deck named, its output beside it.
TEST_F(Dialogue, ALongPathNamesItsDeck) {
  std::string path = "d";
  // Six parts of 29 characters after the "d" make a path of 175.
  for (int k = 0; k < 6; ++k) path += "/directory_with_a_long_name_" + std::to_string(k);
  std::filesystem::create_directories(path);
  write(path + "/model.bdf", deck);
  ASSERT_GT(path.size(), 100u);
  RunResult r = zektra("1\n" + path + "/model.bdf\n");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(exists(path + "/model.ZEK"));
}

TEST_F(Dialogue, OtherTypesEndAfterTheTypePrompt) {
  write("model.bdf", deck);
  for (const char* reply : {"0\n", "3\n", "\n", "x\n"}) {
    RunResult r = zektra(std::string(reply) + "model.bdf\n");
    EXPECT_NE(r.status, 0) << reply;
    EXPECT_EQ(prompts(r.console), 0u) << reply;
    EXPECT_TRUE(has_line(shown(r.console), "ERROR : Translation type must be 1 or 2")) << reply;
    EXPECT_EQ(files(), std::vector<std::string>{"model.bdf"}) << reply;
  }
}

TEST_F(Dialogue, TypeTwoGivesTheNastranDeck) {
  // The VERSION line supplies the bulk-data version, so two answers are enough; without it the
  // version would be asked for and the input would already have ended.
  const std::string zek = "VERSION 7.2\nBEGIN BULK\n" + deck.substr(11);
  write("model.zek", zek);
  write("ZEKTRA.ERR", "from an earlier run\n");
  RunResult r = zektra("2\nmodel.zek\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(exists("model.NAS"));
  auto out = zektest::crlf_lines(read("model.NAS"));
  EXPECT_EQ(out.front(), "$");
  EXPECT_EQ(out.back(), "ENDDATA");
  // card() drops trailing blanks and gives 33 characters here; the deck line is expected as five
  // full fields of 8, thus 40.
  EXPECT_TRUE(has_line(out, zek::pad(card("CROD|1|1|1|2"), 40)));
  EXPECT_TRUE(has_line(shown(r.console), "ZEK -> NASTRAN translation summary : "));
  // A clean run leaves no warnings file, not even one of an earlier run.
  EXPECT_FALSE(exists("ZEKTRA.ERR"));
  EXPECT_EQ(read("model.zek"), zek);
}

TEST_F(Dialogue, VersionPromptStopsAtTheEndOfInput) {
  write("model.zek", "BEGIN BULK\n" + deck.substr(11));
  write("ZEKTRA.ERR", "from an earlier run\n");
  // The deck has no VERSION line, so a third answer is consumed as the version.
  RunResult r = zektra("2\nmodel.zek\n0\n");
  EXPECT_EQ(r.status, 1);
  // Asked again after the answer 0, then the input ends.
  size_t asked = 0;
  for (size_t at = 0; (at = r.console.find("Specify ZEK Bulk Data Version .... ", at)) != std::string::npos; ++at) ++asked;
  EXPECT_EQ(asked, 2u);
  EXPECT_TRUE(has_line(shown(r.console), "ERROR : End of console input"));
  // No half-written deck and no stale warnings file stay behind.
  EXPECT_EQ(files(), std::vector<std::string>{"model.zek"});
}

TEST_F(Dialogue, EndOfInputStopsWithAnError) {
  // The inputs end at the type prompt, at the first name prompt, at the second one after a missing
  // file, and at the overwrite question. The third case is why up to two name prompts are allowed.
  for (const char* input : {"", "1\n", "1\nnothere.bdf\n", "1\nmodel.bdf\n"}) {
    write("model.bdf", deck);
    write("model.ZEK", "old\n");  // the overwrite question meets the end of input
    RunResult r = zektra(input);
    EXPECT_NE(r.status, 0) << input;
    EXPECT_TRUE(has_line(shown(r.console), "ERROR : End of console input")) << input;
    EXPECT_LE(prompts(r.console), 2u) << input;
    EXPECT_EQ(read("model.ZEK"), "old\n");
  }
}

TEST_F(Dialogue, OverwriteQuestion) {
  // The first character decides, in either case. A leading blank counts as a refusal here,
  // although it is accepted before the translation type.
  struct { const char* reply; bool overwrite; } cases[] = {
      {"Y", true}, {"yes", true}, {"Yes", true}, {" Y", false}, {"n", false}, {"", false}, {"OK", false},
  };
  for (const auto& c : cases) {
    // Both files are written anew for each reply, because an accepted one replaces model.ZEK.
    write("model.bdf", deck);
    write("model.ZEK", "old\n");
    RunResult r = zektra(std::string("1\nmodel.bdf\n") + c.reply + "\n");
    EXPECT_NE(r.console.find("\nOutput file model.ZEK already exists. OK to overwrite [Y/N] ? ... "), std::string::npos);
    EXPECT_EQ(r.status == 0, c.overwrite) << c.reply;
    EXPECT_EQ(read("model.ZEK") != "old\n", c.overwrite) << c.reply;
    EXPECT_EQ(has_line(shown(r.console), "ERROR : Output file model.ZEK is kept; nothing was translated"), !c.overwrite)
        << c.reply;
  }
}

TEST_F(Dialogue, TheInputDeckIsNeverOfferedForDeletion) {
  write("deck.ZEK", deck);
  // The "Y" is there to be ignored: the overwrite question must not even appear, as agreeing to it
  // would destroy the input.
  RunResult r = zektra("1\ndeck.ZEK\nY\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has_line(shown(r.console), "ERROR : Output file deck.ZEK is the input file"));
  EXPECT_EQ(r.console.find("overwrite"), std::string::npos);
  EXPECT_EQ(read("deck.ZEK"), deck);
  // The same file under another name.
  write("link.ZEK", deck);
  // link.bdf leads to the output name link.ZEK, which is the link's own target. The names differ,
  // so comparing them as text would miss that writing the output empties the input.
  std::filesystem::create_symlink("link.ZEK", "link.bdf");
  r = zektra("1\nlink.bdf\nY\n");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(read("link.ZEK"), deck);
}

TEST_F(Dialogue, TheWarningsFileIsNoInput) {
  // Opening the warnings file for a run empties it, so a deck of that name has to be refused
  // before unit 4 is opened.
  write("ZEKTRA.ERR", deck);
  RunResult r = zektra("1\nZEKTRA.ERR\n");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has_line(shown(r.console), "ERROR : Input file ZEKTRA.ERR is the warnings file of the translator"));
  EXPECT_EQ(read("ZEKTRA.ERR"), deck);
  EXPECT_FALSE(exists("ZEKTRA.ZEK"));
}

TEST_F(Dialogue, OutputLiesBesideTheInput) {
  std::filesystem::create_directory("sub.d");
  write("sub.d/model", deck);
  RunResult r = zektra("1\nsub.d/model\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(exists("sub.d/model.ZEK"));
  EXPECT_FALSE(exists("model.ZEK"));
}

TEST_F(Dialogue, ACleanRunRemovesAnOldWarningsFile) {
  write("model.bdf", deck);
  write("ZEKTRA.ERR", "from an earlier run\n");
  RunResult r = zektra("1\nmodel.bdf\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(exists("ZEKTRA.ERR"));
  // A run with a warning keeps only its own warnings.
  // A parameter that is not translated changes no model: status 0.
  write("warn.bdf", "BEGIN BULK\nPARAM   POST    0\n" + deck.substr(11));
  write("ZEKTRA.ERR", "from an earlier run\n");
  r = zektra("1\nwarn.bdf\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(zektest::crlf_lines(read("ZEKTRA.ERR"))[0], " WARNING : The following NASTRAN card is not translated : ");
  EXPECT_EQ(read("ZEKTRA.ERR").find("earlier"), std::string::npos);
}

TEST_F(Dialogue, ExampleDeckTranslatesCleanly) {
  // Copied into the run directory because the output is placed beside the input, which would
  // otherwise be the source tree.
  write("cantilever.nas", read(std::string(ZEK_SOURCE_DIR) + "/examples/cantilever.nas"));
  RunResult r = zektra("1\ncantilever.nas\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(exists("ZEKTRA.ERR"));
  auto out = zektest::crlf_lines(read("cantilever.ZEK"));
  int grids = 0, bars = 0;
  for (const auto& l : out) {
    // The comparison adds 1 or 0; the blanks in the pattern make it match the full 8-column card
    // name.
    grids += l.compare(0, 8, "GRID    ") == 0;
    bars += l.compare(0, 8, "CBAR    ") == 0;
  }
  // These counts, and the 10 in the summary line below, belong to the example deck and change with
  // it.
  EXPECT_EQ(grids, 11);
  EXPECT_EQ(bars, 10);
  EXPECT_TRUE(has_line(shown(r.console), "CBAR elements .........    10"));
  // The solver reads the translated deck without a complaint.
  RunResult z = run({"cantilever.ZEK"});
  EXPECT_EQ(z.status, 0);
  EXPECT_EQ(read("cantilever.REZ").find("ERROR"), std::string::npos);
  EXPECT_EQ(z.console.find("ERROR"), std::string::npos);
}
