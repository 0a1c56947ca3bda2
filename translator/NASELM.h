// Grid, coordinate-system and element card rewrites of the NASTRAN card loop.
#pragma once
#include "translator/NASLOOP.h"

namespace zek {

// Entered with the card's first line in NLP.LINE; writes the ZEK card.
void NASELM(Card card);

}  // namespace zek
