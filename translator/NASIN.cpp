#include "translator/NASIN.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_set>

#include "common/EDIT.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "translator/GETFLDS.h"
#include "translator/NASCASE.h"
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
  bool text = false;  // the last column came from a character of the line
  for (char c : raw) {
    if (c == '\t') {
      // A tab ends its field: after eight characters that fill a field it
      // ends that field and skips none.
      if (!(text && s.size() % 8 == 0)) {
        do s.push_back(' ');
        while (s.size() % 8 != 0);
      }
      text = false;
    } else {
      s.push_back(c);
      text = true;
    }
  }
  return s;
}

bool is_include(std::string_view raw) { return upper(pad(raw, 7)) == "INCLUDE"; }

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
      if (t.find('.') != std::string::npos && RDREAL(t, v) && REALFIT(v, w).find('*') == std::string::npos) {
        t = REALFIT(v, w);
      } else {
        t = t.substr(0, w);
        const std::string m = cat(" WARNING : Free field entry cut to ", std::to_string(w), " columns : ", text);
        TRWARN(m, m);
        ++TRST.NDROP;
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
    ++TRST.NDROP;
  }
  return out;
}

// The name of a line, as far as the bulk-data test at the head needs it.
std::string name_of(std::string_view raw) {
  size_t c = raw.find(',');
  std::string n = c != std::string_view::npos ? trim(raw.substr(0, c)) : std::string(rtrim(pad(tabs(raw), 8)));
  return pad(n, 8);
}

// Bulk-data entries of NASTRAN, with a rewrite or without: a file whose
// first card is one of them holds bulk data only.
bool nastran_name(const std::string& n) {
  static const std::unordered_set<std::string> names = {
      "ACCEL",   "ACCEL1",  "AERO",    "AEROS",   "AESTAT",  "AESURF",  "ASET",    "ASET1",   "BSET",
      "BSET1",   "CAERO1",  "CAERO2",  "CBAR",    "CBEAM",   "CBEND",   "CBUSH",   "CBUSH1D", "CDAMP1",
      "CDAMP2",  "CDAMP3",  "CDAMP4",  "CELAS1",  "CELAS2",  "CELAS3",  "CELAS4",  "CFAST",   "CGAP",
      "CHEXA",   "CMASS1",  "CMASS2",  "CMASS3",  "CMASS4",  "CONM1",   "CONM2",   "CONROD",  "CORD1C",
      "CORD1R",  "CORD1S",  "CORD2C",  "CORD2R",  "CORD2S",  "CORD3G",  "CPENTA",  "CPYRAM",  "CQUAD",
      "CQUAD4",  "CQUAD8",  "CQUADR",  "CROD",    "CSEAM",   "CSET",    "CSET1",   "CSHEAR",  "CTETRA",
      "CTRIA3",  "CTRIA6",  "CTRIAR",  "CTUBE",   "CVISC",   "CWELD",   "DAREA",   "DEFORM",  "DELAY",
      "DLOAD",   "DMIG",    "DPHASE",  "DTI",     "EIGB",    "EIGC",    "EIGR",    "EIGRL",   "EPOINT",
      "FLFACT",  "FLUTTER", "FORCE",   "FORCE1",  "FORCE2",  "FREQ",    "FREQ1",   "FREQ2",   "FREQ3",
      "FREQ4",   "FREQ5",   "GRAV",    "GRDSET",  "GRID",    "GUST",    "LOAD",    "MAT1",    "MAT10",
      "MAT2",    "MAT3",    "MAT4",    "MAT5",    "MAT8",    "MAT9",    "MATS1",   "MATT1",   "MKAERO1",
      "MKAERO2", "MOMENT",  "MOMENT1", "MOMENT2", "MPC",     "MPCADD",  "NLPARM",  "OMIT",    "OMIT1",
      "PAERO1",  "PAERO2",  "PARAM",   "PBAR",    "PBARL",   "PBEAM",   "PBEAML",  "PBEND",   "PBUSH",
      "PBUSH1D", "PCOMP",   "PCOMPG",  "PDAMP",   "PELAS",   "PFAST",   "PGAP",    "PLOAD",   "PLOAD1",
      "PLOAD2",  "PLOAD4",  "PLOADX1", "PLOTEL",  "PMASS",   "PROD",    "PSHEAR",  "PSHELL",  "PSOLID",
      "PTUBE",   "PVISC",   "PWELD",   "QSET",    "QSET1",   "RANDPS",  "RBAR",    "RBAR1",   "RBE1",
      "RBE2",    "RBE3",    "RFORCE",  "RJOINT",  "RLOAD1",  "RLOAD2",  "RROD",    "RSPLINE", "RTRPLT",
      "SEQGP",   "SESET",   "SET1",    "SET2",    "SET3",    "SLOAD",   "SPC",     "SPC1",    "SPCADD",
      "SPCD",    "SPLINE1", "SPLINE2", "SPOINT",  "SUPORT",  "SUPORT1", "TABDMP1", "TABLED1", "TABLED2",
      "TABLED3", "TABLED4", "TABLEM1", "TABLEM2", "TABLEM3", "TABLEM4", "TABRND1", "TABRNDG", "TEMP",
      "TEMPD",   "TEMPP1",  "TLOAD1",  "TLOAD2",  "TRIM",    "TSTEP",
  };
  return names.count(n) > 0;
}

// True when the first line that is not a comment is a bulk-data card: a
// NASTRAN bulk-data name in any letter case, and no "=" of a control entry.
bool bulk_card(std::string_view raw) {
  if (raw.find('=') != std::string_view::npos) return false;
  std::string n = upper(rtrim(name_of(raw)));
  while (!n.empty() && n.back() == '*') n.pop_back();
  return nastran_name(n);
}

// "BEGIN BULK", wherever it starts, in any letter case.
bool begin_bulk(std::string_view line) {
  std::string u = upper(line);
  size_t a = u.find_first_not_of(' ');
  if (a == std::string::npos || u.compare(a, 5, "BEGIN") != 0) return false;
  size_t b = u.find_first_not_of(' ', a + 5);
  return b != std::string::npos && b > a + 5 && u.compare(b, 4, "BULK") == 0;
}

// The deck's lines, with every included file read in place of its
// "INCLUDE" line, as NASTRAN reads them.
class Source {
 public:
  explicit Source(std::string deck) : deck_(std::move(deck)) {}

  bool next(std::string& raw) {
    for (;;) {
      if (!read(raw)) return false;
      if (!is_include(tabs(raw))) return true;
      include(raw);
    }
  }

 private:
  struct Inc {
    std::unique_ptr<std::ifstream> f;
    std::filesystem::path path;
  };

  bool read(std::string& raw) {
    while (!stack_.empty()) {
      if (std::getline(*stack_.back().f, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        return true;
      }
      stack_.pop_back();
    }
    return TRREAD(1, raw);
  }

  static void error(const std::string& m) {
    ++TRST.NERROR;
    CONLIN(m);
    TRWRIT(4, m);
  }

  // The file name of an "INCLUDE" line: in quotes (which may run on over
  // further lines) or the first word.
  void include(const std::string& first) {
    std::string rest = trim(tabs(first).substr(7));
    std::string name;
    if (!rest.empty() && (rest[0] == '\'' || rest[0] == '"')) {
      const char q = rest[0];
      std::string text = rest.substr(1);
      std::string more;
      while (text.find(q) == std::string::npos && read(more)) text += trim(more);
      name = text.substr(0, text.find(q));
    } else {
      name = rest.substr(0, rest.find_first_of(" \t"));
    }
    if (name.empty()) {
      error(" ERROR : INCLUDE line without a file name");
      return;
    }
    std::filesystem::path p(name);
    std::vector<std::filesystem::path> tries;
    if (p.is_relative()) {
      // Beside the file that includes it, else in the current directory.
      const std::filesystem::path from = stack_.empty() ? std::filesystem::path(deck_) : stack_.back().path;
      tries.push_back(from.parent_path() / p);
    }
    tries.push_back(p);
    std::error_code ec;
    for (const auto& t : tries) {
      if (!std::filesystem::is_regular_file(t, ec)) continue;
      const auto canon = std::filesystem::weakly_canonical(t, ec);
      bool loop = std::filesystem::equivalent(t, deck_, ec);
      for (const Inc& i : stack_) loop = loop || std::filesystem::equivalent(t, i.path, ec);
      if (loop || stack_.size() >= 50) {
        error(cat(" ERROR : INCLUDE file includes itself : ", name));
        return;
      }
      auto f = std::make_unique<std::ifstream>(t, std::ios::binary);
      if (!*f) break;
      stack_.push_back({std::move(f), canon});
      return;
    }
    error(cat(" ERROR : INCLUDE file cannot be read : ", name));
  }

  std::string deck_;
  std::vector<Inc> stack_;
};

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
  // NASTRAN reads its cards in either letter case.
  if (line[0] != '$') line = upper(line);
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

// The last lines of the run: what the ZEK deck lacks; the exit status.
int NASEND() {
  int status = EXIT_NORMAL;
  auto tell = [](const std::string& m) { TRWARN(m, m); };
  if (NLP.NCNT[N_GRID] == 0) {
    tell(" ERROR : No GRID card translated - the ZEK deck has no grid point");
    status = EXIT_ERROR;
  }
  int64_t nel = 0;
  for (int k = N_CROD; k <= N_CVISC; ++k) nel += NLP.NCNT[k];
  if (nel == 0) {
    tell(" ERROR : No element card translated - the ZEK deck has no element");
    status = EXIT_ERROR;
  }
  if (TRST.NERROR > 0) status = EXIT_ERROR;
  if (TRST.NREFSL > 0) {
    tell(cat(" WARNING : The ZEK deck does not solve the NASTRAN deck :", fI(TRST.NREFSL, 6),
             " case control selections it cannot hold"));
    status = EXIT_ERROR;
  }
  if (TRST.NDROP > 0) {
    tell(cat(" WARNING : The ZEK deck is incomplete :", fI(TRST.NDROP, 6),
             " NASTRAN cards that change the model were not translated"));
    if (status == EXIT_NORMAL) status = EXIT_INCOMPLETE;
  }
  // No warning: no warnings file left behind.
  drop_empty_warnings();
  return status;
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

int NASIN() {
  LNS = LnStore{};
  LNS.E.resize(1);
  lastcard = 0;
  nlabel = 0;
  NCS = NasCase{};
  TRST = TrStat{};
  PUTLIN("TITLE  = \"NASTRAN TO ZEK TRANSLATED FILE, ver 7.2\"");
  for (const char* l : {"$", "SOL = 1", "VER = 7.2", "$"}) PUTLIN(l);
  bool bulk = false;
  try {
    Source src(TRNAME(1));
    // Phase 1: the control section up to "BEGIN BULK".
    bool first = true;
    std::string raw;
    while (!bulk && src.next(raw)) {
      std::string line = pad(tabs(raw), 80);
      if (line[0] == '$') continue;
      if (first && line.find_first_not_of(' ') != std::string::npos) {
        first = false;
        if (bulk_card(raw)) {
          // A bulk-only file (an include file): its head is made up.
          TRWARN(" WARNING : Input file begins with bulk data - deck head made up",
                 " WARNING : Input file begins with bulk data - deck head made up");
          store(CARDIM(raw));
          bulk = true;
          NCS.BULKONLY = true;
          break;
        }
      }
      if (begin_bulk(line)) bulk = true;
      else CASERD(line);
    }
    // Phase 2: every further line into the line store.
    if (bulk)
      while (src.next(raw)) store(CARDIM(raw));
  } catch (const Capacity&) {
    return end_translation(" ERROR : Out of capacity, Number of lines > 10,000,000");
  }
  if (!NASORD()) return end_on_failed_write();
  CASESET();
  if (bulk) requests();
  NASLOOP();
  return NASEND();
}

}  // namespace zek
