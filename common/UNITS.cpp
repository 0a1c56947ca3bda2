#include "common/UNITS.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/OPNFIL.h"
#include "common/SCRATCHSTORE.h"
#include "common/STOP.h"
#include "common/STREAMBUF.h"

namespace zek {

namespace {

// Direct files go through a small write-back cache of file pages with
// positioned reads and writes: records written and read back in turn cost
// no seek, flush or re-read of the stream buffer.  The cache knows the
// file's length as its records make it; pages go back at eviction and at
// close.  A scratch file whose bytes the store holds needs no pages: its
// records go straight to and from the store, until its bytes go to disk.
class DirCache {
 public:
  DirCache(int fd, std::shared_ptr<ScratchHandle> back) : fd_(fd), back_(std::move(back)) {
    paged_ = !(back_ && back_->in_memory());
    struct stat st;
    size_ = fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    disk_ = size_;
  }
  // N bytes from P, then blanks up to LEN bytes.  False when a page could
  // not be written back.
  bool put(int64_t at, const unsigned char* p, int64_t n, int64_t len) {
    if (in_store()) {
      const int64_t copy = std::min(n, len);
      return back_->write(at, p, copy) && back_->fill(at + copy, ' ', len - copy);
    }
    bool ok = true;
    for (int64_t done = 0; done < len;) {
      Page* pg = page(at / PS, ok);
      const int64_t o = at % PS, take = std::min(len - done, PS - o);
      unsigned char* to = pg->b.data() + o;
      const int64_t copy = std::clamp<int64_t>(n - done, 0, take);
      if (copy > 0) std::memcpy(to, p + done, static_cast<size_t>(copy));
      if (copy < take) std::memset(to + copy, ' ', static_cast<size_t>(take - copy));
      pg->dirty = true;
      pg->lo = std::min(pg->lo, o);
      pg->hi = std::max(pg->hi, o + take);
      at += take;
      done += take;
      size_ = std::max(size_, at);
    }
    return ok;
  }
  // The first N of the LEN bytes at AT; false when the LEN bytes are not in
  // the file, ok false when a page could not be written back to make room.
  bool get(int64_t at, unsigned char* p, int64_t n, int64_t len, bool& ok) {
    if (in_store()) {
      if (at + len > back_->size()) return false;
      ok = back_->read(at, p, n) == n;
      return true;
    }
    if (at + len > size_) return false;
    while (n > 0) {
      Page* pg = page(at / PS, ok);
      const int64_t o = at % PS, take = std::min(n, PS - o);
      std::memcpy(p, pg->b.data() + o, static_cast<size_t>(take));
      at += take;
      p += take;
      n -= take;
    }
    return true;
  }
  bool flush() {
    if (!paged_) return true;
    bool ok = true;
    for (Page& pg : pages_) ok = write_back(pg) && ok;
    return ok;
  }

 private:
  static constexpr int64_t PS = 1 << 16;
  static constexpr int NP = 256;
  struct Page {
    int64_t no = -1;
    bool dirty = false;
    int64_t lo = PS, hi = 0;  // the changed bytes
    std::vector<unsigned char> b;
  };

  bool write_back(Page& pg) {
    if (!pg.dirty) return true;
    pg.dirty = false;
    // Only the changed bytes go back: scattered records cost a record each.
    // (Bytes never written read as zeros, from the page or from the file.)
    const int64_t at = pg.no * PS;
    const int64_t from = pg.lo, to = std::min(pg.hi, size_ - at);
    pg.lo = PS;
    pg.hi = 0;
    if (!pwrite_all(fd_, pg.b.data() + from, to - from, at + from)) return false;
    disk_ = std::max(disk_, at + to);
    return true;
  }
  // Direct-mapped: page no lives in slot no % NP, so a window of up to NP
  // pages that slides through the file never evicts itself.
  Page* page(int64_t no, bool& ok) {
    const size_t slot = static_cast<size_t>(no % NP);
    // Slots come as the file reaches them: a small file costs a few pages,
    // not the whole table, when it opens and closes.
    if (slot >= pages_.size()) pages_.resize(std::min<size_t>(NP, std::max(slot + 1, 2 * pages_.size())));
    Page* pg = &pages_[slot];
    if (pg->no == no) return pg;
    ok = write_back(*pg) && ok;
    pg->b.resize(static_cast<size_t>(PS));
    int64_t got = 0;
    // Nothing to read beyond what the file holds.
    while (got < PS && no * PS + got < disk_) {
      const ssize_t r = pread(fd_, pg->b.data() + got, static_cast<size_t>(PS - got), static_cast<off_t>(no * PS + got));
      if (r <= 0) break;
      got += r;
    }
    std::memset(pg->b.data() + got, 0, static_cast<size_t>(PS - got));
    pg->no = no;
    return pg;
  }

  // True while the store holds the bytes; once they went to disk the
  // pages take over from the length the file has there.
  bool in_store() {
    if (paged_) return false;
    if (back_->in_memory()) return true;
    paged_ = true;
    size_ = disk_ = back_->size();
    return false;
  }

  int fd_;
  std::shared_ptr<ScratchHandle> back_;
  bool paged_ = true;
  int64_t size_ = 0;  // length the records give the file
  int64_t disk_ = 0;  // length the file has on disk
  std::vector<Page> pages_;
};

struct Unit {
  std::shared_ptr<ScratchHandle> back;  // a scratch file the store holds
  std::shared_ptr<DirCache> dir;  // direct files
  std::FILE* f = nullptr;
  std::unique_ptr<char[]> iobuf;  // the stream's own buffer
  std::string name;
  UKind kind = UKind::SEQ;
  int64_t reclen = 0;
  bool writing = false;  // last operation was a write
  bool peeked = false;   // sequential: the next record's first length word is read
  uint32_t peekw = 0;
};

// Never destroyed: a stream still open when the process ends is flushed
// after the static objects are gone, from the buffer its unit holds.
std::array<Unit, 100>& units = *new std::array<Unit, 100>();
const std::string noname;

Unit& unit_of(int u) {
  if (u < 1 || u >= static_cast<int>(units.size()) || !units[u].f) EXSTOP_TEXT(cat("EX_UNIT ", fI(u, 0), " : Program error"));
  return units[u];
}

void wr(std::FILE* f, const void* p, size_t n) {
  if (n && std::fwrite(p, 1, n, f) != n) {
    disk_write_failure();
  }
}

// Puts back a length word read ahead by SEQRD.
void unpeek(Unit& u) {
  if (!u.peeked) return;
  u.peeked = false;
  fseeko(u.f, -4, SEEK_CUR);
}

// What the stream holds goes out, or the run ends: a scratch file's bytes
// may leave memory for the disk here, the whole file at once.
void flush_or_end(Unit& u) {
  if (std::fflush(u.f) != 0) disk_write_failure();
}

// Sequential: remove what follows the current position before a write.
void start_write(Unit& u) {
  unpeek(u);
  if (u.writing) return;
  flush_or_end(u);
  off_t pos = ftello(u.f);
  std::fseek(u.f, 0, SEEK_END);
  off_t end = ftello(u.f);
  if (pos < end) {
    flush_or_end(u);
    if (u.back ? !u.back->truncate(pos) : ftruncate(fileno(u.f), pos) != 0) EXSTOP_TEXT("EX_SEQWR : Program error");
  }
  fseeko(u.f, pos, SEEK_SET);
  u.writing = true;
}

void start_read(Unit& u) {
  if (!u.writing) return;
  flush_or_end(u);
  fseeko(u.f, ftello(u.f), SEEK_SET);
  u.writing = false;
}

bool rd32(std::FILE* f, uint32_t& v) { return std::fread(&v, 4, 1, f) == 1; }

}  // namespace

bool FEXIST(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

bool file_or_absent(const std::string& name) {
  std::error_code ec;
  const std::filesystem::file_type type = std::filesystem::status(name, ec).type();
  return type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular;
}

int64_t file_length(const std::string& name) {
  const int64_t held = stored_size(name);
  if (held >= 0) return held;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(name, ec);
  return ec ? -1 : static_cast<int64_t>(bytes);
}

void FDELETE(const std::string& name) {
  forget_stored(name);
  std::error_code ec;
  std::filesystem::remove(name, ec);
}

bool UOPEN(int u, const std::string& name, UKind kind, UStat st, int64_t reclen) {
  if (u < 1 || u >= static_cast<int>(units.size())) return false;
  if (units[u].f) UCLOSE(u);
  if (!file_or_absent(name)) return false;
  bool exists = FEXIST(name);
  const char* mode = nullptr;
  switch (st) {
    case UStat::OLD: if (!exists) return false; mode = "r+b"; break;
    case UStat::NEW: if (exists) return false; mode = "w+b"; break;
    case UStat::REPLACE: mode = "w+b"; break;
    case UStat::APPEND: mode = exists ? "r+b" : "w+b"; break;
  }
  bool failed = false;
  std::shared_ptr<ScratchHandle> back = open_in_store(name, st, exists, failed);
  if (failed) return false;
  std::FILE* f = back ? handle_stream(*back) : std::fopen(name.c_str(), mode);
  if (!f && !back && st == UStat::OLD) f = std::fopen(name.c_str(), "rb");  // a read-only deck
  if (!f) return false;
  units[u].iobuf = own_stream_buffer(f);
  // A unit is used by one thread at a time: its stream takes no lock per call.
  __fsetlocking(f, FSETLOCKING_BYCALLER);
  if (st == UStat::APPEND) std::fseek(f, 0, SEEK_END);
  units[u].f = f;
  units[u].name = name;
  units[u].kind = kind;
  units[u].reclen = reclen;
  units[u].writing = false;
  units[u].peeked = false;
  units[u].dir.reset();
  if (kind == UKind::DIR) {
    std::fflush(f);
    units[u].dir = std::make_shared<DirCache>(back ? back->fd() : fileno(f), back);
  }
  units[u].back = std::move(back);
  return true;
}

void UOPENX(int u, const std::string& name, UKind kind, UStat st, int64_t reclen) {
  if (!UOPEN(u, name, kind, st, reclen)) {
    ERRLIN(cat(" ERROR : Cannot open file ", name));
    ENDRUN(true);
  }
}

namespace {

// Closes a unit; false when what it still held could not be written.
// DISCARD (the file goes next): what the stream's buffer and a direct
// file's pages still hold is dropped, not written.
bool close_unit(int u, bool discard) {
  Unit& x = units[u];
  if (discard) __fpurge(x.f);
  bool ok = discard || !x.dir || x.dir->flush();
  ok = (std::fclose(x.f) == 0 || discard) && ok;
  x = Unit{};
  return ok;
}

}  // namespace

void UCLOSE(int u, bool del) {
  if (u < 1 || u >= static_cast<int>(units.size()) || !units[u].f) return;
  const std::string name = units[u].name;
  const bool ok = close_unit(u, del);
  if (del) FDELETE(name);
  if (!ok) disk_write_failure();
}

bool UISOPEN(int u) { return u >= 1 && u < static_cast<int>(units.size()) && units[u].f; }
const std::string& UNAME(int u) { return UISOPEN(u) ? units[u].name : noname; }
int64_t URECL(int u) { return UISOPEN(u) ? units[u].reclen : 0; }

void UREWIND(int u) {
  Unit& x = unit_of(u);
  flush_or_end(x);
  std::rewind(x.f);
  x.writing = false;
  x.peeked = false;
}

void UBACKSP(int u) {
  Unit& x = unit_of(u);
  start_read(x);
  unpeek(x);
  off_t pos = ftello(x.f);
  while (pos >= 8) {
    uint32_t len;
    fseeko(x.f, pos - 4, SEEK_SET);
    if (!rd32(x.f, len)) break;
    pos -= 8 + static_cast<off_t>(len & 0x7fffffffu);
    if (pos < 0) pos = 0;
    if (!(len & 0x80000000u)) break;
  }
  fseeko(x.f, pos < 0 ? 0 : pos, SEEK_SET);
}

void UCLOSEALL() {
  // At the end of a run: the failure is said, and the run's status is an
  // error, but every other unit is still closed.
  for (int u = 1; u < static_cast<int>(units.size()); ++u)
    if (units[u].f && !close_unit(u, false)) ERRLIN(DISK_FULL);
}

void drop_scratch_units() {
  for (int u = 1; u < static_cast<int>(units.size()); ++u)
    if (units[u].f && SCRNAM(std::filesystem::path(units[u].name).filename().string())) close_unit(u, true);
}

Rec& record_buffer() {
  static Rec rec;
  rec.clear();
  return rec;
}

RecIn& record_inbuf() {
  static RecIn rec;
  return rec;
}

void RecIn::get(void* p, size_t n) {
  size_t have = left();
  size_t take = n < have ? n : have;
  if (take) std::memcpy(p, buf.data() + pos_, take);
  if (take < n) {
    std::memset(static_cast<unsigned char*>(p) + take, 0, n - take);
    short_read = true;
  }
  pos_ += n;
}

namespace {

// The segments of a record of RUNS items from DATA: what SEQWR and
// write_sequential_record both write.
void write_segments(int u, const unsigned char* data, std::span<const Rec::Run> runs) {
  Unit& x = unit_of(u);
  start_write(x);
  const uint32_t cap = static_cast<uint32_t>(x.reclen > 0 ? x.reclen : 1024);
  size_t off = 0;       // start of the segment being formed
  size_t fill = 0;      // bytes in it
  bool first = true;
  auto flush = [&] {
    uint32_t len = static_cast<uint32_t>(fill) | (first ? 0u : 0x80000000u);
    wr(x.f, &len, 4);
    wr(x.f, data + off, fill);
    wr(x.f, &len, 4);
    off += fill;
    fill = 0;
    first = false;
  };
  for (const auto& run : runs) {
    int64_t left = run.count;
    if (run.elsize > cap) {
      // A single item longer than a segment: it goes whole into its own.
      while (left-- > 0) {
        if (fill) flush();
        fill = run.elsize;
        flush();
      }
      continue;
    }
    while (left > 0) {
      int64_t room = (cap - fill) / run.elsize;
      if (room == 0) { flush(); continue; }
      int64_t take = room < left ? room : left;
      fill += static_cast<size_t>(take) * run.elsize;
      left -= take;
    }
  }
  if (fill || first) flush();
}

}  // namespace

void SEQWR(int u, const Rec& rec) { write_segments(u, rec.data(), rec.runs()); }

void write_sequential_record(int u, const void* bytes, int64_t count, uint32_t elsize) {
  const Rec::Run run{elsize, count};
  write_segments(u, static_cast<const unsigned char*>(bytes), {&run, 1});
}

namespace {

// The segments of the next sequential record: take(n) reads the n data bytes
// of each from the stream, false when they are not all there.  False at the
// end of the file.
template <class Take>
bool read_segments(int u, Unit& x, Take&& take) {
  start_read(x);
  uint32_t len;
  if (x.peeked) {
    len = x.peekw;
    x.peeked = false;
  } else if (!rd32(x.f, len)) {
    return false;
  }
  bool any = false;
  for (;;) {
    if (any && !(len & 0x80000000u)) {  // the next record's first segment
      x.peeked = true;
      x.peekw = len;
      break;
    }
    const bool ok = take(static_cast<size_t>(len & 0x7fffffffu));
    uint32_t tail;
    if (!ok || !rd32(x.f, tail) || tail != len) damaged_record(u);
    any = true;
    if (!rd32(x.f, len)) break;
  }
  return true;
}

}  // namespace

bool SEQRD(int u, RecIn& rec) {
  Unit& x = unit_of(u);
  rec.buf.clear();
  rec.reset();
  return read_segments(u, x, [&](size_t n) {
    const size_t old = rec.buf.size();
    // The buffer grows as the bytes arrive: a damaged length word of an
    // outside file cannot ask for more memory than the file holds.
    for (size_t got = 0; got < n;) {
      const size_t step = std::min<size_t>(n - got, size_t{1} << 20);
      rec.buf.resize(old + got + step);
      if (std::fread(rec.buf.data() + old + got, 1, step, x.f) != step) return false;
      got += step;
    }
    return true;
  });
}

bool read_record_into(int u, std::span<const RecPart> parts, size_t& size) {
  Unit& x = unit_of(u);
  size = 0;
  size_t part = 0, at = 0;  // the part being filled and the bytes it has
  unsigned char skip[4096];
  return read_segments(u, x, [&](size_t n) {
    size += n;
    while (n > 0) {
      while (part < parts.size() && at == parts[part].bytes) {
        ++part;
        at = 0;
      }
      const bool past = part == parts.size() || parts[part].p == nullptr;
      size_t step = part == parts.size() ? n : std::min(n, parts[part].bytes - at);
      if (past) step = std::min(step, sizeof skip);
      void* to = past ? skip : static_cast<unsigned char*>(parts[part].p) + at;
      if (std::fread(to, 1, step, x.f) != step) return false;
      if (part < parts.size()) at += step;
      n -= step;
    }
    return true;
  });
}

void DIRWR(int u, int64_t recno, const Rec& rec) { write_direct_record(u, recno, rec.data(), rec.size()); }

void write_direct_record(int u, int64_t recno, const void* bytes, size_t n) {
  Unit& x = unit_of(u);
  if (recno < 1 || static_cast<int64_t>(n) > x.reclen || !x.dir) EXSTOP_TEXT("EX_DIRWR : Program error");
  if (!x.dir->put((recno - 1) * x.reclen, static_cast<const unsigned char*>(bytes), static_cast<int64_t>(n), x.reclen)) {
    disk_write_failure();
  }
}

bool DIRRD(int u, int64_t recno, RecIn& rec) {
  rec.reset();
  rec.buf.resize(static_cast<size_t>(URECL(u)));
  return read_direct_record(u, recno, rec.buf.data(), rec.buf.size());
}

bool read_direct_record(int u, int64_t recno, void* bytes, size_t n) {
  Unit& x = unit_of(u);
  if (recno < 1 || !x.dir) return false;
  const int64_t take = std::min<int64_t>(static_cast<int64_t>(n), x.reclen);
  bool ok = true;
  const bool got = x.dir->get((recno - 1) * x.reclen, static_cast<unsigned char*>(bytes), take, x.reclen, ok);
  if (!ok) {
    disk_write_failure();
  }
  if (got && take < static_cast<int64_t>(n)) std::memset(static_cast<unsigned char*>(bytes) + take, 0, n - static_cast<size_t>(take));
  return got;
}

void TXTWR(int u, std::string_view line) {
  Unit& x = unit_of(u);
  wr(x.f, line.data(), line.size());
  wr(x.f, "\r\n", 2);
}

bool read_text_line(std::FILE* f, std::string& line) {
  // The line is found in the stream's buffer, not taken a character at a
  // time.
  static char* buf = nullptr;
  static size_t cap = 0;
  const ssize_t n = getline(&buf, &cap, f);
  if (n <= 0) {
    line.clear();
    return false;
  }
  size_t len = static_cast<size_t>(n);
  if (buf[len - 1] == '\n') --len;
  if (len > 0 && buf[len - 1] == '\r') --len;
  line.assign(buf, len);
  return true;
}

bool TXTRD(int u, std::string& line) { return read_text_line(unit_of(u).f, line); }

}  // namespace zek
