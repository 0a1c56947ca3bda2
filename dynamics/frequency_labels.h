// Labels of the frequency-response and random-response tables: grid
// component labels, element type names and the element item labels with
// the label column of each type.
#pragma once

namespace zek {

// "T1-tra  " .. "R3-rot  " for component c = 1..6.
const char* grid_component_label(int c);
// "ROD   " .. "SHELL4" for type code t = 1..18 (six characters).
const char* element_type_name(int t);
// The label column of type t (1..7), 0 for a type whose results are
// neither printed nor written (CMASS, SUPEL).
int item_label_column(int t);
// The eight-character label of item 1..30 of type t; eight blanks for an
// item that the type does not produce.
const char* element_item_label(int t, int item);
// True when item 1..30 of type t has a label.
bool element_item_labelled(int t, int item);

}  // namespace zek
