// Frequency-response results of membranes, solids, shear panels and the
// layered shells end to end.  Each model is run twice: statically, and as
// a modal frequency response at 1e-4 Hz with every mode of the model kept,
// where the response is the static one to within (f/f1)^2 < 1e-7.  The
// element items (real and imaginary tables) must then equal the static
// listing of the same deck and the closed forms: uniform membrane and
// solid stresses, the shear flow V/h of a shear beam, and shell bending
// stresses N/t -+ 6M/t^2 (layered shells, SHELL1 and SHELL2).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

namespace {

using zek::cat;
using zek::fI;
using zektest::card;
using zektest::find_line;
using C = std::complex<double>;
using V = std::vector<std::string>;

// Printed with seven digits: the frequency tables against closed forms.
constexpr double REL = 2e-6;
// The static tables print two decimals.
constexpr double ABS_STATIC = 0.006;

// The control entries of a frequency run of load set 1 at 1e-4 Hz with
// LAMBDA modes, and the bulk cards it needs.
std::string frequency_control(int lambda, const std::string& fresp) {
  return cat("SOLUTION 6\nLAMBDA ", std::to_string(lambda), "\nFREQ 1\nDLOAD 7\nLOAD 1\n", fresp);
}
const std::string FREQUENCY_BULK = card({"FREQ", "1", "0.0001"}) + card({"RLOAD", "7", "1"});

// Item `item` of element eid in its table of the frequency listing (type
// name as printed, six characters): the real and imaginary part of its
// only frequency; NaN when the table is missing.
C item_value(const V& l, const std::string& type, int eid, int item) {
  const std::string head = cat(type, " : ", fI(eid, 8), "    COMPONENT ", fI(item, 2), "  (");
  const int h = find_line(l, head);
  const int f = h < 0 ? -1 : find_line(l, "FREQUENCY (Hz)             REAL         IMAGINARY", h);
  if (f < 0 || f + 2 >= static_cast<int>(l.size())) return {NAN, NAN};
  const std::vector<double> v = zektest::line_numbers(l[f + 2]);
  if (v.size() < 3) return {NAN, NAN};
  return {v[1], v[2]};
}

// The numbers after `marker` on the row of element eid (right-aligned in
// the first `width` columns) of the static table under `title`, or on the
// row `below` lines under it; empty when there is none.
std::vector<double> static_row(const V& l, const std::string& title, int eid, int width, const std::string& marker,
                               int below = 0) {
  const int h = find_line(l, title);
  for (int k = h + 1; h >= 0 && k + below < static_cast<int>(l.size()); ++k) {
    if (l[k].size() <= static_cast<size_t>(width) || l[k].substr(0, width) != fI(eid, width)) continue;
    const std::string& row = l[k + below];
    const size_t at = row.find(marker);
    if (at == std::string::npos) return {};
    return zektest::line_numbers(row, at + marker.size());
  }
  return {};
}

// Within REL of the larger of the wanted value and the scale of the
// model's results (a zero item holds the inertia part, (f/f1)^2 of it).
void expect_item(C got, double want, double scale, const std::string& what) {
  const double tol = REL * std::max(std::abs(want), scale);
  EXPECT_NEAR(got.real(), want, tol) << what;
  EXPECT_NEAR(got.imag(), 0.0, tol) << what << " (no damping: in phase)";
}

class FrequencyElements : public zektest::RunDir {
 protected:
  // The listing of the deck, expecting a clean end.
  V listing(const std::string& name, const std::string& text) { return run_listing(name, text, zek::EXIT_NORMAL); }
};

TEST_F(FrequencyElements, MembranePatchMatchesItsStaticStresses) {
  // The patch of membpatch.dat carries Sigx = 100 in basic axes; its
  // triangle 3 (axis along grids 2-4) sees it turned by atan(1/0.9).
  const V s = listing("MEMS.DAT", zektest::fixture_deck("membpatch.dat"));
  // Element 1 is not asked for: elements 2 and 3 must still find their own
  // recovery records after it.
  const V f = listing("MEMF.DAT", zektest::fixture_deck(
                                      "membpatch.dat", {{"SOLUTION 1\n", frequency_control(9, "FRESP MEMBRANE RANGE 2 3 IMAG\n")},
                                                        {"MAT1    1       1000.           .3", "MAT1    1       1000.           .3      1."},
                                                        {"ENDDATA", FREQUENCY_BULK + "ENDDATA"}}));
  EXPECT_LT(find_line(f, cat("MEMB   : ", fI(1, 8), "    COMPONENT")), 0) << "element 1 was not requested";
  const double th = std::atan2(1.0, 0.9), c = std::cos(th), sn = std::sin(th);
  const double want[2][3] = {{100.0, 0.0, 0.0}, {100.0 * c * c, 100.0 * sn * sn, -100.0 * sn * c}};
  for (int eid : {2, 3}) {
    SCOPED_TRACE("element " + std::to_string(eid));
    const std::vector<double> st = static_row(s, "MEMB ELEMENTS - L.case :       1", eid, 9, " mid ");
    ASSERT_GE(st.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const double w = want[eid - 2][i];
      EXPECT_NEAR(st[i], w, ABS_STATIC) << "static component " << i + 1;
      expect_item(item_value(f, "MEMB  ", eid, 6 + i), 0.1 * w, 10.0, "membrane force");
      // The same membrane stress at the top, middle and bottom.
      for (int surf : {16, 19, 22}) expect_item(item_value(f, "MEMB  ", eid, surf + i), w, 100.0, "item " + std::to_string(surf + i));
    }
    expect_item(item_value(f, "MEMB  ", eid, 9), 0.0, 10.0, "a membrane carries no moment");
  }
}

TEST_F(FrequencyElements, SolidCubeUnderUniformTensionInItsResultSystem) {
  // A unit cube on symmetry supports, 100 per unit area on the face x = 1.
  // Numbered from grid 2 on, the element's local x axis is the global y
  // axis and its local y axis the global -x axis: the stresses come out in
  // global axes (option 1) or turned into the element's (option 2).
  struct Case {
    const char* what;
    std::vector<std::string> nodes;
    const char* param;
    double want[6];
  };
  const Case cases[] = {
      {"natural numbering", {"1", "2", "3", "4", "5", "6", "7", "8"}, "", {100.0, 0, 0, 0, 0, 0}},
      {"turned numbering, global axes", {"2", "3", "4", "1", "6", "7", "8", "5"}, "PARAM SOLID 3 1\n", {100.0, 0, 0, 0, 0, 0}},
      {"turned numbering, element axes", {"2", "3", "4", "1", "6", "7", "8", "5"}, "PARAM SOLID 3 2\n", {0, 100.0, 0, 0, 0, 0}},
  };
  const char* xyz[8][3] = {{"0.", "0.", "0."}, {"1.", "0.", "0."}, {"1.", "1.", "0."}, {"0.", "1.", "0."},
                           {"0.", "0.", "1."}, {"1.", "0.", "1."}, {"1.", "1.", "1."}, {"0.", "1.", "1."}};
  std::string model;
  for (int g = 0; g < 8; ++g) {
    std::string fix;
    for (int d = 0; d < 3; ++d)
      if (xyz[g][d][0] == '0') fix += static_cast<char>('1' + d);
    fix += "456";
    model += card({"GRID", std::to_string(g + 1), "", xyz[g][0], xyz[g][1], xyz[g][2], "", fix});
    if (xyz[g][0][0] == '1') model += card({"FORCE", "1", std::to_string(g + 1), "0", "25.", "1.", "0.", "0."});
  }
  model += card({"PSOLID", "1", "1"}) + card({"MAT1", "1", "1000.", "", ".3", "1."});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string>& n = c.nodes;
    const std::string bulk =
        model + card({"CSOLID", "1", "1", n[0], n[1], n[2], n[3], n[4], n[5]}) + card({"+", n[6], n[7]});
    const V s = listing("SOLS.DAT", zektest::deck(cat("SOLUTION 1\nSTRESS SOLID ALL\n", c.param), bulk + "ENDDATA\n"));
    const V f = listing("SOLF.DAT", zektest::deck(frequency_control(12, cat("FRESP SOLID ALL IMAG\n", c.param)),
                                                 bulk + FREQUENCY_BULK + "ENDDATA\n"));
    const std::vector<double> st = static_row(s, "SOLID ELEMENTS - L.case :       1", 1, 9, "Cen");
    ASSERT_GE(st.size(), 3u);
    for (int i = 0; i < 6; ++i) {
      if (i < 3) {
        EXPECT_NEAR(st[i], c.want[i], ABS_STATIC) << "static component " << i + 1;
      }
      expect_item(item_value(f, "SOLID ", 1, 16 + i), c.want[i], 100.0, "item " + std::to_string(16 + i));
    }
  }
}

TEST_F(FrequencyElements, ShearBeamPanelsCarryTheTipShearFlow) {
  // shearbeam.dat: every panel has q = V/h = 20 on its four edges and
  // tau = q/t = 10; the flange rods are not asked for.
  const V s = listing("SHRS.DAT", zektest::fixture_deck("shearbeam.dat"));
  const V f = listing("SHRF.DAT", zektest::fixture_deck("shearbeam.dat",
                                                        {{"SOLUTION 1\nSUBCASE 1\n", frequency_control(12, "FRESP SHEAR ALL IMAG\n")},
                                                         {"MAT1    1       70000.  27000.  0.3", "MAT1    1       70000.  27000.  0.3     2.7E-9"},
                                                         {"ENDDATA", FREQUENCY_BULK + "ENDDATA"}}));
  for (int eid : {11, 12, 13}) {
    SCOPED_TRACE("panel " + std::to_string(eid));
    const std::vector<double> st = static_row(s, "SHEAR ELEMENTS - L.case :       1", eid, 11, fI(eid, 8));
    ASSERT_EQ(st.size(), 5u);
    EXPECT_NEAR(st[0], 10.0, ABS_STATIC);
    expect_item(item_value(f, "SHEAR ", eid, 8), 20.0, 20.0, "mean flow");
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(st[1 + k], 20.0, ABS_STATIC) << "static edge " << k + 1;
      expect_item(item_value(f, "SHEAR ", eid, 12 + k), 20.0, 20.0, "edge flow " + std::to_string(k + 1));
    }
    for (int item : {18, 21, 24}) expect_item(item_value(f, "SHEAR ", eid, item), 10.0, 10.0, "item " + std::to_string(item));
  }
}

// The unit square plate of the shell tests without its property and
// elements: clamped along x = 0, nu = 0, an edge moment and an edge force
// at x = 1 of 1 and 10 per unit width, and rotary inertia at the loaded
// grids, which gives their rotations finite frequencies so that every mode
// of the model converges.
std::string clamped_plate() {
  std::string b = card({"GRID", "1", "", "0.", "0.", "0.", "", "123456"}) + card({"GRID", "2", "", "1.", "0.", "0.", "", "6"}) +
                  card({"GRID", "3", "", "1.", "1.", "0.", "", "6"}) + card({"GRID", "4", "", "0.", "1.", "0.", "", "123456"});
  b += card({"MAT1", "1", "1000.", "", "0.", "1."});
  for (const char* g : {"2", "3"})
    b += card({"MOMENT", "1", g, "0", "0.5", "0.", "1.", "0."}) + card({"FORCE", "1", g, "0", "5.", "1.", "0.", "0."}) +
         card({"CMASS", cat("1", g), g, "0", "0.", "0.", "0.", "0."}) + card({"+", ".001", "0.", ".001", "0.", "0.", ".001"});
  return b;
}

TEST_F(FrequencyElements, ShellBendingAndMembraneStresses) {
  // A unit square clamped along x = 0, t = 0.1, nu = 0, with an edge
  // moment and an edge force at x = 1 of 1 and 10 per unit width: Nx = 10,
  // Mx = -1 in the element's result convention, so the surface stresses
  // are N/t -+ 6M/t^2 = 700 at the top and -500 at the bottom.  SHELL1 and SHELL2 have
  // the same thin section; their static reference is the QUAD4 or TRIA3
  // model on the same grids.
  const std::string QUAD4 = "C Q U A D 4  ELEMENT STRESSES - L.case :       1",
                    TRIA3 = "C T R I A 3  ELEMENT STRESSES - L.case :       1";
  struct Case {
    const char* type;    // card and FRESP word
    const char* stype;   // card and STRESS word of the static run
    std::string title;   // its table title
    bool quad;
  };
  const Case cases[] = {
      {"QUAD4", "QUAD4", QUAD4, true},
      {"SHELL4", "SHELL4", "C S H E L L 4  ELEMENT STRESSES - L.case :       1", true},
      {"TRIA3", "TRIA3", TRIA3, false},
      {"SHELL3", "SHELL3", "C S H E L L 3  ELEMENT STRESSES - L.case :       1", false},
      {"SHELL1", "QUAD4", QUAD4, true},
      {"SHELL1", "TRIA3", TRIA3, false},
      {"SHELL2", "QUAD4", QUAD4, true},
      {"SHELL2", "TRIA3", TRIA3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cat(c.type, c.quad ? " quadrilateral" : " triangles"));
    const std::string bulk = clamped_plate() + card({"PSHELL", "1", "1", "0.1", "1", "", "1"});
    auto elements = [&](const std::string& type) {
      const std::string el = "C" + type;
      return c.quad ? card({el, "1", "1", "1", "2", "3", "4"}) : card({el, "1", "1", "1", "2", "3"}) + card({el, "2", "1", "1", "3", "4"});
    };
    const V s = listing("STAT.DAT", zektest::deck(cat("SOLUTION 1\nSTRESS ", c.stype, " ALL\n"), bulk + elements(c.stype) + "ENDDATA\n"));
    const V f = listing("FREQ.DAT", zektest::deck(frequency_control(10, cat("FRESP ", c.type, " ALL IMAG\n")),
                                                 bulk + elements(c.type) + FREQUENCY_BULK + "ENDDATA\n"));
    const std::string tn = zek::pad(c.type, 6);
    for (int eid = 1; eid <= (c.quad ? 1 : 2); ++eid) {
      SCOPED_TRACE("element " + std::to_string(eid));
      const std::vector<double> bot = static_row(s, c.title, eid, 11, "bot"), top = static_row(s, c.title, eid, 11, "top", 1);
      ASSERT_GE(bot.size(), 3u);
      ASSERT_GE(top.size(), 3u);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(item_value(f, tn, eid, 16 + i).real(), top[i], ABS_STATIC) << "top, component " << i + 1;
        EXPECT_NEAR(item_value(f, tn, eid, 22 + i).real(), bot[i], ABS_STATIC) << "bottom, component " << i + 1;
        // The thin-plate stresses from the element's own forces and moments.
        const C n = item_value(f, tn, eid, 6 + i), m = item_value(f, tn, eid, 9 + i);
        const double t = 0.1;
        expect_item(item_value(f, tn, eid, 16 + i), (n / t - 6.0 * m / (t * t)).real(), 700.0, "top from N and M");
        expect_item(item_value(f, tn, eid, 19 + i), (n / t).real(), 700.0, "middle from N");
        expect_item(item_value(f, tn, eid, 22 + i), (n / t + 6.0 * m / (t * t)).real(), 700.0, "bottom from N and M");
      }
    }
    // Element 1 has its x axis along the loaded direction.
    expect_item(item_value(f, tn, 1, 6), 10.0, 10.0, "Nx");
    expect_item(item_value(f, tn, 1, 9), -1.0, 1.0, "Mx");
    expect_item(item_value(f, tn, 1, 16), 700.0, 700.0, "SigX-top");
    expect_item(item_value(f, tn, 1, 22), -500.0, 700.0, "SigX-bot");
    // A constant moment has no transverse shear force.
    EXPECT_NEAR(std::abs(item_value(f, tn, 1, 12)), 0.0, 1e-6);
  }
}

TEST_F(FrequencyElements, ReversedShell1AndShell2ExchangeTopAndBottom) {
  // The plate of t = 0.1 as one SHELL1 or SHELL2 quadrilateral whose
  // property marks the element reversed (side -1): the forces and moments
  // stay, the top surface is the other one, 700 below and -500 on top.
  const char* types[2][2] = {{"SHELL1", "PSHELL1"}, {"SHELL2", "PSHELL2"}};
  for (const auto& [type, prop] : types) {
    SCOPED_TRACE(type);
    for (const char* side : {"0", "-1"}) {
      const std::string bulk = clamped_plate() + card({prop, "1", "1", "0.1"}) + card({"+", "", side}) +
                               card({cat("C", type), "1", "1", "1", "2", "3", "4"});
      const V f = listing("REV.DAT", zektest::deck(frequency_control(10, cat("FRESP ", type, " ALL IMAG\n")),
                                                  bulk + FREQUENCY_BULK + "ENDDATA\n"));
      const bool rev = side[0] == '-';
      SCOPED_TRACE(rev ? "reversed" : "as numbered");
      expect_item(item_value(f, type, 1, 6), 10.0, 10.0, "Nx");
      expect_item(item_value(f, type, 1, 9), -1.0, 1.0, "Mx");
      expect_item(item_value(f, type, 1, 16), rev ? -500.0 : 700.0, 700.0, "SigX-top");
      expect_item(item_value(f, type, 1, 19), 100.0, 700.0, "SigX-mid");
      expect_item(item_value(f, type, 1, 22), rev ? 700.0 : -500.0, 700.0, "SigX-bot");
    }
  }
}

}  // namespace
