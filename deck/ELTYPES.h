// The element types of this version: card name and whether the type's
// generator is built.  A deck with elements of a type that is not built
// ends after the model summary (an input check reports it and goes on):
// skipping them would solve a different structure.  When a generator lands,
// its line here flips to true.
#pragma once

namespace zek {

struct ElementType {
  const char* card;  // element card name
  bool built;        // generator and element records exist
};

// ELEMENT_TYPES[t] for type code t = 1..18 (tests of other phases may
// take a type as built for a while, see tests/support/zektest.h).
inline ElementType ELEMENT_TYPES[19] = {
    {"", false},
    {"CROD", true},      // 1
    {"CBEAM", true},     // 2
    {"CMEMB", true},     // 3
    {"CSOLID", true},    // 4
    {"CSHEAR", true},    // 5
    {"CSHELL1", true},   // 6
    {"CSHELL2", true},   // 7
    {"CMASS", true},     // 8
    {"CSUPEL", true},    // 9
    {"CELAS2", true},    // 10
    {"CBAR", true},      // 11
    {"CDAMP2", true},    // 12
    {"CVISC", true},     // 13
    {"CSTRIP", true},    // 14
    {"CTRIA3", true},    // 15
    {"CQUAD4", true},    // 16
    {"CSHELL3", true},   // 17
    {"CSHELL4", true},   // 18
};

inline bool element_type_built(int t) { return t >= 1 && t <= 18 && ELEMENT_TYPES[t].built; }

// Writes " ERROR : Element type <card> is not available in this version"
// for every element group of the model whose type is not built and
// returns true when there was one (the run is then marked as failed).
bool report_unbuilt_element_types();

}  // namespace zek
