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

// The rounding error of product = x * y, exactly, wherever it is not
// below the subnormal range.
inline double Product_Error(double x, double y, double product)
{
    return std::fma(x, y, -product);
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
