/*
 * Measures how long the phases of a run take and prints them as a table with a total. Opening a
 * phase pushes its start clocks on a stack and reserves a log entry; closing pops the stack,
 * stores the phase's own time and passes its whole span to the phase around it. Opens and closes
 * must therefore nest, since a close carries no check of its id. Log, stack and clock pointers are
 * shared by the whole process without locking.
 */
#include "common/PTIME.h"

#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/EDIT.h"
#include "common/LISTING.h"

namespace zek {

namespace {

// Time log: per entry the phase and its own CPU and REAL time; a phase
// opened inside another counts for itself only, not again for the outer one.
constexpr int MAXLOG = 499;
// Counts the phases opened, including those past MAXLOG, so readers cut it to MAXLOG before using
// it as an index. Entries run from 1, hence the extra element in the arrays.
int NTLOG = 0;
int log_id[MAXLOG + 1];
double log_cpu[MAXLOG + 1];
double log_t[MAXLOG + 1];

struct Open {
  int entry;                   // 0 when beyond the log's room
  double real0, cpu0;          // clocks when it opened
  double inner_real = 0.0, inner_cpu = 0.0;  // time of the phases inside it
};
constexpr int MAXOPEN = 32;
Open open_[MAXOPEN];
int nopen = 0;

// Cuts to whole hundredths rather than rounding: 987654 microseconds become 0.98 s.
double wallclock() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + std::floor(tv.tv_usec / 10000.0) / 100.0;
}
// The processor time of the whole process: the kernels' worker threads
// compute for the phase too.
double cpuclock() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1.0e-9;
}
// Both pointers change together in set_clock. A phase open across such a change would subtract
// readings of two different clocks.
double (*clockfn)() = wallclock;
double (*cpufn)() = cpuclock;

double hundredths(double t) { return std::round(t * 100.0) / 100.0; }

const char* const LABELS[] = {
    "ROD elements processing ____________________", "BEAM elements processing ___________________",
    "MEMB elements processing ___________________", "SOLID elements processing __________________",
    "SHEAR elements processing __________________", "SHELL1 elements processing _________________",
    "SHELL2 elements processing _________________", "CMASS elements processing __________________",
    "SUPEL elements processing __________________", "CELAS2 elements processing _________________",
    "BAR elements processing ____________________", "CDAMP2 elements processing _________________",
    "CVISC elements processing __________________", "STRIP elements processing __________________",
    "TRIA3 elements processing __________________", "QUAD4 elements processing __________________",
    "SHELL3 elements processing _________________", "SHELL4 elements processing _________________",
};

// Labels are 44 characters wide, and an unknown id gives 44 blanks, so the time columns stay
// aligned.
std::string label(int id) {
  if (id >= 1 && id <= 18) return LABELS[id - 1];
  switch (id) {
    case 21: return "GRID points processing _____________________";
    case 22: return "GRID points sorting ________________________";
    case 23: return "STATIC load forming ________________________";
    case 25: return "Global STIFFNESS matrix forming ____________";
    case 26: return "Global GEOMETRIC matrix forming ____________";
    case 27: return "Global MASS matrix forming _________________";
    case 28: return "Stiffness matrix singularity check _________";
    case 29: return "Stiffness matrix decomposition (DECOMP)_____";
    case 30: return "Solving system of equations (SOLVER) _______";
    case 31: return "Nodal displacements printing _______________";
    case 32: return "Reactions calculation and printing _________";
    case 33: return "STRESS calculation and printing ____________";
    case 34: return "Elements geometric matrix processing _______";
    case 35: return "Eigenvalues calculation (LANCZOS) __________";
    case 36: return "Global STIFFNESS matrix condition check ____";
    case 37: return "Element nodal point forces processing ______";
    case 38: return "BDC cards preprocessing ____________________";
    case 39: return "Mass matrix decomposition (DECOMP) _________";
    case 40: return "Transient response (TRARES) ________________";
    case 41: return "Superelement stiffness and load forming ____";
    case 42: return "Free body forces processing  _______________";
    case 43: return "Frequency response load forming ____________";
    case 44: return "Frequency response (FRQRES) ________________";
    case 45: return "Frequency output initiation ________________";
    case 46: return "Frequency output calculation (FRQDISP) _____";
    case 47: return "Frequency output calculation (FRQSTRES) ____";
    case 48: return "Frequency output printing    (FRQPRINT) ____";
    case 49: return "Random vibrations processing (PSDPROC) _____";
    case 50: return "Imposing constraints (ADDCON) ______________";
    case 51: return "System of equations processing _____________";
    case 52: return "DYNAMIC load forming _______________________";
    case 53: return "THERMAL load forming _______________________";
    case 100: return "TOTAL PROCESS TIME _________________________";
    default: return std::string(44, ' ');
  }
}

std::string timeline(const std::string& lab, double cpu, double real) {
  // One large value puts both columns in exponent form; 999999.99 is the last value printed with
  // two decimals.
  if (cpu > 999999.99 || real > 999999.99) return cat(fX(8), lab, fPE(cpu, 12, 4), fPE(real, 12, 4));
  return cat(fX(8), lab, fF(cpu, 12, 2), fF(real, 12, 2));
}
}  // namespace

void PTIME(int id, int mode) {
  if (mode == 1) {
    ++NTLOG;
    const int entry = NTLOG <= MAXLOG ? NTLOG : 0;
    if (entry) {
      log_id[entry] = id;
      log_cpu[entry] = 0.0;
      log_t[entry] = 0.0;
    }
    // Dropping the oldest phase leaves its entry at 0.00. The inner phases still pair correctly,
    // and the surplus close at the end finds an empty stack and returns.
    if (nopen == MAXOPEN) {  // never so deep; the oldest is given up
      for (int k = 1; k < MAXOPEN; ++k) open_[k - 1] = open_[k];
      --nopen;
    }
    // A phase without a log entry is pushed too, so that its close does not pop the phase around
    // it.
    open_[nopen++] = Open{entry, clockfn(), cpufn()};
  } else if (mode == 2) {
    if (nopen == 0) return;
    const Open o = open_[--nopen];
    const double real = clockfn() - o.real0, cpu = cpufn() - o.cpu0;
    if (o.entry) {
      // Own time is the span less the inner phases. If phase A runs from 0 to 10 s and B inside it
      // from 2 to 5 s, B logs 3 and A logs 7. The floor at zero covers a wall clock that was set
      // back.
      log_t[o.entry] = std::max(0.0, hundredths(real - o.inner_real));
      log_cpu[o.entry] = std::max(0.0, hundredths(cpu - o.inner_cpu));
    }
    if (nopen > 0) {
      // The outer phase receives the unrounded whole span, which already contains anything nested
      // deeper, so only the direct parent is updated.
      open_[nopen - 1].inner_real += real;
      open_[nopen - 1].inner_cpu += cpu;
    }
  } else if (mode == 3) {
    int n = NTLOG < MAXLOG ? NTLOG : MAXLOG;
    double tot = 0.0, totcpu = 0.0;
    // Sums the rounded own times, so nested phases count once and the total agrees with the lines
    // printed. A phase still open adds 0.
    for (int k = 1; k <= n; ++k) tot += log_t[k], totcpu += log_cpu[k];
    int line;
    PAGEHD(0, line);
    listing_title(8, "SOLUTION PROCESS TIME LOG");
    LSTLIN(fX(14));
    LSTLIN("");
    LSTLIN(cat(fX(8), "SOLUTION TYPE", fX(40), "CPU", fX(8), "REAL"));
    LSTLIN("");
    for (int k = 1; k <= n; ++k) LSTLIN(timeline(label(log_id[k]), log_cpu[k], log_t[k]));
    LSTLIN(" ");
    LSTLIN(timeline(label(100), totcpu, tot));
  } else {
    // Resetting the counters is enough, because opening a phase clears its entry. Phases still
    // open are forgotten.
    NTLOG = 0;
    nopen = 0;
  }
}

// The latest entry is the phase opened last, not the one closed last; it reads 0 until that phase
// closes.
double last_phase_time() {
  int n = NTLOG < MAXLOG ? NTLOG : MAXLOG;
  return n >= 1 ? log_t[n] : 0.0;
}
double PTLCPU() {
  int n = NTLOG < MAXLOG ? NTLOG : MAXLOG;
  return n >= 1 ? log_cpu[n] : 0.0;
}
void set_clock(double (*clock)()) {
  clockfn = clock ? clock : wallclock;
  cpufn = clock ? clock : cpuclock;
}
double run_clock() { return clockfn(); }

}  // namespace zek
