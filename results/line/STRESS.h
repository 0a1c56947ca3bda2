// Element results of every element type, per load case (or per output time
// of a transient run): the driver STRESS, its routine table and the
// services that its element routines share.
//
// How an element routine plugs in:
//  - its type's row of stress_type_row (STRESS.cpp) names the routine and the work
//    slices it gets (stress_slices); the driver carves them from the rest of the
//    work array anew for each group and checks that they fit;
//  - the routine receives a StrCall: the driver's arrays, the case words
//    and the slices in table order;
//  - for each element of the group (EGRP word 3 of MOD.KGRP) it raises K by
//    one before using it (K is then the element's row in IELEM and the index
//    of PE and TE), writes the progress line (stress_progress) and reads exactly the
//    recovery records its generator wrote on ZEK011.BIN;
//  - it adds its stresses to the nodal tables (add_nodal_contribution, composite_index of STROUT.h)
//    and writes its element row (ELSROW) when asked; in SOL 1 with POST
//    requested it rewrites its ZEK021.BIN record (RESREC.h); in SOL 3 it
//    writes its buckling records to ZEK009.BIN.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ELCARV.h"
#include "solve/NODRES.h"

namespace zek {

// STRESS(LCID, U, IELEM, NODCNT, NODSUM, SETID, MEMBER, EPRESS, ETEMP,
// LFACT, REST, TIME, STEP, LD, NREST): LCID(LCASES), U(NEQ) (the caller's
// displacements in SOL 5), IELEM(10, NTOT), the nodal tables, the SET
// tables (columns of LD = MAXSET+1), EPRESS(NTOT), ETEMP(NTOT), LFACT(6,
// LCASE) and the rest of the work array of NREST words; TIME and STEP the
// output time and step of SOL 5 (0.0 and 0 in static runs).
void STRESS(int32_t* LCID, double* U, int32_t* IELEM, int32_t* NODCNT, double* NODSUM, int32_t* SETID,
            int32_t* MEMBER, double* EPRESS, double* ETEMP, double* LFACT, double* REST, double TIME, int STEP,
            int LD, int64_t NREST);

// The element results of a static run (SOL 1, 3): the load-case
// identifiers, displacements, element table, nodal tables, SET tables,
// face pressures, temperature differences and load factors carved from
// word 1 of WORK (checked under "STRESS  "), then STRESS with the rest.
void static_stresses(double* WORK, int64_t MAXWRD);

// True when STRESS has anything to do (the output gate).
bool stress_requested();
// True in SOL 1 when the stiffened-panel post-processing is asked for.
bool panel_post_requested();

// What an element routine gets from the driver for one group of one case.
struct StrCall {
  int32_t* IE;     // element table
  double* U;       // displacements
  int32_t* NC;     // nodal count table
  double* NS;      // nodal sum table
  int32_t* SI;     // SET identifiers
  int32_t* SM;     // SET members, columns of LD
  double* PE;      // face pressures, by element row
  double* TE;      // temperature differences, by element row
  double* LF;      // element-load factors (6, LCASE)
  int LD;
  int32_t C;       // case counter
  int32_t ID;      // case identifier (output step in SOL 5)
  double T;        // output time
  int32_t S;       // output step
  int32_t& K;      // element counter
  double* W[8];    // the type's slices, in table order
  int32_t* I(int k) const { return reinterpret_cast<int32_t*>(W[k]); }
};

// Row of the routine table.
struct StrType {
  const char* name;                         // type name of the listing
  const char* routine;                      // result routine
  std::vector<Slice> (*slices)();        // its work slices
  void (*run)(StrCall&);                    // the routine
};
// Row of type t (1..18); null outside.
const StrType* stress_type_row(int t);
// The slices of type t with the counts of the run; empty for the types
// without slices and outside 1..18.
std::vector<Slice> stress_slices(int t);
// Carves the slices of type t from REST into W and returns the words they
// take; stops through MEMERR ("STRESS  ") when they exceed NREST words.
int64_t carve_stress_slices(int t, double* REST, int64_t NREST, double** W);

// CMASS results: K raised by one per element of the group, progress lines.
void STRES8(int32_t& K);

// Services of the element routines.

// A group of a type without results: K raised by one per element, each
// with its progress line (CMASS, DAMP2, VISC).
void count_without_results(int32_t& K);
// The progress line "+STRESS No" K " from" NTOT (SOL 1 and 3, IPROG 1).
void stress_progress(int32_t K);
// The listing selection of type t: ELPRT(1..2, t), a negative first word
// naming a SET.
struct StrSel {
  int32_t iset = 0, first = 0, last = 0;
  explicit StrSel(int t);
  bool any() const { return iset != 0 || first != 0 || last != 0; }
  bool take(const StrCall& c, int32_t eid) const;
};
// The listing table of an element type: the first-page heading "NAME
// ELEMENTS - L.case :" (or "- Time :" in SOL 5) with its underline, the
// continuation heading, and the column lines COLS after both.
// The indents are those of a title "L.case :" (first page, continuation)
// and "Time :" (first page, continuation); a tag follows "ELEMENTS".
struct StrTitle {
  int head = 25, cont = 20, thead = 24, tcont = 18;
  const char* tag = "";
};
NRTab stress_heading(const std::string& name, const StrCall& c, const std::vector<std::string>& cols, StrTitle ind = {});
// The temperature difference of element row c.K in the case (0 for an
// element without temperature loads).
double caseTemperature(const StrCall& c);
// The DOF list of element row c.K (its first element record) and the
// displacements of its DOFs into u(1..n), 0 for a DOF without an equation;
// n is returned, at most maxn (a longer list is a damaged record).
int elementDisplacements(const StrCall& c, int maxn, double* u);
// True when the post-file row of element EID is written (POSTOUT(8) > 0 and
// EID in SET POSTSET(8)).
bool post_row_selected(const StrCall& c, int32_t eid);
// Head of a universal-file dataset of element results on unit 40:
// "ZEK_7.2 : " WHAT, the case line, the data-characteristic line (1, the
// analysis type, then WORDS: by default a symmetric stress tensor with six
// values per node), the case words and the time.
void stress_uf_head(const std::string& what, const StrCall& c, int dataset = 57, std::array<int, 4> words = {4, 2, 2, 6});

}  // namespace zek
