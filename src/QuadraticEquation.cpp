#include "QuadraticEquation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The quadratic in the variable y = x / 2^k, its coefficients multiplied by
// one more power of two so that the largest has magnitude in [1, 2). Both
// scalings are exact unless a coefficient leaves the normal range, and D, A
// and B scale with them exactly: the roots are bit for bit those of the
// unscaled formulas wherever those neither overflow nor underflow, and stay
// finite wherever the roots themselves are.
// Where the roots are too far apart for any one scaling to hold all three
// coefficients (the scaled c underflows), they are -b/a and -c/b to every
// digit: apart by more than 2^900, neither feels the other.
struct Scaled_Quadratic {
    double a, b, c;
    int k;
    bool split;
};

int Ceiling_Of_Half(int n)
{
    return n >= 0 ? (n + 1) / 2 : -((-n) / 2);
}

Scaled_Quadratic Scale(double a1, double b1, double c1)
{
    if (!(a1 != 0 && std::isfinite(a1) && std::isfinite(b1) && std::isfinite(c1))) return {a1, b1, c1, 0, false};
    if (b1 == 0 && c1 == 0) return {a1, b1, c1, 0, false};
    // Every root lies inside |x| < 2^k (Fujiwara's bound).
    const int la = std::ilogb(a1);
    int k = std::numeric_limits<int>::min();
    if (b1 != 0) k = std::ilogb(b1) - la + 2;
    if (c1 != 0) k = std::max(k, Ceiling_Of_Half(std::ilogb(c1) - la + 1) + 1);
    int t = la + 2 * k;
    if (b1 != 0) t = std::max(t, std::ilogb(b1) + k);
    if (c1 != 0) t = std::max(t, std::ilogb(c1));
    const bool split = b1 != 0 && c1 != 0 && t - std::ilogb(c1) >= 960;
    return {std::ldexp(a1, 2 * k - t), std::ldexp(b1, k - t), std::ldexp(c1, -t), k, split};
}

}  // namespace

QuadraticEquation::QuadraticEquation() : a(0), b(0), c(0), D(0), A(0), B(0) {}

// D, A and B by the formulas of the unscaled quadratic, applied to the
// scaled one.
void QuadraticEquation::Set_Quadratic_Coef(double a1, double b1, double c1)
{
    a = a1;
    b = b1;
    c = c1;
    const Scaled_Quadratic q = Scale(a1, b1, c1);
    if (q.split) {
        // Two real roots; A and B would be out of range.
        D = 1;
        A = b1 / (a1 * (-2));
        B = 0;
        return;
    }
    D = q.b * q.b - (q.a * 4) * q.c;
    A = q.b / (q.a * (-2));
    B = (q.b * q.b) / ((q.a * 4) * q.a) - q.c / q.a;
}

// The root of larger magnitude, A + sign(A)*sqrt(B), involves no
// cancellation; the other one follows from the product of the roots, c/a.
// A - sqrt(B) taken directly would lose every digit when |A| >> |c/a|.
// D and B are rounded independently, so B may be slightly negative while
// D >= 0: the roots are then a double root at A.
void QuadraticEquation::Get_Real_Roots(double* plus_root, double* minus_root) const
{
    const Scaled_Quadratic q = Scale(a, b, c);
    if (q.split) {
        const double large = -b / a, small = -c / b;
        *plus_root = std::signbit(A) ? small : large;
        *minus_root = std::signbit(A) ? large : small;
        return;
    }
    const double half_gap = B > 0 ? std::sqrt(B) : 0.0;
    const double product = q.c / q.a;
    // With half_gap > 0 the root of larger magnitude is never zero.
    double plus = half_gap + A, minus = A - half_gap;
    if (half_gap > 0) {
        if (std::signbit(A)) {
            plus = product / minus;
        } else {
            minus = product / plus;
        }
    }
    *plus_root = std::ldexp(plus, q.k);
    *minus_root = std::ldexp(minus, q.k);
}

void QuadraticEquation::Get_Complex_Root(double* real, double* imag) const
{
    const int k = Scale(a, b, c).k;
    *real = std::ldexp(A, k);
    *imag = std::ldexp(B < 0 ? std::sqrt(-B) : 0.0, k);
}

void QuadraticEquation::Get_Quadratic_Root1(double* real1, double* imag1) const
{
    if (D >= 0) {
        double minus_root;
        Get_Real_Roots(real1, &minus_root);
        *imag1 = 0;
    } else if (D < 0) {
        Get_Complex_Root(real1, imag1);
    } else {
        // Only non-finite coefficients give a discriminant that is not a number.
        *real1 = std::numeric_limits<double>::quiet_NaN();
        *imag1 = std::numeric_limits<double>::quiet_NaN();
    }
}

void QuadraticEquation::Get_Quadratic_Root2(double* real2, double* imag2) const
{
    if (D >= 0) {
        double plus_root;
        Get_Real_Roots(&plus_root, real2);
        *imag2 = 0;
    } else if (D < 0) {
        Get_Complex_Root(real2, imag2);
        *imag2 = -*imag2;
    } else {
        *real2 = std::numeric_limits<double>::quiet_NaN();
        *imag2 = std::numeric_limits<double>::quiet_NaN();
    }
}
