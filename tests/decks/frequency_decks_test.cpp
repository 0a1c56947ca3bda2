// Modal frequency response end to end: a spring and a mass under a
// harmonic force against the closed forms of the damped oscillator, the
// frequency list, load tables, velocity and acceleration, both printout
// forms, and the input errors.
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/deckgen.h"
#include "tests/support/frqrows.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using zektest::card;
using zektest::find_line;
using zektest::has_line;

constexpr double PI = std::numbers::pi;
// The cards of oscillator() repeat these values as text ("100.", "1.", "10."), so a change here
// needs the same change there. They give a natural frequency of 10 rad/s, FN = 1.59155 Hz, and a
// static displacement F/K = 0.1.
constexpr double K = 100.0, M = 1.0, F = 10.0;
const double FN = std::sqrt(K / M) / (2 * PI);

using Line = zektest::FrqRow;

// The lines of the first table of a grid component under the title.
std::vector<Line> table(const std::vector<std::string>& l, const std::string& title, int comp) {
  char head[64];
  // The two-character number keeps component 1 ("COMPONENT  1") from matching a heading such as
  // "COMPONENT 11".
  std::snprintf(head, sizeof head, "COMPONENT %2d", comp);
  // The grid and component heading stands two lines below the title; a title whose heading names
  // another component is passed over and the search resumes one line on. Without a match the
  // result is empty, which tests use to prove that a table was not printed.
  int t = find_line(l, title);
  while (t >= 0 && l[t + 2].find(head) == std::string::npos) t = find_line(l, title, t + 1);
  if (t < 0) return {};
  return zektest::frequency_rows(l, t + 7);
}

// A grid free in x only, a spring K to the ground, a mass M and a force
// case 3 of F in x.
std::string oscillator() {
  return card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) + card({"CELAS2", "1", "100.", "1", "1"}) +
         card({"CMASS", "2", "1", "0", "1."}) + card({"FORCE", "3", "1", "0", "10.", "1.", "0.", "0."});
}

// The set numbers tie a deck together: FREQ 1 selects the cards of freqs(), DLOAD 7 the RLOAD
// cards each test adds, LOAD 3 the force of oscillator(). One mode is enough because the model has
// a single free direction, so the modal answer can be held against the closed form.
std::string control(const std::string& more) {
  return "SOLUTION 6\nLAMBDA 1\nFREQ 1\nDLOAD 7\nLOAD 3\n" + more;
}

std::string freqs(const std::vector<std::string>& f) {
  std::vector<std::string> c = {"FREQ", "1"};
  c.insert(c.end(), f.begin(), f.end());
  return card(c);
}

class Frequency : public zektest::RunDir {
 protected:
  zektest::DeckRun go(const std::string& ctl, const std::string& bulk) {
    return run_deck("FR.DAT", zektest::deck(ctl, bulk));
  }
};

const char* DISP = "C O M P L E X   D I S P L A C E M E N T";

// u = F / (K - w^2 M + i (w C + G)) for Re(u e^(iwt)).
std::complex<double> response(double f, double c, double g) {
  // The viscous term grows with w while the structural term g stays constant. At the natural
  // frequency K - w^2 M vanishes and damping alone limits the amplitude.
  const double w = 2 * PI * f;
  return F / std::complex<double>(K - w * w * M, w * c + g);
}

TEST_F(Frequency, DampedOscillatorAgainstClosedForms) {
  struct Case {
    const char* what;
    const char* damping;
    double c, g;
  };
  const double zeta = 0.05, wn = 2 * PI * FN;
  // c and g must describe the same damping as the control line beside them. Here c = 2 * 0.05 * 10
  // * 1 = 1 gives F / (w c) = 10 / 10 = 1 at resonance, and g = 0.04 * 100 = 4 gives 10 / 4 = 2.5.
  const Case cases[] = {
      {"5 % critical viscous", "SDAMPING 0.05 CRITICAL\n", 2 * zeta * wn * M, 0.0},
      {"structural g = 0.04", "SDAMPING G 0.04 STRESS ON\n", 0.0, 0.04 * K},
  };
  // Kept in ascending order because the checks below pick rows by index: rows[0] is the nearly
  // static answer, rows[2] the resonance.
  const std::vector<std::string> fl = {"0.001", "0.5", "1.591549431", "3.", "10."};
  for (const Case& c : cases) {
    const auto d = go(control(c.damping + std::string("FRESP DISPLACE ALL\n")), oscillator() + freqs(fl) + card({"RLOAD", "7", "3"}));
    ASSERT_EQ(d.status, 0) << c.what;
    const auto rows = table(d.lst, DISP, 1);
    ASSERT_EQ(rows.size(), fl.size()) << c.what;
    for (size_t i = 0; i < rows.size(); ++i) {
      // Evaluated at the frequency as printed, which is rounded to seven digits. Near resonance
      // that matters for the phase: with g = 0.04 it turns by about 50 rad per unit of relative
      // change, so the 2.7e-7 lost from 1.591549431 costs about 0.0008 degrees, within the 2e-3
      // allowed.
      const std::complex<double> u = response(rows[i].f, c.c, c.g);
      EXPECT_NEAR(rows[i].a, std::abs(u), 2e-6 * std::abs(u)) << c.what << " f = " << rows[i].f;
      double ph = std::arg(u) * 180 / PI;
      // std::arg gives -180 to 180 degrees, the listing 0 to 360: a quarter period behind is -90
      // here and 270 there.
      if (ph < 0) ph += 360;
      EXPECT_NEAR(rows[i].b, ph, 2e-3) << c.what << " f = " << rows[i].f;
    }
    // Near 0 Hz the static answer F/K; at resonance F/(2 zeta K) or F/(g K), a quarter period behind.
    EXPECT_NEAR(rows[2].a, c.g > 0 ? F / (0.04 * K) : F / (2 * zeta * K), 1e-5) << c.what;
    // The remaining checks hold for viscous damping only. Structural damping acts near 0 Hz as
    // well: 10 / |100 + 4i| = 0.09992, too far from F/K = 0.1 for the tolerance.
    if (c.g > 0) continue;
    EXPECT_NEAR(rows[0].a, F / K, 1e-6) << c.what;
    const int at = find_line(d.lst, "1.591549E+00");
    ASSERT_GE(at, 0);
    EXPECT_NE(d.lst[at].find("E+00        270.000"), std::string::npos) << d.lst[at];
  }
}

TEST_F(Frequency, RealAndImaginaryPartsVelocityAndAcceleration) {
  // The three requests cover the choices of form: IMAG for real and imaginary parts, no keyword
  // and PHASE, which are both read back as amplitudes.
  const auto d = go(control("SDAMPING 0.05 CRITICAL\nFRESP DISPLACE ALL IMAG\nFRESP VELOCITY ALL COMP 1 1\n"
                            "FRESP ACCELE ALL COMP 1 1 PHASE\n"),
                    oscillator() + freqs({"0.5", "2."}) + card({"RLOAD", "7", "3"}));
  ASSERT_EQ(d.status, 0);
  const int h = find_line(d.lst, "FREQUENCY (Hz)             REAL         IMAGINARY");
  ASSERT_GE(h, 0);
  // The first column of a listing line is its carriage control.
  EXPECT_EQ(d.lst[h], std::string(15, ' ') + "FREQUENCY (Hz)             REAL         IMAGINARY");
  const double c = 2 * 0.05 * 2 * PI * FN * M;
  const auto disp = table(d.lst, DISP, 1);
  const auto vel = table(d.lst, "C O M P L E X   V E L O C I T Y", 1);
  const auto acc = table(d.lst, "C O M P L E X   A C C E L E R A T I O N", 1);
  ASSERT_EQ(disp.size(), 2u);
  ASSERT_EQ(vel.size(), 2u);
  ASSERT_EQ(acc.size(), 2u);
  // Only component 1 of the velocity and acceleration rows is printed.
  EXPECT_TRUE(table(d.lst, "C O M P L E X   V E L O C I T Y", 2).empty());
  for (int i = 0; i < 2; ++i) {
    const double w = 2 * PI * disp[i].f;
    const std::complex<double> u = response(disp[i].f, c, 0.0), v = std::complex<double>(0, w) * u,
                               a = -w * w * u;
    // Both parts are measured against |u|, so that a part close to zero is not held to a far
    // tighter limit than the other.
    EXPECT_NEAR(disp[i].a, u.real(), 2e-6 * std::abs(u));
    EXPECT_NEAR(disp[i].b, u.imag(), 2e-6 * std::abs(u));
    EXPECT_NEAR(vel[i].a, std::abs(v), 2e-6 * std::abs(v));
    // At 2 Hz u lies 167.8 degrees behind the force; the factor i w turns it forward by 90 to
    // -77.8, printed as 282.2.
    EXPECT_NEAR(vel[i].b, std::arg(v) * 180 / PI + (v.imag() < 0 ? 360 : 0), 2e-3);
    EXPECT_NEAR(acc[i].a, std::abs(a), 2e-6 * std::abs(a));
  }
  EXPECT_TRUE(has_line(d.lst, std::string(20, ' ') + "C O M P L E X   A C C E L E R A T I O N"));
  EXPECT_TRUE(has_line(d.lst, std::string(17, ' ') + "GRID   :        1    COMPONENT  1  (T1-tra  )"));
}

TEST_F(Frequency, FrequencyListFromTheCardsOfTheSelectedSet) {
  struct Case {
    const char* what;
    std::string cards;
    std::vector<double> want;
  };
  // FREQ1 gives a start, a step and a number of steps, so 10, 5, 2 yields three values. FREQ2
  // divides the range by equal ratios: (100 / 1)^(1/2) = 10 yields 1, 10, 100. In the mixed case
  // the 0 and the 1 stand on both cards and are expected once.
  const Case cases[] = {
      {"no card of the set: 1 and 2", card({"FREQ", "2", "5."}), {1.0, 2.0}},
      {"FREQ1 steps", card({"FREQ1", "1", "10.", "5.", "2"}), {10.0, 15.0, 20.0}},
      {"FREQ2 logarithmic", card({"FREQ2", "1", "1.", "100.", "2"}), {1.0, 10.0, 100.0}},
      {"FREQ2 from 0 starts at F2/1000", card({"FREQ2", "1", "0.", "50.", "0"}), {0.05}},
      {"sorted, duplicates and near-duplicates once, zero and negatives dropped",
       card({"FREQ1", "1", "-1.", "1.", "2"}) + card({"FREQ", "1", "7.", "3.", "0.", "-2.", "3.000001", "1."}),
       {0.0, 1.0, 3.0, 7.0}},
      {"FREQ on a continuation line", card({"FREQ", "1", "4."}) + card({"+", "6.", "5."}), {4.0, 5.0, 6.0}},
  };
  for (const Case& c : cases) {
    const auto d = go(control("SDAMPING 0.05 CRITICAL\nFRESP DISPLACE ALL COMP 1 1\n"), oscillator() + c.cards + card({"RLOAD", "7", "3"}));
    ASSERT_EQ(d.status, 0) << c.what;
    const auto rows = table(d.lst, DISP, 1);
    ASSERT_EQ(rows.size(), c.want.size()) << c.what;
    // The absolute term is for the expected 0 Hz, where the relative one is nil. At 3 Hz the limit
    // is 3e-6, so it does not matter whether 3 or 3.000001 survives the merge.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i].f, c.want[i], 1e-6 * c.want[i] + 1e-12) << c.what;
  }
}

TEST_F(Frequency, LoadTablesScaleAndTurnTheForceAndCardsAdd) {
  // Amplitude table 2 (2 at every frequency), phase table 4 (90 degrees);
  // a second card of the set adds the force unscaled.
  const std::string tables = card({"TABLE", "2"}) + card({"+", "0.", "2.", "100.", "2."}) + card({"TABLE", "4"}) +
                             card({"+", "0.", "90.", "100.", "90."});
  // The card of set 8 takes table 4 as its amplitude, a factor of 90; DLOAD 7 must leave it out,
  // or the result would be far off.
  const auto d = go(control("SDAMPING 0.05 CRITICAL\nFRESP DISPLACE ALL IMAG COMP 1 1\n"),
                    oscillator() + tables + freqs({"0.7"}) + card({"RLOAD", "7", "3", "2", "4"}) +
                        card({"RLOAD", "7", "3"}) + card({"RLOAD", "8", "3", "4"}));
  ASSERT_EQ(d.status, 0);
  const auto rows = table(d.lst, DISP, 1);
  ASSERT_EQ(rows.size(), 1u);
  // The first card gives 2 at 90 degrees, which is 2i, and the unscaled second card adds 1.
  const std::complex<double> u = response(0.7, 2 * 0.05 * 2 * PI * FN, 0.0) * std::complex<double>(1.0, 2.0);
  EXPECT_NEAR(rows[0].a, u.real(), 2e-6 * std::abs(u));
  EXPECT_NEAR(rows[0].b, u.imag(), 2e-6 * std::abs(u));
}

TEST_F(Frequency, InputErrorsEndTheRun) {
  struct Case {
    const char* what;
    std::string ctl, bulk, message;
  };
  // The first case shows that cards are checked even in a set that DLOAD does not select: set 9
  // alone names the unknown load case.
  const Case cases[] = {
      {"RLOAD of another set naming an unknown case", "", card({"RLOAD", "7", "3"}) + card({"RLOAD", "9", "5"}),
       "ERROR : RLOAD card refers to the unknown STATIC set No :       5"},
      {"RLOAD naming an unknown table", "", card({"RLOAD", "7", "3", "6"}),
       "ERROR : RLOAD card refers to the unknown TABLE No :       6"},
      {"no card of the selected dynamic load set", "", card({"RLOAD", "8", "3"}),
       "EX_RLOAD : Zero number of dynamic/gust load sets selected"},
      {"SDAMPING table that does not exist", "SDAMPING TABLES 5\n", card({"RLOAD", "7", "3"}),
       "ERROR : SDAMPING Entry refers to the unknown TABLE No :       5"},
  };
  for (const Case& c : cases) {
    const auto d = go(control(c.ctl + "FRESP DISPLACE ALL\n"),
                      oscillator() + freqs({"1.", "1.5915494309189535"}) + c.bulk);
    EXPECT_EQ(d.status, 1) << c.what;
    EXPECT_TRUE(has_line(d.con, " " + c.message) || has_line(d.con, c.message)) << c.what;
    EXPECT_EQ(find_line(d.lst, DISP), -1) << c.what;
  }
}

TEST_F(Frequency, AnUnknownSetInARequestIsAWarning) {
  for (const char* req : {"FRESP DISPLACE SET 9\n", "NEUTRAL DISPLACE ON SET 9\n"}) {
    // The SET 4 card matters: once the deck has a SET card, a request for the absent set 9 is
    // reported and selects nothing.
    const auto d = go(control(std::string("SDAMPING 0.05 CRITICAL\n") + req),
                      oscillator() + card({"SET", "4", "1"}) + freqs({"1."}) + card({"RLOAD", "7", "3"}));
    EXPECT_EQ(d.status, 0) << req;
    EXPECT_GE(find_line(d.con, "WARNING : Output request refers to the unknown SET No :       9"), 0) << req;
    EXPECT_EQ(find_line(d.lst, DISP), -1) << req;
  }
}

TEST_F(Frequency, LoadEchoAndNeutralRecords) {
  // RLOAD 8 is not selected but must still be echoed. Its explicit 0 and the blank table fields of
  // RLOAD 7 both have to appear as 0.
  const auto d = go(control("SDAMPING 0.05 CRITICAL\nECHO LOADS ON\nNEUTRAL DISPLACE ON\n"),
                    oscillator() + freqs({"1.", "2."}) + card({"RLOAD", "7", "3"}) + card({"RLOAD", "8", "3", "", "0"}));
  ASSERT_EQ(d.status, 0);
  // The first column of a listing line is its carriage control.
  const int t = find_line(d.lst, "FREQUENCY RESPONSE DYNAMIC LOAD");
  ASSERT_GE(t, 0);
  EXPECT_EQ(d.lst[t], std::string(24, ' ') + "FREQUENCY RESPONSE DYNAMIC LOAD");
  EXPECT_EQ(d.lst[t + 1], std::string(24, ' ') + std::string(31, '-'));
  EXPECT_EQ(d.lst[t + 3], std::string(24, ' ') + "SID         J        TF        TP");
  EXPECT_EQ(d.lst[t + 5].substr(0, 59), std::string(19, ' ') + "       7         3         0         0  ");
  EXPECT_EQ(d.lst[t + 6].substr(0, 59), std::string(19, ' ') + "       8         3         0         0  ");
  // No print request: no table, but the neutral amplitudes and phases.
  EXPECT_EQ(find_line(d.lst, DISP), -1);
  const auto neu = zektest::shown(read("ZEK72.NEU"));
  // The third field counts the frequencies, so this is the record for 2 Hz; the 600 record on the
  // next line belongs to the same frequency.
  const int a = find_line(neu, "     10000       500         2         1         0         0");
  ASSERT_GE(a, 0);
  // The six integers take 60 columns and the first value another 15; the amplitude of component 1
  // follows.
  const double amp = std::atof(neu[a].c_str() + 60 + 15);
  EXPECT_NEAR(amp, std::abs(response(2.0, 2 * 0.05 * 2 * PI * FN, 0.0)), 1e-6);
  EXPECT_EQ(neu[a + 1].substr(0, 60), "     10000       600         2         1         0         0");
}

TEST_F(Frequency, ASetRequestWithoutSetCardsSelectsEveryGrid) {
  // Unlike the unknown set above, this deck has no SET card at all, and the request then covers
  // the grid without a warning.
  const auto d = go(control("SDAMPING 0.05 CRITICAL\nFRESP DISPLACE SET 9 COMP 1 1\n"),
                    oscillator() + freqs({"1."}) + card({"RLOAD", "7", "3"}));
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(table(d.lst, DISP, 1).size(), 1u);
  EXPECT_EQ(find_line(d.con, "WARNING"), -1);
}

TEST_F(Frequency, LoadCasesAddUpAndALongTableGoesOnOverPages) {
  // Case 4 of F/2 besides case 3: the printout shows the complex sum.
  const auto d = go("SOLUTION 6\nLAMBDA 1\nFREQ 1\nDLOAD 7\nLOAD 3 4\nSDAMPING 0.05 CRITICAL\n"
                    "FRESP DISPLACE ALL COMP 1 1\n",
                    oscillator() + card({"FORCE", "4", "1", "0", "5.", "1.", "0.", "0."}) +
                        card({"FREQ1", "1", "0.1", "0.1", "59"}) + card({"RLOAD", "7", "3"}) +
                        card({"RLOAD", "7", "4"}));
  ASSERT_EQ(d.status, 0);
  const std::string head = std::string(17, ' ') + "GRID   :        1    COMPONENT  1  (T1-tra  )";
  int pages = 0;
  for (const std::string& l : d.lst) pages += l == head;
  EXPECT_GE(pages, 2);
  std::vector<Line> rows;
  // table() stops at the first matching title, so each pass hands it the listing from the current
  // title onwards and collects one page.
  for (int t = find_line(d.lst, DISP); t >= 0; t = find_line(d.lst, DISP, t + 1)) {
    const auto part = table(std::vector<std::string>(d.lst.begin() + t, d.lst.end()), DISP, 1);
    rows.insert(rows.end(), part.begin(), part.end());
  }
  // The exact count shows that no row is lost or repeated at a page break.
  ASSERT_EQ(rows.size(), 60u);
  const double c = 2 * 0.05 * 2 * PI * FN * M;
  for (const Line& r : rows) {
    // Both forces act in phase, so their complex sum is simply (10 + 5) / 10 = 1.5 times the
    // answer to F.
    const double want = 1.5 * std::abs(response(r.f, c, 0.0));
    EXPECT_NEAR(r.a, want, 2e-6 * want) << r.f;
  }
}

}  // namespace
