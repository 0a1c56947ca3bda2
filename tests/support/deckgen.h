// Bulk-data text for test and benchmark decks, without a test framework:
// cards in 8-column fields and the generated models of the modes runs.
#pragma once
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/EDIT.h"

namespace zektest {

// Bulk lines are written in 8-column fields: fields("GRID", {"1", "", "0."})
inline std::string card(const std::vector<std::string>& f, int width = 8) {
  std::string s;
  for (size_t k = 0; k < f.size(); ++k) {
    std::string x = f[k];
    const size_t w = k == 0 ? 8 : static_cast<size_t>(width);
    x.resize(w, ' ');
    s += x;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s + "\n";
}

// A real in 8 columns with its decimal point.
inline std::string real8(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%#.7g", v);
  return std::string(b).substr(0, 8);
}
// A GRID card in the basic system with its permanent constraints PS.
inline std::string grid_card(int id, double x, double y, double z, const std::string& ps) {
  return card({"GRID", std::to_string(id), "", real8(x), real8(y), real8(z), "", ps});
}

// The permanent constraints of grid (i, j), i, j = 0..n, of a quarter of a
// simply supported square plate in n x n cells: supported on the edges
// i = 0 and j = 0, symmetric about i = n and j = n, no in-plane or
// drilling freedom.  The components ascend ("12346").
inline std::string quarter_plate_constraints(int i, int j, int n) {
  std::set<char> ps = {'1', '2', '6'};
  if (i == 0) ps.insert({'3', '4'});
  if (j == 0) ps.insert({'3', '5'});
  if (i == n) ps.insert('5');
  if (j == n) ps.insert('4');
  return std::string(ps.begin(), ps.end());
}

// The straight cantilever of 6 x 1 elements of card ELEMENT (6 x 0.2 in
// squares of 1 x 0.2, t = 0.1, E = 1E7, nu = 0.3, the property card
// PSHELL), the root held (its second grid free along the depth, so that the
// contraction is free), the drilling rotation held elsewhere.  Grids 7 and
// 14 are the tip.
inline std::string strip_cantilever_bulk(const std::string& element, const std::string& pshell) {
  std::string b;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 6; ++i) {
      const std::string ps = i > 0 ? "6" : j == 0 ? "123456" : "13456";
      b += grid_card(7 * j + i + 1, i, 0.2 * j, 0.0, ps);
    }
  for (int i = 1; i <= 6; ++i)
    b += card({element, std::to_string(i), "1", std::to_string(i), std::to_string(i + 1), std::to_string(i + 8),
               std::to_string(i + 7)});
  return b + pshell + card({"MAT1", "1", "1.E7", "", "0.3"});
}

// The Scordelis-Lo roof: R 25, L 50, 40 degrees, t 0.25, E 4.32E8, nu 0 (a
// MAT1 card derives no G from it: it is given), 90 per unit area downwards
// as the loads of a quarter of each facet at its grids.  The quarter x in
// 0..25, angle 0..40 from the crown in 10 x 10 elements of card ELEMENT
// with the property card PSHELL; a diaphragm at x = 0, symmetry at
// mid-span and at the crown.  The grids of the free edge lie in elements
// of one plane: their rotation about its normal, which nothing resists, is
// tied through the z rotation.  Grid 121 is the middle of the free edge.
inline std::string scordelis_lo_roof_bulk(const std::string& element, const std::string& pshell) {
  const int n = 10;
  const double r = 25, dx = 2.5, dth = 4.0 * M_PI / 180;
  const double load = 90 * dx * 2 * r * std::sin(dth / 2) / 4;  // per element and grid
  auto id = [](int i, int j) { return j * (n + 1) + i + 1; };
  std::string b;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      std::set<char> ps;
      if (i == 0) ps.insert({'2', '3', '4'});
      if (i == n) ps.insert({'1', '5', '6'});
      if (j == 0) ps.insert({'2', '4', '6'});
      if (j == n) ps.insert('6');
      b += grid_card(id(i, j), dx * i, r * std::sin(j * dth), r * std::cos(j * dth), std::string(ps.begin(), ps.end()));
      const int adj = (i == 0 || i == n ? 1 : 2) * (j == 0 || j == n ? 1 : 2);
      b += card({"FORCE", "1", std::to_string(id(i, j)), "", real8(adj * load), "0.", "0.", "-1."});
    }
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      b += card({element, std::to_string(e++), "1", std::to_string(id(i, j)), std::to_string(id(i + 1, j)),
                 std::to_string(id(i + 1, j + 1)), std::to_string(id(i, j + 1))});
  return b + pshell + card({"MAT1", "1", "4.32E8", "2.16E8", "0."});
}

// A square grillage of n x n cells of `cell` mm in the x-y plane, BEAM
// elements along both directions (A 100, J 2000, I 1000 and 3000, steel in
// N and mm), the in-plane components held everywhere and the deflection on
// the boundary.
inline std::string grillage_bulk(int n, double cell = 100.0) {
  std::string s;
  auto gid = [n](int i, int j) { return std::to_string(j * (n + 1) + i + 1); };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const bool edge = i == 0 || j == 0 || i == n || j == n;
      s += card({"GRID", gid(i, j), "", zek::fF(cell * i, 8, 1), zek::fF(cell * j, 8, 1), "0.", "",
                 edge ? "1236" : "126"});
    }
  int eid = 0;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      if (i < n) s += card({"CBEAM", std::to_string(++eid), "1", gid(i, j), gid(i + 1, j), "0.", "0.", "1."});
      if (j < n) s += card({"CBEAM", std::to_string(++eid), "1", gid(i, j), gid(i, j + 1), "0.", "0.", "1."});
    }
  return s + card({"PBEAM", "1", "1", "100.", "", "", "2000.", "1000.", "3000."}) +
         card({"MAT1", "1", "2.1E5", "", "0.3", "7.85E-9"});
}

// A simply supported square plate of n x n QUAD4 elements, side a mm,
// thickness t mm, steel in N and mm: deflection held on the edges, the
// in-plane components and the drilling rotation held everywhere.
inline std::string plate_bulk(int n, double a = 1000.0, double t = 10.0) {
  std::string s;
  auto gid = [n](int i, int j) { return std::to_string(j * (n + 1) + i + 1); };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const bool edge = i == 0 || j == 0 || i == n || j == n;
      s += card({"GRID", gid(i, j), "", zek::fF(a * i / n, 8, 2), zek::fF(a * j / n, 8, 2), "0.", "",
                 edge ? "1236" : "126"});
    }
  int eid = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      s += card({"CQUAD4", std::to_string(++eid), "1", gid(i, j), gid(i + 1, j), gid(i + 1, j + 1), gid(i, j + 1)});
  return s + card({"PSHELL", "1", "1", zek::fF(t, 8, 2), "1"}) + card({"MAT1", "1", "2.1E5", "", "0.3", "7.85E-9"});
}

// A simply supported square plate of n x n QUAD4 elements, side a mm,
// thickness t mm, steel in N and mm, under a uniform pressure q as the loads
// of the grids' areas (case 1): the deflection held on the edges, the
// drilling rotation everywhere, the in-plane rigid motion at two corners.
// Its centre is grid (n/2)(n+1) + n/2 + 1 for an even n.
inline std::string plate_pressure_bulk(int n, double a = 1000.0, double t = 10.0, double q = 0.01) {
  std::string s;
  auto gid = [n](int i, int j) { return std::to_string(j * (n + 1) + i + 1); };
  char load[32];
  std::snprintf(load, sizeof load, "%#.7g", q * (a / n) * (a / n));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const bool edge = i == 0 || j == 0 || i == n || j == n;
      const char* ps = j == 0 && i == 0 ? "1236" : j == 0 && i == n ? "236" : edge ? "36" : "6";
      s += card({"GRID", gid(i, j), "", zek::fF(a * i / n, 8, 2), zek::fF(a * j / n, 8, 2), "0.", "", ps});
      if (!edge) s += card({"FORCE", "1", gid(i, j), "", std::string(load).substr(0, 8), "0.", "0.", "1."});
    }
  int eid = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      s += card({"CQUAD4", std::to_string(++eid), "1", gid(i, j), gid(i + 1, j), gid(i + 1, j + 1), gid(i, j + 1)});
  return s + card({"PSHELL", "1", "1", zek::fF(t, 8, 2), "1", "", "1"}) +
         card({"MAT1", "1", "2.1E5", "", "0.3", "7.85E-9"});
}

// The quadrilaterals of the ten-triangle patch decks (trimemb.dat,
// tribend.dat) on the same grids.
inline constexpr int PATCH_QUADS[5][4] = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};

// A TRIA3 patch deck with its elements made `card` elements: its own
// triangles, or with quads the five quadrilaterals of the same grids.  The
// stress requests and options of TRIA3 are dropped; after the SOLUTION line
// come `control` (by default displacements in exponent form).
inline std::string shell_patch_deck(const std::string& tria, const std::string& card, bool quads,
                                    const std::string& control = "DISPLACE ALL\nFORMAT 1\n") {
  std::string d;
  size_t a = 0;
  while (a < tria.size()) {
    size_t b = tria.find('\n', a);
    if (b == std::string::npos) b = tria.size();
    const std::string line = tria.substr(a, b - a);
    a = b + 1;
    if (line.rfind("STRESS", 0) == 0 || line.rfind("PARAM TRIA3", 0) == 0) continue;
    if (line.rfind("CTRIA3", 0) == 0) {
      if (!quads) d += card + std::string(8 - card.size(), ' ') + line.substr(8) + "\n";
      continue;
    }
    if (quads && line.rfind("PSHELL", 0) == 0)
      for (int e = 1; e <= 5; ++e) {
        const int* q = PATCH_QUADS[e - 1];
        d += zektest::card({card, std::to_string(e), "1", std::to_string(q[0]), std::to_string(q[1]),
                            std::to_string(q[2]), std::to_string(q[3])});
      }
    d += line + "\n";
    if (line.rfind("SOLUTION", 0) == 0) d += control;
  }
  return d;
}

// The deck text: "VERSION", control lines, "BEGIN BULK", the bulk, "ENDDATA".
inline std::string deck_text(const std::string& control, const std::string& bulk) {
  return "VERSION 7.24\n" + control + "BEGIN BULK\n" + bulk + "ENDDATA\n";
}

}  // namespace zektest
