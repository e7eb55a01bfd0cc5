// A double times a power of two where the result or the double lies below
// the normal range: in integers, to the same bits as ldexp.
#include "arith/DoubleBits.h"

#include <cmath>

namespace {

// x 2^n for a finite nonzero x where it lies below 2^-1021: x's integer
// significand shifted to units of 2^-1074 and rounded to nearest even, in
// integers, since x86 pays a microcode assist for each product whose
// result is subnormal.
double Subnormal_Product(double x, int n)
{
    const std::uint64_t bits = Bits_Of(x);
    const int biased = Biased_Exponent(x);
    // |x| = significand * 2^(exponent - 1074).
    const std::uint64_t significand = (bits & 0xfffffffffffffu) | (biased != 0 ? std::uint64_t(1) << 52 : 0);
    const int exponent = biased != 0 ? biased - 1 : 0;
    const int shift = -(exponent + n);
    std::uint64_t units = 0;
    if (shift <= 0) {
        units = significand << -shift;
    } else if (shift <= 54) {
        const std::uint64_t half = std::uint64_t(1) << (shift - 1), dropped = significand & ((half << 1) - 1);
        units = significand >> shift;
        if (dropped > half || (dropped == half && (units & 1) != 0)) ++units;
    }
    // From 2^52 units on, these bits are those of the doubles in
    // [2^-1022, 2^-1021), the least normal one where rounding carries there.
    return Double_From_Bits((bits & 0x8000000000000000u) | units);
}

}  // namespace

// Exact in two products where the result stays normal, else rounded in
// integers (a subnormal x has the biased exponent 0); zeros, infinities
// and NaNs as ldexp gives them.
double Times_Power_Of_Two_Below(double x, int n)
{
    if (!(x != 0 && std::isfinite(x))) return std::ldexp(x, n);
    if (n >= -2044 && Biased_Exponent(x) - 1023 + n >= -1022) return (x * 0x1p-1022) * Times_Power_Of_Two(1.0, n + 1022);
    return Subnormal_Product(x, n);
}

// Its integer significand, a normal double, scaled instead, to the same bits.
double Subnormal_Times_Power_Of_Two(double x, int n)
{
    const double significand = static_cast<double>(Bits_Of(x) & 0xfffffffffffffu);
    return Times_Power_Of_Two(std::copysign(significand, x), n - 1074);
}
