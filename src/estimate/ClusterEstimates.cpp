// Three clustered roots about the inflection point, in double-double.
#include "estimate/ClusterEstimates.h"

#include <algorithm>
#include <cmath>

#include "arith/DoubleDouble.h"

namespace {

Double_Double Times(const Double_Double& x, const Double_Double& y)
{
    const Double_Double p = Exact_Product(x.hi, y.hi);
    return Normalized(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

Double_Double Plus(const Double_Double& x, double y)
{
    return Sum(x, Double_Double{y, 0});
}

// n / d for double-doubles, with one correction.
Double_Double Quotient(const Double_Double& n, const Double_Double& d)
{
    const double h = n.hi / d.hi;
    const Double_Double r = Sum(n, Times(Double_Double{-h, 0}, d));
    return Normalized(h, r.hi / d.hi);
}

bool Within_Range(double x)
{
    const double m = std::fabs(x);
    return m == 0 || (m >= 0x1p-500 && m <= 0x1p500);
}

}  // namespace

bool Cluster_Estimates(const Cubic& p, double roots[3])
{
    if (!(p.a != 0 && Within_Range(p.a) && Within_Range(p.b) && Within_Range(p.c) && Within_Range(p.d))) return false;
    // x0 = -b/3a; 3a exactly as a double-double.
    const Double_Double three_a = Exact_Product(3.0, p.a);
    const Double_Double x0 = Quotient(Double_Double{-p.b, 0}, three_a);
    // p(x0 + t) = a t^3 + s t^2 + q t + r: s = 3a x0 + b, q = p'(x0),
    // r = p(x0), each by Horner's scheme in double-double.
    const double s = Plus(Times(three_a, x0), p.b).hi;
    const double q = Plus(Times(Plus(Times(three_a, x0), 2 * p.b), x0), p.c).hi;
    const double r = Plus(Times(Plus(Times(Plus(Times(Double_Double{p.a, 0}, x0), p.b), x0), p.c), x0), p.d).hi;
    // The depressed cubic t^3 + P t + Q about t = -s/3a, by Viete's
    // trigonometric form.
    const double shift = -s / (3 * p.a);
    const double P = q / p.a - s * s / (3 * p.a * p.a);
    const double Q = (2 * s * s * s / (27 * p.a * p.a) - s * q / (3 * p.a) + r) / p.a;
    if (!(P < 0)) return false;
    const double m = 2 * std::sqrt(-P / 3);
    const double cosine = 3 * Q / (P * m);
    if (!(std::fabs(cosine) <= 1)) return false;
    const double theta = std::acos(cosine) / 3;
    constexpr double third_of_turn = 2.0943951023931954923;
    for (int k = 0; k < 3; ++k) {
        const double t = m * std::cos(theta - k * third_of_turn) + shift;
        roots[k] = x0.hi + (x0.lo + t);
        if (!std::isfinite(roots[k])) return false;
    }
    std::sort(roots, roots + 3);
    return true;
}
