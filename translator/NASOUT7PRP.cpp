// Properties and materials, bulk-data versions 7.0 on.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/EDIT.h"
#include "translator/GETFLDS.h"
#include "translator/NASOUT.h"
#include "translator/NASOUT7.h"

namespace zek::out7 {

namespace {

constexpr const char* ONE = "      1.";

// Columns a..b of LINE as a real; 0 when blank or not a number.
double column_real(int a, int b) {
  double v = 0.0;
  return RDREAL(std::string_view(ZOT.LINE).substr(a - 1, b - a + 1), v) ? v : 0.0;
}

bool word_at(int c, const char* w) {
  const std::string f = ZOT.LINE.substr(c - 1, 8);
  return f == pad(w, 8) || f == " " + pad(w, 7) || f == fA(w, 8);
}

}  // namespace

void mat1() {
  ZMOVE(1, 72, 1);
  if (ZOT.LINE[80] == '+') {
    ZCHAIN('+', ZOT.KREC);
    if (ZNEXT()) ZMOVE(9, 32, 9);
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_MAT];
}

void mat2() {
  ZNAME("MAT8");
  ZMOVE(9, 72, 9);
  while (ZCONT()) {
    // The strain or stress form of the allowables.
    if (word_at(25, "STRAIN")) ZSET(25, ONE);
    else if (word_at(25, "STRESS")) ZSET(25, "        ");
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_MAT];
}

void prod() {
  ZPUT(ZOT.LINE.substr(0, std::min(ZOT.L, 56)));
  ++ZOT.NCNT[Z_PROP];
}

void pbar() {
  ZMOVE(1, 64, 1);
  while (ZCONT()) {
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_PROP];
}

BeamShear beam_shear() {
  const double a = column_real(25, 32);
  bool fits = true;
  const auto factor = [a, &fits](double as) {
    if (!(a > 0.0 && as > 0.0)) return std::string();
    const std::string f = REALFIT(as / a, 8);
    fits = fits && f.find('*') == std::string::npos;
    return f;
  };
  BeamShear s{factor(column_real(33, 40)), factor(column_real(41, 48)), ZOT.KREC};
  if (!fits) {
    // A NASTRAN deck with asterisks in a field cannot be read.
    const std::string_view id = rtrim(std::string_view(ZOT.LINE).substr(8, 8));
    ZWARN({cat(" WARNING : PBEAM ", id.substr(std::min(id.size(), id.find_first_not_of(' '))),
               " shear area to area ratio does not fit an 8-column field - not transfered")});
    s.k1.clear();
    s.k2.clear();
  }
  return s;
}

void put_beam_shear(const BeamShear& s, int lines) {
  if ((!s.k1.empty() || !s.k2.empty()) && lines < 3) {
    // Lines the beam card has no record for take identifiers of their own.
    for (; lines < 3; ++lines) {
      const std::string id = std::string("+") + static_cast<char>('R' + lines) + fI(s.first % 1000000, 6);
      ZSET(73, id);
      ZPUT(ZOT.OUT);
      ZNAME(id);
    }
    ZSET(9, fA(s.k1, 8));
    ZSET(17, fA(s.k2, 8));
  }
  ZPUT(ZOT.OUT);
}

void pbeam() {
  ZNAME("PBAR");
  ZMOVE(9, 32, 9);
  ZMOVE(65, 72, 33);
  ZMOVE(57, 64, 41);
  ZMOVE(49, 56, 49);
  const BeamShear shear = beam_shear();
  // The third record holds the nonstructural mass, which the bar has on
  // its first line.
  if (ZOT.LINE[80] == '+' && ZNEXT() && ZOT.LINE[80] == '+' && ZNEXT()) ZMOVE(17, 24, 57);
  ZOT.KREC = shear.first - 1;
  ZNEXT();
  // The bar keeps the first continuation's section data only.
  int lines = 1;
  for (; ZCONT(); ++lines) {
    if (lines > 1) ZOT.OUT.replace(8, 64, 64, ' ');
    if (lines == 2) {
      ZSET(9, fA(shear.k1, 8));
      ZSET(17, fA(shear.k2, 8));
    }
  }
  put_beam_shear(shear, lines);
  ++ZOT.NCNT[Z_PROP];
}

void layers() {
  ZNAME("PCOMP");
  ZMOVE(9, 32, 9);
  ZMOVE(49, 72, 49);
  while (ZCONT()) {
    // Two plies of material, thickness and angle, each with its output flag.
    ZOT.OUT.replace(32, 8, 8, ' ');
    ZOT.OUT.replace(64, 8, 8, ' ');
    if (!ZBLANK(9, 32)) ZSET(33, "     YES");
    if (!ZBLANK(41, 64)) ZSET(65, "     YES");
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_PROP];
}

void pshear() {
  std::string l = ZOT.LINE.substr(0, ZOT.L);
  l.resize(80, ' ');
  for (int c : {41, 49})
    if (!ZBLANK(c, c + 7)) l.replace(c - 1, 8, "    1.02");
  ZPUT(l);
  ++ZOT.NCNT[Z_PROP];
}

void pmemb() {
  ZNAME("PSHELL");
  ZMOVE(9, 24, 9);
  ZMOVE(33, 40, 25);
  ZMOVE(41, 48, 65);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_PROP];
}

void pshell() {
  ZMOVE(1, 72, 1);
  ZPUT(ZOT.OUT);
  ZSKIP();
  ++ZOT.NCNT[Z_PROP];
}

void pshell12() {
  int64_t k = 0;
  if (!ZINT(73, 80, k)) {
    ZUNTR();
    return;
  }
  ZNAME("PSHELL");
  ZMOVE(9, 16, 9);
  ZMOVE(25, 32, 25);
  ZMOVE(33, 40, 65);
  if (k == 3) {
    ZMOVE(17, 24, 33);
    ZSET(41, ONE);
  } else if (k == 2) {
    ZMOVE(17, 24, 17);
  } else {
    ZMOVE(17, 24, 17);
    ZMOVE(17, 24, 33);
    ZMOVE(17, 24, 49);
    ZSET(41, ONE);
    ZSET(57, " .833333");
  }
  ZPUT(ZOT.OUT);
  ZSKIP();
  ++ZOT.NCNT[Z_PROP];
}

void psolid() {
  ZMOVE(1, 32, 1);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_PROP];
}

void pstrip() {
  ZNAME("PSHELL");
  ZMOVE(9, 16, 9);
  ZMOVE(49, 56, 25);
  ZCHAIN('+', ZOT.KREC);
  ZMOVE(57, 64, 33);
  ZMOVE(65, 72, 41);
  if (ZOT.LINE[80] == '+' && ZNEXT()) {
    ZMOVE(9, 16, 49);
    ZMOVE(17, 24, 57);
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_PROP];
}

}  // namespace zek::out7
