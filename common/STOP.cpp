#include "common/STOP.h"

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/UNITS.h"

namespace zek {

namespace {
bool run_error = false;
}

void SETERR() { run_error = true; }
bool RUNERR() { return run_error; }

void INPERR(std::initializer_list<std::string_view> lines) {
  SETERR();
  for (std::string_view l : lines) BOTHLN(l);
  if (CTL.SOL != 0) ENDRUN(true);
}

void INPERR(const std::vector<std::string>& lines) {
  SETERR();
  for (const std::string& l : lines) BOTHLN(l);
  if (CTL.SOL != 0) ENDRUN(true);
}

void INPERR_FRAMED(std::initializer_list<std::string_view> lines) {
  SETERR();
  BOTHLN("");
  for (std::string_view l : lines) BOTHLN(l);
  BOTHLN("");
  if (CTL.SOL != 0) ENDRUN(true);
}

void DAMAGED(int unit) {
  ERRLIN(cat(" ERROR : Damaged record in file ", UISOPEN(unit) ? UNAME(unit) : ZEKNAM(unit)));
  ENDRUN(true);
}

void ENDRUN(bool error) {
  if (error) run_error = true;
  PTIME(0, 3);
  CONLIN("");
  FLUSHCON();
  LSTCLOSE();
  UCLOSEALL();
  DELSCR();
  int status = run_error ? EXIT_ERROR : EXIT_NORMAL;
  run_error = false;
  throw RunEnded{status};
}

void EXSTOP(const std::string& module) { EXSTOP_TEXT(cat("EX_", module, " : Program error")); }

void EXSTOP_TEXT(const std::string& text) {
  CONLIN(cat(" ", text));
  if (LSTISOPEN()) LSTLIN(cat(" ", text));
  FLUSHCON();
  LSTCLOSE();
  UCLOSEALL();
  run_error = false;
  throw ProgramStop{text};
}

}  // namespace zek
