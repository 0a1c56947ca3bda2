// Random response end to end: a damped spring and mass under white-noise
// and tabulated force spectra against Miles' closed form, correlated
// sources, the listing tables and summary, the post-processor output and
// the errors of the RANDPS entries.
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "tests/support/deckgen.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using zektest::card;
using zektest::find_line;
using zektest::has_line;
using zektest::line_numbers;

constexpr double PI = std::numbers::pi;
// k = (20 pi)^2, m = 1: fn = 10 Hz; 2 % of critical damping.
constexpr double K = 3947.842, M = 1.0, ZETA = 0.02;
const double FN = std::sqrt(K / M) / (2 * PI);
const double C = 2 * ZETA * std::sqrt(K * M);

// Miles: the RMS displacement of the oscillator under a white-noise force
// PSD S0 (per Hz), and the RMS velocity.
double miles(double s0) { return std::sqrt(PI * FN * s0 / (4 * ZETA * K * K)); }
double miles_velocity(double s0) { return std::sqrt(s0 / (4 * C * M)); }

// |H(f)|^2 of the displacement under a unit force.
double gain(double f) {
  const double w = 2 * PI * f;
  return 1.0 / (std::pow(K - w * w * M, 2) + std::pow(C * w, 2));
}

// A grid free in x only, the spring, the mass, unit forces in x as load
// cases 3 and 4, both dynamic loads of set 7.
std::string oscillator(const std::string& freq = card({"FREQ1", "1", "0.1", "0.02", "1500"})) {
  return card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) + card({"CELAS2", "1", "3947.842", "1", "1"}) +
         card({"CMASS", "2", "1", "0", "1."}) + card({"FORCE", "3", "1", "0", "1.", "1.", "0.", "0."}) +
         card({"FORCE", "4", "1", "0", "1.", "1.", "0.", "0."}) + freq + card({"RLOAD", "7", "3"}) +
         card({"RLOAD", "7", "4"});
}

std::string control(const std::string& more) {
  return "SOLUTION 8\nLAMBDA 1\nFREQ 1\nDLOAD 7\nRANDOM 5\nSDAMPING 0.02 CRITICAL\n" + more;
}

const std::string SUMMARY = "PSD DISPLACE ALL SUMMARY COMP 1 1\n";

class Random : public zektest::RunDir {
 protected:
  zektest::DeckRun go(const std::string& ctl, const std::string& bulk) {
    return run_deck("RA.DAT", zektest::deck(ctl, bulk));
  }
};

// RMS value and crossings of a summary line; empty when there is none.
std::vector<double> summary(const std::vector<std::string>& l, const std::string& type, int id, const std::string& out,
                            int comp) {
  const std::string head = zek::cat(std::string(5, ' '), type, " ", zek::fI(id, 8), std::string(5, ' '), out,
                                    std::string(4, ' '), zek::fI(comp, 2), "  ");
  for (const std::string& s : l)
    if (s.rfind(head, 0) == 0) {
      std::vector<double> v = line_numbers(s, head.size() + 8);
      v.resize(2);
      return v;
    }
  return {};
}

std::vector<double> disp_summary(const std::vector<std::string>& l) { return summary(l, "GRID  ", 1, "DISP ", 1); }

TEST_F(Random, WhiteNoiseOnASpringAndMassGivesMilesRmsAndCrossingsAtTheNaturalFrequency) {
  // No spectrum table card at all: table 0 is white noise of level X.
  const auto d = go(control(SUMMARY + "PSD VELOCITY ALL SUMMARY COMP 1 1\n"),
                    oscillator() + card({"RANDPS", "5", "3", "3", "1.", "0."}));
  ASSERT_EQ(d.status, 0);
  const auto u = disp_summary(d.lst);
  ASSERT_EQ(u.size(), 2u);
  EXPECT_NEAR(miles(1.0), 5.02e-3, 0.005e-3);
  EXPECT_NEAR(u[0], miles(1.0), 0.01 * miles(1.0));
  EXPECT_NEAR(u[1], FN, 0.01 * FN);
  const auto v = summary(d.lst, "GRID  ", 1, "VELO ", 1);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0], miles_velocity(1.0), 0.01 * miles_velocity(1.0));
  // Summary form: no PSD table, only the requested component.
  EXPECT_EQ(find_line(d.lst, "A U T O   P S D  -  D I S P L A C E M E N T"), -1);
  EXPECT_TRUE(summary(d.lst, "GRID  ", 1, "DISP ", 2).empty());
  const std::vector<std::string> header = {
      std::string(17, ' ') + "A U T O   P S D  -  O U T P U T   S U M M A R Y",
      std::string(17, ' ') + std::string(47, '-'),
      std::string(5, ' ') + "TYPE        I.D.   OUTPUT     COMPONENT          RMS      NO. POSITIVE",
      std::string(34, ' ') + "NO.    TYPE        VALUE        CROSSINGS",
  };
  for (const std::string& h : header) EXPECT_TRUE(has_line(d.lst, h)) << h;
  const int at = find_line(d.lst, "     GRID          1     DISP      1  T1-tra      ");
  ASSERT_GE(at, 0);
}

TEST_F(Random, SpectrumTablesScaleTheSource) {
  struct Case {
    const char* what;
    std::string cards;
    double level;
  };
  const Case cases[] = {
      {"white noise of level 2", card({"RANDPS", "5", "3", "3", "2.", "0."}), 2.0},
      {"TABRND1 of level 2, blank pairs on its last line",
       card({"TABRND1", "9"}) + card({"+", "0.", "2.", "1000.", "2."}) + card({"RANDPS", "5", "3", "3", "1.", "0.", "9"}),
       2.0},
      {"TABRND1 of level 3 over two lines, a zero-frequency pair after the first ignored",
       card({"TABRND1", "9"}) + card({"+", "0.", "3.", "8.", "3.", "0.", "7.", "12.", "3."}) +
           card({"+", "50.", "3."}) + card({"RANDPS", "5", "3", "3", "1.", "0.", "9"}),
       3.0},
      {"entries of other sets are not used",
       card({"RANDPS", "5", "3", "3", "1.", "0."}) + card({"RANDPS", "6", "3", "3", "5.", "0."}), 1.0},
  };
  for (const Case& c : cases) {
    const auto d = go(control(SUMMARY), oscillator() + c.cards);
    ASSERT_EQ(d.status, 0) << c.what;
    const auto u = disp_summary(d.lst);
    ASSERT_EQ(u.size(), 2u) << c.what;
    EXPECT_NEAR(u[0], miles(c.level), 0.01 * miles(c.level)) << c.what;
    EXPECT_NEAR(u[1], FN, 0.01 * FN) << c.what;
  }
}

TEST_F(Random, GustTablesGiveTheSpectrumOfTheirKind) {
  // The response under a gust spectrum G(f) is the trapezoid sum of
  // |H|^2 G over the frequency list; kinds outside 1..2 are von Karman.
  struct Case {
    const char* kind;
    double a, b;
  };
  const Case cases[] = {{"1", 1.0 / 3.0, 1.339}, {"2", 0.5, 1.0}, {"3", 1.0 / 3.0, 1.339}, {"0", 1.0 / 3.0, 1.339}};
  const double L = 0.02, WG = 2.0;
  auto gust = [&](const Case& c, double f) {
    const double x = c.b * L * 2 * PI * f;
    return 2 * WG * WG * L * (1 + 2 * (1 + c.a) * x * x) / std::pow(1 + x * x, c.a + 1.5);
  };
  for (const Case& c : cases) {
    const auto d = go(control(SUMMARY), oscillator(card({"FREQ1", "1", "1.", "0.5", "58"})) +
                                            card({"TABRNDG", "4", c.kind, "0.02", "2."}) +
                                            card({"RANDPS", "5", "3", "3", "1.", "0.", "4"}));
    ASSERT_EQ(d.status, 0) << c.kind;
    double m0 = 0.0;
    for (int i = 1; i <= 58; ++i) {
      const double f0 = 1.0 + 0.5 * (i - 1), f1 = f0 + 0.5;
      m0 += 0.25 * (gain(f0) * gust(c, f0) + gain(f1) * gust(c, f1));
    }
    const auto u = disp_summary(d.lst);
    ASSERT_EQ(u.size(), 2u) << c.kind;
    EXPECT_NEAR(u[0], std::sqrt(m0), 1e-4 * std::sqrt(m0)) << c.kind;
  }
}

TEST_F(Random, LongTableRepeatsItsHeadingOnTheNextPage) {
  const auto d = go(control("PSD DISPLACE ALL FULL COMP 1 1\n"),
                    oscillator(card({"FREQ1", "1", "0.5", "0.5", "59"})) + card({"RANDPS", "5", "3", "3", "1.", "0."}));
  ASSERT_EQ(d.status, 0);
  const std::string head = std::string(17, ' ') + "GRID   :        1    COMPONENT  1  (T1-tra  )";
  int pages = 0, rows = 0;
  for (size_t i = 0; i < d.lst.size(); ++i) {
    if (d.lst[i] != head) continue;
    ++pages;
    EXPECT_EQ(d.lst[i - 2], std::string(17, ' ') + "A U T O   P S D  -  D I S P L A C E M E N T");
    for (size_t k = i + 5; k < d.lst.size(); ++k) {
      const auto v = line_numbers(d.lst[k]);
      if (v.size() < 2) break;
      EXPECT_NEAR(v[1], gain(v[0]), 2e-6 * gain(v[0])) << v[0];
      ++rows;
      if (d.lst[k].find("Page :") != std::string::npos) break;
    }
  }
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(rows, 60);
}

TEST_F(Random, CorrelatedSourcesCombineThroughTheirCrossSpectrum) {
  // Two equal unit forces as sources 3 and 4 of white noise 1: independent
  // they add their powers; a cross spectrum X + iY couples them, so the
  // RMS goes as sqrt(2 + 2X) (the imaginary part cancels on equal gains).
  struct Case {
    const char* what;
    std::string cross;
    double factor;
  };
  const std::string autos = card({"RANDPS", "5", "3", "3", "1.", "0."}) + card({"RANDPS", "5", "4", "4", "1.", "0."});
  const Case cases[] = {
      {"independent", "", std::sqrt(2.0)},
      {"in phase", card({"RANDPS", "5", "3", "4", "1.", "0."}), 2.0},
      {"in opposition", card({"RANDPS", "5", "3", "4", "-1.", "0."}), 0.0},
      {"a quarter period apart", card({"RANDPS", "5", "3", "4", "0.", "1."}), std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    const auto d = go(control(SUMMARY), oscillator() + autos + c.cross);
    ASSERT_EQ(d.status, 0) << c.what;
    const auto u = disp_summary(d.lst);
    ASSERT_EQ(u.size(), 2u) << c.what;
    EXPECT_NEAR(u[0], c.factor * miles(1.0), 0.01 * miles(1.0)) << c.what;
    // Cancelled response: no area, so no crossings either.
    if (c.factor == 0.0) {
      EXPECT_EQ(u[1], 0.0) << c.what;
    }
  }
}

TEST_F(Random, FullTableListsThePsdAtEveryFrequency) {
  const std::vector<double> fl = {2.0, 9.5, 10.0, 25.0};
  const auto d = go(control("PSD DISPLACE ALL FULL COMP 1 1\n"),
                    oscillator(card({"FREQ", "1", "2.", "9.5", "10.", "25."})) +
                        card({"RANDPS", "5", "3", "3", "4.", "0."}));
  ASSERT_EQ(d.status, 0);
  const std::vector<std::string> head = {
      std::string(17, ' ') + "A U T O   P S D  -  D I S P L A C E M E N T",
      std::string(17, ' ') + "GRID   :        1    COMPONENT  1  (T1-tra  )",
      std::string(17, ' ') + std::string(45, '-'),
      std::string(22, ' ') + "FREQUENCY (Hz)                 PSD",
  };
  int at = -1;
  for (const std::string& h : head) {
    const int k = find_line(d.lst, h, at + 1);
    ASSERT_GT(k, at) << h;
    at = k;
  }
  // Only component 1 has a table.
  EXPECT_EQ(find_line(d.lst, "COMPONENT  2"), -1);
  for (size_t i = 0; i < fl.size(); ++i) {
    const auto v = line_numbers(d.lst[at + 2 + i]);
    ASSERT_GE(v.size(), 2u) << i;
    EXPECT_NEAR(v[0], fl[i], 1e-6 * fl[i]);
    const double want = 4.0 * gain(fl[i]);
    EXPECT_NEAR(v[1], want, 2e-6 * want) << fl[i];
  }
  EXPECT_EQ(d.lst[at + 2], zek::cat(std::string(22, ' '), zek::fPE(2.0, 13, 6), std::string(8, ' '),
                                    zek::fPE(4.0 * gain(2.0), 13, 6)));
  EXPECT_FALSE(disp_summary(d.lst).empty());
}

TEST_F(Random, NoEntryOfTheSelectedSetGivesZerosAndNoRandomInputNoOutput) {
  auto d = go(control(SUMMARY), oscillator() + card({"RANDPS", "6", "3", "3", "1.", "0."}));
  ASSERT_EQ(d.status, 0);
  auto u = disp_summary(d.lst);
  ASSERT_EQ(u.size(), 2u);
  EXPECT_EQ(u[0], 0.0);
  EXPECT_EQ(u[1], 0.0);
  d = go(control(SUMMARY), oscillator());
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(find_line(d.lst, "A U T O   P S D"), -1);
}

TEST_F(Random, PostProcessorFilesCarryPsdRmsAndCrossings) {
  const std::string cards = oscillator(card({"FREQ", "1", "5.", "10.", "15."})) +
                            card({"RANDPS", "5", "3", "3", "1.", "0."});
  const double f[3] = {5.0, 10.0, 15.0};
  double m0 = 0.0, m2 = 0.0;
  for (int i = 1; i < 3; ++i) {
    m0 += 0.5 * (gain(f[i]) + gain(f[i - 1])) * 5.0;
    m2 += 0.5 * (f[i] * f[i] * gain(f[i]) + f[i - 1] * f[i - 1] * gain(f[i - 1])) * 5.0;
  }
  const double rms = std::sqrt(m0), cross = std::sqrt(m2 / m0);
  {
    // A post request alone: the file gets the grid, the summary no line.
    const auto d = go(control("NEUTRAL DISPLACE ON\n"), cards);
    ASSERT_EQ(d.status, 0);
    EXPECT_TRUE(disp_summary(d.lst).empty());
    int psd = 0, stats = 0;
    for (const std::string& l : zektest::crlf_lines(read("ZEK72.NEU"))) {
      const auto v = line_numbers(l);
      if (v.size() < 8 || v[0] != 10000 || v[3] != 1) continue;
      if (v[1] == 700) {
        ++psd;
        EXPECT_NEAR(v[6], f[int(v[2]) - 1], 1e-5 * v[6]);
        EXPECT_NEAR(v[7], gain(v[6]), 1e-6 * gain(v[6]));
      }
      if (v[1] == 800 || v[1] == 900) {
        ++stats;
        EXPECT_EQ(v[2], 0);
        const double want = v[1] == 800 ? rms : cross;
        EXPECT_NEAR(v[7], want, 1e-6 * want);
      }
    }
    EXPECT_EQ(psd, 3);
    EXPECT_EQ(stats, 2);
  }
  {
    const auto d = go(control("FEMAP DISPLACE ON VELOCITY ON\n"), cards);
    ASSERT_EQ(d.status, 0);
    const std::vector<std::string> l = zektest::crlf_lines(read("ZEK_FEM.NEU"));
    ASSERT_FALSE(l.empty());
    double vm0 = 0.0;
    for (int i = 1; i < 3; ++i) {
      auto p = [&](double x) { return std::pow(2 * PI * x, 2) * gain(x); };
      vm0 += 0.5 * (p(f[i]) + p(f[i - 1])) * 5.0;
    }
    const struct {
      int vid;
      const char* title;
      double value;
    } vectors[] = {{402, "RMS DISP - T1 Translation", rms},
                   {412, "FRQ DISP - T1 Translation", cross},
                   {408, "RMS DISP - R3 Rotation   ", 0.0},
                   {502, "RMS VELO - T1 Translation", std::sqrt(vm0)}};
    for (const auto& v : vectors) {
      const std::string head = zek::cat(zek::fI(1, 6), " ", zek::fI(v.vid, 6), " ", zek::fI(1, 6));
      int at = -1;
      for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == head) at = static_cast<int>(i);
      ASSERT_GE(at, 0) << v.vid;
      EXPECT_EQ(l[at + 1], v.title);
      EXPECT_EQ(l[at + 2], "  1.00000E+00  0.00000E+00  0.00000E+00");
      EXPECT_EQ(l[at + 3], "  0  0  0  0  0  0  0  0  0  0");
      EXPECT_EQ(l[at + 5], "  0  0  0  7");
      EXPECT_EQ(l[at + 6], "  1  0  1");
      EXPECT_EQ(l[at + 7], zek::cat(zek::fI(1, 8), " ", zek::fPE(v.value, 12, 5)));
      EXPECT_EQ(l[at + 8], zek::cat(zek::fI(-1, 8), " ", zek::fPE(0.0, 12, 5)));
    }
    // One block 451 per row and statistic: the RMS rows first, then the crossings.
    std::vector<int> order;
    for (size_t i = 0; i + 1 < l.size(); ++i)
      if (l[i] == "   -1" && l[i + 1] == "   451") {
        const auto v = line_numbers(l[i + 2]);
        ASSERT_EQ(v.size(), 3u);
        order.push_back(int(v[1]));
      }
    EXPECT_EQ(order, (std::vector<int>{402, 502, 412, 512}));
  }
}

TEST_F(Random, SpringForceItemsCarryTheStiffnessTimesTheDisplacementStatistics) {
  // The spring force is K u: its RMS K times Miles', its crossings at fn,
  // in every item of the spring's label column.
  const std::string cards = oscillator() + card({"RANDPS", "5", "3", "3", "1.", "0."});
  const double want = K * miles(1.0);
  {
    const auto d = go(control("PSD ELAS2 ALL SUMMARY\n"), cards);
    ASSERT_EQ(d.status, 0);
    for (int j = 6; j <= 11; ++j) {
      const auto s = summary(d.lst, "ELAS2 ", 1, "FORCE", j);
      ASSERT_EQ(s.size(), 2u) << j;
      EXPECT_NEAR(s[0], want, 0.01 * want) << j;
      EXPECT_NEAR(s[1], FN, 0.01 * FN) << j;
    }
    EXPECT_TRUE(summary(d.lst, "ELAS2 ", 1, "FORCE", 12).empty());
    EXPECT_GE(find_line(d.lst, "     ELAS2         1     FORCE     6    Pa/Mt   "), 0);
  }
  {
    // A full table of item 7 only.
    const auto d = go(control("PSD ELAS2 ALL FULL COMP 7 7\n"),
                      oscillator(card({"FREQ", "1", "4.", "10."})) + card({"RANDPS", "5", "3", "3", "1.", "0."}));
    ASSERT_EQ(d.status, 0);
    const int at = find_line(d.lst, std::string(17, ' ') + "ELAS2  :        1    COMPONENT  7  (  Pa/Mt )");
    ASSERT_GE(at, 2);
    EXPECT_EQ(d.lst[at - 2], std::string(17, ' ') + "A U T O   P S D  -  I N T E R N A L   L O A D");
    EXPECT_EQ(find_line(d.lst, "COMPONENT  6"), -1);
    const auto v = line_numbers(d.lst[at + 5]);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[1], K * K * gain(4.0), 2e-6 * K * K * gain(4.0));
    EXPECT_TRUE(summary(d.lst, "ELAS2 ", 1, "FORCE", 6).empty());
    EXPECT_EQ(summary(d.lst, "ELAS2 ", 1, "FORCE", 7).size(), 2u);
  }
  {
    const auto d = go(control("NEUTRAL FORCE ON\n"), cards);
    ASSERT_EQ(d.status, 0);
    int psd = 0, stats = 0;
    for (const std::string& l : zektest::crlf_lines(read("ZEK72.NEU"))) {
      const auto v = line_numbers(l);
      if (v.size() < 7 || v[0] != 90000 || v[3] != 1) continue;
      EXPECT_EQ(v[4], 10);  // the ELAS2 type
      // Items 1..5 are 0.0; items 6..11 the spring force, the rest dropped.
      ASSERT_EQ(v.size(), 18u) << l;
      for (int j = 1; j <= 5; ++j) EXPECT_EQ(v[6 + j], 0.0);
      if (v[1] == 700) {
        ++psd;
        EXPECT_NEAR(v[12], K * K * gain(v[6]), 1e-5 * K * K * gain(v[6]));
      } else if (v[1] == 800 || v[1] == 900) {
        ++stats;
        EXPECT_NEAR(v[12], v[1] == 800 ? want : FN, 0.01 * (v[1] == 800 ? want : FN));
      }
    }
    EXPECT_EQ(psd, 1501);
    EXPECT_EQ(stats, 2);
  }
  {
    const auto d = go(control("FEMAP FORCE ON\n"), cards);
    ASSERT_EQ(d.status, 0);
    const std::vector<std::string> l = zektest::crlf_lines(read("ZEK_FEM.NEU"));
    const std::string head = zek::cat(zek::fI(1, 6), " ", zek::fI(12001, 6), " ", zek::fI(1, 6));
    const int at = find_line(l, head);
    ASSERT_GE(at, 0);
    EXPECT_EQ(l[at + 1], "RMS Element Output  6");
    EXPECT_EQ(l[at + 5], "  0  0  3  8");
    // Elements in table order (grouped by type): the mass, which has no
    // results and shows 0.0, then the spring.
    EXPECT_EQ(l[at + 7], zek::cat(zek::fI(2, 8), " ", zek::fPE(0.0, 12, 5)));
    const auto spring = line_numbers(l[at + 8]);
    ASSERT_EQ(spring.size(), 2u);
    EXPECT_EQ(spring[0], 1);
    EXPECT_NEAR(spring[1], want, 0.01 * want);
    EXPECT_EQ(l[at + 9], zek::cat(zek::fI(-1, 8), " ", zek::fPE(0.0, 12, 5)));
    EXPECT_GE(find_line(l, zek::cat(zek::fI(1, 6), " ", zek::fI(12101, 6), " ", zek::fI(1, 6))), 0);
    EXPECT_GE(find_line(l, "FRQ Element Output  6"), 0);
  }
}

TEST_F(Random, FiveElementValuesOrFewerCarryNoItemOfTheirOwn) {
  // Items 1..5 are never formed: the neutral records hold only zeros (all
  // dropped) and the FEMAP file gets no element vector.
  const std::string cards = oscillator(card({"FREQ", "1", "5.", "10."})) + card({"RANDPS", "5", "3", "3", "1.", "0."});
  auto d = go(control("NEUTRAL FORCE ON COLUMN 5\n"), cards);
  ASSERT_EQ(d.status, 0);
  int records = 0;
  for (const std::string& l : zektest::crlf_lines(read("ZEK72.NEU"))) {
    const auto v = line_numbers(l);
    if (v.size() < 7 || v[0] != 90000 || v[3] != 1 || v[1] < 700) continue;
    ++records;
    EXPECT_EQ(v.size(), 7u) << l;
  }
  EXPECT_EQ(records, 4);  // two PSD records, RMS, crossings
  d = go(control("FEMAP FORCE ON COLUMN 5\n"), cards);
  ASSERT_EQ(d.status, 0);
  ASSERT_TRUE(exists("ZEK_FEM.NEU"));
  EXPECT_EQ(find_line(zektest::crlf_lines(read("ZEK_FEM.NEU")), "   451"), -1);
}

TEST_F(Random, SetLimitedRequestsSelectTheirMembersOnly) {
  // A rod chain 1-2-3 held at grid 1, a mass at grid 3; SET 10 holds grid 3.
  const std::string bulk =
      card({"GRID", "1", "", "0.", "0.", "0.", "", "123456"}) + card({"GRID", "2", "", "100.", "0.", "0.", "", "23456"}) +
      card({"GRID", "3", "", "200.", "0.", "0.", "", "23456"}) + card({"CROD", "1", "1", "1", "2"}) +
      card({"CROD", "2", "1", "2", "3"}) + card({"PROD", "1", "1", "2."}) +
      card({"MAT1", "1", "2.1E5", "", "0.3", "7.85E-9"}) + card({"CMASS", "3", "3", "0", "0.001"}) +
      card({"FORCE", "3", "3", "0", "1.", "1.", "0.", "0."}) + card({"SET", "10", "3"}) +
      card({"FREQ1", "1", "10.", "10.", "50"}) + card({"RLOAD", "7", "3"}) + card({"RANDPS", "5", "3", "3", "1.", "0."});
  auto d = go(control("PSD DISPLACE SET 10 SUMMARY\n"), bulk);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(summary(d.lst, "GRID  ", 3, "DISP ", 1).size(), 2u);
  EXPECT_TRUE(summary(d.lst, "GRID  ", 2, "DISP ", 1).empty());
  EXPECT_TRUE(summary(d.lst, "GRID  ", 1, "DISP ", 1).empty());
  d = go(control("NEUTRAL DISPLACE ON SET 10\n"), bulk);
  ASSERT_EQ(d.status, 0);
  std::vector<int> grids;
  for (const std::string& l : zektest::crlf_lines(read("ZEK72.NEU"))) {
    const auto v = line_numbers(l);
    if (v.size() >= 7 && v[0] == 10000 && v[1] == 800) grids.push_back(int(v[3]));
  }
  EXPECT_EQ(grids, std::vector<int>{3});
}

TEST_F(Random, RandpsEntriesTheRunCannotTakeEndIt) {
  struct Case {
    const char* what;
    std::string cards, message;
  };
  const Case cases[] = {
      {"unknown source J", card({"RANDPS", "5", "8", "3", "1."}), "ERROR : RANDPS refers to the unknown SOURCE No :       8"},
      {"unknown source K", card({"RANDPS", "5", "3", "9", "1."}), "ERROR : RANDPS refers to the unknown SOURCE No :       9"},
      {"auto spectrum with an imaginary part", card({"RANDPS", "5", "3", "3", "1.", "0.5"}),
       "ERROR : RANDPS        5 defines AUTO-PSD, Y=0. required"},
      {"cross spectrum with K before J", card({"RANDPS", "5", "4", "3", "1."}),
       "ERROR : RANDPS        5 defines CROSS-PSD, K > J required"},
      {"unknown table", card({"TABRND1", "9"}) + card({"+", "0.", "2.", "100.", "2."}) +
                            card({"RANDPS", "5", "3", "3", "1.", "0.", "11"}),
       "ERROR : RANDPS refers to the unknown TABRDi No :      11"},
  };
  for (const Case& c : cases) {
    const auto d = go(control(SUMMARY), oscillator(card({"FREQ", "1", "5.", "10."})) + c.cards);
    EXPECT_EQ(d.status, 1) << c.what;
    EXPECT_TRUE(has_line(d.con, c.message)) << c.what;
    EXPECT_TRUE(has_line(d.lst, c.message)) << c.what;
    EXPECT_EQ(find_line(d.lst, "A U T O   P S D"), -1) << c.what;
  }
}

}  // namespace
