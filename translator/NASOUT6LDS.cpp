// Loads, materials, properties and tables, bulk-data versions below 7.0.
#include <string>

#include "common/EDIT.h"
#include "translator/GETFLDS.h"
#include "translator/NASOUT.h"
#include "translator/NASOUT6.h"
#include "translator/NASOUT7.h"

namespace zek::out6 {

namespace {

constexpr const char* ONE = "      1.";

}  // namespace

// Columns 33-56 move eight to the right to open a field for the factor: 1., 0., 0. from there end
// up in 41-64, behind the factor in 33-40.
void force() {
  // The older card has no scale factor: NASTRAN gets 1.
  ZMOVE(1, 32, 1);
  ZSET(33, ONE);
  ZMOVE(33, 56, 41);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_LOAD];
}

void avector() {
  // The gravity vector of NASTRAN is the opposite of the acceleration.
  double a[3];
  // The three components are read before OUT is touched, so a field that is no number sends the
  // card to ZUNTR with no GRAV line begun and no load counted.
  for (int k = 0; k < 3; ++k)
    if (!RDREAL(std::string_view(ZOT.LINE).substr(16 + 8 * k, 8), a[k])) {
      ZUNTR();
      return;
    }
  ZNAME("GRAV");
  ZMOVE(9, 16, 9);
  ZSET(17, "       0");
  ZSET(25, ONE);
  for (int k = 0; k < 3; ++k) ZSET(33 + 8 * k, REALF8(-a[k]));
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_LOAD];
}

void mat1() {
  ZMOVE(1, 48, 1);
  // Columns 49-72 restart at column 9 of a second line; a card that ends by column 48 needs none.
  if (ZOT.L > 48) {
    const std::string tail = ZOT.LINE.substr(48, 24);
    ZCHAIN('+', ZOT.KREC);
    ZSET(9, tail);
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_MAT];
}

void mat2() {
  ZNAME("MAT8");
  ZMOVE(9, 48, 9);
  ZMOVE(49, 56, 65);
  // A continuation calls for the second line even when columns 57-80 are blank, since its first
  // two fields go there, at column 57 behind the tail in 33-56.
  if (ZOT.L > 56 || ZOT.LINE[80] == '+') {
    const std::string tail = ZOT.LINE.substr(56, 24);
    const bool more = ZOT.LINE[80] == '+';
    ZCHAIN('+', ZOT.KREC);
    ZSET(33, tail);
    if (more && ZNEXT()) {
      ZMOVE(9, 24, 57);
      if (!ZBLANK(25, 32)) {
        ZCHAIN('+', ZOT.KREC);
        ZMOVE(25, 32, 25);
      }
    }
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_MAT];
}

void pbar() {
  // Each identifier numbers the continuation record that follows it.
  ZMOVE(1, 64, 1);
  while (ZCONT(false, true)) {
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_PROP];
}

void pbeam() {
  ZNAME("PBAR");
  ZMOVE(9, 32, 9);
  ZMOVE(65, 72, 33);
  ZMOVE(57, 64, 41);
  ZMOVE(49, 56, 49);
  // The factors come from columns 25-48 of the first record and must be taken before ZNEXT
  // replaces LINE.
  const out7::BeamShear shear = out7::beam_shear();
  int lines = 1;
  if (ZOT.LINE[80] == '+' && ZNEXT()) {
    // This field belongs to the first bar line, so it is moved before ZCHAIN writes that line.
    ZMOVE(73, 80, 57);
    ZCHAIN('+', ZOT.KREC);
    ZMOVE(9, 72, 9);
    ++lines;
    // A second continuation is read past so that the card loop does not meet it; nothing of it is
    // kept.
    if (ZOT.LINE[80] == '+') ZNEXT();
  }
  out7::put_beam_shear(shear, lines);
  ++ZOT.NCNT[Z_PROP];
}

void layers() {
  ZNAME("PCOMP");
  ZMOVE(9, 16, 9);
  ZMOVE(33, 40, 17);
  ZMOVE(25, 32, 25);
  if (ZOT.LINE.substr(16, 8).find('1') != std::string::npos) ZSET(65, "     SYM");
  if (ZOT.LINE[80] == '+') ZSET(73, ZID('+', ZOT.KREC));
  ZPUT(ZOT.OUT);
  // NASTRAN lists the plies from the bottom up.
  const bool bottom = ZOT.LINE.compare(40, 6, "BOTTOM") == 0 || ZOT.LINE.compare(41, 6, "BOTTOM") == 0 ||
                      ZOT.LINE.compare(42, 6, "BOTTOM") == 0;
  if (!bottom)
    ZWARN({" WARNING : LAYERS are translated to PCOMP, althought the ply",
           "           lay-up has to be reversed (from bottom to the top).",
           "           Check PCOMP card for lay-up and Zo offset."});
  while (ZOT.LINE[80] == '+') {
    // OUT still holds the line just written; its columns 73-80 become the name of the next line.
    ZNAME(ZOT.OUT.substr(72, 8));
    if (!ZNEXT()) break;
    ZMOVE(9, 32, 9);
    ZMOVE(33, 56, 41);
    if (!ZBLANK(57, 64)) ZWARN({" WARNING : LAYERS to PCOMP transformation is not completed."});
    if (ZOT.LINE[80] == '+') ZSET(73, ZID('+', ZOT.KREC));
    ZPUT(ZOT.OUT);
  }
  ++ZOT.NCNT[Z_PROP];
}

void table() {
  ZNAME("TABLED1");
  ZMOVE(9, 16, 9);
  out7::table_points();
}

}  // namespace zek::out6
