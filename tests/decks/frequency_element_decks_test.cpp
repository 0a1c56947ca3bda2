// Frequency-response element results end to end: rods, beams, bars and
// springs near 0 Hz against their static loads, a spring and a damper at
// the resonance of a spring-mass system, strips under a gust against the
// tabulated Theodorsen function, the element tables of the printout in
// both forms and the neutral element records.
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/REQUEST.h"
#include "executive/DRVMOD.h"
#include "model/DRVSET.h"
#include "tests/support/deckgen.h"
#include "tests/support/frqrows.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using zektest::card;
using zektest::find_line;
using zektest::has_line;

constexpr double PI = std::numbers::pi;

using Line = zektest::FrqRow;

// The lines of the table of item `item` of element eid (type name as
// printed, six characters); empty when the printout has none.
std::vector<Line> element_table(const std::vector<std::string>& l, const std::string& type, int eid, int item) {
  const int t = find_line(l, type + " : " + zek::fI(eid, 8) + "    COMPONENT " + zek::fI(item, 2));
  if (t < 0) return {};
  return zektest::frequency_rows(l, t + 5);
}

class FrequencyElements : public zektest::RunDir {
 protected:
  zektest::DeckRun go(const std::string& ctl, const std::string& bulk) {
    write("FE.DAT", zektest::deck(ctl, bulk));
    const auto r = run({"FE.DAT"});
    zektest::DeckRun d;
    d.status = r.status;
    d.con = zektest::shown(r.console);
    d.lst = zektest::shown(read("FE.REZ"));
    return d;
  }
};

// Cantilevers of one BEAM (grids 1-2) and one BAR (3-4) along x, L = 1000,
// A = 100, loaded alike at the tip by N = 50, P = 100 (y), Q = 30 (z),
// T = 20 (about x) and Mz = 40; a ROD (5-6, A = 2) free in axial motion and
// twist under P = 1000 and T = 500; springs 11 (grid 7 to ground, 250),
// 12 and 14 (500 each, between grids 7 and 8, entered 7-8 and 8-7) and
// 13 (grid 8 in y to ground) under 1000 along x at grid 8.  Small masses
// on every free component put all modes far above the excitation.
std::string line_bulk() {
  const std::string mass6 = card({"+", "1.E-4", "0.", "1.E-4", "0.", "0.", "1.E-4"});
  std::string b = card({"GRID", "1", "", "0.", "0.", "0.", "", "123456"}) + card({"GRID", "2", "", "1000.", "0.", "0."}) +
                  card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."}) +
                  card({"PBEAM", "1", "1", "100.", "", "", "2000.", "1000.", "1000."}) +
                  card({"GRID", "3", "", "0.", "500.", "0.", "", "123456"}) +
                  card({"GRID", "4", "", "1000.", "500.", "0."}) + card({"CBAR", "2", "2", "3", "4", "0.", "1.", "0."}) +
                  card({"PBAR", "2", "1", "100.", "1000.", "1000.", "2000."}) +
                  card({"GRID", "5", "", "0.", "1000.", "0.", "", "123456"}) +
                  card({"GRID", "6", "", "100.", "1000.", "0.", "", "2356"}) + card({"CROD", "3", "3", "5", "6"}) +
                  card({"PROD", "3", "1", "2.", "0.5", "0.25"}) +
                  card({"GRID", "7", "", "0.", "2000.", "0.", "", "23456"}) +
                  card({"GRID", "8", "", "1.", "2000.", "0.", "", "3456"}) + card({"CELAS2", "11", "250.", "7", "1"}) +
                  card({"CELAS2", "12", "500.", "7", "1", "8", "1"}) + card({"CELAS2", "13", "1000.", "8", "2"}) +
                  card({"CELAS2", "14", "500.", "8", "1", "7", "1"}) + card({"MAT1", "1", "2.1E5", "", "0.3"});
  for (const char* g : {"2", "4", "6"}) b += card({"CMASS", std::string("2") + g, g, "0", "1.E-4"}) + mass6;
  for (const char* g : {"7", "8"}) b += card({"CMASS", std::string("2") + g, g, "0", "1.E-4"});
  for (const char* g : {"2", "4"})
    b += card({"FORCE", "3", g, "0", "1.", "50.", "100.", "30."}) + card({"MOMENT", "3", g, "0", "1.", "20.", "0.", "40."});
  b += card({"FORCE", "3", "6", "0", "1000.", "1.", "0.", "0."}) + card({"MOMENT", "3", "6", "0", "500.", "1.", "0.", "0."}) +
       card({"FORCE", "3", "8", "0", "1000.", "1.", "0.", "0."});
  return b + card({"FREQ", "1", "0.001"}) + card({"RLOAD", "7", "3"});
}

TEST_F(FrequencyElements, NearZeroHertzLineElementsAndSpringsCarryTheirStaticLoads) {
  struct Want {
    const char* type;
    int eid, item;
    double v;
  };
  // Static end loads: the end-A moments carry the tip loads times L.
  auto beam_like = [](const char* t, int e) {
    return std::vector<Want>{{t, e, 6, 50},   {t, e, 7, 50},   {t, e, 8, 50},  {t, e, 9, 20},
                             {t, e, 10, 40 + 100 * 1000.0},    {t, e, 11, 40}, {t, e, 12, 100},
                             {t, e, 13, 100}, {t, e, 14, 30 * 1000.0},         {t, e, 15, 0},
                             {t, e, 16, 30},  {t, e, 17, 30},  {t, e, 19, 0.5}, {t, e, 20, 0.5},
                             {t, e, 21, 0.5}};
  };
  const std::vector<Want> beam = beam_like("BEAM  ", 1), bar = beam_like("BAR   ", 2);
  const std::vector<Want> rod = {{"ROD   ", 3, 6, 1000}, {"ROD   ", 3, 8, 1000}, {"ROD   ", 3, 9, 500},
                                 {"ROD   ", 3, 11, 500}, {"ROD   ", 3, 12, 500}, {"ROD   ", 3, 21, 500}};
  // Spring 14 joins the same grids as spring 12 the other way round.
  std::vector<Want> springs;
  for (int j = 6; j <= 11; ++j)
    for (const Want& w : {Want{"ELAS2 ", 11, j, 1000}, Want{"ELAS2 ", 12, j, -500}, Want{"ELAS2 ", 13, j, 0},
                          Want{"ELAS2 ", 14, j, 500}})
      springs.push_back(w);

  struct Case {
    const char* what;
    const char* request;
    std::vector<const std::vector<Want>*> printed, absent;
  };
  const Case cases[] = {
      {"every element", "FRESP ALL IMAG\n", {&beam, &bar, &rod, &springs}, {}},
      {"only the BAR and the springs: the groups before them keep their rows",
       "FRESP BAR ALL IMAG\nFRESP ELAS2 ALL IMAG\n", {&bar, &springs}, {&beam, &rod}},
  };
  for (const Case& c : cases) {
    const auto d = go("SOLUTION 6\nLAMBDA 17\nFREQ 1\nDLOAD 7\nLOAD 3\n" + std::string(c.request), line_bulk());
    ASSERT_EQ(d.status, 0) << c.what;
    for (const auto* set : c.printed)
      for (const Want& w : *set) {
        const auto rows = element_table(d.lst, w.type, w.eid, w.item);
        ASSERT_EQ(rows.size(), 1u) << c.what << ": " << w.type << w.eid << " item " << w.item;
        // Seven printed digits; the lowest mode lies above 10 Hz, 1e4 times the excitation.
        EXPECT_NEAR(rows[0].a, w.v, 1e-6 * std::abs(w.v) + 1e-6) << w.type << w.eid << " item " << w.item;
        EXPECT_NEAR(rows[0].b, 0.0, 1e-6) << w.type << w.eid << " item " << w.item;
      }
    for (const auto* set : c.absent)
      for (const Want& w : *set) EXPECT_TRUE(element_table(d.lst, w.type, w.eid, w.item).empty()) << c.what;
    // Items without a label are never printed.
    for (int j : {15, 16, 17, 18, 22}) EXPECT_TRUE(element_table(d.lst, "ROD   ", 3, j).empty()) << j;
    EXPECT_TRUE(element_table(d.lst, "BAR   ", 2, 18).empty());
    EXPECT_TRUE(element_table(d.lst, "ELAS2 ", 11, 12).empty());
    // The masses are requested too, but have no results.
    EXPECT_EQ(find_line(d.lst, "CMASS  :"), -1);
  }
}

TEST_F(FrequencyElements, NearZeroHertzTheLoadsAreThoseOfTheStaticRun) {
  const auto st = go("SOLUTION 1\nSTRESS ALL\n", line_bulk());
  ASSERT_EQ(st.status, 0);
  const auto fr = go("SOLUTION 6\nLAMBDA 17\nFREQ 1\nDLOAD 7\nLOAD 3\nFRESP ALL IMAG\n", line_bulk());
  ASSERT_EQ(fr.status, 0);
  // The numbers of the static line under title `title` that starts with `key`.
  auto static_line = [&](const std::string& title, const std::string& key) {
    const int t = find_line(st.lst, title);
    const int k = t < 0 ? -1 : find_line(st.lst, key, t);
    return k < 0 ? std::vector<double>{} : zektest::line_numbers(st.lst[k], st.lst[k].find(key) + key.size());
  };
  const auto rod = static_line("ROD ELEMENTS - L.case :", "            3 ");
  const auto fa = static_line("BEAM ELEMENTS - L.case :", "For-A"), ma = static_line("BEAM ELEMENTS - L.case :", "Mom-A");
  const auto fb = static_line("BEAM ELEMENTS - L.case :", "For-B"), mb = static_line("BEAM ELEMENTS - L.case :", "Mom-B");
  const auto bar = static_line("BAR ELEMENTS (E) - L.case :", "        2 ");
  const auto springs = static_line("ELAS2 ELEMENTS - L.case :", "           11 "),
             more = static_line("ELAS2 ELEMENTS - L.case :", "           13 ");
  ASSERT_EQ(rod.size(), 4u);
  ASSERT_EQ(fa.size(), 4u);
  ASSERT_EQ(ma.size(), 4u);
  ASSERT_EQ(fb.size(), 4u);
  ASSERT_EQ(mb.size(), 4u);
  ASSERT_EQ(bar.size(), 8u);
  ASSERT_EQ(springs.size(), 5u);
  ASSERT_EQ(more.size(), 5u);
  struct Same {
    const char* type;
    int eid, item;
    double stat;
  };
  // The beam's end forces F1..F12 are printed per end; the bar's as
  // moments, shears, axial force and torque.
  const Same same[] = {
      {"ROD   ", 3, 6, rod[0]},           {"ROD   ", 3, 9, rod[1]},          {"ROD   ", 3, 12, rod[2]},
      {"BEAM  ", 1, 6, 0.5 * (fb[0] - fa[0])}, {"BEAM  ", 1, 9, mb[0]},     {"BEAM  ", 1, 10, -ma[2]},
      {"BEAM  ", 1, 11, mb[2]},          {"BEAM  ", 1, 12, -fa[1]},         {"BEAM  ", 1, 13, fb[1]},
      {"BEAM  ", 1, 14, ma[1]},          {"BEAM  ", 1, 15, -mb[1]},         {"BEAM  ", 1, 16, -fa[2]},
      {"BEAM  ", 1, 17, fb[2]},          {"BAR   ", 2, 10, bar[0]},         {"BAR   ", 2, 14, bar[1]},
      {"BAR   ", 2, 11, bar[2]},         {"BAR   ", 2, 15, bar[3]},         {"BAR   ", 2, 12, bar[4]},
      {"BAR   ", 2, 16, bar[5]},         {"BAR   ", 2, 6, bar[6]},          {"BAR   ", 2, 9, bar[7]},
      {"ELAS2 ", 11, 6, springs[1]},     {"ELAS2 ", 12, 6, springs[4]},     {"ELAS2 ", 13, 6, more[1]},
      {"ELAS2 ", 14, 6, more[4]},
  };
  for (const Same& w : same) {
    const auto rows = element_table(fr.lst, w.type, w.eid, w.item);
    ASSERT_EQ(rows.size(), 1u) << w.type << w.eid << " item " << w.item;
    // The static listing rounds to two decimals.
    EXPECT_NEAR(rows[0].a, w.stat, 0.006) << w.type << w.eid << " item " << w.item;
  }
}

// One mass M = 1 on a spring K = 100 to the ground, damped only by a
// damper of b = 1 (5 % of critical) to the ground, under F = 10.
std::string oscillator(const std::string& damper) {
  return card({"GRID", "1", "", "0.", "0.", "0.", "", "123456"}) + card({"GRID", "2", "", "1.", "0.", "0.", "", "23456"}) +
         card({"CELAS2", "1", "100.", "2", "1"}) + damper + card({"CMASS", "2", "2", "0", "1."}) +
         card({"FORCE", "3", "2", "0", "10.", "1.", "0.", "0."}) + card({"FREQ1", "1", "0.", "1.591549", "1"}) +
         card({"FREQ", "1", "3."}) +
         card({"RLOAD", "7", "3"});
}

TEST_F(FrequencyElements, SpringAndDamperAtTheNaturalFrequency) {
  struct Case {
    const char* what;
    std::string cards;
    const char* type;
    int eid, last;
  };
  const Case cases[] = {
      {"scalar damper", card({"CDAMP2", "4", "1.", "2", "1"}), "DAMP2 ", 4, 11},
      {"viscous damper", card({"CVISC", "4", "5", "1", "2"}) + card({"PVISC", "5", "1.", "1."}), "VISC  ", 4, 8},
  };
  const double F = 10.0, zeta = 0.05, wn = 10.0;
  for (const Case& c : cases) {
    const auto d = go("SOLUTION 6\nLAMBDA 1\nFREQ 1\nDLOAD 7\nLOAD 3\nFRESP ELAS2 ALL\nFRESP DAMP2 ALL\nFRESP VISC ALL\n"
                      "NEUTRAL FORCE ON\n",
                      oscillator(c.cards));
    ASSERT_EQ(d.status, 0) << c.what;
    // At resonance the spring carries F / (2 zeta) a quarter period behind
    // the force and the damper the whole force in phase with it; at 0 Hz
    // the spring carries F and the damper nothing.
    for (int j = 6; j <= 11; ++j) {
      const auto s = element_table(d.lst, "ELAS2 ", 1, j);
      ASSERT_EQ(s.size(), 3u) << c.what << " item " << j;
      EXPECT_NEAR(s[0].a, F, 1e-5) << c.what;
      EXPECT_NEAR(s[0].b, 0.0, 1e-3);
      EXPECT_NEAR(s[1].a, F / (2 * zeta), 1e-4) << c.what;
      EXPECT_NEAR(s[1].b, 270.0, 2e-3) << c.what;
    }
    for (int j = 6; j <= c.last; ++j) {
      const auto b = element_table(d.lst, c.type, 4, j);
      ASSERT_EQ(b.size(), 3u) << c.what << " item " << j;
      EXPECT_EQ(b[0].a, 0.0) << c.what;
      EXPECT_NEAR(b[1].a, F, 1e-5) << c.what;
      const double ph = std::fmod(b[1].b + 180.0, 360.0) - 180.0;
      EXPECT_NEAR(ph, 0.0, 2e-3) << c.what;
      // Off resonance the damper force is b w |u|.
      const double w = 2 * PI * 3.0;
      EXPECT_NEAR(b[2].a, w * F / std::abs(std::complex<double>(wn * wn - w * w, w)), 1e-5) << c.what;
    }
    if (c.last == 8) {
      // The viscous damper has no torque here and never a stress.
      for (int j : {9, 10, 11, 12, 13, 14, 19, 20, 21}) {
        const auto b = element_table(d.lst, c.type, 4, j);
        ASSERT_EQ(b.size(), 3u) << j;
        EXPECT_EQ(b[1].a, 0.0) << j;
      }
    }
    // The listing's headings, the first column being the carriage control.
    const int t = find_line(d.lst, "ELAS2  :        1    COMPONENT  6  (  Pa/Mt )");
    ASSERT_GE(t, 2);
    EXPECT_EQ(d.lst[t - 2], std::string(19, ' ') + "C O M P L E X   I N T E R N A L   L O A D");
    EXPECT_EQ(d.lst[t], std::string(17, ' ') + "ELAS2  :        1    COMPONENT  6  (  Pa/Mt )");
    EXPECT_EQ(d.lst[t + 1], std::string(17, ' ') + std::string(45, '-'));
    EXPECT_EQ(d.lst[t + 3], std::string(15, ' ') + "FREQUENCY (Hz)        AMPLITUDE     PHASE (deg)");
    const std::string row = std::string(15, ' ') + " 1.591549E+00" + std::string(5, ' ') + " 1.000000E+02" +
                            std::string(7, ' ') + " 270.000";
    EXPECT_EQ(d.lst[t + 6].substr(0, row.size()), row);

    // Neutral records: amplitudes, then phases, of items 1..24 per frequency.
    const auto neu = zektest::shown(read("ZEK72.NEU"));
    const int a = find_line(neu, "     90000       500         2         1        10         0");
    ASSERT_GE(a, 0) << c.what;
    const std::vector<double> v = zektest::line_numbers(neu[a], 60);
    ASSERT_EQ(v.size(), 12u) << neu[a];
    EXPECT_NEAR(v[0], 1.591549, 1e-6);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(v[j], 0.0) << j;
    for (int j = 6; j <= 11; ++j) EXPECT_NEAR(v[j], F / (2 * zeta), 1e-4) << j;
    EXPECT_EQ(neu[a + 1].substr(0, 60), "     90000       600         2         1        10         0");
    const std::vector<double> p = zektest::line_numbers(neu[a + 1], 60);
    ASSERT_EQ(p.size(), 12u);
    EXPECT_NEAR(p[6], 270.0, 2e-3);
    const int code = c.last == 8 ? 13 : 12;
    EXPECT_GE(find_line(neu, "     90000       500         2         4" + zek::fI(code, 10) + "         0"), 0) << c.what;
  }
}

TEST_F(FrequencyElements, NeutralElementRecordsWithoutAPrintRequest) {
  // The post request limited to SET 5, the damper alone; nothing printed.
  const auto d = go("SOLUTION 6\nLAMBDA 1\nFREQ 1\nDLOAD 7\nLOAD 3\nNEUTRAL FORCE ON SET 5\n",
                    oscillator(card({"CDAMP2", "4", "1.", "2", "1"})) + card({"SET", "5", "4"}));
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(find_line(d.lst, "C O M P L E X   I N T E R N A L   L O A D"), -1);
  const auto neu = zektest::shown(read("ZEK72.NEU"));
  for (int f = 1; f <= 3; ++f) {
    const std::string head = zek::fI(f, 10) + "         4        12         0";
    EXPECT_GE(find_line(neu, "     90000       500" + head), 0) << f;
    EXPECT_GE(find_line(neu, "     90000       600" + head), 0) << f;
    EXPECT_EQ(find_line(neu, "     90000       500" + zek::fI(f, 10) + "         1"), -1) << f;
  }
}

TEST_F(FrequencyElements, RealAndImaginaryForm) {
  const auto d = go("SOLUTION 6\nLAMBDA 1\nFREQ 1\nDLOAD 7\nLOAD 3\nFRESP ELAS2 ALL IMAG COMP 6 6\n",
                    oscillator(card({"CDAMP2", "4", "1.", "2", "1"})));
  ASSERT_EQ(d.status, 0);
  const int t = find_line(d.lst, "ELAS2  :        1    COMPONENT  6  (  Pa/Mt )");
  ASSERT_GE(t, 0);
  EXPECT_EQ(d.lst[t + 3], std::string(15, ' ') + "FREQUENCY (Hz)             REAL         IMAGINARY");
  const auto s = element_table(d.lst, "ELAS2 ", 1, 6);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[1].a, 0.0, 1e-3);
  EXPECT_NEAR(s[1].b, -100.0, 1e-4);
  // Only the requested item; the dampers have no request of their own.
  EXPECT_TRUE(element_table(d.lst, "ELAS2 ", 1, 7).empty());
  EXPECT_TRUE(element_table(d.lst, "DAMP2 ", 4, 6).empty());
}

// A wing of two strips (tests/decks/strip_test.cpp) on grid 2, which moves
// along x only, so that only the gust loads the strips.  AERO: reference
// chord 2, q = 1000, V = 100; both strips 2 x 5 at x = 0.5 (delay 0.005);
// strip 11 without the unsteady factor (CLa 2 pi), strip 12 with it (CLa
// 6, CMa 1); gust incidence 0.02.
std::string wing(const std::string& gust) {
  return card({"GRID", "1", "", "-10.", "2.5", "0.", "", "123456"}) +
         card({"GRID", "2", "", "0.5", "2.5", "0.", "", "23456"}) + card({"CROD", "1", "1", "1", "2"}) +
         card({"PROD", "1", "1", "100."}) + card({"MAT1", "1", "2.1E5", "", "0.3", "1.E-6"}) +
         card({"GRIDA", "101", "", "0.", "0.", "0."}) + card({"GRIDA", "102", "", "2.", "0.", "0."}) +
         card({"GRIDA", "103", "", "2.", "5.", "0."}) + card({"GRIDA", "104", "", "0.", "5.", "0."}) +
         card({"GRIDA", "105", "", "2.", "10.", "0."}) + card({"GRIDA", "106", "", "0.", "10.", "0."}) +
         card({"CSTRIP", "11", "", "101", "102", "103", "104", "2"}) +
         card({"CSTRIP", "12", "7", "104", "103", "105", "106", "2", "1"}) +
         card({"PSTRIP", "7", "", "", "", "", "", "6.", "1."}) +
         card({"AERO", "0", "0", "2.", "10.", "20.", "1000.", "100.", "0.5"}) + gust +
         card({"FORCE", "3", "2", "0", "1.", "1.", "0.", "0."}) + card({"RLOAD", "7", "3"}) +
         card({"FREQ", "1", "1.591549", "7.957747", "15.91549"});
}

const char* WING = "SOLUTION 6\nLAMBDA 1\nFREQ 1\nDLOAD 7\nLOAD 3\nGUST 4\nFRESP STRIP ALL\n";

TEST_F(FrequencyElements, StripsUnderAGustAgainstTheTheodorsenFunction) {
  // C(k) at the reduced frequencies k = c w / 2V = 0.1, 0.5, 1.
  const std::complex<double> C[3] = {{0.83192, -0.17230}, {0.59794, -0.15071}, {0.53943, -0.10027}};
  struct Case {
    const char* what;
    std::string cards;
    double scale[3];  // the gust table at the three frequencies
  };
  const Case cases[] = {
      {"harmonic gust", card({"GUST", "4", "0.", "0.02"}), {1, 1, 1}},
      {"shaped by a table over the frequency", card({"GUST", "4", "0.", "0.02", "9"}) + card({"TABLE", "9"}) +
                                                   card({"+", "0.", "2.", "15.91549", "0.5"}),
       {2 - 1.5 * 0.1, 2 - 1.5 * 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    const auto d = go(WING, wing(c.cards));
    ASSERT_EQ(d.status, 0) << c.what;
    const auto lift12 = element_table(d.lst, "STRIP ", 12, 6), moment12 = element_table(d.lst, "STRIP ", 12, 7),
               press12 = element_table(d.lst, "STRIP ", 12, 8), lift11 = element_table(d.lst, "STRIP ", 11, 6);
    ASSERT_EQ(lift12.size(), 3u) << c.what;
    ASSERT_EQ(moment12.size(), 3u);
    ASSERT_EQ(press12.size(), 3u);
    ASSERT_EQ(lift11.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const double w = 2 * PI * lift12[i].f, g = c.scale[i];
      // The gust reaches the strips 0.005 later: its phase turns by -w 0.005.
      auto phase = [w](std::complex<double> z) {
        const double p = std::arg(z) * 180 / PI - w * 0.005 * 180 / PI;
        return p < 0 ? p + 360 : p;
      };
      // q S CLa alpha_g C(k): 1000 10 6 0.02 = 1200, the moment 1000 10 1 0.02 = 200;
      // the five digits of the table.
      EXPECT_NEAR(lift12[i].a, 1200 * g * std::abs(C[i]), 1200 * g * 2e-5) << c.what << " f = " << lift12[i].f;
      EXPECT_NEAR(lift12[i].b, phase(C[i]), 5e-3) << c.what;
      EXPECT_NEAR(moment12[i].a, 200 * g * std::abs(C[i]), 200 * g * 2e-5) << c.what;
      EXPECT_NEAR(press12[i].a, 120 * g * std::abs(C[i]), 120 * g * 2e-5) << c.what;
      // Without the unsteady factor: q S 2 pi alpha_g.
      EXPECT_NEAR(lift11[i].a, 1000 * 10 * 2 * PI * 0.02 * g, 1e-3 * g) << c.what;
      EXPECT_NEAR(lift11[i].b, phase(1.0), 5e-3) << c.what;
    }
  }
}

TEST_F(FrequencyElements, StripLiftAndMomentFollowThePlungeAndPitchOfTheirGrid) {
  // Grid 2 plunges (T3) and pitches (R2) on stiff springs under a force
  // and a moment; no gust.
  std::string bulk = wing("");
  const std::string from = card({"GRID", "2", "", "0.5", "2.5", "0.", "", "23456"});
  bulk.replace(bulk.find(from), from.size(), card({"GRID", "2", "", "0.5", "2.5", "0.", "", "1246"}));
  const std::string force = card({"FORCE", "3", "2", "0", "1.", "1.", "0.", "0."});
  bulk.replace(bulk.find(force), force.size(),
               card({"FORCE", "3", "2", "0", "1000.", "0.", "0.", "1."}) +
                   card({"MOMENT", "3", "2", "0", "1000.", "0.", "1.", "0."}) + card({"CELAS2", "21", "1.E7", "2", "3"}) +
                   card({"CELAS2", "22", "1.E6", "2", "5"}) + card({"CMASS", "23", "2", "0", "1."}) +
                   card({"+", "1.", "0.", "1.", "0.", "0.", "1."}));
  const auto d = go("SOLUTION 6\nLAMBDA 2\nFREQ 1\nDLOAD 7\nLOAD 3\nFRESP DISPLACE ALL IMAG\nFRESP STRIP ALL IMAG\n", bulk);
  ASSERT_EQ(d.status, 0);
  const auto h = element_table(d.lst, "GRID  ", 2, 3), a = element_table(d.lst, "GRID  ", 2, 5);
  ASSERT_EQ(h.size(), 3u);
  ASSERT_EQ(a.size(), 3u);
  const std::complex<double> C[3] = {{0.83192, -0.17230}, {0.59794, -0.15071}, {0.53943, -0.10027}};
  struct Strip {
    int eid;
    double xe, cla, cma;
    bool unsteady;
  };
  // Chord 2, area 10, q 1000, V 100; the pitch reference c/4 + CMa/CLa.
  const Strip strips[] = {{11, 0.5, 2 * PI, 0.0, false}, {12, 0.5 + 1.0 / 6.0, 6.0, 1.0, true}};
  for (const Strip& st : strips) {
    const auto lift = element_table(d.lst, "STRIP ", st.eid, 6), moment = element_table(d.lst, "STRIP ", st.eid, 7);
    ASSERT_EQ(lift.size(), 3u) << st.eid;
    ASSERT_EQ(moment.size(), 3u) << st.eid;
    for (int i = 0; i < 3; ++i) {
      const std::complex<double> hu(h[i].a, h[i].b), al(a[i].a, a[i].b), s(0.0, 2 * PI * h[i].f / 100.0);
      const std::complex<double> c = st.unsteady ? C[i] : 1.0;
      const double ql = 1000 * 10 * st.cla, qm = 1000 * 10 * st.cma;
      const std::complex<double> b = al - s * hu + s * (1.5 - st.xe) * al, dq = s * 0.5 * al;
      const std::complex<double> L = ql * (c * b + dq), M = qm * c * b + ql * dq * (st.xe - 1.5);
      const double tol = 5e-5 * std::abs(L);
      // The plunge and pitch rates count far beyond the tolerance.
      ASSERT_GT(std::abs(ql * s * hu), 100 * tol) << st.eid << " f = " << h[i].f;
      ASSERT_GT(std::abs(ql * s * al), 100 * tol) << st.eid << " f = " << h[i].f;
      EXPECT_NEAR(lift[i].a, L.real(), tol) << st.eid << " f = " << h[i].f;
      EXPECT_NEAR(lift[i].b, L.imag(), tol) << st.eid << " f = " << h[i].f;
      EXPECT_NEAR(moment[i].a, M.real(), 5e-5 * std::abs(M) + tol * 1e-3) << st.eid << " f = " << h[i].f;
      EXPECT_NEAR(moment[i].b, M.imag(), 5e-5 * std::abs(M) + tol * 1e-3) << st.eid << " f = " << h[i].f;
    }
  }
}

TEST_F(FrequencyElements, AGustTableThatDoesNotExistEndsTheRun) {
  const auto d = go(WING, wing(card({"GUST", "4", "0.", "0.02", "6"})));
  EXPECT_EQ(d.status, 1);
  EXPECT_TRUE(has_line(d.con, "ERROR : GUST card refers to the unknown TABLE No :       6"));
  EXPECT_EQ(find_line(d.lst, "C O M P L E X"), -1);
}

TEST_F(FrequencyElements, AFrequencyListBeyondTheWorkArrayEndsTheRun) {
  // The list of 20001 frequencies cannot fit in 20000 words; 11 can.
  struct Case {
    const char* steps;
    int status;
  };
  for (const Case k : {Case{"20000", 1}, Case{"10", 0}}) {
    SCOPED_TRACE(k.steps);
    zek::REQ = zek::ReqData{};
    std::vector<double> work(20000);
    zektest::DeckOpts o;
    o.after = [&] {
      zek::DRVSET(zek::WORKARR(), zek::MAXWRD_STD);
      zek::DRVMOD(work.data(), static_cast<int64_t>(work.size()));
      zek::DRVFRQ(work.data(), static_cast<int64_t>(work.size()));
    };
    const std::string bulk = card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) + card({"CELAS2", "1", "100.", "1", "1"}) +
                             card({"CMASS", "2", "1", "0", "1."}) + card({"FORCE", "3", "1", "0", "10.", "1.", "0.", "0."}) +
                             card({"FREQ1", "1", "0.01", "0.01", k.steps}) + card({"RLOAD", "7", "3"});
    const auto r = zektest::rundeck(zektest::deck("SOLUTION 6\nLAMBDA 1\nFREQ 1\nDLOAD 7\nLOAD 3\nSDAMPING 0.05 CRITICAL\n", bulk), o);
    EXPECT_EQ(r.status, k.status);
    EXPECT_EQ(find_line(r.con, "EXIT from sub-module : RLOAD") >= 0, k.status == 1);
  }
}

}  // namespace
