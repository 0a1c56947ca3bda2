#include "translator/NASCASE.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "translator/GETFLDS.h"
#include "translator/NASLOOP.h"
#include "translator/TRUNIT.h"

namespace zek {

NasCase NCS;
TrStat TRST;

namespace {

// A "LOAD" card: overall factor and its (factor, set) pairs.
struct Comb {
  double S = 1.0;
  std::vector<std::pair<double, int32_t>> T;
};

struct Spcd {
  int32_t sid, grid, comp;
  double value;
};

// What the scan of the bulk data found.
struct Scan {
  std::set<int32_t> mech, therm;  // sets with mechanical loads, with temperatures
  std::map<int32_t, Comb> comb;
  std::vector<Spcd> spcd;
  std::set<int32_t> spcsid, mpcsid, mpcadd;
  std::map<int32_t, int32_t> ps;  // grid -> its permanent constraint digits
  int32_t top = 0;  // the highest number of any set
};

// The integer after "=" (or, without one, the first word after the name).
bool number(std::string_view rest, int32_t& n) {
  size_t e = rest.find('=');
  std::string_view t = e == std::string_view::npos ? rest : rest.substr(e + 1);
  size_t a = t.find_first_not_of(' ');
  if (a == std::string_view::npos) return false;
  size_t b = t.find_first_of(" ,", a);
  double v;
  if (!RDINT(t.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a), v)) return false;
  if (std::fabs(v) > 99999999.0) return false;
  n = static_cast<int32_t>(v);
  return true;
}

int32_t ival(int j) { return field_integer(FLD.VAL[j]); }

void scan(Scan& s) {
  TRREW(1);
  std::string line;
  Card card = Card::NONE;
  int cont = 0;  // continuation number of the line within its card
  Comb* comb = nullptr;
  // A number that no 8-column field holds is no set of the ZEK deck: the
  // sets numbered above the highest must still fit.
  auto note = [&](int32_t sid) {
    if (sid <= 99999999) s.top = std::max(s.top, sid);
  };
  while (TRREAD(1, line)) {
    line.resize(80, ' ');
    if (line[0] == '$') continue;
    if (line.compare(0, 7, "ENDDATA") == 0) break;
    if (line[0] == '+' || line[0] == '*') {
      ++cont;
    } else {
      card = CARDOF(line);
      cont = 0;
    }
    GETFLDS(line);
    switch (card) {
      case Card::FORCE:
      case Card::FORCE1:
      case Card::MOMENT:
      case Card::MOMENT1:
      case Card::GRAV:
      case Card::PLOAD2:
      case Card::PLOAD4:
        if (cont == 0) s.mech.insert(ival(1)), note(ival(1));
        break;
      case Card::TEMP:
        if (cont == 0) s.therm.insert(ival(1)), note(ival(1));
        break;
      case Card::TEMPD:
        for (int j = 1; j <= 7 && cont == 0; j += 2)
          if (ival(j) > 0) s.therm.insert(ival(j)), note(ival(j));
        break;
      case Card::LOAD:
        if (cont == 0) {
          comb = &s.comb[ival(1)];
          *comb = Comb{};
          comb->S = FLD.VAL[2];
          note(ival(1));
        }
        for (int j = cont == 0 ? 3 : 1; j + 1 <= 8 && comb; j += 2)
          if (ival(j + 1) > 0) comb->T.emplace_back(FLD.VAL[j], ival(j + 1)), note(ival(j + 1));
        break;
      case Card::SPCD:
        for (int j = 2; j <= 5 && cont == 0; j += 3)
          if (ival(j) > 0) s.spcd.push_back({ival(1), ival(j), ival(j + 1), FLD.VAL[j + 2]});
        if (cont == 0) note(ival(1));
        break;
      case Card::SPC:
      case Card::SPC1:
        if (cont == 0) s.spcsid.insert(ival(1));
        break;
      case Card::MPC:
        if (cont == 0) s.mpcsid.insert(ival(1));
        break;
      case Card::MPCADD:
        if (cont == 0) s.mpcadd.insert(ival(1));
        break;
      case Card::GRID:
        if (cont == 0 && ival(7) > 0) s.ps[ival(1)] = ival(7);
        break;
      default:
        break;
    }
  }
  TRREW(1);
}

// The one SPC (or MPC) set of every subcase; a warning where they differ.
int32_t one_set(const char* what, int32_t NasSub::*sel) {
  const NasSub& a = NCS.SUB.front();
  for (const NasSub& b : NCS.SUB)
    if (b.*sel != a.*sel) {
      REFUSE(cat(" WARNING : SUBCASE", fI(b.ID, 8), " selects ", what, " =", fI(b.*sel, 8), ", SUBCASE",
                 fI(a.ID, 8), " ", what, " =", fI(a.*sel, 8), " : ZEK takes one ", what,
                 " set for all load cases"));
      break;
    }
  return a.*sel;
}

// Without subcases the bulk data must name a single set.
int32_t bulk_set(const char* what, const std::set<int32_t>& sids) {
  if (sids.size() > 1)
    REFUSE(cat(" WARNING : Bulk data holds ", std::to_string(sids.size()), " ", what,
               " sets and no case control selects one"));
  return sids.empty() ? 0 : *sids.begin();
}

// The card lines of a "LOAD" combination, factor 1.0 and then its pairs.
void comb_card(int32_t id, const std::vector<std::pair<double, int32_t>>& t) {
  std::string l = cat(pad("LOAD", 8), fI(id, 8), "      1.");
  int nf = 3;
  for (const auto& [f, sid] : t) {
    if (nf == 9) {
      NCS.OUT.push_back(pad(l, 72) + "+");
      l = "+       ";
      nf = 1;
    }
    std::string r = REALFIT(f, 8);
    l += std::string(8 - r.size(), ' ') + r + fI(sid, 8);
    nf += 2;
  }
  NCS.OUT.push_back(l);
}

}  // namespace

void REFUSE(const std::string& warning) {
  ++TRST.NREFSL;
  TRWARN(warning, warning);
}

void CASERD(std::string_view raw) {
  std::string l = upper(raw);
  if (size_t d = l.find('$'); d != std::string::npos) l.erase(d);
  size_t a = l.find_first_not_of(' ');
  if (a == std::string::npos) return;
  size_t b = a;
  while (b < l.size() && l[b] >= 'A' && l[b] <= 'Z') ++b;
  const std::string word = l.substr(a, b - a);
  std::string_view rest = std::string_view(l).substr(b);
  NasSub& cur = NCS.SUB.empty() ? NCS.TOP : NCS.SUB.back();
  int32_t n = 0;
  // Titles and labels are free text, whatever they hold.
  if (word.empty() || word == "TITLE" || word == "SUBTITLE" || word == "LABEL") return;
  if (word.compare(0, 4, "SUBC") == 0) {
    if (word.compare(0, 6, "SUBCOM") == 0) {
      REFUSE(" WARNING : SUBCOM combines the results of subcases : ZEK has no such load case");
    } else if (number(rest, n)) {
      NasSub s = NCS.TOP;
      s.ID = n;
      NCS.SUB.push_back(s);
    }
  } else if (word.compare(0, 4, "SYMC") == 0 || word.compare(0, 4, "REPC") == 0) {
    REFUSE(cat(" WARNING : ", word, " combines the results of subcases : ZEK has no such load case"));
  } else if (rest.find('=') == std::string_view::npos) {
    return;
  } else if (word == "SPC") {
    if (number(rest, n)) cur.SPC = n;
  } else if (word == "MPC") {
    if (number(rest, n)) cur.MPC = n;
  } else if (word == "LOAD") {
    if (number(rest, n)) cur.LOAD = n;
  } else if (word.compare(0, 4, "TEMP") == 0) {
    // TEMPERATURE(LOAD), (BOTH) or no qualifier: the thermal load.
    std::string q;
    size_t p = rest.find_first_not_of(' ');
    if (p != std::string_view::npos && rest[p] == '(') q = std::string(rest.substr(p + 1, rest.find(')') - p - 1));
    q = std::string(rtrim(q.substr(q.find_first_not_of(' ') == std::string::npos ? q.size() : q.find_first_not_of(' '))));
    if (q.compare(0, 4, "INIT") == 0) {
      if (number(rest, n)) cur.INIT = n;
    } else if (q.empty() || q == "LOAD" || q == "BOTH") {
      if (number(rest, n)) cur.TEMP = n;
    }
  } else if (word == "DEFORM") {
    REFUSE(" WARNING : DEFORM (enforced element deformation) : ZEK has no such load");
  }
}

void CASESET() {
  Scan s;
  scan(s);
  NCS.OUT.clear();
  NasSub& top = NCS.TOP;
  if (NCS.SUB.empty() && (top.LOAD || top.TEMP || top.SPC || top.MPC)) {
    // One subcase without a SUBCASE line is subcase 1.
    NasSub one = top;
    one.ID = 1;
    NCS.SUB.push_back(one);
  }
  NCS.CASES = !NCS.SUB.empty();
  if (!NCS.CASES) {
    // The ZEK deck takes its load cases from the cards, as they stand.  A
    // file of bulk data alone has no selection: its one set is meant.
    if (NCS.BULKONLY) {
      NCS.SPC = bulk_set("SPC", s.spcsid);
      NCS.MPC = bulk_set("MPC", s.mpcadd.empty() ? s.mpcsid : s.mpcadd);
    }
    if (!s.spcd.empty())
      REFUSE(" WARNING : SPCD enforced displacements and no subcase that selects them");
  } else {
    NCS.SPC = one_set("SPC", &NasSub::SPC);
    NCS.MPC = one_set("MPC", &NasSub::MPC);
    std::set<int32_t> ids;
    for (const NasSub& b : NCS.SUB) ids.insert(b.ID), s.top = std::max(s.top, b.ID);
    int32_t next = s.top;
    // Temperature sets move, so that no subcase takes them with its loads.
    for (int32_t t : s.therm) NCS.TMAP[t] = ++next;
    // What each subcase selects: (factor, set) pairs of the NASTRAN sets.
    std::vector<std::vector<std::pair<double, int32_t>>> sel(NCS.SUB.size());
    for (size_t i = 0; i < NCS.SUB.size(); ++i) {
      const NasSub& b = NCS.SUB[i];
      if (b.LOAD > 0) {
        if (auto c = s.comb.find(b.LOAD); c != s.comb.end()) {
          for (const auto& [f, sid] : c->second.T) sel[i].emplace_back(c->second.S * f, sid);
        } else {
          bool spcd = false;
          for (const Spcd& d : s.spcd) spcd = spcd || d.sid == b.LOAD;
          if (!s.mech.count(b.LOAD) && !spcd)
            REFUSE(cat(" WARNING : SUBCASE", fI(b.ID, 8), " selects LOAD =", fI(b.LOAD, 8),
                       " that no load card defines"));
          sel[i].emplace_back(1.0, b.LOAD);
        }
      }
      // A thermal load from an initial temperature other than the
      // material's reference temperature cannot be held.
      if (b.TEMP > 0 && b.INIT > 0)
        REFUSE(cat(" WARNING : SUBCASE", fI(b.ID, 8), " selects TEMPERATURE(INITIAL) =", fI(b.INIT, 8),
                   " : ZEK takes the reference temperature of the material"));
      if (b.TEMP > 0 && !s.therm.count(b.TEMP))
        REFUSE(cat(" WARNING : SUBCASE", fI(b.ID, 8), " selects TEMPERATURE =", fI(b.TEMP, 8),
                   " that no TEMP or TEMPD card defines"));
    }
    // A load set keeps its number unless a subcase that does not select it
    // alone takes that number.
    for (int32_t m : s.mech) {
      if (!ids.count(m)) continue;
      bool own = false;
      for (size_t i = 0; i < NCS.SUB.size(); ++i) {
        const NasSub& b = NCS.SUB[i];
        if (b.ID == m)
          own = sel[i].size() == 1 && sel[i][0] == std::make_pair(1.0, m) && !s.therm.count(b.TEMP);
      }
      if (!own) NCS.LMAP[m] = ++next;
    }
    // The enforced displacements of every subcase must be the same.
    bool first = true, differ = false;
    for (size_t i = 0; i < NCS.SUB.size(); ++i) {
      std::map<std::pair<int32_t, int>, double> e;
      for (const auto& [f, sid] : sel[i])
        for (const Spcd& d : s.spcd) {
          if (d.sid != sid) continue;
          for (int32_t c = std::abs(d.comp); c > 0; c /= 10)
            if (c % 10 >= 1 && c % 10 <= 6) e[{d.grid, c % 10}] += f * d.value;
        }
      if (first) NCS.ENF = e;
      else differ = differ || e != NCS.ENF;
      first = false;
    }
    if (differ) {
      REFUSE(" WARNING : SPCD enforced displacements differ between subcases : ZEK takes one set for all load cases");
    } else if (!NCS.ENF.empty() && NCS.SPC == 0) {
      REFUSE(" WARNING : SPCD enforced displacements and no SPC selection");
      NCS.ENF.clear();
    }
    // A component that its GRID card fixes keeps no enforced value.
    for (const auto& [dof, v] : NCS.ENF)
      if (auto p = s.ps.find(dof.first);
          p != s.ps.end() && std::to_string(p->second).find(char('0' + dof.second)) != std::string::npos)
        REFUSE(cat(" WARNING : SPCD at grid", fI(dof.first, 8), " component", fI(dof.second, 2),
                   " that its GRID card fixes : ZEK keeps it fixed"));
    // Each subcase whose own number is not its whole load gets a
    // combination of that number.
    for (size_t i = 0; i < NCS.SUB.size(); ++i) {
      const NasSub& b = NCS.SUB[i];
      std::vector<std::pair<double, int32_t>> t;
      for (const auto& [f, sid] : sel[i])
        if (s.mech.count(sid)) t.emplace_back(f, LOADID(sid));
      if (b.TEMP > 0 && s.therm.count(b.TEMP)) t.emplace_back(1.0, TEMPID(b.TEMP));
      if (t.empty() || (t.size() == 1 && t[0] == std::make_pair(1.0, b.ID))) continue;
      comb_card(b.ID, t);
    }
    for (const auto& [dof, v] : NCS.ENF) {
      std::string r = REALFIT(v, 8);
      NCS.OUT.push_back(cat(pad("SPC", 8), fI(NCS.SPC, 8), fI(dof.first, 8), fI(dof.second, 8),
                            std::string(8 - r.size(), ' '), r));
    }
  }
  if (NCS.SPC != 0) PUTLIN(cat("SPC = ", std::to_string(NCS.SPC)));
  if (NCS.MPC != 0) PUTLIN(cat("MPC = ", std::to_string(NCS.MPC)));
  for (const NasSub& b : NCS.SUB) PUTLIN(cat("SUBCASE ", std::to_string(b.ID)));
}

int32_t LOADID(int32_t sid) {
  auto it = NCS.LMAP.find(sid);
  return it == NCS.LMAP.end() ? sid : it->second;
}

int32_t TEMPID(int32_t sid) {
  auto it = NCS.TMAP.find(sid);
  return it == NCS.TMAP.end() ? sid : it->second;
}

int32_t ENFCMP(int32_t grid) {
  int32_t digits = 0;
  for (auto it = NCS.ENF.lower_bound({grid, 0}); it != NCS.ENF.end() && it->first.first == grid; ++it)
    digits = 10 * digits + it->first.second;
  return digits;
}

}  // namespace zek
