#include "translator/NASOUT6.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "common/EDIT.h"
#include "translator/NASOUT.h"
#include "translator/NASOUT7.h"

namespace zek {

namespace {

// Where a rule is the same as from version 7.0 on, the loop takes it.
const ZekTest TESTS[] = {
    {{"GRID"}, out6::grid},
    {{"CORD1C", "CORD1R", "CORD1S"}, out6::cord1},
    {{"CORD2C", "CORD2R", "CORD2S"}, out6::cord2},
    {{"CMASS"}, out6::cmass},
    {{"CELAS2"}, out6::celas2},
    {{"CROD"}, out7::crod},
    {{"CBAR"}, out6::cbar},
    {{"CBEAM"}, out6::cbeam},
    {{"CMEMB"}, out6::cmemb},
    {{"CSHELL1", "CSHELL2"}, out6::cshell},
    {{"CSHEAR"}, out7::cshear},
    {{"CSOLID"}, out6::csolid},
    {{"FORCE", "MOMENT"}, out6::force},
    {{"AVECTOR"}, out6::avector},
    {{"PLOAD2"}, out7::pload2},
    {{"PLOAD4"}, out7::pload4},
    {{"MAT1"}, out6::mat1},
    {{"MAT2"}, out6::mat2},
    {{"COUPG"}, out7::coupg},
    {{"PROD"}, out7::prod},
    {{"PBAR"}, out6::pbar},
    {{"PBEAM"}, out6::pbeam},
    {{"LAYERS"}, out6::layers},
    {{"PSHEAR"}, [] { ZPUT(ZOT.LINE.substr(0, 80)), ++ZOT.NCNT[Z_PROP]; }},
    {{"PSHELL"}, out7::pshell12},
    {{"PSOLID"}, out7::psolid},
    {{"SPC1"}, out7::spc1},
    {{"DISP"}, out7::disp},
    {{"SEQGP"}, out7::seqgp},
    {{"TABLE"}, out6::table},
};

// The "one" pattern of the older layouts: OUT chained with the card's
// record number; the next record is read when column 81 of the card
// holds "+".
bool chain_card() {
  const bool more = ZOT.LINE[80] == '+';
  ZCHAIN('+', ZOT.KREC);
  return more && ZNEXT();
}

// The text of the 8-column field from column c, without its blanks
// around it.
std::string trim_field(int c) {
  const std::string f = ZOT.LINE.substr(c - 1, 8);
  const size_t a = f.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : std::string(rtrim(f.substr(a)));
}

}  // namespace

namespace out6 {

void grid() {
  ZPUT(ZOT.LINE.substr(0, 80));
  ++ZOT.NCNT[Z_GRID];
}

void cord1() {
  ZPUT(ZOT.LINE.substr(0, 80));
  ++ZOT.NCNT[Z_CORD];
}

void cord2() {
  // The third point of the system: columns 73-80 and the first two fields
  // of the continuation.
  ZMOVE(1, 72, 1);
  if (ZOT.L > 72 || ZOT.LINE[80] == '+') {
    const std::string tail = ZOT.LINE.substr(72, 8);
    const bool more = chain_card();
    ZSET(9, tail);
    if (more) ZMOVE(9, 24, 17);
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CORD];
}

void cmass() {
  ZNAME("CONM2");
  ZMOVE(9, 64, 9);
  if (ZOT.L > 64 || ZOT.LINE[80] == '+') {
    const std::string tail = ZOT.LINE.substr(64, 16);
    const bool more = chain_card();
    ZSET(9, tail);
    if (more) ZMOVE(9, 40, 25);
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CONM2];
}

void celas2() {
  ZPUT(ZOT.LINE.substr(0, std::min(ZOT.L, 56)));
  ++ZOT.NCNT[Z_CELAS2];
}

void cbar() {
  ZMOVE(1, 64, 1);
  if (ZOT.LINE[80] == '+' && chain_card()) ZMOVE(9, 72, 9);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CBAR];
}

void cbeam() {
  // Field 5 an integer: the orientation grid; else the orientation
  // vector of fields 6-8 goes where the bar card keeps it.
  ZNAME("CBAR");
  ZMOVE(9, 40, 9);
  int64_t g = 0;
  const std::string f5 = ZOT.LINE.substr(40, 8);
  if (!ZBLANK(41, 48) && f5.find('.') == std::string::npos && ZINT(41, 48, g)) ZMOVE(41, 48, 41);
  else ZMOVE(49, 72, 41);
  if (ZOT.LINE[80] == '+' && chain_card()) ZMOVE(9, 24, 9);
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CBAR];
}

void cmemb() {
  ZNAME("CQUAD8");
  ZMOVE(9, 72, 9);
  if (ZOT.L > 72 || ZOT.LINE[80] == '+') {
    const std::string tail = ZOT.LINE.substr(72, 8);
    const bool more = chain_card();
    ZSET(9, tail);
    if (more) {
      ZMOVE(9, 16, 17);
      ZMOVE(41, 48, 25);
      int64_t k = 0;
      if (ZINT(25, 32, k) && k > 0) ZMOVE(25, 32, 57);
    }
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[Z_CQUAD8];
}

void cshell() {
  int64_t g4 = 0;
  if (!ZINT(49, 56, g4)) {
    ZUNTR();
    return;
  }
  const bool tria = g4 == 0;
  ZNAME(tria ? "CTRIA3" : "CQUAD4");
  ZMOVE(9, tria ? 48 : 56, 9);
  const std::string thick = ZOT.LINE.substr(64, 8);
  if (ZOT.LINE[80] == '+' && ZNEXT()) ZMOVE(17, 24, tria ? 49 : 57);
  if (thick != "        ") {
    // The thickness at every corner.
    ZCHAIN('+', ZOT.KREC);
    for (int c = 25; c <= (tria ? 41 : 49); c += 8) ZSET(c, thick);
  }
  ZPUT(ZOT.OUT);
  ++ZOT.NCNT[tria ? Z_CTRIA3 : Z_CQUAD4];
}

void csolid() {
  const int l = ZOT.L;
  if (l >= 49 && l <= 56) {
    ZNAME("CTETRA");
    ZMOVE(9, 56, 9);
    ZPUT(ZOT.OUT);
    ++ZOT.NCNT[Z_CTETRA];
  } else if (l >= 65 && l <= 72) {
    ZNAME("CPENTA");
    ZMOVE(9, 72, 9);
    ZPUT(ZOT.OUT);
    ++ZOT.NCNT[Z_CPENTA];
  } else if (l >= 73) {
    // Grid 7 in columns 73-80, grid 8 on the continuation line, which is
    // taken only when the card is marked as continued.
    ZNAME("CHEXA");
    ZMOVE(9, 72, 9);
    const std::string g7 = ZOT.LINE.substr(72, 8);
    const std::string eid(trim_field(9));
    const bool more = chain_card();
    ZSET(9, g7);
    if (more) ZMOVE(9, 16, 17);
    ZPUT(ZOT.OUT);
    ++ZOT.NCNT[Z_CHEXA];
    if (!more)
      ZWARN({cat(" WARNING : CSOLID ", eid, " has no continuation line - CHEXA is without its 8th grid point")});
  } else {
    ZUNTR();
  }
}

}  // namespace out6

void NASOUT6() { ZLOOP(TESTS, std::size(TESTS), false, false); }

}  // namespace zek
