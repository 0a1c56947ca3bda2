// Grid points, coordinate systems and elements, bulk-data versions 7.0 on.
#include <algorithm>
#include <cstdint>

#include "common/EDIT.h"
#include "translator/NASOUT.h"
#include "translator/NASOUT7.h"

namespace zek::out7 {

namespace {

// The "one" pattern: when column 81 holds "+", OUT is chained with the
// card's record number and the continuation record is read; OUT is then
// blank beyond the identifier for the moves of the rule.
bool one_more() {
  if (ZOT.LINE[80] != '+') return false;
  ZCHAIN('+', ZOT.KREC);
  return ZNEXT();
}

// Triangles and quadrilaterals: the identifier numbers the continuation
// record, which carries columns 25-32.
void shell_cont() {
  if (ZOT.LINE[80] != '+' || !ZNEXT()) {
    ZPUT(ZOT.OUT);
    return;
  }
  ZCHAIN('+', ZOT.KREC);
  ZMOVE(25, 32, 25);
  ZPUT(ZOT.OUT);
}

}  // namespace

void grid() {
  std::string l = ZOT.LINE.substr(0, 80);
  if (l.compare(0, 5, "GRIDA") == 0) l.replace(0, 5, "GRID ");
  ZPUT(l);
  ++ZOT.NCNT[Z_GRID];
}

void cord() {
  ZMOVE(1, 72, 1);
  while (ZCONT(true)) {
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CORD];
}

void crod() {
  int64_t pid = 0;
  if (!ZINT(17, 24, pid)) {
    ZUNTR();
    return;
  }
  if (pid > 0) {
    ZPUTW(ZOT.LINE.substr(0, 40), 40);
  } else {
    // No property: the section data stand on the card itself.
    ZNAME("CONROD");
    ZMOVE(9, 16, 9);
    ZMOVE(25, 80, 17);
    ZPUT(ZOT.OUT);
  }
  ++ZOT.NCNT[Z_CROD];
}

void cbar() {
  ZMOVE(1, 64, 1);
  while (ZCONT()) {
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CBAR];
}

void cbeam() {
  // The orientation (a grid in 41-48, or a vector in 41-64) stands where
  // the bar card keeps it.
  ZNAME("CBAR");
  ZMOVE(9, 64, 9);
  if (one_more()) ZMOVE(9, 24, 9);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CBAR];
}

void cmemb() {
  ZNAME("CQUAD8");
  ZMOVE(9, 72, 9);
  if (one_more()) {
    ZMOVE(9, 32, 9);
    ZMOVE(57, 64, 57);
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CQUAD8];
}

void csolid() {
  const int l = ZOT.L;
  if (ZOT.LINE[80] == '+') {
    ZNAME("CHEXA");
    ZMOVE(9, 72, 9);
    ZCHAIN('+', ZOT.KREC);
    if (ZNEXT()) ZMOVE(9, 24, 9);
    ZPUT(ZOT.OUT);
    ++ZOT.NCNT[Z_CHEXA];
  } else if (l >= 49 && l <= 56) {
    ZNAME("CTETRA");
    ZMOVE(9, 56, 9);
    ZPUT(ZOT.OUT);
    ++ZOT.NCNT[Z_CTETRA];
  } else if (l >= 65) {
    ZNAME("CPENTA");
    ZMOVE(9, 72, 9);
    ZPUT(ZOT.OUT);
    ++ZOT.NCNT[Z_CPENTA];
  } else {
    // Five grid points or fewer than four: no solid of NASTRAN.
    ZUNTR();
  }
}

void cshear() {
  ZPUTW(ZOT.LINE.substr(0, 56), 56);
  ++ZOT.NCNT[Z_CSHEAR];
}

void tria() {
  ZNAME("CTRIA3");
  ZMOVE(9, 48, 9);
  ZMOVE(57, 72, 49);
  shell_cont();
  ++ZOT.NCNT[Z_CTRIA3];
}

void quad() {
  ZNAME("CQUAD4");
  ZMOVE(9, 72, 9);
  shell_cont();
  ++ZOT.NCNT[Z_CQUAD4];
}

void cmass() {
  ZNAME("CONM2");
  ZMOVE(9, 72, 9);
  if (one_more()) ZMOVE(9, 56, 9);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CONM2];
}

void celas2() {
  ZPUT(ZOT.LINE.substr(0, std::min(ZOT.L, 64)));
  ++ZOT.NCNT[Z_CELAS2];
}

void as_is() {
  ZPUT(ZOT.LINE.substr(0, ZOT.L));
}

void cstrip() {
  ZNAME("CQUAD4");
  ZMOVE(9, 56, 9);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CQUAD4];
}

}  // namespace zek::out7
