// Test support for the aerodynamic modules on decks: the bulk-data reader
// writes the card file; the grid record that the grid module would leave is
// written here from the test's own grids and systems; the module runs on the
// card cursor with its slices carved as the setup driver carves them.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "common/AERREC.h"
#include "common/CARDS.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "model/AERODATA.h"
#include "model/INPUTA.h"
#include "tests/support/testdeck.h"

namespace aerotest {

// A coordinate system: label, kind (1 cylindrical, 2 rectangular,
// 3 spherical), origin and axes by columns.
struct Sys {
  int32_t cid, kind;
  double o[3];
  double t[9];
};
inline constexpr double EYE[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The grid record: grids labelled 1..NUMNP at (label, 0, 0) in basic
// directions, and the systems given.
struct Grd {
  std::vector<int32_t> gid, cd, cid, ctype;
  std::vector<double> x1, x2, x3, td, tc, origin;
  zek::GrdRec rec() {
    return {gid.data(), x1.data(), x2.data(), x3.data(), cd.data(), td.data(), cid.data(), ctype.data(), tc.data(),
            origin.data()};
  }
};

// Moves the card cursor past the cards of the modules before code.
inline void skipto(int code) {
  int it = 0, nx = 0;
  while (true) {
    const int32_t at = zek::CRD.IREC;
    zek::GETCRD(0, it, nx);
    if (it < 0 || it >= code) {
      zek::CRD.IREC = at;
      return;
    }
  }
}

// Writes record 1 of ZEK003.BIN and sets NCORDS to the systems' count.
inline void grdrec(const std::vector<Sys>& systems) {
  using namespace zek;
  const int n = MOD.NUMNP;
  Grd g;
  for (int i = 1; i <= n; ++i) {
    g.gid.push_back(i), g.cd.push_back(0);
    g.x1.push_back(i), g.x2.push_back(0), g.x3.push_back(0);
    g.td.insert(g.td.end(), EYE, EYE + 9);
  }
  for (const Sys& s : systems) {
    g.cid.push_back(s.cid), g.ctype.push_back(s.kind);
    g.tc.insert(g.tc.end(), s.t, s.t + 9);
    g.origin.insert(g.origin.end(), s.o, s.o + 3);
  }
  MOD.NCORDS = static_cast<int>(systems.size());
  UOPENX(60, scratch_name(3), UKind::SEQ, UStat::REPLACE);
  write_grid_record(60, g.rec(), n, MOD.NCORDS);
  UCLOSE(60);
}

// The aerodynamic grid module on the cursor, with the driver's slices.
inline void inputa() { zek::InputaCarve::run(zek::WORKARR(), zek::MAXWRD_STD); }

// The aerodynamic data module on the cursor, with the driver's slices.
inline void aerodata() { zek::AerodataCarve::run(zek::WORKARR(), zek::MAXWRD_STD); }

using zektest::record;

template <class T>
std::vector<T> take(zek::RecIn& in, int64_t n);
template <>
inline std::vector<int32_t> take(zek::RecIn& in, int64_t n) {
  std::vector<int32_t> v(n);
  in.I(v.data(), n);
  return v;
}
template <>
inline std::vector<double> take(zek::RecIn& in, int64_t n) {
  std::vector<double> v(n);
  in.R(v.data(), n);
  return v;
}

}  // namespace aerotest
