#include "common/THREADS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/zektest.h"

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

// A task that throws (memory refused, say) while others wait for a count it
// would have raised: the waiters give up, the job ends, the caller gets
// the task's own exception, and the pool takes the next job as before.
TEST(parallel_for, ATaskThatThrowsEndsTheJobAndReachesTheCaller) {
  for (int nthr : {1, 2, 3, 8}) {
    set_threads(nthr);
    std::atomic<int32_t> done{0};
    auto chain = [&](int64_t i) {
      wait_count(done, static_cast<int32_t>(i));
      if (i == 57) throw std::runtime_error("refused");
      raise_count(done);
    };
    try {
      parallel_for(300, chain);
      ADD_FAILURE() << "no exception on " << nthr;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "refused") << nthr;
    }
    EXPECT_EQ(done.load(), 57) << nthr;
    std::vector<std::atomic<int32_t>> runs(1000);
    parallel_for(1000, [&](int64_t i) { runs[i].fetch_add(1); });
    int64_t wrong = 0;
    for (auto& r : runs) wrong += r.load() != 1;
    EXPECT_EQ(wrong, 0) << "the job after, on " << nthr;

    std::atomic<int32_t> bg{0};
    BackgroundJob job(200, [&](int64_t i) {
      wait_count(bg, static_cast<int32_t>(i));
      if (i == 150) throw std::runtime_error("background");
      raise_count(bg);
    });
    EXPECT_THROW(job.join(), std::runtime_error) << nthr;
    // Ended by its scope without a join, a failed job passes nothing on.
    { BackgroundJob quiet(10, [](int64_t) { throw std::runtime_error("dropped"); }); }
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
    std::vector<int32_t> order;
    order.reserve(2000);  // before the limit: the stacks take what is left
    if (!zektest::limit_address_space(int64_t{40} << 20)) std::_Exit(2);
    set_threads(64);
    parallel_for(2000, [&](int64_t i) {
      wait_count(done, static_cast<int32_t>(i));
      order.push_back(static_cast<int32_t>(i));
      raise_count(done);
    });
    for (int32_t i = 0; i < 2000; ++i)
      if (order.size() != 2000 || order[i] != i) std::_Exit(1);
    std::_Exit(0);
  };
  EXPECT_EXIT(limited(), ::testing::ExitedWithCode(0), "");
}

// A flag held by one task at a time: read-modify-writes under it lose
// nothing, try_hold fails while another holds it, and a task waiting for
// it gives up when another task of the job fails meanwhile.
TEST(hold, OneHolderAtATime) {
  for (int nthr : {1, 2, 8}) {
    set_threads(nthr);
    std::atomic<int32_t> flag{0};
    int64_t sum = 0;  // guarded by flag
    parallel_for(4000, [&](int64_t i) {
      hold(flag);
      sum += i;
      let_go(flag);
    });
    EXPECT_EQ(sum, int64_t{4000} * 3999 / 2) << nthr;
    ASSERT_TRUE(try_hold(flag));
    EXPECT_FALSE(try_hold(flag));
    let_go(flag);

    // Task 0 takes the flag and keeps it; the others wait until task 1 fails.
    std::atomic<int32_t> taken{0};
    try {
      parallel_for(4, [&](int64_t i) {
        if (i == 0) {
          hold(flag);
          raise_count(taken);
          return;
        }
        wait_count(taken, 1);
        if (i == 1) {
          // Time for the others to be waiting in hold when it fails.
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          throw std::runtime_error("failed");
        }
        hold(flag);
        ADD_FAILURE() << "held twice on " << nthr;
      });
      ADD_FAILURE() << "no exception on " << nthr;
    } catch (const std::runtime_error&) {
    }
  }
  set_threads(0);
}
