#include "common/SCRATCHSTORE.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "common/MEMBUDGET.h"
#include "common/OPNFIL.h"

namespace zek {

namespace {

constexpr int64_t C = SCRATCH_CHUNK;

// The disk file as the store last saw it.
struct DiskView {
  dev_t dev = 0;
  ino_t ino = 0;
  int64_t size = -1;
  int64_t sec = 0, nsec = 0;
  bool operator==(const DiskView&) const = default;
};

DiskView view_of(const struct stat& st) {
  return {st.st_dev, st.st_ino, static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
          static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace

// One scratch file's bytes: [0, size) is the file, what lies beyond it in
// the memory held is left over.  Chunk k holds bytes [k C, (k+1) C), a
// null chunk bytes never written (zeros, as on disk).  A file that never
// grew past half a chunk keeps its bytes in a small head of its own
// instead: most scratch files are a few records.
struct ScratchBytes {
  bool held = false;     // the store holds the file's bytes
  bool on_disk = false;  // gone to disk for the rest of the run
  int64_t size = 0;
  std::vector<unsigned char*> chunks;
  unsigned char* head = nullptr;
  int64_t head_cap = 0;
  DiskView seen;

  void free_head() {
    if (!head) return;
    std::free(head);
    release_memory(head_cap);
    head = nullptr;
    head_cap = 0;
  }
  // A chunk for bytes [at, end) of chunk k, where it had none: what the
  // write leaves of it inside the file reads as zeros.
  bool new_chunk(size_t k, int64_t at, int64_t end) {
    unsigned char* c = take_chunk();
    if (!c) return false;
    const int64_t cs = static_cast<int64_t>(k) * C;
    const int64_t lead = std::clamp<int64_t>(at - cs, 0, C);
    const int64_t from = std::clamp<int64_t>(end - cs, 0, C), to = std::clamp<int64_t>(size - cs, 0, C);
    if (lead > 0) std::memset(c, 0, static_cast<size_t>(lead));
    if (to > from) std::memset(c + from, 0, static_cast<size_t>(to - from));
    chunks[k] = c;
    return true;
  }
  // Room to write bytes [at, end); false when the budget or the system has
  // none, or the file would reach beyond what memory could ever hold.
  bool room(int64_t at, int64_t end) {
    if (end > (int64_t{1} << 36)) return false;
    if (chunks.empty() && end <= C / 2) {
      if (end <= head_cap) return true;
      int64_t want = std::max<int64_t>(head_cap, 4096);
      while (want < end) want *= 2;
      if (!reserve_memory(want - head_cap)) return false;
      auto* p = static_cast<unsigned char*>(std::realloc(head, static_cast<size_t>(want)));
      if (!p) {
        release_memory(want - head_cap);
        return false;
      }
      head = p;
      head_cap = want;
      return true;
    }
    const size_t n = static_cast<size_t>((end + C - 1) / C);
    // Called from inside the stream's writes: no exception may leave.
    try {
      if (chunks.size() < n) chunks.resize(n, nullptr);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (head) {
      unsigned char* c = take_chunk();
      if (!c) return false;
      std::memcpy(c, head, static_cast<size_t>(size));
      free_head();
      chunks[0] = c;
    }
    for (size_t k = static_cast<size_t>(at / C); k < n; ++k)
      if (!chunks[k] && !new_chunk(k, at, end)) return false;
    return true;
  }
  // Keeps the chunks bytes [0, len) need; the rest go to the next writer.
  void shrink(int64_t len) {
    size = std::min(size, len);
    if (len == 0) free_head();
    const size_t keep = static_cast<size_t>((len + C - 1) / C);
    while (chunks.size() > keep) {
      give_chunk(chunks.back());
      chunks.pop_back();
    }
  }
  void forget() {
    shrink(0);
    held = false;
    size = 0;
  }
  // f(off, bytes, n) over the pieces of [off, off + n) that lie in one
  // chunk each (bytes null for a chunk never written).
  template <class F>
  void pieces(int64_t off, int64_t n, F f) const {
    while (n > 0) {
      const int64_t take = head ? n : std::min(n, C - off % C);
      unsigned char* base = head ? head : chunks[static_cast<size_t>(off / C)];
      f(off, base ? base + (head ? off : off % C) : nullptr, take);
      off += take;
      n -= take;
    }
  }
  // Bytes [at, at + n) from p, or n copies of byte when p is null, after
  // zeros from the end of the file up to at.
  void put(int64_t at, const unsigned char* p, unsigned char byte, int64_t n) {
    if (at > size)
      pieces(size, at - size, [](int64_t, unsigned char* q, int64_t m) {
        if (q) std::memset(q, 0, static_cast<size_t>(m));
      });
    pieces(at, n, [&](int64_t off, unsigned char* q, int64_t m) {
      if (p) std::memcpy(q, p + (off - at), static_cast<size_t>(m));
      else std::memset(q, byte, static_cast<size_t>(m));
    });
    size = std::max(size, at + n);
  }
  // Where bytes [at, at + n) lie in memory held, in one piece, from within
  // the file or at its end: the common record goes straight there.
  unsigned char* in_one_piece(int64_t at, int64_t n) const {
    if (at > size || at < 0) return nullptr;
    if (head) return at + n <= head_cap ? head + at : nullptr;
    const size_t k = static_cast<size_t>(at / C);
    if (k >= chunks.size() || !chunks[k] || at % C + n > C) return nullptr;
    return chunks[k] + at % C;
  }
  void get(int64_t at, unsigned char* p, int64_t n) const {
    pieces(at, n, [&](int64_t off, const unsigned char* q, int64_t m) {
      if (q) std::memcpy(p + (off - at), q, static_cast<size_t>(m));
      else std::memset(p + (off - at), 0, static_cast<size_t>(m));
    });
  }
};

namespace {

using Bytes = ScratchBytes;

struct Store {
  std::mutex lock;  // opens and forgetting; a file's bytes are its unit's
  std::array<Bytes, 51> files;
  bool dir_known = false;
  dev_t dir_dev = 0;
  ino_t dir_ino = 0;
};

Store& store() {
  // Never destroyed: a unit still open at the end of the process reaches
  // its bytes from the stream's close.
  static Store& s = *new Store;
  return s;
}

// 1..50 for "ZEK001.BIN" .. "ZEK050.BIN" as opened (no directory part),
// else 0: the block-store files are the block store's own.
int index_of(const std::string& n) {
  if (!SCRNAM(n) || n.compare(0, 3, "ZEK") != 0) return 0;
  return (n[3] - '0') * 100 + (n[4] - '0') * 10 + (n[5] - '0');
}

void forget_every_file(Store& s) {
  for (Bytes& b : s.files) {
    b.forget();
    b.on_disk = false;
  }
}

// What the store holds belongs to one directory: a run in another one
// (tests run many in one process) starts from nothing.
void enter_directory(Store& s) {
  struct stat st;
  if (stat(".", &st) != 0) return;
  if (s.dir_known && st.st_dev == s.dir_dev && st.st_ino == s.dir_ino) return;
  forget_every_file(s);
  s.dir_known = true;
  s.dir_dev = st.st_dev;
  s.dir_ino = st.st_ino;
}

// Held bytes stand for file NAME only while the disk file is as the store
// left it.
bool stands_for_disk(const Bytes& b, const std::string& name) {
  struct stat now;
  return b.held && ::stat(name.c_str(), &now) == 0 && view_of(now) == b.seen;
}

}  // namespace

bool pwrite_all(int fd, const void* bytes, int64_t n, int64_t at) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  while (n > 0) {
    const ssize_t w = pwrite(fd, p, static_cast<size_t>(std::min<int64_t>(n, int64_t{1} << 30)), static_cast<off_t>(at));
    if (w <= 0) return false;
    p += w;
    at += w;
    n -= w;
  }
  return true;
}

namespace {

// The bytes go to the disk file through fd, and the file stays there.
bool spill(Bytes& b, int fd) {
  bool ok = true;
  b.pieces(0, b.size, [&](int64_t off, const unsigned char* q, int64_t m) {
    if (q && ok) ok = pwrite_all(fd, q, m, off);
  });
  b.forget();
  b.on_disk = true;
  return ok;
}

}  // namespace

ScratchHandle::~ScratchHandle() { close(fd_); }

bool ScratchHandle::in_memory() const { return b_->held; }

int64_t ScratchHandle::size() const {
  const Bytes& b = *b_;
  if (b.held) return b.size;
  struct stat st;
  return fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

int64_t ScratchHandle::read(int64_t at, void* p, int64_t n) const {
  const Bytes& b = *b_;
  if (b.held) {
    const int64_t take = std::clamp<int64_t>(b.size - at, 0, n);
    if (const unsigned char* q = b.in_one_piece(at, take)) std::memcpy(p, q, static_cast<size_t>(take));
    else b.get(at, static_cast<unsigned char*>(p), take);
    return take;
  }
  int64_t got = 0;
  while (got < n) {
    const ssize_t r = pread(fd_, static_cast<unsigned char*>(p) + got, static_cast<size_t>(n - got), static_cast<off_t>(at + got));
    if (r < 0) return -1;
    if (r == 0) break;
    got += r;
  }
  return got;
}

namespace {

// n bytes from p, or n copies of byte, at `at` of the handle's file.
bool put_bytes(Bytes& b, int fd, int64_t at, const unsigned char* p, unsigned char byte, int64_t n) {
  if (n <= 0) return true;
  if (b.held) {
    if (unsigned char* q = b.in_one_piece(at, n)) {
      if (p) std::memcpy(q, p, static_cast<size_t>(n));
      else std::memset(q, byte, static_cast<size_t>(n));
      b.size = std::max(b.size, at + n);
      return true;
    }
    if (b.room(at, at + n)) {
      b.put(at, p, byte, n);
      return true;
    }
    // Past the budget: the file being written goes to disk.
    if (!spill(b, fd)) return false;
  }
  if (p) return pwrite_all(fd, p, n, at);
  unsigned char blanks[4096];
  std::memset(blanks, byte, sizeof blanks);
  for (int64_t done = 0; done < n;) {
    const int64_t take = std::min<int64_t>(n - done, sizeof blanks);
    if (!pwrite_all(fd, blanks, take, at + done)) return false;
    done += take;
  }
  return true;
}

}  // namespace

bool ScratchHandle::write(int64_t at, const void* p, int64_t n) {
  return put_bytes(*b_, fd_, at, static_cast<const unsigned char*>(p), 0, n);
}

bool ScratchHandle::fill(int64_t at, unsigned char byte, int64_t n) { return put_bytes(*b_, fd_, at, nullptr, byte, n); }

bool ScratchHandle::truncate(int64_t len) {
  Bytes& b = *b_;
  if (!b.held) return ftruncate(fd_, static_cast<off_t>(len)) == 0;
  if (len <= b.size) {
    b.shrink(len);
    return true;
  }
  return fill(b.size, 0, len - b.size);
}

std::shared_ptr<ScratchHandle> open_in_store(const std::string& name, UStat st, bool exists, bool& failed) {
  failed = false;
  const int k = index_of(name);
  if (k == 0) return nullptr;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  enter_directory(s);
  Bytes& b = s.files[k];
  const bool create = st == UStat::NEW || st == UStat::REPLACE || (st == UStat::APPEND && !exists);
  if (!create) {
    if (!stands_for_disk(b, name)) b.forget();
    if (!b.held) return nullptr;
  } else {
    b.forget();
    if (b.on_disk || memory_budget() <= 0) return nullptr;
  }
  const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0), 0666);
  struct stat now;
  if (fd < 0 || fstat(fd, &now) != 0) {
    // Not opened as asked; the bytes of an old file stay for a later open.
    if (fd >= 0) close(fd);
    failed = true;
    return nullptr;
  }
  b.held = true;
  b.seen = view_of(now);
  return std::make_shared<ScratchHandle>(fd, &b);
}

namespace {

struct Cookie {
  ScratchHandle* h;
  int64_t pos = 0;
};

ssize_t cookie_read(void* c, char* buf, size_t size) {
  auto* k = static_cast<Cookie*>(c);
  const int64_t got = k->h->read(k->pos, buf, static_cast<int64_t>(size));
  if (got > 0) k->pos += got;
  return got;
}

ssize_t cookie_write(void* c, const char* buf, size_t size) {
  auto* k = static_cast<Cookie*>(c);
  if (!k->h->write(k->pos, buf, static_cast<int64_t>(size))) return 0;
  k->pos += static_cast<int64_t>(size);
  return static_cast<ssize_t>(size);
}

int cookie_seek(void* c, off64_t* off, int whence) {
  auto* k = static_cast<Cookie*>(c);
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? k->pos : k->h->size();
  const int64_t to = base + static_cast<int64_t>(*off);
  if (to < 0) return -1;
  k->pos = to;
  *off = static_cast<off64_t>(to);
  return 0;
}

int cookie_close(void* c) {
  delete static_cast<Cookie*>(c);
  return 0;
}

}  // namespace

std::FILE* handle_stream(ScratchHandle& h) {
  auto* k = new Cookie{&h};
  std::FILE* f = fopencookie(k, "r+", cookie_io_functions_t{cookie_read, cookie_write, cookie_seek, cookie_close});
  if (!f) delete k;
  return f;
}

void forget_stored(const std::string& name) {
  const int k = index_of(name);
  if (k == 0) return;
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  s.files[k].forget();
  s.files[k].on_disk = false;
}

void forget_all_stored() {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  forget_every_file(s);
}

namespace {

// The bytes the store holds for NAME while they stand for its disk file.
const Bytes* standing_bytes(Store& s, const std::string& name) {
  const int k = index_of(name);
  if (k == 0) return nullptr;
  enter_directory(s);
  const Bytes& b = s.files[k];
  return stands_for_disk(b, name) ? &b : nullptr;
}

}  // namespace

int64_t stored_size(const std::string& name) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  const Bytes* b = standing_bytes(s, name);
  return b ? b->size : -1;
}

bool stored_bytes(const std::string& name, std::string& bytes) {
  Store& s = store();
  std::lock_guard<std::mutex> g(s.lock);
  const Bytes* p = standing_bytes(s, name);
  if (!p) return false;
  const Bytes& b = *p;
  bytes.resize(static_cast<size_t>(b.size));
  b.get(0, reinterpret_cast<unsigned char*>(bytes.data()), b.size);
  return true;
}

}  // namespace zek
