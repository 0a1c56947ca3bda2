// Loads, constraints, sets, tables, frequency and aerodynamic cards,
// bulk-data versions 7.0 on.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/EDIT.h"
#include "translator/GETFLDS.h"
#include "translator/NASOUT.h"
#include "translator/NASOUT7.h"

namespace zek::out7 {

namespace {

// The "all" pattern with the first line as built.
void carried() {
  while (ZCONT()) {
  }
  ZPUT(ZOT.OUT);
}

bool is_endt(std::string_view field) {
  const size_t a = field.find_first_not_of(' ');
  return a != std::string_view::npos && rtrim(field.substr(a)) == "ENDT";
}

}  // namespace

void aero() {
  ZMOVE(1, 16, 1);
  ZMOVE(25, 32, 25);
  ZMOVE(49, 56, 17);
  ZPUT(ZOT.OUT);
}

void aestat() {
  ZPUT("AESTAT");
  // The card is the aerodynamic load of a ZEK load case; the NASTRAN card
  // keeps none of it.
  if (!ZBLANK(17, 72)) {
    const std::string_view id = rtrim(std::string_view(ZOT.LINE).substr(8, 8));
    ZWARN({cat(" WARNING : AESTAT ", id.substr(std::min(id.size(), id.find_first_not_of(' '))),
               " aerodynamic load is not transfered")});
  }
}

void gust() {
  ZMOVE(1, 16, 1);
  ZMOVE(25, 32, 25);
  ZPUT(ZOT.OUT);
}

void spline() {
  ZNAME("SPLINE2");
  ZMOVE(9, 16, 9);
  ZMOVE(17, 24, 65);
  ZPUT(ZOT.OUT);
  ZSKIP();
}

void load() {
  ZMOVE(1, 72, 1);
  carried();
  ++ZOT.NCNT[Z_LOAD];
}

void force() {
  ZMOVE(1, 64, 1);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_LOAD];
}

void avector() {
  ZNAME("GRAV");
  ZMOVE(9, 56, 9);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_LOAD];
}

void pload2() {
  ZPUT(ZOT.LINE.substr(0, ZOT.L));
  ++ZOT.NCNT[Z_LOAD];
}

void pload4() {
  ZPUT(ZOT.LINE.substr(0, std::min(ZOT.L, 72)));
  ZSKIP();
  ++ZOT.NCNT[Z_LOAD];
}

void mpc() {
  ZMOVE(1, 72, 1);
  carried();
}

void coupg() {
  // Every column of the component field must be a digit or blank.
  for (int k = 33; k <= 40; ++k)
    if (ZCOL(k) != ' ' && (ZCOL(k) < '0' || ZCOL(k) > '9')) {
      ZUNTR();
      return;
    }
  for (int k = 33; k <= 40; ++k) {
    const char d = ZCOL(k);
    if (d < '1' || d > '6') continue;
    ZNAME("MPC");
    ZMOVE(9, 16, 9);
    ZMOVE(17, 24, 17);
    ZSET(32, std::string(1, d));
    ZSET(33, "      1.");
    ZMOVE(25, 32, 41);
    ZSET(56, std::string(1, d));
    ZSET(57, "     -1.");
    ZPUT(ZOT.OUT);
  }
}

void spc() {
  ZPUT(ZOT.LINE.substr(0, ZOT.L));
  ++ZOT.NCNT[Z_SPC];
}

void disp() {
  // The enforced displacements join the SPC set that the deck selects.
  double v[7] = {};
  for (int j = 1; j <= 6; ++j)
    if (!RDREAL(std::string_view(ZOT.LINE).substr(8 * j + 8, 8), v[j])) {
      ZUNTR();
      return;
    }
  const std::string set = fI(ZOT.SPCSET, 8);
  for (int j = 1; j <= 6; ++j) {
    if (v[j] == 0.0) continue;
    ZNAME("SPC");
    ZSET(9, set);
    ZMOVE(9, 16, 17);
    ZSET(32, std::to_string(j));
    ZMOVE(8 * j + 9, 8 * j + 16, 33);
    ZPUT(ZOT.OUT);
  }
  ++ZOT.NCNT[Z_SPC];
}

void spc1() {
  ZMOVE(1, 72, 1);
  carried();
}

void seqgp() {
  ZMOVE(1, 72, 1);
  ZPUT(ZOT.OUT);
}

void table_points() {
  // NASTRAN reads the points up to "ENDT": it follows the last value, on
  // a line of its own when the last line is full.
  bool endt = false;
  auto has_endt = [&] {
    for (int c = 9; c <= 65; c += 8) endt = endt || is_endt(std::string_view(ZOT.OUT).substr(c - 1, 8));
  };
  bool any = false;
  while (ZCONT()) {
    any = true;
    has_endt();
  }
  if (!endt) {
    int last = 1;
    if (any)
      for (int f = 2; f <= 9; ++f)
        if (std::string_view(ZOT.OUT).substr(8 * f - 8, 8).find_first_not_of(' ') != std::string_view::npos) last = f;
    if (!any || last == 9) {
      ZCHAIN('+', ZOT.KREC);
      last = 1;
    }
    ZSET(8 * last + 1, "ENDT    ");
  }
  ZPUT(ZOT.OUT);
}

void table() {
  ZNAME("TABLED1");
  ZMOVE(9, 16, 9);
  table_points();
}

void tabrnd1() {
  ZMOVE(1, 72, 1);
  table_points();
}

void freq() {
  ZMOVE(1, 72, 1);
  carried();
}

void rload() {
  // The amplitude and phase tables in the fields TB and TP.
  ZNAME("RLOAD2");
  ZMOVE(9, 24, 9);
  ZMOVE(25, 32, 41);
  ZMOVE(33, 40, 49);
  ZPUT(ZOT.OUT);
}

void set() {
  ZNAME("SET1");
  ZMOVE(9, 72, 9);
  carried();
}

}  // namespace zek::out7
