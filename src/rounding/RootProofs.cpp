// Rounding proofs for roots of a cubic: compensated Horner evaluation
// (Graillat, Langlois and Louvet; for complex points Graillat and
// Menissier-Morain) gives p(z) with a bound on its error, and a Krawczyk-type
// argument turns it into an enclosure of the root: for any D, the map
// g(z) = z - p(z)/D sends the disc |z - z0| <= rho into itself and contracts
// it by q when |p(z0)/D| <= rho/2 and |p'(z) - D| <= q|D| on the disc, q <= 1/2;
// its one fixed point, the one root in the disc, then lies within q*rho of
// z0 - p(z0)/D. All of it in the cubic scaled by powers of two to the root's
// size, where nothing overflows.
#include "rounding/RootProofs.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "arith/CompensatedHorner.h"
#include "arith/DoubleDouble.h"
#include "arith/PowerOfTwoScaling.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

// Newton's steps a proof may take before it gives up: the solver's own
// refinement takes as many.
constexpr int steps = 8;

// What coefficients rounded below the normal range (by at most 2^-1075
// each) change in p or p' for |y| <= 4.
double Lost_To_Underflow(const Cubic& p)
{
    double lost = 0;
    for (const double v : {p.a, p.b, p.c, p.d}) {
        if (std::fabs(v) < std::numeric_limits<double>::min()) lost += 0x1p-1068;
    }
    return lost;
}

// p(y) and p(z) with their bounds, which also cover what the coefficients
// lost to underflow in the scaling.
Evaluation Compensated_Value(const Scaled_Cubic& s, double y)
{
    const Evaluation e = Evaluate(s.p, s.low, y);
    return {e.value, e.bound + s.lost};
}

Complex_Evaluation Compensated_Value(const Scaled_Cubic& s, double x, double y)
{
    const Complex_Evaluation e = Evaluate(s.p, Complex{x, y});
    return {e.value, e.bound + s.lost};
}

// Whether every center + rest + t, |t| <= radius, lies at or beyond the
// point from which values round to infinity, 2^1024 - 2^970, scaled by 2^-e
// like them. center is at least 2^(1023 - e) in magnitude, so that its
// difference with 2^(1024 - e) is exact.
bool Beyond_Range(double center, double rest, double radius, int e)
{
    const double sign = center > 0 ? 1 : -1;
    const double excess = (sign * center - Times_Power_Of_Two(1.0, 1024 - e)) + sign * rest;
    return excess - radius + Times_Power_Of_Two(1.0, 970 - e) > Times_Power_Of_Two(1.0, 940 - e);
}

// The double nearest center + rest + t for every |t| <= radius, if there is
// one: center is the candidate, rest the exact remainder of the sum that
// rounded to it, all in the scaled variable; the result is in x = 2^e y.
// Where that double is normal, the gaps between doubles scale with it;
// below the normal range they are 2^-1074 wide throughout, and beyond it
// lies the infinity of the sign. A zero takes the sign of the root.
bool Nearest_Within(double center, double rest, double radius, int e, double* result)
{
    if (!(std::fabs(center) >= 0x1p-900 && std::fabs(center) <= 0x1p900)) return false;
    const double x = Times_Power_Of_Two(center, e);
    if (std::isinf(x)) {
        if (!Beyond_Range(center, rest, radius, e)) return false;
        *result = x;
        return true;
    }
    double below, above, offset = rest;
    if (std::fabs(x) > std::numeric_limits<double>::min()) {
        Half_Gaps(center, &below, &above);
    } else {
        // x scaled back is exact, and center lies within a factor two of
        // it (or x is zero): their difference is exact (Sterbenz).
        below = above = Times_Power_Of_Two(1.0, -1075 - e);
        offset = (center - Times_Power_Of_Two(x, -e)) + rest;
    }
    const double slack = 1 - 8 * u;
    if (!(radius < (above - offset) * slack && radius < (below + offset) * slack)) return false;
    if (x == 0) {
        if (!(std::fabs(center + rest) > radius * (1 + 8 * u))) return false;
        *result = center + rest < 0 ? -0.0 : 0.0;
        return true;
    }
    *result = x;
    return true;
}

// Whether an enclosure of this radius about center pins the root down to a
// few thousand doubles: as close as floating point can come where it
// cannot tell the nearest.
bool Pinned(double center, double radius)
{
    if (!(std::fabs(center) >= 0x1p-900 && std::fabs(center) <= 0x1p900)) return false;
    double below, above;
    Half_Gaps(center, &below, &above);
    return radius < 0x1p12 * std::fmin(below, above);
}

// The Krawczyk-type enclosure: given |p(z0) - value| <= bound,
// |p'(z0) - D| <= slope_bound, |p''(z0)| <= curvature and the leading
// coefficient's magnitude a, the one root within rho of z0 lies within
// radius of z0 - value/D (rounded, with |step| <= step_above). |value| and
// |D| are passed as bounds from above and below. radius < 0 where the
// argument does not hold.
struct Enclosure {
    double rho, radius;
};

Enclosure Enclose(double value_above, double bound, double slope_below, double slope_bound, double curvature,
                  double a, double step_above)
{
    const double d = slope_below - slope_bound;
    if (!(d > 0)) return {0, -1};
    const double up = 1 + 8 * u;
    const double rho = 2 * (value_above + bound) / d * up;
    const double q = (slope_bound + curvature * rho + 3 * a * rho * rho) / d * up;
    if (!(q <= 0.25) || !std::isfinite(rho)) return {0, -1};
    return {rho, (q * rho + bound / d + 8 * u * step_above) * up + underflow_allowance};
}

// The sign of 3a x + b at x = y 2^e, from the entered a and b, each term as
// a significand and a power of two: 0 where it cannot be told.
int Side_Of_Inflection(const Cubic& entered, double y, int e)
{
    const int ea = Binary_Exponent(entered.a), ey = Binary_Exponent(y);
    // 3 |a x| in [3, 12) * 2^ax, rounded twice.
    const double ax = 3 * Times_Power_Of_Two(entered.a, -ea) * Times_Power_Of_Two(y, -ey);
    const int e_ax = ea + ey + e;
    const int sign_ax = ax > 0 ? 1 : -1;
    if (entered.b == 0) return sign_ax;
    const int eb = Binary_Exponent(entered.b);
    const double b = Times_Power_Of_Two(entered.b, -eb);  // in [1, 2)
    if (e_ax - eb > 4) return sign_ax;
    if (eb - e_ax > 4) return b > 0 ? 1 : -1;
    const double shifted = Times_Power_Of_Two(ax, e_ax - eb);
    const double sum = shifted + b;
    if (!(std::fabs(sum) > 4 * u * (std::fabs(shifted) + std::fabs(b)))) return 0;
    return sum > 0 ? 1 : -1;
}

// With three real roots a*p' < 0 only between the critical points, around
// the middle root, and the outer two lie either side of the inflection
// point -b/(3a), which the enclosure cannot contain, p' keeping the sign of
// slope over it. -1 where the side cannot be told.
int Index_Of_Root(const Scaled_Cubic& s, double y, double slope)
{
    if ((slope < 0) != (s.sign_a < 0)) return 1;
    // In the scaled cubic where its a and b tell; from the entered ones
    // where they may have underflowed.
    const Cubic& p = s.p;
    const double inflection = 3 * p.a * y + p.b;
    const double bound = 4 * u * (3 * std::fabs(p.a) * std::fabs(y) + std::fabs(p.b)) + s.lost + underflow_allowance;
    const int side = std::fabs(inflection) > bound ? (inflection > 0 ? 1 : -1) : Side_Of_Inflection(s.entered, y, s.e);
    if (side == 0) return -1;
    return (side < 0) == (s.sign_a < 0) ? 2 : 0;
}

bool Usable(double y)
{
    return std::fabs(y) >= 0x1p-900 && std::fabs(y) <= 4;
}

}  // namespace

Scaled_Cubic Scaled_Around(const Cubic& entered, int e)
{
    return With_Scaling(entered, Scaled(entered, e), e);
}

Scaled_Cubic With_Scaling(const Cubic& entered, const Cubic& scaled, int e)
{
    return {scaled, e, entered.a > 0 ? 1 : -1, Lost_To_Underflow(scaled), {0, 0, 0, 0}, entered};
}

namespace {

// The real root near y by the enclosure and a few Newton steps, rounded by
// round(center, rest, radius, e, &value) once the enclosure holds.
template <class Round>
Proven_Real_Root Prove_Root(const Scaled_Cubic& s, int discriminant_sign, double y, Round round)
{
    const Cubic& p = s.p;
    Proven_Real_Root result{false, Times_Power_Of_Two(y, s.e), 0};
    const double a = std::fabs(p.a) + s.lost;
    for (int i = 0; i < steps && Usable(y); ++i) {
        const double ay = std::fabs(y);
        const Evaluation value = Compensated_Value(s, y);
        const double slope = (3 * p.a * y + 2 * p.b) * y + p.c;
        // Rounding, and the low parts of double-double coefficients left out.
        const double slope_bound = 10 * u * ((3 * std::fabs(p.a) * ay + 2 * std::fabs(p.b)) * ay + std::fabs(p.c)) +
                                   s.lost + underflow_allowance;
        const double curvature = (6 * std::fabs(p.a) * ay + 2 * std::fabs(p.b)) * (1 + 8 * u) + s.lost;
        const double step = -value.value / slope;
        if (!std::isfinite(step)) return result;
        double rest;
        const double center = Two_Sum(y, step, &rest);
        result.value = Times_Power_Of_Two(center, s.e);
        const Enclosure enclosure =
            Enclose(std::fabs(value.value), value.bound, std::fabs(slope), slope_bound, curvature, a, std::fabs(step));
        if (enclosure.radius >= 0) {
            result.index = discriminant_sign < 0 ? 0 : Index_Of_Root(s, y, slope);
            if (round(center, rest, enclosure.radius, s.e, &result.value)) {
                result.proven = discriminant_sign == 0 || result.index >= 0;
                result.enclosed = true;
                return result;
            }
            result.enclosed = Pinned(center, enclosure.radius);
            // Converged: further steps stay within the enclosure's noise.
            if (std::fabs(step) <= 4 * enclosure.radius) return result;
        }
        if (center == y) return result;
        y = center;
    }
    return result;
}

// The double nearest the square root of every center + rest + t, |t| <= radius,
// if there is one, all scaled by 2^-e: sqrt(c) + (c - sqrt(c)^2 + rest) / (2 sqrt(c))
// in double-double (the square exact by Dekker's product, the difference by
// Sterbenz), within t^2/sqrt(c) and a few roundings of it, and the radius
// halved over sqrt(c - radius).
bool Nearest_Square_Root_Within(double center, double rest, double radius, int e, double* result)
{
    if (e % 2 != 0) {
        center *= 2;
        rest *= 2;
        radius *= 2;
        --e;
    }
    if (!(center > 0 && radius < center / 4)) return false;
    const double root = std::sqrt(center);
    const Double_Double square = Exact_Product(root, root);
    const double correction = (((center - square.hi) - square.lo) + rest) / (2 * root);
    double root_rest;
    const double root_center = Two_Sum(root, correction, &root_rest);
    const double root_radius = radius / (2 * std::sqrt(center - radius)) * (1 + 8 * u) +
                               (correction * correction / root + 4 * u * std::fabs(correction)) * 2 +
                               underflow_allowance;
    return Nearest_Within(root_center, root_rest, root_radius, e / 2, result);
}

}  // namespace

Proven_Real_Root Prove_Real_Root(const Scaled_Cubic& s, int discriminant_sign, double y)
{
    return Prove_Root(s, discriminant_sign, y, Nearest_Within);
}

Proven_Real_Root Prove_Square_Root_Of_Root(const Scaled_Cubic& s, double y)
{
    return Prove_Root(s, -1, y, Nearest_Square_Root_Within);
}

Proven_Pair Prove_Pair(const Scaled_Cubic& s, double x, double y)
{
    const Cubic& p = s.p;
    Proven_Pair result{false, false, Times_Power_Of_Two(x, s.e), Times_Power_Of_Two(y, s.e)};
    const double a = std::fabs(p.a) + s.lost;
    for (int i = 0; i < steps && y > 0 && Usable(std::fmax(std::fabs(x), y)); ++i) {
        const double modulus = std::fabs(x) + std::fabs(y);
        const Complex_Evaluation evaluation = Compensated_Value(s, x, y);
        const Complex value = evaluation.value;
        // p'(z) = (3a z + 2b) z + c.
        const double tr = 3 * p.a * x + 2 * p.b, ti = 3 * p.a * y;
        const double sr = (tr * x - ti * y) + p.c, si = tr * y + ti * x;
        const double slope_bound = 16 * u * ((3 * std::fabs(p.a) * modulus + 2 * std::fabs(p.b)) * modulus + std::fabs(p.c)) +
                                   s.lost + underflow_allowance;
        const double curvature = (6 * std::fabs(p.a) * modulus + 2 * std::fabs(p.b)) * (1 + 8 * u) + s.lost;
        // The Newton step -p(z)/p'(z), dividing by hand: by the conjugate
        // over the squared modulus, with p'(z) scaled near 1 first, since
        // where the root is far smaller than the scaling's unit the products
        // of p(z) and p'(z) would underflow.
        const double slope_size = std::fmax(std::fabs(sr), std::fabs(si));
        if (!(slope_size > 0 && std::isfinite(slope_size))) return result;
        const int k = Binary_Exponent(slope_size);
        const double dr = Times_Power_Of_Two(sr, -k), di = Times_Power_Of_Two(si, -k);
        const double slope_squared = dr * dr + di * di;
        const double step_re = Times_Power_Of_Two(-(value.re * dr + value.im * di) / slope_squared, -k);
        const double step_im = Times_Power_Of_Two(-(value.im * dr - value.re * di) / slope_squared, -k);
        if (!(std::isfinite(step_re) && std::isfinite(step_im))) return result;
        double rest_re, rest_im;
        const double center_re = Two_Sum(x, step_re, &rest_re), center_im = Two_Sum(y, step_im, &rest_im);
        // A part once proven keeps its value; the other one's estimate
        // follows the steps.
        if (!result.real_proven) result.real = Times_Power_Of_Two(center_re, s.e);
        if (!result.imag_proven) result.imag = Times_Power_Of_Two(center_im, s.e);
        const Enclosure enclosure = Enclose(std::fabs(value.re) + std::fabs(value.im), evaluation.bound,
                                            Times_Power_Of_Two(std::sqrt(slope_squared) * (1 - 8 * u), k),
                                            slope_bound, curvature, a,
                                            std::fabs(step_re) + std::fabs(step_im));
        // The disc must lie above the real axis: its root is then the upper
        // one of the pair.
        if (enclosure.radius >= 0 && y > enclosure.rho) {
            result.enclosed = Pinned(center_im, enclosure.radius);
            if (!result.real_proven) {
                result.real_proven = Nearest_Within(center_re, rest_re, enclosure.radius, s.e, &result.real);
            }
            if (!result.imag_proven) {
                result.imag_proven = Nearest_Within(center_im, rest_im, enclosure.radius, s.e, &result.imag);
            }
            if (result.real_proven && result.imag_proven) return result;
            if (std::fabs(step_re) + std::fabs(step_im) <= 4 * enclosure.radius) return result;
        }
        if (center_re == x && center_im == y) return result;
        x = center_re;
        y = center_im;
    }
    return result;
}

namespace {


}  // namespace

// x * y as a double-double significand in [1, 2) and a power of two: exact,
// whatever the exponents, from the factors' significands.
struct Exact_Scaled_Product {
    Double_Double significand;
    int exponent;
};

Exact_Scaled_Product Scaled_Product(double x, double y)
{
    const int ex = Binary_Exponent(x), ey = Binary_Exponent(y);
    Double_Double p = Exact_Product(Times_Power_Of_Two(x, -ex), Times_Power_Of_Two(y, -ey));
    int e = ex + ey;
    // Twice at most: a product just below 4 may round up to it.
    while (std::fabs(p.hi) >= 2) {
        p = {p.hi / 2, p.lo / 2};
        ++e;
    }
    return {p, e};
}

bool Pair_Real_Part_Is_Zero(const Cubic& p)
{
    if ((p.a == 0 || p.d == 0) || (p.b == 0 || p.c == 0)) return (p.a == 0 || p.d == 0) && (p.b == 0 || p.c == 0);
    const Exact_Scaled_Product ad = Scaled_Product(p.a, p.d), bc = Scaled_Product(p.b, p.c);
    return ad.exponent == bc.exponent && ad.significand.hi == bc.significand.hi &&
           ad.significand.lo == bc.significand.lo;
}

namespace {

Wide_Term Term_Of(double x, double y, int power)
{
    if (x == 0 || y == 0) return {{0, 0}, 0, 0};
    const Exact_Scaled_Product product = Scaled_Product(x, y);
    return {product.significand, product.exponent + power, 0};
}

// The terms of 4a^2, 4ab, b^2 + ac and (bc - ad)/2, exact.
Wide_Cubic Real_Part_Terms_Of(const Cubic& p)
{
    const Wide_Term none{{0, 0}, 0, 0};
    return {{{Term_Of(p.a, p.a, 2), none},
             {Term_Of(p.a, p.b, 2), none},
             {Term_Of(p.b, p.b, 0), Term_Of(p.a, p.c, 0)},
             {Term_Of(p.b, p.c, -1), Term_Of(-p.a, p.d, -1)}}};
}

// A coefficient's value to a few units in the last place, as a double
// times 2^*exponent: where u is far below the pair's modulus, -(bc - ad)/2
// over b^2 + ac estimates it, in or out of the double range.
double Rough_Coefficient(const Wide_Term terms[2], int* exponent)
{
    int top = std::numeric_limits<int>::min();
    for (int t = 0; t < 2; ++t) {
        if (terms[t].s.hi != 0) top = std::max(top, terms[t].e);
    }
    *exponent = top;
    double sum = 0;
    for (int t = 0; t < 2; ++t) {
        if (terms[t].s.hi != 0) sum += Times_Power_Of_Two(terms[t].s.hi, terms[t].e - top);
    }
    return sum;
}

}  // namespace

// The cubic 4a^2 m^3 + 4ab m^2 + (b^2 + ac) m + (bc - ad)/2 from the entered
// coefficients, each term exact as a double-double significand and a power
// of two, so that no coefficient's range limits it; scaled about the
// estimate, then proven as any real root.
Proven_Real_Root Prove_Pair_Real_Part(const Cubic& entered, double real)
{
    const Wide_Cubic terms = Real_Part_Terms_Of(entered);
    Proven_Real_Root result{false, real, 0};
    struct Estimate {
        double y;
        int j;
    } estimates[2];
    int n = 0;
    if (real != 0 && std::isfinite(real)) {
        const int j = Binary_Exponent(real);
        estimates[n++] = {Times_Power_Of_Two(real, -j), j};
    }
    int e0, e1;
    const double q0 = Rough_Coefficient(terms.term[3], &e0), q1 = Rough_Coefficient(terms.term[2], &e1);
    if (q0 != 0 && q1 != 0) {
        const double ratio = -q0 / q1;
        const int j = Binary_Exponent(ratio);
        estimates[n++] = {Times_Power_Of_Two(ratio, -j), j + e0 - e1};
    }
    for (int i = 0; i < n; ++i) {
        const Proven_Real_Root r = Prove_Real_Root(Scaled_Wide_Cubic(terms, estimates[i].j, entered), -1, estimates[i].y);
        if (r.proven) return r;
        result.value = r.value;
    }
    return result;
}

// Normalized so that the largest term's exponent is 0 at m = 2^j: each term
// scaled exactly unless it falls below the normal range (then off by 2^-1074
// in each part, or dropped far below it), the sums within 3u^2 of their
// terms, each term's own error scaled with it. lost bounds all of it for
// |n| <= 4, the coefficient of n^k weighing 4^k.
Scaled_Cubic Scaled_Wide_Cubic(const Wide_Cubic& c, int j, const Cubic& entered)
{
    constexpr double u2 = u * u;
    int top = std::numeric_limits<int>::min();
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 2; ++i) {
            const Wide_Term& x = c.term[k][i];
            if (x.s.hi != 0) top = std::max(top, Binary_Exponent(x.s.hi) + x.e + (3 - k) * j);
        }
    }
    Scaled_Cubic q{{0, 0, 0, 0}, j, 1, 0, {0, 0, 0, 0}, entered};
    double* high[4] = {&q.p.a, &q.p.b, &q.p.c, &q.p.d};
    double* low[4] = {&q.low.a, &q.low.b, &q.low.c, &q.low.d};
    for (int k = 0; k < 4; ++k) {
        Double_Double sum{0, 0};
        double error = 0, magnitude = 0;
        for (int i = 0; i < 2; ++i) {
            const Wide_Term& x = c.term[k][i];
            if (x.s.hi == 0) continue;
            const int shift = x.e + (3 - k) * j - top;
            if (shift < -1100) {
                error += Times_Power_Of_Two(4 * std::fabs(x.s.hi) + x.error, std::max(shift, -1074));
                continue;
            }
            const Double_Double scaled = Times_Power_Of_Two(x.s, shift);
            if (std::fabs(scaled.hi) < 0x1p-1000) error += 0x1p-1073;
            error += Times_Power_Of_Two(x.error, shift) + 0x1p-1074;
            sum = Sum(sum, scaled);
            magnitude += std::fabs(scaled.hi);
        }
        error += 3 * u2 * magnitude;
        *high[k] = sum.hi;
        *low[k] = sum.lo;
        q.lost += 2 * error * (k == 0 ? 64 : k == 1 ? 16 : k == 2 ? 4 : 1);
    }
    return q;
}
