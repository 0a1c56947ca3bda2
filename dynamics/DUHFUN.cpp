/*
 * Evaluates the integral of a load history f(u) times sin(OMEGA (t - u)), and its counterpart for
 * zero frequency with the factor (t - u) instead of the sine. The load is either one of eighteen
 * closed-form types chosen by KTYP or a table with straight lines between its points. DUHFUN and
 * DUHTAB serve the oscillating case, and the two rigid_body functions the other; DUHFUN divided by
 * OMEGA tends to the rigid-body value as OMEGA goes to zero. The functions keep no state, so they
 * may be called in any order, but a load type has to mean the same shape in both families.
 */
#include "dynamics/DUHFUN.h"

#include <cmath>

namespace zek {

namespace {

// Within this relative distance of resonance the textbook forms lose their
// digits to cancellation (and divide by zero at it); the forms below are
// exact there and everywhere else.
constexpr double RESBAND = 1.0e-6;

// Below 1e-4 the next series term, x^4/120, is under 1e-18 and lost in double precision, so two
// terms are enough and x = 0 needs no division.
double sinc(double x) { return std::fabs(x) < 1.0e-4 ? 1.0 - x * x / 6.0 : std::sin(x) / x; }

// Integral over 0..tau of sin(b u) sin(w (tau - u)) du, free of the
// 1/(w^2 - b^2) of its usual form.
double sin_response(double b, double w, double tau) {
  // Zero for a start that still lies ahead. Callers rely on this when they add a copy shifted by
  // th1 before the pulse has ended.
  if (tau <= 0.0) return 0.0;
  // The difference of the two sines over b - w is written as a cosine times sinc, which stays
  // finite as b approaches w. At b = w this gives sin(w tau)/(2 w) - tau cos(w tau)/2, the growing
  // resonant response.
  return (std::sin(b * tau) + std::sin(w * tau)) / (2.0 * (b + w)) -
         0.5 * tau * std::cos(0.5 * (b + w) * tau) * sinc(0.5 * (b - w) * tau);
}

// The same for cos(b u).
double cos_response(double b, double w, double tau) {
  if (tau <= 0.0) return 0.0;
  // Built the same way as the sine form; at b = w it reduces to tau sin(w tau)/2.
  return 0.5 * tau * std::sin(0.5 * (b + w) * tau) * sinc(0.5 * (b - w) * tau) +
         (std::cos(b * tau) - std::cos(w * tau)) / (2.0 * (b + w));
}

// Integral over 0..tau of sin(w (tau - u)) du: the response to a unit step.
double step_response(double w, double tau) { return tau <= 0.0 ? 0.0 : (1.0 - std::cos(w * tau)) / w; }

// Response to a unit rise from a to b (a ramp between them, a jump at a
// when b <= a).
double rise_response(double w, double a, double b, double tau) {
  // Response to a ramp of unit slope that starts at c. Two of them, the second subtracted, leave a
  // rise that stops growing at b, and dividing by b - a brings its height to one.
  auto ramp = [&](double c) {
    const double r = tau - c;
    return r <= 0.0 ? 0.0 : (r - std::sin(w * r) / w) / w;
  };
  return b > a ? (ramp(a) - ramp(b)) / (b - a) : step_response(w, tau - a);
}

// The test is relative, so it does not depend on the time unit. For types 7 and 8, delta vanishes
// where w th1 = 2 pi.
bool near_resonance(double delta, double scale) { return std::fabs(delta) <= RESBAND * std::fabs(scale); }

// Resonant-safe forms of the periodic and pulse types.
double periodic_near_resonance(double pi, int k, double po, double th1, double w, double tau) {
  // Over 0..th1 these frequencies run through a full, a half and a quarter cycle.
  const double b = 2.0 * pi / th1, c = pi / th1, q = pi / (2.0 * th1);
  switch (k) {
    case 7: return po * sin_response(b, w, tau);
    case 8: return po * cos_response(b, w, tau);
    // After its end each pulse is its own continuation less a shifted copy.
    case 14: return po * (sin_response(c, w, tau) + sin_response(c, w, tau - th1));
    // The quarter cosine uses a shifted sine as its canceller: q th1 is pi/2, so sin(q (u - th1))
    // = -cos(q u) and the sum is zero after th1. The half sine above cancels in the same way,
    // because its shift is pi.
    case 15: return po * (cos_response(q, w, tau) + sin_response(q, w, tau - th1));
    case 16:
      // The load is 1 - cos(b u). A shift by a full period leaves it unchanged, so the copy is
      // subtracted here and not added; type 17 does the same with its sine.
      return po * (step_response(w, tau) - cos_response(b, w, tau) -
                   (step_response(w, tau - th1) - cos_response(b, w, tau - th1)));
    case 17: return po * (sin_response(b, w, tau) - sin_response(b, w, tau - th1));
  }
  return 0.0;
}

}  // namespace

// The result carries no 1/OMEGA factor in front of the integral, and OMEGA must not be zero
// because the forms divide by it. T1, T2 and T3 are times on the same axis as TO, except for types
// 5 and 6, where T1 is a decay rate. An unknown KTYP gives 0.
double DUHFUN(double PI, int32_t KTYP, double PO, double TO, double T1, double T2, double T3, double OMEGA,
              double T) {
  if (T <= TO) return 0.0;
  const double w = OMEGA, tau = T - TO;
  const double th1 = T1 - TO, th2 = T2 - TO, th3 = T3 - TO;
  const double wt = w * tau, s = std::sin(wt), c = std::cos(wt);
  // A function whose duration or period is not positive: a pulse of no
  // length has no impulse, a rise of no length is a jump.
  if (KTYP >= 7 && KTYP != 10 && KTYP <= 18 && !(th1 > 0.0)) return 0.0;
  // A rise without length becomes the plain step of type 1; the ordinary form would divide by th1.
  // Writing the test as a negated comparison also catches a NaN.
  if (KTYP == 4 && !(th1 > 0.0)) KTYP = 1;
  // Type 10 rises until th1, holds until th2 and falls until th3. When these times are not in that
  // order it is put together from two rises, either of which may be a jump: with 0, 2, 2 it
  // becomes a step at 0 less a step at 2, a rectangle.
  if (KTYP == 10 && !(th1 > 0.0 && th2 >= th1 && th3 > th2))
    return PO * (rise_response(w, 0.0, th1, tau) - rise_response(w, th2, th3, tau));
  switch (KTYP) {
    // Types 1 to 3 are the loads PO, PO u and PO u^2, without an end. Type 4 climbs to PO over th1
    // and then holds it.
    case 1: return PO / w * (1.0 - c);
    case 2: return PO / w * (tau - s / w);
    case 3: return PO / w * (tau * tau + 2.0 * c / (w * w) - 2.0 / (w * w));
    case 4:
      if (tau <= th1) return PO / (w * th1) * (tau - s / w);
      return PO / (w * th1) * (th1 - s / w + std::sin(w * (tau - th1)) / w);
    case 5: {
      // T1 is used as it stands, without taking TO off, because it is a rate. Type 5 is the load
      // PO (1 - e^(-a u)), type 6 is PO e^(-a u).
      const double a = T1;
      return PO / w * (1.0 - c) + PO * w / (a * a + w * w) * (c - std::exp(-a * tau) - a / w * s);
    }
    case 6: {
      const double a = T1;
      return PO * w / (a * a + w * w) * (std::exp(-a * tau) - c + a / w * s);
    }
    case 7:
    case 8: {
      const double delta = w * w * th1 * th1 - 4.0 * PI * PI;
      if (near_resonance(delta, w * w * th1 * th1)) return periodic_near_resonance(PI, KTYP, PO, th1, w, tau);
      const double arg = 2.0 * PI * tau / th1;
      if (KTYP == 7) return PO * th1 / delta * (w * th1 * std::sin(arg) - 2.0 * PI * s);
      return PO * w * th1 * th1 / delta * (std::cos(arg) - c);
    }
    case 9:
      // While the load acts this is the step response. Afterwards a second step at th1 is
      // subtracted, in which the constant parts cancel and free vibration remains.
      if (tau <= th1) return PO / w * (1.0 - c);
      return PO / w * (std::cos(w * (tau - th1)) - c);
    case 10:
      if (tau <= th2) {
        if (tau <= th1) return PO / (w * th1) * (tau - s / w);
        return PO / (w * th1) * (th1 - s / w + std::sin(w * (tau - th1)) / w);
      }
      if (tau <= th3)
        return PO / (w * w * th1) * (w * th1 + std::sin(w * (tau - th1)) - s) -
               PO / ((th3 - th2) * w * w) * (w * (tau - th2) - std::sin(w * (tau - th2)));
      // Past th3 the linear parts of the rise and the fall cancel, so only sines are left.
      return PO / (w * w) *
             ((std::sin(w * (tau - th1)) - s) / th1 +
              (std::sin(w * (tau - th2)) - std::sin(w * (tau - th3))) / (th3 - th2));
    case 11:
      // Type 11 climbs to PO and drops to zero at th1; type 12 jumps to PO and falls to zero by
      // th1.
      if (tau <= th1) return PO / (w * th1) * (tau - s / w);
      return PO / (w * th1) *
             (th1 * std::cos(w * (tau - th1)) + std::sin(w * (tau - th1)) / w - s / w);
    case 12:
      if (tau <= th1) return PO / w * (1.0 - c - tau / th1 + s / (w * th1));
      return PO / w * (s / (w * th1) - c - std::sin(w * (tau - th1)) / (w * th1));
    case 13:
      // A triangle with its peak PO at th1 and its end at 2 th1. The slope changes by -2 PO/th1 at
      // the peak, hence the factor 2 on the sine that starts there.
      if (tau <= th1) return PO / (w * th1) * (tau - s / w);
      if (tau <= 2.0 * th1)
        return PO / (w * th1) * (2.0 * th1 - tau + 2.0 * std::sin(w * (tau - th1)) / w - s / w);
      return PO / (w * w * th1) * (2.0 * std::sin(w * (tau - th1)) - std::sin(w * (tau - 2.0 * th1)) - s);
    case 14: {
      const double delta = w * w * th1 * th1 - PI * PI;
      if (near_resonance(delta, w * w * th1 * th1)) return periodic_near_resonance(PI, KTYP, PO, th1, w, tau);
      if (tau <= th1) return PO * th1 / delta * (w * th1 * std::sin(PI * tau / th1) - PI * s);
      return -(PO * PI * th1 / delta) * (s + std::sin(w * (tau - th1)));
    }
    case 15: {
      // The quarter cosine resonates at w th1 = pi/2, where 4 w^2 th1^2 equals pi^2; the half sine
      // of type 14 does so at w th1 = pi.
      const double delta = 4.0 * w * w * th1 * th1 - PI * PI;
      if (near_resonance(delta, 4.0 * w * w * th1 * th1))
        return periodic_near_resonance(PI, KTYP, PO, th1, w, tau);
      if (tau <= th1) return 4.0 * PO * w * th1 * th1 / delta * (std::cos(PI * tau / (2.0 * th1)) - c);
      return -(4.0 * PO * th1 * th1 / delta) * (w * c + PI / (2.0 * th1) * std::sin(w * (tau - th1)));
    }
    case 16: {
      const double delta = w * w * th1 * th1 - 4.0 * PI * PI;
      if (near_resonance(delta, w * w * th1 * th1)) return periodic_near_resonance(PI, KTYP, PO, th1, w, tau);
      if (tau <= th1)
        return PO / w * (1.0 - c) - PO * w * th1 * th1 / delta * (std::cos(2.0 * PI * tau / th1) - c);
      return PO / w * (1.0 - w * w * th1 * th1 / delta) * (std::cos(w * (tau - th1)) - c);
    }
    case 17: {
      const double delta = w * w * th1 * th1 - 4.0 * PI * PI;
      if (near_resonance(delta, w * w * th1 * th1)) return periodic_near_resonance(PI, KTYP, PO, th1, w, tau);
      if (tau <= th1) return PO * th1 / delta * (w * th1 * std::sin(2.0 * PI * tau / th1) - 2.0 * PI * s);
      return 2.0 * PI * PO * th1 / delta * (std::sin(w * (tau - th1)) - s);
    }
    case 18:
      // PO until th1, then -PO until 2 th1. The reversal is a step of -2 PO, which gives the
      // doubled cosine.
      if (tau <= th1) return PO / w * (1.0 - c);
      if (tau <= 2.0 * th1) return PO / w * (2.0 * std::cos(w * (tau - th1)) - c - 1.0);
      return PO / w * (2.0 * std::cos(w * (tau - th1)) - c - std::cos(w * (tau - 2.0 * th1)));
  }
  return 0.0;
}

// D is overwritten, not added to. X must not decrease. The load counts as zero before the first
// point and after the last, so a later T still gets the free vibration left by the whole table.
void DUHTAB(const double* X, const double* Y, int32_t N, double OMEGA, double T, double& D) {
  D = 0.0;
  if (N < 2 || T < X[0]) return;
  const double w = OMEGA;
  for (int32_t j = 0; j + 1 < N; ++j) {
    const double h = X[j + 1] - X[j];
    // Two points with the same X form a jump. The empty interval adds nothing, and the next one
    // starts from the second Y value.
    if (h == 0.0) continue;
    const double sl = (Y[j + 1] - Y[j]) / h, r = T - X[j];
    // T lies past this interval, so the whole of it counts. Otherwise the part up to T is added
    // and the loop ends, since later points have not acted yet.
    if (T > X[j + 1]) {
      const double cb = std::cos(w * (r - h));
      D += Y[j] / w * (cb - std::cos(w * r)) + sl / w * (h * cb + std::sin(w * (r - h)) / w - std::sin(w * r) / w);
    } else {
      D += Y[j] / w * (1.0 - std::cos(w * r)) + sl / w * (r - std::sin(w * r) / w);
      return;
    }
  }
}

namespace {

// Rigid-body pieces: a unit step and a ramp of unit slope from c, and a
// function known in closed form on 0..end, continued by its last value
// and slope of the moving mass (G(end) + (tau - end) G'(end)).
double rigid_step(double c, double tau) { return tau <= c ? 0.0 : 0.5 * (tau - c) * (tau - c); }
double rigid_ramp(double c, double tau) {
  // The integral of (u - c)(tau - u) from c on, r^3/6. Being zero up to c, such pieces can be
  // added without a branch for each stretch of the load.
  const double r = tau - c;
  return r <= 0.0 ? 0.0 : r * r * r / 6.0;
}
// G and G' of sin(b u), cos(b u) at tau.
void rigid_sin(double b, double tau, double& g, double& dg) {
  g = tau / b - std::sin(b * tau) / (b * b);
  dg = (1.0 - std::cos(b * tau)) / b;
}
void rigid_cos(double b, double tau, double& g, double& dg) {
  g = (1.0 - std::cos(b * tau)) / (b * b);
  dg = std::sin(b * tau) / b;
}

}  // namespace

// Follows the types and the handling of bad durations in DUHFUN, so a change to a load shape there
// has to be made here too. With a constant PO the result is PO tau^2/2, the travel of a unit mass
// from rest.
double rigid_body_integral(double PI, int32_t KTYP, double PO, double TO, double T1, double T2, double T3,
                           double T) {
  if (T <= TO) return 0.0;
  const double tau = T - TO, th1 = T1 - TO, th2 = T2 - TO, th3 = T3 - TO;
  double g = 0.0, dg = 0.0;
  if (KTYP >= 7 && KTYP != 10 && KTYP <= 18 && !(th1 > 0.0)) return 0.0;
  if (KTYP == 4 && !(th1 > 0.0)) KTYP = 1;
  if (KTYP == 10 && !(th1 > 0.0 && th2 >= th1 && th3 > th2)) {
    auto rise = [&](double a, double b) {
      return b > a ? (rigid_ramp(a, tau) - rigid_ramp(b, tau)) / (b - a) : rigid_step(a, tau);
    };
    return PO * (rise(0.0, th1) - rise(th2, th3));
  }
  // A pulse: its closed form up to its end, then coasting.
  auto pulse = [&](auto form, double b) {
    // Past th1 no force acts and the value grows along a straight line. For type 14 with PO = 1
    // and th1 = 1, g = 0.318 and dg = 0.637 at the end, so tau = 2 gives 0.318 + 0.637 = 0.955.
    const double e = tau <= th1 ? tau : th1;
    form(b, e, g, dg);
    return PO * (g + (tau - e) * dg);
  };
  switch (KTYP) {
    case 1: return PO * rigid_step(0.0, tau);
    case 2: return PO * tau * tau * tau / 6.0;
    case 3: return PO * tau * tau * tau * tau / 12.0;
    case 4: return PO / th1 * (rigid_ramp(0.0, tau) - rigid_ramp(th1, tau));
    case 5:
    case 6: {
      const double a = T1;
      // Integral of e^(-a u) (tau - u) over 0..tau.
      const double ex = a == 0.0 ? 0.5 * tau * tau : tau / a - (1.0 - std::exp(-a * tau)) / (a * a);
      return KTYP == 6 ? PO * ex : PO * (0.5 * tau * tau - ex);
    }
    case 7: rigid_sin(2.0 * PI / th1, tau, g, dg); return PO * g;
    case 8: rigid_cos(2.0 * PI / th1, tau, g, dg); return PO * g;
    // With PO = 1, th1 = 1 and tau = 3 this is 4.5 - 2 = 2.5, the unit impulse times its distance
    // of 2.5 from the middle of the pulse.
    case 9: return PO * (rigid_step(0.0, tau) - rigid_step(th1, tau));
    case 10:
      return PO * ((rigid_ramp(0.0, tau) - rigid_ramp(th1, tau)) / th1 -
                   (rigid_ramp(th2, tau) - rigid_ramp(th3, tau)) / (th3 - th2));
    case 11: return PO * ((rigid_ramp(0.0, tau) - rigid_ramp(th1, tau)) / th1 - rigid_step(th1, tau));
    case 12: return PO * (rigid_step(0.0, tau) + (rigid_ramp(th1, tau) - rigid_ramp(0.0, tau)) / th1);
    case 13:
      return PO / th1 * (rigid_ramp(0.0, tau) - 2.0 * rigid_ramp(th1, tau) + rigid_ramp(2.0 * th1, tau));
    case 14: return pulse(rigid_sin, PI / th1);
    case 15: return pulse(rigid_cos, PI / (2.0 * th1));
    case 16: {
      // The load 1 - cos(b u) is a step less a cosine, so pulse, which takes a single form, does
      // not fit. Value and slope are combined from both parts at e and then continued in a
      // straight line.
      const double e = tau <= th1 ? tau : th1, b = 2.0 * PI / th1;
      rigid_cos(b, e, g, dg);
      return PO * (rigid_step(0.0, e) - g + (tau - e) * (e - dg));
    }
    case 17: return pulse(rigid_sin, 2.0 * PI / th1);
    case 18: return PO * (rigid_step(0.0, tau) - 2.0 * rigid_step(th1, tau) + rigid_step(2.0 * th1, tau));
  }
  return 0.0;
}

// Same walk through the table as DUHTAB, with the same treatment of jumps, of T before the first
// point and of fewer than two points. After the last point the value goes on growing linearly,
// because r grows with T.
double rigid_body_table_integral(const double* X, const double* Y, int32_t N, double T) {
  double g = 0.0;
  if (N < 2 || T < X[0]) return g;
  for (int32_t j = 0; j + 1 < N; ++j) {
    const double h = X[j + 1] - X[j];
    if (h == 0.0) continue;
    const double sl = (Y[j + 1] - Y[j]) / h, r = T - X[j];
    if (T > X[j + 1]) {
      // The integrals of (r - u) and u (r - u) over 0..h. One interval of length 1 with Y = 1 at
      // both ends and T = 3 gives 3 - 0.5 = 2.5, as type 9 does for the same load.
      g += Y[j] * (r * h - 0.5 * h * h) + sl * (0.5 * r * h * h - h * h * h / 3.0);
    } else {
      g += 0.5 * Y[j] * r * r + sl * r * r * r / 6.0;
      break;
    }
  }
  return g;
}

}  // namespace zek
