// Recovery and buckling records of the flat shell elements TRIA3 and
// SHELL3 (ZEK011.BIN and ZEK012.BIN, one sequential record per element in
// generation order).  The generators build them, the result and
// geometric-stiffness routines read them back.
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
void RCV15B(Rec& rec, const Tr3Rcv& r);
// Reads the next record of ZEK011.BIN; false at the end or for another length.
bool RCV15R(Tr3Rcv& r);

// Dynamic recovery record (SOL 6, 8, 9): DB of slot 10 (6 x 18), DMID, T,
// ZOFFS, BRATIO.
void RCD15B(Rec& rec, const double* db10, const double* dmid, double t, double zoffs, double bratio);
bool RCD15R(double* db10, double* dmid, double& t, double& zoffs, double& bratio);

// Buckling record (SOL 3, 7): GW(12, 18), GU(2, 18), GV(2, 18), DET2 = twice
// the area.
void BCK15B(Rec& rec, const double* gw, const double* gu, const double* gv, double det2);
bool BCK15R(double* gw, double* gu, double* gv, double& det2);

}  // namespace zek
