#include "deck/RUNINPUTS.h"

#include <string>
#include <vector>

#include "tests/support/zektest.h"

using namespace zek;
using namespace zektest;

namespace {

class RunInputs : public RunDir {};

// Comment lines that make the deck text `at` bytes long.
std::string filler(size_t at) {
  std::string s;
  while (s.size() + 200 <= at) s += "$" + std::string(98, 'x') + "\n";
  s += "$" + std::string(at - s.size() - 2, 'y') + "\n";
  return s;
}

// The deck is read in blocks of 1 MiB: the lines that matter may start just
// before a block ends, run past it, or be longer than a block.
TEST_F(RunInputs, LinesAcrossTheReadBlocks) {
  constexpr size_t MIB = size_t{1} << 20;
  const std::string csupel = "CSUPEL  2       0       0.      0.      SUPA.BIN";
  struct Case {
    const char* what;
    std::string deck;
    std::vector<std::string> want;
  } cases[] = {
      {"INCLUDE across the block, CR LF", filler(MIB - 5) + "INCLUDE 'PART1.DAT'\r\n" + "GRID    1\n",
       {"'PART1.DAT'"}},
      {"INCLUDE ending the block", filler(MIB - 20) + "INCLUDE PART2.DAT\n" + "INCLUDE PART3.DAT\n",
       {"PART2.DAT", "PART3.DAT"}},
      {"CSUPEL across the block, last line without its end", filler(MIB - 3) + csupel, {"SUPA.BIN", "0.0.SUPA.BIN"}},
      {"ENDDATA across the block ends the scan", filler(MIB - 2) + "ENDDATA\nINCLUDE LATE.DAT\n", {}},
      {"a line longer than a block", std::string(3 * MIB, 'Z') + "\nINCLUDE AFTER.DAT\n", {"AFTER.DAT"}},
      {"a long line cut at its 80 columns", "INCLUDE LONG.DAT" + std::string(64, ' ') + "TAIL.DAT\n", {"LONG.DAT"}},
  };
  for (const Case& c : cases) {
    write("DECK.DAT", c.deck);
    EXPECT_EQ(run_input_files("DECK.DAT"), c.want) << c.what;
  }
}

}  // namespace
