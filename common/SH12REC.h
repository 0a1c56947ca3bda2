// Recovery and buckling records of the SHELL1 and SHELL2 elements
// (ZEK011.BIN and ZEK012.BIN, sequential, one element after the other in
// generation order).  GEN06 and GEN07 write them; the result routines, the
// frequency-response results and GEOME7 read them back.  Matrices are by
// columns; N = 18 for a triangle, 24 for a quadrilateral.
#pragma once
#include <cstdint>

#include "common/UNITS.h"

namespace zek {

// SHELL1 static recovery record (SOL 1, 3, 5, 7).  Per sub-triangle
// (NSUB = 1 for a triangle, 4 for a quadrilateral) a block of each array,
// sub-triangle 1 first; only the first NSUB blocks are written.
struct Sh1Rcv {
  int32_t NSUB = 1;
  double EPSM[4 * 6 * 24] = {};  // 6 x N strain/curvature rows at the sub-triangle centroid, grid axes
  double TSIG[4 * 36] = {};      // stresses, sub-triangle axes -> basic
  double TEPS[4 * 36] = {};      // engineering strains, sub-triangle axes -> basic
  double DMID[4 * 36] = {};      // section about the mid-surface, sub-triangle axes, no offset
  double MROT[4 * 8] = {};       // sub-triangle rotation (c, s, -s, c), material directions m1, m2
  int32_t MID = 0;    // material position (the label for a laminate)
  int32_t LID = 0;    // laminate position, 0 when not laminated
  int32_t ETYPE = 1;  // 1 shell, 2 membrane, 3 plate
  int32_t GSIDE = 0;  // 0, or negative for a reversed element
  int32_t EID = 0;
  int32_t MTYPE = 1;  // 1 isotropic, 2 orthotropic, 3 multilayered
  double T = 0.0, ZOFFS = 0.0, VOL = 0.0, RESERVED = 0.0;
};
void build_shell1_recovery(Rec& rec, const Sh1Rcv& r);
// Reads the next record of ZEK011.BIN; false at the end or for a record of
// another layout.
bool read_shell1_recovery(Sh1Rcv& r);

// SHELL1 dynamic recovery record (SOL 6, 8, 9).
struct Sh1Dyn {
  int32_t NSUB = 1;
  double EPSM[4 * 6 * 24] = {};
  double DMID[4 * 36] = {};
  double MROT[4 * 4] = {};  // words 1-4 of MROT per sub-triangle
  int32_t GSIDE = 0;
  double T = 0.0, ZOFFS = 0.0;
};
void build_shell1_dynamic_recovery(Rec& rec, const Sh1Dyn& r);
bool read_shell1_dynamic_recovery(Sh1Dyn& r);

// SHELL2 static recovery, record 1 of two per element (SOL 1, 3, 5, 7).
struct Sh2Rcv {
  double TSIG[36] = {};  // stresses, element axes -> basic
  double TEPS[36] = {};  // engineering strains, element axes -> basic
  double DMID[36] = {};  // section about the mid-surface, element axes
  double MROT[8] = {};   // identity element rotation, material rotation
  int32_t G[4] = {};     // grid labels as on the card (G4 = 0 for a triangle)
  int32_t NN = 3;
  int32_t EID = 0, MID = 0, LID = 0, ETYPE = 1, GSIDE = 0, MTYPE = 1;
  double T = 0.0, ZOFFS = 0.0, VOL = 0.0, RESERVED = 0.0;
};
void build_shell2_recovery(Rec& rec, const Sh2Rcv& r);
bool read_shell2_recovery(Sh2Rcv& r);

// SHELL2 static recovery, record 2.  Triangle (NN = 3): the strain
// matrices of slots 10..17, 6 x 18 each (10 centroid, 11..13 side middles
// 1-2, 2-3, 3-1, 14 zeros, 15..17 the corners), grid components.
// Quadrilateral (NN = 4): corner coordinates from the centre, the
// incompatible-mode factors and the grid transformation blocks.
struct Sh2Pts {
  int32_t NN = 3;  // not written: the record's length tells the shape
  double BPT[8 * 6 * 18] = {};
  double XL[4] = {}, YL[4] = {};
  double AINC[27 * 4] = {};
  double TNOD[3 * 3 * 2 * 4] = {};
};
void build_shell2_points(Rec& rec, const Sh2Pts& r);
bool read_shell2_points(Sh2Pts& r);

// SHELL2 dynamic recovery record (SOL 6, 8, 9): the 6 x N centre strain
// matrix in grid components, DMID, GSIDE, T, ZOFFS.
struct Sh2Dyn {
  int32_t N = 18;  // not written: the record's length tells it
  double BPT10[6 * 24] = {};
  double DMID[36] = {};
  int32_t GSIDE = 0;
  double T = 0.0, ZOFFS = 0.0;
};
void build_shell2_dynamic_recovery(Rec& rec, const Sh2Dyn& r);
bool read_shell2_dynamic_recovery(Sh2Dyn& r);

// SHELL2 buckling record 1 (ZEK012.BIN, SOL 3, 7): NN, TNOD(3,3,2,NN).
struct Sh2Buck1 {
  int32_t NN = 3;
  double TNOD[3 * 3 * 2 * 4] = {};
};
void build_shell2_buckling_axes(Rec& rec, const Sh2Buck1& r);
bool read_shell2_buckling_axes(Sh2Buck1& r);

// SHELL2 buckling record 2.  Triangle: DET = twice the area, the rotation
// field BWT (12 x 18), the gradients GXT, GYT (2 x 18), grid components.
// Quadrilateral: XL(4), YL(4), AINC(27,4).
struct Sh2Buck2 {
  int32_t NN = 3;  // not written: the record's length tells the shape
  double DET = 0.0;
  double BWT[12 * 18] = {};
  double GXT[2 * 18] = {}, GYT[2 * 18] = {};
  double XL[4] = {}, YL[4] = {};
  double AINC[27 * 4] = {};
};
void build_shell2_buckling_field(Rec& rec, const Sh2Buck2& r);
bool read_shell2_buckling_field(Sh2Buck2& r);

}  // namespace zek
