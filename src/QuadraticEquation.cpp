#include "QuadraticEquation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Multiplying all three coefficients by one power of two changes neither
// root and is exact, so it is done whenever b*b or 4*a*c could leave the
// double range.
int Coefficient_Exponent(double a1, double b1, double c1)
{
    int e = std::numeric_limits<int>::min();
    for (double v : {a1, b1, c1}) {
        if (v != 0 && std::isfinite(v)) e = std::max(e, std::ilogb(v));
    }
    return e == std::numeric_limits<int>::min() ? 0 : e;
}

}  // namespace

QuadraticEquation::QuadraticEquation() : a(0), b(0), c(0), D(0), A(0), B(0) {}

void QuadraticEquation::Set_Quadratic_Coef(double a1, double b1, double c1)
{
    a = a1;
    b = b1;
    c = c1;
    const int e = Coefficient_Exponent(a1, b1, c1);
    if (e > 300 || e < -300) {
        a1 = std::ldexp(a1, -e);
        b1 = std::ldexp(b1, -e);
        c1 = std::ldexp(c1, -e);
    }
    D = b1 * b1 - (a1 * 4) * c1;
    A = b1 / (a1 * (-2));
    B = (b1 * b1) / ((a1 * 4) * a1) - c1 / a1;
}

// The root of larger magnitude, A + sign(A)*sqrt(B), involves no
// cancellation; the other one follows from the product of the roots, c/a.
// A - sqrt(B) taken directly would lose every digit when |A| >> |c/a|.
// D and B are rounded independently, so B may be slightly negative while
// D >= 0: the roots are then a double root at A.
void QuadraticEquation::Get_Real_Roots(double* plus_root, double* minus_root) const
{
    const double half_gap = B > 0 ? std::sqrt(B) : 0.0;
    const double product = c / a;
    if (!std::signbit(A)) {
        *plus_root = half_gap + A;
        *minus_root = *plus_root != 0 ? product / *plus_root : A - half_gap;
    } else {
        *minus_root = A - half_gap;
        *plus_root = *minus_root != 0 ? product / *minus_root : half_gap + A;
    }
}

double QuadraticEquation::Imaginary_Part() const
{
    return B < 0 ? std::sqrt(-B) : 0.0;
}

void QuadraticEquation::Get_Quadratic_Root1(double* real1, double* imag1) const
{
    if (D >= 0) {
        double minus_root;
        Get_Real_Roots(real1, &minus_root);
        *imag1 = 0;
    } else if (D < 0) {
        *real1 = A;
        *imag1 = Imaginary_Part();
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
        *real2 = A;
        *imag2 = -Imaginary_Part();
    } else {
        *real2 = std::numeric_limits<double>::quiet_NaN();
        *imag2 = std::numeric_limits<double>::quiet_NaN();
    }
}
