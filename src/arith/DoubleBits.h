// A double's fields read from its bits: the exponent, the significand, the
// neighbouring doubles and the gaps to them, and the doubles in order as
// integers. Every other unit reads a double through these.
#ifndef DOUBLE_BITS_H
#define DOUBLE_BITS_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "arith/Contract.h"

inline std::uint64_t Bits_Of(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double Double_From_Bits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The exponent field as stored, 0 for zeros and subnormals, 0x7ff beyond.
inline int Biased_Exponent(double x)
{
    return static_cast<int>((Bits_Of(x) >> 52) & 0x7ff);
}

// ilogb(x) for a finite non-zero x, read from its bits where it is normal.
inline int Binary_Exponent(double x)
{
    const int biased = Biased_Exponent(x);
    if (biased == 0 || biased == 0x7ff) return std::ilogb(x);
    return biased - 1023;
}

// Times_Power_Of_Two for n < -1022, and Times_Power_Of_Two_Of_Any for a
// subnormal x: out of line, so that the common case inlines small.
double Times_Power_Of_Two_Below(double x, int n);
double Subnormal_Times_Power_Of_Two(double x, int n);

// ldexp(x, n). Where 2^n is a normal double, x * 2^n is rounded once, as
// ldexp rounds, so the two agree to the bit, overflow and underflow included.
inline double Times_Power_Of_Two(double x, int n)
{
    const auto power = [](int k) { return Double_From_Bits(static_cast<std::uint64_t>(k + 1023) << 52); };
    if (n >= -1022 && n <= 1023) return x * power(n);
    // Beyond, without ldexp's call (a third of the time of some equations
    // whose roots underflow), to the same bits. Above: x 2^1023 is exact
    // unless it overflows, and then so does x 2^n; the second product
    // rounds once.
    if (n > 1023 && n <= 2046) return (x * power(1023)) * power(n - 1023);
    if (n < -1022) return Times_Power_Of_Two_Below(x, n);
    return std::ldexp(x, n);
}

// The same for an x that may be subnormal: its integer significand, a
// normal double, is scaled instead, to the same bits, since x86 pays a
// microcode assist for each product with a subnormal operand. For the
// entered coefficients, which may be subnormal where nothing computed is.
inline double Times_Power_Of_Two_Of_Any(double x, int n)
{
    if (Biased_Exponent(x) != 0 || x == 0) return Times_Power_Of_Two(x, n);
    return Subnormal_Times_Power_Of_Two(x, n);
}

// x 2^n for a finite x >= 0, or 2^-1000 where that lies below it: a bound
// that stays in the normal range, where x86 takes no operation through
// microcode.
inline double Bound_Times_Power_Of_Two(double x, int n)
{
    if (x == 0) return 0;
    return Binary_Exponent(x) + n < -1000 ? 0x1p-1000 : Times_Power_Of_Two(x, n);
}

// The neighbouring double of a finite x toward +infinity (up) or -infinity,
// as std::nextafter gives it, from the bits.
inline double Next_Double(double x, bool up)
{
    if (x == 0) return up ? 0x1p-1074 : -0x1p-1074;
    std::uint64_t bits = Bits_Of(x);
    // Away from zero the magnitude grows with the bits, toward zero it shrinks.
    if ((x > 0) == up) ++bits; else --bits;
    return Double_From_Bits(bits);
}

// x = significand * 2^exponent, 1 <= |significand| < 2 (or 0), for a finite x.
struct Significand_And_Exponent {
    double significand;
    int exponent;
};

inline Significand_And_Exponent Split_Exponent(double x)
{
    if (x == 0) return {0, 0};
    const int biased = Biased_Exponent(x);
    if (biased == 0) {
        // A subnormal x is its fraction, an integer below 2^52, times
        // 2^-1074: that integer converted is a normal double, exactly, and no
        // product has a subnormal operand (x86 takes each through microcode).
        const Significand_And_Exponent f =
            Split_Exponent(std::copysign(static_cast<double>(Bits_Of(x) & 0xfffffffffffff), x));
        return {f.significand, f.exponent - 1074};
    }
    // A normal x: its sign and fraction with the exponent of 1.
    const std::uint64_t bits = (Bits_Of(x) & 0x800fffffffffffff) | (std::uint64_t(1023) << 52);
    return {Double_From_Bits(bits), biased - 1023};
}

// |x| = integer * 2^exponent, the integer below 2^53, for a finite x.
inline std::uint64_t Integer_Significand(double x, int* exponent)
{
    const int biased = Biased_Exponent(x);
    const std::uint64_t fraction = Bits_Of(x) & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0) {
        *exponent = -1074;
        return fraction;
    }
    *exponent = biased - 1075;
    return fraction | (std::uint64_t(1) << 52);
}

// Half the gaps from y to its neighbouring doubles, below and above, for a
// normal y >= 2^-969 in magnitude: half a unit in the last place is
// 2^(e - 53) for |y| in [2^e, 2^(e+1)), and toward zero from a power of two,
// where the doubles are twice as dense, half that.
inline void Half_Gaps(double y, double* below, double* above)
{
    CUBIC_ASSERT(std::fabs(y) >= 0x1p-969 && std::isfinite(y));
    const std::uint64_t bits = Bits_Of(y);
    const std::uint64_t biased = (bits >> 52) & 0x7ff;
    const double half_gap = Double_From_Bits((biased - 53) << 52);
    const bool power_of_two = (bits & 0xfffffffffffff) == 0;
    const double toward_zero = power_of_two ? half_gap / 2 : half_gap;
    // The sign as a mask, not a branch: a root's sign is as likely one way
    // as the other, and a branch on it mispredicts half the time.
    const std::uint64_t negative = 0 - (bits >> 63);
    const std::uint64_t gap = Bits_Of(half_gap), toward = Bits_Of(toward_zero);
    *below = Double_From_Bits((toward & ~negative) | (gap & negative));
    *above = Double_From_Bits((gap & ~negative) | (toward & negative));
}

// Doubles in order as integers: the bit pattern of a non-negative double,
// the negated pattern of its magnitude for a negative one. +0 and -0 share 0.
using Ordered_Key = std::int64_t;
constexpr Ordered_Key infinity_key = 0x7ff0000000000000;

inline Ordered_Key Key_Of(double x)
{
    const std::uint64_t bits = Bits_Of(x);
    const Ordered_Key magnitude = static_cast<Ordered_Key>(bits & 0x7fffffffffffffff);
    return bits >> 63 ? -magnitude : magnitude;
}

inline double Double_Of(Ordered_Key key)
{
    return Double_From_Bits(key >= 0 ? std::uint64_t(key) : std::uint64_t(-key) | 0x8000000000000000);
}

#endif
