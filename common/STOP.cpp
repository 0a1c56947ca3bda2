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
int64_t rejected = 0;
}

void mark_run_failed() { run_error = true; }
bool run_failed() { return run_error; }
void SETREJ() { ++rejected; }
int64_t REJCNT() { return rejected; }

void input_error(std::initializer_list<std::string_view> lines) {
  mark_run_failed();
  for (std::string_view l : lines) BOTHLN(l);
  if (CTL.SOL != 0) ENDRUN(true);
}

void input_error(const std::vector<std::string>& lines) {
  mark_run_failed();
  for (const std::string& l : lines) BOTHLN(l);
  if (CTL.SOL != 0) ENDRUN(true);
}

void input_error_framed(std::initializer_list<std::string_view> lines) {
  mark_run_failed();
  BOTHLN("");
  for (std::string_view l : lines) BOTHLN(l);
  BOTHLN("");
  if (CTL.SOL != 0) ENDRUN(true);
}

void disk_write_failure() {
  ERRLIN(DISK_FULL);
  ENDRUN(true);
}

void damaged_record(int unit) {
  ERRLIN(cat(" ERROR : Damaged record in file ", UISOPEN(unit) ? UNAME(unit) : scratch_name(unit)));
  ENDRUN(true);
}

void ENDRUN(bool error) {
  if (error) run_error = true;
  int status = run_error ? EXIT_ERROR : rejected > 0 ? EXIT_REJECTED : EXIT_NORMAL;
  const std::string count =
      cat(" WARNING : Run completed with ", std::to_string(rejected), rejected == 1 ? " rejected input line" : " rejected input lines");
  if (status == EXIT_REJECTED && listing_is_open()) {
    LSTLIN("");
    LSTLIN(count);
  }
  PTIME(0, 3);
  CONLIN("");
  if (status == EXIT_REJECTED) {
    CONLIN(count);
    CONLIN("");
  }
  FLUSHCON();
  drop_scratch_units();  // deleted next: what they hold is not written
  UCLOSEALL();
  // A result file that could not be written out at its close.
  if (run_error) status = EXIT_ERROR;
  delete_scratch_files();
  // The store, the kept matrices and the Sturm factor of the eigen
  // solutions, also where their numbers go beyond the pattern's four digits.
  for (int n = 10000; n <= 5 * MOD.NBLK + 3; ++n)
    if (FEXIST(block_file_name(n))) FDELETE(block_file_name(n));
  // Last, with the room the scratch files leave: a run that filled the disk
  // still has its listing written out.
  close_listing();
  run_error = false;
  rejected = 0;
  throw RunEnded{status};
}

void EXSTOP(const std::string& module) { EXSTOP_TEXT(cat("EX_", module, " : Program error")); }

void EXSTOP_TEXT(const std::string& text) {
  CONLIN(cat(" ", text));
  if (listing_is_open()) LSTLIN(cat(" ", text));
  FLUSHCON();
  close_listing();
  UCLOSEALL();
  run_error = false;
  rejected = 0;
  throw ProgramStop{text};
}

}  // namespace zek
