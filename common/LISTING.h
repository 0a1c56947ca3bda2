// Listing and console lines with carriage control, listing pages and
// progress lines.
#pragma once
#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>
#include <string_view>

namespace zek {

// A line's first character is its carriage control: ' ' next line, '0' one
// empty line first, '1' new page, '+' over the current line.  An empty
// string is an empty line.
void LSTLIN(std::string_view line);  // listing (unit 2)
void CONLIN(std::string_view line);  // console
// A listing table's title after indent blanks, its underline of '-' and an
// empty line.
void listing_title(int indent, std::string_view title);
// The same line to the listing, then to the console.
void BOTHLN(std::string_view line);
// An " ERROR : " line: listing and console, and the run is marked as failed.
void ERRLIN(std::string_view line);
// An " ERROR : " line for an input line that the run passes over: listing
// and console, counted as rejected (SETREJ), the run goes on.
void REJLIN(std::string_view line);
// A prompt: shown without a line end, the cursor stays after it.
void CONPRM(std::string_view line);
// One answer line from the console input ("" and false at end of input).
bool CONGET(std::string& answer);

// Progress line: control, name padded to six, " No", I8, " from", I8.
void progress_line(char control, std::string_view name, int64_t item, int64_t total);

// The console streams, replaceable by tests (default stdout and std::cin).
void set_console(std::FILE* out, std::istream* in);
void FLUSHCON();
// Does the name lead to the file the console or the error stream is
// written to (a redirected output, /dev/stdout)?  Read back, it would grow
// with every line taken from it.
bool is_console_file(const std::string& name);

// The listing file on unit 2.
bool open_listing(const std::string& name);
void close_listing();
bool listing_is_open();

// PAGEHD(NL, LINE): NL = 0 starts a new page with its header; NL > 0 counts
// the line the caller is about to write.  LINE: its number on the page,
// 0 after a new page with header, 1 after a page boundary without header.
void PAGEHD(int nl, int& line);
// Convenience: counts one line and writes the continuation heading lines
// when PAGEHD started a new page.  Returns PAGEHD's LINE.
int count_page_line();

// Date-and-time text of the page header, for a given broken-down time
// (day, month 1..12, year, hour, minute, second).
std::string page_date_text(int day, int month, int year, int hh, int mm, int ss);

// Resets the listing and time-log state at the start of a run.
void reset_listing();

// Listing name for a deck name: file-name part after the last "\" or "/",
// its stem up to the last ".", then ".REZ" (".~RE" when the deck's own
// extension starts with ".REZ").
std::string listing_name(const std::string& deck);

}  // namespace zek
