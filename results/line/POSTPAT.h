// Output sets of the panel post-processing: the POSTREC records of
// ZEK023.BIN as FEMAP output vectors (one block 451 per load case, vector
// 20000+k for column k) or as neutral-file records; nothing for PATRAN.
// ZEK021.BIN and ZEK022.BIN are deleted once the output is written.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// POSTPAT(IELEM, LCID, PVALS(40, LCASES), PCASE(40, NTOT), PEIDS(NTOT)).
void POSTPAT(const int32_t* IELEM, const int32_t* LCID, double* PVALS, double* PCASE, int32_t* PEIDS);

// Title of POSTREC column k (1..40).
std::string post_column_title(int k);
// The FEMAP vectors whose components are the end and mean values of a
// column triple (k-1, k, k+1): true for the middle column k.
bool post_column_links(int k);

}  // namespace zek
