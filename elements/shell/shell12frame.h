// The generation frame that SHELL1 (GEN06) and SHELL2 (GEN07) share: per
// element the card read, property, material axes and grids resolved, the
// type's formulation called, the listing row, the mass summary, the
// universal-file lines, the face pressures and the record set written.
#pragma once
#include <cstdint>

#include "elements/line/ELMSET.h"
#include "elements/shell/GEN15.h"
#include "elements/shell/SHWORK.h"

namespace zek {

// One element as the frame resolves it and the formulation completes it.
struct Shell12Elem {
  int32_t EID = 0, PID = 0, LAB[4] = {};
  int NN = 3;
  int32_t MID = 0, LID = 0, MCID = 0, GSIDE = 0;  // labels; the section routine makes them positions
  int MCOPT = 0, ETYPE = 0, MTYPE = 1;
  double T = 0, ZOFFS = 0, THETA = 0, NSM = 0;
  double RHO = 0, GE = 0, AREA = 0;
};

// What SHELL1 and SHELL2 differ in.  FORM: axes, section and matrices
// (AREA, T after a laminate, MTYPE, w.E3, w.BI, w.CI, w.MDIR); FINISH: the
// matrices in grid components into w.KE and w.ME as the solution type
// asks, and the type's recovery and buckling records into r.
struct Shell12Type {
  int TYPE;
  const char* NAME;    // "SHELL1"
  const char* MODULE;  // "GEN06"
  const char* TITLE;   // option block title
  void (*FORM)(const ShellTabs& a, Shell12Elem& e, ElGen& g, ShellWork& w);
  void (*FINISH)(Shell12Elem& e, ElGen& g, ShellWork& w, const ElSol& fl, ElRecs& r);
};

void generate_shell12(const Shell12Type& ty, const ShellTabs& a);

}  // namespace zek
