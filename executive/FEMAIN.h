// The solver's main program and its deck-reading phase.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// How far a run goes: the whole solution, or only up to the end of model
// setup (the malformed-input drivers stop there).
enum class RunUpTo { SOLUTION, SETUP };

// Runs one deck: argv[1] names it.  Returns the process exit status.
int FEMAIN(int argc, char** argv, RunUpTo upto = RunUpTo::SOLUTION);

// Deck-reading phase: scratch files, time log, line table, deck, summary.
void DRVBDC(double* work, int64_t maxwrd);

}  // namespace zek
