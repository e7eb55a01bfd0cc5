// The pair's parts from the real root by Vieta's relations, in double-double
// arithmetic, each operation carrying a bound on the distance of its result
// from the exact value of its exact operands (running error analysis,
// Higham, "Accuracy and Stability of Numerical Algorithms", 2nd ed., ch. 3).
//
// The operations and their bounds, u = 2^-53, each at least twice the
// published or derived one:
//   n / d of doubles: h = RN(n/d), the remainder n - h d exact (it is a
//     double, Handbook of Floating-Point Arithmetic, 2nd ed., 4.4; n - RN(h d)
//     exact by Sterbenz), l = RN(rem / d): |n/d - h - l| <= u |n/d - h|
//     <= u^2 |n/d|; taken as 2u^2 |h|.
//   x + y of double-doubles: Joldes, Muller and Popescu, "Tight and rigorous
//     error bounds for basic building blocks of double-word arithmetic"
//     (ACM TOMS 2017), Algorithm 6 (AccurateDWPlusDW), within
//     3u^2/(1 - 4u) |x + y|, cancellation or not; taken as 8u^2 |result|.
//   x * y of double-doubles: the same paper's Algorithm 10 (DWTimesDW1,
//     no fused multiply-add), within 5u^2 |x y|; taken as 10u^2 |x||y|.
//     A double-double times a double: x.hi y exact, RN(x.lo y) and the sum
//     rounded, 3u^2 |x y|; taken as 6u^2.
//   n / w, a double over a double-double: X = n / w.hi as above,
//     e = RN(w.lo / w.hi), and n/w = X (1 - e) + X e^2/(1 + e) with
//     |e| <= u: X.hi + RN(X.lo - RN(X.hi e)) errs by u^2 (X) + 2u^2 (the
//     last sum) + 3u^2 (the product and e's rounding) + u^2 (X.lo e and the
//     series' tail dropped), 7u^2 |X| to first order; taken as 16u^2.
// What the operands' own errors add: |x y - x' y'| <= |x'| Ey + |y'| Ex +
// Ex Ey, |n/w - n/w'| <= |n/w'| Ew / (|w'| - Ew). Each bound is rounded up
// by (1 + 16u), and where a result falls below the normal range the
// roundings there add at most a few subnormal units (underflow_allowance).
#include "rounding/VietaPair.h"

#include <cmath>
#include <limits>

#include "arith/CompensatedHorner.h"
#include "arith/DoubleBits.h"
#include "arith/DoubleDouble.h"
#include "rounding/RoundingInterval.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;
constexpr double u2 = u * u;
constexpr double up = 1 + 16 * u;

// A double-double value and a bound on its distance from the exact one.
struct Bounded {
    Double_Double x;
    double error;
};

double Magnitude(const Double_Double& x)
{
    return std::fabs(x.hi) + std::fabs(x.lo);
}

Double_Double Exact_Quotient_Parts(double n, double d)
{
    const double h = n / d;
    const Double_Double p = Exact_Product(h, d);
    const double remainder = (n - p.hi) - p.lo;
    return {h, remainder / d};
}

Bounded Quotient(double n, double d)
{
    const Double_Double q = Exact_Quotient_Parts(n, d);
    return {q, 2 * u2 * std::fabs(q.hi) * up + underflow_allowance};
}

// Joldes, Muller and Popescu's Algorithm 6.
Bounded Plus(const Bounded& x, const Bounded& y)
{
    double sl, tl;
    const double sh = Two_Sum(x.x.hi, y.x.hi, &sl);
    const double th = Two_Sum(x.x.lo, y.x.lo, &tl);
    const Double_Double v = Normalized(sh, sl + th);
    const Double_Double z = Normalized(v.hi, tl + v.lo);
    return {z, (x.error + y.error + 8 * u2 * Magnitude(z)) * up + underflow_allowance};
}

// Joldes, Muller and Popescu's Algorithm 10.
Bounded Times(const Bounded& x, const Bounded& y)
{
    const Double_Double c = Exact_Product(x.x.hi, y.x.hi);
    const double cross = x.x.hi * y.x.lo + x.x.lo * y.x.hi;
    const Double_Double z = Normalized(c.hi, c.lo + cross);
    const double mx = Magnitude(x.x), my = Magnitude(y.x);
    return {z, (mx * y.error + my * x.error + x.error * y.error + 10 * u2 * mx * my) * up + underflow_allowance};
}

// x * y for a double y: DoubleDouble.h's Product, the high part's product
// exact, within 3u^2 |x y|; taken as 6u^2 |x||y|.
Bounded Times(const Bounded& x, double y)
{
    const Double_Double z = Product(x.x, y);
    const double my = std::fabs(y);
    return {z, (my * x.error + 6 * u2 * Magnitude(x.x) * my) * up + underflow_allowance};
}

// n / w by the series in w.lo / w.hi; no bound (infinity) where w's error
// reaches half of it.
Bounded Quotient(double n, const Bounded& w)
{
    const Double_Double x = Exact_Quotient_Parts(n, w.x.hi);
    const double e = w.x.lo / w.x.hi;
    const Double_Double q = Normalized(x.hi, x.lo - x.hi * e);
    const double below = (std::fabs(w.x.hi) - std::fabs(w.x.lo)) - w.error;
    if (!(below > std::fabs(w.x.hi) / 2)) return {q, std::numeric_limits<double>::infinity()};
    const double m = Magnitude(q);
    return {q, (16 * u2 * m + m * w.error / below) * up + underflow_allowance};
}

Bounded Negated(const Bounded& x)
{
    return {{-x.x.hi, -x.x.lo}, x.error};
}

// x 2^k for k < 0, exact but where a part falls below the normal range.
Bounded Scaled(const Bounded& x, int k)
{
    return {Times_Power_Of_Two(x.x, k), Times_Power_Of_Two(x.error, k) + underflow_allowance};
}

bool Within_Range(double x)
{
    return x == 0 || (std::fabs(x) >= 0x1p-200 && std::fabs(x) <= 0x1p200);
}

// The enclosure moved into the variable x / 2^(e - k), exactly or not at all.
bool Rescaled(const Real_Root_Enclosure& r, int k, Real_Root_Enclosure* moved)
{
    if (k < -400 || k > 400) return false;
    *moved = {Times_Power_Of_Two(r.center, k), Times_Power_Of_Two(r.rest, k), Times_Power_Of_Two(r.radius, k),
              r.e - k};
    return Times_Power_Of_Two(moved->rest, -k) == r.rest && Times_Power_Of_Two(moved->radius, -k) == r.radius;
}

// v^2 = q - s^2/4 with q = |u + iv|^2 two ways: c/a + s r cancels where r is
// far larger than the pair (c/a is then near -s r), -d/(a r) never does but
// carries r's relative error, larger than its error over the pair's size
// where r is the smaller. The first as c/a + s (r - s/4), one product.
Bounded Imaginary_Part_Squared(const Cubic& p, const Bounded& r, const Bounded& s)
{
    const double y = r.x.hi;
    const bool far = std::fabs(p.a * y) * y * y > std::fabs(p.d);
    if (far) return Plus(Quotient(-p.d, Times(r, p.a)), Negated(Scaled(Times(s, s), -2)));
    return Plus(Quotient(p.c, p.a), Times(s, Plus(r, Negated(Scaled(s, -2)))));
}

}  // namespace

bool Enclose_Pair_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root, Pair_Enclosure* z)
{
    if (!(p.a != 0 && p.d != 0 && Within_Range(p.a) && Within_Range(p.b) && Within_Range(p.c) && Within_Range(p.d))) {
        return false;
    }
    if (!(root.center != 0 && Within_Range(root.center) && root.radius >= 0 &&
          root.radius < std::fabs(root.center) / 4)) {
        return false;
    }
    const Bounded r{{root.center, root.rest}, root.radius};
    const Bounded s = Plus(Quotient(p.b, p.a), r);
    const Bounded real = Scaled(Negated(s), -1);
    const Bounded imag_squared = Imaginary_Part_Squared(p, r, s);
    *z = {real.x, real.error, imag_squared.x, imag_squared.error};
    return true;
}

Proven_Pair Prove_Pair_By_Vieta(const Scaled_Cubic& s, const Real_Root_Enclosure& root)
{
    Proven_Pair z{false, false, 0, 0};
    const Cubic& low = s.low;
    if (s.lost != 0 || low.a != 0 || low.b != 0 || low.c != 0 || low.d != 0 || root.radius < 0) return z;
    Real_Root_Enclosure r;
    Pair_Enclosure pair;
    if (!(Rescaled(root, root.e - s.e, &r) && Enclose_Pair_By_Vieta(s.p, r, &pair))) return z;
    z.real_proven = Nearest_Within(pair.real.hi, pair.real.lo, pair.real_radius, s.e, &z.real);
    z.imag_proven = Nearest_Square_Root_Within(pair.imag_squared.hi, pair.imag_squared.lo, pair.imag_squared_radius,
                                               2 * s.e, &z.imag);
    return z;
}
