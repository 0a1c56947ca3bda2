// The ZEK to NASTRAN card loop for bulk-data versions below 7.0, with the
// card layouts of those versions; the loads, materials, properties and
// constraints stand in NASOUT6LDS.
#pragma once

namespace zek {

void NASOUT6();

namespace out6 {

void grid();
void cord1();
void cord2();
void cmass();
void celas2();
void cbar();
void cbeam();
void cmemb();
void cshell();
void csolid();

void force();
void avector();
void mat1();
void mat2();
void pbar();
void pbeam();
void layers();
void table();

}  // namespace out6
}  // namespace zek
