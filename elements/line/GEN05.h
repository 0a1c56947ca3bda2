// SHEAR panel element: four corners with three translations each, carrying
// constant shear through four sub-triangles around the panel centre, with
// optional axial rods on opposite edge pairs.  GEN05 reads the "PSHEAR" and
// "CSHEAR" cards of the group KGRP and writes every panel's record set;
// SHRAXES, SHRTRI and SHRTRN do the geometric work of one panel and
// formShearPanel runs the whole formulation in its fixed order.
#pragma once
#include <cstdint>
#include <string>

#include "elements/line/ELMSET.h"

namespace zek {

// Slices of OVER05: grid labels, X, Y, Z (NUMNP each), T(3,3,NUMNP), the
// element table IELEM(10,NTOT), MAT(30,NMAT), the plane property table
// PLANE(20,NPSHEL), the "PSHEAR" table PSH(7,NPROP).
void GEN05(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* plane,
           double* psh);

// The head of an error line about panel EID.
std::string shear_panel_error(int32_t eid);

// Work area of one panel, overwritten by every element.  Matrices by
// columns; panel DOFs 1..12 the corners (x, y, z each), 13..15 the centre.
struct ShrWork {
  int32_t NOD[4] = {};   // corner grid indices
  double REF[15] = {};   // (3,5): edge midpoints 1..4, centre; later the corners in panel axes
  double TP[9] = {};     // rows x_p, y_p, z_p (basic to panel); SHRTRN transposes it
  double TG[36] = {};    // Tg_i = Tp T_i, corner i's grid components to panel
  double TGRID[36] = {}; // T_i, corner i's grid components to basic
  double T6[36] = {};    // stress transformation panel to basic
  double XY[6] = {};     // (2,3): the current sub-triangle's nodes in its own axes
  double R[9] = {};      // R_k(i,j) = triangle axis i . panel axis j
  double KT[81] = {};    // sub-triangle stiffness
  double BT[9] = {};     // sub-triangle shear strain row on panel-axes displacements
  double DET = 0.0;      // Jacobian of the last sub-triangle, as found
  double KP[225] = {};   // panel stiffness (15,15)
  double MP[225] = {};   // panel mass (15,15)
  double SR[60] = {};    // (15,4): shear stress of sub-triangle k per panel DOF
  double Q[16] = {};     // (4,4) edge-flow matrix
  double AREA[4] = {};   // rod areas of edges 1..4
  int32_t FLAG[4] = {};  // 1 where an edge carries a rod
  double ROD[24] = {};   // (6,4) rod stress rows
};

// MODE 0: panel axes, corner transformations and T6 from the corners
// NOD; MODE k = 1..4: sub-triangle k and column k of Q, its area added to
// ASUM.
void SHRAXES(ShrWork& w, const double* x, const double* y, const double* z, const double* t, int mode,
             double& asum);
// Jacobian and area of the current sub-triangle; with IFLAG != 0 also its
// strain row and stiffness.  False when the Jacobian is not positive
// (w.DET keeps it; the area is then that of DET = 1).
bool SHRTRI(ShrWork& w, double g, double& area, double thick, int iflag);
// Corners in panel axes, rod areas and stiffness (added into KP), rod
// stress rows; leaves TP transposed.
void SHRTRN(ShrWork& w, const double* x, const double* y, const double* z, double e, double thick, int f13,
            int f24);

// Values of one panel and what its formulation gives.
struct ShrPanel {
  int32_t EID = 0;
  double G = 0, E = 0, RHO = 0, NSM = 0, T = 0, GRAV = 1.0;
  int F13 = 0, F24 = 0;
  int SOL = 1;  // passed to SHRTRI as IFLAG
  // Results.
  double K[144] = {};  // stiffness, grid systems
  double M[144] = {};  // mass, grid systems
  double SM[12] = {};  // mean shear stress row
  double V1[12] = {};  // unit-pressure load, basic
  double ASUM = 0, VOL = 0;
};
// What went wrong in a panel's formulation.
enum : int {
  SHR_OK = 0,
  SHR_JACOBIAN = 1,   // a sub-triangle with DET <= 0
  SHR_CENTRE = 2,     // zero pivot condensing the centre (G t = 0)
  SHR_EDGEFLOW = 4,   // zero pivot factorising the edge-flow matrix
};
// The formulation of the panel whose corner grid indices stand in w.NOD,
// for the records that fl asks for; an input check (SOL 0) still looks
// for the zero pivots that a run would meet.  Each failure is reported through g
// (an input error of the current element) when g is given; the return
// value holds the SHR_ bits of all failures found.
int formShearPanel(ShrWork& w, ShrPanel& p, const double* x, const double* y, const double* z, const double* t,
                   const ElSol& fl, ElGen* g);

}  // namespace zek
