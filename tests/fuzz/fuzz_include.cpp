// Arbitrary bytes as the file that a sound deck includes in its bulk data.
#include "tests/fuzz/deck_run.h"
#include "tests/fuzz/scratch.h"

namespace {
const char* const MAIN =
    "VERSION 7.24\n"
    "TITLE Included bulk data\n"
    "SOLUTION 1\n"
    "DISPLACE ALL\n"
    "BEGIN BULK\n"
    "GRID    1               0.      0.      0.              123456\n"
    "INCLUDE PART.DAT\n"
    "MAT1    1       2.1E5           0.3\n"
    "ENDDATA\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zekfuzz::clean_scratch();
  zekfuzz::write_file("DECK.DAT", MAIN);
  zekfuzz::write_file("PART.DAT", data, size);
  zekfuzz::run_deck(!zekfuzz::holds_error_marker(data, size));
  return 0;
}
