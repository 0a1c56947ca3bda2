// Modal transient runs end to end: spring-mass systems and a cantilever
// under dynamic loads and initial conditions against closed forms, free
// bodies, resonance, scaled modes, loads on dependent grids, the card
// echo and the input errors.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "executive/DRVMOD.h"
#include "model/DRVSET.h"
#include "tests/support/deckgen.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using namespace zek;
using zektest::card;
using zektest::find_line;

constexpr double PI = std::numbers::pi;

// One output time of one grid: t comes from the table heading, u from the grid's row. The
// components are in the grid's own displacement system, so the test with system 5 looks for its
// motion in u[1] although the grid moves along the basic x axis.
struct Row {
  double t;
  double u[3];
};

// The translations of one grid at every output time, as the listing
// shows them (FORMAT 1: six digits).
std::vector<Row> translations(const std::vector<std::string>& l, int node) {
  // A grid missing from a table adds no row for that time and raises no error here. Callers
  // therefore have to check the number of rows before they index into them.
  std::vector<Row> rows;
  const std::string head = "NODAL TRANSLATIONS - Time :";
  for (size_t i = 0; i < l.size(); ++i) {
    const size_t h = l[i].find(head);
    if (h == std::string::npos) continue;
    // The time is whatever follows the heading text on the same line, so it carries only the
    // digits printed there. The closed forms are evaluated at this printed time, not at a
    // recomputed one.
    const double t = std::atof(l[i].c_str() + h + head.size());
    // The rows of a table run up to the next heading of the same kind, which the outer loop then
    // finds in its turn. After the last heading the scan may reach the end of the listing.
    for (size_t j = i + 1; j < l.size() && l[j].find(head) == std::string::npos; ++j) {
      char* end = nullptr;
      const long g = std::strtol(l[j].c_str(), &end, 10);
      // Three kinds of line are passed over: those with no integer in front, rows of other grids,
      // and lines with the word Node. For grid 1 a row beginning with 21 is no match, because the
      // whole integer is compared and not a prefix.
      if (end == l[j].c_str() || g != node || l[j].find("Node") != std::string::npos) continue;
      Row r{t, {}};
      const char* p = end;
      std::strtol(p, const_cast<char**>(&p), 10);  // the displacement system
      // Each strtod starts where the previous number ended, since p is both the input and the
      // place for the end pointer. The system number must have been stepped over first, or it
      // would land in u[0] and shift the rest.
      for (double& v : r.u) v = std::strtod(p, const_cast<char**>(&p));
      rows.push_back(r);
      // One row is taken per table. Without this stop, later lines of the listing that happen to
      // start with the same number would add further rows for the same time.
      break;
    }
  }
  return rows;
}

// Eight increments over 0 to 1 give nine output times, 0, 0.125, up to 1, which is the default
// count in expect_history. A change of INCREMEN here must go together with that default and with
// the checks for nine rows.
std::string control(const std::string& more) {
  return "SOLUTION 5\nDISPLACE ALL\nFORMAT 1\nRESPONSE 0. 1.\nINCREMEN 8\n" + more;
}

// A grid free in x only, a spring k to the ground and a mass m.
std::string oscillator(const char* k, const char* m) {
  // With one free component the model has a single equation, and its circular frequency is
  // sqrt(k/m): k = 100 gives 10 for m = 1 and 5 for m = 4. One mode is then the whole solution, so
  // the closed forms hold without truncation error.
  return card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) + card({"CELAS2", "1", k, "1", "1"}) +
         card({"CMASS", "2", "1", "0", m});
}

// The fields are the time function type, the grid, the coordinate system, the component, the
// amplitude and then the time parameters. A negative type names a TABLE card by its number: -7
// takes its load history from TABLE 7.
std::string dforce(const std::vector<std::string>& f) {
  std::vector<std::string> c = {"DFORCE"};
  c.insert(c.end(), f.begin(), f.end());
  return card(c);
}

// Compares one component, counted from 0, with the closed form at every printed time. The
// tolerance is absolute, 1e-5 times scale, so scale should be about the largest displacement
// expected; a relative one would fail where the curve passes through zero.
void expect_history(const std::vector<Row>& rows, int comp, const std::function<double(double)>& u, double scale,
                    int times = 9) {
  // The count comes first because an empty list would let the loop below pass without checking a
  // thing. A failed ASSERT leaves only this helper, and the calling test goes on with its next
  // check.
  ASSERT_EQ(static_cast<int>(rows.size()), times);
  for (const Row& r : rows) EXPECT_NEAR(r.u[comp], u(r.t), 1e-5 * scale) << "t = " << r.t;
}

class Transient : public zektest::RunDir {
 protected:
  // Each call is a complete run under the same deck name. The tests judge it by the returned
  // status, the console lines in con and the listing lines in lst.
  zektest::DeckRun go(const std::string& ctl, const std::string& bulk) {
    return run_deck("TR.DAT", zektest::deck(ctl, bulk));
  }
};

TEST_F(Transient, OneSpringAndOneMassAgainstClosedForms) {
  struct Case {
    const char* what;
    const char* mass;
    std::string cards;
    std::function<double(double w, double t)> u;
  };
  // This must stay equal to the "100." given to the oscillator in the loop below, since the
  // expected curves use the number and the deck uses the text.
  const double k = 100.0;
  const Case cases[] = {
      {"step", "1.", dforce({"1", "1", "0", "1", "50.", "0."}),
       [=](double w, double t) { return 50.0 / k * (1 - std::cos(w * t)); }},
      {"step starting late", "4.", dforce({"1", "1", "0", "1", "50.", "0.3"}),
       [=](double w, double t) { return t <= 0.3 ? 0.0 : 50.0 / k * (1 - std::cos(w * (t - 0.3))); }},
      {"ramp", "1.", dforce({"2", "1", "0", "1", "30.", "0."}),
       [=](double w, double t) { return 30.0 / k * (t - std::sin(w * t) / w); }},
      {"rectangular pulse", "1.", dforce({"9", "1", "0", "1", "50.", "0.", "0.35"}),
       [=](double w, double t) {
         return t <= 0.35 ? 50.0 / k * (1 - std::cos(w * t)) : 50.0 / k * (std::cos(w * (t - 0.35)) - std::cos(w * t));
       }},
      {"two cards add", "1.", dforce({"1", "1", "0", "1", "20.", "0."}) + dforce({"2", "1", "0", "1", "30.", "0."}),
       [=](double w, double t) { return 20.0 / k * (1 - std::cos(w * t)) + 30.0 / k * (t - std::sin(w * t) / w); }},
      {"TABLE: a ramp to 40 by 0.2, held, dropped at 0.5", "1.",
       card({"TABLE", "7"}) + card({"+", "0.", "0.", "0.2", "40.", "0.5", "40.", "0.5", "0."}) +
           dforce({"-7", "1", "0", "1", "0.", "0."}),
       [=](double w, double t) {
         // Response to a load growing by 1 per unit of time from r = 0 on, and zero before.
         // Together with the unit step below it builds the table's response by superposition.
         auto ramp = [=](double r) { return r <= 0 ? 0.0 : (r - std::sin(w * r) / w) / k; };
         auto step = [=](double r) { return r <= 0 ? 0.0 : (1 - std::cos(w * r)) / k; };
         // The load climbs to 40 in 0.2, a slope of 200. A second ramp of the same slope, started
         // at 0.2 and subtracted, holds it at 40, and a step of -40 at 0.5 takes it off. The two
         // table points at 0.5 make that drop a sudden one.
         return 200.0 * (ramp(t) - ramp(t - 0.2)) - 40.0 * step(t - 0.5);
       }},
      {"initial displacement", "4.", card({"IDISP", "1", "0.2"}),
       [](double w, double t) { return 0.2 * std::cos(w * t); }},
      {"initial velocity", "1.", card({"IVELO", "1", "3."}),
       [](double w, double t) { return 3.0 / w * std::sin(w * t); }},
      {"both with a step", "1.", card({"IDISP", "1", "0.2"}) + card({"IVELO", "1", "3."}) +
                                     dforce({"1", "1", "0", "1", "50.", "0."}),
       [=](double w, double t) {
         return 0.2 * std::cos(w * t) + 3.0 / w * std::sin(w * t) + 50.0 / k * (1 - std::cos(w * t));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = go(control(""), oscillator("100.", c.mass) + c.cards);
    EXPECT_EQ(r.status, 0);
    // The frequency follows from the mass text of the case, so a new case needs only its mass, its
    // cards and its curve.
    const double w = std::sqrt(k / std::atof(c.mass));
    expect_history(translations(r.lst, 1), 0, [&](double t) { return c.u(w, t); }, 1.0);
  }
}

// A steel cantilever of BEAM elements in N and mm, clamped at grid 1;
// L = 1000, A = 100, I = 1000.
std::string cantilever(int ne, const std::string& tipload) {
  std::string s = card({"GRID", "1", "", "0.", "0.", "0.", "", "123456"});
  // ne elements need ne + 1 grids, the last one at the tip: for ne = 20 the grids lie 50 apart and
  // grid 21 is at 1000. The coordinates are written with two decimals, so an ne that does not
  // divide evenly gives slightly rounded positions.
  for (int g = 2; g <= ne + 1; ++g) s += card({"GRID", std::to_string(g), "", fF(1000.0 * (g - 1) / ne, 8, 2), "0.", "0."});
  for (int e = 1; e <= ne; ++e)
    s += card({"CBEAM", std::to_string(e), "1", std::to_string(e), std::to_string(e + 1), "0.", "0.", "1."});
  return s + card({"PBEAM", "1", "1", "100.", "", "", "2000.", "1000.", "1000."}) +
         card({"MAT1", "1", "2.1E5", "", "0.3", "7.85E-9"}) + tipload;
}

TEST_F(Transient, CantileverSwingsAboutItsStaticDeflectionWithTwiceItsAmplitude) {
  const double E = 2.1e5, I = 1000.0, L = 1000.0, A = 100.0, rho = 7.85e-9, P = 10.0;
  // Tip deflection of a slender cantilever under an end load: 10 * 1000^3 / (3 * 2.1e5 * 1000) =
  // 15.87.
  const double stat = P * L * L * L / (3 * E * I);
  // First bending frequency of the same beam, beta_1^2 * sqrt(EI / (rho A L^4)), about 57.5 rad/s.
  // The period is then about 0.109 s, which the deck below takes as its response interval.
  const double w1 = 1.875104068711961 * 1.875104068711961 * std::sqrt(E * I / (rho * A * L * L * L * L));
  const double T1 = 2 * PI / w1;
  // Sixteen steps over one period of the first mode.
  const std::string ctl = "SOLUTION 5\nDISPLACE ALL\nFORMAT 1\nLAMBDA 8\nRESPONSE 0. " + fPE(T1, 13, 6) +
                          "\nINCREMEN 16\n";
  const auto r = go(ctl, cantilever(20, dforce({"1", "21", "0", "2", "10.", "0."})));
  EXPECT_EQ(r.status, 0);
  const auto rows = translations(r.lst, 21);
  // Sixteen steps give seventeen times. Row 8 is half a period on, and row 16 is at the same phase
  // of the first mode as row 0.
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_NEAR(rows[0].u[1], 0.0, 1e-9);
  // Half a period on: about twice the static deflection (the first mode
  // holds 97% of it); the mean over the period: the static deflection.
  EXPECT_NEAR(rows[8].u[1], 2 * stat, 0.03 * 2 * stat);
  double mean = 0.0;
  // Only rows 0 to 15 enter the mean. Over sixteen equal steps of one period the cosine of the
  // first mode sums to zero, which leaves the static part; adding row 16 would count the starting
  // phase twice.
  for (int i = 0; i < 16; ++i) mean += rows[i].u[1] / 16;
  EXPECT_NEAR(mean, stat, 0.01 * stat);
  // At every time the modal series of the slender beam: the static tip
  // deflection of mode n is 12/beta_n^4 of the whole.
  const double beta[3] = {1.875104068711961, 4.694091132974175, 7.854757438237613};
  for (const Row& x : rows) {
    double u = 0.0;
    // The three shares are about 0.971, 0.025 and 0.003 of the static deflection. What the series
    // leaves out is about 0.0014, and as it can swing to twice that, 0.0028, it stays inside the
    // tolerance of 0.004.
    for (double b : beta) u += stat * 12 / std::pow(b, 4) * (1 - std::cos(w1 * b * b / (beta[0] * beta[0]) * x.t));
    EXPECT_NEAR(x.u[1], u, 0.004 * stat) << "t = " << x.t;
    EXPECT_NEAR(x.u[0], 0.0, 1e-6 * stat);
    EXPECT_NEAR(x.u[2], 0.0, 1e-6 * stat);
  }
}

// Two masses of 1 joined by a spring of 100, free in x: a rigid-body mode
// and one at w^2 = 200.
std::string free_pair(const std::string& more) {
  // Nothing is tied to the ground, so the stiffness matrix is singular. The second frequency
  // follows from k (1/m1 + 1/m2) = 100 * 2 = 200.
  return card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) + card({"GRID", "2", "", "1.", "0.", "0.", "", "23456"}) +
         card({"CELAS2", "1", "100.", "1", "1", "2", "1"}) + card({"CMASS", "2", "1", "0", "1."}) +
         card({"CMASS", "3", "2", "0", "1."}) + more;
}

TEST_F(Transient, FreeBodyTranslatesUnderLoadAndWithInitialVelocity) {
  const double w = std::sqrt(200.0), F = 50.0;
  struct Case {
    const char* what;
    std::string cards;
    std::function<double(double)> u1, u2;
  };
  // The centre of the two masses accelerates by F/2, which gives F t^2 / 4 for both. The spring
  // mode adds F (1 - cos wt) / (2 w^2) to the loaded mass and takes the same from the other. With
  // equal initial velocities the spring is never stretched.
  const Case cases[] = {
      {"step on one mass", dforce({"1", "1", "0", "1", "50.", "0."}),
       [=](double t) { return F * t * t / 4 + F * (1 - std::cos(w * t)) / (2 * w * w); },
       [=](double t) { return F * t * t / 4 - F * (1 - std::cos(w * t)) / (2 * w * w); }},
      {"initial velocity of both", card({"IVELO", "1", "2."}) + card({"IVELO", "2", "2."}),
       [](double t) { return 2 * t; }, [](double t) { return 2 * t; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two modes are all that two equations have, the rigid-body mode included, so the modal sum is
    // complete. The scale of 25 below suits the travel of F / 4 = 12.5 reached at t = 1.
    const auto r = go(control("LAMBDA 2\nSHIFT -1.\n"), free_pair(c.cards));
    EXPECT_EQ(r.status, 0);
    expect_history(translations(r.lst, 1), 0, c.u1, 25.0);
    expect_history(translations(r.lst, 2), 0, c.u2, 25.0);
    EXPECT_EQ(find_line(r.lst, "WARNING"), -1);
  }
}

TEST_F(Transient, LoadAtTheNaturalFrequencyGrowsWithoutBound) {
  // A sine of period 2 pi / 10 on k = 100, m = 1: u = (P/(2 w)) (sin wt / w - t cos wt).
  const auto r = go(control(""), oscillator("100.", "1.") + dforce({"7", "1", "0", "1", "50.", "0.", "0.628319"}));
  EXPECT_EQ(r.status, 0);
  // The card's period is rounded to six digits, so the load's frequency b is about 7.5e-6 below w.
  // That keeps w^2 - b^2 from being zero, and the formula for a load off resonance can be used as
  // it stands.
  const double w = 10.0, b = 2 * PI / 0.628319;
  expect_history(translations(r.lst, 1), 0, [=](double t) {
    return 50.0 * (w * std::sin(b * t) - b * std::sin(w * t)) / (w * w - b * b) / w;
  }, 2.5);
  const auto rows = translations(r.lst, 1);
  // At t = 1 the limit for b = w gives 2.5 * (sin 10 / 10 - cos 10), about 1.96, nearly four times
  // the static 0.5. The looser tolerance leaves room for the rounded period.
  EXPECT_NEAR(rows.back().u[0], 25.0 * (std::sin(10.0) / 100.0 - std::cos(10.0) / 10.0), 1e-4);
}

TEST_F(Transient, LoadOnADependentGridMovesTheModel) {
  // The load acts on grid 2, which has neither spring nor mass and is tied to grid 1 in x by the
  // RBE2. Both grids must show the motion of the plain oscillator under 50; a load lost on the way
  // to grid 1 would leave them at rest.
  const auto r = go(control(""), oscillator("100.", "1.") + card({"GRID", "2", "", "1.", "0.", "0.", "", "23456"}) +
                                     card({"RBE2", "5", "1", "1", "2"}) + dforce({"1", "2", "0", "1", "50.", "0."}));
  EXPECT_EQ(r.status, 0);
  for (int g : {1, 2}) {
    SCOPED_TRACE(g);
    expect_history(translations(r.lst, g), 0, [](double t) { return 0.5 * (1 - std::cos(10.0 * t)); }, 1.0);
  }
}

// Two masses on springs in a chain, with loads and initial conditions.
std::string chain2() {
  return card({"GRID", "1", "", "0.", "0.", "0.", "", "23456"}) + card({"GRID", "2", "", "1.", "0.", "0.", "", "23456"}) +
         card({"CELAS2", "1", "100.", "1", "1"}) + card({"CELAS2", "2", "60.", "1", "1", "2", "1"}) +
         card({"CMASS", "3", "1", "0", "1."}) + card({"CMASS", "4", "2", "0", "2."}) +
         dforce({"1", "2", "0", "1", "50.", "0."}) + card({"IDISP", "1", "0.1"}) + card({"IVELO", "2", "-1."});
}

// A transient run in this process, with EDIT applied to the files of the
// normal-modes phase before the response.
zektest::DeckRun inprocess(const std::string& deck, const std::function<void()>& edit) {
  // REQ is shared by the whole process, and one test may call this several times, so each run
  // starts from a fresh one.
  REQ = ReqData{};
  zektest::DeckOpts o;
  o.name = "IP.DAT";
  // The order matters: the normal modes must be on their files before the edit, and the edit must
  // be done before DRVTRA computes the response from them. The edit also relies on the model and
  // control data still in memory.
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVMOD(WORKARR(), MAXWRD_STD);
    edit();
    DRVTRA(WORKARR(), MAXWRD_STD);
  };
  return zektest::rundeck(deck, o);
}

// A mode enters the response as phi phi^T divided by its generalised mass. Scaling phi by c and
// the mass by c^2 cancels: for c = -0.25 both grow by 0.0625, and the change of sign drops out as
// well.
TEST_F(Transient, ScalingOfTheModesLeavesTheResponse) {
  // The modes of the run scaled by c before the response, their
  // generalised masses by c^2.
  auto history = [&](double c) {
    const auto r = inprocess(zektest::deck(control("LAMBDA 2\n"), chain2()), [c] {
      // The base run leaves the file as the modes phase wrote it, and the scaled runs are compared
      // with it.
      if (c == 1.0) return;
      std::vector<Rec> recs;
      UREWIND(UNIT_MODES);
      RecIn in;
      std::vector<double> phi(MOD.NEQ);
      // Each record holds the frequency value, the generalised mass and then NEQ components, and
      // has to be read and rebuilt in that order. All records are collected before the rewind, so
      // that no mode is overwritten before it has been read.
      for (int m = 0; m < CTL.LAMBDA && SEQRD(UNIT_MODES, in); ++m) {
        const double w = in.r(), gm = in.r();
        in.R(phi.data(), MOD.NEQ);
        for (double& v : phi) v *= c;
        recs.push_back(Rec().r(w).r(gm * c * c).R(phi.data(), MOD.NEQ));
      }
      UREWIND(UNIT_MODES);
      for (const Rec& q : recs) SEQWR(UNIT_MODES, q);
    });
    EXPECT_EQ(r.status, 0);
    return std::make_pair(translations(r.lst, 1), translations(r.lst, 2));
  };
  const auto base = history(1.0);
  ASSERT_EQ(base.first.size(), 9u);
  // At t = 0 the chain must start from its IDISP of 0.1. This ties the base to a known value, as
  // the scaled runs are only compared with the base.
  EXPECT_NEAR(base.first[0].u[0], 0.1, 1e-6);
  for (double c : {3.7, -0.25}) {
    SCOPED_TRACE(c);
    const auto s = history(c);
    ASSERT_EQ(s.first.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
      EXPECT_NEAR(s.first[i].u[0], base.first[i].u[0], 1e-5 * (1 + std::fabs(base.first[i].u[0])));
      EXPECT_NEAR(s.second[i].u[0], base.second[i].u[0], 1e-5 * (1 + std::fabs(base.second[i].u[0])));
    }
  }
}

TEST_F(Transient, LoadAndInitialValueOnANegativeEquationNumberCount) {
  // The equation of the grid's x component written as its negative, as a
  // dependent equation is numbered.
  const auto r = inprocess(zektest::deck(control(""), oscillator("100.", "1.") + card({"IDISP", "1", "0.2"}) +
                                                          dforce({"1", "1", "0", "1", "50.", "0."})),
                           [] {
                             // The modes phase is over by now, so the file is opened again as an
                             // existing one. It holds six equation numbers for a grid, and with
                             // only x free the first of them is 1.
                             UOPENX(UNIT_GRDEQN, scratch_name(UNIT_GRDEQN), UKind::SEQ, UStat::OLD);
                             RecIn in;
                             ASSERT_TRUE(SEQRD(UNIT_GRDEQN, in));
                             std::vector<int32_t> id(6);
                             in.I(id.data(), 6);
                             ASSERT_EQ(id[0], 1);
                             id[0] = -1;
                             // The model has a single grid, so the one record written from the
                             // start replaces the one just read. The unit is closed again before
                             // the response phase runs.
                             UREWIND(UNIT_GRDEQN);
                             SEQWR(UNIT_GRDEQN, Rec().I(id.data(), 6));
                             UCLOSE(UNIT_GRDEQN);
                           });
  EXPECT_EQ(r.status, 0);
  // The curve is the same as for a positive number: initial displacement and step added together.
  // The minus sign only marks the equation and must neither drop nor reverse the load or the
  // initial value.
  expect_history(translations(r.lst, 1), 0,
                 [](double t) { return 0.2 * std::cos(10 * t) + 0.5 * (1 - std::cos(10.0 * t)); }, 1.0);
}

TEST_F(Transient, CardEchoOfTheDynamicLoadsAndInitialConditions) {
  const auto r = go("SOLUTION 5\nECHO LOADS ON INITCOND ON\nRESPONSE 0. 1.\nINCREMEN 1\n",
                    oscillator("100.", "1.") + dforce({"10", "1", "0", "1", "50.", "0.", "0.1", "0.2"}) +
                        card({"DMOMENT", "1", "1", "0", "2", "5.E8", "0."}) + card({"IDISP", "1", "0.2"}) +
                        card({"IVELO", "1", "0.", "0.", "0.", "1."}));
  EXPECT_EQ(r.status, 0);
  const auto& l = r.lst;
  const int f = find_line(l, "CONCETRATED NODAL DYNAMIC FORCES");
  ASSERT_GE(f, 0);
  EXPECT_EQ(l[f], cat(fX(23), "CONCETRATED NODAL DYNAMIC FORCES"));
  EXPECT_EQ(l[f + 1], cat(fX(23), std::string(32, '-')));
  EXPECT_EQ(l[f + 3], cat(fX(1), "Card", fX(5), "Type", fX(4), "Node", fX(4), "Dsys", fX(4), "Comp", fX(11), "Po",
                          fX(8), "To/T2", fX(8), "T1/T3"));
  // The type, grid, system and component take eight columns each, the parameters thirteen. The
  // card has four times or amplitudes on it, but a line has room for three.
  EXPECT_EQ(l[f + 5], cat("FORCE ", fI(10, 8), fI(1, 8), fI(0, 8), fI(1, 8), fF(50, 13, 3), fF(0, 13, 3), fF(0.1, 13, 3)));
  // The parameters that did not fit go to a second line under To/T2 and T1/T3: 51 blanks are the 6
  // + 4 * 8 columns of the card data and the 13 of Po. The last one was not given and prints as
  // zero.
  EXPECT_EQ(l[f + 6], cat(fX(51), fF(0.2, 13, 3), fF(0, 13, 3)));
  // One parameter beyond the fixed form turns the whole line to exponents.
  EXPECT_EQ(l[f + 7].substr(0, 77), cat("MOMENT", fI(1, 8), fI(1, 8), fI(0, 8), fI(2, 8), fPE(5e8, 13, 4),
                                        fPE(0, 13, 4), fPE(0, 13, 4)));
  const int c = find_line(l, "INITIAL NODAL CONDITIONS");
  ASSERT_GE(c, 0);
  EXPECT_EQ(l[c], cat(fX(26), "INITIAL NODAL CONDITIONS"));
  EXPECT_EQ(l[c + 3], cat(fX(14), "Card", fX(4), "Node", fX(7), "U1/FI1", fX(7), "U2/FI2", fX(7), "U3/FI3"));
  EXPECT_EQ(l[c + 5], cat(fX(13), "IDISP", fI(1, 8), fF(0.2, 13, 3), fF(0, 13, 3), fF(0, 13, 3)));
  EXPECT_EQ(l[c + 6], cat(fX(13), "IVELO", fI(1, 8), fF(0, 13, 3), fF(0, 13, 3), fF(0, 13, 3)));
  // The fifth IVELO field is the first rotation, so it goes to a second line under FI1. The IDISP
  // card has no rotation, and its line is followed directly by that of IVELO.
  EXPECT_EQ(l[c + 7].substr(0, 65), cat(fX(26), fF(1, 13, 3), fF(0, 13, 3), fF(0, 13, 3)));
}

TEST_F(Transient, InputErrorsEndTheRun) {
  struct Case {
    std::string cards;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {dforce({"1", "7", "0", "1", "50.", "0."}),
       {cat(" ERROR : Concetrated force card contains unknown node :", fI(7, 8))}},
      {dforce({"1", "1", "0", "4", "50.", "0."}),
       {cat(" ERROR : Unposible force component (IAX) :", fI(4, 8), " in the node :", fI(1, 8))}},
      {dforce({"1", "1", "9", "1", "50.", "0."}),
       {cat(" ERROR : Concetrated force (moment) in the node   :", fI(1, 8)),
        cat("         defined in the unknown coordinate system :", fI(9, 8))}},
      {dforce({"-5", "1", "0", "1", "50.", "0."}),
       {" ERROR : DFORCE, DMOMENT or DPRESS card defined", cat("         by unknown TABLE card No :", fI(5, 8))}},
      {card({"IVELO", "7", "1."}),
       {cat(" ERROR : Initial displacement (velocity) card contains unknown node :", fI(7, 8))}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lines[0]);
    const auto r = go(control(""), oscillator("100.", "1.") + k.cards);
    EXPECT_EQ(r.status, 1);
    // The message must be on the console as well as in the listing, its lines directly one after
    // another. The expected texts keep a leading blank that the lines read back do not have, hence
    // substr(1).
    for (const auto* out : {&r.con, &r.lst}) {
      const int e = find_line(*out, k.lines[0].substr(1));
      ASSERT_GE(e, 0);
      for (size_t i = 0; i < k.lines.size(); ++i) EXPECT_EQ((*out)[e + i], k.lines[i].substr(1));
    }
    // The run has to stop before the response: no displacement table may follow the error.
    EXPECT_EQ(find_line(r.lst, "NODAL TRANSLATIONS"), -1);
  }
  // The input check reports every bad card and still fails.
  const auto r = go("SOLUTION 0\n", oscillator("100.", "1.") + dforce({"1", "7", "0", "1", "50.", "0."}) +
                                         dforce({"1", "1", "0", "4", "50.", "0."}) + card({"IDISP", "8", "1."}));
  EXPECT_EQ(r.status, 1);
  EXPECT_GE(find_line(r.con, "ERROR : Concetrated force card contains unknown node :"), 0);
  EXPECT_GE(find_line(r.con, "ERROR : Unposible force component (IAX) :"), 0);
  EXPECT_GE(find_line(r.con, "ERROR : Initial displacement (velocity) card contains unknown node :"), 0);
}

TEST_F(Transient, LoadDirectionsTurnIntoTheGridsDisplacementSystem) {
  // Grid 1 displaces in system 5, whose x axis is the basic y and whose y
  // axis the basic -x; it is free along that y axis only, k = 100, m = 1.
  const std::string model =
      card({"CORD2R", "5", "0", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "0.", "1.", "0."}) +
      card({"GRID", "1", "", "0.", "0.", "0.", "5", "13456"}) + card({"CELAS2", "1", "100.", "1", "2"}) +
      card({"CMASS", "2", "1", "0", "1."});
  struct Case {
    const char* what;
    std::string load;
    double sign;
  };
  const Case cases[] = {
      {"basic x", dforce({"1", "1", "0", "1", "50.", "0."}), -1.0},
      {"system 5 y", dforce({"1", "1", "5", "2", "50.", "0."}), 1.0},
      {"basic y: across the free direction", dforce({"1", "1", "0", "2", "50.", "0."}), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = go(control(""), model + c.load);
    EXPECT_EQ(r.status, 0);
    expect_history(translations(r.lst, 1), 1, [&](double t) { return c.sign * 0.5 * (1 - std::cos(10 * t)); }, 1.0);
  }
}

// The area of 1 times 200 is shared by four corners, 50 each, and each corner has its own k = 100
// and m = 1. All four move alike, so the plate is not bent and its stiffness has no part in the
// expected curve.
TEST_F(Transient, DynamicPressureOnAPlateOnSprings) {
  // A unit square QUAD4 (no mass of its own) on four springs k = 100 with
  // masses 1, free in z only: a pressure of 200 puts 50 on each corner and
  // moves the plate as one body.
  std::string b = card({"CQUAD4", "1", "1", "1", "2", "3", "4"}) + card({"PSHELL", "1", "1", "0.01", "1"}) +
                  card({"+", "", "5"}) + card({"MAT1", "1", "2.1E5", "", "0.3"}) +
                  card({"DPRESS", "5", "1", "0", "200.", "0."});
  const char* xy[4][2] = {{"0.", "0."}, {"1.", "0."}, {"1.", "1."}, {"0.", "1."}};
  for (int g = 1; g <= 4; ++g) {
    const std::string id = std::to_string(g);
    b += card({"GRID", id, "", xy[g - 1][0], xy[g - 1][1], "0.", "", "12456"}) +
         card({"CELAS2", std::to_string(10 + g), "100.", id, "3"}) + card({"CMASS", std::to_string(20 + g), id, "0", "1."});
  }
  // Four free z components make four modes, so all of them are asked for.
  const auto r = go(control("LAMBDA 4\n"), b);
  EXPECT_EQ(r.status, 0);
  for (int g = 1; g <= 4; ++g) {
    SCOPED_TRACE(g);
    expect_history(translations(r.lst, g), 2, [](double t) { return 0.5 * (1 - std::cos(10.0 * t)); }, 1.0);
  }
}

TEST_F(Transient, LumpedMassTakesTheSameInitialConditions) {
  // Point masses only: the lumped and the consistent mass are one matrix,
  // and the initial conditions project through either alike.
  const auto c = go(control("LAMBDA 2\n"), chain2());
  const auto l = go(control("LAMBDA 2\nMASTYP LUMPED\n"), chain2());
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(l.status, 0);
  for (int g : {1, 2}) {
    const auto a = translations(c.lst, g), b = translations(l.lst, g);
    ASSERT_EQ(a.size(), 9u);
    ASSERT_EQ(b.size(), 9u);
    // The two runs are compared only with each other; the check of the start value after the loop
    // makes sure that they do not agree on a wrong initial displacement.
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(a[i].u[0], b[i].u[0], 1e-5 * (1 + std::fabs(a[i].u[0])));
  }
  EXPECT_NEAR(translations(l.lst, 1)[0].u[0], 0.1, 1e-6);
}

}  // namespace
