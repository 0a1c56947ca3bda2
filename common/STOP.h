// How a run ends.  Modules never call exit(): ENDRUN and the "EX_" stop
// throw, and FEMAIN turns what it catches into the process exit status, so
// tests can drive phases in-process and inspect what they left behind.
//
// The error rules, one routine each: an input error (a card or a model the
// run cannot take) is input_error (or input_error_framed), which ends the run unless
// SOL is 0; a scratch record that a reader refuses is damaged_record; a
// write the system refuses is disk_write_failure; an impossible internal
// state is EXSTOP.  A module writes no " ERROR : " rule
// of its own.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zek {

// Process exit statuses.
enum : int {
  EXIT_NORMAL = 0,     // the run ended normally
  EXIT_ERROR = 1,      // the run ended on an input error or exhausted memory
  EXIT_NODECK = 2,     // no deck could be opened
  EXIT_PROGRAM = 3,    // "EX_" internal inconsistency
  EXIT_REJECTED = 4,   // the run completed, with input lines passed over
};

// Thrown by ENDRUN after the time log, the closes and the clean-up.
struct RunEnded {
  int status;
};

// Thrown by EXSTOP: the text has been written, nothing was cleaned up.
struct ProgramStop {
  std::string text;
};

// Marks the run as ended on an error: ENDRUN then exits non-zero.  Every
// " ERROR : " writer calls it (the listing helpers ERRLIN do).
void mark_run_failed();
bool run_failed();

// Counts an input line that the run passes over and goes on without (an
// unregular control entry, a missing INCLUDE file...): a completed run then
// ends with EXIT_REJECTED and names the count on its last console line.
void SETREJ();
int64_t REJCNT();

// The input-error rule: the lines go to the listing and the console, the
// run is marked as failed, and it ends unless it is an input check (SOL 0),
// which goes on to report what else is wrong.  No lines: only the rule.
void input_error(std::initializer_list<std::string_view> lines);
void input_error(const std::vector<std::string>& lines);
// The same with an empty line before and after the lines.
void input_error_framed(std::initializer_list<std::string_view> lines);

// The disk-write rule: a write (or the write-back of a cached page) that
// the system refuses ends the run with DISK_FULL.  The translator says the
// same.
inline constexpr std::string_view DISK_FULL = " ERROR : Disk write failure - disk full ?";
[[noreturn]] void disk_write_failure();

// The damaged-record rule: a record of a file that is missing, short or
// holds what its reader cannot take ends the run with " ERROR : Damaged
// record in file NAME" (the unit's file, ZEKnnn.BIN when it is closed).
[[noreturn]] void damaged_record(int unit);

// Ends the run in order (time log, close, delete scratch files).  Does not
// return.  With error = true the exit status is EXIT_ERROR whatever else.
[[noreturn]] void ENDRUN(bool error = false);

// Immediate stop on an internal inconsistency: writes "EX_<module> : Program
// error" (or the given text verbatim when it does not start with a module
// name) to the console and the listing, without the end-of-run clean-up.
[[noreturn]] void EXSTOP(const std::string& module);
[[noreturn]] void EXSTOP_TEXT(const std::string& text);

}  // namespace zek
