#include "common/BIGWORDS.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "common/THREADS.h"

namespace zek {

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
  // The pages are zero already; writing them takes their faults here.
  const int64_t m = from || touch < 0 ? n : std::min(touch, n);
  by_chunks(m, [&](int64_t f, int64_t c) {
    if (from)
      std::memcpy(p_ + f, from + f, bytes_of(c));
    else
      std::memset(p_ + f, 0, bytes_of(c));
  });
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
