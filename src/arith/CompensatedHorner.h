// A cubic's value at a real or complex point by the compensated Horner
// scheme, as accurate as Horner's rule in twice the working precision, and a
// bound on the error of the real value.
#ifndef COMPENSATED_HORNER_H
#define COMPENSATED_HORNER_H

#include <cfloat>
#include <cmath>

#include "arith/Cubic.h"

// Every sum and product below must be rounded to double, as the error-free
// transformations assume; x87 arithmetic holds them to a wider precision.
#if (defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0) || (defined(_M_IX86_FP) && _M_IX86_FP < 2)
#error "The solver needs double arithmetic rounded to double (FLT_EVAL_METHOD 0): on 32-bit x86 build with -msse2 -mfpmath=sse"
#endif

// Knuth's TwoSum: x + y = sum + error exactly, for any two finite doubles.
inline double Two_Sum(double x, double y, double* error)
{
    const double sum = x + y;
    const double z = sum - x;
    *error = (x - (sum - z)) + (y - z);
    return sum;
}

// Veltkamp's splitting: x = high + low exactly, each half of at most 26
// significant bits, for |x| < 2^995.
inline void Veltkamp_Split(double x, double* high, double* low)
{
    constexpr double factor = 134217729;  // 2^27 + 1
    const double c = factor * x;
    *high = c - (c - x);
    *low = x - *high;
}

// The rounding error of product = x * y, exactly: x * y = product + error,
// by Dekker's product of the halves, which needs no fused multiply-add (a
// library's may be emulated and inexact). It is exact where the splitting
// cannot overflow and the error is not below the subnormal range; larger
// factors are brought into range by a power of two first.
inline double Product_Error(double x, double y, double product)
{
    constexpr double large = 0x1p960, down = 0x1p-64, up = 0x1p64;
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax > large && ax <= DBL_MAX) return Product_Error(x * down, y, product * down) * up;
    if (ay > large && ay <= DBL_MAX) return Product_Error(x, y * down, product * down) * up;
    double xh, xl, yh, yl;
    Veltkamp_Split(x, &xh, &xl);
    Veltkamp_Split(y, &yh, &yl);
    return ((xh * yh - product) + xh * yl + xl * yh) + xl * yl;
}

// p(x) and a bound on |p(x) - value| after Graillat, Langlois and Louvet
// (2005): u*|p(x)| + gamma(2n)^2 * sum |coef|*|x|^k, n = 3, u = 2^-53, here
// with a safety factor of about two and a few subnormals for underflow.
struct Evaluation {
    double value;
    double bound;
};

Evaluation Evaluate(const Cubic& p, double x);

// A complex number as two doubles: every operation on it is written out in
// double arithmetic in a fixed order, so that no library routine's rounding
// (complex division, complex absolute value, hypot) enters a result.
struct Complex {
    double re, im;
};

// p(z) by the same scheme on the real and imaginary parts (Graillat and
// Menissier-Morain, 2012).
Complex Evaluate(const Cubic& p, Complex z);

// Whether value cannot be told from zero within its bound.
inline bool Is_Zero_Within_Bound(const Evaluation& e)
{
    return !(std::fabs(e.value) > e.bound);
}

#endif
