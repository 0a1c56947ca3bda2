// Arrays of many words taken straight from the kernel and cleared on every
// thread: a page costs its fault where it is first written, and the faults
// of hundreds of megabytes are worth sharing out before any kernel reads
// the array.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zek {

// Bytes of address space the process has mapped now (0 when the system does
// not say): what an address-space limit is measured against.
int64_t mapped_bytes();

class BigWords {
 public:
  BigWords() = default;
  ~BigWords() { release(); }
  BigWords(BigWords&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr, o.n_ = 0; }
  BigWords& operator=(BigWords&& o) noexcept;
  BigWords(const BigWords&) = delete;
  BigWords& operator=(const BigWords&) = delete;

  // n words in place of what was held, a copy of from[0..n) or zeros when
  // from is null; false (nothing held) when the system has no room.  Of the
  // zeros only the first `touch` words (all when negative) take their pages
  // now; the rest are mapped when they are first written.
  bool hold(int64_t n, const double* from = nullptr, int64_t touch = -1);
  void release();

  double* data() const { return p_; }
  int64_t size() const { return n_; }

 private:
  double* p_ = nullptr;
  int64_t n_ = 0;
};

// Copies n words, in chunks shared over the threads when there are many.
void copy_words(const double* from, double* to, int64_t n);

}  // namespace zek
