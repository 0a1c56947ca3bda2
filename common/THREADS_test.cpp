#include "common/THREADS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/zektest.h"

using namespace zek;

namespace {

// Task i's turn in a chain: waits, yielding, until done reaches i (true),
// or gives up once failed is set (false).
bool wait_turn(const std::atomic<int32_t>& done, int64_t i, const std::atomic<bool>& failed) {
  for (;;) {
    if (done.load() >= i) return true;
    if (failed.load()) return false;
    std::this_thread::yield();
  }
}

}  // namespace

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

// Tasks start in the order of their numbers, so a task may wait for
// earlier ones: a chain where each waits for the one before ends on any
// number of threads (a start out of order would hang).
TEST(parallel_for, TasksWaitForEarlierOnes) {
  for (int nthr : {1, 2, 3, 8}) {
    set_threads(nthr);
    std::atomic<int32_t> done{0};
    const std::atomic<bool> failed{false};
    std::vector<int32_t> order;
    order.reserve(200);
    parallel_for(200, [&](int64_t i) {
      wait_turn(done, i, failed);
      order.push_back(static_cast<int32_t>(i));
      done.fetch_add(1);
    });
    ASSERT_EQ(order.size(), 200u);
    for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(order[i], i) << nthr;
  }
  set_threads(0);
}

// A task that throws (memory refused, say) while others wait for it in a
// chain: the waiters give up, the job ends, the caller gets the task's own
// exception, no task runs twice, and the pool takes the next job as before.
TEST(parallel_for, ATaskThatThrowsEndsTheJobAndReachesTheCaller) {
  for (int nthr : {1, 2, 3, 8}) {
    set_threads(nthr);
    std::atomic<int32_t> done{0};
    std::atomic<bool> failed{false};
    std::vector<std::atomic<int32_t>> started(300);
    auto chain = [&](int64_t i) {
      started[i].fetch_add(1);
      if (!wait_turn(done, i, failed)) return;
      if (i == 57) {
        failed.store(true);
        throw std::runtime_error("refused");
      }
      done.fetch_add(1);
    };
    try {
      parallel_for(300, chain);
      ADD_FAILURE() << "no exception on " << nthr;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "refused") << nthr;
    }
    EXPECT_EQ(done.load(), 57) << nthr;
    int64_t twice = 0;
    for (auto& r : started) twice += r.load() > 1;
    EXPECT_EQ(twice, 0) << nthr;
    std::vector<std::atomic<int32_t>> runs(1000);
    parallel_for(1000, [&](int64_t i) { runs[i].fetch_add(1); });
    int64_t wrong = 0;
    for (auto& r : runs) wrong += r.load() != 1;
    EXPECT_EQ(wrong, 0) << "the job after, on " << nthr;
  }
  set_threads(0);
}

// Where the system starts fewer threads than asked (here an address-space
// limit that leaves room for a few stacks), the jobs run on those there
// are: every task once, in the order that lets tasks wait for earlier ones.
TEST(parallel_for, FewerThreadsWhereTheSystemStartsNoMore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto limited = [] {
    std::atomic<int32_t> done{0};
    const std::atomic<bool> failed{false};
    std::vector<int32_t> order;
    order.reserve(2000);  // before the limit: the stacks take what is left
    if (!zektest::limit_address_space(int64_t{40} << 20)) std::_Exit(2);
    set_threads(64);
    parallel_for(2000, [&](int64_t i) {
      wait_turn(done, i, failed);
      order.push_back(static_cast<int32_t>(i));
      done.fetch_add(1);
    });
    for (int32_t i = 0; i < 2000; ++i)
      if (order.size() != 2000 || order[i] != i) std::_Exit(1);
    std::_Exit(0);
  };
  EXPECT_EXIT(limited(), ::testing::ExitedWithCode(0), "");
}
