// Generators of the flat layered shells TRIA3 (15), QUAD4 (16), SHELL3 (17,
// the TRIA3 element under its own names) and SHELL4 (18): per element the
// card read and checked, property, laminate and material axes resolved,
// the formulation routines called, the element table row printed, the mass
// summary, the universal-file datasets, the face pressures (QPRLOD) and the
// record set written.  One frame serves the four types.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
struct ElSol;
struct ElRecs;
struct ShellWork;

// The model tables of the plane-element generators (the shells and MEMB):
// grids and systems, materials, laminates, plane properties and pressure
// sets, then the group's element table.
void read_plane_model(ElGen& g, const ShellTabs& a);
// A line of a shell group's option block: 18 blanks and the text padded
// to `width`, then the option's value (I8) when it has one.
std::string option_text(std::string_view text, int width = 45);
std::string option_value(std::string_view text, int64_t value);

// How a shell group starts: its type and names, the option block it lists
// and its element table heading ("<card> ELEMENTS" after `indent` blanks,
// underlined, then the column heads).
struct ShellGroupHead {
  int type;
  const char* name;  // group table and progress line
  const char* module;
  std::function<void(const int32_t* options)> option_block;
  int indent;
  std::string card;
  std::string columns;
};
// The start of a shell group's generation, in this order: the group's
// table and options read (false when it has no elements), the option block
// listed, the model tables read, the first card found, the element table
// heading listed, the universal-file datasets begun, the progress line.
// list: the element echo is asked; uf: the universal file is.
bool begin_shell_group(ElGen& g, const ShellGroupHead& h, const ShellTabs& a, bool& list, bool& uf);
// Position of laminate lid among the LAYERS identifications; 0 when none.
int64_t laminate_position(const int32_t* lami, int32_t lid);

// The universal-file element datasets of a shell group: dataset 71 begun
// (and the scratch file of the material directions rewound); the material
// direction of an orthotropic or laminated element kept for dataset 748
// (counted in nmdir); at the end dataset 71 closed, then 748 from what was
// kept.
void begin_shell_datasets();
// The element's two lines of dataset 71 (type code `code`, material mid,
// the grid labels lab) and its material direction when mtype >= 2.
void uf_shell_element(int32_t eid, int nn, int32_t pid, int32_t mid, int code, const int32_t* lab, int mtype,
                      const double* mdir, int64_t& nmdir);
void keep_material_direction(int32_t eid, int nn, const double* mdir, int64_t& nmdir);
void end_shell_datasets(int64_t nmdir);

// The face pressures of pressure set qid on the element of w (its grids
// w.IX, w.NN, plane differences w.CI, w.BI, axes w.EAXES) through QPRLOD.
void shell_pressure_loads(const ShellTabs& a, ShellWork& w, double area, int32_t eid, ElGen& g, int32_t qid,
                          std::vector<int32_t>& gradient_sets);

// The packed stiffness (with its load vectors V1, S1, V2, S2), mass and
// damping (ge times the stiffness) of a shell of nn grids from w.KE and
// w.ME as the solution type asks, and its grid pairs, into r; p holds
// them while r is written.
struct ShellPacked {
  double K[300], M[300], D[300];
  int32_t PAIRS[12];
};
void shell_matrix_records(const ShellWork& w, int nn, double ge, double s1, double s2, const double* v1,
                          const double* v2, const ElSol& fl, ShellPacked& p, ElRecs& r);

void GEN15(const ShellTabs& a);
void GEN16(const ShellTabs& a);
void GEN17(const ShellTabs& a);
void GEN18(const ShellTabs& a);

}  // namespace zek
