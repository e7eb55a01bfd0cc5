// Rounding proofs for roots of a cubic: compensated Horner evaluation
// (Graillat, Langlois and Louvet; for complex points Graillat and
// Menissier-Morain) gives p(z) with a bound on its error, and a Krawczyk-type
// argument turns it into an enclosure of the root: for any D, the map
// g(z) = z - p(z)/D sends the disc |z - z0| <= rho into itself and contracts
// it by q when |p(z0)/D| <= rho/2 and |p'(z) - D| <= q|D| on the disc, q <= 1/2;
// its one fixed point, the one root in the disc, then lies within q*rho of
// z0 - p(z0)/D. All of it in the cubic scaled by powers of two to the root's
// size, where nothing overflows.
#include "RootProofs.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "ErrorFree.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

// Errors that underflow can add beyond the relative bounds: a few hundred
// subnormal units, with room to spare.
constexpr double underflow_allowance = 0x1p-1058;

// p(x) = 2^t * (a y^3 + b y^2 + c y + d), y = x / 2^e, t chosen so that the
// largest coefficient has magnitude in [1, 2). Coefficients scaled below
// the normal range may be inexact: lost bounds what that changes in p for
// |y| <= 4.
struct Local_Cubic {
    double a, b, c, d;
    int e;
    double lost;
};

Local_Cubic Scaled_Around(double a, double b, double c, double d, int e)
{
    const double coefficients[] = {a, b, c, d};
    int t = std::numeric_limits<int>::min();
    for (int k = 0; k < 4; ++k) {
        if (coefficients[k] != 0) {
            const int term = Exponent_Of(coefficients[k]) + (3 - k) * e;
            if (term > t) t = term;
        }
    }
    Local_Cubic p{Times_Power_Of_Two(a, 3 * e - t), Times_Power_Of_Two(b, 2 * e - t), Times_Power_Of_Two(c, e - t),
                  Times_Power_Of_Two(d, -t), e, 0};
    for (const double v : {p.a, p.b, p.c, p.d}) {
        if (std::fabs(v) < std::numeric_limits<double>::min()) p.lost += 0x1p-1068;
    }
    return p;
}

struct Bounded {
    double value, bound;
};

// p(y) and a bound on its error: u|p(y)| + gamma(2n)^2 * sum |coef| |y|^k
// for n = 3 (Graillat, Langlois and Louvet, 2005), here as
// 2u|value| + 64u^2 * sum |coef| |y|^k.
Bounded Compensated_Value(const Local_Cubic& p, double y)
{
    double s = p.a, correction = 0, magnitude = std::fabs(p.a);
    for (const double coefficient : {p.b, p.c, p.d}) {
        double product_error, sum_error;
        const double product = Exact_Product(s, y, &product_error);
        s = Exact_Sum(product, coefficient, &sum_error);
        correction = correction * y + (product_error + sum_error);
        magnitude = magnitude * std::fabs(y) + std::fabs(coefficient);
    }
    const double value = s + correction;
    return {value, (2 * u * std::fabs(value) + 64 * u * u * magnitude) * (1 + 8 * u) + p.lost + underflow_allowance};
}

// p(x + iy) by the same scheme on the real and imaginary parts (Graillat and
// Menissier-Morain, 2012): every product and sum keeps its rounding error,
// and the errors run through Horner's rule of their own. Their bound is
// u|p(z)| + sqrt(2) gamma(2) gamma(4n) * sum |coef| |z|^k, about 34u^2 for
// n = 3; here 256u^2, on |value| taken as |re| + |im|.
struct Bounded_Complex {
    double re, im, bound;
};

Bounded_Complex Compensated_Value(const Local_Cubic& p, double x, double y)
{
    double sr = p.a, si = 0, cr = 0, ci = 0;
    const double modulus = std::fabs(x) + std::fabs(y);
    double magnitude = std::fabs(p.a);
    for (const double coefficient : {p.b, p.c, p.d}) {
        // (sr + i si)(x + i y) + coefficient, each product and sum with its error.
        double e_xr, e_yi, e_yr, e_xi, e1, e2, e3;
        const double xr = Exact_Product(sr, x, &e_xr), yi = Exact_Product(si, y, &e_yi);
        const double yr = Exact_Product(sr, y, &e_yr), xi = Exact_Product(si, x, &e_xi);
        const double real = Exact_Sum(Exact_Sum(xr, -yi, &e1), coefficient, &e2);
        const double imag = Exact_Sum(yr, xi, &e3);
        const double real_error = ((e_xr - e_yi) + e1) + e2;
        const double imag_error = (e_yr + e_xi) + e3;
        const double next_cr = (cr * x - ci * y) + real_error;
        ci = (cr * y + ci * x) + imag_error;
        cr = next_cr;
        sr = real;
        si = imag;
        magnitude = magnitude * modulus + std::fabs(coefficient);
    }
    const double re = sr + cr, im = si + ci;
    const double bound = (2 * u * (std::fabs(re) + std::fabs(im)) + 256 * u * u * magnitude) * (1 + 8 * u) + p.lost +
                         underflow_allowance;
    return {re, im, bound};
}

// Half the gaps from y to its neighbouring doubles, below and above; y is
// normal.
void Half_Gaps(double y, double* below, double* above)
{
    const int e = Exponent_Of(y);
    const double half_gap = Power_Of_Two(e - 53);
    const bool power_of_two = std::fabs(y) == Power_Of_Two(e);
    // Toward zero from a power of two, the doubles are twice as dense.
    const double toward_zero = power_of_two ? half_gap / 2 : half_gap;
    *below = y > 0 ? toward_zero : half_gap;
    *above = y > 0 ? half_gap : toward_zero;
}

// The double nearest center + error_free_rest + t for every |t| <= radius,
// if there is one: center is the candidate, rest the exact remainder of the
// sum that rounded to it. In the scaled variable; the result is scaled back
// by 2^e, which must leave it normal and finite, where the gaps between
// doubles scale with it.
bool Nearest_Within(double center, double rest, double radius, int e, double* result)
{
    if (!(std::fabs(center) >= 0x1p-900 && std::fabs(center) <= 0x1p900)) return false;
    double below, above;
    Half_Gaps(center, &below, &above);
    const double slack = 1 - 8 * u;
    if (!(radius < (above - rest) * slack && radius < (below + rest) * slack)) return false;
    const double x = Times_Power_Of_Two(center, e);
    if (!(std::fabs(x) > std::numeric_limits<double>::min() && std::fabs(x) <= std::numeric_limits<double>::max()))
        return false;
    *result = x;
    return true;
}

// The Krawczyk-type enclosure: given |p(z0) - value| <= bound, |p'(z0) - D|
// <= slope_bound, |p''(z0)| <= curvature and |a| (the third derivative's
// sixth), the one root within rho of z0 lies within the returned radius of
// z0 - value/D; a negative radius where the argument does not hold.
// |value| and |D| are passed as bounds from above and below.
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
    const double q = (slope_bound + curvature * rho + 3 * std::fabs(a) * rho * rho) / d * up;
    if (!(q <= 0.25) || !std::isfinite(rho)) return {0, -1};
    return {rho, (q * rho + bound / d + 8 * u * step_above) * up};
}

}  // namespace

Proven_Real_Root Prove_Real_Root(double a, double b, double c, double d, int discriminant_sign, double estimate)
{
    Proven_Real_Root result{false, estimate, 0};
    if (!(std::fabs(estimate) >= std::numeric_limits<double>::min() && std::isfinite(estimate))) return result;
    const Local_Cubic p = Scaled_Around(a, b, c, d, Exponent_Of(estimate));
    const double y = Times_Power_Of_Two(estimate, -p.e);
    const double ay = std::fabs(y);
    const Bounded value = Compensated_Value(p, y);
    const double slope = (3 * p.a * y + 2 * p.b) * y + p.c;
    const double slope_bound =
        8 * u * ((3 * std::fabs(p.a) * ay + 2 * std::fabs(p.b)) * ay + std::fabs(p.c)) + p.lost + underflow_allowance;
    const double curvature = (6 * std::fabs(p.a) * ay + 2 * std::fabs(p.b)) * (1 + 8 * u) + p.lost;
    const double step = -value.value / slope;
    const Enclosure enclosure = Enclose(std::fabs(value.value), value.bound, std::fabs(slope), slope_bound, curvature,
                                        std::fabs(p.a) + p.lost, std::fabs(step));
    if (enclosure.radius < 0) return result;
    double rest;
    const double center = Exact_Sum(y, step, &rest);
    result.value = Times_Power_Of_Two(center, p.e);
    // Which root: p' keeps the sign of slope over the enclosure; with three
    // real roots a*p' < 0 only between the critical points, around the
    // middle root, and the outer two lie either side of the inflection
    // point -b/(3a). The sign of a is that of the entered one: the scaled
    // one may have underflowed to zero.
    if (discriminant_sign > 0) {
        if ((slope < 0) == (a < 0)) {
            const double inflection = 3 * p.a * y + p.b;
            const double bound = 4 * u * (3 * std::fabs(p.a) * ay + std::fabs(p.b)) + p.lost + underflow_allowance;
            if (!(std::fabs(inflection) > bound)) return result;
            result.index = (inflection < 0) == (a < 0) ? 2 : 0;
        } else {
            result.index = 1;
        }
    }
    result.proven = Nearest_Within(center, rest, enclosure.radius, p.e, &result.value);
    return result;
}

Proven_Pair Prove_Pair(double a, double b, double c, double d, double real, double imag)
{
    Proven_Pair result{false, real, imag};
    const double size = std::fmax(std::fabs(real), imag);
    if (!(imag > 0 && size >= std::numeric_limits<double>::min() && std::isfinite(size))) return result;
    const Local_Cubic p = Scaled_Around(a, b, c, d, Exponent_Of(size));
    const double x = Times_Power_Of_Two(real, -p.e), y = Times_Power_Of_Two(imag, -p.e);
    const double modulus = (std::fabs(x) + std::fabs(y));
    const Bounded_Complex value = Compensated_Value(p, x, y);
    // p'(z) = (3a z + 2b) z + c.
    const double tr = 3 * p.a * x + 2 * p.b, ti = 3 * p.a * y;
    const double sr = (tr * x - ti * y) + p.c, si = tr * y + ti * x;
    const double slope_bound = 16 * u * ((3 * std::fabs(p.a) * modulus + 2 * std::fabs(p.b)) * modulus + std::fabs(p.c)) +
                               p.lost + underflow_allowance;
    const double curvature = (6 * std::fabs(p.a) * modulus + 2 * std::fabs(p.b)) * (1 + 8 * u) + p.lost;
    const double slope_squared = sr * sr + si * si;
    const double slope_below = std::sqrt(slope_squared) * (1 - 8 * u);
    // The Newton step -p(z)/p'(z), dividing by hand: by the conjugate over
    // the squared modulus.
    const double step_re = -(value.re * sr + value.im * si) / slope_squared;
    const double step_im = -(value.im * sr - value.re * si) / slope_squared;
    const Enclosure enclosure = Enclose(std::fabs(value.re) + std::fabs(value.im), value.bound, slope_below,
                                        slope_bound, curvature, std::fabs(p.a) + p.lost,
                                        std::fabs(step_re) + std::fabs(step_im));
    if (enclosure.radius < 0) return result;
    double rest_re, rest_im;
    const double center_re = Exact_Sum(x, step_re, &rest_re), center_im = Exact_Sum(y, step_im, &rest_im);
    result.real = Times_Power_Of_Two(center_re, p.e);
    result.imag = Times_Power_Of_Two(center_im, p.e);
    // The disc lies above the real axis: its root is the upper one of the pair.
    if (!(y > enclosure.rho)) return result;
    result.proven = Nearest_Within(center_re, rest_re, enclosure.radius, p.e, &result.real) &&
                    Nearest_Within(center_im, rest_im, enclosure.radius, p.e, &result.imag);
    return result;
}
