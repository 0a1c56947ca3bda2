// ROD post-processing of the panel post-processing, and the frame that
// POSTROD, POSTBEAM and POSTBAR share: per element of the group the end
// forces of ZEK021.BIN (record = the element's row), the panel edges of
// ZEK022.BIN on its grid pair added to its END-A and END-B axial forces
// (each edge record used once: it is zeroed after use), the balancing
// shear flow DELTA = (PA - PB)/L and the largest panel flow |MAX|, the
// listing of the printed elements and one POSTREC record per filed one.
#pragma once
#include <cstdint>

#include "results/line/POST.h"

namespace zek {

void POSTROD(const LinePostCall& c);

// One element while the frame runs.
struct LineElement {
  int32_t eid = 0, ga = 0, gb = 0;
  double Le = 0.0, L = 0.0, A = 0.0;
  double TPOST[144] = {};  // BAR only, by columns
};

// What a type adds to the frame.  ENDF(r, s, k) of the call is
// c.ENDF[(r-1) + 18 (s-1) + 36 k] for case k (0-based).
struct LineType {
  int nf;    // end values of the ENDFREC record: 2 ROD, 12 BEAM and BAR
  int nb;    // row of the END-B axial force in ENDF
  bool bar;  // the record carries TPOST
  NRTab tab;
  int n;     // values of a listed line
  // Before and after the edge values are added (null: nothing).
  void (*before_edges)(const LinePostCall&, const LineElement&);
  void (*after_edges)(const LinePostCall&, const LineElement&);
  // The listed values of case k, and its 40 POSTREC columns (QBAL and
  // QMAX of the call already set).
  void (*values)(const LinePostCall&, const LineElement&, int64_t k, double* v);
  void (*columns)(const LinePostCall&, const LineElement&, int64_t k, double* col);
};
void line_post_frame(const LinePostCall& c, const LineType& t);

// Column lines 4 and 5 of the line-element headings up to "|MAX|".
std::string line_heading_cols1();
std::string line_heading_cols2();

// Entry (r, s) of ENDF for case k (0-based).
inline double& endf(const LinePostCall& c, int r, int s, int64_t k) { return c.ENDF[(r - 1) + 18 * (s - 1) + 36 * k]; }

}  // namespace zek
