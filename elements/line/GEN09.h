// SUPEL element: a superelement written by an earlier superelement
// generation, placed in the model by a "CSUPEL" card.  Each subelement of
// the file (a stiffness block of one or two superelement nodes) becomes one
// element record; the superelement's loads become element-load records,
// matched to the model's load cases by identifier.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// Slices of OVER09: NEQ (not used), grid labels, 6 NUMNP (not used),
// T(3,3,NUMNP), system labels, TC(3,3,NCORDS), IELEM(10,NTOT), SENODE,
// SELINK, structure grid indices (NUMNP each), two 36*LCASES load buffers,
// the model's case identifiers and the superelement's case positions
// (LCASES each).
void GEN09(int32_t* neq, int32_t* gid, int32_t* w6, double* t, int32_t* cid, double* tc, int32_t* ielem,
           int32_t* senode, int32_t* selink, int32_t* sgrid, double* fmap, double* frot, int32_t* lcid,
           int32_t* lcpos);

// The file name of the "CSUPEL" line that GETCRD read last (fields 5 to 8).
std::string SUPFNM();

}  // namespace zek
