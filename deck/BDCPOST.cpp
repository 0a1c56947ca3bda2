#include "deck/BDCPOST.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

enum class Order { BY_FIRST, BY_SECOND };

// Every pair (a, b), a < b, of members with equal identification numbers,
// found through one sort instead of a comparison of all pairs.  BY_FIRST
// reports in the order of a, then b (each member against every later one);
// BY_SECOND in the order of b, then a (each member against every earlier
// one).  Members are numbered 0.. in list order.
template <class F>
void dupscan(const std::vector<int32_t>& ids, Order order, F&& pair) {
  const size_t m = ids.size();
  std::vector<uint64_t> key(m);
  for (size_t k = 0; k < m; ++k)
    key[k] = (static_cast<uint64_t>(static_cast<uint32_t>(ids[k]) ^ 0x80000000u) << 32) | k;
  std::sort(key.begin(), key.end());
  auto idof = [&](size_t s) { return static_cast<uint32_t>(key[s] >> 32); };
  auto member = [&](size_t s) { return static_cast<size_t>(key[s] & 0xffffffffu); };
  bool any = false;
  for (size_t s = 1; s < m && !any; ++s) any = idof(s) == idof(s - 1);
  if (!any) return;
  std::vector<uint32_t> slot(m);
  for (size_t s = 0; s < m; ++s) slot[member(s)] = static_cast<uint32_t>(s);
  for (size_t k = 0; k < m; ++k) {
    const size_t s = slot[k];
    if (order == Order::BY_FIRST) {
      for (size_t t = s + 1; t < m && idof(t) == idof(s); ++t) pair(k, member(t));
    } else {
      size_t g = s;
      while (g > 0 && idof(g - 1) == idof(s)) --g;
      for (size_t t = g; t < s; ++t) pair(member(t), k);
    }
  }
}

// One logical record of an outside sequential file, every length word
// checked against what is left of the file, so that a damaged or foreign
// file can neither overrun nor ask for huge buffers.
bool rdrec(std::FILE* f, int64_t& left, std::vector<unsigned char>& buf) {
  buf.clear();
  bool first = true;
  for (;;) {
    uint32_t len;
    if (left < 8 || std::fread(&len, 4, 1, f) != 1) return false;
    const bool cont = (len & 0x80000000u) != 0;
    const int64_t n = len & 0x7fffffffu;
    if (cont == first) {
      if (first || std::fseek(f, -4, SEEK_CUR) != 0) return false;
      return true;  // the next record's first segment
    }
    if (n + 8 > left) return false;
    const size_t old = buf.size();
    buf.resize(old + static_cast<size_t>(n));
    uint32_t tail;
    if (std::fread(buf.data() + old, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n) ||
        std::fread(&tail, 4, 1, f) != 1 || tail != len)
      return false;
    left -= n + 8;
    first = false;
    if (left < 4) return true;
  }
}

int32_t word(const std::vector<unsigned char>& b, size_t k) {
  int32_t v;
  std::memcpy(&v, b.data() + 4 * k, 4);
  return v;
}

// The load-case identifiers of a superelement file: header (pairs, grids,
// cases), the grid labels, then one record per case identifier.
bool supcases(const std::string& name, std::vector<int32_t>& ids) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  std::fseek(f, 0, SEEK_END);
  int64_t left = ftello(f);
  std::fseek(f, 0, SEEK_SET);
  std::vector<unsigned char> b;
  bool ok = rdrec(f, left, b) && b.size() >= 12;
  const int32_t ncase = ok ? word(b, 2) : 0;
  ok = ok && ncase >= 0 && rdrec(f, left, b);
  for (int32_t c = 0; ok && c < ncase; ++c) {
    ok = rdrec(f, left, b) && b.size() >= 4;
    if (ok) ids.push_back(word(b, 0));
  }
  std::fclose(f);
  return ok;
}

// The load-case list while it is being settled, with a fast membership test.
struct CaseList {
  int32_t* lcid;
  int64_t cap;
  int64_t n = 0;
  std::unordered_set<int32_t> have;

  bool has(int32_t id) const { return have.count(id) != 0; }
  void add(int32_t id) {
    if (has(id)) return;
    if (n >= cap) {
      ERRLIN(" ERROR : Total number of Bulk Data Cards is larger than");
      BOTHLN("         available memory. Increase memory with MEM command.");
      BOTHLN("");
      ENDRUN(true);
    }
    lcid[n++] = id;
    have.insert(id);
  }
};

}  // namespace

void BDCPOST(int32_t* lcid, int32_t* lnord, int32_t* lntyp, int32_t* lnid, int32_t* lnfrst, int32_t* lncont,
             int32_t* lnnf, int32_t* lnkind, double* lnval, int64_t ncline, int64_t maxlin) {
  CONLIN(" BDCPOST");
  ModData& m = MOD;

  // Sorted by type: each type's lines are one range [tbeg, tend).
  int64_t tbeg[NCDNAM + 2], tend[NCDNAM + 2];
  std::fill(std::begin(tbeg), std::end(tbeg), 0);
  std::fill(std::begin(tend), std::end(tend), 0);
  for (int64_t i = 0; i < ncline; ++i) {
    const int t = lntyp[i];
    if (t < 1 || t > NCDNAM) EXSTOP("BDCPOST");
    if (tend[t] == 0) tbeg[t] = i;
    tend[t] = i + 1;
  }
  // First lines of some types, in card-file order.
  std::vector<int64_t> pos;
  std::vector<int32_t> ids;
  auto gather = [&](std::initializer_list<int> types) {
    pos.clear();
    ids.clear();
    for (int t : types)
      for (int64_t i = tbeg[t]; i < tend[t]; ++i)
        if (lncont[i] == 0) {
          pos.push_back(i);
          ids.push_back(lnid[i]);
        }
  };
  auto name = [&](size_t k) { return CRD.CARDNM[lntyp[pos[k]]]; };

  // Materials share one identification space.
  gather({16, 17, 18});
  dupscan(ids, Order::BY_FIRST, [&](size_t a, size_t) {
    input_error({cat(" ERROR : Two MAT* cards with the same ID :", fI(ids[a], 8))});
  });
  // Line properties: one space per type.
  for (int t : {33, 35, 39, 41, 53, 57}) {
    gather({t});
    dupscan(ids, Order::BY_FIRST, [&](size_t a, size_t) {
      input_error({cat(" ERROR : Two ", name(a), "cards with the same ID :", fI(ids[a], 8))});
    });
  }
  // Plane properties share one space.
  gather({20, 21, 22, 23});
  dupscan(ids, Order::BY_FIRST, [&](size_t a, size_t b) {
    if (lntyp[pos[a]] == lntyp[pos[b]])
      input_error({cat(" ERROR : Two ", name(a), "cards with the same ID :", fI(ids[a], 8))});
    else
      input_error({cat(" ERROR : ", name(a), " and ", name(b), " cards have the same ID :", fI(ids[a], 8))});
  });

  // Counts and the element list (number and type per element) in LNFRST.
  std::fill(lnfrst, lnfrst + 2 * static_cast<int64_t>(m.NTOT), 0);
  int64_t nel = 0;
  for (int64_t i = 0; i < ncline; ++i) {
    const int t = lntyp[i];
    m.NCARDL[t] = std::max(m.NCARDL[t], lncont[i] + 1);
    if (lncont[i] != 0) continue;
    ++m.NCARD[t];
    if (const int e = element_type_of_card(t); e != 0 && nel < m.NTOT) {
      lnfrst[2 * nel] = lnid[i];
      lnfrst[2 * nel + 1] = e;
      ++nel;
    }
  }
  // Element numbers are unique across all element types.
  ids.resize(static_cast<size_t>(nel));
  for (int64_t k = 0; k < nel; ++k) ids[k] = lnfrst[2 * k];
  dupscan(ids, Order::BY_SECOND, [&](size_t, size_t b) {
    input_error({cat(" ERROR : Two elements with the same ID :", fI(ids[b], 8))});
  });

  // Load-case identifiers.
  const int sol = CTL.SOL;
  CaseList list{lcid, maxlin, 0, {}};
  if (sol == 2 || sol == 5 || sol < 0 || sol > 9) {
    list.add(0);
    m.LCASE = 1;
  } else if (sol != 6 && sol != 8 && sol != 9 && m.LCASES > 0) {
    // Cases named in the control section, as its reader wrote them, then
    // the load sets that their "LOAD" cards combine.
    RecIn rec;
    UREWIND(UNIT_LOADS);
    if (m.LCASES > maxlin || !SEQRD(UNIT_LOADS, rec) || rec.size() < 4 * static_cast<size_t>(m.LCASES)) EXSTOP("BDCPOST");
    for (int k = 0; k < m.LCASES; ++k) list.add(rec.i());
    m.LCASE = static_cast<int>(list.n);
    const std::unordered_set<int32_t> named(lcid, lcid + list.n);
    for (int64_t i = tbeg[85]; i < tend[85]; ++i) {
      if (lncont[i] != 0 || named.count(lnid[i]) == 0) continue;
      for (int64_t j = i; j < tend[85] && (j == i || lncont[j] != 0); ++j) {
        const int64_t l = lnord[j] - 1;
        for (int f = j == i ? 4 : 2; f <= lnnf[l]; f += 2) {
          const double v = lnval[9 * l + f - 1];
          if (v >= 1.0 && v < 2147483648.0) list.add(static_cast<int32_t>(v));
        }
      }
    }
  } else {
    // Built from the load cards in card-file order.
    for (int t : {24, 25, 26, 30, 50, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85}) {
      for (int64_t i = tbeg[t]; i < tend[t]; ++i) {
        if (lncont[i] != 0) continue;
        if (t == 50) {
          const int64_t l = lnord[i] - 1;
          char text[33] = {};
          std::memcpy(text, &lnval[9 * l + 4], 32);
          const std::string file(rtrim(text));
          std::vector<int32_t> sup;
          const bool ok = supcases(file, sup);
          for (int32_t id : sup) list.add(id);
          if (!ok) {
            input_error({cat(" ERROR : Unregular superelement file : ", file)});
          }
        } else if (t == 85 && list.has(lnid[i])) {
          input_error({cat(" ERROR : LOAD card with unregular SID =", fI(lnid[i], 8), " that is the same as for"),
                  "         another LOAD or regular load (FORCE, MOMENT, ... , AESTAT) card.", ""});
        } else {
          list.add(lnid[i]);
        }
      }
    }
    std::sort(lcid, lcid + list.n);
    m.LCASE = static_cast<int>(list.n);
  }
  if (list.n == 0) list.add(0);
  m.LCASES = static_cast<int>(list.n);
  m.LCASE = std::max(m.LCASE, 1);
  {
    Rec rec;
    rec.I(lcid, list.n);
    UREWIND(UNIT_LOADS);
    SEQWR(UNIT_LOADS, rec);
  }

  // NEXT words: 0 while the card goes on, then the next card's type; -1 last.
  for (int64_t i = 0; i + 1 < ncline; ++i) lncont[i] = lncont[i + 1] == 0 ? lntyp[i + 1] : 0;
  lncont[ncline - 1] = -1;

  CRD.IREC = 0;
  Rec rec;
  for (int64_t i = 0; i < ncline; ++i) {
    // The lines of a shuffled deck are scattered over the table: the ones
    // a few records ahead are fetched while this one is written.
    if (i + 16 < ncline) {
      const int64_t a = lnord[i + 16] - 1;
      __builtin_prefetch(lnnf + a);
      __builtin_prefetch(lnkind + 9 * a);
      __builtin_prefetch(lnval + 9 * a);
      __builtin_prefetch(lnval + 9 * a + 8);
    }
    const int64_t l = lnord[i] - 1;
    const int nf = lnnf[l];
    // The record laid out in place: type, next, field count, kinds, values.
    unsigned char line[12 + 12 * 9];
    const int32_t head[3] = {lntyp[i], lncont[i], nf};
    std::memcpy(line, head, 12);
    std::memcpy(line + 12, lnkind + 9 * l, 4 * static_cast<size_t>(nf));
    std::memcpy(line + 12 + 4 * nf, lnval + 9 * l, 8 * static_cast<size_t>(nf));
    write_direct_record(UNIT_CARDWR, i + 1, line, 12 + 12 * static_cast<size_t>(nf));
    ++CRD.IREC;
  }
  CRD.IREC = 0;

  CRDTAB(1);

  m.NELTYP = 0;
  for (int r = 1; r <= 20; ++r) {
    if (m.EGRP[r][2] == 0 && m.EGRP[r][3] == 0) continue;
    const int g = ++m.NELTYP;
    m.EGRP[g][1] = r;
    for (int w = 2; w <= 10; ++w) m.EGRP[g][w] = m.EGRP[r][w];
  }

  UOPENX(UNIT_ELTAB, scratch_name(UNIT_ELTAB), UKind::SEQ, UStat::OLD);
  rec.clear();
  static const int32_t zeros[8] = {};
  for (int64_t k = 0; k < nel; ++k) rec.i(lnfrst[2 * k]).i(lnfrst[2 * k + 1]).I(zeros, 8);
  SEQWR(UNIT_ELTAB, rec);
  UCLOSE(UNIT_ELTAB);
}

}  // namespace zek
