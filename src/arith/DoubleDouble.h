// Double-double numbers, hi + lo with |lo| <= ulp(hi)/2: the few products
// and sums that need twice the working precision, each with its error bound.
#ifndef DOUBLE_DOUBLE_H
#define DOUBLE_DOUBLE_H

#include "arith/CompensatedHorner.h"

struct Double_Double {
    double hi, lo;
};

// x + y for |x| >= |y| (or x = 0), exactly (Dekker's Fast2Sum).
inline Double_Double Normalized(double x, double y)
{
    const double hi = x + y;
    return {hi, y - (hi - x)};
}

// A factor split once (Veltkamp) for many exact products with it, as in
// Horner's rule.
struct Split_Factor {
    double value, high, low;
};

inline Split_Factor Split_Factor_Of(double y)
{
    Split_Factor f{y, 0, 0};
    Veltkamp_Split(y, &f.high, &f.low);
    return f;
}

// x * y exactly, by Dekker's product with Veltkamp's splitting, where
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

inline Double_Double Exact_Product(double x, double y)
{
    return Exact_Product(x, Split_Factor_Of(y));
}

// x * y within 3u^2 |x y|, u = 2^-53 (the product of the high part exact,
// that of the low part rounded, and their sum).
inline Double_Double Product(Double_Double x, double y)
{
    const Double_Double p = Exact_Product(x.hi, y);
    return Normalized(p.hi, p.lo + x.lo * y);
}

// x + y within 3u^2 (|x| + |y|).
inline Double_Double Sum(Double_Double x, Double_Double y)
{
    double error;
    const double s = Two_Sum(x.hi, y.hi, &error);
    return Normalized(s, error + (x.lo + y.lo));
}

#endif
