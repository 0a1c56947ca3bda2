// Section of a flat shell element: the membrane, coupling and bending
// matrices of its plane property (materials MID1, MID2) or its laminate,
// turned to the element axes, the thermal terms, the offset of the
// reference surface and the section kind.  The results go into the shell
// work data (A, B, D, MROT, TSTR, DMID, DSEC, ALFM, ALFE, NT, MDIR); the
// element axes E1, E2, E3 are read from it.
#pragma once
#include <cstdint>

#include "elements/shell/SHWORK.h"

namespace zek {

// TR3MAT for TRIA3 and SHELL3.  CID, TC: the coordinate systems (NCORDS);
// MAT: MATREC(30, NMAT); LAMZ(6, NLAYS), LAMD(8, 8, NLAYS): laminate
// thermal terms and stiffness.  RHO, GE, TREF are set from the materials of
// a plane property (zero when it has none); MCID becomes the position of
// the material system; MTYPE 1 isotropic, 2 orthotropic, 3 laminate.
// Messages name the element with w.WORD and add to errline.
void TR3MAT(const int32_t* CID, const double* TC, const double* MAT, const double* LAMZ, const double* LAMD,
            int32_t EID, double ZOFFS, double T, int32_t MID1, int32_t MID2, double BRATIO, double& RHO, double& GE,
            double& TREF, int32_t& MCID, int32_t LID, int MCOPT, double& THETA, int ETYPE, int& MTYPE, int& ERRLINE,
            ShellWork& w);

// SH4MAT for SHELL4: TR3MAT with the angle of the material axes measured
// from the side G1-G2 (atan2(y2 - y1, x2 - x1) of w.XE added to THETA).
void SH4MAT(const int32_t* CID, const double* TC, const double* MAT, const double* LAMZ, const double* LAMD,
            int32_t EID, double ZOFFS, double T, int32_t MID1, int32_t MID2, double BRATIO, double& RHO, double& GE,
            double& TREF, int32_t& MCID, int32_t LID, int MCOPT, double& THETA, int ETYPE, int& MTYPE, int& ERRLINE,
            ShellWork& w);

// QD4MAT for QUAD4: SH4MAT with the transverse shear of material MID3 (TS =
// T * SRATIO) or of the laminate, turned to the element axes and corrected
// for thin plates with the element lengths w.LXY, into w.S, w.SMID and
// w.DSHR.
void QD4MAT(const int32_t* CID, const double* TC, const double* MAT, const double* LAMZ, const double* LAMD,
            int32_t EID, double ZOFFS, double T, int32_t MID1, int32_t MID2, int32_t MID3, double BRATIO,
            double SRATIO, double& RHO, double& GE, double& TREF, int32_t& MCID, int32_t LID, int MCOPT,
            double& THETA, int ETYPE, int& MTYPE, int& ERRLINE, ShellWork& w);

}  // namespace zek
