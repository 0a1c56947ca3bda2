/*
 * Walks the model's element groups, prints one error line per populated group of an unbuilt type
 * and returns whether it printed any.
 */
#include "deck/ELTYPES.h"

#include <string>

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"

namespace zek {

bool report_unbuilt_element_types() {
  bool any = false;
  for (int k = 1; k <= MOD.NELTYP && k <= 20; ++k) {
    const int t = MOD.EGRP[k][1];
    if (MOD.EGRP[k][3] <= 0 || element_type_built(t)) continue;
    // Codes outside 1..18 have no card, so the number is printed.
    const std::string name = t >= 1 && t <= 18 ? std::string(ELEMENT_TYPES[t].card) : std::to_string(t);
    ERRLIN(cat(" ERROR : Element type ", name, " is not available in this version"));
    any = true;
  }
  return any;
}

}  // namespace zek
