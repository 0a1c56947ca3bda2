#include "common/PTIME.h"

#include <sys/time.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <iostream>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/STOP.h"

namespace zek {

namespace {

struct Printer {
  std::FILE* f = nullptr;
  bool first = true;   // nothing precedes the console's very first line
  bool console = false;

  void put(std::string_view line, bool prompt = false) {
    if (!f) return;
    char cc = line.empty() ? ' ' : line[0];
    std::string_view body = line.empty() ? line : line.substr(1);
    if (!(console && first)) {
      switch (cc) {
        case '0': std::fputs("\n\r\n", f); break;
        case '1': std::fputc('\f', f); break;
        case '+': break;
        default: std::fputc('\n', f); break;
      }
    }
    first = false;
    std::fwrite(body.data(), 1, body.size(), f);
    if (!prompt) std::fputc('\r', f);
  }
};

Printer lst;
Printer con{stdout, true, true};
std::istream* conin = &std::cin;

// Page state
int page_lines = 0;

// Time log
constexpr int MAXLOG = 499;
int NTLOG = 0;
int log_id[MAXLOG + 1];
double log_t[MAXLOG + 1];
double start_stamp = 0.0;

double wallclock() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + std::floor(tv.tv_usec / 10000.0) / 100.0;
}
double (*clockfn)() = wallclock;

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
  if (cpu > 999999.99 || real > 999999.99) return cat(fX(8), lab, fPE(cpu, 12, 4), fPE(real, 12, 4));
  return cat(fX(8), lab, fF(cpu, 12, 2), fF(real, 12, 2));
}

}  // namespace

void LSTLIN(std::string_view line) { lst.put(line); }
void CONLIN(std::string_view line) { con.put(line); }
void LSTTTL(int indent, std::string_view title) {
  LSTLIN(cat(fX(indent), title));
  LSTLIN(cat(fX(indent), std::string(title.size(), '-')));
  LSTLIN("");
}
void BOTHLN(std::string_view line) {
  lst.put(line);
  con.put(line);
}
void ERRLIN(std::string_view line) {
  SETERR();
  BOTHLN(line);
}
void CONPRM(std::string_view line) {
  con.put(line, true);
  FLUSHCON();
}
bool CONGET(std::string& answer) {
  answer.clear();
  if (!conin || !std::getline(*conin, answer)) return false;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

void PROGRS(char control, std::string_view name, int64_t item, int64_t total) {
  std::string s(1, control);
  s += pad(name, 6);
  s += " No";
  s += fI(item, 8);
  s += " from";
  s += fI(total, 8);
  CONLIN(s);
}

void SETCON(std::FILE* out, std::istream* in) {
  con.f = out;
  con.first = true;
  conin = in;
}
void FLUSHCON() {
  if (con.f) std::fflush(con.f);
}

bool LSTOPEN(const std::string& name) {
  LSTCLOSE();
  lst.f = std::fopen(name.c_str(), "wb");
  if (lst.f) std::setvbuf(lst.f, nullptr, _IOFBF, 1 << 16);
  lst.first = true;
  return lst.f != nullptr;
}
void LSTCLOSE() {
  if (lst.f) std::fclose(lst.f);
  lst.f = nullptr;
}
bool LSTISOPEN() { return lst.f != nullptr; }

std::string DATETX(int day, int month, int year, int hh, int mm, int ss) {
  static const char* months = "JANFEBMARAPRMAYJUNJULAVGSEPOCTNOVDEC";
  std::string mon = (month >= 1 && month <= 12) ? std::string(months + 3 * (month - 1), 3) : "   ";
  return cat(",   ", fI(day, 2), "-", mon, "-", fI(year, 4), "   ", fI(hh, 2, 2), ":", fI(mm, 2, 2), ":",
             fI(ss, 2, 2));
}

void PAGEHD(int nl, int& line) {
  if (nl > 0) {
    line = ++page_lines;
    if (page_lines <= 46) return;
    page_lines = 1;
    if (CTL.PAGES > 0) {
      line = 0;
    } else {
      line = 1;
      return;
    }
  } else {
    page_lines = 0;
  }
  std::time_t t = static_cast<std::time_t>(clockfn());
  std::tm tm;
  localtime_r(&t, &tm);
  std::string date = DATETX(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  const std::string& title = CTL.TITLE;
  if (CTL.PAGES > 0) {
    int p = CTL.PAGES;
    int w = p < 10 ? 1 : p < 100 ? 2 : p < 1000 ? 3 : 4;
    LSTLIN(cat("1", fX(65), "Page : ", fI(p, w)));
    if (CTL.PAGES < INT32_MAX) ++CTL.PAGES;  // a huge first number from PAGES stays put, never wraps
  } else {
    LSTLIN("1");
  }
  LSTLIN("");
  LSTLIN(cat(fX(9), "ZEK_7.2 : Pre/Post Processing", date));
  LSTLIN(cat(fX(9), "ZEK_7.2 : ", title));
  for (int k = 0; k < 4; ++k) LSTLIN("");
}

int PAGELN() {
  int line = 0;
  PAGEHD(1, line);
  return line;
}

void PTIME(int id, int mode) {
  if (mode == 1) {
    ++NTLOG;
    if (NTLOG <= MAXLOG) {
      log_id[NTLOG] = id;
      log_t[NTLOG] = 0.0;
    }
    start_stamp = clockfn();
  } else if (mode == 2) {
    double t = std::round((clockfn() - start_stamp) * 100.0) / 100.0;
    if (NTLOG >= 1 && NTLOG <= MAXLOG) log_t[NTLOG] = t;
  } else if (mode == 3) {
    int n = NTLOG < MAXLOG ? NTLOG : MAXLOG;
    double tot = 0.0;
    for (int k = 1; k <= n; ++k) tot += log_t[k];
    int line;
    PAGEHD(0, line);
    LSTTTL(8, "SOLUTION PROCESS TIME LOG");
    LSTLIN(fX(14));
    LSTLIN("");
    LSTLIN(cat(fX(8), "SOLUTION TYPE", fX(40), "CPU", fX(8), "REAL"));
    LSTLIN("");
    for (int k = 1; k <= n; ++k) LSTLIN(timeline(label(log_id[k]), log_t[k], log_t[k]));
    LSTLIN(" ");
    LSTLIN(timeline(label(100), tot, tot));
  } else {
    NTLOG = 0;
  }
}

double PTLAST() {
  int n = NTLOG < MAXLOG ? NTLOG : MAXLOG;
  return n >= 1 ? log_t[n] : 0.0;
}

void RSTLST() {
  page_lines = 0;
  NTLOG = 0;
  con.first = true;
}

void SETCLOCK(double (*clock)()) { clockfn = clock ? clock : wallclock; }

}  // namespace zek
