// Test support for the property module: an in-memory card file read the
// way the card reader reads ZEK001.BIN (whole cards up to 40 fields, or
// line by line), and a working directory with the files the module uses.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "model/PROPDATA.h"
#include "tests/support/zektest.h"

namespace prptest {

struct Fld {
  int kind;
  double v;
};
inline Fld I(double v) { return {-1, v}; }  // integer field
inline Fld R(double v) { return {0, v}; }   // real field
inline Fld B() { return {-2, 0.0}; }        // blank field
inline Fld KW(int k) { return {k, 0.0}; }   // field keyword (row of the keyword table)
inline constexpr int KSYM = 9, KTOP = 4, KSTRESS = 10, KSTRAIN = 11;

struct Line {
  int type;
  bool first;
  std::vector<Fld> f;
};

inline std::vector<Line> LINES;
inline size_t AT = 0;

// A card whose fields run through its lines, nf to a line (8 small, 9 in
// the old layout); the last line is padded with blanks.
inline void card(int type, std::vector<Fld> fields, int nf = 8) {
  if (fields.empty()) fields.push_back(B());
  for (size_t at = 0; at < fields.size(); at += nf) {
    Line l{type, at == 0, {}};
    for (int k = 0; k < nf; ++k) l.f.push_back(at + k < fields.size() ? fields[at + k] : B());
    LINES.push_back(l);
  }
}
// A list card given line by line (first line, then continuation lines).
inline void lines(int type, std::vector<std::vector<Fld>> ls, int nf = 8) {
  for (size_t i = 0; i < ls.size(); ++i) {
    Line l{type, i == 0, ls[i]};
    while (static_cast<int>(l.f.size()) < nf) l.f.push_back(B());
    LINES.push_back(l);
  }
}

inline void rd(int nread, int& itype, int& next) {
  using zek::CRD;
  for (int p = 1; p <= 40; ++p) CRD.IFLD[p] = -2, CRD.RFLD[p] = 0.0;
  int p = 1, nl = 0;
  for (;;) {
    ++CRD.IREC;
    if (AT >= LINES.size()) {
      itype = next = -1;
      return;
    }
    const Line& l = LINES[AT++];
    itype = l.type;
    next = AT >= LINES.size() ? -1 : (LINES[AT].first ? LINES[AT].type : 0);
    for (const Fld& f : l.f) {
      if (p <= 40) CRD.IFLD[p] = f.kind, CRD.RFLD[p] = f.v;
      ++p;
    }
    ++nl;
    if (nl == nread || next != 0) return;
    if (p >= 40) break;
  }
  while (next == 0 && AT < LINES.size()) {
    ++CRD.IREC;
    const Line& l = LINES[AT++];
    itype = l.type;
    next = AT >= LINES.size() ? -1 : (LINES[AT].first ? LINES[AT].type : 0);
  }
}

// The work slices of one PROPDATA call, sized from the counts on entry as
// the setup driver sizes them.
struct Slices {
  std::vector<double> matrec, lamprp, lamthm, lamstf, plytab, plnprp, qldtab, qprtab, dprtab, tabhdr, tabpts;
  std::vector<int32_t> lamhdr, lcid;
  int64_t nply, nlc1, ntab;
  Slices() {
    using zek::MOD;
    auto n = [](int64_t v) { return static_cast<size_t>(v > 0 ? v : 1); };
    const int64_t nl = MOD.NLAYS, lc1 = zek::MOD.LCASES + 1;
    nply = 4 * MOD.MAXLAY + 1;
    nlc1 = lc1;
    ntab = 4 * MOD.MAXTAB + 1;
    matrec.assign(n(30 * MOD.NMAT), -7.0);
    lamhdr.assign(n(2 * nl), -7);
    lamprp.assign(n(6 * nl), -7.0);
    lamthm.assign(n(6 * nl), -7.0);
    lamstf.assign(n(64 * nl), -7.0);
    plytab.assign(n(4 * nply * nl), -7.0);
    plnprp.assign(n(20 * MOD.NPSHEL), -7.0);
    qldtab.assign(n(9 * lc1 * MOD.NQLOAD), -7.0);
    qprtab.assign(n(7 * lc1 * MOD.NQPRES), -7.0);
    dprtab.assign(n(8 * MOD.NDQPRES), -7.0);
    tabhdr.assign(n(4 * MOD.NTABLES), -7.0);
    tabpts.assign(n(2 * ntab * MOD.NTABLES), -7.0);
    lcid.assign(n(lc1), -7);
  }
  void run() {
    zek::PROPDATA(matrec.data(), lamhdr.data(), lamprp.data(), lamthm.data(), lamstf.data(), plytab.data(),
                  plnprp.data(), qldtab.data(), qprtab.data(), dprtab.data(), tabhdr.data(), tabpts.data(),
                  lcid.data(), nply, nlc1, ntab, rd);
  }
  // Word w (1-based) of material column i.
  double mat(int i, int w) const { return matrec[30 * (i - 1) + (w - 1)]; }
};

// A fresh directory with the listing, the load-case record and the scratch
// files the module expects open (units 7, 30 and, on request, 40).
class PropDir : public zektest::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    zek::CTL = zek::CtlData{};
    zek::REQ = zek::ReqData{};
    zek::CRD = zek::CrdData{};
    zek::MOD = zek::ModData{};
    zek::CRDTAB(0);
    zek::reset_listing();
    zek::CTL.VERSION = 7.2;
    zek::CTL.SOL = 1;
    LINES.clear();
    AT = 0;
    con_.emplace();
    ASSERT_TRUE(zek::open_listing("T.REZ"));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_PROPS, zek::scratch_name(zek::UNIT_PROPS), zek::UKind::SEQ, zek::UStat::REPLACE));
    zek::UCLOSE(zek::UNIT_PROPS);
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_SCRATCH, zek::scratch_name(zek::UNIT_SCRATCH), zek::UKind::SEQ, zek::UStat::NEW));
    cases({});
  }
  void TearDown() override {
    zek::UCLOSEALL();
    zek::close_listing();
    con_.reset();
    RunDir::TearDown();
  }
  // Record 1 of ZEK007.BIN: the load-case identifiers; sets LCASES.
  void cases(const std::vector<int32_t>& ids) {
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_LOADS, zek::scratch_name(zek::UNIT_LOADS), zek::UKind::SEQ, zek::UStat::REPLACE));
    zek::Rec r;
    r.I(ids.data(), static_cast<int64_t>(ids.size()));
    zek::SEQWR(zek::UNIT_LOADS, r);
    zek::MOD.LCASES = static_cast<int>(ids.size());
  }
  void universal() { ASSERT_TRUE(zek::UOPEN(zek::UNIT_UF, "ZEK.UF1", zek::UKind::TXT, zek::UStat::REPLACE)); zek::CTL.UFOUT[1] = 1; }
  // The listing as printed lines (closes it).
  std::vector<std::string> listing() {
    zek::close_listing();
    return zektest::shown(read("T.REZ"));
  }
  std::string console() { return con_->text(); }
  // The universal file's lines (closes unit 40).
  std::vector<std::string> ufile() {
    zek::UCLOSE(zek::UNIT_UF);
    std::vector<std::string> v;
    std::string s = read("ZEK.UF1"), cur;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
        v.push_back(cur);
        cur.clear();
        ++i;
      } else {
        cur += s[i];
      }
    }
    return v;
  }
  // Runs f, which must end the run through ENDRUN with an error status.
  template <class F>
  void ends(F f) {
    try {
      f();
      ADD_FAILURE() << "the run did not end";
    } catch (const zek::RunEnded& e) {
      EXPECT_NE(e.status, 0);
    }
  }

 private:
  std::optional<zektest::Console> con_;
};

// Index of the line equal to text from line `from` on, -1 when none.
inline int index_of(const std::vector<std::string>& v, const std::string& text, int from = 0) {
  for (int i = from; i < static_cast<int>(v.size()); ++i)
    if (v[i] == text) return i;
  return -1;
}

}  // namespace prptest
