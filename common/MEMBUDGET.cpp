#include "common/MEMBUDGET.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "common/BIGWORDS.h"
#include "common/THREADS.h"

namespace zek {

namespace {

// Chunks made ready ahead of a growing file: the faults of a fresh chunk's
// pages are taken on another thread while the run goes on.
constexpr size_t READY = 8;

struct Budget {
  std::mutex lock;
  int64_t budget = -1;  // bytes; -1 until first use
  int64_t held = 0;     // bytes counted, kept chunks among them
  std::vector<unsigned char*> kept;
  std::condition_variable more;  // the helper's call: kept runs short
  bool helper = false;           // the helper thread runs
  bool wanted = false;
};

Budget& state() {
  // Never destroyed: the kept chunks go with the process.
  static Budget& b = *new Budget;
  return b;
}

void unmap_chunk(unsigned char* c) { munmap(c, static_cast<size_t>(SCRATCH_CHUNK)); }

// Gives kept chunks back until `bytes` more fit the budget or none is left.
void make_room(Budget& b, int64_t bytes) {
  while (b.held + bytes > b.budget && !b.kept.empty()) {
    unmap_chunk(b.kept.back());
    b.kept.pop_back();
    b.held -= SCRATCH_CHUNK;
  }
}

int64_t budget_in_force(Budget& b) {
  if (b.budget < 0) b.budget = default_memory_budget();
  return b.budget;
}

// A fresh chunk, its pages taken at once in the kernel (cheaper than a
// fault on each first write).
unsigned char* map_chunk() {
  const size_t n = static_cast<size_t>(SCRATCH_CHUNK);
  void* q = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (q == MAP_FAILED) return nullptr;
#ifdef MADV_POPULATE_WRITE
  madvise(q, n, MADV_POPULATE_WRITE);
#endif
  return static_cast<unsigned char*>(q);
}

// Keeps READY chunks at hand while the budget has room for them.  A chunk
// is counted only once it is kept: one being made is no one's yet.
void make_chunks_ahead() {
  Budget& b = state();
  std::unique_lock<std::mutex> g(b.lock);
  for (;;) {
    b.more.wait(g, [&] { return b.wanted; });
    b.wanted = false;
    while (b.kept.size() < READY && b.held + SCRATCH_CHUNK <= budget_in_force(b)) {
      g.unlock();
      unsigned char* c = map_chunk();
      g.lock();
      if (!c) break;
      // No room counted, or none in the list without growing it (which
      // could throw on this thread).
      if (b.held + SCRATCH_CHUNK > b.budget || b.kept.size() >= b.kept.capacity()) {
        unmap_chunk(c);
        break;
      }
      b.held += SCRATCH_CHUNK;
      b.kept.push_back(c);
    }
  }
}

// Called under the lock when a chunk was taken.  A run held to one thread
// takes its chunks' faults itself.
void want_chunks_ahead(Budget& b) {
  if (b.kept.size() >= READY) return;
  if (!b.helper) {
    if (threads() < 2) return;
    // The helper's keeping never grows the list past READY: its room is
    // taken here, where a refusal only means no helper.
    try {
      b.kept.reserve(READY);
      std::thread(make_chunks_ahead).detach();
      b.helper = true;
    } catch (const std::system_error&) {
      return;
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  b.wanted = true;
  b.more.notify_one();
}

}  // namespace

int64_t default_memory_budget() {
  // Half the memory the system has free, less when ZEK_MEMORY (megabytes)
  // asks for less.  Under an address-space limit, half of the room the
  // process has left within it: the modules' own buffers need the rest.
  int64_t avail = 0;
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "MemAvailable:", 13) == 0) avail = std::atoll(line + 13) * 1024;
    std::fclose(f);
  }
  int64_t bytes = avail / 2;
  rlimit as{};
  if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) {
    const int64_t room = static_cast<int64_t>(as.rlim_cur) - mapped_bytes();
    bytes = std::min(bytes, std::max<int64_t>(room, 0) / 2);
  }
  if (const char* e = std::getenv("ZEK_MEMORY")) {
    char* end = nullptr;
    const long long mb = std::strtoll(e, &end, 10);
    if (end != e && *end == '\0' && mb >= 0) bytes = std::min<int64_t>(bytes, mb > (INT64_MAX >> 20) ? INT64_MAX : mb << 20);
  }
  return bytes;
}

int64_t memory_budget() {
  Budget& b = state();
  std::lock_guard<std::mutex> g(b.lock);
  return budget_in_force(b);
}

void set_memory_budget(int64_t bytes) {
  const int64_t v = bytes >= 0 ? bytes : default_memory_budget();
  Budget& b = state();
  std::lock_guard<std::mutex> g(b.lock);
  b.budget = v;
  make_room(b, 0);
}

bool reserve_memory(int64_t bytes) {
  if (bytes <= 0) return true;
  Budget& b = state();
  std::lock_guard<std::mutex> g(b.lock);
  budget_in_force(b);
  make_room(b, bytes);
  if (b.held + bytes > b.budget) return false;
  b.held += bytes;
  return true;
}

void release_memory(int64_t bytes) {
  if (bytes <= 0) return;
  Budget& b = state();
  std::lock_guard<std::mutex> g(b.lock);
  b.held -= bytes;
}

int64_t memory_in_use() {
  Budget& b = state();
  std::lock_guard<std::mutex> g(b.lock);
  return b.held;
}

unsigned char* take_chunk() {
  Budget& b = state();
  {
    std::lock_guard<std::mutex> g(b.lock);
    want_chunks_ahead(b);
    if (!b.kept.empty()) {
      unsigned char* c = b.kept.back();
      b.kept.pop_back();
      return c;
    }
  }
  if (!reserve_memory(SCRATCH_CHUNK)) return nullptr;
  unsigned char* c = map_chunk();
  if (!c) release_memory(SCRATCH_CHUNK);
  return c;
}

void give_chunk(unsigned char* chunk) {
  if (!chunk) return;
  Budget& b = state();
  std::lock_guard<std::mutex> g(b.lock);
  // Called from inside a stream's writes: no exception may leave.
  try {
    b.kept.push_back(chunk);
  } catch (const std::bad_alloc&) {
    unmap_chunk(chunk);
    b.held -= SCRATCH_CHUNK;
    return;
  }
  // A budget lowered since the chunk was taken holds no more of it.
  make_room(b, 0);
}

}  // namespace zek
