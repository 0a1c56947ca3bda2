#include "translator/NASLDS.h"

#include <cmath>
#include <string>
#include <set>
#include <vector>

#include "common/EDIT.h"
#include "translator/GETFLDS.h"
#include "translator/NASCASE.h"
#include "translator/TRUNIT.h"

namespace zek {

namespace {

bool trim_eq(std::string_view f, std::string_view w) {
  size_t a = f.find_first_not_of(' ');
  if (a == std::string_view::npos) return w.empty();
  return rtrim(f.substr(a)) == w;
}

// Columns 1-72 of the first line, then every continuation's fields 2..9.
void with_conts(const std::string& in) {
  PUTLIN(UPTO(in, 72));
  while (CONTLN()) PLUSLN();
}

// Table continuations without the "ENDT" end mark, wherever it stands.
void table_conts() {
  while (CONTLN()) {
    std::string out = OUTLIN("+");
    MOVFLD(out, 2, NLP.LINE, 2, 8);
    for (size_t c = 0; c + 4 <= 80; ++c)
      if (out.compare(c, 4, "ENDT") == 0) out.replace(c, 4, "    ");
    PUTLIN(out);
  }
}

std::string field(std::string_view line, int k) { return std::string(line.substr(8 * (k - 1), 8)); }

int32_t intfld(std::string_view line, int k) {
  double v = 0.0;
  return RDINT(field(line, k), v) && std::fabs(v) < 1e9 ? static_cast<int32_t>(v) : 0;
}

// The card with the set number of field k as the ZEK deck numbers it.
std::string renumber(std::string line, int k, int32_t (*id)(int32_t)) {
  const int32_t sid = intfld(line, k);
  if (sid > 0 && id(sid) != sid) line.replace(8 * (k - 1), 8, pad(std::to_string(id(sid)), 8));
  return line;
}

// Component digits of c that are not among the digits of off.
int32_t without(int32_t c, int32_t off) {
  int32_t r = 0;
  for (char d : std::to_string(std::abs(c)))
    if (std::to_string(off).find(d) == std::string::npos) r = 10 * r + (d - '0');
  return r;
}

// "SPC1" cards of set sid: components c at the grids listed.
void spc1_list(int32_t sid, int32_t c, const std::vector<int32_t>& grids) {
  std::string l;
  int nf = 0;
  for (int32_t g : grids) {
    if (l.empty()) l = cat(pad("SPC1", 8), fI(sid, 8), fI(c, 8)), nf = 3;
    if (nf == 9) {
      PUTLIN(l);
      l = pad("+", 8);
      nf = 1;
    }
    l += fI(g, 8);
    ++nf;
  }
  if (!l.empty()) PUTLIN(l);
}

// The SPC1 card of the ZEK deck's SPC set without the components that
// take enforced displacements: those grids get cards of their own with
// the components that stay fixed.
void spc1_enforced(const std::string& in) {
  const int32_t sid = intfld(in, 2), c = intfld(in, 3);
  std::vector<std::string> lines{in};
  while (CONTLN()) lines.push_back(NLP.LINE);
  std::vector<int32_t> keep, own;
  auto grid = [&](int32_t g) {
    if (g <= 0) return;
    if (without(c, ENFCMP(g)) == c) keep.push_back(g);
    else own.push_back(g);
  };
  if (trim_eq(field(in, 5), "THRU")) {
    // A range: pieces between the grids that take enforced displacements.
    const int32_t lo = intfld(in, 4), hi = intfld(in, 6);
    std::set<int32_t> grids;
    for (const auto& e : NCS.ENF) grids.insert(e.first.first);
    auto range = [&](int32_t a, int32_t b) {
      if (a < b) PUTLIN(cat(pad("SPC1", 8), fI(sid, 8), fI(c, 8), fI(a, 8), "    THRU", fI(b, 8)));
      else if (a == b) spc1_list(sid, c, {a});
    };
    int32_t from = lo;
    for (int32_t g : grids) {
      if (g < lo || g > hi || without(c, ENFCMP(g)) == c) continue;
      range(from, g - 1);
      own.push_back(g);
      from = g + 1;
    }
    range(from, hi);
  } else {
    for (int k = 4; k <= 9; ++k) grid(intfld(in, k));
    for (size_t i = 1; i < lines.size(); ++i)
      for (int k = 2; k <= 9; ++k) grid(intfld(lines[i], k));
    spc1_list(sid, c, keep);
  }
  for (int32_t g : own)
    if (int32_t r = without(c, ENFCMP(g))) spc1_list(sid, r, {g});
}

}  // namespace

void NASLDS(Card card) {
  const std::string in = NLP.LINE;
  std::string out;
  switch (card) {
    case Card::SPC:
    case Card::SPCD:
      SECTN(S_SPC, N_SPC);
      // The enforced displacements of the subcases join the SPC set at
      // the end of the deck.
      if (card == Card::SPCD && NCS.CASES) break;
      out = OUTLIN("SPC");
      MOVFLD(out, 2, in, 2, 8);
      if (card == Card::SPC && !NCS.ENF.empty() && intfld(in, 2) == NCS.SPC) {
        for (int t = 0; t < 2; ++t) {
          const int32_t g = intfld(in, 3 + 3 * t);
          if (g <= 0 || ENFCMP(g) == 0) continue;
          const int32_t r = without(intfld(in, 4 + 3 * t), ENFCMP(g));
          if (r == 0) out.replace(8 * (2 + 3 * t), 24, 24, ' ');
          else out.replace(8 * (3 + 3 * t), 8, fI(r, 8));
        }
        if (LASTNB(out) <= 16) break;
      }
      PUTLIN(out);
      break;
    case Card::SPC1:
      SECTN(S_SPC, N_SPC);
      if (!NCS.ENF.empty() && intfld(in, 2) == NCS.SPC) spc1_enforced(in);
      else with_conts(in);
      break;
    case Card::MPC:
    case Card::MPCADD:
    case Card::RBE2:
      SECTN(S_RIGID);
      with_conts(in);
      break;
    case Card::SEQGP:
      SECTN(S_SEQGP);
      PUTLIN(UPTO(in, 72));
      break;
    case Card::LOAD:
      SECTN(S_LOAD, N_LOAD);
      // With subcases each one has its combination, written at the end.
      if (NCS.CASES) {
        while (CONTLN()) {
        }
        break;
      }
      with_conts(in);
      break;
    case Card::FORCE:
    case Card::FORCE1:
    case Card::MOMENT:
    case Card::MOMENT1:
      SECTN(S_LOAD, N_LOAD);
      PUTLIN(UPTO(renumber(in, 2, LOADID), 64));
      break;
    case Card::TEMP:
      SECTN(S_LOAD, N_LOAD);
      PUTLIN(UPTO(renumber(in, 2, TEMPID), 64));
      break;
    case Card::TEMPD:
      // One card per set and temperature pair: ZEK reads one pair a card.
      SECTN(S_LOAD, N_LOAD);
      for (int k = 2; k <= 8; k += 2) {
        if (intfld(in, k) <= 0) continue;
        out = OUTLIN("TEMPD");
        MOVFLD(out, 2, renumber(in, k, TEMPID), k, 2);
        PUTLIN(out);
      }
      break;
    case Card::GRAV:
      SECTN(S_LOAD, N_LOAD);
      out = OUTLIN("AVECTOR");
      MOVFLD(out, 2, renumber(in, 2, LOADID), 2, 6);
      PUTLIN(out);
      break;
    case Card::PLOAD2:
      SECTN(S_LOAD, N_LOAD);
      PUTLIN(renumber(in, 2, LOADID));
      break;
    case Card::PLOAD4:
      SECTN(S_LOAD, N_LOAD);
      PUTLIN(UPTO(renumber(in, 2, LOADID), 72));
      while (CONTLN()) {
        ++NLP.NREFUS;
        // A direction of the pressure is lost; blank fields lose nothing.
        if (LASTNB(UPTO(NLP.LINE, 72)) > 8) ++TRST.NDROP;
        TRWARN(" WARNING : PLOAD4 orientation vector is not transfered",
               " WARNING : PLOAD4 orientation vector is not transfered");
      }
      break;
    case Card::RANDPS:
    case Card::TABRNDG:
    case Card::FREQ1:
    case Card::FREQ2:
      PUTLIN(in);
      break;
    case Card::TABLED1:
      SECTN(S_TABLE);
      out = OUTLIN("TABLE");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      table_conts();
      break;
    case Card::TABRND1:
      SECTN(S_TABLE);
      PUTLIN(UPTO(in, 72));
      table_conts();
      break;
    case Card::FREQ:
      with_conts(in);
      break;
    case Card::RLOAD1:
    case Card::RLOAD2:
      out = OUTLIN("RLOAD");
      MOVFLD(out, 2, in, 2, 2);
      PUTLIN(out);
      break;
    case Card::SET:
    case Card::SET1:
      out = OUTLIN("SET");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      while (CONTLN()) PLUSLN();
      break;
    case Card::AERO:
      out = OUTLIN("");
      MOVFLD(out, 1, in, 1, 2);
      MOVFLD(out, 4, in, 4);
      MOVFLD(out, 7, in, 3);
      PUTLIN(out);
      break;
    case Card::AEROS:
      out = OUTLIN("AERO");
      MOVFLD(out, 2, in, 2, 5);
      PUTLIN(out);
      break;
    case Card::AESTAT:
      PUTLIN(OUTLIN("AESTAT"));
      break;
    case Card::GUST:
      out = OUTLIN("GUST");
      MOVFLD(out, 2, in, 2);
      MOVFLD(out, 4, in, 4);
      PUTLIN(out);
      break;
    case Card::SPLINE2:
      out = OUTLIN("SPLINE");
      MOVFLD(out, 2, in, 2);
      MOVFLD(out, 3, in, 9);
      PUTLIN(out);
      while (CONTLN()) {
      }
      break;
    default:
      break;
  }
}

}  // namespace zek
