// The quadratic left when a real root is divided out of a cubic, and the
// refinement of its roots against the cubic.
#include "estimate/Deflation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arith/CompensatedHorner.h"
#include "arith/DoubleBits.h"
#include "estimate/RealRootSearch.h"

namespace {

// |w| < |z|, by the squared moduli of both scaled by one power of two, so
// that the squares neither overflow nor underflow.
bool Smaller_Modulus(Complex w, Complex z)
{
    const double largest = std::max(std::max(std::fabs(w.re), std::fabs(w.im)), std::max(std::fabs(z.re), std::fabs(z.im)));
    if (!(largest > 0 && largest <= std::numeric_limits<double>::max())) return false;
    const int e = -Binary_Exponent(largest);
    const double wr = Times_Power_Of_Two(w.re, e), wi = Times_Power_Of_Two(w.im, e);
    const double zr = Times_Power_Of_Two(z.re, e), zi = Times_Power_Of_Two(z.im, e);
    return wr * wr + wi * wi < zr * zr + zi * zi;
}

// v / d as v times the conjugate of d over |d|^2 (Smith's scaling by a
// power of two instead of a ratio, so that it adds no rounding); false
// where d is zero or not finite.
bool Quotient(Complex v, Complex d, Complex* q)
{
    const double largest = std::max(std::fabs(d.re), std::fabs(d.im));
    if (!(largest > 0 && largest <= std::numeric_limits<double>::max())) return false;
    const int e = -Binary_Exponent(largest);
    const double dr = Times_Power_Of_Two(d.re, e), di = Times_Power_Of_Two(d.im, e);
    const double modulus2 = dr * dr + di * di;
    q->re = Times_Power_Of_Two((v.re * dr + v.im * di) / modulus2, e);
    q->im = Times_Power_Of_Two((v.im * dr - v.re * di) / modulus2, e);
    return true;
}

bool Same(Complex w, Complex z)
{
    return w.re == z.re && w.im == z.im;
}

// Newton's steps at a complex root with the compensated residual. The
// pair's imaginary part, a double of its own, then comes out to its last
// digits even where the pair lies close to the real axis, where the
// quadratic's formula leaves it accurate only relative to the root's modulus.
Complex Refine(const Cubic& p, Complex z)
{
    Complex previous{std::numeric_limits<double>::quiet_NaN(), 0};
    for (int i = 0; i < 8; ++i) {
        const Complex value = Evaluate(p, z).value;
        if (value.re == 0 && value.im == 0) return z;
        // p'(z) = (3a z + 2b) z + c
        const double tr = (3 * p.a) * z.re + 2 * p.b, ti = (3 * p.a) * z.im;
        const Complex slope{(tr * z.re - ti * z.im) + p.c, tr * z.im + ti * z.re};
        Complex step;
        if (!Quotient(value, slope, &step)) return z;
        const Complex next{z.re - step.re, z.im - step.im};
        if (!std::isfinite(next.re) || !std::isfinite(next.im) || Same(next, z)) return z;
        if (Same(next, previous)) return Smaller_Modulus(Evaluate(p, next).value, value) ? next : z;
        previous = z;
        z = next;
    }
    return z;
}

}  // namespace

// Synthetic division from the leading coefficient, qB = a*r + b, cancels
// when r is much larger than the other roots; Kahan's choice divides from
// the constant term instead when its terms are the smaller ones (107.26,
// 1.544e8, 9476.9, -9.05e-4 would otherwise lose its two small real roots
// to a spurious complex pair).
Quadratic Deflate(const Cubic& p, double r)
{
    if (r != 0 && std::fabs(p.a) * r * r > std::fabs(p.d / r)) {
        const double c = -p.d / r;
        return {p.a, (c - p.c) / r, c};
    }
    const double b = p.a * r + p.b;
    return {p.a, b, b * r + p.c};
}

// The quadratic's roots carry the rounding errors of the deflation; Newton's
// steps against the cubic remove them. Kept only where they stayed near the
// start, so that two printed roots never become one.
double Refine_Deflated_Root(const Cubic& p, double x, double first, double other)
{
    const double refined = Refine(p, x);
    const double reach = std::min(std::fabs(x - first), std::fabs(x - other)) / 2;
    return std::fabs(refined - x) < reach ? refined : x;
}

Complex Refine_Deflated_Pair(const Cubic& p, Complex z, double first)
{
    const Complex refined = Refine(p, z);
    // Kept where |refined - z| < min(|z - first|, 2 Im z) / 2.
    const Complex moved{refined.re - z.re, refined.im - z.im};
    const bool near_start =
        Smaller_Modulus({2 * moved.re, 2 * moved.im}, {z.re - first, z.im}) && Smaller_Modulus(moved, {z.im, 0});
    return near_start && refined.im > 0 ? refined : z;
}

double Spread_At(const Cubic& p, double u)
{
    const double spread = std::sqrt(std::fabs(2 * Evaluate(p, u).value / (6 * p.a * u + 2 * p.b)));
    return spread > 0 && std::isfinite(spread) ? spread : std::fabs(u) * 0x1p-26;
}

// Newton's steps on p' = 3a y^2 + 2b y + c: an error of the critical point
// changes p there by its square only, as p' vanishes at it.
double Critical_Point(const Cubic& p, double x)
{
    for (int i = 0; i < 3; ++i) {
        const double step = ((3 * p.a * x + 2 * p.b) * x + p.c) / (6 * p.a * x + 2 * p.b);
        if (!std::isfinite(step)) break;
        x -= step;
    }
    return x;
}

// From outside two close roots, Newton's steps only halve the distance, and
// the deflated quadratic's roots are no closer than the deflation's error;
// u -+ v about the critical point u are as close as the parabola through
// p(u) is to p, within v^2 of the roots relative to p''/p'''.
bool Close_Real_Roots(const Cubic& p, double u, double* low, double* high)
{
    const double value = Evaluate(p, u).value, curvature = 6 * p.a * u + 2 * p.b;
    if (!(value != 0 && curvature != 0 && (value < 0) != (curvature < 0))) return false;
    const double v = std::sqrt(-2 * value / curvature);
    if (!(v > 0 && std::isfinite(v))) return false;
    *low = u - v;
    *high = u + v;
    return true;
}
