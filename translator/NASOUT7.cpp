/*
 * Sends the records of the bulk data to card rules picked from an ordered table. NASOUT7 hands the
 * table to ZLOOP, and the rules work through the shared ZOT: they take the record from LINE, build
 * NASTRAN lines in OUT and raise counters in NCNT. A rule may read the continuation records of its
 * card itself, so the loop goes on with what the rule has left.
 */
#include "translator/NASOUT7.h"

#include <iterator>
#include <string>

#include "translator/NASOUT.h"

namespace zek {

namespace {

// The names are matched against the start of the record, so order and trailing blanks matter: "SPC
// " without its blank would take the SPC1 cards, whose rule comes later.
const ZekTest TESTS[] = {
    {{"AERO"}, out7::aero},
    {{"AESTAT"}, out7::aestat},
    {{"GUST"}, out7::gust},
    {{"GRID"}, out7::grid},
    {{"CORD"}, out7::cord},
    {{"CROD"}, out7::crod},
    {{"CBAR"}, out7::cbar},
    {{"CBEAM"}, out7::cbeam},
    {{"CMEMB"}, out7::cmemb},
    {{"CSOLID"}, out7::csolid},
    {{"CSHEAR"}, out7::cshear},
    {{"CTRIA3", "CSHELL3"}, out7::tria},
    {{"CQUAD4", "CSHELL4"}, out7::quad},
    {{"CMASS"}, out7::cmass},
    {{"CELAS2"}, out7::celas2},
    {{"CDAMP2"}, [] { out7::as_is(), ++ZOT.NCNT[Z_CDAMP2]; }},
    {{"CVISC"}, [] { out7::as_is(), ++ZOT.NCNT[Z_CVISC]; }},
    {{"CSTRIP"}, out7::cstrip},
    {{"SPLINE"}, out7::spline},
    {{"LOAD "}, out7::load},
    {{"FORCE ", "FORCE1", "MOMENT ", "MOMENT1", "TEMP ", "TEMPD"}, out7::force},
    {{"AVECTOR"}, out7::avector},
    {{"PLOAD2"}, out7::pload2},
    {{"PLOAD4"}, out7::pload4},
    {{"RANDPS"}, out7::as_is},
    {{"MAT1"}, out7::mat1},
    {{"MAT2"}, out7::mat2},
    {{"MPC ", "MPCADD"}, out7::mpc},
    {{"RBE2"}, out7::mpc},
    {{"COUPG"}, out7::coupg},
    {{"PROD"}, out7::prod},
    {{"PBAR"}, out7::pbar},
    {{"PBEAM"}, out7::pbeam},
    {{"LAYERS"}, out7::layers},
    {{"PSHEAR"}, out7::pshear},
    {{"PMEMB"}, out7::pmemb},
    {{"PSHELL "}, out7::pshell},
    {{"PSHELL1", "PSHELL2"}, out7::pshell12},
    {{"PSOLID"}, out7::psolid},
    {{"PVISC"}, [] { out7::as_is(), ++ZOT.NCNT[Z_PROP]; }},
    {{"PSTRIP"}, out7::pstrip},
    {{"SPC "}, out7::spc},
    {{"DISP"}, out7::disp},
    {{"SPC1"}, out7::spc1},
    {{"SEQGP"}, out7::seqgp},
    {{"TABLE"}, out7::table},
    {{"TABRND1"}, out7::tabrnd1},
    {{"TABRNDG"}, out7::as_is},
    {{"FREQ"}, out7::freq},
    {{"RLOAD"}, out7::rload},
    {{"SET"}, out7::set},
};

}  // namespace

void NASOUT7() { ZLOOP(TESTS, std::size(TESTS), true, true); }

}  // namespace zek
