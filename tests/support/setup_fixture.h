// Test fixture of the setup modules: a card file written record by record,
// the setup scratch files opened as the run opens them, and DRVSET run
// in-process with the listing and the console captured.
#pragma once
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "model/DRVSET.h"
#include "tests/support/zektest.h"

namespace setuptest {

using zektest::record;

// One field of a card line: kind -2 blank, -1 integer, 0 real, 1..12 keyword.
struct F {
  int kind;
  double v;
};
inline F I(double v) { return {-1, v}; }
inline F R(double v) { return {0, v}; }
inline const F B{-2, 0.0};
inline F K(int code) { return {code, 0.0}; }

struct Card {
  int type;                          // card type code
  std::vector<std::vector<F>> lines;  // up to 8 fields a line
};

// Card type codes of the registry.
enum : int {
  SET = 1, FREEBODY = 2, GRID = 3, CORD1C = 4, CORD1R = 5, CORD1S = 6, CORD2C = 7, CORD2R = 8, CORD2S = 9,
  GRIDA = 10, SPLINE = 11, MPCADD = 12, MPC = 13, COUPG = 14, RBE2 = 15, MAT1 = 16, PSHELL = 21, AERO = 29,
  WTFACT = 32, PROD = 33, CROD = 34, CQUAD4 = 64, SEQGP = 69, SPC = 70, SPC1 = 71, FORCE = 76
};

inline Card grid(int id, int cp, double x, double y, double z, int cd = 0, int cons = 0, int se = 0) {
  return {GRID, {{I(id), I(cp), R(x), R(y), R(z), I(cd), cons ? I(cons) : B, se ? I(se) : B}}};
}
inline Card cord2(int type, int id, int ref, const double (&a)[3], const double (&b)[3], const double (&c)[3]) {
  return {type,
          {{I(id), I(ref), R(a[0]), R(a[1]), R(a[2]), R(b[0]), R(b[1]), R(b[2])}, {R(c[0]), R(c[1]), R(c[2])}}};
}
inline Card cord1(int type, int id, int g1, int g2, int g3) { return {type, {{I(id), I(g1), I(g2), I(g3)}}}; }

class SetupRun : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    zektest::ClearedRunDir::SetUp();
    zek::CRD = zek::CrdData{};
    zek::CRDTAB(0);
    zek::reset_listing();
    con_.emplace();
    zek::open_listing("SETUP.REZ");
  }
  void TearDown() override {
    zek::close_listing();
    con_.reset();
    zektest::ClearedRunDir::TearDown();
  }

  // The card file, then the scratch files of the setup phase.
  void cards(const std::vector<Card>& deck) {
    zek::UOPENX(zek::UNIT_CARDWR, zek::scratch_name(zek::UNIT_CARDS), zek::UKind::DIR, zek::UStat::NEW, 120);
    int64_t recno = 0;
    for (size_t c = 0; c < deck.size(); ++c) {
      const auto& card = deck[c];
      for (size_t l = 0; l < card.lines.size(); ++l) {
        int next = 0;
        if (l + 1 == card.lines.size()) next = c + 1 < deck.size() ? deck[c + 1].type : -1;
        zek::Rec r;
        r.i(card.type).i(next).i(8);
        for (int k = 0; k < 8; ++k) r.i(k < static_cast<int>(card.lines[l].size()) ? card.lines[l][k].kind : -2);
        for (int k = 0; k < 8; ++k) r.r(k < static_cast<int>(card.lines[l].size()) ? card.lines[l][k].v : 0.0);
        zek::DIRWR(zek::UNIT_CARDWR, ++recno, r);
      }
    }
    records_ = recno;
    counts(deck);
    // The element table as the card-file writer leaves it.
    std::vector<int32_t> ielem;
    for (const auto& c : deck)
      if (zek::element_type_of_card(c.type) > 0) {
        int32_t row[10] = {static_cast<int32_t>(c.lines[0][0].v), zek::element_type_of_card(c.type)};
        ielem.insert(ielem.end(), row, row + 10);
      }
    zek::UOPENX(zek::UNIT_ELTAB, zek::scratch_name(zek::UNIT_ELTAB), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::SEQWR(zek::UNIT_ELTAB, zek::Rec().I(ielem.data(), static_cast<int64_t>(ielem.size())));
    zek::UCLOSE(zek::UNIT_ELTAB);
    zek::UOPENX(zek::UNIT_LOADS, zek::scratch_name(zek::UNIT_LOADS), zek::UKind::SEQ, zek::UStat::NEW);
    zek::SEQWR(zek::UNIT_LOADS, zek::Rec().i(0));  // the one load-case identifier of a deck without loads
    zek::MOD.IPROG = 1;
    zek::OPNFIL(2);
  }

  // The model counts and element groups, as the card registry and the
  // card-file writer derive them.
  static void counts(const std::vector<Card>& deck) {
    auto& m = zek::MOD;
    for (const auto& c : deck) {
      ++m.NCARD[c.type];
      m.NCARDL[c.type] = std::max(m.NCARDL[c.type], static_cast<int32_t>(c.lines.size()));
      if (zek::element_type_of_card(c.type) > 0) {
        ++m.NTOT;
        m.NDOFMX = std::max(m.NDOFMX, zek::NDFTYP[zek::element_type_of_card(c.type)]);
      }
    }
    zek::CRDTAB(1);
    m.NELTYP = 0;
    for (int t = 1; t <= 18; ++t) {
      if (m.EGRP[t][2] == 0 && m.EGRP[t][3] == 0) continue;
      const int g = ++m.NELTYP;
      for (int w = 2; w <= 10; ++w) m.EGRP[g][w] = m.EGRP[t][w];
      m.EGRP[g][1] = t;
    }
    m.LCASES = 1;
  }

  // DRVSET; the exit status when the run ended inside it, -1 when it returned.
  int setup(int64_t maxwrd = zek::MAXWRD_STD) {
    try {
      zek::DRVSET(zek::WORKARR(), maxwrd);
    } catch (const zek::RunEnded& e) {
      return e.status;
    } catch (const zek::ProgramStop&) {
      return zek::EXIT_PROGRAM;
    }
    return -1;
  }

  // The console and the listing so far, as printed lines.
  std::vector<std::string> console() { return con_->lines(); }
  std::vector<std::string> listing() {
    zek::close_listing();
    return zektest::shown(read("SETUP.REZ"));
  }

  int64_t records_ = 0;

 private:
  std::optional<zektest::Console> con_;
};

}  // namespace setuptest
