#include "translator/NASIN.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/EDIT.h"
#include "common/PTIME.h"
#include "translator/GETFLDS.h"
#include "translator/NASLOOP.h"
#include "translator/NASORD.h"
#include "translator/TRUNIT.h"

namespace zek {

LnStore LNS;
int64_t NASMAX = 10'000'000;

namespace {

struct Capacity {};

// Position of the last stored line that is not a comment (0: none), and
// the running number of the made-up labels.
int64_t lastcard = 0;
int64_t nlabel = 0;

std::string trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

std::string tabs(std::string_view raw) {
  std::string s;
  s.reserve(raw.size() + 16);
  for (char c : raw) {
    if (c == '\t') {
      do s.push_back(' ');
      while (s.size() % 8 != 0);
    } else {
      s.push_back(c);
    }
  }
  return s;
}

bool is_include(std::string_view raw) { return upper(pad(raw, 7)) == "INCLUDE"; }

// The text of a real number that fits w columns with as much of its value
// as they can hold: fixed point or the exponent after the sign alone.
std::string fitreal(double v, int w) {
  std::string best;
  double err = INFINITY;
  char buf[64];
  auto consider = [&](const std::string& s) {
    double r;
    if (static_cast<int>(s.size()) > w || !RDREAL(s, r)) return;
    if (std::fabs(r - v) < err) {
      err = std::fabs(r - v);
      best = s;
    }
  };
  for (int d = w - 1; d >= 0; --d) {
    std::snprintf(buf, sizeof buf, "%#.*f", d, v);
    if (static_cast<int>(std::strlen(buf)) <= w) {
      consider(buf);
      break;
    }
  }
  for (int m = w; m >= 0; --m) {
    std::snprintf(buf, sizeof buf, "%#.*e", m, v);
    std::string s = buf;
    size_t e = s.find('e');
    int x = std::atoi(s.c_str() + e + 1);
    std::string t = cat(s.substr(0, e), x < 0 ? "-" : "+", std::to_string(std::abs(x)));
    if (static_cast<int>(t.size()) <= w) {
      consider(t);
      break;
    }
  }
  return best;
}

// A comma line in fixed fields: the name, eight data fields of 8 columns
// (four of 16 for a large-field name), the continuation field.
std::string commas(std::string_view raw) {
  std::vector<std::string> item;
  size_t a = 0;
  for (;;) {
    size_t b = raw.find(',', a);
    item.push_back(trim(raw.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a)));
    if (b == std::string_view::npos) break;
    a = b + 1;
  }
  const std::string& name = item[0];
  const bool large = !name.empty() && (name.front() == '*' || name.back() == '*');
  const int width = large ? 16 : 8;
  const int ndata = large ? 4 : 8;
  std::string out(80, ' ');
  auto place = [&](const std::string& text, int column, int w) {
    std::string t = text;
    double v;
    if (static_cast<int>(t.size()) > w) {
      if (t.find('.') != std::string::npos && RDREAL(t, v) && !fitreal(v, w).empty()) {
        t = fitreal(v, w);
      } else {
        t = t.substr(0, w);
        const std::string m = cat(" WARNING : Free field entry cut to ", std::to_string(w), " columns : ", text);
        TRWARN(m, m);
      }
    }
    out.replace(column - 1, t.size(), t);
  };
  place(name, 1, 8);
  const int n = static_cast<int>(item.size()) - 1;
  for (int i = 1; i <= n && i <= ndata; ++i) place(item[i], 9 + (i - 1) * width, width);
  if (n > ndata) place(item[ndata + 1], 73, 8);
  bool extra = false;
  for (int i = ndata + 2; i <= n; ++i) extra = extra || !item[i].empty();
  if (extra) {
    std::string w = cat(" WARNING : Free field line holds more fields than one card line, the rest is not transfered : ",
                        rtrim(out.substr(0, 8)));
    TRWARN(w, w);
  }
  return out;
}

// The name of a line, as far as the bulk-data test at the head needs it.
std::string name_of(std::string_view raw) {
  size_t c = raw.find(',');
  std::string n = c != std::string_view::npos ? trim(raw.substr(0, c)) : std::string(rtrim(pad(tabs(raw), 8)));
  return pad(n, 8);
}

// True when the first line that is not a comment is a bulk-data card: a
// card the translator knows, or "PARAM", and no "=" of a control entry.
bool bulk_card(std::string_view raw) {
  if (raw.find('=') != std::string_view::npos) return false;
  std::string n(rtrim(name_of(raw)));
  while (!n.empty() && n.back() == '*') n.pop_back();
  return CARDOF(n) != Card::NONE || n == "PARAM";
}

void requests() {
  for (const char* l : {"$", "FIXOTO = ROT", "$", "DISP  = ALL", "REACT = ALL", "FORCE = ALL", "$",
                        "FEMAP DISP   = ON", "FEMAP FORCE  = ON", "FEMAP STRESS = ON", "$", "BEGIN BULK"})
    PUTLIN(l);
}

// A made-up label (columns 2-8) that no deck line can carry.
void made_label(char* f, char first) {
  int64_t k = ++nlabel;
  f[0] = first;
  f[1] = '\x01';
  for (int i = 7; i >= 2; --i) {
    f[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[k % 36];
    k /= 36;
  }
}

// Phase 2: one bulk line into the store.
void store(std::string line) {
  if (LASTNB(line) == 1 && line[0] == ' ') return;
  if (LNS.NLINES >= NASMAX) throw Capacity{};
  const int64_t n = ++LNS.NLINES;
  LNS.E.emplace_back();
  LnEntry& e = LNS.E[n];
  if (line.compare(0, 8, "        ") == 0) line[0] = '+';
  std::memcpy(e.NAME8, line.data(), 8);
  std::memcpy(e.CONT8, line.data() + 72, 8);
  e.IDX = static_cast<int32_t>(n);
  if (line[0] == '+' || line[0] == '*') {
    if (line.compare(1, 7, "       ") != 0) {
      e.IDX = -static_cast<int32_t>(n);
    } else if (lastcard > 0) {
      // An unlabelled continuation continues the last card line, past any
      // comments between them, even when that line is not yet in place.
      LnEntry& p = LNS.E[lastcard];
      if (lastcard == n - 1 && p.IDX > 0) {
        std::memcpy(p.CONT8, line.data(), 8);
      } else {
        made_label(p.CONT8, line[0]);
        std::memcpy(e.NAME8, p.CONT8, 8);
        e.IDX = -static_cast<int32_t>(n);
      }
    }
  }
  if (line[0] != '$') lastcard = n;
  TRDIRW(3, n, line);
}

// The run ends on an error; a warnings file without warnings goes.
bool failed(const char* message) {
  CONLIN(message);
  if (TRNWRN() == 0) TRCLOS(4, true);
  return false;
}

}  // namespace

std::string CARDIM(std::string_view raw) {
  std::string s;
  if (!raw.empty() && raw[0] != '$' && raw.find(',') != std::string_view::npos && !is_include(raw))
    s = commas(tabs(raw));
  else
    s = tabs(raw);
  s.resize(80, ' ');
  return s;
}

bool NASIN() {
  LNS = LnStore{};
  LNS.E.resize(1);
  lastcard = 0;
  nlabel = 0;
  PUTLIN("TITLE  = \"NASTRAN TO ZEK TRANSLATED FILE, ver 7.2\"");
  for (const char* l : {"$", "SOL = 1", "VER = 7.2", "$"}) PUTLIN(l);
  try {
    // Phase 1: the control section up to "BEGIN BULK".
    int nspc = 0, nmpc = 0;
    bool first = true, bulk = false;
    std::string raw;
    while (!bulk && TRREAD(1, raw)) {
      std::string line = pad(tabs(raw), 80);
      if (line[0] == '$') continue;
      if (first && line.find_first_not_of(' ') != std::string::npos) {
        first = false;
        if (bulk_card(raw)) {
          // A bulk-only file (an include file): its head is made up.
          requests();
          TRWARN(" WARNING : Input file begins with bulk data - deck head made up",
                 " WARNING : Input file begins with bulk data - deck head made up");
          store(CARDIM(raw));
          bulk = true;
          break;
        }
      }
      bool done = false;
      for (int c = 0; c < 77 && !done; ++c) {
        std::string_view w(line.data() + c, 4);
        if (w == "SPC " || w == "SPC=") {
          if (++nspc == 1) PUTLIN(line);
          done = true;
        } else if (w == "MPC " || w == "MPC=") {
          if (++nmpc == 1) PUTLIN(line);
          done = true;
        } else if (w == "SUBC") {
          PUTLIN(line);
          done = true;
        }
      }
      if (!done && upper(line.substr(0, 10)) == "BEGIN BULK") {
        requests();
        bulk = true;
      }
    }
    // Phase 2: every further line into the line store.
    if (bulk)
      while (TRREAD(1, raw)) store(CARDIM(raw));
  } catch (const Capacity&) {
    return failed(" ERROR : Out of capacity, Number of lines > 10,000,000");
  }
  if (!NASORD()) return failed(" ERROR : Disk write failure - disk full ?");
  NASLOOP();
  return true;
}

}  // namespace zek
