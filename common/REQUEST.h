// Output request tables: what the listing, the universal files and the
// post-processor files receive, per element type and result kind.  Set by
// the control-section reader, read by every result writer.
//
// Identifier ranges (first, last) of PRTREQ, ELPRT, FRQREQ and PSDREQ:
// (0, 0) nothing; first >= 0 the identifiers first..last; first = last = -s
// the members of SET s; BIG stands for all.
#pragma once
#include <cstdint>

namespace zek {

inline constexpr int32_t BIG = 99999999;

// A fixed table numbered from 1 with the first index varying fastest, the
// layout in which records carry it: T(i, j, k), 1 <= i <= N1 and so on.
template <class T, int N1, int N2 = 1, int N3 = 1>
struct Tab {
  static constexpr int SIZE = N1 * N2 * N3;
  T v[SIZE] = {};
  constexpr T& operator()(int i, int j = 1, int k = 1) { return v[(i - 1) + N1 * ((j - 1) + N2 * (k - 1))]; }
  constexpr const T& operator()(int i, int j = 1, int k = 1) const {
    return v[(i - 1) + N1 * ((j - 1) + N2 * (k - 1))];
  }
  T* data() { return v; }
  const T* data() const { return v; }
};

namespace reqdef {
constexpr Tab<int32_t, 2, 2, 10> prtreq() {
  Tab<int32_t, 2, 2, 10> t;
  t(1, 1, 6) = 1;  // the mass group of a shifted assembly: all by default
  t(2, 1, 6) = BIG;
  return t;
}
constexpr Tab<int32_t, 5, 30> rows(int32_t form) {
  Tab<int32_t, 5, 30> t;
  for (int r = 1; r <= 30; ++r) {
    t(3, r) = 1;
    t(4, r) = BIG;
    t(5, r) = form;
  }
  return t;
}
}  // namespace reqdef

// One-dimensional tables are arrays of 21 used from index 1 (X[k], k = 1..20).
// The universal-file flags UFOUT sit with the control data (CTL.UFOUT).
struct ReqData {
  int32_t ECHO[21] = {};                       // echo kind k: 1 echo the input data
  Tab<int32_t, 4, 20> SYSPRT;                  // matrix kind j: first/last row, first/last column
  Tab<int32_t, 3, 20> MATOUT;                  // (1,1) stiffness, (1,2) mass: 0 none, 1 text, 2 binary
  Tab<int32_t, 2, 2, 10> PRTREQ = reqdef::prtreq();  // (first/last, group J, request K)
  Tab<double, 2, 10> CRITLV;                   // (group J, request K): critical level
  Tab<int32_t, 3, 20> ELPRT;                   // type t: first, last element; word 3 always 0
  Tab<int32_t, 5, 30> FRQREQ = reqdef::rows(1);  // row r: ids, components, 1 phase / 2 imaginary
  Tab<int32_t, 5, 30> PSDREQ = reqdef::rows(2);  // row r: ids, components, 1 full / 2 summary
  int32_t POSTOUT[21] = {};                    // result kind k: 0 none, else written (columns)
  int32_t POSTSET[21] = {};                    // result kind k: 0 all, s only the members of SET s
};

extern ReqData REQ;

}  // namespace zek
