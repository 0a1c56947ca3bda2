#include "model/SYSTEM.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/AERREC.h"
#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/EQNREC.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "model/SKYLINE.h"

namespace zek {

namespace {

// A value on a component that the grid or another card constrains stays
// unapplied: a support settlement written that way would be lost unseen,
// so the run says so and cannot end as clean.
void dropped_enforced_value(int sid, int k, int label) {
  BOTHLN(cat(" WARNING : SPC set", fI(sid, 8), " gives a value to the constrained component", fI(k, 2),
             " of grid point", fI(label, 8), "."));
  SETREJ();
}

void read_spc(int32_t* id, double* enf, const int32_t* gid, int n) {
  const int kspc = ICARD("SPC"), kspc1 = ICARD("SPC1");
  int itype = 0, next = 0;
  for (int card = 0; card < MOD.NSPCS; ++card) {
    GETCRD(1, itype, next);
    const int sid = field_integer(CRD.RFLD[1]);
    const bool mine = (sid == CTL.SPC);
    // Internal number of a grid label on the card; 0, reported, when unknown.
    auto grid = [&](int label) {
      const int g = locate_position_sorted(gid, label, n);
      if (g == 0) {
        input_error_framed({cat(" ERROR : SPC* card, set", fI(sid, 8), " contains unknown grid point :", fI(label, 8), ".")});
      }
      return g;
    };
    if (itype == kspc) {
      for (;;) {
        if (mine) {
          for (int t = 0; t < 2; ++t) {
            int label = field_integer(CRD.RFLD[2 + 3 * t]);
            if (label <= 0) continue;
            const int g = grid(label);
            if (g == 0) continue;
            bool sel[7];
            component_digits(field_integer(CRD.RFLD[3 + 3 * t]), sel);
            double v = CRD.RFLD[4 + 3 * t];
            for (int k = 1; k <= 6; ++k) {
              if (!sel[k]) continue;
              int64_t at = 6 * static_cast<int64_t>(g - 1) + (k - 1);
              if (v == 0.0) {
                id[at] = 1;
              } else if (id[at] != 0) {
                dropped_enforced_value(sid, k, label);
              } else {
                enf[at] = v;
              }
            }
          }
        }
        if (next != 0) break;
        GETCRD(1, itype, next);
      }
    } else if (itype == kspc1) {
      bool sel[7];
      component_digits(field_integer(CRD.RFLD[2]), sel);
      auto fix = [&](int g) {
        for (int k = 1; k <= 6; ++k) {
          if (!sel[k]) continue;
          const int64_t at = 6 * static_cast<int64_t>(g - 1) + (k - 1);
          if (enf[at] != 0.0) dropped_enforced_value(sid, k, gid[g - 1]);
          id[at] = 1;
        }
      };
      auto list = [&](int from, int to) {
        for (int f = from; f <= to; ++f) {
          int label = field_integer(CRD.RFLD[f]);
          if (label <= 0) continue;
          if (const int g = grid(label)) fix(g);
        }
      };
      const bool thru = CRD.IFLD[4] == 1;
      if (thru) {
        if (mine) {
          int lo = field_integer(CRD.RFLD[3]), hi = field_integer(CRD.RFLD[5]);
          const int32_t* a = std::lower_bound(gid, gid + n, lo);
          for (; a != gid + n && *a <= hi; ++a) fix(static_cast<int>(a - gid) + 1);
        }
      } else if (mine) {
        list(3, 8);
      }
      while (next == 0) {
        GETCRD(1, itype, next);
        if (thru) {
          input_error_framed({" ERROR : SPC1 \"THRU\" type card - no continuations allowed."});
        }
        if (mine) list(1, 8);
      }
    } else {
      EXSTOP("SYSTEM");
    }
  }
}

// The numbering's arrays (the driver's carve) and its steps in run order.
struct Numbering {
  int32_t *newnum, *id, *gid, *mark;
  double* enf;
  int32_t *ielem, *first, *nterm, *comp;
  double* coef;
  int32_t* grid;
  int64_t ld;
  int n = MOD.NUMNP;
  int64_t n6 = 6 * static_cast<int64_t>(MOD.NUMNP);
  int ntot = MOD.NTOT;
  int neq = 0;
  int boundary = 0;  // equations of the superelement boundary
  RecIn in{};

  int32_t* row(int g) const { return id + 6 * static_cast<int64_t>(g - 1); }

  // One record straight into the arrays; what a short record lacks is zero.
  void read_one(int unit, std::initializer_list<RecPart> parts) {
    UOPENX(unit, scratch_name(unit), UKind::SEQ, UStat::OLD);
    size_t size = 0;
    if (!read_record_into(unit, parts, size)) EXSTOP("SYSTEM");
    UCLOSE(unit);
    for (const RecPart& p : parts) {
      const size_t got = std::min(size, p.bytes);
      if (p.p) std::memset(static_cast<unsigned char*>(p.p) + got, 0, p.bytes - got);
      size -= got;
    }
  }
  void write_one(int unit, const Rec& rec) {
    UOPENX(unit, scratch_name(unit), UKind::SEQ, UStat::OLD);
    SEQWR(unit, rec);
    UCLOSE(unit);
  }

  // Grid labels, the element table, the new grid order, the constraint
  // flags and the boundary marks of the earlier setup steps.
  void read_setup() {
    UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
    if (!read_grid_record(UNIT_GRIDS, GrdRec{gid, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
               n, MOD.NCORDS))
      EXSTOP("SYSTEM");
    UCLOSE(UNIT_GRIDS);
    read_one(UNIT_ELTAB, {{ielem, 40 * static_cast<size_t>(ntot)}});
    read_one(UNIT_EDGES, {{newnum, 4 * static_cast<size_t>(n)}});
    read_one(UNIT_GRDEQN, {{id, 4 * static_cast<size_t>(n6)}, {mark, 4 * static_cast<size_t>(n)}});
    std::fill(enf, enf + n6, 0.0);
    for (int p = 0; p < n; ++p)
      if (newnum[p] < 1 || newnum[p] > n) EXSTOP("SYSTEM");
  }

  // Superelement boundary grids go last, free whatever the constraints.
  void boundary_last() {
    if (CTL.SOL != 4) return;
    std::vector<int32_t> order;
    order.reserve(n);
    for (int p = 0; p < n; ++p)
      if (mark[newnum[p] - 1] <= 0) order.push_back(newnum[p]);
    for (int g = 1; g <= n; ++g)
      if (mark[g - 1] > 0) {
        order.push_back(g);
        std::fill(row(g), row(g) + 6, 0);
        boundary += 6;
      }
    std::copy(order.begin(), order.end(), newnum);
  }

  // Equation numbers grid by grid in the new order, with their table.
  void number_equations() {
    const bool echo = REQ.ECHO[2] == 1;
    auto heading = [](bool cont) {
      if (cont)
        listing_title(27, "EQUATION NUMBERS (continue)");
      else
        listing_title(33, "EQUATION NUMBERS");
      LSTLIN(cat(fX(13), "Grid", fX(7), "u1", fX(7), "u2", fX(7), "u3", fX(7), "r1", fX(7), "r2", fX(7), "r3"));
      LSTLIN("");
    };
    if (echo) {
      int line;
      PAGEHD(0, line);
      heading(false);
    }
    for (int p = 0; p < n; ++p) {
      const int g = newnum[p];
      int32_t* r = row(g);
      for (int k = 0; k < 6; ++k) r[k] = (r[k] == 0) ? ++neq : 0;
      if (echo) {
        if (count_page_line() == 0) heading(true);
        std::string s = cat(fX(8), mark[g - 1] != 0 ? "*" : " ", fI(gid[g - 1], 8));
        for (int k = 0; k < 6; ++k) s += fI(r[k], 9);
        LSTLIN(s);
      }
    }
    MOD.NEQ = neq;
    if (neq == 0)
      input_error_framed({" ERROR : Every degree of freedom of the model is constrained: there is no equation to solve."});
    if (CTL.SOL == 4) {
      if (boundary == 0) {
        input_error_framed(
            {cat(" ERROR : Analysis option SOLUTION =", fI(CTL.SOL, 5), " but there are no", " superelement nodes.")});
        ENDRUN(true);
      }
      MOD.IEQINT = neq - boundary + 1;
    } else {
      MOD.IEQINT = neq + 1;
    }
  }

  // The equation table, and the restraint set of the universal file.
  void write_equations() {
    MOD.NENFOR = 0;
    for (int64_t at = 0; at < n6; ++at)
      if (id[at] > 0 && enf[at] != 0.0) ++MOD.NENFOR;
    // Written in equation order, records in file order: the numbering gave
    // the equations grid by grid in the new order, so a walk in that order
    // meets them one after another.
    int p = 0, k = 0;  // the next DOF of the walk
    write_equation_records(neq, [&](int32_t e) {
      for (; p < n; k = 0, ++p) {
        const int g = newnum[p];
        for (; k < 6; ++k) {
          const int32_t v = row(g)[k];
          if (v <= 0) continue;
          if (v != e) EXSTOP("SYSTEM");
          const int c = k++;
          return EqnRec{gid[g - 1], c + 1, enf[6 * static_cast<int64_t>(g - 1) + c]};
        }
      }
      EXSTOP("SYSTEM");
    });
    if (!(CTL.UFOUT[1] == 1 && UISOPEN(UNIT_UF))) return;
    uf_begin(755);
    TXTWR(UNIT_UF, cat(fI(1, 10), fI(1, 10)));
    TXTWR(UNIT_UF, "RESTRAINT SET");
    for (int g = 1; g <= n; ++g) {
      std::string s = cat(fI(gid[g - 1], 10), fI(11, 10));
      for (int k = 0; k < 6; ++k) s += fI(row(g)[k] > 0 ? 1 : 0, 2);
      TXTWR(UNIT_UF, s);
      std::string z;
      for (int k = 0; k < 6; ++k) z += fE(0.0, 13, 5);
      TXTWR(UNIT_UF, z);
    }
    uf_end();
  }

  // Equation of term t of constraint e, 0 for none.
  int eq_of(int e, int t) const {
    const int c = comp[e * ld + t], g = grid[e * ld + t];
    if (c < 1 || c > 6 || g < 1 || g > n) return 0;
    return row(g)[c - 1];
  }

  // The dependent term of each constraint equation must be free, not
  // enforced, inside the structure and used once.
  void check_dependents(int nmpc) {
    std::vector<int32_t> uses(static_cast<size_t>(neq) + 1, 0);  // by any term, counted once
    for (int e = 0; e < nmpc; ++e)
      for (int t = 0; t < nterm[e]; ++t) {
        const int d = eq_of(e, t);
        if (d > 0) ++uses[d];
      }
    int last = 0;
    bool have_last = false;
    // A grid's second message is not repeated, but it still counts.
    auto report = [&](int label, std::initializer_list<std::string_view> lines) {
      const bool repeat = have_last && label == last;
      have_last = true;
      last = label;
      if (repeat)
        input_error({});
      else
        input_error_framed(lines);
    };
    for (int e = 0; e < nmpc; ++e) {
      const int c = comp[e * ld], g = grid[e * ld];
      if (c < 1 || c > 6 || g < 1 || g > n) continue;
      const int64_t at = 6 * static_cast<int64_t>(g - 1) + (c - 1);
      const int d = id[at];
      const int label = gid[g - 1];
      if (d == 0) {
        report(label, {cat(" ERROR : MPC/RBE2 dependent DOF at grid ", fI(label, 8), " is constrained with SPC.")});
      } else if (enf[at] != 0.0) {
        report(label, {" ERROR : Enforced deflection and MPC/RBE2 dependent DOF",
                       cat("         are called at the same grid ", fI(label, 8), ".")});
      } else if (d >= MOD.IEQINT) {
        report(label, {cat(" ERROR : MPC/RBE2 dependent DOF at grid ", fI(label, 8), " is located"),
                       "         at superelement boundary."});
      } else if (uses[d] > 1) {
        report(label, {cat(" ERROR : MPC/RBE2 dependent DOF at grid ", fI(label, 8), " is called more"),
                       "         than once in RBE2 elements or MPC/RBE2 equations."});
      }
    }
  }

  // Constraint equations: checks of the dependent terms, then the rewrite
  // in equation and DOF numbers.
  void rewrite_constraints() {
    const int nmpc = MOD.NMPC;
    if (nmpc <= 0) return;
    UOPENX(UNIT_MPC, scratch_name(UNIT_MPC), UKind::SEQ, UStat::OLD);
    for (int e = 0; e < nmpc; ++e)
      if (!read_mpc_record(in, ld, nterm[e], comp + e * ld, coef + e * ld, grid + e * ld)) EXSTOP("SYSTEM");
    check_dependents(nmpc);
    UREWIND(UNIT_MPC);
    std::vector<int32_t> eqs, dofs;
    for (int e = 0; e < nmpc; ++e) {
      const int nt = nterm[e];
      eqs.assign(nt, 0);
      dofs.assign(nt, 0);
      for (int t = 0; t < nt; ++t) {
        eqs[t] = eq_of(e, t);
        dofs[t] = 6 * (grid[e * ld + t] - 1) + comp[e * ld + t];
        comp[e * ld + t] = eqs[t];
        grid[e * ld + t] = dofs[t];
      }
      write_mpc_record(nt, eqs.data(), coef + e * ld, dofs.data());
    }
    UCLOSE(UNIT_MPC);
  }

  // Strip aerodynamic records: their grid components become equations.
  void rewrite_strips() {
    if (!((CTL.SOL == 6 || CTL.SOL == 8 || CTL.SOL == 9) && MOD.NSTREC > 0)) return;
    static StripRec a;
    for (int r = 1; r <= MOD.NSTREC; ++r) {
      if (!STRPRD(r, a)) EXSTOP("SYSTEM");
      for (int i = 0; i < a.n; ++i) {
        const int32_t c = a.lm[i], g = a.idof[i];
        a.lm[i] = (c >= 1 && c <= 6 && g >= 1 && g <= n) ? row(g)[c - 1] : 0;
      }
      STRPWR(r, a);
    }
  }

  // Element DOF lists in equation and DOF numbers, each element's lowest
  // and highest equation, and the first row of every equation's column.
  void rewrite_element_dofs() {
    MOD.MAXBW = 0;
    for (int e = 1; e <= neq; ++e) first[e - 1] = e;
    for (int j = 0; j < ntot; ++j) {
      ielem[10 * static_cast<int64_t>(j) + 2] = neq;
      ielem[10 * static_cast<int64_t>(j) + 3] = 0;
    }
    const bool ok = rewrite_dof_records(ielem, ntot, [&](int64_t erow, int nl, int32_t* l1, int32_t* l2) {
      for (int i = 0; i < nl; ++i) {
        const int c = l1[i], g = l2[i];
        if (c < 1 || c > 6 || g < 1 || g > n) EXSTOP("SYSTEM");
        l1[i] = row(g)[c - 1];
        l2[i] = 6 * (g - 1) + c;
      }
      int rlo, rhi;
      SKYPRF(first, l1, nl, rlo, rhi);
      int32_t* el = ielem + 10 * (erow - 1);
      el[2] = std::min(el[2], rlo);
      el[3] = std::max(el[3], rhi);
    });
    if (!ok) EXSTOP("SYSTEM");
  }

  void write_records() {
    write_one(UNIT_PROFILE, record_buffer().I(first, neq));
    write_element_table(ielem, ntot);
    write_one(UNIT_EDGES, record_buffer().I(newnum, n));
    write_one(UNIT_GRDEQN, record_buffer().I(id, n6));
  }
};

}  // namespace

void SYSTEM(int32_t* newnum, int32_t* id, int32_t* gid, int32_t* mark, double* enf, int32_t* ielem,
            int32_t* first, int32_t* nterm, int32_t* comp, double* coef, int32_t* grid, int64_t ld) {
  PTIME(51, 1);
  CONLIN(" SYSTEM");
  Numbering w{newnum, id, gid, mark, enf, ielem, first, nterm, comp, coef, grid, ld};
  w.read_setup();
  read_spc(id, enf, gid, w.n);
  w.boundary_last();
  w.number_equations();
  w.write_equations();
  w.rewrite_constraints();
  w.rewrite_strips();
  w.rewrite_element_dofs();
  w.write_records();
  PTIME(51, 2);
}

}  // namespace zek
