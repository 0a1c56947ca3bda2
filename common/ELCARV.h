// What the element-type drivers share: their carve of the work array and
// the element group being generated (MOD.KGRP).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "common/NWORDS.h"

namespace zek {

// One slice of a driver's carve: kind 'I' or 'R' and its item count.
struct Slice {
  char kind;
  int64_t count;
};

// A driver's slices from word 1 of WORK in the order given, checked
// against MAXWRD under the driver's memory label.
template <size_t K>
std::array<double*, K> ELCARV(double* work, int64_t maxwrd, std::string_view label, const Slice (&s)[K]) {
  Carve cv(work);
  std::array<double*, K> p{};
  for (size_t k = 0; k < K; ++k) p[k] = s[k].kind == 'I' ? reinterpret_cast<double*>(cv.I(s[k].count)) : cv.R(s[k].count);
  cv.check(maxwrd, label);
  return p;
}

// The same from a table of slices built at run time.
template <size_t K>
std::array<double*, K> ELCARV(double* work, int64_t maxwrd, std::string_view label, const std::array<Slice, K>& s) {
  Slice c[K];
  for (size_t k = 0; k < K; ++k) c[k] = s[k];
  return ELCARV(work, maxwrd, label, c);
}

// The slices that every generator of grids in their displacement systems
// carves first: labels, x, y, z, displacement systems and T(9, NUMNP); the
// coordinate systems' labels, types, T(9, NCORDS) and origins (3, NCORDS).
inline constexpr size_t GRID_SLICE_COUNT = 10;
std::array<Slice, GRID_SLICE_COUNT> grid_slices();
// Those slices, then the driver's own.
template <size_t K>
std::array<Slice, GRID_SLICE_COUNT + K> after_grid_slices(const Slice (&s)[K]) {
  std::array<Slice, GRID_SLICE_COUNT + K> all{};
  const auto g = grid_slices();
  for (size_t k = 0; k < GRID_SLICE_COUNT; ++k) all[k] = g[k];
  for (size_t k = 0; k < K; ++k) all[GRID_SLICE_COUNT + k] = s[k];
  return all;
}

// EGRP(2, KGRP): the property cards of the group being generated.
int64_t group_property_count();

// The property and element cards of the group KGRP, read and dropped:
// the drivers' stand-in for a generator that has not been written yet.
void skip_group_cards();

// The slices that the MEMB and shell drivers carve, one table for all.
struct ShellSlices {
  Slice s[21];
};

// Grid labels, coordinates, flags and directions; the coordinate systems;
// materials, plane properties and laminates; the element table; pressure
// sets; then the 36*LCASES and LCASES load buffers of the face pressures,
// each one word larger when BIGLOAD (every shell type takes the larger).
ShellSlices SHCARV(bool bigload);

}  // namespace zek
