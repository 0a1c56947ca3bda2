#include "common/EDIT.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "solve/FIXOTO.h"
#include "solve/constraint_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>


using namespace zek;
using namespace zektest;
using cfx::EqSystem;
using cfx::Frame;

namespace {

class Fixoto : public cfx::CDir {};

std::vector<FIXREC> records() {
  std::vector<FIXREC> v;
  UOPEN(29, scratch_name(29), UKind::SEQ, UStat::OLD);
  FIXREC f;
  while (read_fixed_direction(29, f)) v.push_back(f);
  UCLOSE(29);
  return v;
}

// Grids whose 6 x 6 stiffness blocks are given (uncoupled between grids);
// a component with active[c] = false has no equation.
struct Grids {
  std::vector<std::array<double, 36>> k;  // per grid, column by column
  std::vector<std::array<bool, 6>> active;
  std::vector<int32_t> id;
  EqSystem sys{0};

  void add(const std::array<double, 36>& kg, const std::array<bool, 6>& act = {1, 1, 1, 1, 1, 1}) {
    k.push_back(kg);
    active.push_back(act);
  }
  void write(int64_t lb = 0) {
    const int32_t ng = static_cast<int32_t>(k.size());
    id.assign(6 * ng, 0);
    int32_t n = 0;
    for (int32_t g = 0; g < ng; ++g)
      for (int c = 0; c < 6; ++c)
        if (active[g][c]) id[6 * g + c] = ++n;
    sys = EqSystem(n);
    for (int32_t g = 0; g < ng; ++g)
      for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
          if (id[6 * g + a] && id[6 * g + b]) sys.k(id[6 * g + a], id[6 * g + b]) = k[g][6 * b + a];
    sys.write_blocks(lb);
    std::vector<int32_t> order(ng);
    for (int32_t g = 1; g <= ng; ++g) order[g - 1] = g;
    cfx::write_grid_files(order, id);
  }
  double at(int32_t g, int a, int b) const {
    const auto K = sys.read_blocks();
    return K[static_cast<size_t>(id[6 * (g - 1) + b - 1] - 1) * sys.n + id[6 * (g - 1) + a - 1] - 1];
  }
};

std::array<double, 36> diag6(const std::array<double, 6>& d) {
  std::array<double, 36> k{};
  for (int c = 0; c < 6; ++c) k[7 * c] = d[c];
  return k;
}

// R diag(l) R' in the rotations of a 6 x 6 block whose translations are
// the identity; R turns by 45 degrees about z, then 30 about x.
std::array<double, 36> rotated(const std::array<double, 3>& l) {
  const double a = M_PI / 4, b = M_PI / 6;
  const double rz[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
  const double rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
  double r[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int m = 0; m < 3; ++m) r[i][j] += rx[i][m] * rz[m][j];
  std::array<double, 36> k = diag6({1, 1, 1, 0, 0, 0});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int m = 0; m < 3; ++m) s += r[i][m] * l[m] * r[j][m];
      k[6 * (3 + j) + 3 + i] = s;
    }
  return k;
}

}  // namespace

TEST_F(Fixoto, GridBlocksFixedAsTheirEigenvaluesSay) {
  CTL.EPZERO = 1.0e-7;
  struct Case {
    const char* what;
    std::array<double, 36> k;
    std::array<bool, 6> active;
    int opt;
    // Expected added terms of the grid's 6 x 6 block (upper triangle, by components).
    std::vector<std::array<double, 3>> add;  // (a, b, value); the rest unchanged
    int nrec;
  } cases[] = {
      {"no translational stiffness", diag6({0, 0, 0, 1, 2, 3}), {1, 1, 1, 1, 1, 1}, 3,
       {{1, 1, 1.0}, {2, 2, 1.0}, {3, 3, 1.0}}, 1},
      {"one soft rotation off the axes", rotated({1e-9, 1.0, 2.0}), {1, 1, 1, 1, 1, 1}, 3, {}, 1},
      {"two soft rotations", rotated({1e-12, 1e-10, 1.0}), {1, 1, 1, 1, 1, 1}, 3, {}, 1},
      {"two active translations", diag6({5, 0, 0, 1, 1, 1}), {1, 1, 0, 1, 1, 1}, 3, {{2, 2, 5e-7}}, 1},
      // The missing direction must not pass for a zero eigenvalue.
      {"two stiff active translations", diag6({5, 3, 0, 1, 1, 1}), {1, 1, 0, 1, 1, 1}, 3, {}, 0},
      {"one active stiff translation", diag6({5, 0, 0, 1, 1, 1}), {1, 0, 0, 1, 1, 1}, 3, {}, 0},
      {"one active free translation", diag6({0, 0, 0, 1, 1, 1}), {0, 1, 0, 1, 1, 1}, 3, {{2, 2, 1.0}}, 1},
      {"translations only", diag6({1, 1, 1, 0, 0, 0}), {1, 1, 1, 1, 1, 1}, 1, {}, 0},
      {"rotations only", diag6({0, 0, 0, 1, 1, 1}), {1, 1, 1, 1, 1, 1}, 2, {}, 0},
      {"all of both", diag6({0, 2, 2, 0, 0, 0}), {1, 1, 1, 1, 1, 1}, 3,
       {{1, 1, 2e-7}, {4, 4, 1.0}, {5, 5, 1.0}, {6, 6, 1.0}}, 2},
  };
  for (const Case& c : cases) {
    Grids gr;
    gr.add(c.k, c.active);
    gr.write();
    CTL.FIXOTO = c.opt;
    Console con;
    cfx::fixoto();
    EXPECT_EQ(c.nrec, MOD.NFIXOT) << c.what;
    const auto rec = records();
    EXPECT_EQ(static_cast<size_t>(c.nrec), rec.size()) << c.what;
    std::array<double, 36> want = c.k;
    for (auto [a, b, v] : c.add) want[6 * (static_cast<int>(b) - 1) + static_cast<int>(a) - 1] += v;
    if (std::string(c.what).find("soft rotation") != std::string::npos) {
      // The added stiffness lies along the soft eigen-directions: EPZERO times
      // the middle eigenvalue for one, EPZERO times the largest for two.
      const bool two = std::string(c.what).find("two") != std::string::npos;
      const std::array<double, 36> ks = rotated(two ? std::array<double, 3>{1e-12 + 1e-7, 1e-10 + 1e-7, 1.0}
                                                    : std::array<double, 3>{1e-9 + 1e-7, 1.0, 2.0});
      want = ks;
      ASSERT_EQ(1u, rec.size());
      EXPECT_EQ(2, rec[0].kind);
      EXPECT_NE(0.0, rec[0].kadd[3]) << "off-diagonal terms are added";
    }
    for (int b = 1; b <= 6; ++b)
      for (int a = 1; a <= b; ++a) {
        if (!c.active[a - 1] || !c.active[b - 1]) continue;
        EXPECT_NEAR(want[6 * (b - 1) + a - 1], gr.at(1, a, b), 1e-14) << c.what << " (" << a << ", " << b << ")";
      }
    UCLOSEALL();
  }
}

TEST_F(Fixoto, RecordsCarryTheAddedStiffnessInGridDirections) {
  Grids gr;
  gr.add(diag6({1, 1, 1, 1, 1, 1}));
  gr.add(diag6({0, 4, 0, 1, 1, 1}), {1, 1, 0, 1, 1, 1});
  gr.write();
  CTL.FIXOTO = 3;
  Console con;
  cfx::fixoto();
  const auto rec = records();
  ASSERT_EQ(1u, rec.size());
  EXPECT_EQ(1, rec[0].kind);
  EXPECT_EQ(2, rec[0].grid);
  EXPECT_EQ(7, rec[0].eq[0]);
  EXPECT_EQ(8, rec[0].eq[1]);
  EXPECT_EQ(0, rec[0].eq[2]);
  const double want[9] = {4e-7, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int q = 0; q < 9; ++q) EXPECT_NEAR(want[q], rec[0].kadd[q], 1e-20) << q;
}

TEST_F(Fixoto, InterfaceEquationsAreNeverExamined) {
  Grids gr;
  gr.add(diag6({0, 0, 0, 0, 0, 0}));
  gr.add(diag6({0, 0, 0, 0, 0, 0}));
  gr.write();
  MOD.IEQINT = 7;  // the second grid is the interface
  CTL.FIXOTO = 3;
  Console con;
  cfx::fixoto();
  EXPECT_EQ(2, MOD.NFIXOT);
  for (const FIXREC& r : records()) EXPECT_EQ(1, r.grid);
  EXPECT_EQ(0.0, gr.at(2, 1, 1));
  EXPECT_EQ(1.0, gr.at(1, 1, 1));
}

TEST_F(Fixoto, NegativeFixingValuesAreWrittenButNotListed) {
  REQ.ECHO[5] = 1;
  Grids gr;
  gr.add(diag6({1, 1, 1, -3, -2, -1}));
  gr.write();
  CTL.FIXOTO = 2;
  Listing lst;
  Console con;
  cfx::fixoto();
  const auto rec = records();
  ASSERT_EQ(1u, rec.size());
  EXPECT_NEAR(-2.0 - 1e-7, gr.at(1, 5, 5), 1e-15);
  EXPECT_NEAR(-3.0 - 1e-7, gr.at(1, 4, 4), 1e-15);
  EXPECT_EQ(-1.0, gr.at(1, 6, 6));
  const auto l = lst.lines();
  EXPECT_GE(find_line(l, "FIXOTO - Stiffness eigenvalues and orientations"), 0);
  EXPECT_LT(find_line(l, "Rot"), 0);
}

TEST_F(Fixoto, ListingOfFixedDirectionsWithPageBreaks) {
  REQ.ECHO[5] = 1;
  Grids gr;
  for (int g = 0; g < 20; ++g) gr.add(diag6({0, 0, 0, 1, 1, 1}));
  gr.write();
  CTL.FIXOTO = 1;
  Listing lst;
  Console con;
  cfx::fixoto();
  EXPECT_EQ(20, MOD.NFIXOT);
  const auto l = lst.lines();
  const int h = find_line(l, "FIXOTO - Stiffness eigenvalues and orientations");
  ASSERT_GE(h, 0);
  // Shown lines lack the carriage-control column.
  const std::string zero = "   0.00E+00", one = "   1.00E+00";
  auto row = [&](int label, const char* eig, int dir) {
    std::string r = label ? "  " + fI(label, 8) : std::string(10, ' ');
    r += cat("   Tra   ", eig, zero, one);
    for (int m = 1; m <= 3; ++m) r += m == dir ? one : zero;
    return r;
  };
  const std::vector<std::string> head = {
      std::string(16, ' ') + "FIXOTO - Stiffness eigenvalues and orientations",
      std::string(16, ' ') + std::string(47, '-'),
      "",
      "      Node  Type  Eigv      Stiff     Fixoto       Cos1       Cos2       Cos3",
      "",
      row(1001, "min", 1),
      row(0, "med", 2),
      row(0, "max", 3),
      row(1002, "min", 1),
  };
  for (size_t q = 0; q < head.size(); ++q) EXPECT_EQ(head[q], l.at(h + q)) << q;
  // Columns of the titles: Node 8-11, Type 14-17, Eigv 20-23, Stiff 30-34,
  // Fixoto 40-45, Cos1..3 53-56, 64-67, 75-78 (carriage control in 1).
  const std::string& t = l.at(h + 3);
  const std::pair<const char*, size_t> at[] = {{"Node", 8},  {"Type", 14}, {"Eigv", 20}, {"Stiff", 30},
                                               {"Fixoto", 40}, {"Cos1", 53}, {"Cos2", 64}, {"Cos3", 75}};
  for (auto [word, col] : at) EXPECT_EQ(col - 2, t.find(word)) << word;
  // 46 rows fill the first page; the 47th, the middle row of grid 16,
  // opens the next one under the continuation heading, with its label.
  EXPECT_EQ(row(1016, "min", 1), l.at(h + 5 + 45));
  const int c = find_line(l, "FIXOTO - Stiffness eigenvalues and orientations (continue)");
  ASSERT_GT(c, h);
  EXPECT_EQ(std::string(11, ' ') + "FIXOTO - Stiffness eigenvalues and orientations (continue)", l.at(c));
  EXPECT_EQ(std::string(11, ' ') + std::string(58, '-'), l.at(c + 1));
  EXPECT_EQ("", l.at(c + 2));
  EXPECT_EQ(head[3], l.at(c + 3));
  EXPECT_EQ(row(1016, "med", 2), l.at(c + 5));
  EXPECT_EQ(row(0, "max", 3), l.at(c + 6));
  EXPECT_EQ(row(0, "max", 3), l.at(c + 5 + 13));  // the 60th and last
  EXPECT_EQ(1, static_cast<int>(std::count(l.begin(), l.end(), l.at(c))));
}

TEST_F(Fixoto, ARunWithFixedDirectionsSaysSo) {
  for (bool singular : {false, true}) {
    Grids gr;
    gr.add(diag6({1, 1, 1, 1, 1, singular ? 0.0 : 1.0}));
    gr.add(diag6({1, 1, 1, 1, singular ? 0.0 : 1.0, 1}));
    gr.write();
    CTL.FIXOTO = 3;
    Listing lst;
    Console con;
    cfx::fixoto();
    const auto l = lst.lines();
    const std::string warn = " WARNING : FIXOTO fixed       2 singular stiffness directions at       2 grid points;";
    EXPECT_EQ(singular, has_line(l, warn.substr(1))) << singular;
    EXPECT_EQ(singular, has_line(shown(con.text()), warn.substr(1))) << singular;
    EXPECT_EQ(singular, has_line(l, "          there the model is held only by the added stiffness.")) << singular;
    UCLOSEALL();
  }
}

// A flat grillage of beams without in-plane bending stiffness, braced in
// its plane by diagonal rods: no grid has a drilling stiffness.  The fix
// adds stiffness in exactly those directions, and the displacements are
// those of the same frame with the drilling rotations constrained.
TEST_F(Fixoto, DrillingRotationsOfAFlatFrame) {
  const double E = 2e11, G = 8e10, A = 1e-3, Iy = 1e-6, J = 2e-6, a = 1.0;
  auto frame = [&](bool spc6, const std::vector<int32_t>& order) {
    std::vector<std::array<double, 3>> pts;
    for (int iy = 0; iy < 3; ++iy)
      for (int ix = 0; ix < 3; ++ix) pts.push_back({a * ix, a * iy, 0.0});
    Frame f(pts);
    for (int iy = 0; iy < 3; ++iy)
      for (int ix = 0; ix < 3; ++ix) {
        const int32_t g = 1 + ix + 3 * iy;
        if (ix < 2) f.beam(g, g + 1, E, G, A, Iy, 0.0, J, {0, 1, 0});
        if (iy < 2) f.beam(g, g + 3, E, G, A, Iy, 0.0, J, {-1, 0, 0});
        if (ix < 2 && iy < 2) f.rod(g, g + 4, E * A);
        if (ix == 0) f.fix(g, "123456");
        if (spc6) f.fix(g, "6");
      }
    f.load(0, 9, 3, -2000.0);
    f.load(1, 6, 1, 5000.0), f.load(1, 6, 2, -3000.0), f.load(1, 3, 4, 400.0), f.load(1, 5, 3, 1000.0);
    f.order = order;
    return f;
  };
  const std::vector<int32_t> plain = {1, 2, 3, 4, 5, 6, 7, 8, 9}, columns = {7, 4, 1, 8, 5, 2, 9, 6, 3};
  Frame ref = frame(true, plain);
  EqSystem rs = ref.number();
  rs.write_all(0);
  Console con;
  const auto uref = cfx::solve_chain(false);

  CTL.FIXOTO = 3;
  for (const auto& order : {plain, columns})
    for (int64_t lb : {0, 40}) {
      Frame f = frame(false, order);
      EqSystem s = f.number();
      s.write_all(lb);
      f.write_grids();
      const std::string what = "order " + std::to_string(order[0]) + " lb " + std::to_string(lb);
      if (lb > 0) {
        EXPECT_GT(s.plan.nblk, 5) << what;
      }
      // The blocks gain the fixing stiffness on the drilling diagonals and
      // nothing else.
      {
        cfx::addcon(1);
        cfx::fixoto();
        const auto K = s.read_blocks();
        std::vector<double> want = s.K;
        for (const FIXREC& r : records()) {
          const int32_t e = r.eq[2];
          want[static_cast<size_t>(e - 1) * s.n + e - 1] += r.kadd[8];
        }
        for (size_t q = 0; q < want.size(); ++q) EXPECT_NEAR(want[q], K[q], 1e-9) << what << " term " << q;
        s.write_all(lb);
      }
      const auto u = cfx::solve_chain(true);
      // One rotational record per free grid, along the drilling axis only.
      EXPECT_EQ(6, MOD.NFIXOT) << what;
      const auto rec = records();
      ASSERT_EQ(6u, rec.size()) << what;
      for (const FIXREC& r : rec) {
        EXPECT_EQ(2, r.kind) << what;
        EXPECT_NE(1, (r.grid - 1) % 3 + 1) << what << " a supported grid";
        for (int c = 0; c < 3; ++c) EXPECT_EQ(f.id[Frame::dof(r.grid, 4 + c) - 1], r.eq[c]) << what;
        EXPECT_GT(r.kadd[8], 0.0) << what;
        for (int q = 0; q < 8; ++q) EXPECT_LT(std::fabs(r.kadd[q]), 1e-12 * r.kadd[8]) << what << q;
      }
      for (int lc = 0; lc < 2; ++lc) {
        const auto x = f.dofs(u, lc), y = ref.dofs(uref, lc);
        double big = 0.0;
        for (double v : y) big = std::max(big, std::fabs(v));
        for (int32_t d = 1; d <= f.nd(); ++d) EXPECT_NEAR(y[d - 1], x[d - 1], 1e-10 * big) << what << " DOF " << d;
      }
    }
}

// A pin-jointed truss of rods read from a deck: no grid has a rotational
// stiffness, and the rotations of the two free grids are fixed; a rigid
// link carries the load of its end to the truss.  The run ends normally
// and its listing shows what was fixed.
class FixotoDeck : public RunDir {};

TEST_F(FixotoDeck, RotationsOfATrussAreFixedAndListed) {
  const std::string bulk =
      "GRID    1               0.      0.      0.              123456\n"
      "GRID    2               100.    0.      0.              23\n"
      "GRID    3               50.     50.     0.              3\n"
      "GRID    4               150.    0.      0.\n"
      "CROD    1       1       1       2\n"
      "CROD    2       1       2       3\n"
      "CROD    3       1       1       3\n"
      "PROD    1       1       2.\n"
      "MAT1    1       2.1E5           0.3\n"
      "RBE2    5       2       123456  4\n"
      "FORCE   1       3               1000.   0.      -1.     0.\n"
      "FORCE   1       4               500.    1.      0.      0.\n";
  write("TRUSS.DAT", deck("TITLE Pin-jointed truss\nSOLUTION 1\nFIXOTO ROTATION\nECHO FIXOTO ON\n", bulk));
  const RunResult r = run({"TRUSS.DAT"});
  EXPECT_EQ(0, r.status) << r.console;
  const auto con = shown(r.console);
  // Banners (the progress lines write over them on the console).
  EXPECT_NE(std::string::npos, r.console.find("\nADDCON\r")) << r.console;
  EXPECT_NE(std::string::npos, r.console.find("\nREDUCE\r")) << r.console;
  const std::string warn = "WARNING : FIXOTO fixed       6 singular stiffness directions at       2 grid points;";
  EXPECT_TRUE(has_line(con, warn)) << r.console;
  const auto l = shown(read("TRUSS.REZ"));
  EXPECT_TRUE(has_line(l, warn));
  const int h = find_line(l, "FIXOTO - Stiffness eigenvalues and orientations");
  ASSERT_GE(h, 0);
  // Both free grids, in their numbering order, each with its three
  // rotations at 1.0 along the coordinate directions.
  const std::string zero = "   0.00E+00", one = "   1.00E+00", blank(10, ' ');
  for (int label : {2, 3}) {
    const int at = find_line(l, cat("  ", fI(label, 8), "   Rot   min", zero, one), h);
    ASSERT_GT(at, h) << label;
    EXPECT_EQ(cat("  ", fI(label, 8), "   Rot   min", zero, one, one, zero, zero), l.at(at));
    EXPECT_EQ(cat(blank, "   Rot   med", zero, one, zero, one, zero), l.at(at + 1));
    EXPECT_EQ(cat(blank, "   Rot   max", zero, one, zero, zero, one), l.at(at + 2));
  }
}
