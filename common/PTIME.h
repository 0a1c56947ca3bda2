// The run's time log and its clock.
#pragma once
// The translator reaches the console lines through this header.
#include "common/LISTING.h"

namespace zek {

// PTIME(ID, MODE): 1 opens phase ID, 2 closes the phase opened last,
// 3 prints the log, anything else empties it.
void PTIME(int id, int mode);
// REAL and CPU time of the latest entry (read by the factorisation report).
double last_phase_time();
double PTLCPU();

// Tests set a fixed clock (seconds since the epoch, with hundredths); it
// then stands for the CPU clock too.
void set_clock(double (*clock)());

// The run's clock (seconds since the epoch, with hundredths).
double run_clock();

}  // namespace zek
