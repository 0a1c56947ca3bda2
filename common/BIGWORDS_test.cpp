#include "common/BIGWORDS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/THREADS.h"

namespace {

// Longer than several clearing chunks, with a ragged tail, so that every
// thread's share and the last short chunk are seen.
constexpr int64_t N = (int64_t{1} << 21) + 12345;

std::vector<double> pattern(int64_t n) {
  std::vector<double> v(n);
  for (int64_t i = 0; i < n; ++i) v[i] = static_cast<double>(i) * 0.5 - 7.0;
  return v;
}

TEST(BigWords, HoldsACopyOrZerosWhateverTheThreadCount) {
  const std::vector<double> src = pattern(N);
  for (int nt : {1, 4, 8}) {
    zek::set_threads(nt);
    zek::BigWords w;
    ASSERT_TRUE(w.hold(N, src.data()));
    ASSERT_EQ(w.size(), N);
    int64_t bad = 0;
    for (int64_t i = 0; i < N; ++i) bad += w.data()[i] != src[i];
    EXPECT_EQ(bad, 0) << nt;
    // Held again without words: all zero, not what was there before, also
    // where the pages are left to be taken on first write.
    for (int64_t touch : {int64_t{-1}, N / 3}) {
      ASSERT_TRUE(w.hold(N, nullptr, touch));
      for (int64_t i = 0; i < N; ++i) bad += w.data()[i] != 0.0;
      EXPECT_EQ(bad, 0) << nt << " " << touch;
      ASSERT_TRUE(w.hold(N, src.data()));
    }
  }
  zek::set_threads(0);
}

TEST(BigWords, CopiesWordsAcrossChunks) {
  const std::vector<double> src = pattern(N);
  std::vector<double> dst(N + 2, -1.0);
  zek::set_threads(4);
  zek::copy_words(src.data(), dst.data() + 1, N);
  zek::set_threads(0);
  EXPECT_EQ(dst.front(), -1.0);
  EXPECT_EQ(dst.back(), -1.0);
  EXPECT_TRUE(std::equal(src.begin(), src.end(), dst.begin() + 1));
}

TEST(BigWords, EmptyAndImpossibleSizes) {
  zek::BigWords w;
  EXPECT_TRUE(w.hold(0));
  EXPECT_EQ(w.size(), 0);
  // More than any machine has: refused, nothing held, no crash.
  EXPECT_FALSE(w.hold(INT64_MAX / 16));
  EXPECT_EQ(w.data(), nullptr);
  EXPECT_EQ(w.size(), 0);
  EXPECT_FALSE(w.hold(-1));
  ASSERT_TRUE(w.hold(3));
  zek::BigWords moved = std::move(w);
  EXPECT_EQ(moved.size(), 3);
  EXPECT_EQ(w.data(), nullptr);
}

}  // namespace
