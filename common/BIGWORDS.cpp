#include "common/BIGWORDS.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/THREADS.h"

namespace zek {

int64_t mapped_bytes() {
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return static_cast<int64_t>(pages) * sysconf(_SC_PAGESIZE);
}

namespace {

// Words per task of a clear or a copy: a few megabytes, so that a task
// outweighs the hand-over to a thread.
constexpr int64_t CHUNK = int64_t{1} << 19;

size_t bytes_of(int64_t n) { return static_cast<size_t>(n) * sizeof(double); }

// body(first, count) over [0, n) in chunks, on the threads when n is large.
template <class Body>
void by_chunks(int64_t n, Body body) {
  const int64_t nc = (n + CHUNK - 1) / CHUNK;
  parallel_for(nc, [&](int64_t c) { body(c * CHUNK, std::min(CHUNK, n - c * CHUNK)); });
}

// Takes the pages of the fresh mapping p[0, m) now, zero as they come:
// in the kernel where it can (cheaper than a fault on each first write),
// on a few threads at most, as the faults of one process stop scaling
// after about four.
void take_pages(double* p, int64_t m) {
  constexpr int64_t PAGE_WORDS = 4096 / sizeof(double);
  const int64_t parts = std::min<int64_t>(4, (m + CHUNK - 1) / CHUNK);
  parallel_for(parts, [&](int64_t t) {
    const int64_t f = m * t / parts / PAGE_WORDS * PAGE_WORDS;
    const int64_t e = t + 1 == parts ? m : m * (t + 1) / parts / PAGE_WORDS * PAGE_WORDS;
    for (int64_t w = f; w < e; w += CHUNK) {
      const size_t len = bytes_of(std::min(CHUNK, e - w));
#ifdef MADV_POPULATE_WRITE
      if (madvise(p + w, len, MADV_POPULATE_WRITE) == 0) continue;
#endif
      std::memset(p + w, 0, len);
    }
  });
}

}  // namespace

BigWords& BigWords::operator=(BigWords&& o) noexcept {
  if (this != &o) {
    release();
    p_ = o.p_, n_ = o.n_;
    o.p_ = nullptr, o.n_ = 0;
  }
  return *this;
}

bool BigWords::hold(int64_t n, const double* from, int64_t touch) {
  release();
  if (n <= 0) return n == 0;
  if (static_cast<uint64_t>(n) > SIZE_MAX / sizeof(double)) return false;
  void* q = mmap(nullptr, bytes_of(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (q == MAP_FAILED) return false;
  p_ = static_cast<double*>(q), n_ = n;
  take_pages(p_, from || touch < 0 ? n : std::min(touch, n));
  if (from) copy_words(from, p_, n);
  return true;
}

void BigWords::release() {
  if (p_) munmap(p_, bytes_of(n_));
  p_ = nullptr, n_ = 0;
}

void copy_words(const double* from, double* to, int64_t n) {
  if (n <= 0 || from == to) return;
  by_chunks(n, [&](int64_t f, int64_t c) { std::memcpy(to + f, from + f, bytes_of(c)); });
}

}  // namespace zek
