/*
 * Writes the nodal displacements of a solved model to whichever of the listing, universal file,
 * PATRAN, FEMAP and neutral outputs are requested. PRINTD loads the grid data, equation numbers
 * and sets once, bundles the pointers in a Ctx and calls one writer per output. Each writer loops
 * through Ctx::cases, which in a static run rereads every load case into the shared vector U, and
 * Ctx::values then gathers six components per grid from U. U therefore holds a single case at a
 * time, and a writer must finish with it before the next case is read.
 */
#include "solve/PRINTD.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "solve/NODRES.h"

namespace zek {

std::string patran_file_name(const char* stem, int64_t n, const char* ext) {
  std::string name = pad(stem, 8);
  const std::string d = std::to_string(n);
  // Eight characters just fit: 12345678 starts at position 0 and overwrites the whole stem. For a
  // longer number 8 - d.size() would wrap round as an unsigned value, so the number itself becomes
  // the name.
  if (d.size() <= 8)
    name.replace(8 - d.size(), d.size(), d);
  else
    name = d;
  return name + ext;
}

namespace {

// Borrows the caller's arrays and owns nothing. The const methods still change data, because
// cases() reads into U and LCID through these pointers.
struct Ctx {
  double* U;
  const int32_t* GID;
  const int32_t* ID;
  const int32_t* CD;
  const double* T;
  const int32_t* SETID;
  const int32_t* MEMBER;
  int32_t* LCID;
  int LD;
  double TIME;
  int STEP;
  bool stat;  // SOL 1 and 3: one pass per load case of ZEK007.BIN
  int64_t numnp;

  // Component values of grid g (0-based): six values in the displacement
  // system, or in basic form.
  void values(int64_t g, double* v, bool basic) const {
    // ID holds 1-based equation numbers, and the sign is dropped before indexing. A component
    // without an equation (0) has zero displacement.
    for (int j = 0; j < 6; ++j) {
      const int32_t e = std::abs(ID[6 * g + j]);
      v[j] = e > 0 ? U[e - 1] : 0.0;
    }
    // With CD 0 the values are already basic. Otherwise T, stored by columns, turns both triples
    // into w, so v stays intact as input until both products are done.
    if (!basic || CD[g] == 0) return;
    double w[6];
    MATVEC(T + 9 * g, v, w, 3, 3);
    MATVEC(T + 9 * g, v + 3, w + 3, 3, 3);
    for (int j = 0; j < 6; ++j) v[j] = w[j];
  }

  // Runs FN(k, identifier) over the cases of a section.
  template <class F>
  void cases(F fn) const {
    // A transient step makes one pass over the U handed in by the caller and reads no file.
    if (!stat) {
      fn(1, STEP);
      return;
    }
    // Every writer starts its own pass, so the file is rewound each time. The identifiers come
    // ahead of the vectors and must be read first.
    UREWIND(UNIT_LOADS);
    if (!read_case_ids(UNIT_LOADS, LCID, MOD.LCASES)) damaged_record(UNIT_LOADS);
    for (int k = 1; k <= MOD.LCASES; ++k) {
      if (!read_load_vector(UNIT_LOADS, U, MOD.NEQ)) damaged_record(UNIT_LOADS);
      fn(k, LCID[k - 1]);
    }
  }
};

// Listing table of translations (GROUP 1) or rotations (GROUP 2).
void listing(const Ctx& c, int group) {
  const int32_t first = REQ.PRTREQ(1, group, 1), last = REQ.PRTREQ(2, group, 1);
  const double level = REQ.CRITLV(group, 1);
  const bool tr = group == 1;
  const std::string name = tr ? "NODAL TRANSLATIONS - " : "NODAL ROTATIONS - ";
  const std::string cols = tr ? cat(fX(12), "Node", fX(4), "Dsys", fX(13), "U1", fX(13), "U2", fX(13), "U3")
                              : cat(fX(12), "Node", fX(4), "Dsys", fX(13), "F1", fX(13), "F2", fX(13), "F3");
  c.cases([&](int, int32_t id) {
    NRTab tab;
    std::string title, ctitle;
    int w1, w2, d1, d2;
    if (c.stat) {
      title = cat(name, "L.case :", fI(id, 8));
      // The dash counts equal the title lengths: 21 + 8 + 8 = 37 for translations by load case,
      // and 11 more for " (continue)" gives 48.
      w1 = tr ? 23 : 25, d1 = tr ? 37 : 34, w2 = tr ? 18 : 20, d2 = tr ? 48 : 45;
    } else {
      title = cat(name, "Time :", fPE(c.TIME, 12, 5));
      w1 = 22, d1 = tr ? 39 : 36, w2 = tr ? 16 : 18, d2 = tr ? 50 : 47;
    }
    tab.first = {cat(fX(w1), title), cat(fX(w1), std::string(d1, '-')), "", cols, ""};
    tab.cont = {cat(fX(w2), title, " (continue)"), cat(fX(w2), std::string(d2, '-')), "", cols, ""};
    tab.start();
    double v[6];
    for (int64_t g = 0; g < c.numnp; ++g) {
      c.values(g, v, false);
      const double* t = tr ? v : v + 3;
      // One component reaching the level keeps the row, so level 0 lists zero rows too.
      if (!(std::fabs(t[0]) >= level || std::fabs(t[1]) >= level || std::fabs(t[2]) >= level)) continue;
      if (!request_selects(c.SETID, c.MEMBER, c.LD, first, last, c.GID[g])) continue;
      tab.count();
      std::string l = cat(fX(8), fI(c.GID[g], 8), fI(c.CD[g], 8));
      // One component beyond 999999.999 puts the whole row in exponent form, keeping its three
      // columns alike. Rotations never use the fixed form.
      const bool fixed = tr && CTL.FORMAT != 1 && std::fabs(t[0]) <= 999999.999 && std::fabs(t[1]) <= 999999.999 &&
                         std::fabs(t[2]) <= 999999.999;
      for (int k = 0; k < 3; ++k) l += fixed ? fF(t[k], 15, 3) : fPE(t[k], 15, 5);
      LSTLIN(l);
    }
  });
}

void unvfil(Ctx& c) {
  c.cases([&](int, int32_t id) {
    if (c.stat) {
      uf_dataset_head(55, cat("ZEK_7.2 : NODAL DISPLACEMENTS -  L.case :", fI(id, 8)), 1, 8, {1, 1, id}, 0.0);
    } else {
      // No identifiers are read in a transient run, so the load case number is set to 1 here.
      c.LCID[0] = 1;
      uf_dataset_head(55, cat("ZEK_7.2 : NODAL DISPLACEMENTS -  Time :", fPE(c.TIME, 12, 5)), 4, 8, {2, 1, c.LCID[0], c.STEP},
             c.TIME);
    }
    double v[6];
    for (int64_t g = 0; g < c.numnp; ++g) {
      c.values(g, v, true);
      TXTWR(UNIT_UF, fI(c.GID[g], 10));
      std::string l;
      for (int k = 0; k < 6; ++k) l += fPE(v[k], 13, 5);
      TXTWR(UNIT_UF, l);
    }
    uf_end();
  });
}

void disfil(const Ctx& c) {
  c.cases([&](int, int32_t id) {
    const int32_t n = c.stat ? id : c.STEP;
    const std::string name = patran_file_name("ZEK_SUB", n, ".DIS");
    // The header needs the largest translation, so the values are staged.
    UREWIND(UNIT_SCRATCH);
    // Starting from the first grid gives an all-zero case a valid label, and the strict comparison
    // below keeps the first of equal maxima.
    int32_t top = c.numnp > 0 ? c.GID[0] : 0, where = top;
    double big = 0.0, v[6];
    Rec rec;
    for (int64_t g = 0; g < c.numnp; ++g) {
      c.values(g, v, true);
      if (c.GID[g] > top) top = c.GID[g];
      const double m = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      if (m > big) big = m, where = c.GID[g];
      rec.clear();
      SEQWR(UNIT_SCRATCH, rec.i(c.GID[g]).R(v, 6));
    }
    if (FEXIST(name)) FDELETE(name);
    UOPENX(UNIT_PATRAN, name, UKind::TXT, UStat::NEW);
    TXTWR(UNIT_PATRAN, cat("ZEK_7.2 : Load case", fI(n, 6)));
    TXTWR(UNIT_PATRAN, cat(fI(c.numnp, 9), fI(top, 9), fE(big, 15, 6), fI(where, 9), fI(6, 9)));
    TXTWR(UNIT_PATRAN, pad(CTL.TITLE, 60));
    TXTWR(UNIT_PATRAN, cat("Nodal deflections, Load case :", fI(n, 6)));
    UREWIND(UNIT_SCRATCH);
    RecIn in;
    for (int64_t g = 0; g < c.numnp; ++g) {
      // 52 bytes are the 4-byte label and six 8-byte values staged above.
      next_record(UNIT_SCRATCH, in, 52);
      const int32_t label = in.i();
      in.R(v, 6);
      std::string l = fI(label, 8);
      for (int k = 0; k < 5; ++k) l += fE(v[k], 13, 7);
      TXTWR(UNIT_PATRAN, l);
      TXTWR(UNIT_PATRAN, fE(v[5], 13, 7));
    }
    UCLOSE(UNIT_PATRAN);
  });
}

void femfil(const Ctx& c) {
  c.cases([&](int k, int32_t) {
    // Static output sets are numbered by the position of the case, not its identifier.
    femap_displacements(c.stat ? k : c.STEP, c.numnp, c.GID, [&](int64_t g, double* v) { c.values(g, v, true); });
  });
}

void neufil(const Ctx& c) {
  c.cases([&](int, int32_t id) {
    double v[6];
    for (int64_t g = 0; g < c.numnp; ++g) {
      c.values(g, v, false);
      // Values stay in the displacement system, so the record carries CD to tell which one that
      // is.
      const int32_t head[6] = {10000, c.stat ? 100 : 400, c.stat ? id : c.STEP, c.GID[g], 0, c.CD[g]};
      NEUREC(head, c.stat ? 0.0 : c.TIME, v, 6);
    }
  });
}

}  // namespace

void PRINTD(double* U, int32_t* GID, int32_t* ID, int32_t* CD, double* T, int32_t* SETID, int32_t* MEMBER,
            int32_t* LCID, int LD, double TIME, int STEP) {
  const bool tr = request_is_set(REQ.PRTREQ(1, 1, 1), REQ.PRTREQ(2, 1, 1));
  const bool rot = request_is_set(REQ.PRTREQ(1, 2, 1), REQ.PRTREQ(2, 2, 1));
  // Leaves before the banner and before any file is read.
  if (!tr && !rot && CTL.UFOUT[2] == 0 && REQ.POSTOUT[2] == 0) return;
  Ctx c{U, GID, ID, CD, T, SETID, MEMBER, LCID, LD, TIME, STEP, CTL.SOL != 5, MOD.NUMNP > 0 ? MOD.NUMNP : 0};
  if (c.stat) {
    PTIME(31, 1);
    CONLIN(" PRINTD");
  }
  load_grid_record({GID, nullptr, nullptr, nullptr, CD, T, nullptr, nullptr, nullptr, nullptr});
  load_equation_numbers(ID);
  // Ctx::values indexes U with these numbers unchecked, so one beyond NEQ must stop the run here.
  for (int64_t i = 0; i < 6 * c.numnp; ++i)
    if (std::abs(ID[i]) > MOD.NEQ) EXSTOP("PRINTD");
  load_set_table(SETID, MEMBER, LD);

  // Each call passes over all cases, so every translation table precedes the first rotation table.
  if (tr) listing(c, 1);
  if (rot) listing(c, 2);
  if (CTL.UFOUT[2] == 1) unvfil(c);
  if (REQ.POSTOUT[2] == 1) {
    if (CTL.POSTFMT == 1) disfil(c);
    if (CTL.POSTFMT == 2) femfil(c);
    if (CTL.POSTFMT == 3) neufil(c);
  }
  if (c.stat) PTIME(31, 2);
}

}  // namespace zek
