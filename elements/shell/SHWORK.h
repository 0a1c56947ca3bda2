// Work data of one flat shell element, shared by the shell generators and
// their formulation routines (axes, section, matrices) and overwritten per
// element.  Matrices are stored by columns; element matrices are 24 x 24
// (the triangles use the leading 18 rows and columns).  Grids are internal
// indices 1..NUMNP; arrays point at entry 1 as the routines number them.
#pragma once
#include <cstdint>
#include <string_view>

namespace zek {

struct ShellWork {
  // Type word of the element's messages ("TRIA3", "SHELL3", "CQUAD4",
  // "CSHELL4").
  std::string_view WORD = "TRIA3";
  // Grids of the element (internal indices) and their count.
  int32_t IX[4] = {};
  int NN = 3;

  // Element axes: centroid, unit axes (E3 the normal), EAXES rows e1, e2,
  // e3 (basic to element), EAXEST its transpose.
  double ECEN[3] = {}, E1[3] = {}, E2[3] = {}, E3[3] = {};
  double EAXES[9] = {}, EAXEST[9] = {};
  // Element-axis tensor transformation of the recovery record.
  double TSIG[36] = {};
  // Per grid two 3x3 blocks: TNOD = EAXES TG (grid components to element
  // axes), TMAS = TG.
  double TNOD[9 * 2 * 4] = {}, TMAS[9 * 2 * 4] = {};
  // Grid coordinates in the element plane relative to ECEN.
  double XL[4] = {}, YL[4] = {};
  // Quadrilaterals (from their axes routine): the element-plane coordinates
  // XE(3,4) of the grids (x, y, z by columns) and the element lengths
  // LXY: x between the middles of G4-G1 and G2-G3, y between those of
  // G1-G2 and G3-G4.
  double XE[12] = {}, LXY[2] = {};
  // Side differences of the element-plane coordinates (triangles):
  // BI = (y2-y3, y3-y1, y1-y2), CI = (x3-x2, x1-x3, x2-x1).
  double BI[3] = {}, CI[3] = {};

  // Section (from the section routine): membrane, coupling and bending in
  // material axes; material rotation; section matrix in element axes about
  // the mid-surface (DMID) and about the reference surface (DSEC);
  // thermal-expansion terms in material and element axes; thermal forces
  // per unit temperature; the material X direction in basic components.
  double A[9] = {}, B[9] = {}, D[9] = {};
  double MROT[8] = {}, TSTR[9] = {};
  double DMID[36] = {}, DSEC[36] = {};
  double ALFM[6] = {}, ALFE[6] = {}, NT[6] = {};
  double MDIR[3] = {};
  // QUAD4 transverse shear: S(2,2) in material axes; SMID the rows and
  // columns 7-8 of its 8 x 8 section matrix (Qx, Qy against gxz, gyz, element
  // axes, after the thin-plate correction); DSHR(4,4) the shear matrix of a
  // point (rows and columns 1-2) and its mirror point (3-4).
  double S[4] = {}, SMID[4] = {}, DSHR[16] = {};

  // Matrices: stiffness and consistent mass in grid displacement
  // components, thermal load per unit temperature in element axes.
  double KE[24 * 24] = {}, ME[24 * 24] = {}, PT[24] = {};
  // Strain-recovery matrices DB(6, 18, slot), slots 1..17, rows ex, ey,
  // gxy, kx, ky, kxy, in grid displacement components.
  double DB[6 * 18 * 17] = {};
  // Buckling arrays: rotation-field coefficients GW(12, 18), the u and v
  // gradients GU(2, 18), GV(2, 18), in grid displacement components.
  double GW[12 * 18] = {}, GU[2 * 18] = {}, GV[2 * 18] = {};

  // Entry (i, j) of the leading 6 x 6 section matrices and of DB.
  double& dsec(int i, int j) { return DSEC[6 * (j - 1) + (i - 1)]; }
  double& dmid(int i, int j) { return DMID[6 * (j - 1) + (i - 1)]; }
  double* db(int slot) { return DB + 6 * 18 * (slot - 1); }
  const double* db(int slot) const { return DB + 6 * 18 * (slot - 1); }
};

}  // namespace zek
