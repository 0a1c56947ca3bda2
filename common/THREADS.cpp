#include "common/THREADS.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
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

// Workers sleep on a condition variable between jobs: none spins.
class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> l(m_);
      quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
  }

  void run(int64_t n, int nthr, const std::function<void(int64_t)>& body) {
    std::lock_guard<std::mutex> serial(busy_);  // one job at a time
    grow(nthr - 1);
    {
      std::lock_guard<std::mutex> l(m_);
      body_ = &body;
      n_ = n;
      next_.store(0);
      helpers_ = nthr - 1;
      active_ = 0;
      ++job_;
    }
    wake_.notify_all();
    work();
    std::unique_lock<std::mutex> l(m_);
    helpers_ = 0;  // latecomers of this job stay out
    done_.wait(l, [&] { return active_ == 0; });
    body_ = nullptr;
  }

 private:
  void grow(int want) {
    while (static_cast<int>(workers_.size()) < want) {
      const int id = static_cast<int>(workers_.size());
      workers_.emplace_back([this, id] { loop(id); });
    }
  }

  void work() {
    for (;;) {
      const int64_t i = next_.fetch_add(1);
      if (i >= n_) return;
      (*body_)(i);
    }
  }

  void loop(int id) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      wake_.wait(l, [&] { return quit_ || (job_ != seen && id < helpers_); });
      if (quit_) return;
      seen = job_;
      ++active_;
      l.unlock();
      work();
      l.lock();
      if (--active_ == 0) done_.notify_all();
    }
  }

  std::mutex busy_, m_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(int64_t)>* body_ = nullptr;
  std::atomic<int64_t> next_{0};
  int64_t n_ = 0;
  int helpers_ = 0, active_ = 0;
  uint64_t job_ = 0;
  bool quit_ = false;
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
