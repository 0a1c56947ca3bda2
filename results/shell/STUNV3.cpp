/*
 * Stages the results of one membrane or shell element at a time on a scratch file, then turns the
 * staged records into universal-file datasets. The split is needed because each dataset lists
 * every element under one header, while results arrive element by element. For MEMB, MODE 1 fills
 * the shared S, MODE 2 fills the layer slices one ply and node at a time, and MODE 3 stages both.
 * NLAMEL, counted while staging, later tells the writer how many ply records to expect, so it must
 * reach MODE 4 unchanged.
 */
#include "results/shell/STUNV3.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "results/shell/STRES15.h"
#include "results/shell/STRES3.h"

namespace zek {

namespace {

// The element and laminate staging records share ZEK030.BIN (unit 31 is
// the mode file of a transient run), told apart by their first word.
constexpr int USTAGE = UNIT_SCRATCH;
constexpr int32_t TAG_ELEM = 1, TAG_PLY = 2;

// Values of the MEMB element being staged.
UfStage S;

bool on(int k) { return CTL.UFOUT[k] == 1; }

void ints(std::initializer_list<int64_t> v) {
  std::string l;
  for (int64_t x : v) l += fI(x, 10);
  TXTWR(UNIT_UF, l);
}
// n values, six to a line.
void reals(const double* v, int n) {
  std::string l;
  for (int k = 0; k < n; ++k) {
    l += fPE(v[k], 13, 5);
    // A line goes out when it holds six values or the values run out, so n = 8 gives lines of six
    // and two.
    if (k % 6 == 5 || k == n - 1) TXTWR(UNIT_UF, l), l.clear();
  }
}

// A scalar in a line of six, as the tensor datasets carry their values.
void scalar6(double v) {
  const double l[6] = {v, 0, 0, 0, 0, 0};
  reals(l, 6);
}
// One pass over the staging file: each record of kind `tag` to `write`.
template <class F>
void each(int32_t tag, int64_t count, F write) {
  // Rewinding here lets each dataset make its own full pass over the same records.
  UREWIND(USTAGE);
  RecIn in;
  for (int64_t k = 0; k < count;) {
    if (!SEQRD(USTAGE, in)) damaged_record(USTAGE);
    // Records of the other kind are passed over without counting, so count must be the number
    // staged under this tag; a larger one runs into the end of the file.
    if (in.i() != tag) continue;
    write(in);
    // Tested after write because the length a record needs depends on the counts that write reads
    // from it.
    if (in.short_read) damaged_record(USTAGE);
    ++k;
  }
}

}  // namespace

// The returned tables own no memory: their pointers lead into the slices of c, which must outlive
// them. LAYSIG and LAYTH are only located here, not filled.
PlyTables read_ply_tables(const StrCall& c) {
  PlyTables t;
  t.pc = property_counts();
  t.MAT = c.W[0];
  t.LAYHDR = c.I(1);
  t.LAYTAB = c.W[2];
  t.LAYSIG = c.W[3];
  t.LAYTH = c.W[4];
  t.ldply = static_cast<int>(MOD.MAXLAY + 1);
  PropArrays a;
  a.MATREC = t.MAT, a.LAMHDR = t.LAYHDR, a.PLYTAB = t.LAYTAB;
  if (!read_properties(t.pc, a)) damaged_record(UNIT_PROPS);
  return t;
}

int PlyTables::plies(int32_t l) const {
  // The second header word of laminate l (1-based) is its ply count, capped because the ply table
  // has just MAXLAY rows per laminate.
  return static_cast<int>(std::min<int64_t>(LAYHDR[LHDWDS * (l - 1) + 1], pc.MAXLAY));
}

void uf_file_order(const double* v, double* o) {
  // v and o must be separate arrays: in place, o[1] would overwrite v[1] before o[2] takes it.
  o[0] = v[0], o[1] = v[3], o[2] = v[1], o[3] = v[5], o[4] = v[4], o[5] = v[2];
}

void homogeneous_node_values(const double* F, const double* g, double T, bool reversed, const double* TSIG,
                             const double* TEPS, double* vms, double* osig, double* oeps) {
  for (int q = 0; q < 2; ++q) {
    // With T = 0.2 the first pass takes z = 0.1 and the second z = -0.1; a reversed element swaps
    // them, so slot 0 remains its top.
    const double z = (q == 0 ? 0.5 : -0.5) * T * (reversed ? -1.0 : 1.0);
    double sg[3], O[6], E[6];
    shellSurfaceStress(F, T, 1.0, z, sg);
    vms[q] = plane_von_mises(sg);
    const double sx[6] = {sg[0], sg[1], 0, sg[2], 0, 0};
    // Strain varies linearly through the thickness: g[0] = 0.001 and g[3] = 0.02 at z = 0.1 give
    // 0.003.
    const double ex[6] = {g[0] + z * g[3], g[1] + z * g[4], 0, g[2] + z * g[5], 0, 0};
    MATVEC(TSIG, sx, O, 6, 6);
    MATVEC(TEPS, ex, E, 6, 6);
    uf_file_order(O, osig + 6 * q);
    uf_file_order(E, oeps + 6 * q);
  }
}

bool uf_node_values_requested() { return on(5) || on(7) || on(8) || on(14); }
bool uf_layer_values_requested() { return on(11) || on(12) || on(13); }

void uf_stage_element(const UfStage& s, int32_t eid, double sed, bool laminated, int NL, const double* LAYTH,
                      const double* LAYSIG, int LDPLY, int& NLAMEL) {
  const int nn = s.nn;
  // Switch 9 is tested separately because the energy density travels in this record although it is
  // no node value. The order of the fields must match the reads in uf_write_datasets.
  if (uf_node_values_requested() || on(9)) {
    Rec st;
    st.i(TAG_ELEM).i(eid).i(nn).R(s.VMS, 2 * nn).R(s.OSIG, 12 * nn).R(s.OEPS, 12 * nn).R(s.UNF, 8 * nn).r(sed);
    SEQWR(USTAGE, st);
  }
  if (!laminated) return;
  // Counted even when no layer dataset is on; the writer then makes no ply pass, so the count
  // without records does not matter.
  ++NLAMEL;
  if (!uf_layer_values_requested()) return;
  Rec st;
  st.i(TAG_PLY).i(eid).i(nn).i(NL);
  // Only the first NL entries of each LDPLY column are stored, so the reader steps by nl per node,
  // not by LDPLY.
  for (int n = 0; n < nn; ++n) st.R(LAYTH + int64_t{LDPLY} * n, NL);
  for (int n = 0; n < nn; ++n) st.R(LAYSIG + 6 * int64_t{LDPLY} * n, 6 * NL);
  SEQWR(USTAGE, st);
}

void uf_write_datasets(const char* type, const StrCall& c, int NEL, int NLAMEL, int LDPLY) {
  const std::string ty = cat(type, " ");
  auto elem = [&](auto&& body) {
    each(TAG_ELEM, NEL, [&](RecIn& in) {
      const int32_t eid = in.i(), nn = in.i();
      // nn sizes the reads into the fixed arrays of UfStage, so it is checked before any of them
      // is filled.
      if (nn < 3 || nn > UF_POINTS) damaged_record(USTAGE);
      UfStage s;
      s.nn = nn;
      in.R(s.VMS, 2 * nn);
      in.R(s.OSIG, 12 * nn);
      in.R(s.OEPS, 12 * nn);
      in.R(s.UNF, 8 * nn);
      const double sed = in.r();
      body(eid, s, sed);
    });
  };
  auto ply = [&](auto&& body) {
    each(TAG_PLY, NLAMEL, [&](RecIn& in) {
      const int32_t eid = in.i(), nn = in.i(), nl = in.i();
      if (nn < 3 || nn > UF_POINTS || nl < 1 || nl > LDPLY) damaged_record(USTAGE);
      std::vector<double> th(static_cast<size_t>(nl) * nn), sg(static_cast<size_t>(6 * nl) * nn);
      in.R(th.data(), nl * nn);
      in.R(sg.data(), 6 * nl * nn);
      body(eid, nn, nl, th, sg);
    });
  };
  // Each dataset carries the counts it declares: a scalar per surface goes
  // in a line of six, one value per element is one value.
  if (on(5)) {
    stress_uf_head(ty + "VON-MISES", c, 57, {4, 0, 2, 6});
    elem([](int32_t eid, const UfStage& s, double) {
      ints({eid, 1, s.nn, 12});
      // The bottom surface (index 1) goes before the top one; together they make the 12 values per
      // node declared above.
      for (int n = 0; n < s.nn; ++n) scalar6(s.VMS[2 * n + 1]), scalar6(s.VMS[2 * n]);
    });
    uf_end();
  }
  if (on(7)) {
    stress_uf_head(ty + "STRESSES", c, 57, {4, 2, 2, 6});
    elem([](int32_t eid, const UfStage& s, double) {
      ints({eid, 1, s.nn, 12});
      for (int n = 0; n < s.nn; ++n) reals(s.OSIG + 12 * n + 6, 6), reals(s.OSIG + 12 * n, 6);
    });
    uf_end();
  }
  if (on(14)) {
    stress_uf_head(ty + "STRAINS", c, 57, {4, 3, 2, 6});
    elem([](int32_t eid, const UfStage& s, double) {
      ints({eid, 1, s.nn, 12});
      for (int n = 0; n < s.nn; ++n) reals(s.OEPS + 12 * n + 6, 6), reals(s.OEPS + 12 * n, 6);
    });
    uf_end();
  }
  if (on(8)) {
    stress_uf_head(ty + "INTERNAL FORCES", c, 57, {6, 27, 2, 8});
    elem([](int32_t eid, const UfStage& s, double) {
      ints({eid, 1, s.nn, 8});
      for (int n = 0; n < s.nn; ++n) reals(s.UNF + 8 * n, 8);
    });
    uf_end();
  }
  if (on(9)) {
    stress_uf_head(ty + "STRAIN ENERGY DENSITY", c, 56, {1, 13, 2, 1});
    elem([](int32_t eid, const UfStage&, double sed) {
      ints({eid, 1});
      reals(&sed, 1);
    });
    uf_end();
  }
  // Without laminated elements no layer dataset is begun, so none appears with a header and no
  // data.
  if (NLAMEL <= 0) return;
  if (on(11)) {
    stress_uf_head(ty + "LAMINATE MAXIMAL TSAI-HILL", c, 57, {4, 0, 2, 6});
    ply([](int32_t eid, int nn, int nl, const std::vector<double>& th, const std::vector<double>&) {
      ints({eid, 1, nn, 12});
      for (int n = 0; n < nn; ++n) {
        double mx = 0.0;
        for (int j = 0; j < nl; ++j) mx = std::max(mx, th[static_cast<size_t>(nl) * n + j]);
        // Both surfaces get the same value, the largest over the layers at this node and not below
        // zero.
        scalar6(mx), scalar6(mx);
      }
    });
    uf_end();
  }
  if (on(12)) {
    stress_uf_head(ty + "LAYERS TSAI-HILL", c, 56, {1, 21, 2, 1});
    ply([](int32_t eid, int nn, int nl, const std::vector<double>& th, const std::vector<double>&) {
      ints({eid, nl});
      std::vector<double> mean(nl, 0.0);
      for (int j = 0; j < nl; ++j) {
        // Averages each layer over the nodes and reverses the layer order: with nl = 3, j = 0
        // lands in mean[2].
        for (int n = 0; n < nn; ++n) mean[nl - 1 - j] += th[static_cast<size_t>(nl) * n + j];
        mean[nl - 1 - j] /= nn;
      }
      reals(mean.data(), nl);
    });
    uf_end();
  }
  if (on(13)) {
    stress_uf_head(ty + "LAYERS STRESSES", c, 57, {4, 19, 2, 6});
    ply([](int32_t eid, int nn, int nl, const std::vector<double>&, const std::vector<double>& sg) {
      ints({eid, 1, nn, 6 * nl});
      // Layers go out last to first, the same order as in the Tsai-Hill layer dataset.
      for (int n = 0; n < nn; ++n)
        for (int j = nl; j >= 1; --j) reals(&sg[6 * (static_cast<size_t>(nl) * n + (j - 1))], 6);
    });
    uf_end();
  }
}

void STUNV3(const MembResult& m, double* LAYSIG, double* LAYTH, int LDPLY, const StrCall& c, int NEL, int& NLAMEL,
            int NL, int NODIX, int LAYER, const double* SIGE, double TH, int MODE) {
  const MembRcv& r = m.R;
  if (MODE == 1) {
    if (!uf_node_values_requested()) return;
    int n = 0;
    for (int L = 10; L <= 17; ++L) {
      // A skipped point does not advance n, so values are packed: if only L = 10, 11 and 13 are
      // present, L = 13 fills slot 2.
      if (r.GLAB[L - 10] <= 0) continue;
      double F[3];
      membraneForces(m, L, F);
      double* u = S.unf(n);
      std::fill(u, u + 8, 0.0);
      u[0] = F[0], u[1] = F[1], u[2] = F[2];
      double s[3];
      // Zero thickness gives zero stress instead of a division by zero.
      for (int i = 0; i < 3; ++i) s[i] = r.T != 0.0 ? F[i] / r.T : 0.0;
      const double vm = plane_von_mises(s);
      const double* e = m.eps(L);
      const double sx[6] = {s[0], s[1], 0, s[2], 0, 0}, ex[6] = {e[0], e[1], 0, e[2], 0, 0};
      double s6[6], e6[6];
      MATVEC(r.S6A, sx, s6, 6, 6);
      MATVEC(r.S6B, ex, e6, 6, 6);
      // Membrane stress and strain do not vary through the thickness, so both surfaces get the
      // same values.
      for (int sf = 0; sf < 2; ++sf) {
        S.vms(n)[sf] = vm;
        uf_file_order(s6, S.osig(n, sf));
        uf_file_order(e6, S.oeps(n, sf));
      }
      ++n;
    }
    S.nn = n;
    return;
  }
  if (MODE == 2) {
    // NODIX and LAYER are 1-based; calls outside the slices are ignored.
    if (!uf_layer_values_requested() || NODIX < 1 || NODIX > MEMB_POINTS || LAYER < 1 || LAYER >= LDPLY + 1) return;
    const double x[6] = {SIGE[0], SIGE[1], 0, SIGE[2], 0, 0};
    double s6[6];
    MATVEC(r.S6A, x, s6, 6, 6);
    // With LDPLY = 5, NODIX = 2 and LAYER = 3, the slot is 5 * 1 + 2 = 7 and the stresses start at
    // 42.
    uf_file_order(s6, LAYSIG + 6 * (int64_t{LDPLY} * (NODIX - 1) + (LAYER - 1)));
    LAYTH[int64_t{LDPLY} * (NODIX - 1) + (LAYER - 1)] = TH;
    return;
  }
  if (MODE == 3) {
    // Set again here because MODE 1 returns early when only energy or layer data is wanted, and
    // the reader rejects a record with fewer than three nodes.
    S.nn = r.NN;
    uf_stage_element(S, r.EID, m.SED, r.MATKIND == 3, NL, LAYTH, LAYSIG, LDPLY, NLAMEL);
    return;
  }
  uf_write_datasets("MEMB", c, NEL, NLAMEL, LDPLY);
}

}  // namespace zek
