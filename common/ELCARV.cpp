#include "common/ELCARV.h"

#include "common/GETCRD.h"
#include "common/MODEL.h"

namespace zek {

int64_t ELPCNT() { return MOD.KGRP >= 1 && MOD.KGRP <= 20 ? MOD.EGRP[MOD.KGRP][2] : 0; }

void ELCSKP() {
  const int g = MOD.KGRP;
  if (g < 1 || g > 20) return;
  CRDSKP(static_cast<int64_t>(MOD.EGRP[g][2]) + MOD.EGRP[g][3]);
}

}  // namespace zek
