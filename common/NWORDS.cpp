#include "common/NWORDS.h"

#include <limits>
#include <new>
#include <sys/mman.h>

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/STOP.h"

namespace zek {

double* WORKARR() {
  static double* w = [] {
    // mmap reserves address space only; pages are committed on first touch.
    void* p = mmap(nullptr, static_cast<size_t>(MAXWRD_STD) * sizeof(double), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // Ends like any other failure: the message on the listing and the
    // console, and the end of the run (which cleans up).
    if (p == MAP_FAILED) {
      ERRLIN(" ERROR : The work array of 1024 MB cannot be allocated");
      ENDRUN(true);
    }
    return static_cast<double*>(p);
  }();
  return w;
}

int64_t NWORDS(char kind, int64_t n) {
  int64_t w;
  switch (kind) {
    case 'I': case 'i': w = n / 2 + n % 2; break;  // (N+1)/2 without overflow
    case 'C': case 'c': w = mulw(n, 2); break;
    default: w = n; break;
  }
  return w < 1 ? 1 : w;
}

int64_t mulw(int64_t a, int64_t b) {
  int64_t r;
  if (a == 0 || b == 0) return 0;
  if (a < 0 || b < 0) return -1;  // a negative count still reserves one word
  if (__builtin_mul_overflow(a, b, &r)) return std::numeric_limits<int64_t>::max() / 4;
  return r;
}

double* Carve::take(char kind, int64_t n) {
  double* p = work + (next - 1);
  int64_t w = NWORDS(kind, n);
  if (w > std::numeric_limits<int64_t>::max() / 4 || next > std::numeric_limits<int64_t>::max() / 4)
    next = std::numeric_limits<int64_t>::max() / 2;
  else
    next += w;
  return p;
}

void Carve::check(int64_t maxwrd, std::string_view label) const {
  if (next > maxwrd) MEMERR(next, maxwrd, label);
}

void MEMERR(int64_t nreq, int64_t navail, std::string_view name) {
  double req = static_cast<double>(nreq) * 8.0 / 1.0e6;
  double avl = static_cast<double>(navail) * 8.0 / 1.0e6;
  const std::string lines[] = {
      "",
      "",
      cat(" EXIT from sub-module : ", name),
      cat(" Required working set : ", fF(req, 8, 2), " MB (MegaBytes)."),
      cat(" Available working set: ", fF(avl, 8, 2), " MB (MegaBytes)."),
      " Increase working set by Executive Command MEM=Num (in MB).",
      "",
  };
  for (const auto& l : lines) LSTLIN(l);
  for (const auto& l : lines) CONLIN(l);
  ENDRUN(true);
}

}  // namespace zek
