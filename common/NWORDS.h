// The work array, its slices and the memory check.
//
// A module's carve is a named struct of its slices, built by one
// constructor from a Carve with the counts of MOD, with a static
// run(work, maxwrd) that carves, checks the carve under the module's memory
// label and calls the module.  The driver and the module's tests both call
// run(), so a test runs on the driver's own carve (SetproCarve and the other
// setup carves in model/DRVSET.h, SloadCarve in solve/SLOAD.h).
#pragma once
#include <complex>
#include <cstdint>
#include <string_view>

namespace zek {

// Words of the standard work array.
inline constexpr int64_t MAXWRD_STD = 128000000;

// The work array: word k (1-based) is WORK[k-1].  Allocated once, pages
// untouched, so a small run commits only what it uses.
double* WORKARR();

// Words needed for N items of kind 'I' (two to a word), 'R' or 'C'; >= 1.
int64_t NWORDS(char kind, int64_t n);

// Prints the memory message (listing, then console) and ends the run.
[[noreturn]] void MEMERR(int64_t nreq, int64_t navail, std::string_view name);

// Lays out one module call's slices from word 1 of WORK.  Counts are 64-bit;
// a negative or overflowing count reserves one word (NWORDS) or, when the
// sum passes the int64 range, forces the memory check to fail.
struct Carve {
  double* work;      // WORK (word 1 is work[0])
  int64_t next = 1;  // first free word

  explicit Carve(double* w, int64_t first = 1) : work(w), next(first) {}

  double* at(int64_t word) const { return work + (word - 1); }
  int32_t* I(int64_t n) { return reinterpret_cast<int32_t*>(take('I', n)); }
  double* R(int64_t n) { return take('R', n); }
  std::complex<double>* C(int64_t n) { return reinterpret_cast<std::complex<double>*>(take('C', n)); }
  // The rest of the array from the first free word: its length in words.
  int64_t rest(int64_t maxwrd) const { return maxwrd - next + 1; }
  // MEMERR(next, maxwrd, label) when the slices do not fit.
  void check(int64_t maxwrd, std::string_view label) const;

 private:
  double* take(char kind, int64_t n);
};

// Products of counts for carves, saturating instead of wrapping.
int64_t mulw(int64_t a, int64_t b);
inline int64_t mulw(int64_t a, int64_t b, int64_t c) { return mulw(mulw(a, b), c); }

}  // namespace zek
