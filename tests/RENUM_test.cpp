// Every grid renumbering method gives the same static solution: a chain of
// rods along x with grid labels out of geometric order, fixed at x = 0 and
// pulled at the free end, so that u(x) = P x / (E A).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>

#include "common/EDIT.h"
#include "tests/support/zektest.h"

namespace {

constexpr double P = 1000.0, E = 2.1e5, A = 2.0, DX = 10.0;
// Grid labels in chain order, x = 0, DX, 2 DX, ...
const int LABELS[] = {40, 7, 23, 15, 31, 2, 18, 9, 12};
constexpr int NG = sizeof LABELS / sizeof LABELS[0];

std::string f8(const std::string& s) { return zek::pad(s, 8); }
std::string f8(int v) { return f8(std::to_string(v)); }

std::string bulk() {
  std::string b;
  for (int k = 0; k < NG; ++k)
    b += f8("GRID") + f8(LABELS[k]) + f8("") + f8(zek::fF(k * DX, 8, 1)) + f8("0.") + f8("0.") + f8("") +
         f8(k == 0 ? "123456" : "23456") + "\n";
  for (int k = 0; k + 1 < NG; ++k) b += f8("CROD") + f8(k + 1) + f8(1) + f8(LABELS[k]) + f8(LABELS[k + 1]) + "\n";
  b += "PROD    1       1       2.\n";
  b += "MAT1    1       2.1E5           0.3\n";
  b += f8("FORCE") + f8(1) + f8(LABELS[NG - 1]) + f8("") + f8("1000.") + f8("1.") + f8("0.") + f8("0.") + "\n";
  // Sequence values that reverse the chain, for SORT SEQGP.
  for (int k = 0; k < NG; k += 4) {
    std::string l = f8("SEQGP");
    for (int j = k; j < std::min(NG, k + 4); ++j) l += f8(LABELS[j]) + f8(std::to_string(NG - j) + ".");
    b += l + "\n";
  }
  return b;
}

class Renumbering : public zektest::RunDir {};

// Grid label -> U1 from the rows of the "NODAL TRANSLATIONS" tables (a
// table runs to the next heading).
std::map<int, std::string> translations(const std::vector<std::string>& lines) {
  std::map<int, std::string> u;
  static const std::regex row(R"(^\s*(\d+)\s+(-?\d+)\s+(\S+)\s+(\S+)\s+(\S+)\s*$)");
  bool in = false;
  for (const std::string& l : lines) {
    if (l.find("NODAL TRANSLATIONS") != std::string::npos) {
      in = true;
      continue;
    }
    if (l.find("NODAL") != std::string::npos || l.find("L.case") != std::string::npos) in = false;
    std::smatch m;
    if (in && std::regex_match(l, m, row)) u[std::stoi(m[1])] = m[3];
  }
  return u;
}

TEST_F(Renumbering, EveryMethodGivesTheSameDisplacements) {
  const char* methods[] = {"SORT OFF", "SORT BAND", "SORT GPS", "SORT SEQGP", "SORT X1- X2+ X3+ 0", "SORT PRO",
                           "SORT MC40", ""};
  std::map<int, std::string> first;
  for (const char* m : methods) {
    write("CHAIN.DAT", zektest::deck(std::string("SOLUTION 1\nDISPLACE ALL\n") + m + "\n", bulk()));
    zektest::RunResult r = run({"CHAIN.DAT"});
    const auto lines = zektest::shown(read("CHAIN.REZ"));
    ASSERT_GE(zektest::find_line(lines, "NODAL TRANSLATIONS"), 0) << m << ", exit status " << r.status;
    ASSERT_EQ(r.status, 0) << m;
    auto u = translations(lines);
    ASSERT_EQ(u.size(), static_cast<size_t>(NG)) << m;
    for (int k = 0; k < NG; ++k) {
      const double expect = P * k * DX / (E * A);
      // The table prints three decimals: half a unit of the last one.
      EXPECT_NEAR(std::strtod(u[LABELS[k]].c_str(), nullptr), expect, 0.0005)
          << m << ", grid " << LABELS[k];
    }
    if (first.empty())
      first = u;
    else
      EXPECT_EQ(u, first) << m;
  }
}

}  // namespace
