/*
 * For each free body, sums the forces of its elements at the grids, prints the sums that exceed a
 * tolerance, and accumulates a resultant from the printed rows. F first holds the applied loads,
 * which set the tolerances, and is then cleared and refilled for each body, so nothing of one body
 * survives into the next. Printing follows the force and moment requests, while the result files
 * take their values straight from F.
 */
#include "solve/FBODY.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/CORTRA.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/NWORDS.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

// Larger values put the whole row or summary in exponent form.
bool over(double v) { return std::fabs(v) > 9999999.99; }

NRTab heading(bool forces, int32_t fbid, int32_t id) {
  const char* p = forces ? "P" : "M";
  const std::string t = forces ? "F R E E   B O D Y   F O R C E S" : "F R E E   B O D Y   M O M E N T S";
  NRTab tab;
  tab.first = {cat(fX(25), t),
               cat(fX(25), std::string(t.size(), '-')),
               "",
               cat(fX(25), "FREE BODY I.D.    : ", fI(fbid, 8)),
               cat(fX(25), "LOAD CASE         : ", fI(id, 8)),
               cat(fX(25), std::string(28, '-')),
               "",
               cat(fX(11), "Node", fX(4), "Dsys", fX(11), p, "1", fX(11), p, "2", fX(11), p, "3", fX(9), p, "tot"),
               ""};
  tab.cont = tab.first;
  return tab;
}

}  // namespace

void FBODY(double* U, double* F, int32_t* GID, int32_t* ID, double* X, double* Y, double* Z, int32_t* CD, double* T,
           int32_t* CID, int32_t* CTYPE, double* TC, double* ORIG, int32_t* SETID, int32_t* MEMBER, int32_t* FBID,
           int32_t* FBCID, int32_t* FBELEM, int32_t* FBNODE, double* A, double* S, double* TOL, int32_t* LCID,
           int32_t* IELEM, int LDU, int LDF, int LD, int LDFB) {
  const auto& P = REQ.PRTREQ;
  const int32_t nfb = std::max<int32_t>(MOD.NFBODY, 0);
  const bool any =
      request_is_set(P(1, 1, 5), P(2, 1, 5)) || request_is_set(P(1, 2, 5), P(2, 2, 5)) || CTL.UFOUT[15] != 0 || REQ.POSTOUT[15] != 0;
  // Leaves before the timer and the console line, so a run without free bodies or requests shows
  // no trace of this step.
  if (nfb == 0 || !any) return;
  PTIME(42, 1);
  CONLIN(" FBODY");
  const int64_t numnp = std::max<int32_t>(MOD.NUMNP, 0);
  const int64_t ntot = std::max<int32_t>(MOD.NTOT, 0);
  const int lcases = std::max<int32_t>(MOD.LCASES, 0);
  const int maxfb = std::max<int32_t>(MOD.MAXFB, 0);
  load_grid_record({GID, X, Y, Z, CD, T, CID, CTYPE, TC, ORIG});
  load_equation_numbers(ID);
  load_element_table(IELEM);
  load_set_table(SETID, MEMBER, LD, FBID, FBCID, FBELEM, FBNODE, LDFB);
  load_displacements(LCID, U, LDU);
  load_applied_loads(F, A);
  std::vector<char> loaded(static_cast<size_t>(lcases));
  // The tolerances have to be taken here, while F still holds the applied loads. The flag
  // remembers which cases had loads, as F is overwritten below.
  for (int l = 0; l < lcases; ++l) loaded[l] = NRTOLC(F + static_cast<int64_t>(l) * LDF, TOL + 6 * l, 5);

  ElmRec e;
  for (int32_t f = 0; f < nfb; ++f) {
    const int32_t fbid = FBID[f];
    const bool fsel = request_is_set(P(1, 1, 5), P(2, 1, 5)) && request_selects(SETID, MEMBER, LD, P(1, 1, 5), P(2, 1, 5), fbid);
    const bool msel = request_is_set(P(1, 2, 5), P(2, 2, 5)) && request_selects(SETID, MEMBER, LD, P(1, 2, 5), P(2, 2, 5), fbid);
    // A body that is not to be printed is still summed when a result file is wanted.
    if (!fsel && !msel && REQ.POSTOUT[15] == 0) continue;
    const int32_t* elist = FBELEM + static_cast<int64_t>(f) * LDFB;
    const int32_t* nlist = FBNODE + static_cast<int64_t>(f) * LDFB;

    // The free body's system: its axes transposed and its origin.
    int sys = FBCID[f];
    bool local = false;
    if (sys > 0) {
      int found = 0;
      // LOCATE replaces the label in sys by its position, so sys indexes the tables from here on
      // and the printed number comes from FBCID. A label that is not found leaves local false, and
      // the sums are made in the basic system.
      LOCATE(CID, sys, std::max<int32_t>(MOD.NCORDS, 0), found);
      local = found == 1;
    }
    double tct[9] = {}, org[3] = {}, tcol[9] = {};
    // Two forms of the axes are kept: the transposed tct turns vectors from basic into the body's
    // system, and the untransposed tcol goes to CORTRA with the origin for points.
    if (local) {
      COPYR(TC + 9 * static_cast<int64_t>(sys - 1), tct, 9);
      COPYR(tct, tcol, 9);
      TRANSQ(tct, 3, 3);
      COPYR(ORIG + 3 * static_cast<int64_t>(sys - 1), org, 3);
    }

    // Grid sums of the member elements' forces K u.
    ZEROR(F, mulw(LDF, lcases));
    for (int64_t el = 0; el < ntot; ++el) {
      const int32_t* row10 = IELEM + 10 * el;
      // Element lists may hold ranges: -101 followed by 102 takes in both 101 and 102.
      if (has_no_grid_forces(row10[1]) || !in_label_list(elist, maxfb, row10[0])) continue;
      // Records count from 1. An element whose first and last record are both 0 gives an empty
      // loop and reads nothing.
      for (int64_t rec = std::max(row10[4], 1); rec <= row10[5]; ++rec) {
        read_element_record(rec, e, false, "FBODY");
        add_element_forces(e, U, LDU, F, LDF, lcases, 1.0);
      }
    }
    // A case without applied loads is judged by the scale of the body's own
    // forces, not by an absolute 1.0.
    for (int l = 0; l < lcases; ++l)
      if (!loaded[l]) NRTOLC(F + static_cast<int64_t>(l) * LDF, TOL + 6 * l, 5);
    ZEROR(S, 6 * static_cast<int64_t>(lcases));
    // A list of zeros only means no restriction, so every grid may be printed.
    bool nolist = true;
    for (int j = 0; j < maxfb; ++j) nolist = nolist && nlist[j] == 0;

    for (int part = 0; part < 2; ++part) {
      if (!(part == 0 ? fsel : msel)) continue;
      // Forces are components 0 to 2 of a grid and moments 3 to 5.
      const int k0 = 3 * part;
      for (int l = 0; l < lcases; ++l) {
        const NRTab tab = heading(part == 0, fbid, LCID[l]);
        tab.start();
        double* s = S + 6 * l;
        for (int64_t i = 0; i < numnp; ++i) {
          const double* fi = F + static_cast<int64_t>(l) * LDF + 6 * i;
          // Grids dropped here or by the list below are left out of the resultant as well as the
          // table.
          if (!exceeds_tolerance(fi, TOL + 6 * l, k0, k0 + 3)) continue;
          if (!nolist && !in_label_list(nlist, maxfb, GID[i])) continue;
          double gb[3], v[3];
          // Grid sums are along the grid's displacement directions. They must be in the basic
          // system before they can be added up or turned into the body's system.
          if (CD[i] == 0)
            COPYR(fi + k0, gb, 3);
          else
            MATVEC(T + 9 * i, fi + k0, gb, 3, 3);
          // Without a system of its own, the body's rows show the grid's components and system
          // number, although the resultant is formed from the basic ones.
          const double* shown = fi + k0;
          int32_t dsys = CD[i];
          double px = X[i], py = Y[i], pz = Z[i];
          if (local) {
            MATVEC(tct, gb, v, 3, 3);
            double p[3] = {X[i], Y[i], Z[i]};
            // The position is moved to the body's origin and axes in place, so the moment arms
            // match the components in v.
            CORTRA(org, tcol, p, 5);
            px = p[0], py = p[1], pz = p[2];
            shown = v;
            dsys = FBCID[f];
          } else {
            COPYR(gb, v, 3);
          }
          if (part == 0) {
            s[0] += v[0], s[1] += v[1], s[2] += v[2];
            // These three lines add the moment r x F about the origin. A force of 10 along x at y
            // = -100 adds -10 * -100 = 1000 to Mz.
            s[3] += -v[1] * pz + v[2] * py;
            s[4] += v[0] * pz - v[2] * px;
            s[5] += -v[0] * py + v[1] * px;
          } else {
            // Grid moments are added to the same three sums, so the moments balance only if both
            // tables are requested.
            s[3] += v[0], s[4] += v[1], s[5] += v[2];
          }
          const bool expo = CTL.FORMAT > 0 || over(shown[0]) || over(shown[1]) || over(shown[2]);
          const double tot = std::sqrt(shown[0] * shown[0] + shown[1] * shown[1] + shown[2] * shown[2]);
          // Counted before the row is printed, so that a new page and its heading come first.
          tab.count();
          LSTLIN(cat(fX(7), fI(GID[i], 8), fI(dsys, 8), value_text(shown[0], expo), value_text(shown[1], expo),
                     value_text(shown[2], expo), value_text(tot, expo)));
        }
      }
    }

    if (fsel || msel) {
      static const char* const lab[6] = {"Px =", "Py =", "Pz =", "Mx =", "My =", "Mz ="};
      for (int l = 0; l < lcases; ++l) {
        const double* s = S + 6 * l;
        bool expo = CTL.FORMAT > 0;
        for (int k = 0; k < 6; ++k) expo = expo || over(s[k]);
        int line = 0;
        PAGEHD(0, line);
        listing_title(25, "FREE BODY FORCES AND MOMENTS SUMMARY");
        LSTLIN(cat(fX(25), "FREE BODY I.D.    : ", fI(fbid, 8)));
        LSTLIN(cat(fX(25), "LOAD CASE         : ", fI(LCID[l], 8)));
        // Prints the requested number even when that system was not found and the sums are basic.
        LSTLIN(cat(fX(25), "COORDINATE SYSTEM : ", fI(FBCID[f], 8)));
        LSTLIN(cat(fX(25), std::string(28, '-')));
        LSTLIN("");
        for (int k = 0; k < 6; ++k) LSTLIN(cat(fX(25), lab[k], value_text(s[k], expo, 12)));
      }
    }

    // Grid sums of the counting grids for the post-processor files.
    auto post = [&](int l) { return NRCase{F + static_cast<int64_t>(l) * LDF, 1.0, TOL + 6 * l, GID, CD, T, 5}; };
    // The PATRAN and FEMAP output covers the first body only. Load case 4 is written as 200004.
    if (f == 0 && REQ.POSTOUT[15] == 1 && CTL.POSTFMT == 1) {
      patran_begin("ZEK_FBDY.PAT", "ZEK_7.2 : FREE BODY FORCES");
      for (int l = 0; l < lcases; ++l) patran_case(post(l), 200000 + LCID[l]);
      patran_end();
    }
    if (f == 0 && REQ.POSTOUT[15] == 1 && CTL.POSTFMT == 2) {
      for (int l = 0; l < lcases; ++l) {
        const int32_t id = LCID[l];
        // The longer text leaves room for a number of more than five digits.
        femap_case(post(l), 200000 + id,
               id <= 99999 ? cat("FREE BODY LOAD CASE ", fI(id, 5)) : cat("FREE BODY LOAD ", fI(id, 8)), 4);
      }
    }
    // Neutral records are written for every body, with the body's label in the head to tell them
    // apart.
    if (REQ.POSTOUT[15] == 1 && CTL.POSTFMT == 3) {
      for (int l = 0; l < lcases; ++l)
        for (int64_t i = 0; i < numnp; ++i) {
          const double* fi = F + static_cast<int64_t>(l) * LDF + 6 * i;
          // All six components are tested, so a grid with only a moment is written too. The values
          // stay along the grid's displacement directions, as CD in the head indicates.
          if (!exceeds_tolerance(fi, TOL + 6 * l, 0, 6)) continue;
          const int32_t head[6] = {60000, 100, LCID[l], fbid, GID[i], CD[i]};
          NEUREC(head, 0.0, fi, 6);
        }
    }
  }
  PTIME(42, 2);
}

}  // namespace zek
