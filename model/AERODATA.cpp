#include "model/AERODATA.h"

#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/CONTROL.h"
#include "model/DRVSET.h"

namespace zek {

// Stand-in until the aerodynamic data reader is written: passes over the
// cards and files no corrections and zero trim values for every case.
void AERODATA(int32_t*, double*, double*, double*, int32_t*, double*, int32_t*, int32_t*, double*, double*,
              int32_t*, double* trim, double*) {
  CRDSKP(static_cast<int64_t>(MOD.NAERO) + MOD.NAESTA + MOD.NGUST + MOD.NWTFAC);
  MOD.NWTELM = 0;
  const int64_t n = 2 * static_cast<int64_t>(MOD.LCASES);
  for (int64_t k = 0; k < n; ++k) trim[k] = 0.0;
  UOPENX(34, ZEKNAM(34), UKind::SEQ, UStat::REPLACE);
  SEQWR(34, Rec());
  SEQWR(34, Rec().R(trim, n));
  UCLOSE(34);
}

}  // namespace zek
