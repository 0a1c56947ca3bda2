#include "common/THREADS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using namespace zek;

// Jobs of many sizes on changing thread counts, one after another: workers
// that come late to a job must never run a task of the next one, and no
// task may run twice or be left out.
TEST(parallel_for, EveryTaskOnceAcrossJobsOfChangingWidth) {
  std::vector<std::atomic<int32_t>> runs(4096);
  for (int round = 0; round < 300; ++round) {
    set_threads(round % 3 == 0 ? 8 : round % 3 == 1 ? 2 : 5);
    const int64_t n = 1 + (round * 37) % 4096;
    for (int64_t i = 0; i < n; ++i) runs[i].store(0);
    parallel_for(n, [&](int64_t i) { runs[i].fetch_add(1); });
    int64_t wrong = 0;
    for (int64_t i = 0; i < n; ++i) wrong += runs[i].load() != 1;
    ASSERT_EQ(wrong, 0) << "round " << round << ", " << n << " tasks";
  }
  set_threads(0);
}

// Tasks start in the order of their numbers, so a task may wait for a
// count that earlier tasks raise: a chain where each waits for the one
// before ends on any number of threads (a start out of order would hang).
TEST(parallel_for, TasksWaitForEarlierOnes) {
  for (int nthr : {1, 2, 3, 8}) {
    set_threads(nthr);
    std::atomic<int32_t> done{0};
    std::vector<int32_t> order;
    order.reserve(200);
    parallel_for(200, [&](int64_t i) {
      wait_count(done, static_cast<int32_t>(i));
      order.push_back(static_cast<int32_t>(i));
      raise_count(done);
    });
    ASSERT_EQ(order.size(), 200u);
    for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(order[i], i) << nthr;
  }
  set_threads(0);
}

// A background job runs while its caller works: every task once, whether
// the caller joins, leaves the scope or unwinds from an error meanwhile;
// a job the caller starts in between runs on the caller alone, and the
// pool takes jobs again afterwards.
TEST(BackgroundJob, EveryTaskOnceWhateverEndsIt) {
  for (int nthr : {1, 2, 8}) {
    set_threads(nthr);
    std::vector<std::atomic<int32_t>> runs(500);
    auto check = [&](const char* how) {
      int64_t wrong = 0;
      for (auto& r : runs) wrong += r.exchange(0) != 1;
      EXPECT_EQ(wrong, 0) << how << " on " << nthr;
    };
    auto body = [&](int64_t i) { runs[i].fetch_add(1); };
    {
      BackgroundJob job(500, body);
      std::atomic<int32_t> inner{0};
      parallel_for(100, [&](int64_t) { inner.fetch_add(1); });
      EXPECT_EQ(inner.load(), 100);
      job.join();
      check("join");
    }
    { BackgroundJob job(500, body); }
    check("end of scope");
    try {
      BackgroundJob job(500, body);
      throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    check("unwinding");
    parallel_for(500, body);
    check("a job after");
  }
  set_threads(0);
}
