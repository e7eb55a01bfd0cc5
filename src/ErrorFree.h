// Error-free transformations of doubles (a sum or product as a rounded
// result plus its exact error) and exact scaling by powers of two.
#ifndef ERROR_FREE_H
#define ERROR_FREE_H

#include <cmath>
#include <cstdint>
#include <cstring>

// Knuth's TwoSum: x + y = sum + *error exactly, for any finite x and y.
inline double Exact_Sum(double x, double y, double* error)
{
    const double sum = x + y;
    const double z = sum - x;
    *error = (x - (sum - z)) + (y - z);
    return sum;
}

// Dekker's product with Veltkamp's splitting: x * y = product + *error
// exactly where |x|, |y| < 2^995 and the error lies above the subnormal
// range (the exponents of x and y add up to at least -969). A fused
// multiply-add would do it in one step, but is not correctly rounded
// everywhere this program is built.
inline double Exact_Product(double x, double y, double* error)
{
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    const double product = x * y;
    const double tx = splitter * x, ty = splitter * y;
    const double x_high = tx - (tx - x), y_high = ty - (ty - y);
    const double x_low = x - x_high, y_low = y - y_high;
    *error = ((x_high * y_high - product) + x_high * y_low + x_low * y_high) + x_low * y_low;
    return product;
}

// 2^k for -1074 <= k <= 1023.
inline double Power_Of_Two(int k)
{
    const std::uint64_t bits = k >= -1022 ? std::uint64_t(k + 1023) << 52 : std::uint64_t(1) << (k + 1074);
    double p;
    std::memcpy(&p, &bits, sizeof p);
    return p;
}

// x * 2^k rounded once, for any k.
inline double Times_Power_Of_Two(double x, int k)
{
    if (k >= -1022 && k <= 1023) return x * Power_Of_Two(k);
    return std::ldexp(x, k);
}

// floor(log2 |x|) for finite non-zero x, subnormals included.
inline int Exponent_Of(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    return biased ? biased - 1023 : std::ilogb(x);
}

#endif
