// The superelement file: what superelement generation writes and the SUPEL
// element reads (sequential, the framing of common/UNITS.h).
//   1  NPAIR, NSUP, NCASE
//   2  the NSUP superelement node labels
//   3 .. NCASE+2   one load-case identifier each
//   then NPAIR pair records SUPREC: N (6 or 12); the upper triangle of the
//   pair stiffness by columns; N (node label, component) pairs; N loads
//   per case, case after case.  Stiffness and loads in the basic system of
//   the generating model; the DOFs node by node, components 1..6.
// Superelement generation stages its pairs on ZEK030.BIN in the same
// SUPREC layout.
#pragma once
#include <cstdint>
#include <vector>

namespace zek {

struct SupHead {
  int32_t npair = 0, nsup = 0, ncase = 0;
  std::vector<int32_t> labels;  // nsup node labels
  std::vector<int32_t> cases;   // ncase identifiers
};

struct SupPair {
  int n = 0;
  double k[78] = {};     // packed upper triangle, order n
  int32_t dof[24] = {};  // (label, component) of each DOF
  std::vector<double> p; // p[c*n + i]: DOF i, case c
};

void SUPWRH(int unit, const SupHead& h);
// False when the records do not hold a header whose counts agree with
// them, or that asks for more than maxnod nodes or maxcase cases.
bool SUPRDH(int unit, SupHead& h, int32_t maxnod, int32_t maxcase);

void SUPWRP(int unit, const SupPair& s, int32_t ncase);
// False at the end of the file or for a record that is not a SUPREC of
// ncase cases with six DOFs per node in component order.
bool SUPRDP(int unit, SupPair& s, int32_t ncase);

}  // namespace zek
