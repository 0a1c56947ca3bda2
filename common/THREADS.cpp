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
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <string>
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

// The futex word of a counter or flag: sleep while it holds v (at most
// for the time given), wake the sleepers.
template <class T>
void futex_wait(std::atomic<T>& w, T v, const timespec* most = nullptr) {
  syscall(SYS_futex, reinterpret_cast<T*>(&w), FUTEX_WAIT_PRIVATE, v, most, nullptr, 0);
}
template <class T>
void futex_wake(std::atomic<T>& w) {
  syscall(SYS_futex, reinterpret_cast<T*>(&w), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// A watch with the processor's pause before sleeping: the tasks of one
// factorisation wait for each other and for the next job for tens to
// hundreds of microseconds at a time, and a sleep through the kernel and
// its wake-up cost more than that (a 20 us watch left the frames' DECOMP on
// eight threads no faster than on one).  Sleepers are woken only when they
// sleep.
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

// Set when a task of the running job has thrown: the tasks still to start
// are passed over, and a task waiting for a count that the failed one
// would have raised gives up (Abandoned), so the job ends and the caller
// gets the first exception.
std::atomic<bool> abandon{false};
struct Abandoned {};

thread_local bool inside = false;
// The caller has a background job open: its own jobs meanwhile run alone.
thread_local bool holds_job = false;

// A task of a job that has failed waits for nothing more: what it waits
// for may never come.
bool given_up() { return inside && abandon.load(std::memory_order_relaxed); }

// A task's sleep on a count or flag; it looks at given_up again every few
// milliseconds.
void sleep_while(std::atomic<int32_t>& w, int32_t v) {
  static constexpr timespec tick{0, 4000000};
  futex_wait(w, v, inside ? &tick : nullptr);
}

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

  void run(int64_t n, int nthr, const std::function<void(int64_t)>& body) { finish(start(n, nthr, body)); }

  // A job handed to up to nthr - 1 workers; finish(no) takes the tasks left,
  // waits for the others and throws what the first failed task threw.  One
  // job at a time.
  uint32_t start(int64_t n, int nthr, const std::function<void(int64_t)>& body) {
    std::unique_lock<std::mutex> serial(busy_);  // given back should grow ever throw
    const int helpers = grow(nthr - 1);
    serial.release();  // finish() adopts it
    const uint32_t no = ++jobno_;
    Job& jb = jobs_[no & 1];
    jb.body.store(&body, std::memory_order_relaxed);
    jb.n.store(n, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    failure_ = nullptr;
    abandon.store(false, std::memory_order_relaxed);
    next_.store(static_cast<uint64_t>(no) << 32, std::memory_order_release);
    for (int i = 0; i < helpers; ++i) ring(*workers_[i]);
    return no;
  }

  void finish(uint32_t no) {
    std::unique_lock<std::mutex> serial(busy_, std::adopt_lock);  // held since start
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
      abandon.store(false, std::memory_order_relaxed);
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
    if (abandon.load(std::memory_order_relaxed)) return;
    try {
      body(i);
    } catch (const Abandoned&) {
    } catch (...) {
      std::lock_guard<std::mutex> lk(failure_lock_);
      if (!failure_) failure_ = std::current_exception();
      abandon.store(true, std::memory_order_seq_cst);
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
  std::exception_ptr failure_;  // the first exception of the running job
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
  if (nthr <= 1 || inside || holds_job) {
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

BackgroundJob::BackgroundJob(int64_t n, std::function<void(int64_t)> body) : body_(std::move(body)), n_(n) {
  const int nthr = static_cast<int>(std::min<int64_t>(std::min(threads(), 1024), n));
  if (nthr <= 1 || inside || holds_job || n > 0xffffffffLL) return;
  wrapped_ = [this](int64_t i) {
    const InsideTask mark;
    body_(i);
  };
  no_ = pool().start(n, nthr, wrapped_);
  pooled_ = true;
  holds_job = true;
}

void BackgroundJob::join() {
  if (done_) return;
  done_ = true;
  if (pooled_) {
    holds_job = false;
    pool().finish(no_);
  } else {
    for (int64_t i = 0; i < n_; ++i) body_(i);
  }
}

BackgroundJob::~BackgroundJob() {
  // An error may be unwinding through the owner: the tasks' own goes no
  // further.
  try {
    join();
  } catch (...) {
  }
}

// A waiter about to sleep marks the count; the next raise clears the mark
// and wakes the sleepers, so a raise nobody waits for costs no system call.
constexpr int32_t SLEEPERS = 1 << 30;

void wait_count(std::atomic<int32_t>& c, int32_t v) {
  auto reached = [&] { return (c.load(std::memory_order_acquire) & ~SLEEPERS) >= v; };
  if (watch([&] { return reached() || given_up(); })) {
    if (!reached()) throw Abandoned{};
    return;
  }
  for (;;) {
    int32_t x = c.load(std::memory_order_acquire);
    if ((x & ~SLEEPERS) >= v) return;
    if (given_up()) throw Abandoned{};
    if (!(x & SLEEPERS)) {
      if (!c.compare_exchange_weak(x, x | SLEEPERS, std::memory_order_acq_rel)) continue;
      x |= SLEEPERS;
    }
    sleep_while(c, x);
  }
}

void raise_count(std::atomic<int32_t>& c) {
  if (c.fetch_add(1, std::memory_order_acq_rel) & SLEEPERS) {
    c.fetch_and(~SLEEPERS, std::memory_order_acq_rel);
    futex_wake(c);
  }
}

int32_t read_count(const std::atomic<int32_t>& c) { return c.load(std::memory_order_acquire) & ~SLEEPERS; }

// 1 held, 2 held with threads asleep on it.
bool try_hold(std::atomic<int32_t>& f) {
  int32_t e = 0;
  return f.load(std::memory_order_relaxed) == 0 && f.compare_exchange_strong(e, 1, std::memory_order_acquire);
}

void hold(std::atomic<int32_t>& f) {
  bool got = false;
  if (watch([&] { return (got = try_hold(f)) || given_up(); })) {
    if (got) return;
    throw Abandoned{};
  }
  while (f.exchange(2, std::memory_order_acquire) != 0) {
    if (given_up()) throw Abandoned{};
    sleep_while(f, 2);
  }
}

void let_go(std::atomic<int32_t>& f) {
  if (f.exchange(0, std::memory_order_release) == 2) futex_wake(f);
}

int64_t cache_bytes(int level) {
  for (int i = 0; i < 8; ++i) {
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/";
    std::ifstream lv(dir + "level"), ty(dir + "type"), sz(dir + "size");
    int l = 0;
    std::string type, size;
    if (!(lv >> l) || !(ty >> type) || !(sz >> size)) break;
    if (l != level || type == "Instruction" || size.empty()) continue;
    int64_t v = std::atoll(size.c_str());
    const char u = size.back();
    if (u == 'K') v *= 1024;
    if (u == 'M') v *= 1024 * 1024;
    return v;
  }
  const int name = level == 1 ? _SC_LEVEL1_DCACHE_SIZE : level == 2 ? _SC_LEVEL2_CACHE_SIZE : _SC_LEVEL3_CACHE_SIZE;
  const long v = sysconf(name);
  return v > 0 ? v : 0;
}

void limit_blas_threads() {
  if (openblas_set_num_threads) openblas_set_num_threads(1);
}

}  // namespace zek
