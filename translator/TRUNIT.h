// The translator's four files: unit 1 the input deck (later the ordered
// scratch deck), 2 the output deck, 3 the line store of fixed 100-byte
// records, 4 the warnings file "ZEKTRA.ERR".  Text lines are written with
// CR LF; lines read lose their line end, either form.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zek {

enum class TrMode {
  OLD,      // existing file, read
  NEW,      // must not exist, written
  UNKNOWN,  // created or emptied, written
  SCRATCH,  // unnamed, removed when closed
};

bool TROPEN(int unit, const std::string& name, TrMode mode);
void TRCLOS(int unit, bool del = false);
void TRCLALL();
// One text line; false at the end of the file.
bool TRREAD(int unit, std::string& line);
// Back to the start of the line read last, so that it is read again.
void TRBACK(int unit);
void TRREW(int unit);
void TRWRIT(int unit, std::string_view line);
// Direct records of 100 bytes, record n from byte (n-1)*100, blank padded.
void TRDIRW(int unit, int64_t rec, std::string_view text);
bool TRDIRR(int unit, int64_t rec, std::string& text);
// The name the unit was opened with (empty for a scratch file).
std::string TRNAME(int unit);
// True when a write to the unit failed since it was opened (its pending
// writes are made first).
bool TRFAIL(int unit);

// "ZEKTRA.ERR" closed and deleted when it holds no warning.
void drop_empty_warnings();
// A translation ended on an error: the message on the console and a
// warnings file without warnings deleted.  Returns the error status.
int end_translation(std::string_view message);
// A translation whose scratch files could not be written: the output deck
// half written deleted (a deck left half written is no translation), then
// as end_translation with the disk message.
int end_on_failed_write();

// A warning: the console line, and the line for "ZEKTRA.ERR" (unit 4).
void TRWARN(std::string_view console, std::string_view errfile);
// Lines written to "ZEKTRA.ERR" since it was opened.
int64_t TRNWRN();

}  // namespace zek
