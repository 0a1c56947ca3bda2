// Random-response arithmetic against closed forms: the gust spectra, the
// combination of correlated sources and the spectral moments.
#include "dynamics/PSDPROC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

using zek::gust_spectrum;
using zek::psd_statistics;
using zek::response_psd;
using zek::source_spectrum;
using cplx = std::complex<double>;
constexpr double PI = std::numbers::pi;

TEST(GustSpectrum, IntegratesToTheSquareOfTheRmsGustVelocity) {
  // Trapezoid rule on a logarithmic frequency grid, with the constant head
  // below the grid and the power-law tail above it added in closed form.
  struct Case {
    const char* what;
    int kind;
    double a, b;
  };
  const Case cases[] = {{"von Karman", 1, 1.0 / 3.0, 1.339}, {"Dryden", 2, 0.5, 1.0}};
  const double L = 0.5, WG = 3.0, f0 = 1e-5, f1 = 1e5;
  const int n = 40000;
  for (const Case& c : cases) {
    std::vector<double> f(n), s(n);
    for (int i = 0; i < n; ++i) {
      f[i] = f0 * std::pow(f1 / f0, double(i) / (n - 1));
      s[i] = gust_spectrum(c.kind, L, WG, f[i]);
    }
    const zek::PsdStatistics st = psd_statistics(f.data(), s.data(), 1, n);
    const double head = 2 * WG * WG * L * f0;
    const double k = c.b * L * 2 * PI;
    const double tail = 4 * (1 + c.a) * WG * WG * L * std::pow(k, -2 * c.a - 1) * std::pow(f1, -2 * c.a) / (2 * c.a);
    EXPECT_NEAR(st.rms * st.rms + head + tail, WG * WG, 2e-4 * WG * WG) << c.what;
    // At zero frequency both are 2 WG^2 L.
    EXPECT_DOUBLE_EQ(gust_spectrum(c.kind, L, WG, 0.0), 2 * WG * WG * L) << c.what;
    // Far out it decays to 0.0, never to a NaN.
    EXPECT_EQ(gust_spectrum(c.kind, 1e200, WG, 1e200), 0.0) << c.what;
  }
}

TEST(SourceSpectrum, WhiteNoisePointTableAndGustTable) {
  // Table 1: TABRND1 points (1, 2), (3, 6); table 2: Dryden, L/U 0.5, WG 3.
  const int ntp = 4;
  const double tabpar[8] = {0.0, 2.0, 0.0, 0.0, 2.0, 0.0, 0.5, 3.0};
  const double tabxy[16] = {1.0, 3.0, 0, 0, 2.0, 6.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(source_spectrum(tabpar, tabxy, ntp, 0, 17.0), 1.0);
  EXPECT_DOUBLE_EQ(source_spectrum(tabpar, tabxy, ntp, 1, 2.0), 4.0);
  EXPECT_DOUBLE_EQ(source_spectrum(tabpar, tabxy, ntp, 1, 4.0), 8.0);  // the last segment extended
  EXPECT_DOUBLE_EQ(source_spectrum(tabpar, tabxy, ntp, 2, 1.0), gust_spectrum(2, 0.5, 3.0, 1.0));
}

TEST(ResponsePsd, CorrelatedSourcesAddAsTheirCombinedLoad) {
  // Source 2 is source 1 turned by phi: x2 = x1 e^(i phi), so S22 = S11 = s
  // and the cross spectrum S12 = E[x1 conj(x2)] = s e^(-i phi).  The
  // response H1 x1 + H2 x2 then has the PSD |H1 + H2 e^(i phi)|^2 s.
  const double s = 2.5;
  const cplx h[2] = {cplx(0.3, -1.2), cplx(-0.7, 0.4)};
  const double g[3] = {s, s, s};
  for (double phi : {0.0, PI / 2, PI, 2.0}) {
    const cplx c = std::polar(1.0, -phi);
    const double rpsd[15] = {1, 1, 1.0, 0.0, 0, 2, 2, 1.0, 0.0, 0, 1, 2, c.real(), c.imag(), 0};
    const double want = std::norm(h[0] + h[1] * std::polar(1.0, phi)) * s;
    EXPECT_NEAR(response_psd(rpsd, 3, g, h, 1), want, 1e-12 * s) << phi;
  }
  // Independent sources add their auto spectra; the stride steps over the
  // other items of a record.
  const cplx rec[4] = {h[0], 99.0, h[1], 99.0};
  const double rpsd[10] = {1, 1, 2.0, 0.0, 0, 2, 2, 3.0, 0.0, 0};
  EXPECT_NEAR(response_psd(rpsd, 2, g, rec, 2), (2.0 * std::norm(h[0]) + 3.0 * std::norm(h[1])) * s, 1e-12);
}

TEST(PsdStatistics, MomentsOfKnownSpectra) {
  struct Case {
    const char* what;
    std::vector<double> f, s;
    double rms, crossings, tol;
  };
  std::vector<double> f(1001), ramp(1001);
  for (int i = 0; i <= 1000; ++i) ramp[i] = f[i] = i / 1000.0;
  const Case cases[] = {
      // S = f on [0, 1]: M0 = 1/2, M2 = 1/4.
      {"ramp", f, ramp, std::sqrt(0.5), std::sqrt(0.5), 1e-6},
      // A flat band of level 4 on [10, 12]: M0 = 8, M2 = 4 (12^3 - 10^3) / 3.
      {"flat band", {10.0, 11.0, 12.0}, {4.0, 4.0, 4.0}, std::sqrt(8.0), std::sqrt((1728.0 - 1000.0) / 6.0), 0.01},
      {"one frequency", {5.0}, {3.0}, 0.0, 0.0, 0.0},
      {"no area", {1.0, 2.0}, {0.0, 0.0}, 0.0, 0.0, 0.0},
      {"negative area", {1.0, 2.0}, {-1.0, -1.0}, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const zek::PsdStatistics st = psd_statistics(c.f.data(), c.s.data(), 1, static_cast<int32_t>(c.f.size()));
    EXPECT_NEAR(st.rms, c.rms, c.tol * (c.rms + 1e-300)) << c.what;
    EXPECT_NEAR(st.crossings, c.crossings, c.tol * (c.crossings + 1e-300)) << c.what;
  }
}

}  // namespace
