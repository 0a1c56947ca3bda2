// A NASTRAN cantilever translated by ZEKTRA and solved by ZEK gives the
// textbook tip deflection PL^3/(3EI).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/zektest.h"

using namespace zektest;

class NastranCantilever : public RunDir {};

TEST_F(NastranCantilever, TranslatedAndSolvedGivesTheTipDeflection) {
  std::filesystem::copy_file(std::string(ZEK_SOURCE_DIR) + "/examples/cantilever.nas", "cantilever.nas");
  write("answers", "1\ncantilever.nas\n");
  const std::string tr = std::string("'") + ZEKTRA_BINARY + "' < answers > tr.out 2>&1";
  ASSERT_EQ(std::system(tr.c_str()), 0) << read("tr.out");
  ASSERT_TRUE(exists("cantilever.ZEK"));
  RunResult r = run({"cantilever.ZEK"});
  ASSERT_EQ(r.status, 0);
  auto l = shown(read("cantilever.REZ"));
  int t = find_line(l, "NODAL TRANSLATIONS - L.case :       1");
  ASSERT_GE(t, 0);
  int row = -1;
  for (int k = t; k < static_cast<int>(l.size()) && k < t + 20; ++k) {
    std::istringstream in(l[k]);
    int node, dsys;
    if (in >> node >> dsys && node == 11) row = k;
  }
  ASSERT_GE(row, 0);
  std::istringstream in(l[row]);
  int node, dsys;
  double u1, u2, u3;
  in >> node >> dsys >> u1 >> u2 >> u3;
  // P = 100 in -Y, L = 1000, E = 2.1E5, I = 1.0E6; the table prints three decimals.
  const double want = -100.0 * 1.0e9 / (3.0 * 2.1e5 * 1.0e6);
  EXPECT_NEAR(u2, want, 0.0005 + 1e-12);
  EXPECT_NEAR(u1, 0.0, 1e-12);
  EXPECT_NEAR(u3, 0.0, 1e-12);
}

// A write that fails (here a file-size limit of one block, which the line
// store passes), either way: the translator says so, ends non-zero and
// leaves no half-written deck.
TEST_F(NastranCantilever, AFailedWriteLeavesNoTranslation) {
  std::filesystem::copy_file(std::string(ZEK_SOURCE_DIR) + "/examples/cantilever.nas", "cantilever.nas");
  write("answers", "1\ncantilever.nas\n");
  const std::string tr = std::string("'") + ZEKTRA_BINARY + "' < answers > tr.out 2>&1";
  ASSERT_EQ(std::system(tr.c_str()), 0) << read("tr.out");  // the ZEK deck of the first case
  struct {
    const char* answers;
    const char* output;
  } cases[] = {{"2\ncantilever.ZEK\n", "cantilever.NAS"}, {"1\ncantilever.nas\n", "cantilever.ZEK"}};
  for (const auto& c : cases) {
    write("answers", c.answers);
    std::filesystem::remove(c.output);
    // The console goes through a pipe, which the limit does not bound.
    const std::string cmd = std::string("sh -c '(ulimit -f 1; \"") + ZEKTRA_BINARY +
                            "\" < answers; echo $? > rc.txt) 2>&1 | cat > limited.out'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read("rc.txt"), "1\n") << c.answers << read("limited.out");
    EXPECT_TRUE(has_line(shown(read("limited.out")), "ERROR : Disk write failure - disk full ?")) << read("limited.out");
    EXPECT_FALSE(exists(c.output)) << c.answers;
  }
}
