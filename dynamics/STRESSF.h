// Element results of the modal frequency response: the driver STRESSF,
// its routine table and the per-element frame that every result routine
// runs.
//
// How a result routine plugs in:
//  - its type's row of frequency_type_row (STRESSF.cpp) names the routine,
//    its memory label and its work slices; the driver carves them from the
//    rest of the work array anew for each group and checks that they fit;
//  - the routine receives a FrqCall: the driver's arrays and the slices in
//    table order;
//  - for each of the EGRP(3, KGRP) elements of the group it runs the frame:
//      const int n = next_frequency_element(c, t, maxn, list1);  // IROW + 1, progress, DOF list
//      read its dynamic recovery record from ZEK011.BIN (one per element,
//        requested or not, so that the next element finds its own);
//      const int32_t rec = frequency_record(c, t);  // 0: not requested, done
//      clear_frequency_element(c, A, k);
//      gather_rows(c, n, list1, k, coef, rs, cs, A) (or gather_dof_responses
//        for arithmetic of its own);
//      form the items into c.items(q) for every slot q;
//      write_frequency_record(c, rec);
//    recovery_matrix_group runs all of it for the types whose accumulator is
//    a real recovery matrix times the displacements;
//
// Slots: the (load case, frequency) pairs of a record, q = L + LC f
// (0-based L, f), frequency outer.  U(LC, NF) holds one equation's complex
// displacements at U[q]; an accumulator A(k, LC, NF) has row r of slot q at
// A[k q + r - 1]; the record image CRES(30, LC, NF) has item j of slot q at
// CRES[30 q + j - 1].
#pragma once
#include <complex>
#include <cstdint>
#include <vector>

#include "common/ELCARV.h"
#include "common/ELMREC.h"

namespace zek {

using cplx = std::complex<double>;

// Complex items per load case and frequency of a ZEK026.BIN record.
inline constexpr int FRQITEMS = 30;

// STRESSF(IELEM, REQTAB, U, CRES, WFREE, LCASES, NFREE): IELEM(10, NTOT),
// REQTAB(3, 30, NMAXGE), U(LC, NF), CRES(30, LC, NF), the rest of the work
// array WFREE of NFREE words.
void STRESSF(int32_t* IELEM, int32_t* REQTAB, cplx* U, cplx* CRES, double* WFREE, int32_t LCASES, int64_t NFREE);

// The frequency-response element results on the driver's carve, from word
// 1 of WORK (checked under "STRESSF ").
void frequency_element_results(double* WORK, int64_t MAXWRD);

// What a result routine gets from the driver for one group.
struct FrqCall {
  int32_t* IELEM;   // element table
  int32_t* REQTAB;  // request table
  cplx* U;          // one ZEK024.BIN record
  cplx* CRES;       // the record image
  int32_t LCASES;
  int32_t& IROW;    // running element row
  double* W[8];     // the type's slices, in table order
  cplx* C(int k) const { return reinterpret_cast<cplx*>(W[k]); }
  double* R(int k) const { return W[k]; }
  int32_t* I(int k) const { return reinterpret_cast<int32_t*>(W[k]); }
  // Number of slots, LCASES * INCREMEN.
  int64_t slots() const;
  cplx* items(int64_t q) const { return CRES + FRQITEMS * q; }
};

// Row of the routine table.
struct FrqType {
  const char* label;                 // result routine, its memory label
  std::vector<Slice> (*slices)();    // its work slices ('C' complex, 'R', 'I')
  void (*run)(FrqCall&);             // the routine
};
// Row of type t (1..18); null outside.
const FrqType* frequency_type_row(int t);

// The result routines, one per type code.
void FSTRES1(FrqCall& c);   // ROD
void FSTRES2(FrqCall& c);   // BEAM
void FSTRES3(FrqCall& c);   // MEMB
void FSTRES4(FrqCall& c);   // SOLID
void FSTRES5(FrqCall& c);   // SHEAR
void FSTRES6(FrqCall& c);   // SHELL1: slices A, AVG
void FSTRES7(FrqCall& c);   // SHELL2
void FSTRES8(FrqCall& c);   // CMASS: counts only
void FSTRES9(FrqCall& c);   // SUPEL: counts only
void FSTRES10(FrqCall& c);  // ELAS2
void FSTRES11(FrqCall& c);  // BAR
void FSTRES12(FrqCall& c);  // DAMP2: slices A, FRLIST
void FSTRES13(FrqCall& c);  // VISC: slices A, FRLIST
void FSTRES14(FrqCall& c);  // STRIP
void FSTRES15(FrqCall& c);  // TRIA3
void FSTRES16(FrqCall& c);  // QUAD4
void FSTRES17(FrqCall& c);  // SHELL3
void FSTRES18(FrqCall& c);  // SHELL4

// The per-element frame.

// Elements of the current group, EGRP(3, KGRP).
int frequency_group_size();
// IROW raised by one and its progress line, then the DOF list of that
// element row into list1 (room for maxn); returns N.  A row past NTOT, a
// row of another type than t, a missing DOF record or an N outside
// 0..maxn is a program error "EX_" + the type's routine.
int next_frequency_element(FrqCall& c, int t, int maxn, int32_t* list1);
// IROW raised by one with its progress line, nothing read: the types
// without frequency results.
void count_frequency_element(FrqCall& c);
// The ZEK026.BIN record of the element at IROW in the row of type t, 0
// when it is not requested.
int32_t frequency_record(const FrqCall& c, int t);
// A(k, LC, NF) and CRES set to (0, 0).
void clear_frequency_element(FrqCall& c, cplx* A, int k);
// Record |eq| of ZEK024.BIN into c.U; a missing or short record is a
// damaged record.
void read_equation_response(const FrqCall& c, int64_t eq);
// For each DOF j = 1..n with an equation: its response read into c.U, then
// visit(j).  DOFs without an equation are passed over.
template <class Visit>
void gather_dof_responses(FrqCall& c, int n, const int32_t* list1, Visit&& visit) {
  for (int j = 1; j <= n; ++j) {
    const int64_t e = list1[j - 1] < 0 ? -int64_t{list1[j - 1]} : int64_t{list1[j - 1]};
    if (e == 0) continue;
    read_equation_response(c, e);
    visit(j);
  }
}
// The common gather: A(r, q) += coef(r, j) U_j(q) for r = 1..k, the
// coefficient at coef[(r-1) rs + (j-1) cs]; with omega (rad/s per
// frequency) the coefficient is i omega(f) coef(r, j), a damping force.
void gather_rows(FrqCall& c, int n, const int32_t* list1, int k, const double* coef, int64_t rs, int64_t cs,
                 cplx* A, const double* omega = nullptr);
// The whole frame for the types whose accumulator is a real recovery
// matrix times the displacements, in slice 0 of the call: per element of
// the group, the DOF list (at most maxn), then read(n), which reads the
// element's recovery record and returns its coefficients coef(k, n) by
// columns (valid until the next read); for a requested element the
// gather (with omega: i omega times the coefficients), then items(a, v)
// for every slot with a = A(1..k) and v = CRES(1..30) of the slot.
template <class Read, class Items>
void recovery_matrix_group(FrqCall& c, int t, int maxn, int k, Read&& read, Items&& items,
                           const double* omega = nullptr);
// CRES written as record rec of ZEK026.BIN.
void write_frequency_record(const FrqCall& c, int32_t rec);
// The excitation frequencies of ZEK007.BIN in rad/s into w(NF).
void circular_frequencies(double* w);
// An index taken from a file, bounded to lo..hi: outside it is a program
// error "EX_" + module.
int bounded_index(int64_t v, int64_t lo, int64_t hi, const char* module);

template <class Read, class Items>
void recovery_matrix_group(FrqCall& c, int t, int maxn, int k, Read&& read, Items&& items, const double* omega) {
  cplx* A = c.C(0);
  int32_t list1[MAXDOF];
  for (int e = 0; e < frequency_group_size(); ++e) {
    const int n = next_frequency_element(c, t, maxn, list1);
    const double* coef = read(n);
    const int32_t rec = frequency_record(c, t);
    if (rec == 0) continue;
    clear_frequency_element(c, A, k);
    gather_rows(c, n, list1, k, coef, 1, k, A, omega);
    for (int64_t q = 0; q < c.slots(); ++q) items(A + k * q, c.items(q));
    write_frequency_record(c, rec);
  }
}

}  // namespace zek
