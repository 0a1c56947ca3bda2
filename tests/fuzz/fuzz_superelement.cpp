// Arbitrary bytes as the superelement file that a sound deck's CSUPEL names.
#include "tests/fuzz/deck_run.h"
#include "tests/fuzz/scratch.h"

namespace {
// SUPA.BIN must stay the name that the target writes, and grids 1 and 2 the labels that the pairs
// seeds of make_seeds carry.
const char* const MAIN =
    "VERSION 7.24\n"
    "TITLE Superelement file\n"
    "SOLUTION 1\n"
    "DISPLACE ALL\n"
    "BEGIN BULK\n"
    "GRID    1               0.      0.      0.              123456\n"
    "GRID    2               100.    0.      0.\n"
    "CSUPEL  2       0       0.      0.      SUPA.BIN\n"
    "FORCE   1       2               1000.   1.      0.      0.\n"
    "ENDDATA\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Comes before the writes: it enters run/, where their relative names land, and empties it.
  zekfuzz::clean_scratch();
  zekfuzz::write_file("DECK.DAT", MAIN);
  zekfuzz::write_file("SUPA.BIN", data, size);
  // The returned status is dropped because judged_run itself aborts on a finding.
  zekfuzz::run_deck(!zekfuzz::holds_error_marker(data, size));
  return 0;
}
