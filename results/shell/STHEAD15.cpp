/*
 * Writes the table headings of the layered-shell results and hands a computed element on to the
 * nodal sums and the post-file row. The functions named by type only pick a row of one constant
 * table and call the shared code, so the types differ in data and not in logic. The corner code
 * reads the element without changing it and adds to the caller's count and sum arrays. It
 * therefore needs the element's surface stresses, ply extremes and section forces, transverse
 * shear included, to be filled first.
 */
#include "results/shell/STHEAD15.h"

#include <algorithm>
#include <string>

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/REQUEST.h"
#include "results/line/STROUT.h"
#include "results/shell/STRES15.h"

namespace zek {

namespace {

// Indexed by type - 15, so the rows must stay in type order. Locations count from 1: the corners
// of type 15 are 15, 16 and 17 and its centre is 10, which must agree with the locations that the
// recovery code fills.
const LayType TYPES[4] = {
    {15, "C T R I A 3", 3, 15, 10, SHAPE_TRI},
    {16, "C Q U A D 4", 4, 10, 5, SHAPE_QUAD},
    {17, "C S H E L L 3", 3, 15, 10, SHAPE_TRI},
    {18, "C S H E L L 4", 4, 15, 10, SHAPE_QUAD},
};

// A table kind's heading: indent of the title line, title, and the rest of
// the two column lines.
struct Head {
  // Spaces before the title and its underline, before the correction for longer titles.
  int n;
  const char* title;
  // Both column pointers are borrowed from the static strings in head and are never freed.
  const char* col1;
  const char* col2;
};

std::string c1(const char* surf, int gap, const char* text) { return cat(fX(2), surf, fX(gap), text); }

// The strings are static because the returned Head keeps only their c_str pointers, which would
// dangle if the strings died with the call. They are built once, on the first call.
Head head(int kind, int format) {
  static const std::string
      s1 = c1("Surface", 7, "- Stresses in element coordinate system -"),
      s2 = c1("Surface", 7, "- Strains in element coordinate system -"),
      s3 = cat(fX(4), "Ref", fX(8), "- Membrane, Bending and Transverse Shear -"),
      s4 = c1("Surface", 7, "- Principal stresses in element system -"),
      s5 = c1("Surface", 7, "- Principal strains in element system -"),
      s6 = cat(fX(4), "Ref", fX(9), "- Principal membrane forces -      Princ."),
      s7 = cat(fX(4), "Ref", fX(9), "- Principal bending moments -      Princ."),
      s8 = cat(fX(4), "Ply", fX(7), "- Fibre system, listing from bottom surface -"),
      l1 = cat(fX(4), "LOC", fX(9), "SIG-X", fX(7), "SIG-Y", fX(6), "TAU-XY", fX(3), "VON MISES"),
      l2 = cat(fX(4), "LOC", fX(9), "EPS-X", fX(7), "EPS-Y", fX(4), "SHEAR-XY", fX(3), "VON MISES"),
      l3 = cat(fX(4), "SYS", fX(9), "NX/MX", fX(7), "NY/MY", fX(5), "NXY/MXY", fX(7), "QX/QY"),
      l4 = cat(fX(4), "LOC", fX(7), "SIG-MAX", fX(5), "SIG-MIN", fX(5), "TAU-MAX", fX(7), "ANGLE"),
      l5 = cat(fX(4), "LOC", fX(7), "EPS-MAX", fX(5), "EPS-MIN", fX(3), "SHEAR-MAX", fX(7), "ANGLE"),
      l6 = cat(fX(4), "SYS", fX(9), "N-MAX", fX(7), "N-MIN", fX(5), "NXY-MAX", fX(7), "ANGLE"),
      l7 = cat(fX(4), "SYS", fX(9), "M-MAX", fX(7), "M-MIN", fX(5), "MXY-MAX", fX(7), "ANGLE"),
      l8 = cat(fX(5), "ID", fX(9), "SIG-1", fX(7), "SIG-2", fX(6), "TAU-12", fX(5), "PLY M.S."),
      l9 = cat(fX(5), "ID", fX(9), "EPS-1", fX(7), "EPS-2", fX(4), "SHEAR-12", fX(5), "PLY M.S.");
  // With format 0 the fixed strain columns are printed times 1.E6, so the title names the unit.
  // The longer title gets a smaller indent to stay roughly centred, 14 in place of 18 for kind 2.
  const bool micro = format == 0;
  switch (kind) {
    case 2: return micro ? Head{14, "  ELEMENT STRAINS (1.E-6) - ", s2.c_str(), l2.c_str()}
                         : Head{18, "  ELEMENT STRAINS - ", s2.c_str(), l2.c_str()};
    case 3: return {15, "  UNIT FORCES AND MOMENTS - ", s3.c_str(), l3.c_str()};
    case 4: return {18, "  ELEMENT STRESSES - ", s4.c_str(), l4.c_str()};
    case 5: return micro ? Head{14, "  ELEMENT STRAINS (1.E-6) - ", s5.c_str(), l5.c_str()}
                         : Head{18, "  ELEMENT STRAINS - ", s5.c_str(), l5.c_str()};
    case 6: return {15, "  UNIT FORCES AND MOMENTS - ", s6.c_str(), l6.c_str()};
    case 7: return {15, "  UNIT FORCES AND MOMENTS - ", s7.c_str(), l7.c_str()};
    // Kinds 8 and 9 share the first column line and differ only in the second.
    case 8: return {13, "  LAYERED COMPOSITE STRESSES - ", s8.c_str(), l8.c_str()};
    case 9: return micro ? Head{9, "  LAYERED COMPOSITE STRAINS (1.E-6) - ", s8.c_str(), l9.c_str()}
                         : Head{14, "  LAYERED COMPOSITE STRAINS - ", s8.c_str(), l9.c_str()};
    default: return {18, "  ELEMENT STRESSES - ", s1.c_str(), l1.c_str()};
  }
}

}  // namespace

const LayType& layeredType(int type) { return type >= 15 && type <= 18 ? TYPES[type - 15] : TYPES[0]; }

void layeredHeading(const LayType& ty, int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP) {
  // SOL 5 shows the time and ignores CASEID; any other run shows the case and ignores TSTEP.
  const std::string text = SOL == 5 ? cat("Step :", fPE(TSTEP, 10, 4)) : cat("L.case :", fI(CASEID, 8));
  // C T R I A 3 has 11 characters and keeps the indent, while C S H E L L 3 has 13, so in kind 1
  // its indent drops from 18 to 17.
  const Head h = head(KIND, FORMAT);
  // The longer titles start one column earlier.
  const int n = h.n - (std::string_view(ty.title).size() > 11 ? 1 : 0);
  const std::string title = cat(ty.title, h.title, text);
  LSTLIN(cat(fX(n), title));
  // The underline is as long as the whole title, case text included, so the title must be complete
  // before this.
  LSTLIN(cat(fX(n), std::string(title.size(), '-')));
  LSTLIN("");
  LSTLIN("");
  LSTLIN(cat(fX(5), "Element", fX(3), "Plane", h.col1));
  LSTLIN(cat(fX(10), "ID", fX(5), "LOC", h.col2));
  LSTLIN("");
}

// Separate functions with one signature, so that a group can hold the heading of its type as a
// plain function pointer and call it again on each new page.
void STHEAD15(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP) {
  layeredHeading(layeredType(15), KIND, FORMAT, SOL, CASEID, TSTEP);
}
void STHEAD16(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP) {
  layeredHeading(layeredType(16), KIND, FORMAT, SOL, CASEID, TSTEP);
}
void STHEAD17(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP) {
  layeredHeading(layeredType(17), KIND, FORMAT, SOL, CASEID, TSTEP);
}
void STHEAD18(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP) {
  layeredHeading(layeredType(18), KIND, FORMAT, SOL, CASEID, TSTEP);
}

void layeredCorners(const LayType& ty, int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID,
                    int MTYPE, bool NODPST, bool ELSPST, const LayElem& E) {
  if (NODPST && REQ.POSTOUT[7] > 0) {
    for (int c = 0; c < ty.ncorner; ++c) {
      const int k = ty.corner + c;
      // A corner grid that the model does not have ends the run here, before anything of this
      // corner is added.
      const int64_t row = nodalRowOrStop(E.CGRID[c]);
      double w[3][6];
      for (int j = 0; j < 3; ++j) {
        const double* s = E.ssig(j + 1, k);
        // Spreads the plane stresses over six components, with the in-plane shear in the fourth
        // place and zeros for the out-of-plane terms, as the 6 by 6 transformation needs.
        const double v[6] = {s[0], s[1], 0.0, s[2], 0.0, 0.0};
        MATVEC(E.TRN6, v, w[j], 6, 6);
      }
      // The surfaces go in as top, middle, bottom, the reverse of their numbering.
      add_nodal_contribution(NODCNT, NODSUM, row, w[2], w[1], w[0]);
      if (MTYPE == 3) composite_index(NODCNT, NODSUM, row, E.FIMAX[k - 1], E.MSMIN[k - 1]);
    }
  }
  const int nv = REQ.POSTOUT[8];
  if (ELSPST && nv > 0) {
    const int m = ty.centre;
    // Columns 0 to 23 are filled below, so ELSCOL must be at least 24. Column 0 is the largest von
    // Mises stress of the three surfaces, and the ply columns stay 0 for a section that is not
    // multilayered.
    double V[ELSCOL] = {};
    for (int j = 1; j <= 3; ++j) V[0] = std::max(V[0], E.ssig(j, m)[3]);
    V[1] = MTYPE == 3 ? E.FIMAX[m - 1] : 0.0;
    V[2] = MTYPE == 3 ? E.MSMIN[m - 1] : 0.0;
    V[3] = T;
    V[4] = PRESS;
    for (int i = 0; i < 8; ++i) V[5 + i] = E.ufor(m)[i];
    V[13] = E.psig(2, m)[0];
    V[14] = E.psig(2, m)[1];
    // The top surface goes to columns 15..17, the middle to 18..20 and the bottom to 21..23.
    for (int j = 3, at = 15; j >= 1; --j, at += 3)
      for (int i = 0; i < 3; ++i) V[at + i] = E.ssig(j, m)[i];
    // A request for more columns than V holds is cut, so the row is not read past its end.
    ELSROW(EID, ty.shape, V, std::min(nv, ELSCOL));
  }
}

void STNOD15(int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID, int MTYPE, bool NODPST,
             bool ELSPST, const LayElem& E) {
  layeredCorners(layeredType(15), NODCNT, NODSUM, T, PRESS, EID, MTYPE, NODPST, ELSPST, E);
}
void STNOD16(int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID, int MTYPE, bool NODPST,
             bool ELSPST, const LayElem& E) {
  layeredCorners(layeredType(16), NODCNT, NODSUM, T, PRESS, EID, MTYPE, NODPST, ELSPST, E);
}
void STNOD17(int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID, int MTYPE, bool NODPST,
             bool ELSPST, const LayElem& E) {
  layeredCorners(layeredType(17), NODCNT, NODSUM, T, PRESS, EID, MTYPE, NODPST, ELSPST, E);
}
void STNOD18(int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID, int MTYPE, bool NODPST,
             bool ELSPST, const LayElem& E) {
  layeredCorners(layeredType(18), NODCNT, NODSUM, T, PRESS, EID, MTYPE, NODPST, ELSPST, E);
}

}  // namespace zek
