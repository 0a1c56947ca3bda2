#include "model/INPUTA.h"

#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "model/DRVSET.h"

namespace zek {

// Stand-in until the aerodynamic grid reader is written: passes over the
// cards and leaves the grid file with its three records, the aerodynamic
// ones empty.
void INPUTA(int32_t* gid, double* x1, double* x2, double* x3, int32_t* cd, double* td, int32_t* cid,
            int32_t* ctype, double* tc, double* origin, int32_t*, double*, double*, double*, int32_t*, double*,
            int32_t*, int32_t*, int32_t*, int64_t) {
  CRDSKP(static_cast<int64_t>(MOD.NUMNPA) + MOD.NSPLIN);
  const int64_t n = MOD.NUMNP, m = MOD.NCORDS;
  UOPENX(3, ZEKNAM(3), UKind::SEQ, UStat::OLD);
  RecIn in;
  SEQRD(3, in);
  in.I(gid, n);
  in.R(x1, n);
  in.R(x2, n);
  in.R(x3, n);
  in.I(cd, n);
  in.R(td, 9 * n);
  in.I(cid, m);
  in.I(ctype, m);
  in.R(tc, 9 * m);
  in.R(origin, 3 * m);
  UREWIND(3);
  SEQWR(3, Rec().I(gid, n).R(x1, n).R(x2, n).R(x3, n).I(cd, n).R(td, 9 * n).I(cid, m).I(ctype, m).R(tc, 9 * m)
               .R(origin, 3 * m));
  SEQWR(3, Rec());
  SEQWR(3, Rec());
  UCLOSE(3);
}

}  // namespace zek
