// Results of the SHELL1 elements (type 6): per sub-triangle the
// generalised strains at its centroid, strains and stresses through the
// thickness or ply by ply, von Mises stress or Tsai-Hill index, strain
// margins and unit forces and moments; the listing table, the .ELS row,
// the strain energy density and the universal-file datasets of the group.
#pragma once
#include <cstdint>
#include <string>

#include "common/LISTING.h"
#include "common/SH12REC.h"
#include "results/line/STRESS.h"

namespace zek {

struct PlyTables;

// The element just recovered, shared by STELS6 and STUNV6.
struct Sh1Result {
  Sh1Rcv R;                 // its recovery record
  int N = 18;               // its DOFs
  double GEPS[6 * 4] = {};  // generalised strains of sub-triangles 1..4
  double THMAX = 0.0, MSMIN = 5.0;
  double SED = 0.0;
  // The ply just computed (STUNV6 mode 2): its fibre-axis stresses, the
  // frame of the material or reference axes (TE) and the ply angle.
  double SIG[3] = {};
  const double* FRAME = nullptr;
  double ANGLE = 0.0;

  int nnode() const { return R.NSUB == 4 ? 4 : 3; }
  bool reversed() const { return R.GSIDE < 0; }
  // The offset with the element's side (negated on a reversed element).
  double zo() const { return reversed() ? -R.ZOFFS : R.ZOFFS; }
  double* geps(int s) { return GEPS + 6 * (s - 1); }
  const double* geps(int s) const { return GEPS + 6 * (s - 1); }
  const double* dirc(int s) const { return R.MROT + 8 * (s - 1); }
};

void STRES6(StrCall& c);

// One table heading: IFIRST 1 the first of the group, 2 on a continuation
// page.
void STHEAD6(int OUTTYP, int IFIRST, int FORMAT, int SOL, int32_t CASEID, double TSTEP);

// Unit forces and moments (Nx, Ny, Nxy, Mx, My, Mxy) of sub-triangle s from
// the section matrix and the strains at the reference surface, moments
// with the listing's sign, in the axes of frame (c1..c4); null: the axes of
// the sub-triangle's strains.
void shell1_forces(const Sh1Result& m, int s, const double* frame, double* F);

// The values of a SHELL1 or SHELL2 force row of stress type OUTTYP (5..8)
// from the unit forces and moments F(6) in the listed axes: V(1..3) the
// forces or their principal values (the moments' for type 7), V(4) the
// membrane von Mises stress (0 without a thickness), V(5..7) the moments
// or their principal values for types 5 and 8.  Returns the count, 4 or 7.
int shell_force_values(const double* F, int OUTTYP, double T, double* V);

// The steps that the SHELL1 and SHELL2 tables share.
//
// Listing text of a stress or force value and of a strain (micro-strain in
// the fixed form), in the E form when expo.
std::string shell12_stress_text(double v, bool expo);
std::string shell12_strain_text(double v, bool expo);
// A table's title WHAT with the load case, or the time of a transient
// step one column further left, underlined, and a blank line; after the
// first page " (continue)" and six columns further left.
void shell12_table_title(const std::string& what, int indent, bool first, int SOL, int32_t CASEID, double TSTEP);
// One element's table lines, counted: on a new page the continuation
// heading first; FULL for the element's first row and the first row of a
// page, OTHER for the rest, SECOND a line of its own after either.
template <class Heading>
struct Shell12Rows {
  Heading heading;
  int count = 0;
  void put(const std::string& full, const std::string& other, const std::string& second = {}) {
    int line = 0;
    PAGEHD(1, line);
    const bool page = line == 0;
    if (page) heading();
    LSTLIN(count == 0 || page ? full : other);
    if (!second.empty()) LSTLIN(second);
    ++count;
  }
};
template <class Heading>
Shell12Rows(Heading) -> Shell12Rows<Heading>;
// The column line of stress type OUTTYP after the leads of the stress,
// force and strain rows.
std::string shell12_column_line(int OUTTYP, int FORMAT, const std::string& stress, const std::string& force,
                                const std::string& strain);
// Membrane strains er and curvatures kk at the reference surface in the
// axes of frame (c1..c4) from the generalised strains ge at the mid-surface
// and the offset zo.
void shell12_reference_strains(const double* frame, const double* ge, double zo, double* er, double* kk);

// Surface or ply s of ns at one location.
struct Shell12Point {
  double pe[3] = {};   // strains in the ply's (or the section's) axes
  double sig[3] = {};  // stresses in the same axes
  double pr[4] = {};   // principal stresses
  double vm = 0.0, ms = 5.0, th = 0.0;
  double angle = 0.0;  // the ply's angle (laminates)
};
// Homogeneous: the top, middle and bottom surfaces (ns 3) or the middle
// (ns 1) of MID; laminate: ply s of laminate LID.  side is -1 on a
// reversed element.
void shell12_point(const PlyTables& tb, bool laminate, int32_t LID, int64_t MID, int s, int ns, double T,
                   double side, const double* er, const double* kk, Shell12Point& q);
// A point row's values: the strains and the margin (OUTTYP 9, 10), or the
// stresses (OUTTYP 1, 2) or principal stresses with von Mises
// (isotropic) or the Tsai-Hill index.
std::string shell12_point_values(const Shell12Point& q, int OUTTYP, bool isotropic, bool expoAll);
// A force row's values V(1..4) with pad after them and, for NV 7, its
// second line: indent blanks and V(5..7).
void shell12_force_text(const double* V, int NV, bool expoAll, const std::string& pad, int indent,
                        std::string& vals, std::string& second);

// The element's .ELS row, PRESS its face pressure.
void STELS6(const Sh1Result& m, double PRESS);
// The .ELS row of a homogeneous SHELL1 or SHELL2 section from its unit
// forces and moments F(6): surface stresses at +T/2, 0, -T/2 (the other
// way round on a reversed element), their largest von Mises value, the
// middle's principal stresses, THMAX, MSMIN, T and the face pressure.
void homogeneous_element_row(int32_t eid, int nnode, const double* F, double T, bool reversed, double THMAX,
                             double MSMIN, double PRESS);

// Universal-file writer of the group: MODE 1 the node values of
// sub-triangle s, 2 ply p of sub-triangle s (m.SIG, m.FRAME, m.ANGLE and
// its Tsai-Hill index TH), 3 the staging of the element with its NL
// plies, 4 the datasets after the last element.  LAYSIG(6, LDPLY, 4) and
// LAYTH(LDPLY, 4) are the ply staging slices; the element's node values
// are cleared with MODE 0.
void STUNV6(const Sh1Result& m, double* LAYSIG, double* LAYTH, int LDPLY, const StrCall& c, int NEL, int& NLAMEL,
            int s, int NL, int p, double TH, int MODE);

}  // namespace zek
