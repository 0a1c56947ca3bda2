// SOLID result helpers: corner extrapolation of each shape, principal
// values, and the headings of the table in static and transient runs.
#include "results/line/STRES4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using zek::SOLEXT;
using zek::SOLPRN;
using zek::STHEAD4;

constexpr double G = 0.5773502691896, A = 0.1666666666667, B = 0.6666666666667;

// A linear field of the natural coordinates, one per stress component.
double field(int comp, double xi, double eta, double zeta) {
  return 3.0 + comp + (1.5 - comp) * xi + 0.25 * (comp + 1) * eta - 2.0 * zeta;
}

}  // namespace

TEST(STRES4, CornerValuesReproduceALinearFieldOfTheIntegrationPoints) {
  // Integration-point values of a field linear in xi, eta, zeta: the
  // hexahedron's and the wedge's corners get the field's corner values
  // (to about twelve digits, the stored point coordinates having thirteen
  // decimals); a tetrahedron's corners all take its centre value.
  const double hexp[8][3] = {{-G, -G, -G}, {G, -G, -G}, {-G, G, -G}, {G, G, -G},
                             {-G, -G, G},  {G, -G, G},  {-G, G, G},  {G, G, G}};
  const double hexc[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  const double wedp[6][3] = {{A, A, -G}, {B, A, -G}, {A, B, -G}, {A, A, G}, {B, A, G}, {A, B, G}};
  const double wedc[6][3] = {{0, 0, -1}, {1, 0, -1}, {0, 1, -1}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  struct Shape {
    int ncv, npt;
    const double (*pts)[3];
    const double (*cns)[3];
  } shapes[] = {{8, 8, hexp, hexc}, {6, 6, wedp, wedc}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.ncv);
    double S[6 * 23] = {};
    for (int k = 0; k < s.npt; ++k)
      for (int c = 0; c < 6; ++c) S[6 * (7 + k) + c] = field(c, s.pts[k][0], s.pts[k][1], s.pts[k][2]);
    SOLEXT(s.ncv, S);
    for (int n = 0; n < s.ncv; ++n)
      for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(S[6 * (15 + n) + c], field(c, s.cns[n][0], s.cns[n][1], s.cns[n][2]), 1e-11) << n << " " << c;
  }
  double S[6 * 23] = {};
  for (int c = 0; c < 6; ++c) S[c] = 1.0 + c;
  SOLEXT(4, S);
  for (int n = 0; n < 4; ++n)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(S[6 * (15 + n) + c], 1.0 + c);
}

TEST(STRES4, PrincipalStressesShearsAndVonMisesOfATensor) {
  // Sx = 50, Sy = -30, Txy = 30, Sz = 10: principal 60, 10, -40 (the plane
  // pair (50 - 30)/2 +- sqrt(40^2 + 30^2)); half differences and von Mises.
  const double s[6] = {50, -30, 10, 30, 0, 0};
  const zek::Principal p = SOLPRN(s);
  EXPECT_EQ(p.IER, 0);
  EXPECT_NEAR(p.S[0], 60, 1e-12);
  EXPECT_NEAR(p.S[1], 10, 1e-12);
  EXPECT_NEAR(p.S[2], -40, 1e-12);
  EXPECT_NEAR(p.T[0], 25, 1e-12);
  EXPECT_NEAR(p.T[1], 50, 1e-12);
  EXPECT_NEAR(p.T[2], 25, 1e-12);
  const double vm = std::sqrt(0.5 * ((60 - 10) * (60 - 10) + (10 + 40) * (10 + 40) + (60 + 40) * (60 + 40)));
  EXPECT_NEAR(p.VM, vm, 1e-10);
}

TEST(STRES4, HeadingsOfStaticAndTransientRunsWithTheirColumns) {
  struct Case {
    int loc, stype, mode, sol;
    std::string title, columns;
  } cases[] = {
      {1, 1, 1, 1, std::string(24, ' ') + "SOLID ELEMENTS - L.case :       7",
       "      Elem   Type    Loc           Sigx         Sigy         Sigz         VMis"},
      {2, 2, 2, 1, std::string(18, ' ') + "SOLID ELEMENTS - L.case :       7 (continue)",
       "      Elem   Type    Loc           Taxy         Tayz         Tazx         VMis"},
      {4, 5, 1, 5, std::string(23, ' ') + "SOLID ELEMENTS - Time : 2.50000E-01",
       "      Elem   Type     Node    Sigx/Taxy    Sigy/Tayz    Sigz/Tazx         VMis"},
      {3, 6, 2, 5, std::string(17, ' ') + "SOLID ELEMENTS - Time : 2.50000E-01 (continue)",
       "      Elem   Type    Loc      Smax/Tmax    Smed/Tmed    Smin/Tmin         VMis"},
      {4, 9, 1, 3, std::string(24, ' ') + "SOLID ELEMENTS - L.case :       7",
       "      Elem   Type     Node         Sigx         Sigy         Sigz         VMis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto l = STHEAD4(c.loc, c.stype, c.mode, c.sol, 7, 0.25);
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], c.title);
    const size_t indent = c.title.find('S');
    EXPECT_EQ(l[1], std::string(indent, ' ') + std::string(c.title.size() - indent, '-'));
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3], "");
    EXPECT_EQ(l[4], c.columns);
    EXPECT_EQ(l[5], "");
  }
}
