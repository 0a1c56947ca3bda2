// Constraint, load, table, frequency, set and aerodynamic card rewrites of the NASTRAN card loop.
#pragma once
#include "translator/NASLOOP.h"

namespace zek {

// Entered with the card's first line in NLP.LINE; writes the ZEK card.
void NASLDS(Card card);

}  // namespace zek
