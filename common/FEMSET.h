// FEMAP neutral file header and output sets.
#pragma once
#include <cstdint>
#include <string_view>

namespace zek {

// MODE 1 starts ZEK_FEM.NEU (static, transient and random-response
// results), MODE 2 ZEK_MOD.NEU (modes and buckling modes): an old file is
// deleted, the new one is opened on unit 42 and receives the header block
// 100 and the output sets of block 450; it stays open for the result
// writers.  RW and IW are one work area; the load-case identifiers are read
// into IW when the sets need them.  Any other MODE does nothing.
void FEMSET(double* RW, int32_t* IW, int MODE);

// Output block 451 on unit 42: its start, output vectors, its end.
void femap_block_begin();
void femap_block_end();
// Head of output vector VEC of output set SET: the title as 25
// characters, the (1, 0, 0) line, the component links (the vectors
// LINKS[0] and LINKS[1] in six columns each and eight zeros; ten zeros
// when null), ten zeros, "0 0 KIND WHERE" (WHERE 7 grids, 8
// elements) and "0 0 1".  Then one femap_vector_value per entity and
// femap_vector_end.
void femap_vector_head(int32_t set, int32_t vec, std::string_view title, int kind, int where,
                       const int32_t* links = nullptr);
void femap_vector_value(int32_t label, double v);
void femap_vector_end();

}  // namespace zek
