// The solver's main program and its deck-reading phase.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// Runs one deck: argv[1] names it.  Returns the process exit status.
int FEMAIN(int argc, char** argv);

// Deck-reading phase: scratch files, time log, line table, deck, summary.
void DRVBDC(double* work, int64_t maxwrd);

}  // namespace zek
