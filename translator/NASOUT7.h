// The ZEK to NASTRAN card loop for bulk-data versions 7.0 on: from the
// record after the BEGIN line to the ENDDATA record, each record to the
// first card rule that takes it.  The rules stand in NASOUT7ELM (grid
// points, coordinate systems, elements), NASOUT7PRP (properties and
// materials) and NASOUT7LDS (loads, constraints, sets, tables, frequency
// and aerodynamic cards); the loop of the older versions (NASOUT6) uses
// those that the two versions share.
#pragma once

#include <cstdint>
#include <string>

namespace zek {

void NASOUT7();

// The card rules; the record is in ZOT.LINE, OUT is blank.
namespace out7 {

void grid();
void cord();
void crod();
void cbar();
void cbeam();
void cmemb();
void csolid();
void cshear();
void tria();
void quad();
void cmass();
void celas2();
void as_is();
void cstrip();

void mat1();
void mat2();
void prod();
void pbar();
void pbeam();
// A beam's shear areas Ay and Az (columns 33-48 of its first record, which
// LINE holds) are a bar's K1·A and K2·A (plane 1 bends about Iz): the
// factors as field texts, empty where the beam has no shear area.
struct BeamShear {
  std::string k1, k2;
  int64_t first;  // the record of the card's first line
};
BeamShear beam_shear();
// OUT, line `lines` of the PBAR, written; when it comes before the third
// line and the beam has shear factors, lines are added up to the third,
// which carries them.
void put_beam_shear(const BeamShear& s, int lines);
void layers();
void pshear();
void pmemb();
void pshell();
void pshell12();
void psolid();
void pstrip();

void aero();
void aestat();
void gust();
void spline();
void load();
void force();
void avector();
void pload2();
void pload4();
void mpc();
void coupg();
void spc();
void disp();
void spc1();
void seqgp();
void table();
void tabrnd1();
void freq();
void rload();
void set();

// A card's table continuations, ended by "ENDT" after the last value.
void table_points();

}  // namespace out7
}  // namespace zek
