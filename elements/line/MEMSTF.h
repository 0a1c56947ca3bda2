// MEMB membrane formulation: a plane-stress element with three
// translations per node, the 3-node linear triangle or the 4- to 8-node
// serendipity quadrilateral (the 4-node one optionally with two condensed
// incompatible modes).  Stiffness only in the element plane; the mass acts
// in all three directions.
//
// The generator fills GLAB, GIDX and NN of the work block and calls
// MEMAXES, MEMMAT and MEMSTF in this order; MEMSTF calls MEMJAC per point.
// Matrices are stored by columns; node k (0-based, nodes are the
// non-empty slots in slot order) owns columns 3k..3k+2.
#pragma once
#include <cstdint>

namespace zek {

struct MemWork {
  int32_t GLAB[9] = {};  // grid labels of slots 1..9 as on the card (slot 9 is 0)
  int32_t GIDX[9] = {};  // internal grid index of each slot, 0 = empty
  int32_t NODE[8] = {};  // internal grid index of each node
  int SLOT[8] = {};      // slot 1..8 of each node
  int NN = 0;            // node count
  double EAXES[9] = {};  // rows ex, ey, ez (basic to element components)
  double EAXEST[9] = {}; // its transpose
  double TNODE[72] = {}; // per node EAXES * Tg
  double TGRID[72] = {}; // per node Tg
  double S6A[36] = {}, S6B[36] = {};
  double XLOC[8] = {}, YLOC[8] = {};  // node coordinates in element axes, from the centroid
  double EDGB[4] = {}, EDGC[4] = {};  // edge terms of the corners
  double SECA[9] = {}, SECB[9] = {}, SECD[9] = {};
  double D6[36] = {};                 // [A B; B D] in element axes
  double ROT0[4] = {}, MROT[4] = {};  // identity; material rotation (c, s, -s, c)
  double ALPHA6[6] = {}, NT6[6] = {};
  double MATX[3] = {};                // material x direction, basic components
  double BSET[9][81] = {};            // 3 x 27 per point, element components
  double BGRID[9][81] = {};           // the same in grid components
  double NMAT[81] = {};               // interpolation matrix of the last point
  double KLOC[729] = {}, MLOC[729] = {};
  double KGRD[729] = {}, MGRD[729] = {};
  double VTHM[27] = {};
};

// The one work block of the generator (static: no allocation per element).
MemWork& MEMWRK();

void MEMAXES(MemWork& w, const double* X, const double* Y, const double* Z, const double* T, int NN);
void MEMMAT(MemWork& w, const int32_t* CIDS, const double* TC, const double* MAT, const double* LAMALF,
            const double* LAMABD, int32_t EID, double T, int32_t MID1, int32_t MID2, double BF12, double& RHO,
            double& GE, int64_t& MATIDX, double& TREF, int32_t& MCID, int64_t LAMIDX, int ORIENT, double& THETA,
            int& MATKIND, int& NERR);
void MEMSTF(MemWork& w, double RHO, double NSM, double GRAV, double T, double& AREA, int NN, int32_t EID, int INCOP,
            int SOL, int64_t NINERT, int& NERR);
void MEMJAC(MemWork& w, double XI, double ETA, double& DET, int IP, int NN, int32_t EID, int INCOP, int SOL,
            int& NERR);

}  // namespace zek
