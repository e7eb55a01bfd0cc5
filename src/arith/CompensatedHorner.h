// A cubic's value at a real or complex point by the compensated Horner
// scheme, as accurate as Horner's rule in twice the working precision, with
// a bound on its error.
#ifndef COMPENSATED_HORNER_H
#define COMPENSATED_HORNER_H

#include <cmath>

#include "arith/Complex.h"
#include "arith/Cubic.h"

// The bound, after Graillat, Langlois and Louvet (2005) for real points and
// Graillat and Menissier-Morain (2012) for complex ones:
//     (2u |value| + k u^2 * sum |coef| |z|^j) (1 + 8u) + 2^-1058,
// u = 2^-53, |value| taken as |re| + |im| at a complex point. Their bounds
// are u |p(z)| + gamma(2n)^2 * sum for real z, about 36u^2 for n = 3, and
// u |p(z)| + sqrt(2) gamma(2) gamma(4n) * sum, about 34u^2, for complex z;
// here with k = 64 and 256, the factor (1 + 8u) for the bound's own
// roundings, and a few hundred subnormal units for underflow.
constexpr double real_error_factor = 64;
constexpr double complex_error_factor = 256;

// Errors that underflow can add beyond the relative bounds: a few hundred
// subnormal units, with room to spare.
constexpr double underflow_allowance = 0x1p-1058;

struct Evaluation {
    double value;
    double bound;
};

// p(x). Where the coefficients are double-doubles, low holds their low
// parts, each at most u of its high part: Horner's rule on them adds at most
// 3u^2 of the magnitude in error, within the bound.
Evaluation Evaluate(const Cubic& p, double x);
Evaluation Evaluate(const Cubic& p, const Cubic& low, double x);

// p(z), each product and sum of Horner's rule with its rounding error, and
// the errors run through Horner's rule of their own.
struct Complex_Evaluation {
    Complex value;
    double bound;
};

Complex_Evaluation Evaluate(const Cubic& p, Complex z);

// Whether value cannot be told from zero within its bound.
inline bool Is_Zero_Within_Bound(const Evaluation& e)
{
    return !(std::fabs(e.value) > e.bound);
}

#endif
