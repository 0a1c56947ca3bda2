// Bandwidth (Gibbs-Poole-Stockmeyer) and profile (Gibbs-King) renumbering
// of an undirected graph by level structures.
//
// Graph: nodes 1..n; node i has degree[i-1] neighbours, listed from
// connec[rstart[i-1]-1] on; symmetric, no self loops.  While the units work
// a numbered or visited node has its degree negated; every degree is
// positive again on return.  All work space is gwork: 6n+3 integers always
// suffice.
#pragma once
#include <cstdint>

namespace zek {

// optpro 0: bandwidth numbering, otherwise profile numbering.  permut: on
// entry a numbering to compare with, on a normal return permut[i-1] is the
// new position of node i; unchanged after an error.  bandwd and profil are
// those of the numbering returned (-1 after an error); errcod 0 or the
// error code; space the work space used or, after a space error, missing.
void GPSORD(int32_t n, int32_t* degree, const int32_t* rstart, const int32_t* connec, int32_t optpro,
            int64_t wrklen, int32_t* permut, int32_t* gwork, int32_t& bandwd, int64_t& profil, int32_t& errcod,
            int64_t& space);

// Final choices.  neword[p-1] is the node numbered p by the new numbering,
// newpos (n integers) is work; permut holds the given numbering and gets the
// chosen one.  Both restore the degrees; a node left unnumbered (degree
// still positive) is error 70 (bandwidth) or 71 (profile).
void GPSBW(int32_t n, int32_t* degree, const int32_t* rstart, const int32_t* connec, const int32_t* neword,
           int32_t* newpos, int32_t* permut, int32_t& bandwd, int64_t& profil, int32_t& errcod);
void GPSPRF(int32_t n, int32_t* degree, const int32_t* rstart, const int32_t* connec, const int32_t* neword,
            int32_t* newpos, int32_t* permut, int32_t& bandwd, int64_t& profil, int32_t& errcod);

// Levels of at least this many nodes are searched block by block in the
// profile numbering (the choice is the same either way; tests vary it).
extern int32_t GPSBLK;

// Stable insertion sorts, worked from the end of the list backwards; a list
// of length 1 is left alone, a length below 1 sets error to 1.
// GPSSRT: keys into decreasing order, data moved along.  GPSSR1: the same
// without data.  GPSSDG / GPSSDD: a node list into decreasing / increasing
// order of |degree|.
void GPSSRT(int32_t n, int32_t* key, int32_t* data, int32_t& error);
void GPSSR1(int32_t n, int32_t* key, int32_t& error);
void GPSSDG(int32_t n, int32_t* list, const int32_t* degree, int32_t& error);
void GPSSDD(int32_t n, int32_t* list, const int32_t* degree, int32_t& error);

}  // namespace zek
