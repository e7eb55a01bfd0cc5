// Error-free transformations: a sum or a product of two doubles as the
// rounded result and its rounding error, exactly (Knuth's TwoSum, Dekker's
// product with Veltkamp's splitting).
#ifndef ERROR_FREE_H
#define ERROR_FREE_H

#include <cfloat>
#include <cmath>

// Every sum and product must be rounded to double, as the transformations
// assume; x87 arithmetic holds them to a wider precision.
#if (defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0) || (defined(_M_IX86_FP) && _M_IX86_FP < 2)
#error "The solver needs double arithmetic rounded to double (FLT_EVAL_METHOD 0): on 32-bit x86 build with -msse2 -mfpmath=sse"
#endif

// An unevaluated sum hi + lo: a rounded result and its error, or a
// double-double number with |lo| <= ulp(hi)/2.
struct Double_Double {
    double hi, lo;
};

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

// A factor split once for many exact products with it, as in Horner's rule.
struct Split_Factor {
    double value, high, low;
};

inline Split_Factor Split_Factor_Of(double y)
{
    Split_Factor f{y, 0, 0};
    Veltkamp_Split(y, &f.high, &f.low);
    return f;
}

// x * y = hi + lo exactly, by Dekker's product of the halves, which needs no
// fused multiply-add (a library's may be emulated and inexact), where
// |x|, |y| < 2^995 and the error lies above the subnormal range (the
// exponents of x and y add up to at least -969); below it, wrong by a few
// subnormal units.
inline Double_Double Exact_Product(double x, const Split_Factor& y)
{
    const double product = x * y.value;
    double xh, xl;
    Veltkamp_Split(x, &xh, &xl);
    return {product, ((xh * y.high - product) + xh * y.low + xl * y.high) + xl * y.low};
}

// The same for any finite x and y whose product's error lies above the
// subnormal range: a factor beyond 2^960 is brought into range by a power
// of two first.
inline Double_Double Exact_Product(double x, double y)
{
    constexpr double large = 0x1p960, down = 0x1p-64, up = 0x1p64;
    const double ax = std::fabs(x), ay = std::fabs(y);
    if ((ax > large && ax <= DBL_MAX) || (ay > large && ay <= DBL_MAX)) {
        const Double_Double p = ax > large ? Exact_Product(x * down, y) : Exact_Product(x, y * down);
        return {x * y, p.lo * up};
    }
    return Exact_Product(x, Split_Factor_Of(y));
}

#endif
