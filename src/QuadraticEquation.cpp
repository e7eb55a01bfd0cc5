// The two roots of a quadratic by the formula that avoids cancellation, in
// the quadratic's own power-of-two scaling.
#include "QuadraticEquation.h"

#include <cmath>
#include <limits>

#include "arith/PowerOfTwoScaling.h"

namespace {

// Whether each coefficient is zero or within 2^-200..2^200 in magnitude:
// then no formula below leaves the normal range, the scaling would change
// no bit, and it is spared.
bool In_Safe_Range(double a, double b, double c)
{
    const auto safe = [](double x) {
        const double ax = std::fabs(x);
        return ax == 0 || (ax >= 0x1p-200 && ax <= 0x1p200);
    };
    return safe(a) && safe(b) && safe(c);
}

}  // namespace

QuadraticEquation::QuadraticEquation() : a(0), b(0), c(0), k(0), split(false), D(0), A(0), B(0), P(0) {}

// D, A, B and P by the formulas of the unscaled quadratic, applied to the
// quadratic in y = x / 2^k with its coefficients multiplied by one more power
// of two so that the largest has magnitude in [1, 2). Both scalings are
// exact unless a coefficient leaves the normal range, and the formulas
// commute with them: the roots are bit for bit those of the unscaled
// formulas wherever those neither overflow nor underflow, and stay finite
// wherever the roots themselves are.
void QuadraticEquation::Set_Quadratic_Coef(double a1, double b1, double c1)
{
    a = a1;
    b = b1;
    c = c1;
    const double coefficients[] = {a1, b1, c1};
    double q[] = {a1, b1, c1};
    k = 0;
    split = false;
    if (a1 != 0 && !In_Safe_Range(a1, b1, c1) && std::isfinite(a1) && std::isfinite(b1) && std::isfinite(c1)
        && Root_Scale_Exponent(coefficients, 2, &k)) {
        int top;
        Scale_Coefficients(coefficients, 2, k, q, &top);
        // Where the scaled c underflows, the roots are -b/a and -c/b to
        // every digit: apart by more than 2^900, neither feels the other.
        split = b1 != 0 && c1 != 0 && top - Binary_Exponent(c1) >= 960;
    }
    if (split) {
        D = 1;
        A = b1 / (a1 * (-2));
        B = 0;
        P = 0;
        return;
    }
    D = q[1] * q[1] - (q[0] * 4) * q[2];
    A = q[1] / (q[0] * (-2));
    B = (q[1] * q[1]) / ((q[0] * 4) * q[0]) - q[2] / q[0];
    P = q[2] / q[0];
}

// The root of larger magnitude, A + sign(A)*sqrt(B), involves no
// cancellation; the other one follows from the product of the roots, P.
// A - sqrt(B) taken directly would lose every digit when |A| >> |P|.
// D and B are rounded independently, so B may be slightly negative while
// D >= 0: the roots are then a double root at A.
void QuadraticEquation::Get_Real_Roots(double* plus_root, double* minus_root) const
{
    if (split) {
        const double large = -b / a, small = -c / b;
        *plus_root = std::signbit(A) ? small : large;
        *minus_root = std::signbit(A) ? large : small;
        return;
    }
    const double half_gap = B > 0 ? std::sqrt(B) : 0.0;
    // With half_gap > 0 the root of larger magnitude is never zero.
    double plus = half_gap + A, minus = A - half_gap;
    if (half_gap > 0) {
        if (std::signbit(A)) {
            plus = P / minus;
        } else {
            minus = P / plus;
        }
    }
    *plus_root = Times_Power_Of_Two(plus, k);
    *minus_root = Times_Power_Of_Two(minus, k);
}

void QuadraticEquation::Get_Complex_Root(double* real, double* imag) const
{
    *real = Times_Power_Of_Two(A, k);
    *imag = Times_Power_Of_Two(B < 0 ? std::sqrt(-B) : 0.0, k);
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
