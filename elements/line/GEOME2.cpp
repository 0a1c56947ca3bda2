/*
 * Forms the geometric stiffness of BEAMs and supplies the frame, load reader and matrix writer
 * that the ROD and BAR routines share. The frame walks the element table and calls a forming
 * function for each record number, which takes the next buckling record and the next internal
 * loads. Those two are read in sequence, so elements must be visited in the order in which their
 * records were written.
 */
#include "elements/line/GEOME2.h"

#include "common/BEAMREC.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/BEAMBAR.h"

namespace zek {

void beam_geometric_stiffness(const double* f, double L, double A, double J, double* kg) {
  ZEROR(kg, 144);
  // A zero length or area becomes 1 to keep the divisions below finite.
  if (L == 0.0) L = 1.0;
  if (A == 0.0) A = 1.0;
  // Indices are 1-based; both triangles are set, and a value replaces the entry rather than adding
  // to it.
  auto put = [kg](int i, int j, double v) { kg[12 * (j - 1) + (i - 1)] = kg[12 * (i - 1) + (j - 1)] = v; };
  const double p = f[6];
  // For p = 100 and L = 800: a = 0.15, b = 10, c = 10666.7, d = -2666.7.
  const double a = 6.0 * p / (5.0 * L), b = p / 10.0, c = 2.0 * p * L / 15.0, d = -p * L / 30.0;
  for (int i : {2, 3, 8, 9}) put(i, i, a);
  put(8, 2, -a), put(9, 3, -a);
  put(6, 2, b), put(12, 2, b), put(9, 5, b), put(11, 9, b);
  put(5, 3, -b), put(11, 3, -b), put(8, 6, -b), put(12, 8, -b);
  for (int i : {5, 6, 11, 12}) put(i, i, c);
  put(11, 5, d), put(12, 6, d);
  // Torsion: a rigid twist about the element axis must leave no force, so
  // the coupling has the sign opposite to the diagonal terms.
  const double t = J * p / (A * L);
  put(4, 4, t), put(10, 10, t), put(10, 4, -t);
  const double f5 = f[4], f6 = f[5], f8 = f[7], f9 = f[8], f11 = f[10], f12 = f[11];
  // Opposite signs at the two ends make equal transverse translations cancel in the twist rows.
  put(4, 2, f5 / L), put(8, 4, -f5 / L), put(4, 3, f6 / L), put(9, 4, -f6 / L);
  put(10, 2, f11 / L), put(10, 8, -f11 / L), put(10, 3, f12 / L), put(10, 9, -f12 / L);
  put(11, 4, L * f8 / 6.0), put(10, 5, L * f8 / 6.0), put(5, 4, -L * f8 / 6.0), put(11, 10, -L * f8 / 6.0);
  put(12, 4, L * f9 / 6.0), put(10, 6, L * f9 / 6.0), put(6, 4, -L * f9 / 6.0), put(12, 10, -L * f9 / 6.0);
}

void geometric_stiffness_frame(int32_t* ielem, int64_t ntot, int64_t nel, int64_t& ndone, int iprog, const char* name, KGFORM form,
            int ndof) {
  if (!read_element_table(ielem, ntot)) EXSTOP(name);
  int32_t l1[MAXDOF], l2[MAXDOF];
  for (int64_t k = 1; k <= nel; ++k) {
    // The row count runs on across groups, so ndone must not be reset between them.
    const int64_t row = ++ndone;
    if (row < 1 || row > ntot) EXSTOP(name);
    if (iprog == 1) progress_line('+', name, k, nel);
    // A row whose last record lies below its first makes no pass and consumes no loads.
    for (int64_t rec = element_word(ielem, row, IE_REC1); rec <= element_word(ielem, row, IE_REC2); ++rec) {
      int n = 0;
      if (!read_dof_record(rec, MAXDOF, n, l1, l2) || (ndof > 0 && n != ndof)) EXSTOP(name);
      form(rec, element_word(ielem, row, IE_EID));
    }
  }
}

bool read_internal_load(double* f, int n) {
  static RecIn in;
  // The length must match exactly: n = 12 needs 96 bytes, so a one-value ROD record is refused.
  if (!SEQRD(UNIT_PHASE, in) || in.size() != 8 * static_cast<size_t>(n)) return false;
  in.R(f, n);
  return true;
}

void write_geometric_stiffness(int64_t irec, const double* kgt) {
  double kp[78];
  pack_symmetric(kgt, 12, 12, kp);
  write_mass_record(irec, 12, kp, nullptr);
}

namespace {

void beam(int64_t irec, int32_t) {
  static BeamBck b;
  double f[12], kg[144], kgt[144], w[12];
  if (!read_beam_buckling(b) || !read_internal_load(f, 12)) EXSTOP("GEOME2");
  beam_geometric_stiffness(f, b.L, b.A, b.J, kg);
  if (b.PIN) condense_matrix(b.C, kg);
  TRMAT2(kg, b.TB, kgt, w, 12, 12, 12);
  write_geometric_stiffness(irec, kgt);
}

}  // namespace

void GEOME2(int32_t* ielem, int64_t ntot, int64_t nel, int64_t& ndone, int iprog) {
  geometric_stiffness_frame(ielem, ntot, nel, ndone, iprog, "GEOME2", beam);
}

}  // namespace zek
