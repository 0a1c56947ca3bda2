/*
 * Checks the neutral file that FEMSET writes, line by line. Each test sets the control values,
 * lets cases() put the load-case identifiers on unit 7, and calls run(), which closes unit 42 and
 * returns the file as lines. sets() then cuts the part behind the seven header lines into output
 * sets of six lines each. The order matters: the identifiers must be on unit 7 before FEMSET runs,
 * and the file is read only after its unit is closed.
 */
#include "common/CONTROL.h"
#include "common/FEMSET.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

#include <string>
#include <vector>


namespace zek {
namespace {

class Femset : public zektest::ClearedRunDir {
 protected:
  // MOD.LCASES must agree with the length of the identifier record, so both come from the same
  // list. The second record stands for the data that follows the identifiers.
  void cases(std::vector<int32_t> ids) {
    MOD.LCASES = static_cast<int32_t>(ids.size());
    ASSERT_TRUE(UOPEN(7, scratch_name(7), UKind::SEQ, UStat::REPLACE));
    Rec r;
    SEQWR(7, r.I(ids.data(), static_cast<int64_t>(ids.size())));
    SEQWR(7, Rec().r(1.0));
  }
  std::vector<std::string> run(int mode) {
    FEMSET(work, reinterpret_cast<int32_t*>(work), mode);
    const std::string name = mode == 1 ? "ZEK_FEM.NEU" : "ZEK_MOD.NEU";
    // FEMSET leaves unit 42 open for later writers; it is closed here so that the whole text is in
    // the file before it is read.
    UCLOSE(42);
    return zektest::crlf_lines(read(name));
  }
  // Number, title and analysis type of each output set.
  struct Set {
    std::string id, title, type;
    bool operator==(const Set&) const = default;
  };
  static std::vector<Set> sets(const std::vector<std::string>& f) {
    std::vector<Set> s;
    // The last line closes the block and belongs to no set. With 20 lines, sets start at 7 and 13;
    // at 19 the bound 25 <= 19 fails and the loop ends.
    for (size_t i = 7; i + 6 <= f.size() - 1; i += 6) {
      EXPECT_EQ(f[i + 3], " 0.00000E+00");
      EXPECT_EQ(f[i + 4], "     1");
      EXPECT_EQ(f[i + 5], "<NULL>");
      s.push_back({f[i], f[i + 1], f[i + 2]});
    }
    return s;
  }
  // Used both as reals and as 32-bit integers, so there is room for 128 identifiers.
  double work[64] = {};
};

// Block 100 stands complete between two "-1" lines; the third "-1" opens block 450, which the
// file's last line closes.
const std::vector<std::string> HEAD = {"   -1", "   100", "<NULL>", "4.0", "   -1", "   -1", "   450"};

TEST_F(Femset, StaticSetsPerLoadCaseReplacingAnOldFile) {
  write("ZEK_FEM.NEU", "stale\n");
  CTL.SOL = 1;
  cases({99999, 100000});
  auto f = run(1);
  ASSERT_EQ(f.size(), 7u + 12u + 1u);
  for (size_t i = 0; i < HEAD.size(); ++i) EXPECT_EQ(f[i], HEAD[i]);
  EXPECT_EQ(f.back(), "   -1");
  // The title changes form between five and six digits: 99999 still follows "LOAD CASE", while
  // 100000 drops the word "CASE".
  EXPECT_EQ(sets(f), (std::vector<Set>{{"     1", "ZEK_7.2 : LOAD CASE 99999", "     0      1"},
                                       {"     2", "ZEK_7.2 : LOAD   100000", "     0      1"}}));
}

TEST_F(Femset, NoLoadCaseGivesHeaderAndClosingLineOnly) {
  CTL.SOL = 1;
  cases({});
  auto f = run(1);
  std::vector<std::string> want = HEAD;
  want.push_back("   -1");
  EXPECT_EQ(f, want);
}

TEST_F(Femset, SetsBySolutionTypeAndMode) {
  struct Case {
    int sol, mode, lambda, incremen;
    std::vector<Set> sets;
  };
  const std::string s1 = "     0      1", s2 = "     0      2", s3 = "     0      3", s4 = "     0      4";
  // Two load cases are set for every row. In SOL 3 the mode sets number from 3, behind the two
  // static sets, and 2 cases of 3 modes give 3 to 8. In SOL 5 an INCREMEN of 5 gives six time
  // sets, so the mode sets start at 7.
  const std::vector<Case> table = {
      {3,
       2,
       3,
       5,
       {{"     3", "MODE   1,   L.CASE     7", s1},
        {"     4", "MODE   2,   L.CASE     7", s1},
        {"     5", "MODE   3,   L.CASE     7", s1},
        {"     6", "MODE   1, L.CASE   100000", s1},
        {"     7", "MODE   2, L.CASE   100000", s1},
        {"     8", "MODE   3, L.CASE   100000", s1}}},
      {5,
       1,
       2,
       5,
       {{"     1", "ZEK_7.2 : TIME    1", s3},
        {"     2", "ZEK_7.2 : TIME    2", s3},
        {"     3", "ZEK_7.2 : TIME    3", s3},
        {"     4", "ZEK_7.2 : TIME    4", s3},
        {"     5", "ZEK_7.2 : TIME    5", s3},
        {"     6", "ZEK_7.2 : TIME    6", s3}}},
      {5, 2, 2, 5, {{"     7", "ZEK_7.2 : MODE NO   1", s3}, {"     8", "ZEK_7.2 : MODE NO   2", s3}}},
      {2, 2, 2, 5, {{"     1", "ZEK_7.2 : MODE NO   1", s2}, {"     2", "ZEK_7.2 : MODE NO   2", s2}}},
      {2, 2, 0, 5, {}},
      {6, 2, 1, 5, {{"     2", "ZEK_7.2 : MODE NO   1", s4}}},
      {9, 2, 1, 5, {{"     2", "ZEK_7.2 : MODE NO   1", s4}}},
      {8, 1, 3, 5, {{"     1", "ZEK_7.2 : PSD SUMMARY", s4}}},
      {6, 1, 3, 5, {}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(testing::Message() << "SOL " << c.sol << " MODE " << c.mode);
    CTL.SOL = c.sol;
    CTL.LAMBDA = c.lambda;
    CTL.INCREMEN = c.incremen;
    cases({7, 100000});
    EXPECT_EQ(sets(run(c.mode)), c.sets);
    // Closes unit 7 as well, so that the next row can open it anew.
    UCLOSEALL();
  }
}

TEST_F(Femset, OtherModeWritesNothing) {
  CTL.SOL = 1;
  cases({1});
  // Called directly because run() would close unit 42 and hide whether FEMSET had opened it.
  FEMSET(work, reinterpret_cast<int32_t*>(work), 3);
  EXPECT_FALSE(UISOPEN(42));
  EXPECT_FALSE(exists("ZEK_FEM.NEU"));
  EXPECT_FALSE(exists("ZEK_MOD.NEU"));
}

}  // namespace
}  // namespace zek
