// Worker threads of the numerical kernels.  The count comes from the
// environment variable ZEK_THREADS (a whole number above 0), else every
// processor the run may use.  Work handed to parallel_for is cut the same
// way whatever the count, so results never depend on it.
#pragma once
#include <cstdint>
#include <functional>

namespace zek {

// Threads the kernels use (1 or more).
int threads();
// Overrides the count (tests, benchmarks); 0 goes back to the default.
void set_threads(int n);
// Runs body(i) for i = 0..n-1 on up to threads() threads, the caller one
// of them, and returns when all are done.  Tasks start in the order of i.
// When a task throws, the tasks not yet started are passed over and the
// exception reaches the caller once all are back.  Where the system starts
// fewer threads, fewer take part; a parallel_for inside a task runs on its
// own thread alone.
void parallel_for(int64_t n, const std::function<void(int64_t)>& body);
// OpenBLAS gets one thread: its calls here are small, and an idle pool of
// its own would spin beside ours.
void limit_blas_threads();

}  // namespace zek
