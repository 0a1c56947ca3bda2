// SHELL4 shells end to end against closed forms: the straight cantilever
// under an in-plane tip shear, with and without the incompatible modes,
// the membrane and bending patch tests with their exact stresses at the
// centre, the edge middles and the corners, and the buckling of a simply
// supported square plate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

using namespace zektest;

namespace {

const char* const TRANS = "NODAL TRANSLATIONS - L.case :       ";

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%#.7g", v);
  return std::string(b).substr(0, 8);
}
std::string grid(int id, double x, double y, double z, const std::string& ps) {
  return card({"GRID", std::to_string(id), "", num(x), num(y), num(z), "", ps});
}
std::string shell4(int e, int a, int b, int c, int d) {
  return card({"CSHELL4", std::to_string(e), "1", std::to_string(a), std::to_string(b), std::to_string(c),
               std::to_string(d)});
}

std::string source(const std::string& name) {
  std::ifstream in(std::string(ZEK_SOURCE_DIR) + "/tests/decks/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A triangle patch deck made the five SHELL4 elements of the same grids,
// its TRIA3 control lines turned to SHELL4 and the lines of `control`
// added after "SOLUTION".
std::string shell4Patch(const std::string& tria, const std::string& control) {
  std::string d;
  std::istringstream in(tria);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("CTRIA3", 0) == 0) continue;
    if (line.rfind("PSHELL", 0) == 0)
      for (int e = 1; e <= 5; ++e) {
        static const int Q[5][4] = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};
        d += shell4(e, Q[e - 1][0], Q[e - 1][1], Q[e - 1][2], Q[e - 1][3]);
      }
    if (line.rfind("PARAM TRIA3", 0) == 0) continue;
    for (size_t at = line.find("TRIA3"); at != std::string::npos; at = line.find("TRIA3")) line.replace(at, 5, "SHELL4");
    d += line + "\n";
    if (line.rfind("SOLUTION", 0) == 0) d += control;
  }
  return d;
}

// The numbers of a line.
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string w;
  while (in >> w) {
    try {
      size_t used = 0;
      const double x = std::stod(w, &used);
      if (used == w.size()) v.push_back(x);
    } catch (...) {
    }
  }
  return v;
}

// Surface rows of a stress table, the element and location carried down.
struct SurfRow {
  int eid;
  std::string loc, surf;
  std::vector<double> v;
};
std::vector<SurfRow> surfaceRows(const std::vector<std::string>& l) {
  std::vector<SurfRow> rows;
  int eid = 0;
  std::string loc;
  for (const std::string& s : l) {
    if (s.size() < 74 || (s.compare(23, 3, "bot") != 0 && s.compare(23, 3, "mid") != 0 &&
                          s.compare(23, 3, "top") != 0))
      continue;
    if (s.substr(0, 11).find_first_not_of(' ') != std::string::npos) {
      eid = std::stoi(s.substr(0, 11));
      loc = s.substr(11, 8);
    }
    rows.push_back({eid, loc, s.substr(23, 3), numbers(s.substr(26))});
  }
  return rows;
}

class Shell4Decks : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& name, const std::string& deck, int want = 0) {
    write(name + ".DAT", deck);
    const RunResult r = run({name + ".DAT"});
    EXPECT_EQ(r.status, want) << r.console;
    return shown(read(name + ".REZ"));
  }
};

}  // namespace

// The straight cantilever of 6 x 1 elements (6 x 0.2, t = 0.1, E = 1E7, nu
// = 0.3), the root held (its second grid free along the depth).
std::string cantilever(const std::string& loads) {
  std::string b;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 6; ++i) {
      const std::string ps = i > 0 ? "6" : j == 0 ? "123456" : "13456";
      b += grid(7 * j + i + 1, i, 0.2 * j, 0.0, ps);
    }
  for (int i = 1; i <= 6; ++i) b += shell4(i, i, i + 1, i + 8, i + 7);
  b += card({"PSHELL", "1", "1", "0.1", "1"}) + card({"MAT1", "1", "1.E7", "", "0.3"});
  return b + loads;
}

TEST_F(Shell4Decks, StraightCantileverUnderInPlaneShearMeetsTheBeamWithModes) {
  // A unit tip shear in the plane: 0.1081 with the shear deflection.
  // Without the modes the bilinear membrane locks in bending and falls far
  // short.
  std::string f;
  for (int g : {7, 14}) f += card({"FORCE", "1", std::to_string(g), "", "0.5", "0.", "1.", "0."});
  const std::string b = cantilever(f);
  struct Case {
    const char* modes;
    double lo, hi;
  } cases[] = {{"", 0.98 * 0.1081, 1.02 * 0.1081}, {"PARAM SHELL4 6 2\n", 0.0, 0.5 * 0.1081}};
  for (const Case& c : cases) {
    const auto l = solve("CANT", deck_text(std::string("SOLUTION 1\nDISPLACE ALL\nFORMAT 1\n") + c.modes, b));
    for (int g : {7, 14}) {
      const auto u = node_values(l, std::string(TRANS) + "1", g);
      ASSERT_EQ(u.size(), 3u) << g;
      EXPECT_GT(u[1], c.lo) << c.modes << g;
      EXPECT_LT(u[1], c.hi) << c.modes << g;
      EXPECT_NEAR(u[2], 0.0, 1e-12) << g;
    }
  }
}

TEST_F(Shell4Decks, PatchTestsGiveThePatchStressesAtEveryPrintedLocation) {
  // The irregular five-element patch in the membrane state (sx = sy =
  // 1333.33, txy = 400: principal 1733.33, 933.33) and the bending state
  // (surfaces -+0.667, -+0.200), as principal stresses so that every
  // element's own axes give the same row; the corners come from the fit.
  struct Case {
    const char* deck;
    const char* control;
    double bot[3], top[3];  // the membrane prints its middle against "top"
    double tol;
  };
  const Case cases[] = {
      {"trimemb.dat", "PARAM SHELL4 3 1\n", {}, {1733.33, 933.33, 400.0}, 0.006},
      {"tribend.dat", "PARAM SHELL4 3 2\nFORMAT 1\n", {0.8667, 0.4667, 0.2}, {-0.4667, -0.8667, 0.2}, 6e-4},
  };
  for (const Case& c : cases)
    for (int modes : {1, 2})
      for (int planloc : {3, 4}) {
        SCOPED_TRACE(testing::Message() << c.deck << " modes " << modes << " PLANLOC " << planloc);
        const std::string control = std::string("PARAM SHELL4 2 4\n") + c.control + "PARAM SHELL4 4 " +
                                    std::to_string(planloc) + "\nPARAM SHELL4 6 " + std::to_string(modes) + "\n";
        const auto rows = surfaceRows(solve("PATCH", shell4Patch(source(c.deck), control)));
        const size_t surfaces = c.bot[0] != 0.0 ? 2 : 1;
        ASSERT_EQ(rows.size(), surfaces * (planloc == 3 ? 25u : 20u));
        for (const SurfRow& r : rows) {
          ASSERT_EQ(r.v.size(), 4u);
          const double* w = r.surf == "bot" ? c.bot : c.top;
          for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.v[i], w[i], c.tol) << r.eid << r.loc << r.surf;
        }
        if (planloc == 3) {
          EXPECT_EQ(rows[0].loc, "     cen");
          EXPECT_EQ(rows[surfaces].loc, "     i-j");
          EXPECT_EQ(rows[4 * surfaces].loc, "     l-i");
        } else {
          EXPECT_EQ(rows[0].loc, "       1");
          EXPECT_EQ(rows[3 * surfaces].loc, "       5");
        }
      }
}

TEST_F(Shell4Decks, CantileverOutOfPlaneCarriesItsShearAndMomentInTheUnitForces) {
  // A unit tip load across the plane: Qx = P / b = 5 at every location,
  // Mx = P (L - x) / b at the element centres.
  std::string f;
  for (int g : {7, 14}) f += card({"FORCE", "1", std::to_string(g), "", "0.5", "0.", "0.", "1."});
  const auto l = solve("BEND", deck_text("SOLUTION 1\nSTRESS SHELL4 ALL\nPARAM SHELL4 2 3\nPARAM SHELL4 4 3\n",
                                        cantilever(f)));
  int at = find_line(l, "C S H E L L 4  UNIT FORCES AND MOMENTS - L.case :       1");
  ASSERT_GE(at, 0);
  int rows = 0;
  for (size_t k = at; k + 1 < l.size(); ++k) {
    const auto v = numbers(l[k]);
    if (v.size() != 5 || l[k].find("elem") == std::string::npos) continue;
    const auto m = numbers(l[k + 1]);
    ASSERT_EQ(m.size(), 4u) << l[k + 1];
    ++rows;
    const int eid = static_cast<int>(v[0]);
    EXPECT_NEAR(v[4], 5.0, 0.005) << l[k];   // Qx
    EXPECT_NEAR(m[3], 0.0, 0.005) << l[k + 1];  // Qy
    if (l[k].find("cen") != std::string::npos) EXPECT_NEAR(m[0], (6.0 - (eid - 0.5)) / 0.2, 0.005) << l[k + 1];
  }
  EXPECT_EQ(rows, 30);  // six elements, centre and four edge middles
}

namespace {

// A simply supported square plate of side PA and thickness PT in n x n
// squares, compressed by PNX per unit length on x = 0 and x = PA: u held on
// x = 0, v at (0, 0), w on the four edges, the drilling rotation everywhere.
constexpr double PA = 1000.0, PT = 10.0, PNX = 100.0, PE = 2.1e5, PNU = 0.3;
std::string squarePlate(int n) {
  std::string s;
  auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      std::string fix = i == 0 ? "1" : "";
      if (i == 0 && j == 0) fix += "2";
      if (i == 0 || i == n || j == 0 || j == n) fix += "3";
      s += grid(id(i, j), PA * i / n, PA * j / n, 0.0, fix + "6");
    }
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) s += shell4(e++, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1));
  for (int j = 0; j <= n; ++j) {
    const double f = PNX * PA / n * (j == 0 || j == n ? 0.5 : 1.0);
    s += card({"FORCE", "1", std::to_string(id(n, j)), "", num(f), "-1.", "0.", "0."});
  }
  return s + card({"PSHELL", "1", "1", num(PT), "1"}) + card({"MAT1", "1", "2.1E5", "", "0.3"});
}

// The multipliers of the table of case 1.
std::vector<double> multipliers(const std::vector<std::string>& l) {
  std::vector<double> v;
  const int h = find_line(l, "BUCKLING LOAD MULTIPLIERS - L.case :       1");
  if (h < 0) return v;
  for (int r = h + 6; r < static_cast<int>(l.size()) && l[r].size() > 35 && l[r].substr(0, 12) == std::string(12, ' '); ++r)
    v.push_back(std::stod(l[r].substr(20, 15)));
  return v;
}

}  // namespace

TEST_F(Shell4Decks, SquarePlateBucklesAtFourPiSquaredDOverASquared) {
  // 4 pi^2 D / a^2 per unit length, then two half-waves along x at
  // 6.25 pi^2 D / a^2, with the modes on and off.
  const double D = PE * PT * PT * PT / (12 * (1 - PNU * PNU)), closed = 4 * M_PI * M_PI * D / (PA * PA) / PNX;
  for (int modes : {1, 2}) {
    SCOPED_TRACE(modes);
    const auto l = solve("P", deck_text("SOLUTION 3\nLAMBDA 2\nPARAM SHELL4 6 " + std::to_string(modes) + "\n",
                                       squarePlate(8)));
    const auto lam = multipliers(l);
    ASSERT_EQ(lam.size(), 2u);
    EXPECT_NEAR(lam[0], closed, 0.03 * closed);
    EXPECT_NEAR(lam[1], closed * 6.25 / 4, 0.05 * closed * 6.25 / 4);
  }
}
