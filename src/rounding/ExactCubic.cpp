// Exact comparisons with the roots of a cubic, by the signs of the cubic and
// its derivatives at dyadic points and of two resolvent expressions.
#include "rounding/ExactCubic.h"

#include <cmath>

#include "arith/Contract.h"
#include "rounding/Discriminant.h"
#include "rounding/NearestDouble.h"

Exact_Cubic::Exact_Cubic(double a1, double b1, double c1, double d1, int discriminant_sign1)
    : a(a1), b(b1), c(c1), d(d1), sign_a(a1 > 0 ? 1 : -1), discriminant_sign(discriminant_sign1),
      three_a(Dyadic(3.0) * a)
{
    if (discriminant_sign < 0) {
        aa = a * a;
        ac = a * c;
        aad = aa * d;
        magnitude_of_discriminant = -Exact_Discriminant(a, b, c, d);
        reduced_slope = Dyadic(3.0) * ac - b * b;
    }
}

Dyadic Exact_Cubic::Value(const Dyadic& x) const
{
    return ((a * x + b) * x + c) * x + d;
}

Dyadic Exact_Cubic::Slope(const Dyadic& x) const
{
    return (three_a * x + b.Times_Power_Of_Two(1)) * x + c;
}

// With three real roots, p' vanishes at c_1 < c_2, r_0 < c_1 < r_1 < c_2 < r_2,
// and p is monotonic between them. m lies left of c_1 where a*p'(m) > 0 and
// m is left of the inflection point -b/(3a), which lies between c_1 and c_2;
// right of c_2 where a*p'(m) > 0 and m is right of it. In each of the three
// intervals, the sign of a*p(m) tells the side of that interval's root.
int Exact_Cubic::Root_Side(int k, const Dyadic& m, int slope_sign, int inflection_sign) const
{
    CUBIC_ASSERT(discriminant_sign != 0 && k >= 0 && k < 3);
    const auto value = [&] { return sign_a * Value(m).Sign(); };
    if (discriminant_sign < 0) return -value();
    const bool outer = (slope_sign != side_undecided ? slope_sign : sign_a * Slope(m).Sign()) > 0;
    const int inflection = inflection_sign != side_undecided ? inflection_sign
                           : outer                          ? sign_a * (three_a * m + b).Sign()
                                                            : 0;
    const bool left_of_c1 = outer && inflection < 0, right_of_c2 = outer && inflection > 0;
    switch (k) {
    case 0:
        return left_of_c1 ? -value() : -1;
    case 2:
        return right_of_c2 ? -value() : 1;
    default:
        return left_of_c1 ? 1 : right_of_c2 ? -1 : value();
    }
}

// u = (-b/a - r)/2, so u - m = (t/a - r)/2 with t = -b - 2am, and with one
// real root, t/a - r has the sign of a*p(t/a), that is of a times
// a^2 p(t/a) = t^3 + b t^2 + ac t + a^2 d: no division anywhere.
int Exact_Cubic::Pair_Real_Side(const Dyadic& m) const
{
    CUBIC_ASSERT(discriminant_sign < 0);
    const Dyadic t = -b - (a * m).Times_Power_Of_Two(1);
    return sign_a * ((((t + b) * t + ac) * t + aad).Sign());
}

// The squared differences of the roots, (r_i - r_j)^2, are the roots of
// F(s) = s (s + 3P)^2 - Delta / a^4, with P = (3ac - b^2) / (3a^2) from the
// depressed cubic; the pair gives s = -4v^2, the smallest real root of F
// (the other two are (r - u -+ iv)^2, real only where r = u, and then -v^2).
// So v > w exactly where F(-4w^2) > 0, and
// a^4 F(-4w^2) = |Delta| - 4w^2 (4a^2 w^2 - (3ac - b^2))^2.
// F(-4w^2) = 0 means v = w, except at the double root -v^2 of F where r = u
// and w = v/2, found by F'(-4w^2) = 0, that is 12 a^2 w^2 = 3ac - b^2.
int Exact_Cubic::Pair_Imaginary_Side(const Dyadic& w) const
{
    const Dyadic aaww = aa * (w * w);
    const Dyadic gap = aaww.Times_Power_Of_Two(2) - reduced_slope;
    const Dyadic w_gap = w * gap;
    const int sign = (magnitude_of_discriminant - (w_gap * w_gap).Times_Power_Of_Two(2)).Sign();
    if (sign != 0) return sign;
    return Compare((Dyadic(3.0) * aaww).Times_Power_Of_Two(2), reduced_slope) == 0 ? 1 : 0;
}

namespace {

// x's double-double leading parts, within 2^-103 of it in units of 2^e
// (Leading_Parts's 2^-104 relative, |high| <= 2), as a term of a wide cubic.
Wide_Term Term_Of(const Dyadic& x)
{
    double high, low;
    long exponent;
    x.Leading_Parts(&high, &low, &exponent);
    return {{high, low}, static_cast<int>(exponent), high == 0 ? 0.0 : 0x1p-103};
}

}  // namespace

Wide_Cubic Exact_Cubic::Squared_Imaginary_Part_Cubic() const
{
    const Wide_Term none{{0, 0}, 0, 0};
    return {{{Term_Of((aa * aa).Times_Power_Of_Two(6)), none},
             {Term_Of(-(aa * reduced_slope).Times_Power_Of_Two(5)), none},
             {Term_Of((reduced_slope * reduced_slope).Times_Power_Of_Two(2)), none},
             {Term_Of(-magnitude_of_discriminant), none}}};
}

double Exact_Cubic::Small_Real_Part_Estimate() const
{
    const Dyadic linear = b * b + ac;
    if (linear.Is_Zero()) return 0;
    return Approximate_Quotient(a * d - b * c, linear.Times_Power_Of_Two(1));
}

// v ((r - u)^2 + v^2) = sqrt|Delta| / (2a^2), solved by Newton's method
// from below; infinities and zeros where doubles cannot hold the terms.
double Exact_Cubic::Imaginary_Part_Estimate(double r, double u) const
{
    const double aa = a.Approximation() * a.Approximation();
    const double k = std::sqrt(magnitude_of_discriminant.Approximation()) / (2 * aa);
    const double g = (r - u) * (r - u);
    double v = g > 0 && k / g < std::sqrt(g) ? k / g : std::cbrt(k);
    for (int i = 0; i < 4; ++i) v -= ((v * v + g) * v - k) / (3 * v * v + g);
    return v;
}

// The simple root from the roots' sum -b/a: -b/a - n/delta
// = -(b delta + a n) / (a delta), whose numerator is
// -(b^3 - 3abc + 9a^2 d - abc) = 4abc - 9a^2 d - b^3; delta and n shared
// spare most of the exact products.
Rational_Roots Multiple_Roots(double a1, double b1, double c1, double d1)
{
    const Dyadic a(a1), b(b1), c(c1), d(d1);
    const Dyadic three_a = Dyadic(3.0) * a;
    const Dyadic delta = b * b - three_a * c;
    if (delta.Is_Zero()) {
        const Quotient triple{-b, three_a};
        return {true, triple, triple};
    }
    const Dyadic n = Dyadic(9.0) * (a * d) - b * c;
    return {false, {n, delta.Times_Power_Of_Two(1)}, {-(b * delta + a * n), a * delta}};
}

// 27a^2 times the discriminant is 4 delta^3 - (2b^3 - 9abc + 27a^2 d)^2,
// and where delta = b^2 - 3ac = 0, 2b^3 = 6abc: it is -(3a(9ad - bc))^2,
// zero exactly where 9ad = bc, negative elsewhere.
bool Triple_Root_Or_Pair(double a1, double b1, double c1, double d1, int* sign)
{
    const Dyadic a(a1), b(b1), c(c1), d(d1);
    if (!(b * b - Dyadic(3.0) * (a * c)).Is_Zero()) return false;
    *sign = (Dyadic(9.0) * (a * d) - b * c).Is_Zero() ? 0 : -1;
    return true;
}

double Nearest_Quotient(const Quotient& q)
{
    double n, d;
    if (q.numerator.Is_Double(&n) && q.denominator.Is_Double(&d)) return n / d;
    const int sign_d = q.denominator.Sign();
    return Nearest_Double(
        [&](const Dyadic& m) { return sign_d * (q.numerator - m * q.denominator).Sign(); },
        Approximate_Quotient(q.numerator, q.denominator));
}
