#include "common/THREADS.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

extern "C" void openblas_set_num_threads(int) __attribute__((weak));

namespace zek {

namespace {

int default_threads() {
  if (const char* e = std::getenv("ZEK_THREADS")) {
    char* end = nullptr;
    const long v = std::strtol(e, &end, 10);
    if (end != e && *end == '\0' && v >= 1 && v <= 1024) return static_cast<int>(v);
  }
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n >= 1) return n;
  }
  const unsigned h = std::thread::hardware_concurrency();
  return h >= 1 ? static_cast<int>(h) : 1;
}

int override_count = 0;

// The futex word of a bell or of the job's end: sleep while it holds v,
// wake the sleepers.
void futex_wait(std::atomic<uint32_t>& w, uint32_t v) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&w), FUTEX_WAIT_PRIVATE, v, nullptr, nullptr, 0);
}
void futex_wake(std::atomic<uint32_t>& w) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&w), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// A watch with the processor's pause before sleeping: the jobs of the
// solution and the eigenvalue iteration follow each other tens to hundreds
// of microseconds apart, and a sleep through the kernel and its wake-up
// cost more than that.  Sleepers are woken only when they sleep.
template <class Done>
bool watch(Done done) {
  if (done()) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
  for (;;) {
    for (int s = 0; s < 32; ++s) {
      if (done()) return true;
      __builtin_ia32_pause();
    }
    if (std::chrono::steady_clock::now() > until) return done();
  }
}

// Set while the thread runs a task of the pool's job: a parallel_for
// there runs on this thread alone.
thread_local bool inside = false;

// A task run inside the pool's job, marked as such while it runs.
struct InsideTask {
  InsideTask() { inside = true; }
  ~InsideTask() { inside = false; }
};

// Tasks are claimed with the job's number beside the next task's index, so
// a worker that comes late to a job never takes part in another; the job
// ends when its last task is done, whether every worker came or not (on a
// busy machine some may not have had a processor).  Each worker watches a
// bell of its own briefly after each job, then sleeps on it.
class Pool {
 public:
  ~Pool() {
    quit_ = true;
    for (auto& w : workers_) ring(*w);
    for (auto& w : workers_) w->t.join();
  }

  // A job handed to up to nthr - 1 workers while the caller takes tasks
  // too; returns when all are done, throwing what the first failed task
  // threw.  One job at a time.
  void run(int64_t n, int nthr, const std::function<void(int64_t)>& body) {
    const std::lock_guard<std::mutex> serial(busy_);
    const int helpers = grow(nthr - 1);
    const uint32_t no = ++jobno_;
    Job& jb = jobs_[no & 1];
    jb.body.store(&body, std::memory_order_relaxed);
    jb.n.store(n, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    failure_ = nullptr;
    abandon_.store(false, std::memory_order_relaxed);
    next_.store(static_cast<uint64_t>(no) << 32, std::memory_order_release);
    for (int i = 0; i < helpers; ++i) ring(*workers_[i]);
    work();
    auto over = [&] { return finished_.load(std::memory_order_acquire) == no; };
    if (!watch(over)) {
      caller_asleep_.store(1, std::memory_order_seq_cst);
      while (!over()) futex_wait(finished_, no - 1);  // the job before is over
      caller_asleep_.store(0, std::memory_order_relaxed);
    }
    if (failure_) {
      std::exception_ptr e = nullptr;
      std::swap(e, failure_);
      std::rethrow_exception(e);
    }
  }

 private:
  struct Job {
    std::atomic<const std::function<void(int64_t)>*> body{nullptr};
    std::atomic<int64_t> n{0};
  };
  struct Worker {
    std::atomic<uint32_t> bell{0};  // raised for each job the worker is asked to
    std::atomic<uint32_t> asleep{0};
    std::thread t;
  };

  static void ring(Worker& w) {
    w.bell.fetch_add(1, std::memory_order_seq_cst);
    if (w.asleep.load(std::memory_order_seq_cst)) futex_wake(w.bell);
  }

  // Workers up to want, as many as can start: where the system gives no
  // more threads (an address-space limit, a process limit), the jobs run
  // on those there are, with the same results.  Returns the workers a job
  // may ask.
  int grow(int want) {
    while (!stunted_ && static_cast<int>(workers_.size()) < want) {
      // The worker's place is made before its thread runs: a running thread
      // is never dropped.  Refused memory counts as a refused thread.
      try {
        workers_.reserve(want);
        auto w = std::make_unique<Worker>();
        Worker* p = w.get();
        w->t = std::thread([this, p] { loop(*p); });
        workers_.push_back(std::move(w));
      } catch (const std::system_error&) {
        stunted_ = true;  // asking again before every job would only fail again
      } catch (const std::bad_alloc&) {
        stunted_ = true;
      }
    }
    return std::min(want, static_cast<int>(workers_.size()));
  }

  // A task's body; what it throws is kept for the caller (the first of a
  // job), and the job's other tasks are then passed over.
  void run_task(const std::function<void(int64_t)>& body, int64_t i) {
    if (abandon_.load(std::memory_order_relaxed)) return;
    try {
      body(i);
    } catch (...) {
      std::lock_guard<std::mutex> lk(failure_lock_);
      if (!failure_) failure_ = std::current_exception();
      abandon_.store(true, std::memory_order_seq_cst);
    }
  }

  // Tasks of the job current now, until none is left to claim; the tasks
  // done are counted once at the end.  A task claimed belongs to a job not
  // yet over, so its body is still there.
  void work() {
    uint64_t v = next_.load(std::memory_order_acquire);
    int64_t mine = 0, n = 0;
    uint32_t no = 0;
    for (;;) {
      const uint32_t vno = static_cast<uint32_t>(v >> 32);
      if (mine > 0 && vno != no) break;  // cannot be: the job waits for these
      const Job& jb = jobs_[vno & 1];
      const int64_t vn = jb.n.load(std::memory_order_relaxed);
      const int64_t i = static_cast<int64_t>(v & 0xffffffffu);
      if (i >= vn) break;
      if (!next_.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
      no = vno;
      n = vn;
      run_task(*jb.body.load(std::memory_order_relaxed), i);
      ++mine;
      v = next_.load(std::memory_order_acquire);
    }
    if (mine > 0 && done_.fetch_add(mine, std::memory_order_acq_rel) + mine == n) {
      finished_.store(no, std::memory_order_seq_cst);
      if (caller_asleep_.load(std::memory_order_seq_cst)) futex_wake(finished_);
    }
  }

  void loop(Worker& w) {
    uint32_t seen = 0;
    for (;;) {
      auto fresh = [&] { return w.bell.load(std::memory_order_acquire) != seen; };
      if (!watch(fresh)) {
        w.asleep.store(1, std::memory_order_seq_cst);
        while (!fresh()) futex_wait(w.bell, seen);
        w.asleep.store(0, std::memory_order_relaxed);
      }
      seen = w.bell.load(std::memory_order_acquire);
      if (quit_) return;
      work();
    }
  }

  std::mutex busy_;
  std::vector<std::unique_ptr<Worker>> workers_;
  Job jobs_[2];
  uint32_t jobno_ = 0;
  std::atomic<uint64_t> next_{0};  // job number << 32 | next task
  std::atomic<int64_t> done_{0};   // tasks of the job done
  std::atomic<uint32_t> finished_{0}, caller_asleep_{0};
  std::atomic<bool> quit_{false};
  bool stunted_ = false;  // a worker could not start
  std::mutex failure_lock_;
  std::exception_ptr failure_;        // the first exception of the running job
  std::atomic<bool> abandon_{false};  // a task has thrown: the rest are passed over
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

int threads() {
  static const int d = default_threads();
  return override_count > 0 ? override_count : d;
}

void set_threads(int n) { override_count = n > 0 ? n : 0; }

void parallel_for(int64_t n, const std::function<void(int64_t)>& body) {
  const int nthr = static_cast<int>(std::min<int64_t>(std::min(threads(), 1024), n));
  if (n <= 0) return;
  if (nthr <= 1 || inside) {
    for (int64_t i = 0; i < n; ++i) body(i);
    return;
  }
  auto wrapped = [&](int64_t i) {
    const InsideTask mark;
    body(i);
  };
  // Task numbers go beside the job's in one word: 2^32 - 1 at a time.
  constexpr int64_t most = 0xffffffffLL;
  for (int64_t from = 0; from < n; from += most) {
    const int64_t m = std::min(most, n - from);
    if (from == 0 && m == n) {
      pool().run(n, nthr, wrapped);
    } else {
      const std::function<void(int64_t)> part = [&](int64_t i) { wrapped(from + i); };
      pool().run(m, nthr, part);
    }
  }
}

void limit_blas_threads() {
  if (openblas_set_num_threads) openblas_set_num_threads(1);
}

}  // namespace zek
