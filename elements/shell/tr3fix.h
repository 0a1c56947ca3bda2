// Test fixture of the flat triangle: grids with their displacement
// systems, one isotropic material, the matrices of one triangle, and rigid
// motions in the grids' components.
#pragma once
#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "elements/shell/SHWORK.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/TR3STF.h"

namespace tr3test {

using namespace zek;

inline constexpr double E = 2.1e5, NU = 0.3, TH = 0.01, ALPHA = 1.2e-5;

// 3x3 rotation by columns: angle deg about the axis (ax, ay, az).
inline void rot(double ax, double ay, double az, double deg, double* t) {
  const double n = std::sqrt(ax * ax + ay * ay + az * az);
  const double u[3] = {ax / n, ay / n, az / n};
  const double c = std::cos(deg * M_PI / 180), s = std::sin(deg * M_PI / 180);
  const double w[3][3] = {{0, -u[2], u[1]}, {u[2], 0, -u[0]}, {-u[1], u[0], 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[3 * j + i] = (i == j ? c : 0.0) + s * w[i][j] + (1 - c) * u[i] * u[j];
}

// A model of grids with their displacement systems and one isotropic
// material, and the matrices of one triangle of it.
struct Model {
  std::vector<double> x, y, z, tg;
  double mat[30] = {};
  double rho = 0.0;

  explicit Model(double density = 0.0) : rho(density) {
    mat[MW_MID - 1] = 1, mat[MW_KIND - 1] = 1;
    mat[MW_E1 - 1] = mat[MW_E2 - 1] = E;
    mat[MW_NU12 - 1] = NU;
    mat[MW_G12 - 1] = E / (2 * (1 + NU));
    mat[MW_RHO - 1] = rho;
    mat[MW_A1 - 1] = mat[MW_A2 - 1] = ALPHA;
    MOD.NMAT = 1;
    MOD.NCORDS = 0;
    MOD.NINERT = 0;
    CTL.GRAV = 1.0;
  }
  int grid(double px, double py, double pz, const double* t = nullptr) {
    x.push_back(px), y.push_back(py), z.push_back(pz);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tg.insert(tg.end(), t ? t : id, (t ? t : id) + 9);
    return static_cast<int>(x.size());
  }
  // Forms element (a, b, c) with membrane and bending material 1; false
  // when it is rejected.
  bool form(int a, int b, int c, ShellWork& w, double& area, int& nerr, int etype = 1) {
    w.IX[0] = a, w.IX[1] = b, w.IX[2] = c;
    TR3AXES(x.data(), y.data(), z.data(), tg.data(), w);
    double r = 0, ge = 0, tref = 0, theta = 0;
    int32_t mcid = 0;
    int mtype = 0;
    TR3MAT(nullptr, nullptr, mat, nullptr, nullptr, 7, 0.0, TH, etype == 3 ? 0 : 1, etype == 2 ? 0 : 1, 1.0, r, ge,
           tref, mcid, 0, 2, theta, etype, mtype, nerr, w);
    TR3STF(7, TH, r, 0.0, area, nerr, w);
    return area > 0.0;
  }
};

// Leading 18 x 18 of a 24 x 24 matrix.
inline std::vector<double> lead18(const double* a) {
  std::vector<double> k(18 * 18);
  for (int j = 0; j < 18; ++j)
    for (int i = 0; i < 18; ++i) k[18 * j + i] = a[24 * j + i];
  return k;
}

// Rigid motion of grids at p: translation d or rotation om about the
// origin, in the grids' displacement components (grid = TG' basic).
inline std::vector<double> rigid(const Model& m, const int* ix, const double* d, const double* om) {
  std::vector<double> r(18);
  for (int n = 0; n < 3; ++n) {
    const int g = ix[n] - 1;
    const double p[3] = {m.x[g], m.y[g], m.z[g]};
    double u[3] = {d[0], d[1], d[2]};
    u[0] += om[1] * p[2] - om[2] * p[1];
    u[1] += om[2] * p[0] - om[0] * p[2];
    u[2] += om[0] * p[1] - om[1] * p[0];
    const double* t = &m.tg[9 * g];
    for (int j = 0; j < 3; ++j) {
      r[6 * n + j] = DOTP(t + 3 * j, u, 3);
      r[6 * n + 3 + j] = DOTP(t + 3 * j, om, 3);
    }
  }
  return r;
}

}  // namespace tr3test
