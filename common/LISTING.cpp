/*
 * Prints lines whose first character is a carriage control, to the listing, the console or both.
 * The line functions all end in Printer::put, which drops the line while its stream is null, so
 * listing text counts only after open_listing. PAGEHD keeps the line count of the page and prints
 * page heads through the same path. Streams, page count and the cached total are shared by the
 * whole program without a lock, so one thread must do the printing.
 */
#include "common/LISTING.h"

#include <sys/stat.h>
#include <unistd.h>


#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iostream>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/STREAMBUF.h"
#include "common/UNITS.h"

namespace zek {

namespace {

// The line feed comes before a line, not after it: a line ends in a bare carriage return and the
// next one supplies the advance. Two lines " A" and " B" in the listing give "\nA\r\nB\r".
struct Printer {
  std::FILE* f = nullptr;
  bool first = true;   // nothing precedes the console's very first line
  bool console = false;

  void put(std::string_view line, bool prompt = false) {
    if (!f) return;
    char cc = line.empty() ? ' ' : line[0];
    std::string_view body = line.empty() ? line : line.substr(1);
    // One thread writes the listing and the console: the stream's lock is
    // not taken per piece of a line.
    if (!(console && first)) {
      switch (cc) {
        case '0': fwrite_unlocked("\n\r\n", 1, 3, f); break;
        case '1': fputc_unlocked('\f', f); break;
        // No advance: the last line ended in a carriage return, so this text goes over it.
        case '+': break;
        default: fputc_unlocked('\n', f); break;
      }
    }
    first = false;
    fwrite_unlocked(body.data(), 1, body.size(), f);
    // A prompt leaves the cursor behind its text for the answer.
    if (!prompt) fputc_unlocked('\r', f);
  }
};

Printer lst;
Printer con{stdout, true, true};
std::istream* conin = &std::cin;

// Page state
int page_lines = 0;

}  // namespace

void LSTLIN(std::string_view line) { lst.put(line); }
void CONLIN(std::string_view line) { con.put(line); }
void listing_title(int indent, std::string_view title) {
  LSTLIN(cat(fX(indent), title));
  LSTLIN(cat(fX(indent), std::string(title.size(), '-')));
  LSTLIN("");
}
void BOTHLN(std::string_view line) {
  lst.put(line);
  con.put(line);
}
void ERRLIN(std::string_view line) {
  mark_run_failed();
  BOTHLN(line);
}
void REJLIN(std::string_view line) {
  SETREJ();
  BOTHLN(line);
}
void CONPRM(std::string_view line) {
  con.put(line, true);
  // Without a line end the prompt could stay in the stream's buffer while the program waits for
  // input.
  FLUSHCON();
}
// False means no input or its end; an empty line returns true with an empty answer.
bool CONGET(std::string& answer) {
  answer.clear();
  if (!conin || !std::getline(*conin, answer)) return false;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

void progress_line(char control, std::string_view name, int64_t item, int64_t total) {
  // One per element: built in place, no temporary strings.
  char s[31];
  // The pieces fill the buffer exactly: 1 + 6 + 3 + 8 + 5 + 8 = 31. A name beyond six characters
  // is cut.
  s[0] = control;
  std::memset(s + 1, ' ', 6);
  std::memcpy(s + 1, name.data(), std::min<size_t>(name.size(), 6));
  std::memcpy(s + 7, " No", 3);
  edit_integer(s + 10, item, 8);
  std::memcpy(s + 18, " from", 5);
  // The total stays while the items count up: edited once.
  static int64_t edited = -1;
  static char total_text[8];
  // The test on a negative value forces the first edit even when total is -1, the starting mark.
  if (total != edited || edited < 0) {
    edit_integer(total_text, total, 8);
    edited = total;
  }
  std::memcpy(s + 23, total_text, 8);
  CONLIN(std::string_view(s, sizeof s));
}

void set_console(std::FILE* out, std::istream* in) {
  con.f = out;
  // The first line on the new stream again goes out without an advance.
  con.first = true;
  conin = in;
}
void FLUSHCON() {
  if (con.f) std::fflush(con.f);
}
// Compares device and inode instead of names, so a link or another path to the same file is
// recognized. A file that does not exist is not the console.
bool is_console_file(const std::string& name) {
  struct stat named;
  if (::stat(name.c_str(), &named) != 0) return false;
  auto same = [&](int fd) {
    struct stat out;
    return fd >= 0 && ::fstat(fd, &out) == 0 && out.st_dev == named.st_dev && out.st_ino == named.st_ino;
  };
  return (con.f && same(fileno(con.f))) || same(STDOUT_FILENO) || same(STDERR_FILENO);
}

bool open_listing(const std::string& name) {
  close_listing();
  if (!file_or_absent(name)) return false;
  lst.f = std::fopen(name.c_str(), "wb");
  // Kept until the next listing is open, and past the end of the process
  // (a listing left open is flushed after the static objects are gone).
  static auto* buf = new std::unique_ptr<char[]>;
  // The old stream was closed above, so nothing uses the previous buffer when it is replaced here.
  if (lst.f) *buf = own_stream_buffer(lst.f);
  lst.first = true;
  return lst.f != nullptr;
}
void close_listing() {
  if (lst.f) std::fclose(lst.f);
  lst.f = nullptr;
}
bool listing_is_open() { return lst.f != nullptr; }

std::string page_date_text(int day, int month, int year, int hh, int mm, int ss) {
  static const char* months = "JANFEBMARAPRMAYJUNJULAVGSEPOCTNOVDEC";
  // Three letters per month: month 3 starts at offset 6, "MAR". A month outside 1..12 prints as
  // blanks.
  std::string mon = (month >= 1 && month <= 12) ? std::string(months + 3 * (month - 1), 3) : "   ";
  return cat(",   ", fI(day, 2), "-", mon, "-", fI(year, 4), "   ", fI(hh, 2, 2), ":", fI(mm, 2, 2), ":",
             fI(ss, 2, 2));
}

// With nl > 0 this counts one line and returns its number, 1 to 46. The 47th starts a new page:
// with page numbers on, line becomes 0 and a head is printed; otherwise line is 1 and no head
// appears. With nl of 0 or less a head is printed at once, the count restarts and line is left as
// it was.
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
  std::time_t t = static_cast<std::time_t>(run_clock());
  std::tm tm;
  localtime_r(&t, &tm);
  std::string date = page_date_text(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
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

// Returns 0 when this line has just caused a page head.
int count_page_line() {
  int line = 0;
  PAGEHD(1, line);
  return line;
}
std::string listing_name(const std::string& deck) {
  size_t s = deck.find_last_of("\\/");
  size_t start = (s == std::string::npos) ? 0 : s + 1;
  std::string part = deck.substr(start);
  size_t dot = part.rfind('.');
  std::string stem = (dot == std::string::npos) ? part : part.substr(0, dot);
  std::string ext = (dot == std::string::npos) ? "" : part.substr(dot);
  // "MODEL.DAT" gives "MODEL.REZ", but a deck "MODEL.REZ" gives "MODEL.~RE", so that the listing
  // does not take the deck's own name. The directory is dropped.
  return stem + (ext.compare(0, 4, ".REZ") == 0 && ext.size() >= 4 ? ".~RE" : ".REZ");
}

// Restarts the counting only; an open listing stays open.
void reset_listing() {
  page_lines = 0;
  con.first = true;
  PTIME(0, 0);
}

}  // namespace zek
