// The quadratic left when a real root is divided out of a cubic, and the
// refinement of its roots against the cubic.
#include "Deflation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CompensatedHorner.h"
#include "RealRootSearch.h"

namespace {

// Newton's steps at a complex root with the compensated residual. The
// pair's imaginary part, a double of its own, then comes out to its last
// digits even where the pair lies close to the real axis, where the
// quadratic's formula leaves it accurate only relative to the root's modulus.
std::complex<double> Refine(const Cubic& p, std::complex<double> z)
{
    std::complex<double> previous(std::numeric_limits<double>::quiet_NaN(), 0);
    for (int i = 0; i < 8; ++i) {
        const std::complex<double> value = Evaluate(p, z);
        if (value == 0.0) return z;
        const std::complex<double> next = z - value / ((3 * p.a * z + 2 * p.b) * z + p.c);
        if (!std::isfinite(next.real()) || !std::isfinite(next.imag()) || next == z) return z;
        if (next == previous) return std::abs(Evaluate(p, next)) < std::abs(value) ? next : z;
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

std::complex<double> Refine_Deflated_Pair(const Cubic& p, std::complex<double> z, double first)
{
    const std::complex<double> refined = Refine(p, z);
    const double reach = std::min(std::abs(z - first), 2 * z.imag()) / 2;
    return std::abs(refined - z) < reach && refined.imag() > 0 ? refined : z;
}
