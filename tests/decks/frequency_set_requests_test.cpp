// Frequency-response output requests by SET: two uncoupled oscillators,
// only the grids of the set are printed, each with the closed form of its
// damped response.
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/frqrows.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using zektest::card;
using zektest::find_line;

constexpr double PI = std::numbers::pi;
constexpr double K = 100.0, F = 10.0, ZETA = 0.05;
const double MASS[3] = {0.0, 1.0, 4.0};  // by grid
const char* const MASS_FIELD[3] = {"", "1.", "4."};

// Grid g free in x only, a spring K to the ground, its mass and a force F
// of case 3.
std::string oscillator(int g) {
  const std::string id = std::to_string(g);
  return card({"GRID", id, "", std::to_string(g - 1) + ".", "0.", "0.", "", "23456"}) +
         card({"CELAS2", std::to_string(10 + g), "100.", id, "1"}) +
         card({"CMASS", std::to_string(20 + g), id, "0", MASS_FIELD[g]}) +
         card({"FORCE", "3", id, "0", "10.", "1.", "0.", "0."});
}

// The rows of the complex displacement table of a grid's component 1.
std::vector<zektest::FrqRow> grid_table(const std::vector<std::string>& l, int g) {
  char head[64];
  std::snprintf(head, sizeof head, "GRID   :%9d    COMPONENT  1", g);
  for (int t = find_line(l, "C O M P L E X   D I S P L A C E M E N T"); t >= 0;
       t = find_line(l, "C O M P L E X   D I S P L A C E M E N T", t + 1))
    if (l[t + 2].find(head) != std::string::npos) return zektest::frequency_rows(l, t + 7);
  return {};
}

class FrequencySetRequests : public zektest::RunDir {};

}  // namespace

TEST_F(FrequencySetRequests, OnlyTheMembersOfTheSetArePrintedWithTheirClosedForms) {
  struct Case {
    const char* members;
    bool printed[3];  // by grid
  } cases[] = {
      {"2", {false, false, true}},
      {"1", {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    const auto d = run_deck("FS.DAT", zektest::deck("SOLUTION 6\nLAMBDA 2\nFREQ 1\nDLOAD 7\nLOAD 3\n"
                                                    "SDAMPING 0.05 CRITICAL\nFRESP DISPLACE SET 4 COMP 1 1\n",
                                                    oscillator(1) + oscillator(2) + card({"SET", "4", c.members}) +
                                                        card({"FREQ", "1", "0.5", "2."}) + card({"RLOAD", "7", "3"})));
    ASSERT_EQ(d.status, 0);
    for (int g = 1; g <= 2; ++g) {
      const auto rows = grid_table(d.lst, g);
      if (!c.printed[g]) {
        EXPECT_TRUE(rows.empty()) << "grid " << g;
        continue;
      }
      ASSERT_EQ(rows.size(), 2u) << "grid " << g;
      // u = F / (K - w^2 M + i w 2 zeta wn M), each grid its own mode.
      const double wn = std::sqrt(K / MASS[g]);
      for (const zektest::FrqRow& r : rows) {
        const double w = 2 * PI * r.f;
        const std::complex<double> u = F / std::complex<double>(K - w * w * MASS[g], w * 2 * ZETA * wn * MASS[g]);
        EXPECT_NEAR(r.a, std::abs(u), 2e-6 * std::abs(u)) << "grid " << g << " f = " << r.f;
      }
    }
  }
}
