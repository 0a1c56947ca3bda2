/*
 * Takes a mode vector apart grid by grid and writes it as a printed table, universal-file rows, a
 * PATRAN file or neutral records. Each writer pulls six components at a time through ModeShape.
 * The table and the neutral records keep the grid's displacement system and carry CD beside the
 * values; the universal and PATRAN rows are turned into basic components first.
 */
#include "dynamics/MODESHAPE.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/NEUREC.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "solve/NODRES.h"

namespace zek {

const char* mode_comp_name(int comp) {
  static const char* const name[6] = {"X1-tra", "X2-tra", "X3-tra", "X1-rot", "X2-rot", "X3-rot"};
  return comp >= 1 && comp <= 6 ? name[comp - 1] : "";
}

// Equation numbers count from 1 and their sign is ignored: an entry of -7 reads phi[6]. An entry
// of 0 has no equation, so the component comes back as zero.
void ModeShape::u(int64_t g, double* v) const {
  for (int k = 0; k < 6; ++k) {
    const int32_t e = std::abs(id[6 * g + k]);
    v[k] = e > 0 ? phi[e - 1] : 0.0;
  }
}

void ModeShape::basic(int64_t g, double* v) const {
  u(g, v);
  // With CD 0 the values are already basic and T is not read. Otherwise the two triples are turned
  // separately, w keeping v intact until both products exist.
  if (cd[g] == 0) return;
  double w[6];
  MATVEC(t + 9 * g, v, w, 3, 3);
  MATVEC(t + 9 * g, v + 3, w + 3, 3, 3);
  for (int k = 0; k < 6; ++k) v[k] = w[k];
}

void list_mode_shape(const std::string& head, int dash1, int dash2, int blanks, const ModeShape& sh,
                     const int32_t* GID, const int32_t* CD, int64_t np) {
  const std::string cols = cat(fX(6), "Node", fX(4), "Dsys", fX(8), "U1", fX(8), "U2", fX(8), "U3", fX(7), "Fi1",
                               fX(7), "Fi2", fX(7), "Fi3");
  NRTab tab;
  tab.first = {cat(fX(12), head), cat(fX(12), std::string(dash1, '-'))};
  tab.cont = {cat(fX(7), head, " (continue)"), cat(fX(7), std::string(dash2, '-'))};
  for (int k = 0; k < blanks; ++k) tab.first.emplace_back(), tab.cont.emplace_back();
  for (auto* h : {&tab.first, &tab.cont}) h->push_back(cols), h->emplace_back();
  tab.start();
  const double level = REQ.CRITLV(1, 3);
  for (int64_t g = 0; g < np; ++g) {
    double u[6];
    sh.u(g, u);
    // One large component switches the whole row to exponent form. In F10.3, -9999.999 still
    // leaves a blank before it; -10000.000 would touch its neighbour.
    bool show = false, big = CTL.FORMAT > 0;
    for (double v : u) {
      show = show || std::fabs(v) >= level;
      big = big || std::fabs(v) > 9999.999;
    }
    if (!show) continue;
    tab.count();
    std::string l = cat(fX(2), fI(GID[g], 8), fI(CD[g], 8));
    for (double v : u) l += big ? fPE(v, 10, 3) : fF(v, 10, 3);
    LSTLIN(l);
  }
}

void write_uf_mode_grids(const ModeShape& sh, const int32_t* GID, int64_t np) {
  for (int64_t g = 0; g < np; ++g) {
    double v[6];
    sh.basic(g, v);
    TXTWR(UNIT_UF, fI(GID[g], 10));
    std::string l;
    for (double x : v) l += fPE(x, 13, 5);
    TXTWR(UNIT_UF, l);
  }
  uf_end();
}

void write_patran_mode(const std::string& name, const std::string& title1, const std::string& line4,
                       const ModeShape& sh, const int32_t* GID, int64_t np) {
  // Starting from the first grid lets a mode without translations still name an existing grid.
  // Ties keep the earlier grid, as only a larger length replaces it.
  int32_t top = np > 0 ? GID[0] : 0, where = top;
  double big = 0.0;
  for (int64_t g = 0; g < np; ++g) {
    double u[6];
    sh.u(g, u);
    top = std::max(top, GID[g]);
    const double m = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (m > big) big = m, where = GID[g];
  }
  if (FEXIST(name)) FDELETE(name);
  UOPENX(UNIT_PATRAN, name, UKind::TXT, UStat::NEW);
  TXTWR(UNIT_PATRAN, title1);
  TXTWR(UNIT_PATRAN, cat(fI(np, 9), fI(top, 9), fE(big, 15, 6), fI(where, 9), fI(6, 9)));
  TXTWR(UNIT_PATRAN, pad(CTL.TITLE, 60));
  TXTWR(UNIT_PATRAN, line4);
  for (int64_t g = 0; g < np; ++g) {
    double v[6];
    sh.basic(g, v);
    std::string l = fI(GID[g], 8);
    // Number and five values take 8 + 5 * 13 = 73 columns; the sixth value gets a line of its own.
    for (int k = 0; k < 5; ++k) l += fE(v[k], 13, 7);
    TXTWR(UNIT_PATRAN, l);
    TXTWR(UNIT_PATRAN, fE(v[5], 13, 7));
  }
  UCLOSE(UNIT_PATRAN);
}

void write_neutral_mode(int32_t kind, int32_t anal, int32_t mode, int32_t word5, double value, const ModeShape& sh,
                        const int32_t* GID, const int32_t* CD, int64_t np) {
  for (int64_t n = 0; n < np; ++n) {
    double u[6];
    sh.u(n, u);
    const int32_t head[6] = {kind, anal, mode, GID[n], word5, CD[n]};
    NEUREC(head, value, u, 6);
  }
}

}  // namespace zek
