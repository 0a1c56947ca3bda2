#include "translator/NASOUT.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/STOP.h"
#include "translator/GETFLDS.h"
#include "translator/NASIN.h"
#include "translator/NASOUT6.h"
#include "translator/NASOUT7.h"
#include "translator/TRKEY.h"
#include "translator/TRMAIN.h"
#include "translator/TRUNIT.h"

namespace zek {

ZekOut ZOT;

namespace {

// Control-line word codes of the translator's keyword table.
constexpr int K_BEGIN = 4, K_MPC = 29, K_SOLUTION = 40, K_VERSION = 59, K_SPC = 81, K_SUBCASE = 119;

// The continuation identifier holds seven digits of a record number.
constexpr int64_t MAXREC = 9'999'999;

const char* const SUMTXT[Z_NSUM] = {
    " GRID points............", " COORDinate systems ....", " SPC cards .............",
    " CROD elements .........", " CBAR elements .........", " CQUAD8 elements .......",
    " CTETRA elements .......", " CPENTA elements .......", " CHEXA elements ........",
    " CSHEAR elements .......", " CTRIA3 elements .......", " CQUAD4 elements .......",
    " CONM2 elements ........", " CELAS2 elements .......", " CDAMP2 elements .......",
    " CVISC elements ........", " PROPerty cards ........", " MATerial cards ........",
    " LOAD cards ............",
};

struct Capacity {};

// The copy pass: every line up to ENDDATA into the line store, columns
// 1-80 with comments from "!" on blank, column 81 marking a next line
// that begins with "+" or "*".  The last record is always "ENDDATA".
void copy_deck() {
  const int64_t most = std::min<int64_t>(MAXREC, NASMAX);
  std::string raw, held;
  int64_t n = 0;
  for (;;) {
    const bool got = TRREAD(1, raw);
    std::string line(81, ' ');
    if (got) line.replace(0, std::min<size_t>(raw.size(), 80), raw.substr(0, 80));
    const size_t bang = line.find('!');
    if (bang != std::string::npos) line.replace(bang, 81 - bang, 81 - bang, ' ');
    const bool last = !got || line.compare(0, 7, "ENDDATA") == 0;
    if (last) line.replace(0, 7, "ENDDATA");
    else if (n > 0 && (line[0] == '+' || line[0] == '*')) held[80] = line[0];
    if (n > 0) TRDIRW(3, n, held);
    if (n + 1 > most) throw Capacity{};
    held = line;
    ++n;
    if (last) break;
  }
  TRDIRW(3, n, held);
  ZOT.NREC = n;
}

// True when the bulk data after record KREC hold a DISP card.
bool has_disp() {
  const int64_t at = ZOT.KREC;
  bool found = false;
  while (!found && ZNEXT())
    found = ZOT.LINE.compare(0, 4, "DISP") == 0;
  ZOT.KREC = at;
  return found;
}

// The load sets of the bulk cards by kind: (mechanical, thermal).  NASTRAN
// selects the two apart (LOAD and TEMPERATURE(LOAD)), ZEK applies every
// card of the case's number.
using LoadSetKinds = std::map<int64_t, std::pair<bool, bool>>;

LoadSetKinds load_set_kinds() {
  const int64_t at = ZOT.KREC;
  LoadSetKinds sets;
  while (ZNEXT()) {
    const std::string_view l(ZOT.LINE);
    const bool thermal = l.compare(0, 8, "TEMP    ") == 0 || l.compare(0, 8, "TEMPD   ") == 0;
    bool mech = false;
    for (const char* n : {"FORCE   ", "FORCE1  ", "MOMENT  ", "MOMENT1 ", "AVECTOR ", "LOAD    ", "PLOAD2  ",
                          "PLOAD4  "})
      mech = mech || l.compare(0, 8, n) == 0;
    int64_t sid = 0;
    if (!(mech || thermal) || !ZINT(9, 16, sid) || sid <= 0) continue;
    auto& f = sets[sid];
    f.first = f.first || mech;
    f.second = f.second || thermal;
  }
  ZOT.KREC = at;
  return sets;
}

// The selections of subcase k: a set of temperatures only is a thermal
// load; a case whose number no load card has selects none (NASTRAN stops
// on a set that is not there; enforced values act in every subcase).
void add_subcase(std::vector<std::string>& out, int32_t k, const LoadSetKinds& sets) {
  const auto f = sets.find(k);
  const bool mech = f != sets.end() && f->second.first, thermal = f != sets.end() && f->second.second;
  out.push_back(cat("SUBCASE =", fI(k, 8)));
  if (mech) out.push_back(cat("   LOAD =", fI(k, 8)));
  if (thermal) out.push_back(cat("   TEMPERATURE(LOAD) =", fI(k, 8)));
}

// The subcases of the deck's SUBCASE lines; a ZEK deck that names none
// takes one load case per load set of its cards, so each set gets its
// subcase.
std::vector<std::string> subcase_lines(const std::vector<int32_t>& named) {
  const LoadSetKinds sets = load_set_kinds();
  std::vector<std::string> out;
  if (named.empty())
    for (const auto& f : sets) add_subcase(out, static_cast<int32_t>(f.first), sets);
  for (const int32_t k : named) add_subcase(out, k, sets);
  return out;
}

// The bulk-data version from the console, until a positive one.
void ask_version() {
  while (!(ZOT.VERSION > 0.0)) {
    CONLIN("");
    CONPRM(" Specify ZEK Bulk Data Version .... ");
    const std::string a = console_answer();
    double v = 0.0;
    if (RDREAL(std::string_view(a).substr(0, std::min<size_t>(a.size(), 8)), v)) ZOT.VERSION = v;
  }
}

}  // namespace

bool ZNEXT() {
  if (ZOT.KREC >= ZOT.NREC) return false;
  ++ZOT.KREC;
  TRDIRR(3, ZOT.KREC, ZOT.LINE);
  ZOT.LINE.resize(81);
  return true;
}

void ZMOVE(int a, int b, int c) {
  for (int k = a; k <= b; ++k) ZOT.OUT[c - 1 + k - a] = ZOT.LINE[k - 1];
}

void ZSET(int c, std::string_view text) { ZOT.OUT.replace(c - 1, text.size(), text); }

void ZNAME(std::string_view name) { ZOT.OUT = pad(name, 80); }

void ZPUT(std::string_view line) { TRWRIT(2, line.substr(0, LASTNB(line))); }

void ZPUTW(std::string_view line, int width) { TRWRIT(2, pad(line, width)); }

std::string ZID(char mark, int64_t rec) { return std::string(1, mark) + fI(rec, 7); }

void ZCHAIN(char mark, int64_t rec) {
  const std::string id = ZID(mark, rec);
  ZSET(73, id);
  ZPUT(ZOT.OUT);
  ZNAME(id);
}

bool ZBLANK(int a, int b) {
  for (int k = a; k <= b; ++k)
    if (ZOT.LINE[k - 1] != ' ') return false;
  return true;
}

bool ZINT(int a, int b, int64_t& v) {
  double x = 0.0;
  v = 0;
  if (!RDINT(std::string_view(ZOT.LINE).substr(a - 1, b - a + 1), x) || std::fabs(x) > 2147483647.0) return false;
  v = static_cast<int64_t>(x);
  return true;
}

void ZWARN(std::initializer_list<std::string_view> lines, bool drop) {
  for (std::string_view l : lines) CONLIN(l);
  for (std::string_view l : lines) TRWRIT(4, l);
  ++ZOT.NWARN;
  if (drop) ++ZOT.NDROP;
}

void ZUNTR() {
  // A blank line carries no data.
  ZWARN({" WARNING : The following ZEK card is not translated : ", cat(" ", ZOT.LINE)}, !ZBLANK(1, 80));
}

namespace {

void large_field() { ZWARN({cat(" WARNING : ", ZOT.LINE.substr(0, 8), " is LARGE field card - not transfered.")}); }

// The record ahead of the card rules: ENDDATA (end), INCLUDE, comment or
// large field; true when it was dealt with.
bool other(bool cord_large, bool& end) {
  const std::string& l = ZOT.LINE;
  end = l.compare(0, 7, "ENDDATA") == 0;
  if (end) return true;
  ZOT.L = LASTNB(l);
  ZOT.OUT.assign(80, ' ');
  if (l.compare(0, 7, "INCLUDE") == 0 || l[0] == '$') {
    ZPUT(l);
    return true;
  }
  if (l.substr(0, 8).find('*') != std::string::npos && !(cord_large && l.compare(0, 4, "CORD") == 0)) {
    large_field();
    return true;
  }
  return false;
}

}  // namespace

bool ZCONT(bool star, bool next) {
  const char mark = ZOT.LINE[80];
  if (!(mark == '+' || (star && mark == '*'))) return false;
  ZCHAIN(mark, next ? ZOT.KREC + 1 : ZOT.KREC);
  if (!ZNEXT()) return false;
  ZMOVE(9, 72, 9);
  return true;
}

void ZSKIP() {
  while (ZOT.LINE[80] == '+' && ZNEXT()) {
  }
}

void ZLOOP(const ZekTest* tests, size_t ntests, bool cord_large, bool closing) {
  bool end = false;
  while (!end && ZNEXT()) {
    if (other(cord_large, end)) continue;
    const ZekTest* hit = nullptr;
    for (size_t t = 0; t < ntests && !hit; ++t)
      for (const char* n : tests[t].names)
        if (n && ZOT.LINE.compare(0, std::char_traits<char>::length(n), n) == 0) hit = &tests[t];
    if (hit) hit->rule();
    else ZUNTR();
  }
  drop_empty_warnings();
  ZPUT("ENDDATA");
  CONLIN("");
  CONLIN("");
  CONLIN(" ZEK -> NASTRAN translation summary : ");
  CONLIN("");
  for (int k = 0; k < Z_NSUM; ++k)
    if (ZOT.NCNT[k] > 0) CONLIN(cat(SUMTXT[k], fI(ZOT.NCNT[k], 6)));
  if (closing) CONLIN(" ");
}

int NASOUT() {
  ZOT = ZekOut{};
  try {
    copy_deck();
  } catch (const Capacity&) {
    const std::string m = " ERROR : Out of capacity, Number of lines > 9,999,999";
    TRWARN(m, m);
    return EXIT_ERROR;
  }
  // A store not written whole would read as a deck without its bulk data.
  if (TRFAIL(3)) return end_on_failed_write();
  for (const char* l : {"$", "SOL  24", "TIME 100000", "CEND", "$"}) ZPUT(l);

  // The control section.  Constraint sets hold for every subcase, so they
  // stand ahead of the subcases, and so do the output requests.
  int nspc = 0, nmpc = 0;
  int32_t solution = 1;
  std::vector<int32_t> named;
  std::vector<std::string> subcases;
  bool begin = false;
  while (!begin && ZNEXT()) {
    if (ZOT.LINE[0] == '$') continue;
    if (ZOT.LINE.compare(0, 7, "ENDDATA") == 0) break;
    std::string l = ZOT.LINE.substr(0, 80);
    CTLLIN(l);
    if (FLD.NWORD == 0) continue;
    const int32_t k = field_integer(FLD.VAL[2]);
    switch (FLD.KIND[1]) {
      case K_SPC:
        if (nspc++ == 0) {
          ZPUT(cat("SPC =", fI(k, 8)));
          ZOT.SPCSET = k;
        }
        break;
      case K_MPC:
        if (nmpc++ == 0) ZPUT(cat("MPC =", fI(k, 8)));
        break;
      case K_SUBCASE:
        named.push_back(k);
        break;
      case K_VERSION: ZOT.VERSION = FLD.VAL[2]; break;
      case K_SOLUTION: solution = k; break;
      case K_BEGIN: begin = true; break;
      default: break;
    }
  }
  // Enforced displacements need a selected SPC set to take effect.
  if (begin && nspc == 0 && has_disp()) ZPUT(cat("SPC =", fI(ZOT.SPCSET, 8)));
  if (begin) subcases = subcase_lines(named);
  if (!begin) {
    for (const int32_t k : named) {
      ZPUT(cat("SUBCASE =", fI(k, 8)));
      ZPUT(cat("   LOAD =", fI(k, 8)));
    }
    ZPUT("BEGIN BULK");
    ZPUT("ENDDATA");
    const std::string m = " ERROR : ZEK deck has no BEGIN line - no bulk data translated";
    TRWARN(m, m);
    return EXIT_ERROR;
  }
  ask_version();
  ZPUT("$");
  ZPUT(cat("TITLE  = \"ZEK TO NASTRAN TRANSLATED FILE, ver ", fF(ZOT.VERSION, 5, 2), "\""));
  for (const char* l : {"$", "DISP   = ALL", "SPCF   = ALL", "FORCE  = ALL", "STRESS = ALL", "STRAIN = ALL", "$"})
    ZPUT(l);
  for (const std::string& l : subcases) ZPUT(l);
  ZPUT("BEGIN BULK");
  // The NASTRAN deck is a static analysis whatever the ZEK deck asks: an
  // input check (SOLUTION 0) too would be solved there.
  if (solution != 1)
    ZWARN({cat(" WARNING : SOLUTION", fI(solution, 3), " is not transfered - the NASTRAN deck is a static solution (SOL 24)")});
  if (ZOT.VERSION >= 7.0) NASOUT7();
  else NASOUT6();
  return ZOT.NDROP > 0 ? EXIT_INCOMPLETE : EXIT_NORMAL;
}

}  // namespace zek
