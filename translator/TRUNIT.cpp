#include "translator/TRUNIT.h"

#include <sys/types.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/LISTING.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/STREAMBUF.h"
#include "common/UNITS.h"

namespace zek {

namespace {

constexpr int64_t RECL = 100;

struct Unit {
  std::FILE* f = nullptr;
  std::unique_ptr<char[]> iobuf;  // the stream's own buffer
  std::string name;
  off_t last = -1;  // start of the line read last
  bool failed = false;
  off_t dpos = -1;  // direct records: position after the last one, and
  char dop = 0;     // whether it was read ('r') or written ('w')
};

// Positions a direct unit for record REC; a record that follows the last
// one in the same direction needs no seek.
bool seek_rec(Unit& x, int64_t rec, char op) {
  const off_t at = static_cast<off_t>((rec - 1) * RECL);
  if (at == x.dpos && op == x.dop) return true;
  x.dop = op;
  return fseeko(x.f, at, SEEK_SET) == 0;
}

// Never destroyed: a stream still open when the process ends is flushed
// after the static objects are gone, from the buffer its unit holds.
std::array<Unit, 5>& units = *new std::array<Unit, 5>();
int64_t nwarn = 0;

Unit* unit_of(int u) { return u >= 1 && u <= 4 && units[u].f ? &units[u] : nullptr; }

}  // namespace

bool TROPEN(int u, const std::string& name, TrMode mode) {
  if (u < 1 || u > 4) return false;
  TRCLOS(u);
  std::FILE* f = nullptr;
  std::error_code ec;
  switch (mode) {
    case TrMode::OLD:
      // Only a file: opening a pipe would wait for a writer that may never come.
      if (name.empty() || !std::filesystem::is_regular_file(name, ec)) return false;
      f = std::fopen(name.c_str(), "rb");
      break;
    case TrMode::NEW: f = name.empty() ? nullptr : std::fopen(name.c_str(), "wbx"); break;
    case TrMode::UNKNOWN: f = file_or_absent(name) ? std::fopen(name.c_str(), "wb") : nullptr; break;
    case TrMode::SCRATCH: f = std::tmpfile(); break;
  }
  if (!f) return false;
  units[u] = Unit{};
  units[u].f = f;
  units[u].iobuf = own_stream_buffer(f);
  units[u].name = mode == TrMode::SCRATCH ? std::string() : name;
  if (u == 4) nwarn = 0;
  return true;
}

void TRCLOS(int u, bool del) {
  Unit* x = unit_of(u);
  if (!x) return;
  if (std::fclose(x->f) != 0) x->failed = true;
  if (del && !x->name.empty()) {
    std::error_code ec;
    std::filesystem::remove(x->name, ec);
  }
  bool failed = x->failed;
  *x = Unit{};
  x->failed = failed;
}

void TRCLALL() {
  for (int u = 1; u <= 4; ++u) TRCLOS(u);
}

bool TRREAD(int u, std::string& line) {
  line.clear();
  Unit* x = unit_of(u);
  if (!x) return false;
  x->last = ftello(x->f);
  int c;
  bool any = false;
  while ((c = std::getc(x->f)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void TRBACK(int u) {
  Unit* x = unit_of(u);
  if (x && x->last >= 0) fseeko(x->f, x->last, SEEK_SET);
}

void TRREW(int u) {
  Unit* x = unit_of(u);
  if (!x) return;
  std::fflush(x->f);
  std::rewind(x->f);
  x->last = -1;
}

void TRWRIT(int u, std::string_view line) {
  Unit* x = unit_of(u);
  if (!x) return;
  if (std::fwrite(line.data(), 1, line.size(), x->f) != line.size() || std::fputs("\r\n", x->f) < 0)
    x->failed = true;
  if (u == 4) ++nwarn;
}

void TRDIRW(int u, int64_t rec, std::string_view text) {
  Unit* x = unit_of(u);
  if (!x || rec < 1) return;
  char buf[RECL];
  for (int64_t i = 0; i < RECL; ++i) buf[i] = i < static_cast<int64_t>(text.size()) ? text[i] : ' ';
  if (!seek_rec(*x, rec, 'w') || std::fwrite(buf, 1, RECL, x->f) != static_cast<size_t>(RECL)) {
    x->failed = true;
    x->dop = 0;
  }
  x->dpos = static_cast<off_t>(rec * RECL);
}

bool TRDIRR(int u, int64_t rec, std::string& text) {
  Unit* x = unit_of(u);
  text.assign(RECL, ' ');
  if (!x || rec < 1) return false;
  bool ok = seek_rec(*x, rec, 'r') && std::fread(text.data(), 1, RECL, x->f) == static_cast<size_t>(RECL);
  x->dpos = ok ? static_cast<off_t>(rec * RECL) : -1;
  return ok;
}

std::string TRNAME(int u) { return unit_of(u) ? units[u].name : std::string(); }

bool TRFAIL(int u) {
  if (u < 1 || u > 4) return false;
  // Buffered writes fail when they reach the file: they go there first.
  if (units[u].f && std::fflush(units[u].f) != 0) units[u].failed = true;
  return units[u].failed || (units[u].f && std::ferror(units[u].f));
}

void drop_empty_warnings() {
  if (TRNWRN() == 0) TRCLOS(4, true);
}

int end_translation(std::string_view message) {
  CONLIN(message);
  drop_empty_warnings();
  return EXIT_ERROR;
}

int end_on_failed_write() {
  TRCLOS(2, true);
  return end_translation(DISK_FULL);
}

void TRWARN(std::string_view console, std::string_view errfile) {
  CONLIN(console);
  TRWRIT(4, errfile);
}

int64_t TRNWRN() { return nwarn; }

}  // namespace zek
