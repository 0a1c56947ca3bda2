#include "deck/BDCSORT.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/BDCPOST.h"
#include "deck/CRDTAB.h"
#include "deck/EXECTL.h"
#include "deck/RUNINPUTS.h"

namespace zek {

namespace {

constexpr std::string_view KEYWD[13] = {"",     "THRU", "ALL",  "END", "TOP",    "BOTTOM", "ELEM",
                                        "NODE", "AERO", "SYM",  "STRESS", "STRAIN", "LAM"};

// Cards that take no continuation line.
bool nocont(int code) {
  switch (code) {
    case 4: case 5: case 6: case 14: case 69: case 30: case 80: case 81: case 82: case 83: case 84: case 95:
      return true;
    default:
      return false;
  }
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// A signed integer that fits 32 bits, nothing else.
bool readint(std::string_view t, double& value) {
  size_t k = 0;
  bool neg = false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) neg = t[k++] == '-';
  if (k == t.size()) return false;
  int64_t v = 0;
  for (; k < t.size(); ++k) {
    if (!digit(t[k])) return false;
    v = v * 10 + (t[k] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<double>(v);
  return true;
}

// Powers of ten that a double holds exactly.
constexpr double EXACT_TEN[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The full conversion of a real whose syntax readreal has checked: the
// text in C form (exponent letter 'e', none left out, no '+' in front).
bool convert_real_text(std::string_view t, double& value) {
  char buf[40];
  if (t.size() + 2 > sizeof buf) return false;  // no field is this long
  size_t n = 0, k = 0;
  if (t[0] == '+' || t[0] == '-') {
    if (t[0] == '-') buf[n++] = '-';
    ++k;
  }
  for (; k < t.size() && (digit(t[k]) || t[k] == '.'); ++k) buf[n++] = t[k];
  if (k < t.size()) {
    buf[n++] = 'e';
    if (t[k] != '+' && t[k] != '-') ++k;  // the letter
    for (; k < t.size(); ++k) buf[n++] = t[k];
  }
  buf[n] = '\0';
  auto r = std::from_chars(buf, buf + n, value);
  if (r.ptr != buf + n) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as the nearest small number; overflow is unreadable.
    value = std::strtod(buf, nullptr);
    if (std::isinf(value)) return false;
  } else if (r.ec != std::errc{}) {
    return false;
  }
  return std::isfinite(value);
}

// Sign, digits with the point, then an exponent letter E, D or Q with an
// optionally signed integer, or a signed integer straight after the
// mantissa (1.5+3 is 1500.0).  At most 16 columns.
bool readreal(std::string_view t, double& value) {
  size_t k = 0;
  bool neg = false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) neg = t[k++] == '-';
  int digits = 0, points = 0;
  // The digits as one integer while they fit, and the power of ten that
  // scales it.  Once it stops growing it is past 2**53, so the fast path
  // below never takes it.
  uint64_t mant = 0;
  int scale = 0;
  for (; k < t.size(); ++k) {
    const char c = t[k];
    if (digit(c)) {
      ++digits;
      if (mant < uint64_t{1000000000000000000}) mant = mant * 10 + static_cast<uint64_t>(c - '0');
      scale -= points;
    } else if (c == '.') {
      if (++points > 1) return false;
    } else {
      break;
    }
  }
  if (digits == 0 || points != 1) return false;
  if (k < t.size()) {
    const char c = t[k];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') ++k;
    else if (c != '+' && c != '-') return false;
    bool eneg = false;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) eneg = t[k++] == '-';
    if (k == t.size()) return false;
    int e = 0;
    for (; k < t.size(); ++k) {
      if (!digit(t[k])) return false;
      if (e < 1000) e = e * 10 + (t[k] - '0');
    }
    scale += eneg ? -e : e;
  }
  // Digits and power both exact: one multiplication or division rounds
  // them as the full conversion does.
  if (mant <= uint64_t{1} << 53 && scale >= -22 && scale <= 22) {
    const double m = static_cast<double>(mant);
    value = scale >= 0 ? m * EXACT_TEN[scale] : m / EXACT_TEN[-scale];
    if (neg) value = -value;
    return true;
  }
  return convert_real_text(t, value);
}

// LINE (80 columns) starts with the name: a compare of known length, done
// inline, for every deck line.
template <size_t N>
bool starts(const std::string& line, const char (&name)[N]) {
  return std::memcmp(line.data(), name, N - 1) == 0;
}

// One deck line: TXTRD on the deck's unit, a plain stream for an included
// file (the unit table stops at 99).
bool nextline(std::FILE* inc, std::string& line) { return inc ? read_text_line(inc, line) : TXTRD(UNIT_DECK, line); }

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void addinput(const std::string& name) {
  for (const std::string& s : MOD.INFILE)
    if (s == name) return;
  MOD.INFILE.push_back(name);
}

// Registry names as 8-byte keys, for one compare per name.
uint64_t key8(const char* p) {
  uint64_t k;
  std::memcpy(&k, p, 8);
  return k;
}

// The text between the first and the last non-blank character.
std::string_view strip(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

// A two-line message and an empty line, to the listing, then the console.
void twolines(const std::string& a, const std::string& b) {
  for (auto* put : {&LSTLIN, &CONLIN}) {
    put(a);
    put(b);
    put("");
  }
}

// " PROCESS ABORTED :" and the reason, listing then console; the run ends.
[[noreturn]] void aborted(const std::string& reason, const std::string& advice) {
  LSTLIN("");
  CONLIN("");
  twolines(cat(" PROCESS ABORTED : ", reason), cat(fX(18), " ", advice));
  ENDRUN(true);
}

}  // namespace

bool decode_field(std::string_view field, int32_t& kind, double& value) {
  value = 0.0;
  std::string_view t;
  bool point = false;
  if (field.size() <= 16) {
    // A field of a card line, as two words: its blanks and its point found
    // a word at a time.
    char b[16];
    std::memset(b, ' ', sizeof b);
    std::memcpy(b, field.data(), field.size());
    uint64_t w[2];
    std::memcpy(w, b, sizeof w);
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u, lows = 0x7f7f7f7f7f7f7f7fu;
    // The high bit of every byte that differs from C, exactly byte by byte.
    auto differs = [&](uint64_t x, char c) {
      x ^= static_cast<uint64_t>(c) * ones;
      return (((x & lows) + lows) | x) & highs;
    };
    const uint64_t used[2] = {differs(w[0], ' '), differs(w[1], ' ')};
    if ((used[0] | used[1]) == 0) {
      kind = -2;
      return true;
    }
    const int first = used[0] ? __builtin_ctzll(used[0]) / 8 : 8 + __builtin_ctzll(used[1]) / 8;
    const int last = used[1] ? 8 + (63 - __builtin_clzll(used[1])) / 8 : (63 - __builtin_clzll(used[0])) / 8;
    t = field.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
    point = (differs(w[0], '.') & differs(w[1], '.')) != highs;
  } else {
    t = strip(field);
    if (t.empty()) {
      kind = -2;
      return true;
    }
    point = t.find('.') != std::string_view::npos;
  }
  kind = point ? 0 : -1;
  // Every keyword starts with a letter, no number does.
  if (t.size() <= 8 && t[0] >= 'A' && t[0] <= 'Z')
    for (int r = 1; r <= 12; ++r) {
      const std::string_view kw = KEYWD[r];
      if (t.size() <= kw.size() && kw.compare(0, t.size(), t) == 0) kind = r;
    }
  if (kind > 0) return true;
  return kind == -1 ? readint(t, value) : readreal(t, value);
}

void CMPCRD(int& result, int32_t ta, int32_t ia, int32_t fa, int32_t ca, int32_t tb, int32_t ib, int32_t fb,
            int32_t cb) {
  // Compared, not subtracted: identification numbers span the whole range.
  if (ta != tb) result = ta > tb;
  else if (ia != ib) result = ia > ib;
  else if (fa != fb) result = fa > fb;
  else result = ca >= cb;
}

void SRTCRD(int64_t n, int32_t* stack, int32_t* lnord, int32_t* lntyp, int32_t* lnid, int32_t* lnfrst,
            int32_t* lncont) {
  if (n < 2) return;
  // Signed order as unsigned order.
  auto biased = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) ^ 0x80000000u); };
  auto before = [&](int64_t a, int64_t b) {
    int r;
    CMPCRD(r, lntyp[a], lnid[a], lnfrst[a], lncont[a], lntyp[b], lnid[b], lnfrst[b], lncont[b]);
    return r == 0;
  };
  // A deck written in numbering order is sorted already: one pass finds it.
  int64_t i = 1;
  while (i < n && !before(i, i - 1)) ++i;
  if (i == n) return;

  // The card types in increasing order, as ranks 0..ntypes-1: the type
  // less its smallest when the codes are few, else through a sorted list.
  int32_t tmin = lntyp[0], tmax = lntyp[0];
  for (int64_t k = 1; k < n; ++k) {
    tmin = std::min(tmin, lntyp[k]);
    tmax = std::max(tmax, lntyp[k]);
  }
  std::vector<int32_t> codes;
  if (static_cast<int64_t>(tmax) - tmin >= n) {
    codes.assign(lntyp, lntyp + n);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  }
  auto rank = [&](int32_t t) {
    return codes.empty() ? static_cast<int64_t>(t) - tmin
                         : std::lower_bound(codes.begin(), codes.end(), t) - codes.begin();
  };
  const int64_t ntypes = codes.empty() ? static_cast<int64_t>(tmax) - tmin + 1 : static_cast<int64_t>(codes.size());

  // Lines go to their type's range in table order, each as one word: the
  // identification number over the line's position.  A range is sorted on
  // these words only when it is out of order, so that a deck written type
  // by type costs no comparison sort; lines of one number (a card and its
  // continuations) are then put in (first line, continuation) order.
  std::vector<int64_t> start(static_cast<size_t>(ntypes) + 1, 0);
  for (int64_t k = 0; k < n; ++k) ++start[rank(lntyp[k]) + 1];
  for (int64_t t = 0; t < ntypes; ++t) start[t + 1] += start[t];
  std::vector<uint64_t> keys(static_cast<size_t>(n));
  {
    std::vector<int64_t> fill(start.begin(), start.end() - 1);
    for (int64_t k = 0; k < n; ++k) keys[fill[rank(lntyp[k])]++] = biased(lnid[k]) << 32 | static_cast<uint64_t>(k);
  }
  auto at = [&](int64_t s) { return static_cast<int64_t>(keys[s] & 0xffffffffu); };
  for (int64_t t = 0; t < ntypes; ++t) {
    const auto b = keys.begin() + start[t], e = keys.begin() + start[t + 1];
    if (!std::is_sorted(b, e)) std::sort(b, e);
    for (int64_t s = start[t]; s < start[t + 1];) {
      int64_t u = s + 1;
      while (u < start[t + 1] && keys[u] >> 32 == keys[s] >> 32) ++u;
      auto by_line = [&](uint64_t x, uint64_t y) {
        return before(static_cast<int64_t>(x & 0xffffffffu), static_cast<int64_t>(y & 0xffffffffu));
      };
      if (u - s > 1 && !std::is_sorted(keys.begin() + s, keys.begin() + u, by_line))
        std::sort(keys.begin() + s, keys.begin() + u, by_line);
      s = u;
    }
  }
  for (int32_t* a : {lnord, lntyp, lnid, lnfrst, lncont}) {
    for (int64_t k = 0; k < n; ++k) stack[k] = a[at(k)];
    std::copy(stack, stack + n, a);
  }
}

namespace {

// The deck's bulk-data version must be given and not newer than this
// program reads.  True for a deck older than version 7.
bool old_bulk_version() {
  const double version = CTL.VERSION;
  if (version < 0.0)
    aborted("ZEK Bulk Data Deck version is not specified.", "Specify version by VERSION Executive command.");
  if (version > static_cast<double>(7.29f))
    aborted(cat("ZEK Bulk Data Deck version is defined as ", version >= 100.0 ? fPE(version, 12, 5) : fF(version, 5, 2)),
            "Updated ZEK software version is required for run.");
  return version < 7.0;
}

// The bulk-data lines of the deck and of the one file it may include, as
// the line table takes them: comment lines dropped, cut or padded to 80
// columns, the old card names renamed, a '!' comment blanked.
class BulkInput {
 public:
  // The next card line, its text as read and its line number; false at the
  // end of the bulk data (ENDDATA or the end of the deck).
  bool next(std::string& raw, std::string& line, int& lineno) {
    for (;;) {
      ++lineno;
      if (!nextline(inc_.get(), raw)) {
        if (inc_) {
          inc_.reset();
          continue;
        }
        return false;
      }
      if (!raw.empty() && raw[0] == '$') continue;
      line.assign(raw, 0, std::min<size_t>(raw.size(), 80));
      line.resize(80, ' ');
      if (starts(line, "ENDDATA")) {
        if (inc_) {
          inc_.reset();
          continue;
        }
        return false;
      }
      if (starts(line, "CFORCES")) line.replace(0, 7, "LOADF  ");
      else if (starts(line, "PRESS")) line.replace(0, 5, "LOADQ");
      size_t bang = line.find('!');
      if (bang != std::string::npos) std::fill(line.begin() + static_cast<std::ptrdiff_t>(bang), line.end(), ' ');
      if (!starts(line, "INCLUDE")) return true;
      include(line);
    }
  }

 private:
  // Opens the file an INCLUDE line names; one that is missing or nested is
  // passed over with an error line.
  void include(const std::string& line) {
    const std::string name = include_name(line);
    if (!inc_) {
      std::error_code ec;
      // The listing grows while it would be read: it is never an input.
      // Nor is the console's file, where the run's output is redirected.
      const bool listing =
          (!MOD.INFILE.empty() && std::filesystem::equivalent(name, listing_name(MOD.INFILE.front()), ec)) ||
          is_console_file(name);
      if (!listing && std::filesystem::is_regular_file(name, ec)) inc_.reset(std::fopen(name.c_str(), "rb"));
      if (inc_) {
        addinput(name);
        return;
      }
    }
    const std::string msg =
        cat(" ERROR : INCLUDE file : ", name, inc_ ? " is nested. Fille skipped." : " not found. Fille skipped.");
    SETREJ();
    CONLIN(msg);
    LSTLIN(msg);
  }

  std::unique_ptr<std::FILE, FileClose> inc_;
};

// What a line is: the card it starts or continues and its sort key.
struct LineHead {
  bool contline = false;  // a '+' or '*' continuation line
  bool large = false;     // 16-column fields
  bool bad = false;
  int32_t type = 0, id = 0, first = 0, cont = 0;
};

// The line table being filled, line by line: each card line decoded into
// its fields (CRD.IFLD/RFLD on the way) and its sort key.
struct LineTable {
  int32_t *lntyp, *lnid, *lnfrst, *lncont, *lnnf, *lnkind;
  double* lnval;
  int64_t maxlin;
  bool old;    // a deck older than version 7: nine fields to a small line
  int nsmall;  // fields of a small line
  // The registry's names by 8-byte key in an open-addressed table: one
  // probe or two per line instead of a scan of the registry.
  static constexpr int NSLOT = 256;
  uint64_t slot_key[NSLOT] = {};
  int slot_type[NSLOT] = {};  // 0: free
  static_assert(NSLOT > NCDNAM, "a free slot ends every probe");
  int64_t ncline = 0;  // lines stored
  int64_t nerr = 0;    // lines rejected
  int64_t items = 0;   // fields of the current card so far
  // The line stored last is a large-field line whose fields 5..8 may still
  // come from a "*" line: two large lines make one line of the small layout,
  // so that every reader sees the same card in either layout.
  bool half = false;

  LineTable(int32_t* typ, int32_t* id, int32_t* frst, int32_t* cont, int32_t* nf, int32_t* kind, double* val,
            int64_t most, bool older)
      : lntyp(typ), lnid(id), lnfrst(frst), lncont(cont), lnnf(nf), lnkind(kind), lnval(val), maxlin(most),
        old(older), nsmall(older ? 9 : 8) {
    // Registry order: a repeated name keeps its first code, as a scan would.
    for (int c = 1; c <= CRD.NCDTYP; ++c) {
      const uint64_t k = key8(CRD.CARDNM[c].data());
      int at = slot_of(k);
      while (slot_type[at] != 0 && slot_key[at] != k) at = (at + 1) % NSLOT;
      if (slot_type[at] == 0) {
        slot_key[at] = k;
        slot_type[at] = c;
      }
    }
  }

  void add(const std::string& raw, std::string& line, int lineno) {
    ++ncline;
    if (ncline > maxlin) {
      mark_run_failed();
      twolines(" ERROR : Total number of Bulk Data Cards is larger than",
               "         available memory. Increase memory with MEM command.");
      ENDRUN(true);
    }
    const int64_t at = ncline - 1;  // 0-based position of the new line
    LineHead h = identify(line, at);
    const int nf = h.bad ? 0 : decode_fields(line, h);
    if (h.bad) {
      reject(raw, lineno);
      return;
    }
    if (h.contline && h.large && half) {
      complete_half(at);
      return;
    }
    store(at, h, nf, lineno);
  }

 private:
  static int slot_of(uint64_t k) { return static_cast<int>((k * 0x9E3779B97F4A7C15ull) >> 56); }

  // The card of a continuation line is the line's before it; any other
  // line starts a card whose name the registry knows.
  LineHead identify(std::string& line, int64_t at) {
    LineHead h;
    h.contline = line[0] == '+' || line[0] == '*';
    if (h.contline) {
      h.large = line[0] == '*';
      if (ncline == 1) {
        h.bad = true;
      } else {
        h.type = lntyp[at - 1];
        h.id = lnid[at - 1];
        h.first = lnfrst[at - 1];
        h.cont = lncont[at - 1] + 1;
      }
      return h;
    }
    for (int k = 0; k < 8; ++k)
      if (line[k] == '*') {
        h.large = true;
        line[k] = ' ';
      }
    const uint64_t k8 = key8(line.data());
    for (int at = slot_of(k8); slot_type[at] != 0; at = (at + 1) % NSLOT)
      if (slot_key[at] == k8) {
        h.type = slot_type[at];
        break;
      }
    if (h.type == 0) {
      h.bad = true;
    } else {
      h.first = static_cast<int32_t>(ncline);
      h.cont = 0;
      items = 0;
    }
    return h;
  }

  // The fields of the line into CRD.IFLD/RFLD; the number of fields the
  // line holds.  A field that does not decode, a superelement card without
  // its file, or an identification number beyond 32 bits makes it bad.
  int decode_fields(const std::string& line, LineHead& h) {
    int nf = h.large ? 4 : nsmall;
    const int width = h.large ? 16 : 8;
    int ndec = nf;
    const bool supel = !h.contline && h.type == 50;
    if (supel) {
      if (h.large) h.bad = true;
      ndec = old ? 2 : 4;
    }
    for (int k = 1; k <= 9; ++k) CRD.RFLD[k] = 0.0;
    for (int k = 1; k <= ndec && !h.bad; ++k) {
      int32_t kd;
      double v;
      if (!decode_field(std::string_view(line).substr(8 + (k - 1) * width, width), kd, v)) h.bad = true;
      CRD.IFLD[k] = kd;
      CRD.RFLD[k] = v;
    }
    if (supel && !h.bad) {
      superelement_file(line, ndec, h);
      nf = 8;
    }
    if (!h.bad && !h.contline) {
      // The identification number must fit the integer it becomes.
      const double v = CRD.IFLD[1] > 0 ? 0.0 : std::trunc(CRD.RFLD[1]);
      if (v < -2147483648.0 || v > 2147483647.0) h.bad = true;
      else h.id = static_cast<int32_t>(v);
    }
    return nf;
  }

  // The superelement file: the non-blank characters after the decoded
  // fields, blanks dropped, first 32 of them, kept as fields 5..8.  A file
  // that does not open makes the line bad.
  static void superelement_file(const std::string& line, int ndec, LineHead& h) {
    const std::string name = supel_name(line, static_cast<size_t>(8 + ndec * 8));
    for (int k = ndec + 1; k <= 9; ++k) {
      CRD.IFLD[k] = -2;
      CRD.RFLD[k] = 0.0;
    }
    const std::string text = pad(name, 32);
    for (int k = 0; k < 4; ++k) std::memcpy(&CRD.RFLD[5 + k], text.data() + 8 * k, 8);
    if (!name.empty() && UOPEN(UNIT_BLOCKS, name, UKind::SEQ, UStat::OLD)) {
      UCLOSE(UNIT_BLOCKS);
      addinput(name);
    } else {
      h.bad = true;
    }
  }

  void reject(const std::string& raw, int lineno) {
    half = false;
    --ncline;
    ++nerr;
    ERRLIN(cat(" ERROR : Unregular Bulk Data Entry at line :", fI(lineno, 8)));
    std::string echo = raw.substr(0, std::min<size_t>(raw.size(), 80));
    LSTLIN(cat(" ", pad(echo, 80)));
  }

  // A "*" line after a large-field line: its four fields are fields 5..8
  // of the line before.
  void complete_half(int64_t at) {
    --ncline;
    int32_t* kind1 = lnkind + 9 * (at - 1);
    double* val1 = lnval + 9 * (at - 1);
    for (int k = 0; k < 4; ++k) {
      kind1[4 + k] = CRD.IFLD[k + 1];
      val1[4 + k] = CRD.RFLD[k + 1];
    }
    half = false;
  }

  // A continuation that its card takes no continuation, or that brings the
  // card past 40 fields, is counted as an error and not stored.
  bool continuation_refused(int32_t type, int lineno) {
    if (nocont(type)) {
      --ncline;
      ++nerr;
      mark_run_failed();
      twolines(cat(" ERROR : ", CRD.CARDNM[type], "card is not allowed to has a continuation card."),
               cat("         Input line :", fI(lineno, 8)));
      half = false;
      return true;
    }
    if (!is_list_card(type) && items > 40) {
      // Counted like the other errors: a cut card would be read wrongly.
      --ncline;
      ++nerr;
      mark_run_failed();
      twolines(" ERROR : Total number of input data larger than",
               cat("         permited (40). Input No :", fI(lineno, 8)));
      half = false;
      return true;
    }
    return false;
  }

  void store(int64_t at, const LineHead& h, int nf, int lineno) {
    half = false;
    if (h.large) {
      for (int k = nf + 1; k <= nsmall; ++k) {
        CRD.IFLD[k] = -2;
        CRD.RFLD[k] = 0.0;
      }
      nf = nsmall;
      half = true;
    }
    items += nf;
    if (h.contline && continuation_refused(h.type, lineno)) return;
    lnnf[at] = nf;
    int32_t* kind = lnkind + 9 * at;
    double* val = lnval + 9 * at;
    for (int k = 0; k < nf; ++k) {
      kind[k] = CRD.IFLD[k + 1];
      val[k] = CRD.RFLD[k + 1];
    }
    lntyp[at] = h.type;
    lnid[at] = h.id;
    lnfrst[at] = h.first;
    lncont[at] = h.cont;
  }
};

// The element count and the largest DOF count of one element, from the
// first lines of the element cards.
void count_elements(int64_t ncline, const int32_t* lntyp, const int32_t* lncont) {
  MOD.NTOT = 0;
  MOD.NDOFMX = 0;
  for (int64_t i = 0; i < ncline; ++i) {
    const int t = element_type_of_card(lntyp[i]);
    if (lncont[i] != 0 || t == 0) continue;
    ++MOD.NTOT;
    MOD.NDOFMX = std::max(MOD.NDOFMX, NDFTYP[t]);
  }
}

}  // namespace

void BDCSORT(int32_t* lcid, int32_t* lnord, int32_t* lntyp, int32_t* lnid, int32_t* lnfrst, int32_t* lncont,
             int32_t* lnnf, int32_t* lnkind, double* lnval, int64_t maxlin) {
  PTIME(38, 1);
  CRDTAB(0);
  CONLIN("");
  CONLIN(" BDCSORT");
  int lineno = 0;
  MOD.NTOT = 0;
  const std::string deckname = UNAME(UNIT_DECK);
  addinput(deckname);

  EXECTL(lcid, maxlin, lineno);
  file_group_options();

  LineTable table(lntyp, lnid, lnfrst, lncont, lnnf, lnkind, lnval, maxlin, old_bulk_version());
  BulkInput input;
  std::string raw, line;
  while (input.next(raw, line, lineno)) table.add(raw, line, lineno);

  const int64_t ncline = table.ncline;
  if (table.nerr > 0)
    aborted("Bulk Data Deck has unregular entities.", cat("Review ", listing_name(deckname), " file and correct input."));
  if (ncline == 0) {
    ERRLIN(" ERROR : Total number of Bulk Data Cards equal to zero.");
    ENDRUN(true);
  }

  for (int64_t i = 0; i < ncline; ++i) lnord[i] = static_cast<int32_t>(i + 1);
  SRTCRD(ncline, lcid, lnord, lntyp, lnid, lnfrst, lncont);
  count_elements(ncline, lntyp, lncont);

  BDCPOST(lcid, lnord, lntyp, lnid, lnfrst, lncont, lnnf, lnkind, lnval, ncline, maxlin);
  MOD.NMAXGE = std::max(MOD.NUMNP, MOD.NTOT);
  PTIME(38, 2);
}

BdcsortCarve::BdcsortCarve(Carve& cv, int64_t maxwrd)
    : maxlin(2 * (maxwrd / 35) - 1),
      lcid(cv.I(maxlin)),
      lnord(cv.I(maxlin)),
      lntyp(cv.I(maxlin)),
      lnid(cv.I(maxlin)),
      lnfrst(cv.I(2 * maxlin)),
      lncont(cv.I(maxlin)),
      lnnf(cv.I(maxlin)),
      lnkind(cv.I(9 * maxlin)),
      lnval(cv.R(9 * maxlin)) {}

void BdcsortCarve::run(double* work, int64_t maxwrd) {
  Carve cv(work);
  const BdcsortCarve c(cv, maxwrd);
  cv.check(maxwrd, "BDCSORT ");
  BDCSORT(c.lcid, c.lnord, c.lntyp, c.lnid, c.lnfrst, c.lncont, c.lnnf, c.lnkind, c.lnval, c.maxlin);
}

}  // namespace zek
