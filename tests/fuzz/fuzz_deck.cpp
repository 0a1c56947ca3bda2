// Arbitrary bytes as the deck of a run.
#include "tests/fuzz/deck_run.h"
#include "tests/fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zekfuzz::clean_scratch();
  zekfuzz::write_file("DECK.DAT", data, size);
  zekfuzz::run_deck(!zekfuzz::holds_error_marker(data, size));
  return 0;
}
