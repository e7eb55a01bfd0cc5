// A cubic's value at a real or complex point by the compensated Horner
// scheme, as accurate as Horner's rule in twice the working precision, and a
// bound on the error of the real value.
#ifndef COMPENSATED_HORNER_H
#define COMPENSATED_HORNER_H

#include <cmath>
#include <complex>

#include "Cubic.h"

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

// The rounding error of product = x * y, exactly: x * y = product + error.
// Dekker's product of the halves is exact where the splitting cannot
// overflow and the error cannot fall below the subnormal range, which
// |x|, |y| inside [2^-480, 2^480] ensures; there it agrees with
// fma(x, y, -product) to the bit, and outside it the fused multiply-add
// gives the error.
inline double Product_Error(double x, double y, double product)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (!(ax >= 0x1p-480 && ax <= 0x1p480 && ay >= 0x1p-480 && ay <= 0x1p480)) return std::fma(x, y, -product);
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

// p(z) by the same scheme on the real and imaginary parts (Graillat and
// Menissier-Morain, 2012).
std::complex<double> Evaluate(const Cubic& p, std::complex<double> z);

// Whether value cannot be told from zero within its bound.
inline bool Is_Zero_Within_Bound(const Evaluation& e)
{
    return !(std::fabs(e.value) > e.bound);
}

#endif
