/*
 * Supplies what the shared frame line_post_frame needs for BEAM and BAR elements: headings, the
 * number of listed values and callbacks that turn end values into listed values or record columns.
 * A beam has one set of end values and takes its middle values as means of the ends. A bar has
 * two, the second being the first multiplied by TPOST, and keeps its middle values in rows 13 to
 * 18 of ENDF. POSTOPT(3) chooses what is listed, while the record columns carry every quantity.
 */
#include "results/line/POSTBEAM.h"

#include <algorithm>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "results/line/POSTROD.h"

namespace zek {

namespace {

// The end quantities of one set: PA, P, PB, M1A, M1, M1B, V1A, V1, V1B,
// M2A, M2, M2B, V2A, V2, V2B, Mt (the order of POSTREC columns 9..24).
enum { PA, P, PB, M1A, M1, M1B, V1A, V1, V1B, M2A, M2, M2B, V2A, V2, V2B, MT, NQ };

// From the end values W(1..12); the means from H(1..6) when given (BAR),
// else as the means of the two ends (BEAM).
void end_quantities(const double* W, const double* H, double* q) {
  // Turns forces on the element into section values, so one stress state has one sign at both
  // ends: W[0] = -50 and W[6] = 50 both give 50.
  q[PA] = -W[0], q[PB] = W[6];
  q[V1A] = -W[1], q[V1B] = W[7];
  q[V2A] = -W[2], q[V2B] = W[8];
  q[M1A] = -W[5], q[M1B] = W[11];
  q[M2A] = W[4], q[M2B] = -W[10];
  q[MT] = W[9];
  if (H) {
    // H holds half of end B minus end A, which is the mean of the two section values; plane 2
    // moments have the opposite sign rule, hence -H[4]. H[3] is not read, as torsion has no middle
    // value.
    q[P] = H[0], q[V1] = H[1], q[V2] = H[2], q[M2] = -H[4], q[M1] = H[5];
  } else {
    // Relies on the enum placing each middle quantity between its two ends: PA = 50 and PB = 70
    // give P = 60.
    for (int i : {P, M1, V1, M2, V2}) q[i] = (q[i - 1] + q[i + 1]) / 2;
  }
}

void set_quantities(const LinePostCall& c, int s, int64_t k, bool bar, double* q) {
  end_quantities(&endf(c, 1, s, k), bar ? &endf(c, 13, s, k) : nullptr, q);
}

// The listed values of one set by POSTOPT(3).
void listed(const double* q, int64_t k, const LinePostCall& c, double* v) {
  v[0] = q[PA], v[1] = q[PB], v[2] = c.QBAL[k], v[3] = c.QMAX[k];
  const int opt = CTL.POSTOPT[3];
  const int plane1[4] = {M1A, M1B, V1A, V1B}, plane2[4] = {M2A, M2B, V2A, V2B};
  for (int i = 0; i < 4; ++i) v[4 + i] = q[opt == 3 ? plane2[i] : plane1[i]];
  // Fills v[8] to v[12], which makes the 13 values that listed_count gives for this option; the
  // two must agree, and stay within POSTMAXV.
  if (opt == 1) {
    for (int i = 0; i < 4; ++i) v[8 + i] = q[plane2[i]];
    v[12] = q[MT];
  }
}

int listed_count() { return CTL.POSTOPT[3] == 1 ? 13 : 8; }

void fill_columns(const LinePostCall& c, const LineElement& e, int64_t k, const double* g, const double* s,
                  double* col) {
  col[0] = e.A, col[1] = e.L, col[2] = e.Le, col[3] = c.QBAL[k], col[4] = c.QMAX[k];
  const double axial[3] = {s[PA], s[P], s[PB]};
  for (int i = 0; i < 3; ++i) col[5 + i] = e.A > 0.0 ? axial[i] / e.A : 0.0;
  // Each set takes NQ = 16 columns, 8 to 23 and 24 to 39, which fills the 40 words PCOL has per
  // case.
  std::copy(g, g + NQ, col + 8);
  std::copy(s, s + NQ, col + 24);
}

void beam_values(const LinePostCall& c, const LineElement&, int64_t k, double* v) {
  double q[NQ];
  set_quantities(c, 1, k, false, q);
  listed(q, k, c, v);
}

void beam_columns(const LinePostCall& c, const LineElement& e, int64_t k, double* col) {
  double q[NQ];
  set_quantities(c, 1, k, false, q);
  // The only set of a beam serves as both, so its two column blocks are equal.
  fill_columns(c, e, k, q, q, col);
}

// Set s of a bar's end values: 1 as given, 2 times TPOST.
void bar_set(const LineElement& e, const double* w, int s, double* out) {
  if (s == 1)
    std::copy(w, w + 12, out);
  else
    MATVEC(e.TPOST, w, out, 12, 12);
}

// The half differences of both sets, before the edge values come in.
void bar_before_edges(const LinePostCall& c, const LineElement& e) {
  for (int64_t k = 0; k < std::max(MOD.LCASES, 0); ++k)
    for (int s = 1; s <= 2; ++s) {
      double w0[12];
      // Both sets start from set 1, because set 2 is not filled until bar_after_edges. The local
      // copy leaves the end values themselves unchanged.
      bar_set(e, &endf(c, 1, 1, k), s, w0);
      for (int i = 0; i < 6; ++i) endf(c, 13 + i, s, k) = (w0[6 + i] - w0[i]) / 2;
    }
}

void bar_after_edges(const LinePostCall& c, const LineElement& e) {
  // Has to follow the adding of the edge values to set 1, or set 2 would lack them.
  for (int64_t k = 0; k < std::max(MOD.LCASES, 0); ++k) bar_set(e, &endf(c, 1, 1, k), 2, &endf(c, 1, 2, k));
}

void bar_values(const LinePostCall& c, const LineElement&, int64_t k, double* v) {
  double q[NQ];
  // The same test on POSTOPT(4) puts (G) or (E) in the title in POSTBAR, so the two must change
  // together.
  set_quantities(c, CTL.POSTOPT[4] == 1 ? 1 : 2, k, true, q);
  listed(q, k, c, v);
}

void bar_columns(const LinePostCall& c, const LineElement& e, int64_t k, double* col) {
  double g[NQ], s[NQ];
  set_quantities(c, 1, k, true, g);
  set_quantities(c, 2, k, true, s);
  fill_columns(c, e, k, g, s, col);
}

NRTab beam_heading(const std::string& title) {
  const int opt = CTL.POSTOPT[3];
  std::string l4 = line_heading_cols1(), l5 = line_heading_cols2();
  const std::string p1 = cat(fX(12), "BEND-MOMENT PLANE 1", fX(8), "SHEAR-FORCE PLANE 1");
  const std::string p2 = cat(fX(12), "BEND-MOMENT PLANE 2", fX(8), "SHEAR-FORCE PLANE 2");
  const std::string ends = cat(fX(9), "END-A", fX(8), "END-B");
  if (opt == 1) {
    l4 += cat(p1, fX(8), "BEND-MOMENT PLANE 2", fX(8), "SHEAR-FORCE PLANE 2", fX(6), "TORSION");
    l5 += cat(ends, ends, ends, ends, fX(8), "MOMENT");
  } else {
    l4 += opt == 2 ? p1 : p2;
    l5 += cat(ends, ends);
  }
  return post_heading(title, l4, l5);
}

}  // namespace

void POSTBEAM(const LinePostCall& c) {
  // The null hooks mean that a beam has nothing to prepare before the edge values and no second
  // set to derive after them.
  const LineType t{12,      7,       false,       beam_heading("BEAM ELEMENTS POST-PROCESSING"), listed_count(),
                   nullptr, nullptr, beam_values, beam_columns};
  line_post_frame(c, t);
}

void POSTBAR(const LinePostCall& c) {
  const std::string title = cat("BAR ELEMENTS POST-PROCESSING ", CTL.POSTOPT[4] == 1 ? "(G)" : "(E)");
  const LineType t{12, 7, true, beam_heading(title), listed_count(), bar_before_edges, bar_after_edges, bar_values,
                   bar_columns};
  line_post_frame(c, t);
}

}  // namespace zek
