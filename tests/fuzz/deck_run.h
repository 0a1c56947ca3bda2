// One in-process run of the solver on a deck of the scratch directory, up
// to the end of model setup.  Every way a run ends (a clean end, ENDRUN, an
// "EX_" stop) comes back as a status; anything else escapes to the fuzzer
// as a finding.
#pragma once
#include <string>

#include "executive/FEMAIN.h"
#include "tests/fuzz/scratch.h"

namespace zekfuzz {

inline int run_deck(bool judge, const std::string& name = "DECK.DAT") {
  std::string prog = "ZEK", deck = name;
  char* argv[] = {prog.data(), deck.data(), nullptr};
  return judged_run(nullptr, [&] { return zek::FEMAIN(2, argv, zek::RunUpTo::SETUP); }, judge);
}

}  // namespace zekfuzz
