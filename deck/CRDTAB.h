// Card registry: the 96 bulk-data card names in the order in which the card
// file presents them, the element type codes and the per-type card counts
// turned into the model counts.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "common/ELMREC.h"

namespace zek {

// Number of card names in the registry.
inline constexpr int NCDNAM = 96;

// Largest element DOF count per element type, NDFTYP[t] for t = 1..18.
inline constexpr int NDFTYP[19] = {0, 12, 12, 24, 24, 12, 24, 24, 6, 12, 12, 12, 12, 12, 12, 18, 24, 18, 24};
// Every element record fits the buffers of the record readers.
static_assert(*std::max_element(NDFTYP, NDFTYP + 19) == MAXDOF);

// Element type t owns the property card 31 + 2t and the element card 32 + 2t.
inline constexpr int property_card(int t) { return 31 + 2 * t; }
inline constexpr int element_card(int t) { return 32 + 2 * t; }
// Element type of a card type code, 0 when the code is not an element card.
inline constexpr int element_type_of_card(int code) { return code >= 34 && code <= 68 && code % 2 == 0 ? (code - 32) / 2 : 0; }

// MODE 0: card counts and model counts to zero, then the registry.  Any
// mode: fills the registry and sets the model counts and words 2 and 3 of
// the EGRP rows from NCARD and NCARDL.
void CRDTAB(int mode);

// Type code 1..NCDTYP of an 8-character card name (shorter names are
// blank-padded), 0 when the name is not in the registry.
int ICARD(std::string_view name);

// True for the list cards, whose cards have no item limit and are read
// line by line.
bool is_list_card(int code);

// Files the control section's element options (CTL.EGRP) as words 4..9 of
// the EGRP rows; the options move with their rows when the groups are packed.
void file_group_options();

}  // namespace zek
