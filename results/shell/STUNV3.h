// The universal-file frame of the membrane and shell writers (STUNV3 of
// MEMB, STUNV6 of SHELL1, STUNV7 of SHELL2): during the element loop each
// element's node values are staged on ZEK030.BIN, after the last element
// the requested datasets are written from them to unit 40.
#pragma once
#include <cstdint>

#include "common/PROPREC.h"
#include "results/line/STRESS.h"

namespace zek {

// Node points a staged element can have (MEMB has up to eight nodes).
inline constexpr int UF_POINTS = 8;

// Node values of the element being staged: per node n (0-based) and
// surface s (0 top, 1 bottom) the von Mises stress VMS[2n+s], the stress
// and strain tensors OSIG/OEPS[12n+6s..] in the file's order, the unit
// forces UNF[8n..].
struct UfStage {
  int nn = 0;
  double VMS[2 * UF_POINTS] = {}, OSIG[12 * UF_POINTS] = {}, OEPS[12 * UF_POINTS] = {}, UNF[8 * UF_POINTS] = {};
  double* vms(int n) { return VMS + 2 * n; }
  double* osig(int n, int s) { return OSIG + 12 * n + 6 * s; }
  double* oeps(int n, int s) { return OEPS + 12 * n + 6 * s; }
  double* unf(int n) { return UNF + 8 * n; }
};

// The tables of a MEMB, SHELL1 or SHELL2 group, read from ZEK015.BIN into
// the driver's slices (materials, laminate headers, plies), and the two
// layer staging slices LAYSIG(6, LDPLY, points) and LAYTH(LDPLY, points).
struct PlyTables {
  PropCounts pc;
  double* MAT = nullptr;
  int32_t* LAYHDR = nullptr;
  double* LAYTAB = nullptr;
  double* LAYSIG = nullptr;
  double* LAYTH = nullptr;
  int ldply = 1;
  // Ply p (1-based) of laminate l: material index, z, angle, criterion.
  const double* ply(int32_t l, int p) const { return LAYTAB + PLYWDS * (pc.MAXLAY * (l - 1) + (p - 1)); }
  // The plies of laminate l (at most MAXLAY).
  int plies(int32_t l) const;
};
PlyTables read_ply_tables(const StrCall& c);

// Tensor (x, y, z, xy, yz, zx) in the file's order xx, xy, yy, xz, yz, zz.
void uf_file_order(const double* v, double* o);
// The node values of a homogeneous section from its unit forces and
// moments F(6) and reference-surface strains and curvatures g(6) in the
// axes that TSIG and TEPS turn to basic: per surface (top at +T/2, bottom
// at -T/2, the other way round on a reversed element) the von Mises
// stress vms[s], the stress and strain tensors osig/oeps[6s..] in the
// file's order.
void homogeneous_node_values(const double* F, const double* g, double T, bool reversed, const double* TSIG,
                             const double* TEPS, double* vms, double* osig, double* oeps);
// True when a node-value dataset (von Mises, stresses, strains, forces) is
// asked for; true when a layer dataset is.
bool uf_node_values_requested();
bool uf_layer_values_requested();

// The staging of one element (MODE 3 of the writers): its node values and
// strain energy density when any element dataset is asked for; a laminated
// element counts in NLAMEL and, when a layer dataset is asked for, stages
// its NL layers of LAYTH(LDPLY, nn) and LAYSIG(6, LDPLY, nn).
void uf_stage_element(const UfStage& s, int32_t eid, double sed, bool laminated, int NL, const double* LAYTH,
                      const double* LAYSIG, int LDPLY, int& NLAMEL);
// The datasets of the group (MODE 4), titled with the type word (for
// example "SHELL1"): the five element datasets from the NEL staged
// elements, the three layer datasets from the NLAMEL laminated ones.
void uf_write_datasets(const char* type, const StrCall& c, int NEL, int NLAMEL, int LDPLY);

}  // namespace zek
