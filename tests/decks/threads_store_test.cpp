// One frame solved with 1, 4 and 8 threads and with the block store in
// memory or on its files: every printed displacement and reaction the same
// to the last digit.
#include <sstream>
#include <string>
#include <vector>

#include "common/THREADS.h"
#include "solve/BLKSTO.h"
#include "tests/support/zektest.h"

namespace {

std::string f8(double v) {
  std::ostringstream s;
  s << v;
  std::string t = s.str();
  if (t.find('.') == std::string::npos && t.find('E') == std::string::npos && t.find('e') == std::string::npos)
    t += ".";
  t.resize(8, ' ');
  return t;
}
std::string i8(long v) {
  std::string t = std::to_string(v);
  return std::string(8 - t.size(), ' ') + t;
}

// A building frame of nb x nb bays and ns storeys, each member cut in four
// beams, the base clamped, two lateral load cases at every floor joint: a
// profile tall enough for panels of many column groups.
std::string frame(int nb, int ns) {
  const int sub = 4, nj = nb + 1;
  std::ostringstream d;
  d << "VERSION 7.24\nTITLE FRAME FOR THREADS AND STORES\nSOLUTION 1\nFORMAT 1\nDISPLACE ALL\nREACT ALL\nBEGIN BULK\n";
  auto joint = [&](int i, int j, int k) { return 1 + i + nj * (j + nj * k); };
  for (int k = 0; k <= ns; ++k)
    for (int j = 0; j < nj; ++j)
      for (int i = 0; i < nj; ++i)
        d << "GRID    " << i8(joint(i, j, k)) << "        " << f8(5000.0 * i) << f8(5000.0 * j) << f8(3500.0 * k)
          << (k == 0 ? "        123456" : "") << "\n";
  long grid = joint(nb, nb, ns), elem = 0;
  auto member = [&](int a, int b, double xa[3], double xb[3], int pid, const char* v) {
    int prev = a;
    for (int s = 1; s <= sub; ++s) {
      int next = b;
      if (s < sub) {
        next = static_cast<int>(++grid);
        const double t = static_cast<double>(s) / sub;
        d << "GRID    " << i8(next) << "        " << f8(xa[0] + t * (xb[0] - xa[0])) << f8(xa[1] + t * (xb[1] - xa[1]))
          << f8(xa[2] + t * (xb[2] - xa[2])) << "\n";
      }
      d << "CBEAM   " << i8(++elem) << i8(pid) << i8(prev) << i8(next) << v << "\n";
      prev = next;
    }
  };
  for (int k = 0; k <= ns; ++k)
    for (int j = 0; j < nj; ++j)
      for (int i = 0; i < nj; ++i) {
        double x[3] = {5000.0 * i, 5000.0 * j, 3500.0 * k};
        if (k < ns) {
          double y[3] = {x[0], x[1], x[2] + 3500.0};
          member(joint(i, j, k), joint(i, j, k + 1), x, y, 1, "1.      0.      0.      ");
        }
        if (k > 0 && i < nb) {
          double y[3] = {x[0] + 5000.0, x[1], x[2]};
          member(joint(i, j, k), joint(i + 1, j, k), x, y, 2, "0.      0.      1.      ");
        }
        if (k > 0 && j < nb) {
          double y[3] = {x[0], x[1] + 5000.0, x[2]};
          member(joint(i, j, k), joint(i, j + 1, k), x, y, 2, "0.      0.      1.      ");
        }
      }
  d << "PBEAM          1       1160000. 133333.3133333.33.6053E92.1333E92.1333E9\n";
  d << "PBEAM          2       1150000. 125000. 125000. 2.8174E91.125E9 3.125E9\n";
  d << "MAT1           1210000.         0.3     7.85E-9\n";
  for (int k = 1; k <= ns; ++k)
    for (int j = 0; j < nj; ++j)
      for (int i = 0; i < nj; ++i) {
        d << "FORCE          1" << i8(joint(i, j, k)) << "       0" << f8(1.0e4) << "1.      0.      0.      \n";
        d << "FORCE          2" << i8(joint(i, j, k)) << "       0" << f8(1.0e4) << "0.      1.      0.      \n";
      }
  d << "ENDDATA\n";
  return d.str();
}

class ThreadsAndStores : public zektest::RunDir {
 protected:
  // The listing's lines from the first displacement table to the time log
  // (the figures that must not move; the timings may), the results in
  // exponent form (FORMAT 1) for every digit printed.
  std::vector<std::string> results(int nthreads, bool in_memory) {
    zek::set_threads(nthreads);
    zek::set_block_budget(in_memory ? -1 : 0);
    write("FRAME.DAT", frame(3, 4));
    const int status = run({"FRAME.DAT"}).status;
    zek::set_threads(0);
    zek::set_block_budget(-1);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> all = zektest::shown(read("FRAME.REZ"));
    const int from = zektest::find_line(all, "NODAL TRANSLATIONS");
    const int to = zektest::find_line(all, "SOLUTION PROCESS TIME LOG");
    EXPECT_GE(from, 0);
    EXPECT_GT(to, from);
    std::vector<std::string> keep;
    for (int i = std::max(from, 0); i < to; ++i)
      if (all[i].find("ZEK_7.2 : Pre/Post") == std::string::npos) keep.push_back(all[i]);
    return keep;
  }
};

TEST_F(ThreadsAndStores, SameResultsForAnyThreadCountAndStore) {
  const std::vector<std::string> ref = results(1, true);
  ASSERT_GT(ref.size(), 1000u);  // both cases' tables, every grid
  struct Case {
    int threads;
    bool memory;
  } cases[] = {{4, true}, {8, true}, {1, false}, {8, false}};
  for (const Case& c : cases) EXPECT_EQ(ref, results(c.threads, c.memory)) << c.threads << " " << c.memory;
}

}  // namespace
