// Recovery and buckling records of the flat shell elements TRIA3 and
// SHELL3, QUAD4 and SHELL4 (ZEK011.BIN and ZEK012.BIN, one sequential
// record per element in generation order).  The generators build them, the
// result and geometric-stiffness routines read them back.
#pragma once
#include <cstdint>

#include "common/UNITS.h"

namespace zek {

// Static recovery record (SOL 1, 3, 5, 7).  DB: strain-recovery matrices of
// slots 10..17, each 6 x 18 by columns in grid displacement components, rows
// ex, ey, gxy, kx, ky, kxy (10 centroid, 11..13 edge middles G1-G2, G2-G3,
// G3-G1, 14 unused, 15..17 the grids).
struct Tr3Rcv {
  double DB[8 * 6 * 18] = {};
  double TSIG[36] = {};  // 6 x 6 tensor transformation of the element axes
  double DMID[36] = {};  // [A B; B D] in element axes, without the offset
  double MROT[8] = {};   // unit 2 x 2, then the material rotation (c, s, -s, c)
  int32_t G[3] = {};     // grid labels as on the card
  double ALFE[6] = {};   // thermal expansion in element axes
  double XL[3] = {}, YL[3] = {};  // grid coordinates in the element plane
  int32_t EID = 0, LID = 0, MTYPE = 0;
  double T = 0.0, ZOFFS = 0.0, BRATIO = 1.0;
};
void build_tria_recovery(Rec& rec, const Tr3Rcv& r);
// Reads the next record of ZEK011.BIN; false at the end or for another length.
bool read_tria_recovery(Tr3Rcv& r);

// Dynamic recovery record (SOL 6, 8, 9): DB of slot 10 (6 x 18), DMID, T,
// ZOFFS, BRATIO.
void build_tria_dynamic_recovery(Rec& rec, const double* db10, const double* dmid, double t, double zoffs, double bratio);
bool read_tria_dynamic_recovery(double* db10, double* dmid, double& t, double& zoffs, double& bratio);

// Buckling record (SOL 3, 7): GW(12, 18), GU(2, 18), GV(2, 18), DET2 = twice
// the area.
void build_tria_buckling(Rec& rec, const double* gw, const double* gu, const double* gv, double det2);
bool read_tria_buckling(double* gw, double* gu, double* gv, double& det2);

// QUAD4 static recovery record (SOL 1, 3, 5, 7).  BGRD: strain matrices
// 8 x 24 by columns at points 1..5 (the 2 x 2 Gauss points, then the
// centre), rows ex, ey, gxy, kx, ky, kxy, gxz, gyz, in grid displacement
// components; DMID 8 x 8 (shear after the thin-plate correction in 7-8).
// DMID comes before TSIG in this record.
struct Qd4Rcv {
  double BGRD[5 * 8 * 24] = {};
  double DMID[64] = {};
  double TSIG[36] = {};
  double MROT[8] = {};
  int32_t G[4] = {};
  double ALFE[6] = {};
  double WDET[4] = {};  // weight times Jacobian of Gauss points 1..4
  double XYPT[8] = {};  // (x, y) of Gauss points 1..4
  int32_t EID = 0, LID = 0, MTYPE = 0;
  double T = 0.0, ZOFFS = 0.0, BRATIO = 1.0;
};
void RCV16B(Rec& rec, const Qd4Rcv& r);
bool RCV16R(Qd4Rcv& r);
// Dynamic (SOL 6, 8, 9): BGRD of point 5 (8 x 24), DMID (8 x 8), T, ZOFFS,
// BRATIO.
void RCD16B(Rec& rec, const double* bgrd5, const double* dmid, double t, double zoffs, double bratio);
bool RCD16R(double* bgrd5, double* dmid, double& t, double& zoffs, double& bratio);
// Buckling (SOL 3, 7): TFLAT(24, 24), XE(3, 4).
void BCK16B(Rec& rec, const double* tflat, const double* xe);
bool BCK16R(double* tflat, double* xe);

// SHELL4 static recovery record.  DB: strain-recovery matrices 6 x 24 by
// columns in slots 1..14 (1..4 the Gauss points, 10 the centre, 11..14 the
// edge middles G1-G2, G2-G3, G3-G4, G4-G1; 5..9 zero).
struct Sh4Rcv {
  double DB[14 * 6 * 24] = {};
  double TSIG[36] = {};
  double DMID[36] = {};
  double MROT[8] = {};
  int32_t G[4] = {};
  double ALFE[6] = {};
  double DJ[9] = {};   // Jacobian determinants by (xi, eta) index, 3 x 3
  double XP[18] = {};  // (x, y) of points 1..9
  int32_t EID = 0, LID = 0, MTYPE = 0;
  double T = 0.0, ZOFFS = 0.0, BRATIO = 1.0;
};
void RCV18B(Rec& rec, const Sh4Rcv& r);
bool RCV18R(Sh4Rcv& r);
// Dynamic: DB of slot 10 (6 x 24), DMID (6 x 6), T, ZOFFS, BRATIO.
void RCD18B(Rec& rec, const double* db10, const double* dmid, double t, double zoffs, double bratio);
bool RCD18R(double* db10, double* dmid, double& t, double& zoffs, double& bratio);
// Buckling: WARPT(24, 24), TNOD(3, 3, 2, 4), XE(3, 4), FAC(27, 4).
void BCK18B(Rec& rec, const double* warpt, const double* tnod, const double* xe, const double* fac);
bool BCK18R(double* warpt, double* tnod, double* xe, double* fac);

}  // namespace zek
