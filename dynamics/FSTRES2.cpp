// Frequency results of the beam-like line elements, BEAM (FSTRES2) and BAR
// (FSTRES11): one algorithm on the 12 x 12 end-force recovery matrix.  The
// twelve end forces and moments in the element axes give the axial force,
// torque, end moments and shears of both planes and the mean axial stress.
#include "common/BEAMREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/STRESSF.h"

namespace zek {

namespace {

void beam_group(FrqCall& c, int t) {
  double sfrc[144], area = 0.0;
  auto read = [&](int n) {
    if (!read_beam_dynamic_recovery(sfrc, area)) damaged_record(UNIT_RECOVER);
    if (n != 12) EXSTOP(frequency_type_row(t)->label);
    return sfrc;
  };
  auto items = [&](const cplx* a, cplx* out) {
    auto F = [a](int k) { return a[k - 1]; };
    auto v = [out](int j) -> cplx& { return out[j - 1]; };
    const cplx p = 0.5 * (F(7) - F(1));
    v(6) = v(7) = v(8) = p;
    v(9) = F(10);
    // Plane 1 (x-y): end-A moment and shear negated, end B as it stands;
    // plane 2 (x-z): the end-A moment as it stands, the end-B one negated.
    v(10) = -F(6);
    v(11) = F(12);
    v(12) = -F(2);
    v(13) = F(8);
    v(14) = F(5);
    v(15) = -F(11);
    v(16) = -F(3);
    v(17) = F(9);
    if (area != 0.0) v(19) = v(20) = v(21) = p / area;
  };
  recovery_matrix_group(c, t, 12, 12, read, items);
}

}  // namespace

void FSTRES2(FrqCall& c) { beam_group(c, 2); }
void FSTRES11(FrqCall& c) { beam_group(c, 11); }

}  // namespace zek
