// Generators of the flat layered shells TRIA3 (15), QUAD4 (16), SHELL3 (17,
// the TRIA3 element under its own names) and SHELL4 (18): per element the
// card read and checked, property, laminate and material axes resolved,
// the formulation routines called, the element table row printed, the mass
// summary, the universal-file datasets, the face pressures (QPRLOD) and the
// record set written.  One frame serves the four types.
#pragma once
#include <cstdint>

namespace zek {

// The 21 slices of the shell drivers (SHCARV) in their order, then LCP1 =
// LCASES + 1, the middle dimension of QPRS.
struct ShellTabs {
  int32_t* GID;
  double *X, *Y, *Z;
  int32_t* CD;
  double* TG;
  int32_t *CID, *CTYPE;
  double *TC, *ORIGIN;
  double *MAT, *PLNPROP;
  int32_t* LAMI;
  double *LAMR, *LAMZ, *LAMD;
  int32_t* IELEM;
  double *QPRS, *DQPRS, *QLW, *QLV;
  int32_t LCP1;
};
struct ElGen;

// The model tables of the plane-element generators (the shells and MEMB):
// grids and systems, materials, laminates, plane properties and pressure
// sets, then the group's element table.
void read_plane_model(ElGen& g, const ShellTabs& a);
// Position of laminate lid among the LAYERS identifications; 0 when none.
int64_t laminate_position(const int32_t* lami, int32_t lid);

void GEN15(const ShellTabs& a);
void GEN16(const ShellTabs& a);
void GEN17(const ShellTabs& a);
void GEN18(const ShellTabs& a);

}  // namespace zek
