#include "common/THREADS.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <cstdlib>
#include <fstream>
#include <string>
#include <mutex>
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

// Workers sleep on a semaphore of their own between jobs (none spins while
// idle); the caller takes tasks too and then waits briefly for the last.
class Pool {
 public:
  ~Pool() {
    quit_ = true;
    for (auto& w : workers_) w->go.release();
    for (auto& w : workers_) w->t.join();
  }

  void run(int64_t n, int nthr, const std::function<void(int64_t)>& body) {
    std::lock_guard<std::mutex> serial(busy_);  // one job at a time
    grow(nthr - 1);
    body_ = &body;
    n_ = n;
    next_.store(0, std::memory_order_relaxed);
    pending_.store(nthr - 1, std::memory_order_relaxed);
    for (int i = 0; i < nthr - 1; ++i) workers_[i]->go.release();
    work();
    // The last tasks are usually short: a brief watch, then sleep until the
    // last worker rings (yielding in a loop would cost system time on a
    // busy machine and keep the workers from the processors).
    for (int spins = 0; spins < 2000 && pending_.load(std::memory_order_acquire) > 0; ++spins) __builtin_ia32_pause();
    for (int v; (v = pending_.load(std::memory_order_acquire)) > 0;) pending_.wait(v, std::memory_order_acquire);
    body_ = nullptr;
  }

 private:
  struct Worker {
    std::binary_semaphore go{0};
    std::thread t;
  };

  void grow(int want) {
    while (static_cast<int>(workers_.size()) < want) {
      workers_.push_back(std::make_unique<Worker>());
      Worker* w = workers_.back().get();
      w->t = std::thread([this, w] { loop(*w); });
    }
  }

  void work() {
    for (;;) {
      const int64_t i = next_.fetch_add(1, std::memory_order_relaxed);
      if (i >= n_) return;
      (*body_)(i);
    }
  }

  void loop(Worker& w) {
    for (;;) {
      w.go.acquire();
      if (quit_) return;
      work();
      if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
    }
  }

  std::mutex busy_;
  std::vector<std::unique_ptr<Worker>> workers_;
  const std::function<void(int64_t)>* body_ = nullptr;
  std::atomic<int64_t> next_{0};
  int64_t n_ = 0;
  std::atomic<int> pending_{0};
  std::atomic<bool> quit_{false};
};

Pool& pool() {
  static Pool p;
  return p;
}

thread_local bool inside = false;

}  // namespace

int threads() {
  static const int d = default_threads();
  return override_count > 0 ? override_count : d;
}

void set_threads(int n) { override_count = n > 0 ? n : 0; }

void parallel_for(int64_t n, const std::function<void(int64_t)>& body) {
  const int nthr = static_cast<int>(std::min<int64_t>(threads(), n));
  if (n <= 0) return;
  if (nthr <= 1 || inside) {
    for (int64_t i = 0; i < n; ++i) body(i);
    return;
  }
  auto wrapped = [&](int64_t i) {
    inside = true;
    body(i);
    inside = false;
  };
  pool().run(n, nthr, wrapped);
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
