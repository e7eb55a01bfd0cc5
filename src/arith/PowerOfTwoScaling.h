// Power-of-two scalings of a polynomial's variable and coefficients that put
// every root inside (-1, 1) and the largest coefficient in [1, 2), and the
// test of whether one such scaling can hold a cubic at all.
#ifndef POWER_OF_TWO_SCALING_H
#define POWER_OF_TWO_SCALING_H

#include "arith/Cubic.h"
#include "arith/DoubleBits.h"

// n / k rounded up, for the degrees k = 1, 2, 3 of a cubic's terms: each a
// division by a constant, which compiles to a multiplication.
inline int Ceiling_Of_Quotient(int n, int k)
{
    if (k == 1) return n;
    if (k == 2) return n >= 0 ? (n + 1) / 2 : -((-n) / 2);
    return n >= 0 ? (n + 2) / 3 : -((-n) / 3);
}

// For a polynomial of degree n <= 3, coefficients[0] the leading one, all finite
// and the leading one non-zero: the smallest m for which Fujiwara's bound
// |x| <= 2 * max_k |coefficients[k] / coefficients[0]|^(1/k) puts every root
// inside |x| < 2^m. False where every other coefficient is zero.
bool Root_Scale_Exponent(const double* coefficients, int n, int* m);

// The coefficients of the polynomial in y = x / 2^m, further multiplied by
// the power of two that brings the largest of them into [1, 2). Both
// scalings are exact unless a coefficient leaves the normal range; top is
// the exponent that the largest one had before the second.
void Scale_Coefficients(const double* coefficients, int n, int m, double* scaled, int* top);

// The same for a cubic: m is 0 when b, c and d are zero or some coefficient
// is not finite, and then the cubic is left as it is.
int Root_Scale_Exponent(const Cubic& p);
Cubic Scaled(const Cubic& p, int m);

// Whether every non-zero coefficient of the cubic scaled by m stays well
// inside the normal range.
bool Fits_One_Scaling(const Cubic& p, int m);

// Where the roots differ in size by more than one scaling can hold in the
// double range, the scaled cubic loses a coefficient to underflow (as in
// 1, -1.2e308, 7, 8, with roots 1.2e308 and +-2.5e-154). Its roots then fall
// into a group of large and a group of small ones, far enough apart that
// each group solves the equation of its own terms alone, to every digit:
// one large root -b/a and the quadratic b, c, d; or one small root -d/c and
// the quadratic a, b, c. Which split it is, Newton's polygon of the
// coefficients' exponents tells; where it shows no such gap between the
// roots' sizes, the coefficient lost was negligible at every root (as c in
// -5.3e-119, -3.1e-131, -4.4e-253, 3.3e198, whose roots all have modulus
// 4e105), and the scaled cubic serves. For d != 0.
enum class Split { None, Large_Root, Small_Root };
Split Split_Of(const Cubic& p, int m);

// Root_Scale_Exponent, Split_Of (where may_split) and Scaled at once, each
// coefficient's exponent read once: the solver's every equation starts so.
// The scaled cubic where there is no split.
struct Cubic_Scaling {
    int m;
    Split split;
    Cubic scaled;
    // Whether every coefficient of scaled is exact (none left the normal
    // range), and 2^smallest_exponent at most its least nonzero magnitude.
    bool exact;
    int smallest_exponent;
};
Cubic_Scaling Scaling_Of(const Cubic& p, bool may_split);

#endif
