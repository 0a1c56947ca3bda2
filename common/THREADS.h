// Worker threads of the numerical kernels.  The count comes from the
// environment variable ZEK_THREADS (a whole number above 0), else every
// processor the run may use.  Work handed to parallel_for is cut the same
// way whatever the count, so results never depend on it.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

namespace zek {

// Threads the kernels use (1 or more).
int threads();
// Overrides the count (tests, benchmarks); 0 goes back to the default.
void set_threads(int n);
// Runs body(i) for i = 0..n-1 on up to threads() threads, the caller one
// of them, and returns when all are done.  Tasks start in the order of i,
// so task i may wait (wait_count) for a count that tasks before it raise.
// When a task throws, the tasks not yet started are passed over, those
// waiting give up, and the exception reaches the caller once all are
// back.  Where the system starts fewer threads, fewer take part.
void parallel_for(int64_t n, const std::function<void(int64_t)>& body);
// A job started on the pool's threads while the caller goes on with work
// of its own; join (or the end of the object) takes the tasks left and
// waits for the others.  Until then the caller starts no other job, and
// the tasks wait for nothing the caller does.
class BackgroundJob {
 public:
  BackgroundJob(int64_t n, std::function<void(int64_t)> body);
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  // Throws what a task threw, as parallel_for does.  The end of the object
  // joins too but passes nothing on: an owner joins first.
  void join();

 private:
  std::function<void(int64_t)> body_, wrapped_;
  int64_t n_ = 0;
  uint32_t no_ = 0;      // the pool's job number
  bool pooled_ = false;  // else the caller runs them all at join
  bool done_ = false;
};
// Waits until c reaches at least v; raise_count adds one and wakes the
// waiters.  Within one parallel_for, a task waits only for earlier tasks,
// or for work that any task under way can finish by itself.  A count
// starts at 0 and is changed by these two alone.  In a job where a task
// has failed, a waiting task gives up (the job then ends with the
// failure).
void wait_count(std::atomic<int32_t>& c, int32_t v);
void raise_count(std::atomic<int32_t>& c);
// The value of a count now (without the mark of its sleepers).
int32_t read_count(const std::atomic<int32_t>& c);
// A flag one thread holds at a time (0: free; set to 0 before use and
// changed by these three alone).  try_hold takes it when free; hold waits
// for it, briefly watching, then asleep, and gives up as wait_count does;
// let_go frees it and wakes those asleep.
bool try_hold(std::atomic<int32_t>& f);
void hold(std::atomic<int32_t>& f);
void let_go(std::atomic<int32_t>& f);
// A flag held (by hold or a try_hold that took it) until the end of the
// scope, also when an error unwinds through it.
class HeldFlag {
 public:
  explicit HeldFlag(std::atomic<int32_t>& f) : f_(f) {}
  ~HeldFlag() { let_go(f_); }
  HeldFlag(const HeldFlag&) = delete;
  HeldFlag& operator=(const HeldFlag&) = delete;

 private:
  std::atomic<int32_t>& f_;
};
// OpenBLAS gets one thread: its calls here are small, and an idle pool of
// its own would spin beside ours.
void limit_blas_threads();

// Size in bytes of the data cache of the given level (1, 2, 3) of the
// first processor; 0 when the system does not say.
int64_t cache_bytes(int level);

}  // namespace zek
