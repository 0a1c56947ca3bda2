// SOLID elements end to end: blocks of bricks, wedges and tetrahedra against
// closed forms (uniaxial stress, the patch test on distorted
// parallelepipeds, a slender cantilever), face pressures, orthotropic
// material axes, every location and stress type of the results table, the
// universal-file datasets, and the input check of faulty cards.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

using namespace zektest;
using zek::cat;
using zek::fI;
using V = std::vector<std::string>;

namespace {

std::string num(double v) {
  if (v == 0.0) return "0.";
  char b[32];
  for (int p = 7; p >= 1; --p) {
    std::snprintf(b, sizeof b, "%.*g", p, v);
    std::string s = b;
    if (s.find_first_of(".e") == std::string::npos) s += ".";
    if (s.size() <= 8) return s;
  }
  return "0.";
}
std::string I(int v) { return std::to_string(v); }

using P3 = std::array<double, 3>;

// A block of nx x ny x nz cells with the planes at xs, ys, zs, mapped by the
// affine map p -> M p (M by rows), each cell one hexahedron, two wedges or six
// tetrahedra.  Faces on the plane x = xs.back() (before the map) can carry a
// uniform traction as consistent nodal forces.
struct Block {
  std::vector<double> xs{0, 1}, ys{0, 1}, zs{0, 1};
  std::array<double, 9> M{1, 0, 0, 0, 1, 0, 0, 0, 1};
  int nodes = 8;          // 8, 6 or 4 per element
  bool upside = false;    // hexahedra numbered top face first

  int nx() const { return static_cast<int>(xs.size()) - 1; }
  int ny() const { return static_cast<int>(ys.size()) - 1; }
  int nz() const { return static_cast<int>(zs.size()) - 1; }
  int id(int i, int j, int k) const { return 1 + i + (nx() + 1) * (j + (ny() + 1) * k); }
  P3 ref(int i, int j, int k) const { return {xs[i], ys[j], zs[k]}; }
  P3 map(const P3& p) const {
    return {M[0] * p[0] + M[1] * p[1] + M[2] * p[2], M[3] * p[0] + M[4] * p[1] + M[5] * p[2],
            M[6] * p[0] + M[7] * p[1] + M[8] * p[2]};
  }
  // Grid labels, reference (unmapped) positions by label.
  std::map<int, P3> grids() const {
    std::map<int, P3> g;
    for (int k = 0; k <= nz(); ++k)
      for (int j = 0; j <= ny(); ++j)
        for (int i = 0; i <= nx(); ++i) g[id(i, j, k)] = ref(i, j, k);
    return g;
  }
  // The elements' node labels in card order.
  std::vector<std::vector<int>> elements() const {
    std::vector<std::vector<int>> el;
    const auto g = grids();
    for (int k = 0; k < nz(); ++k)
      for (int j = 0; j < ny(); ++j)
        for (int i = 0; i < nx(); ++i) {
          const int c[8] = {id(i, j, k),         id(i + 1, j, k),         id(i + 1, j + 1, k),
                            id(i, j + 1, k),     id(i, j, k + 1),         id(i + 1, j, k + 1),
                            id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
          if (nodes == 8) {
            if (upside)
              el.push_back({c[4], c[5], c[6], c[7], c[0], c[1], c[2], c[3]});
            else
              el.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
          } else if (nodes == 6) {
            el.push_back({c[0], c[1], c[2], c[4], c[5], c[6]});
            el.push_back({c[0], c[2], c[3], c[4], c[6], c[7]});
          } else {
            for (auto t : {std::array<int, 4>{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 4, 5, 6},
                           {0, 5, 1, 6}}) {
              std::vector<int> e = {c[t[0]], c[t[1]], c[t[2]], c[t[3]]};
              // Node 4 on the positive side of face 1-2-3.
              P3 p[4];
              for (int n = 0; n < 4; ++n) p[n] = map(g.at(e[n]));
              P3 a, b, d;
              for (int x = 0; x < 3; ++x) a[x] = p[1][x] - p[0][x], b[x] = p[2][x] - p[0][x], d[x] = p[3][x] - p[0][x];
              const double v = (a[1] * b[2] - a[2] * b[1]) * d[0] + (a[2] * b[0] - a[0] * b[2]) * d[1] +
                               (a[0] * b[1] - a[1] * b[0]) * d[2];
              if (v < 0) std::swap(e[1], e[2]);
              el.push_back(e);
            }
          }
        }
    return el;
  }
  // Consistent nodal forces of the traction t on the face x = xs.back().
  std::map<int, P3> traction(const P3& t) const {
    static const std::vector<std::vector<int>> hexf = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                       {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    static const std::vector<std::vector<int>> wedf = {{0, 1, 2}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
    static const std::vector<std::vector<int>> tetf = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    const auto& faces = nodes == 8 ? hexf : nodes == 6 ? wedf : tetf;
    const auto g = grids();
    std::map<int, P3> f;
    for (const auto& e : elements())
      for (const auto& fc : faces) {
        bool on = true;
        for (int n : fc) on = on && g.at(e[n])[0] == xs.back();
        if (!on) continue;
        P3 p[4];
        for (size_t n = 0; n < fc.size(); ++n) p[n] = map(g.at(e[fc[n]]));
        P3 a, b;
        const int k = static_cast<int>(fc.size());
        for (int x = 0; x < 3; ++x)
          a[x] = p[k == 3 ? 1 : 2][x] - p[0][x], b[x] = p[k == 3 ? 2 : 3][x] - p[k == 3 ? 0 : 1][x];
        const double c0 = a[1] * b[2] - a[2] * b[1], c1 = a[2] * b[0] - a[0] * b[2], c2 = a[0] * b[1] - a[1] * b[0];
        const double area = 0.5 * std::sqrt(c0 * c0 + c1 * c1 + c2 * c2);
        for (int n : fc)
          for (int x = 0; x < 3; ++x) f[e[n]][x] += t[x] * area / k;
      }
    return f;
  }
};

// Bulk cards of a block: grids (constraint codes by reference position),
// elements of property 1, optional extra cards.
std::string bulk(const Block& b, const std::function<std::string(const P3&)>& ps) {
  std::string d;
  for (const auto& [label, r] : b.grids()) {
    const P3 p = b.map(r);
    d += card({"GRID", I(label), "", num(p[0]), num(p[1]), num(p[2]), "", ps(r)});
  }
  int eid = 0;
  for (const auto& e : b.elements()) {
    std::vector<std::string> f = {"CSOLID", I(++eid), "1"};
    for (int n : e) f.push_back(I(n));
    if (e.size() <= 6) {
      d += card(f);
    } else {
      d += card(std::vector<std::string>(f.begin(), f.begin() + 9));
      d += card({"+", I(e[6]), I(e[7])});
    }
  }
  return d;
}

std::string forces(const std::map<int, P3>& f) {
  std::string d;
  for (const auto& [g, v] : f)
    for (int x = 0; x < 3; ++x)
      if (v[x] != 0.0) d += card({"FORCE", "1", I(g), "", num(v[x]), x == 0 ? "1." : "0.", x == 1 ? "1." : "0.", x == 2 ? "1." : "0."});
  return d;
}

// Rows of a table below the first heading line containing `heading`: the
// numbers of each line whose first number is a label, by label.
std::map<int, std::vector<double>> table(const V& l, const std::string& heading, int skip_words = 1) {
  std::map<int, std::vector<double>> t;
  const int h = find_line(l, heading);
  if (h < 0) return t;
  for (int k = h + 1; k < static_cast<int>(l.size()) && k < h + 2000; ++k) {
    if (l[k].find("TIME LOG") != std::string::npos) break;
    std::istringstream in(l[k]);
    int label;
    if (!(in >> label)) continue;
    for (int s = 1; s < skip_words; ++s) {
      std::string w;
      in >> w;
    }
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    if (!t.count(label)) t[label] = v;
  }
  return t;
}

class Solids : public RunDir {
 protected:
  V solve(const std::string& name, const std::string& d, int want = 0) {
    write(name + ".DAT", d);
    const RunResult r = run({name + ".DAT"});
    EXPECT_EQ(r.status, want) << r.console;
    console = shown(r.console);
    return shown(read(name + ".REZ"));
  }
  std::map<int, std::vector<double>> displacements(const V& l) {
    return table(l, "NODAL TRANSLATIONS - L.case :", 2);
  }
  V console;
};

const std::string HEAD = "SOLUTION 1\nDISPLACE ALL\nFORMAT 1\n";
constexpr double E = 1000.0, NU = 0.3;
const std::string MAT = card({"MAT1", "1", "1000.", "", "0.3"});

// Symmetry planes x = 0, y = 0, z = 0 of a block from the origin.
std::string symmetric(const P3& r) {
  std::string c;
  if (r[0] == 0) c += "1";
  if (r[1] == 0) c += "2";
  if (r[2] == 0) c += "3";
  return c + "456";
}

}  // namespace

TEST_F(Solids, UniaxialStressOfEveryShapeGivesHookesStrains) {
  // A 2 x 3 x 1.5 block pulled by sigma = 10 on x = 2: u = sigma x / E and
  // the lateral -nu sigma y / E, -nu sigma z / E at every grid, exact for
  // any linear element.
  struct Case {
    const char* what;
    int nodes;
    bool upside;
    const char* incop;
  } cases[] = {{"hexahedra", 8, false, "1"}, {"hexahedra without incompatible modes", 8, false, "2"},
               {"hexahedra numbered top first", 8, true, "1"}, {"wedges", 6, false, "1"},
               {"wedges without incompatible modes", 6, false, "2"}, {"tetrahedra", 4, false, "1"}};
  const double sigma = 10.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block b;
    b.xs = {0, 0.8, 2}, b.ys = {0, 3}, b.zs = {0, 0.5, 1.5};
    b.nodes = c.nodes, b.upside = c.upside;
    const std::string d = deck(HEAD + "PARAM SOLID 4 " + c.incop + "\n",
                               bulk(b, symmetric) + card({"PSOLID", "1", "1"}) + MAT + forces(b.traction({sigma, 0, 0})));
    const auto u = displacements(solve("UNI", d));
    ASSERT_EQ(u.size(), b.grids().size());
    for (const auto& [g, r] : b.grids()) {
      SCOPED_TRACE(g);
      ASSERT_EQ(u.at(g).size(), 3u);
      EXPECT_NEAR(u.at(g)[0], sigma * r[0] / E, 1e-6);
      EXPECT_NEAR(u.at(g)[1], -NU * sigma * r[1] / E, 1e-6);
      EXPECT_NEAR(u.at(g)[2], -NU * sigma * r[2] / E, 1e-6);
    }
  }
}

namespace {

// The linear field u = A p + c of the patch test, and its stresses.
// Values of order one, so that 8-column fields carry seven digits of them.
constexpr double PA[9] = {1.0, 0.2, -0.3, -0.15, -0.4, 0.5, 0.25, 0.35, 0.6};
constexpr double PC[3] = {3.0, 5.0, 4.0};
P3 patch_u(const P3& p) {
  P3 u;
  for (int i = 0; i < 3; ++i) u[i] = PC[i] + PA[3 * i] * p[0] + PA[3 * i + 1] * p[1] + PA[3 * i + 2] * p[2];
  return u;
}
// Sigx, Sigy, Sigz, Taxy, Tayz, Tazx of the field (basic axes).
std::array<double, 6> patch_sigma() {
  const double lam = E * NU / ((1 + NU) * (1 - 2 * NU)), mu = E / (2 * (1 + NU));
  const double tr = PA[0] + PA[4] + PA[8];
  return {lam * tr + 2 * mu * PA[0], lam * tr + 2 * mu * PA[4], lam * tr + 2 * mu * PA[8],
          mu * (PA[1] + PA[3]),      mu * (PA[5] + PA[7]),      mu * (PA[6] + PA[2])};
}

}  // namespace

TEST_F(Solids, PatchTestOnDistortedParallelepipedsIsExactWithAndWithoutIncompatibleModes) {
  // 3 x 3 x 3 cells of unequal spacing, sheared in all three planes: every
  // cell a different parallelepiped.  The boundary grids take the linear
  // field; the eight inner grids and every stress point must follow it.
  Block b;
  b.xs = {0, 0.3, 0.75, 1}, b.ys = {0, 0.45, 0.6, 1.2}, b.zs = {0, 0.2, 0.7, 0.9};
  b.M = {1, 0.3, 0.2, 0.1, 1, 0.25, -0.15, 0.2, 1};
  auto inner = [&b](const P3& r) {
    auto in = [](double v, const std::vector<double>& s) { return v != s.front() && v != s.back(); };
    return in(r[0], b.xs) && in(r[1], b.ys) && in(r[2], b.zs);
  };
  std::string spc;
  for (const auto& [g, r] : b.grids()) {
    if (inner(r)) continue;
    const P3 u = patch_u(b.map(r));
    spc += card({"SPC", "1", I(g), "1", num(u[0]), I(g), "2", num(u[1])});
    spc += card({"SPC", "1", I(g), "3", num(u[2])});
  }
  const auto sig = patch_sigma();
  double tol = 0.0;
  for (double x : sig) tol = std::max(tol, 1e-4 * std::abs(x));
  for (const char* incop : {"1", "2"}) {
    for (const char* loc : {"3", "4"}) {
      SCOPED_TRACE(cat("INCOP ", incop, " location ", loc));
      const std::string d = deck(HEAD + "SPC 1\nSTRESS SOLID ALL\nPARAM SOLID 1 " + loc + "\nPARAM SOLID 2 5\n" +
                                     "PARAM SOLID 4 " + incop + "\n",
                                 bulk(b, [](const P3&) { return std::string("456"); }) + card({"PSOLID", "1", "1"}) +
                                     MAT + spc);
      const V l = solve("PATCH", d);
      const auto u = displacements(l);
      for (const auto& [g, r] : b.grids()) {
        if (!inner(r)) continue;
        SCOPED_TRACE(g);
        const P3 want = patch_u(b.map(r));
        ASSERT_EQ(u.at(g).size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(u.at(g)[i], want[i], 2e-5);
      }
      // Every point row (first lines: Sig, VMis; second lines: Tau) of
      // every element holds the field's stresses.
      const int h = find_line(l, "SOLID ELEMENTS - L.case :");
      ASSERT_GE(h, 0);
      int rows = 0;
      for (int k = h + 6; k + 1 < static_cast<int>(l.size()) && l[k].find("Page :") == std::string::npos; ++k) {
        if (l[k].size() < 30 || l[k].find("SOLID") != std::string::npos || l[k].find("Elem") != std::string::npos)
          continue;
        std::istringstream a(l[k].substr(25)), t(l[k + 1]);
        double v[4], w[3];
        if (!(a >> v[0] >> v[1] >> v[2] >> v[3]) || !(t >> w[0] >> w[1] >> w[2])) continue;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], sig[i], tol) << l[k];
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], sig[3 + i], tol) << l[k + 1];
        ++rows, ++k;
      }
      // 27 elements, 7 points each or 8 corners each, on whatever pages.
      EXPECT_GT(rows, 0);
    }
  }
}

TEST_F(Solids, SlenderCantileverWithIncompatibleModesFollowsBeamTheory) {
  // L = 20, b = 1, h = 1 in 20 x 1 x 2 bricks, clamped at x = 0, tip load
  // P = 1 in z spread over the end face: PL^3 / 3EI + PL / (k G A) with
  // k = 10(1+nu)/(12+11nu), within 2 %.  The plain trilinear brick locks in
  // bending.
  Block b;
  b.xs.clear();
  for (int i = 0; i <= 20; ++i) b.xs.push_back(i);
  b.ys = {0, 1};
  b.zs = {-0.5, 0, 0.5};
  const double L = 20, Iy = 1.0 / 12, G = E / (2 * (1 + NU)), kap = 10 * (1 + NU) / (12 + 11 * NU);
  const double beam = L * L * L / (3 * E * Iy) + L / (kap * G * 1.0);
  auto clamp = [](const P3& r) { return std::string(r[0] == 0 ? "123456" : "456"); };
  double tip[2] = {};
  for (int m = 0; m < 2; ++m) {
    const std::string d = deck(HEAD + "PARAM SOLID 4 " + (m == 0 ? "1" : "2") + "\n",
                               bulk(b, clamp) + card({"PSOLID", "1", "1"}) + MAT + forces(b.traction({0, 0, 1.0})));
    const auto u = displacements(solve("CANT", d));
    double w = 0;
    int n = 0;
    for (const auto& [g, r] : b.grids())
      if (r[0] == L) w += u.at(g)[2], ++n;
    tip[m] = w / n;
  }
  EXPECT_NEAR(tip[0], beam, 0.02 * beam);
  // The plain bricks lock: about 70 % of it.
  EXPECT_LT(tip[1], 0.8 * beam);
}

namespace {

// The resultant (Rx, Ry, Rz) of the "TOTAL LOAD VALUES" of case 1.
P3 resultant(const V& l) {
  P3 r{};
  const int h = find_line(l, "TOTAL LOAD VALUES");
  if (h < 0) return {1e30, 1e30, 1e30};
  for (int k = 0; k < 3; ++k) {
    const std::string& s = l[h + 2 + k];
    r[k] = std::stod(s.substr(s.find('=') + 1));
  }
  return r;
}

}  // namespace

TEST_F(Solids, FacePressurePushesEachFaceOfEveryShapeInward) {
  // Unit shapes with a pressure p = 10 on one face: the load resultant is
  // p times the face area along the inward normal.  Faces of the card's
  // node order: a hexahedron or a wedge numbered top first loads the face
  // of its first card nodes (the top one) for face 1.
  const double p = 10;
  struct Case {
    int nodes;
    bool upside;
    int face;
    P3 want;
  } cases[] = {
      {8, false, 1, {0, 0, p}},      {8, false, 2, {0, 0, -p}},     {8, false, 3, {0, p, 0}},
      {8, false, 4, {-p, 0, 0}},     {8, false, 5, {0, -p, 0}},     {8, false, 6, {p, 0, 0}},
      {8, true, 1, {0, 0, -p}},      {8, true, 2, {0, 0, p}},       {6, false, 1, {0, 0, p / 2}},
      {6, false, 2, {0, 0, -p / 2}}, {6, false, 3, {0, p, 0}},      {6, false, 4, {-p, -p, 0}},
      {6, false, 5, {p, 0, 0}},      {6, true, 1, {0, 0, -p / 2}},  {6, true, 2, {0, 0, p / 2}},
      {6, true, 3, {0, p, 0}},       {4, false, 1, {0, 0, p / 2}},  {4, false, 2, {0, p / 2, 0}},
      {4, false, 3, {-p / 2, -p / 2, -p / 2}}, {4, false, 4, {p / 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cat(I(c.nodes), c.upside ? " nodes upside down, face " : " nodes, face ", I(c.face)));
    std::string grids, el = c.nodes == 8 ? card({"CSOLID", "1", "1", "1", "2", "3", "4", "5", "6"}) + card({"+", "7", "8"})
                                          : c.nodes == 6 ? (c.upside ? card({"CSOLID", "1", "1", "5", "6", "7", "1", "2", "3"})
                                                                     : card({"CSOLID", "1", "1", "1", "2", "3", "5", "6", "7"}))
                                                         : card({"CSOLID", "1", "1", "1", "2", "3", "5"});
    const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    // Hexahedron: 1 2 4 3 below, 5 6 8 7 above, in card order 1..8.
    const int hexo[8] = {1, 2, 4, 3, 5, 6, 8, 7};
    for (int g = 1; g <= 8; ++g)
      grids += card({"GRID", I(g), "", num(xyz[g - 1][0]), num(xyz[g - 1][1]), num(xyz[g - 1][2]), "", "456"});
    if (c.nodes == 8) {
      int o[8];
      for (int k = 0; k < 8; ++k) o[k] = c.upside ? hexo[(k + 4) % 8] : hexo[k];
      el = card({"CSOLID", "1", "1", I(o[0]), I(o[1]), I(o[2]), I(o[3]), I(o[4]), I(o[5])}) + card({"+", I(o[6]), I(o[7])});
    }
    const std::string d = deck("SOLUTION 0\nECHO LOADS ON\nFORMAT 1\n",
                               grids + el + card({"PSOLID", "1", "1", "", "5", I(c.face)}) + MAT +
                                   card({"QPRESS", "1", "5", "", "10."}));
    // An input check lists the loads.
    const P3 r = resultant(solve("FACE", d));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[k], c.want[k], 1e-3) << k;
  }
}

TEST_F(Solids, FacePressureOnACubeGivesAQuarterToEachGridAndTheSideOfTheReferenceGrid) {
  // Unit cube on symmetry planes, p = 10 on face 4 (x = 1): only p/4 at each
  // of its grids keeps the face plane, u = -p/E at all four; a reference
  // grid inside the solid reverses the load; gradients without a reference
  // grid are ignored with a warning.
  Block b;
  const double p = 10;
  struct Case {
    const char* what;
    std::vector<std::string> qpress;
    double u;
    bool warned;
  } cases[] = {{"pressure from outside", {"QPRESS", "1", "5", "", "10."}, -p / E, false},
               {"reference grid 1 inside", {"QPRESS", "1", "5", "1", "10."}, p / E, false},
               {"gradient without reference grid", {"QPRESS", "1", "5", "", "10.", "3."}, -p / E, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string d = deck(HEAD, bulk(b, symmetric) + card({"PSOLID", "1", "1", "", "5", "4"}) + MAT + card(c.qpress));
    // Dropped gradients leave a load other than the card's: not a clean run.
    const V l = solve("QUARTER", d, c.warned ? zek::EXIT_REJECTED : zek::EXIT_NORMAL);
    const auto u = displacements(l);
    for (const auto& [g, r] : b.grids())
      if (r[0] == 1) {
        EXPECT_NEAR(u.at(g)[0], c.u, 1e-7) << g;
      }
    const std::string warn = "WARNING : QPRESS card :       5 has pressure gradients without a reference grid - gradients ignored";
    EXPECT_EQ(has_line(l, warn), c.warned);
    EXPECT_EQ(has_line(console, warn), c.warned);
  }
}

namespace {

// The point rows of the SOLID table of case 1: per row the four values of
// its first line and, for stress types 5 and 6, the three of its second.
struct PointRow {
  std::string head;  // the text before the values
  std::vector<double> v, w;
  bool paged = false;  // the first row after a continuation heading
};
std::vector<PointRow> solid_rows(const V& l, bool two) {
  std::vector<PointRow> rows;
  bool paged = false;
  const int h = find_line(l, "SOLID ELEMENTS - L.case :");
  if (h < 0) return rows;
  auto text = [&l](int k) {
    // The last line of a page carries the page number.
    const size_t p = l[k].find("Page :");
    return p == std::string::npos ? l[k] : l[k].substr(0, p);
  };
  for (int k = h + 6; k < static_cast<int>(l.size()); ++k) {
    const std::string s = text(k);
    if (s.find("TIME LOG") != std::string::npos) break;
    if (s.find("(continue)") != std::string::npos) paged = true;
    if (s.size() < 26 || s.find("SOLID") != std::string::npos || s.find("Elem") != std::string::npos) continue;
    PointRow r;
    r.head = s.substr(0, 25);
    std::istringstream a(s.substr(25));
    double x;
    while (a >> x) r.v.push_back(x);
    if (r.v.size() != 4) continue;
    r.paged = paged;
    paged = false;
    if (two && k + 1 < static_cast<int>(l.size())) {
      std::istringstream b(text(++k));
      while (b >> x) r.w.push_back(x);
    }
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

TEST_F(Solids, EveryLocationAndStressTypeOfTheUniaxialCubeShowsSigmaAndVonMises) {
  // A unit cell under sigma_x = p = 10 as hexahedron, wedges and
  // tetrahedra: each listed point of every location option and stress type
  // shows its columns of the uniaxial state (principal p, 0, 0; shears 0,
  // p/2, p/2; von Mises p), with the point labels of the shape.
  const double p = 10;
  const std::array<double, 4> cols[7][2] = {
      {},
      {{p, 0, 0, p}, {}},
      {{0, 0, 0, p}, {}},
      {{p, 0, 0, p}, {}},
      {{0, p / 2, p / 2, p}, {}},
      {{p, 0, 0, p}, {0, 0, 0, 0}},
      {{p, 0, 0, p}, {0, p / 2, p / 2, 0}},
  };
  struct Shape {
    int nodes, nel, faces;
    std::vector<std::string> labels;  // location labels of option 3
  } shapes[] = {{8, 1, 6, {"Cen", "Z-p", "Z+p", "Y-p", "X+p", "Y+p", "X-p"}},
                {6, 2, 5, {"Cen", "Z-p", "Z+p", "Y-p", "X+p", "X-p"}},
                {4, 6, 4, {"Cen", "Z-p", "Y-p", "X+p", "X-p"}}};
  for (const Shape& sh : shapes)
    for (int loc = 1; loc <= 4; ++loc)
      for (int st = 1; st <= 6; ++st) {
        SCOPED_TRACE(cat(I(sh.nodes), " nodes, location ", I(loc), ", stress type ", I(st)));
        Block b;
        b.nodes = sh.nodes;
        const std::string d = deck(HEAD + "STRESS SOLID ALL\nPARAM SOLID 1 " + I(loc) + "\nPARAM SOLID 2 " + I(st) + "\n",
                                   bulk(b, symmetric) + card({"PSOLID", "1", "1"}) + MAT + forces(b.traction({p, 0, 0})));
        const V l = solve("TABLE", d);
        const bool two = st >= 5;
        const auto rows = solid_rows(l, two);
        const int per = loc == 1 ? 1 : loc == 2 ? sh.faces : loc == 3 ? sh.faces + 1 : sh.nodes;
        ASSERT_EQ(static_cast<int>(rows.size()), sh.nel * per);
        for (size_t k = 0; k < rows.size(); ++k) {
          const PointRow& r = rows[k];
          SCOPED_TRACE(r.head);
          for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.v[i], cols[st][0][i], 1e-3);
          if (two) {
            ASSERT_EQ(r.w.size(), 3u);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.w[i], cols[st][1][i], 1e-3);
          }
          // The first point of an element, and the first after a page
          // break, carry the element number, shape and system.
          const bool first = k % per == 0 || r.paged;
          const std::string shape = sh.nodes == 8 ? "Hixb" : sh.nodes == 6 ? "Pixb" : "Tixb";
          EXPECT_EQ(r.head.find(shape) != std::string::npos, first);
          if (loc == 2 || loc == 3) {
            const std::string& want = sh.labels[(k % per) + (loc == 2 ? 1 : 0)];
            EXPECT_NE(r.head.find(want), std::string::npos) << want;
          }
        }
      }
}

TEST_F(Solids, UniversalFileCarriesCornerStressesVonMisesAndStrainEnergyDensity) {
  // The uniaxial hexahedron: dataset 57 "SOLID VON-MISES" p at each corner,
  // "SOLID STRESSES" (xx, xy, yy, xz, yz, zz) p first, dataset 56 the
  // strain-energy density p^2 / 2E.
  const double p = 10;
  Block b;
  const std::string d = deck(HEAD + "UNIVERSA VONMIS ON\nUNIVERSA STRESS ON\nUNIVERSA ENERGY ON\n",
                             bulk(b, symmetric) + card({"PSOLID", "1", "1"}) + MAT + forces(b.traction({p, 0, 0})));
  solve("UF", d);
  std::string text;
  for (const std::string& f : files())
    if (f.rfind("ZEK.UF", 0) == 0) text += read(f);
  const V l = crlf_lines(text);
  auto values = [&l](const std::string& title) {
    std::vector<double> v;
    const int h = find_line(l, "ZEK_7.2 : " + title);
    if (h < 0) return v;
    for (int k = h + 8; k < static_cast<int>(l.size()) && l[k] != "    -1"; ++k) {
      if (l[k].find('E') == std::string::npos) continue;  // the integer lines
      std::istringstream in(l[k]);
      double x;
      while (in >> x) v.push_back(x);
    }
    return v;
  };
  const auto vm = values("SOLID VON-MISES"), st = values("SOLID STRESSES"), ed = values("SOLID STRAIN ENERGY DENSITY");
  ASSERT_EQ(vm.size(), 48u);
  ASSERT_EQ(st.size(), 48u);
  for (int n = 0; n < 8; ++n)
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(vm[6 * n + i], i == 0 ? p : 0.0, 1e-4) << n;
      EXPECT_NEAR(st[6 * n + i], i == 0 ? p : 0.0, 1e-4) << n;
    }
  ASSERT_EQ(ed.size(), 1u);
  EXPECT_NEAR(ed[0], p * p / (2 * E), 1e-7);
  const int h = find_line(l, "ZEK_7.2 : SOLID STRAIN ENERGY DENSITY");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 5], cat(fI(1, 10), fI(1, 10), fI(1, 10), fI(13, 10), fI(2, 10), fI(1, 10)));
  EXPECT_EQ(l[h + 8], cat(fI(1, 10), fI(1, 10)));
}

TEST_F(Solids, OrthotropicMaterialAxesOfACoordinateSystemAndTheResultSystems) {
  // MAT3 E1 100, E2 1000, E3 500 (no Poisson coupling); system 7 turns the
  // material axis 1 onto basic y and axis 2 onto -x.  Pulled along x by
  // sigma = 10 the cube stretches by sigma / E2; without a system the
  // material axes are the element axes and it stretches by sigma / E1.
  // The result systems: material (cxm: the stress is sigma_22), basic (cxb)
  // and element axes (cxl).
  const double p = 10;
  struct Case {
    const char* cid;
    const char* sysopt;
    double u;
    const char* code;
    double sig[3];
  } cases[] = {{"7", "1", p / 1000, "Hcxm", {0, p, 0}},  {"7", "3", p / 1000, "Hcxb", {p, 0, 0}},
               {"7", "5", p / 1000, "Hcxl", {p, 0, 0}},  {"", "1", p / 100, "Hcxm", {p, 0, 0}},
               {"", "4", p / 100, "Hcxb", {p, 0, 0}}};
  const std::string mat = card({"MAT3", "1", "100.", "1000.", "500.", "0.", "0.", "0.", "0."}) +
                          card({"+", "0.", "50.", "50.", "50."});
  const std::string cord = card({"CORD2R", "7", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "0.", "1.", "0."});
  for (const Case& c : cases)
    for (const char* incop : {"1", "2"}) {
      SCOPED_TRACE(cat("CID ", c.cid, " option ", c.sysopt, " INCOP ", incop));
      Block b;
      const std::string d =
          deck(HEAD + "STRESS SOLID ALL\nPARAM SOLID 3 " + c.sysopt + "\nPARAM SOLID 4 " + incop + "\n",
               bulk(b, symmetric) + card({"PSOLID", "1", "1", c.cid}) + mat + cord + forces(b.traction({p, 0, 0})));
      const V l = solve("ORTHO", d);
      const auto u = displacements(l);
      for (const auto& [g, r] : b.grids())
        if (r[0] == 1) {
        EXPECT_NEAR(u.at(g)[0], c.u, 1e-7) << g;
      }
      const auto rows = solid_rows(l, false);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_NE(rows[0].head.find(c.code), std::string::npos) << rows[0].head;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(rows[0].v[i], c.sig[i], 1e-3) << i;
      // Orthotropic bricks with incompatible modes are flagged.
      const std::string warn = "WARRNING : Ortotropic material and INCOP=1 - Possible large numerical error.";
      EXPECT_EQ(has_line(l, warn), incop[0] == '1');
      EXPECT_EQ(has_line(console, warn), incop[0] == '1');
    }
}

TEST_F(Solids, InputCheckReportsEveryFaultyCardAndGoesOn) {
  // One fault per deck in an input check (SOL 0): the message in the
  // listing and on the console, the run goes on to its end and fails.
  const std::string cube = card({"CSOLID", "1", "1", "1", "2", "3", "4", "5", "6"}) + card({"+", "7", "8"});
  std::string grids;
  const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int g = 1; g <= 8; ++g)
    grids += card({"GRID", I(g), "", num(xyz[g - 1][0]), num(xyz[g - 1][1]), num(xyz[g - 1][2]), "", "456"});
  const std::string ortho = card({"MAT3", "1", "100.", "1000.", "500."}) + card({"+", "0.", "50.", "50.", "50."});
  struct Case {
    const char* what;
    std::string bulk;
    std::string message;
  } cases[] = {
      {"five nodes", card({"CSOLID", "1", "1", "1", "2", "3", "4", "5"}) + card({"PSOLID", "1", "1"}) + MAT,
       "ERROR : SOLID element No :       1 containts unregular number of nodes NCV :       5"},
      {"unknown property", cube + card({"PSOLID", "2", "1"}) + MAT,
       "ERROR : SOLID element No :       1 containts unknown PSOLID card No :       1"},
      {"unknown material", cube + card({"PSOLID", "1", "9"}) + MAT,
       "ERROR : SOLID element No :       1 containts unknown MAT1 or MAT3 card No :       9"},
      {"membrane material", cube + card({"PSOLID", "1", "2"}) + card({"MAT2", "2", "1000.", "1000.", "0.3", "400."}),
       "ERROR : SOLID element No :       1 containts unregular MAT2 card No :       2"},
      {"unknown grid", card({"CSOLID", "1", "1", "1", "2", "3", "4", "5", "6"}) + card({"+", "7", "99"}) +
                           card({"PSOLID", "1", "1"}) + MAT,
       "ERROR : SOLID element No :       1 containts unknown nodal point No :      99"},
      {"unknown material system", cube + card({"PSOLID", "1", "1", "7"}) + ortho,
       "ERROR : SOLID element No :       1 containts unknown coordinate system No :       7"},
      {"face the shape has not", cube + card({"PSOLID", "1", "1", "", "5", "7"}) + MAT + card({"QPRESS", "1", "5", "", "10."}),
       "ERROR : SOLID element No :       1 containts unknown face No :       7"},
      {"tetrahedron turned inside out", card({"CSOLID", "1", "1", "1", "4", "2", "5"}) + card({"PSOLID", "1", "1"}) + MAT,
       "ERROR : Element No :       1  has Jacobian DET = -1.000E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const V l = solve("CHECK", deck("SOLUTION 0\n", grids + c.bulk), 1);
    EXPECT_TRUE(has_line(l, c.message));
    EXPECT_TRUE(has_line(console, c.message));
    EXPECT_GE(find_line(l, "TIME LOG"), 0);
  }
}

TEST_F(Solids, SlenderCantileverVibratesAtItsBeamFrequency) {
  // The cantilever of bricks with incompatible modes and unit density in
  // SOL 2: f1 = 1.8751^2 / (2 pi) sqrt(EI / (rho A L^4)), the lowest two
  // modes (bending in z and in y, b = h) within 2 %.
  Block b;
  b.xs.clear();
  for (int i = 0; i <= 20; ++i) b.xs.push_back(i);
  b.ys = {-0.5, 0.5};
  b.zs = {-0.5, 0, 0.5};
  const double L = 20, f1 = 1.8751 * 1.8751 / (2 * M_PI) * std::sqrt(E / 12.0 / (L * L * L * L));
  auto clamp = [](const P3& r) { return std::string(r[0] == 0 ? "123456" : "456"); };
  const std::string d = deck("SOLUTION 2\nMODES 3\n", bulk(b, clamp) + card({"PSOLID", "1", "1"}) +
                                                          card({"MAT1", "1", "1000.", "", "0.3", "1."}));
  const V l = solve("MODES", d);
  const int k = find_line(l, "MODE      FREQUENCY     MODAL MASS");
  ASSERT_GE(k, 0);
  for (int m = 1; m <= 2; ++m) {
    std::istringstream in(l[k + 1 + m]);
    int mode = 0;
    double f = 0;
    ASSERT_TRUE(in >> mode >> f);
    EXPECT_EQ(mode, m);
    EXPECT_NEAR(f, f1, 0.02 * f1);
  }
}

TEST_F(Solids, ListingAndUniversalFileTablesKeepTheirLayout) {
  // One wedge pair: the header page with its options, the property echo,
  // the element table (a wedge row on two lines), datasets 731 and 71, and
  // the heading, columns and rows of the results table (stress type 1,
  // centre).
  Block b;
  b.nodes = 6;
  const std::string d = deck(HEAD + "ECHO ELEM ON\nECHO PROP ON\nUNIVERSA GEOM ON\nSTRESS SOLID ALL\n",
                             bulk(b, symmetric) + card({"PSOLID", "1", "1", "", "", "", "0.5"}) + MAT +
                                 forces(b.traction({10, 0, 0})));
  const V l = solve("LAYOUT", d);
  auto at = [&l](const std::string& s) {
    const int k = find_line(l, s);
    EXPECT_GE(k, 0) << s;
    return k;
  };
  const std::string x17(17, ' ');
  int k = at("S O L I D    E L E M E N T S");
  ASSERT_GE(k, 0);
  EXPECT_EQ(l[k], x17 + "S O L I D    E L E M E N T S");
  EXPECT_EQ(l[k + 1], x17 + std::string(28, '-'));
  EXPECT_EQ(l[k + 3], x17 + "Number of elements               =       2");
  EXPECT_EQ(l[k + 5], x17 + "Number of property cards         =       1");
  EXPECT_EQ(l[k + 7], x17 + "Stress location option           =       1");
  EXPECT_EQ(l[k + 8], x17 + "=1 center                         ");
  EXPECT_EQ(l[k + 13], x17 + "Stress type option               =       1");
  k = at("Incopatible modes");
  EXPECT_EQ(l[k], x17 + "Incopatible modes                =       1");
  EXPECT_EQ(l[k + 2], x17 + "=2 no                             ");
  k = at("PSOLID No :");
  EXPECT_EQ(l[k], x17 + "PSOLID No :       1");
  EXPECT_EQ(l[k + 1], x17 + std::string(19, '-'));
  EXPECT_EQ(l[k + 3], x17 + "MID                =        1");
  EXPECT_EQ(l[k + 7], x17 + "Critical level     =  5.0000E-01");
  k = at("SOLID ELEMENTS");
  EXPECT_EQ(l[k], std::string(33, ' ') + "SOLID ELEMENTS");
  EXPECT_EQ(l[k + 3], cat(std::string(14, ' '), "Elem     Pid     Mid    G1/G5   G2/G6   G3/G7   G4/G8"));
  EXPECT_EQ(l[k + 5], cat(std::string(10, ' '), fI(1, 8), fI(1, 8), fI(1, 8), " ", fI(1, 8), fI(2, 8), fI(4, 8), fI(5, 8)));
  EXPECT_EQ(l[k + 6], cat(std::string(35, ' '), fI(6, 8), fI(8, 8)));
  k = at("SOLID ELEMENTS - L.case :");
  EXPECT_EQ(l[k], std::string(23, ' ') + "SOLID ELEMENTS - L.case :       1");
  EXPECT_EQ(l[k + 1], std::string(23, ' ') + std::string(33, '-'));
  EXPECT_EQ(l[k + 4], "     Elem   Type    Loc           Sigx         Sigy         Sigz         VMis");
  // Fields: 2X I8 3X A1 A3 4X A3 2X 4(1PE13.4) 1X A1; the zero stresses
  // carry rounding.
  ASSERT_EQ(l[k + 6].size(), 79u);
  EXPECT_EQ(l[k + 6].substr(0, 38), "        1   Pixb    Cen     1.0000E+01");
  EXPECT_EQ(l[k + 6].substr(64), "   1.0000E+01  ");

  std::string text;
  for (const std::string& f : files())
    if (f.rfind("ZEK.UF", 0) == 0) text += read(f);
  const V u = crlf_lines(text);
  k = find_line(u, "SOLID PHYSICAL PROPERTY TABLE :       1");
  ASSERT_GE(k, 1);
  EXPECT_EQ(u[k - 1], cat(fI(1, 10), fI(110, 10), fI(7, 10)));
  EXPECT_EQ(u[k + 1], "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.20000E+01  0.20000E+01");
  k = find_line(u, cat(fI(1, 10), fI(16, 10), fI(112, 10), fI(1, 10), fI(1, 10), fI(10, 10), fI(6, 10)));
  ASSERT_GE(k, 0);
  EXPECT_EQ(u[k + 1], cat(fI(1, 10), fI(2, 10), fI(4, 10), fI(5, 10), fI(6, 10), fI(8, 10)));
}

TEST_F(Solids, HeatedBlockExpandsFreelyWithoutStress) {
  // Every grid 100 above the reference temperature, alpha 1E-5, on
  // symmetry planes only: u = alpha dT x in every direction and no stress
  // at any corner, for each shape.
  for (int nodes : {8, 6, 4}) {
    SCOPED_TRACE(nodes);
    Block b;
    b.xs = {0, 2}, b.ys = {0, 1}, b.zs = {0, 0.5, 1.5};
    b.nodes = nodes;
    std::string temps;
    std::vector<std::string> f = {"TEMP", "1"};
    for (const auto& [g, r] : b.grids()) {
      f.push_back(I(g)), f.push_back("120.");
      if (f.size() == 8) temps += card(f), f = {"TEMP", "1"};
    }
    if (f.size() > 2) temps += card(f);
    const std::string d = deck(HEAD + "STRESS SOLID ALL\nPARAM SOLID 1 4\n",
                               bulk(b, symmetric) + card({"PSOLID", "1", "1"}) +
                                   card({"MAT1", "1", "1000.", "", "0.3", "", "1.E-5", "20."}) + temps);
    const V l = solve("HEAT", d);
    const auto u = displacements(l);
    for (const auto& [g, r] : b.grids())
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(u.at(g)[i], 1e-3 * r[i], 1e-9) << g;
    const auto rows = solid_rows(l, false);
    EXPECT_EQ(rows.size(), b.elements().size() * nodes);
    for (const PointRow& r : rows)
      for (double v : r.v) EXPECT_NEAR(v, 0.0, 1e-9) << r.head;
  }
}

TEST_F(Solids, GridInATurnedDisplacementSystemMovesTheSame) {
  // The uniaxial unit cube with the free corner grid 8 in system 7 (x' =
  // basic y, y' = -basic x): its translations print in that system, the
  // solution is the same.
  const double p = 10;
  for (int nodes : {8, 6, 4}) {
    SCOPED_TRACE(nodes);
    Block b;
    b.nodes = nodes;
    std::string d = deck(HEAD, bulk(b, symmetric) + card({"PSOLID", "1", "1"}) + MAT + forces(b.traction({p, 0, 0})) +
                                   card({"CORD2R", "7", "", "0.", "0.", "0.", "0.", "0.", "1."}) +
                                   card({"+", "0.", "1.", "0."}));
    const std::string from = card({"GRID", "8", "", "1.", "1.", "1.", "", "456"});
    const size_t at = d.find(from);
    ASSERT_NE(at, std::string::npos);
    d.replace(at, from.size(), card({"GRID", "8", "", "1.", "1.", "1.", "7", "456"}));
    const auto u = displacements(solve("TURNED", d));
    const double ux = p / E, uy = -NU * p / E, uz = -NU * p / E;
    ASSERT_EQ(u.at(8).size(), 3u);
    EXPECT_NEAR(u.at(8)[0], uy, 1e-9);
    EXPECT_NEAR(u.at(8)[1], -ux, 1e-9);
    EXPECT_NEAR(u.at(8)[2], uz, 1e-9);
    EXPECT_NEAR(u.at(7)[0], 0.0, 1e-9);
    EXPECT_NEAR(u.at(7)[1], uy, 1e-9);
  }
}

TEST_F(Solids, PatranFilesCarryTheCornerAveragesAndTheElementRow) {
  // The uniaxial hexahedron (sigma_x = p): every grid's middle-surface
  // Sig-X, solid maximal principal stress and von Mises stress are p; the
  // element row holds EID, NCV, von Mises at the centre, the result-system
  // option and the result-system stresses.
  const double p = 10;
  Block b;
  const std::string d = deck(HEAD + "PATRAN STRESS ON FORCE ON\n",
                             bulk(b, symmetric) + card({"PSOLID", "1", "1"}) + MAT + forces(b.traction({p, 0, 0})));
  solve("PAT", d);
  const V nod = crlf_lines(read("ZEK_SUB1.NOD")), els = crlf_lines(read("ZEK_SUB1.ELS"));
  ASSERT_EQ(nod.size(), 4u + 8 * 9);
  auto value = [&nod](int grid, int k) {
    const int at = 4 + 9 * (grid - 1);
    const int line = k <= 5 ? at : at + 1 + (k - 6) / 5, off = k <= 5 ? 8 + 13 * (k - 1) : 13 * ((k - 6) % 5);
    return std::stod(nod[line].substr(off, 13));
  };
  for (int g = 1; g <= 8; ++g) {
    SCOPED_TRACE(g);
    EXPECT_NEAR(value(g, 30), p, 1e-5);  // Sig-X (middle)
    EXPECT_NEAR(value(g, 31), 0.0, 1e-5);
    EXPECT_NEAR(value(g, 18), p, 1e-5);  // Max. Principal (solid)
    EXPECT_NEAR(value(g, 10), p, 1e-5);  // Von-Misses (middle)
  }
  ASSERT_EQ(els.size(), 4u + 5);
  EXPECT_EQ(els[4], "       1       8");
  std::vector<double> v;
  for (int k = 5; k < 9; ++k)
    for (size_t j = 0; j + 13 <= els[k].size(); j += 13) v.push_back(std::stod(els[k].substr(j, 13)));
  ASSERT_EQ(v.size(), 24u);
  for (int k = 1; k <= 24; ++k) {
    const double want = k == 1 || k == 16 ? p : k == 4 ? 1.0 : 0.0;
    EXPECT_NEAR(v[k - 1], want, 1e-5) << "column " << k;
  }
}
