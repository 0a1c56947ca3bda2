#include "common/LOCATE.h"
#include "common/MODEL.h"

#include <gtest/gtest.h>

#include <vector>


namespace zek {
namespace {

TEST(Locate, FirstEqualEntryWins) {
  const std::vector<int32_t> list{101, 105, 107, 107};
  struct Case {
    int n, id, found, pos;
  } cases[] = {
      {4, 107, 1, 3}, {4, 101, 1, 1}, {4, 200, 0, 200}, {0, 101, 0, 101}, {-1, 101, 0, 101}, {2, 107, 0, 107},
      {4, 100, 0, 100},
  };
  for (auto* f : {&LOCATE, &locate_sorted})
    for (const auto& c : cases) {
      int id = c.id, found = 7;
      f(list.data(), id, c.n, found);
      EXPECT_EQ(found, c.found) << c.id << " n=" << c.n;
      EXPECT_EQ(id, c.pos) << c.id << " n=" << c.n;
    }
}

TEST(Locate, BisectionAgreesWithTheLinearSearch) {
  // Ascending labels with gaps and runs of equal labels; then labels
  // numbered from 1 (found in place) with a repeated and a missing label,
  // so that a label can sit at its own position behind an equal one.
  std::vector<int32_t> gapped, dense;
  for (int i = 0; i < 500; ++i) {
    gapped.push_back(3 * i + 1);
    if (i % 7 == 0) gapped.push_back(3 * i + 1);
  }
  for (int i = 1; i <= 300; ++i) {
    if (i == 40) continue;
    dense.push_back(i);
    if (i % 50 == 0) dense.push_back(i);
  }
  for (const auto& list : {gapped, dense}) {
    const int n = static_cast<int>(list.size());
    for (int label = -2; label < 3 * 500 + 3; ++label) {
      int a = label, b = label, fa, fb;
      LOCATE(list.data(), a, n, fa);
      locate_sorted(list.data(), b, n, fb);
      ASSERT_EQ(fa, fb) << label;
      ASSERT_EQ(a, b) << label;
    }
  }
}

class Inset : public ::testing::Test {
 protected:
  void TearDown() override { MOD = ModData{}; }
  // Sets 1..: labels and columns of the member table (leading dimension ld).
  void sets(std::vector<int32_t> ids, std::vector<std::vector<int32_t>> cols, int maxset, int ld) {
    setid = std::move(ids);
    member.assign(static_cast<size_t>(ld) * cols.size(), -999);  // rows past MAXSET are never read
    for (size_t i = 0; i < cols.size(); ++i)
      for (int j = 0; j < maxset; ++j) member[i * ld + j] = j < static_cast<int>(cols[i].size()) ? cols[i][j] : 0;
    MOD.NSET = static_cast<int>(setid.size());
    MOD.MAXSET = maxset;
    this->ld = ld;
  }
  int in(int iset, int id) { return INSET(setid.data(), member.data(), ld, iset, id); }
  std::vector<int32_t> setid, member;
  int ld = 1;
};

TEST_F(Inset, NoTestApplies) {
  MOD = ModData{};
  int32_t none = 0;
  for (int iset : {0, 5, -3})
    for (int id : {0, 1, 99}) EXPECT_EQ(INSET(&none, &none, 1, iset, id), 1);
  sets({5}, {{1, 2}}, 2, 3);
  EXPECT_EQ(in(0, 77), 1);
  EXPECT_EQ(in(5, 0), 1);
  EXPECT_EQ(in(6, 1), 0);  // an undefined set selects nothing
}

TEST_F(Inset, RangesAndMembers) {
  // Set 7: 3, 10..20, 25; set 8: 1..9 written as a chain; set 9: empty;
  // set 4: -7 in the last position opens no range.
  sets({7, 8, 9, 4}, {{3, -10, 20, 25}, {-1, -5, 9}, {}, {2, 0, 0, 0, 0, -7}}, 6, 7);
  struct Case {
    int set, id, in;
  } cases[] = {
      {7, 3, 1},  {7, 10, 1}, {7, 15, 1}, {7, 20, 1}, {7, 25, 1}, {7, 9, 0}, {7, 21, 0}, {7, 24, 0},
      {8, 1, 1},  {8, 5, 1},  {8, 9, 1},  {8, 10, 0},
      {9, 1, 0},  {9, 5, 0},
      {4, 2, 1},  {4, 7, 0},  {4, 8, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(in(c.set, c.id), c.in) << "set " << c.set << " id " << c.id;
}

}  // namespace
}  // namespace zek
