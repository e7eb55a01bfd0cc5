// Exact dyadic numbers: schoolbook arithmetic on 32-bit limbs with 64-bit
// intermediate products.
#include "arith/Dyadic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "arith/Contract.h"
#include "arith/DoubleBits.h"

void Limbs::resize(std::size_t n, std::uint32_t v)
{
    const std::size_t old = count;
    Set_Size(n);
    for (std::size_t i = old; i < n; ++i) limb[i] = v;
}

void Limbs::Set_Size(std::size_t n)
{
    // A quantity beyond the bound would mean a formula the bound does not
    // cover: stop rather than compute a wrong comparison.
    if (n > capacity) std::abort();
    count = n;
}

void Limbs::Copy_From(const Limbs& other)
{
    std::copy(other.limb, other.limb + other.count, limb);
}

namespace {

// The position of the lowest set bit of v != 0, by de Bruijn's sequence
// (Leiserson, Prokop and Randall): v & -v isolates the bit, the multiplication
// moves a distinct five-bit pattern for each position to the top.
int Trailing_Zeros(std::uint32_t v)
{
    static const int position[32] = {0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20, 15, 25, 17, 4,  8,
                                     31, 27, 13, 23, 21, 19, 16, 7,  26, 12, 18, 6,  11, 5,  10, 9};
    return position[((v & (~v + 1)) * 0x077CB531u) >> 27];
}

int Bit_Length(std::uint32_t v)
{
    int n = 0;
    if (v >= 1u << 16) {
        n += 16;
        v >>= 16;
    }
    if (v >= 1u << 8) {
        n += 8;
        v >>= 8;
    }
    if (v >= 1u << 4) {
        n += 4;
        v >>= 4;
    }
    if (v >= 1u << 2) {
        n += 2;
        v >>= 2;
    }
    if (v >= 1u << 1) {
        n += 1;
        v >>= 1;
    }
    return n + static_cast<int>(v);
}

void Trim(Limbs& x)
{
    x.Trim();
}

int Compare_Magnitudes(const Limbs& x, const Limbs& y)
{
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = x.size(); i-- > 0;) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

Limbs Shifted_Left(const Limbs& x, long bits)
{
    const std::size_t limbs = static_cast<std::size_t>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    Limbs out(limbs + x.size() + 1, 0);
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[limbs + i] = rest ? (x[i] << rest) | carry : x[i];
        carry = rest ? x[i] >> (32 - rest) : 0;
    }
    out[limbs + x.size()] = carry;
    Trim(out);
    return out;
}

Limbs Sum_Of_Magnitudes(const Limbs& x, const Limbs& y)
{
    const Limbs& longer = x.size() >= y.size() ? x : y;
    const Limbs& shorter = x.size() >= y.size() ? y : x;
    Limbs out(longer.size() + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        carry += std::uint64_t(longer[i]) + (i < shorter.size() ? shorter[i] : 0);
        out[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    out[longer.size()] = static_cast<std::uint32_t>(carry);
    Trim(out);
    return out;
}

// x - y for x >= y.
Limbs Difference_Of_Magnitudes(const Limbs& x, const Limbs& y)
{
    Limbs out(x.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        std::int64_t v = std::int64_t(x[i]) - (i < y.size() ? y[i] : 0) - borrow;
        borrow = v < 0;
        if (v < 0) v += std::int64_t(1) << 32;
        out[i] = static_cast<std::uint32_t>(v);
    }
    Trim(out);
    return out;
}

// Schoolbook, each row's carry out written to the limb no earlier row has
// reached.
Limbs Product_Of_Magnitudes(const Limbs& x, const Limbs& y)
{
    Limbs out;
    if (x.empty() || y.empty()) return out;
    out.Set_Size(x.size() + y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < y.size(); ++j) {
            const std::uint64_t t = std::uint64_t(x[i]) * y[j] + (i > 0 ? out[i + j] : 0) + carry;
            out[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        out[i + y.size()] = static_cast<std::uint32_t>(carry);
    }
    Trim(out);
    return out;
}

// The leading 64 bits of a magnitude, and the power of two they stand for
// relative to its least significant limb.
double Leading_Bits(const Limbs& x, long* shift)
{
    const std::size_t n = x.size();
    if (n <= 2) {
        *shift = 0;
        return double(n == 2 ? (std::uint64_t(x[1]) << 32) | x[0] : x[0]);
    }
    *shift = 32 * static_cast<long>(n - 2);
    // Three limbs give at least 65 significant bits; the rest only nudge the
    // last of them.
    const double top = std::ldexp(double(x[n - 1]), 64) + std::ldexp(double(x[n - 2]), 32) + double(x[n - 3]);
    *shift -= 32;
    return top;
}

}  // namespace

Dyadic::Dyadic(double x)
{
    if (x == 0) return;
    negative = std::signbit(x);
    int e;
    const std::uint64_t mantissa = Integer_Significand(x, &e);
    exponent = e;
    magnitude.push_back(static_cast<std::uint32_t>(mantissa));
    magnitude.push_back(static_cast<std::uint32_t>(mantissa >> 32));
    Trim(magnitude);
    Normalize();
}

Dyadic Dyadic::Power_Of_Two(int k)
{
    Dyadic p;
    p.magnitude.push_back(1);
    p.exponent = k;
    return p;
}

void Dyadic::Normalize()
{
    if (magnitude.empty()) {
        exponent = 0;
        negative = false;
        return;
    }
    std::size_t zero_limbs = 0;
    while (magnitude[zero_limbs] == 0) ++zero_limbs;
    const int bits = Trailing_Zeros(magnitude[zero_limbs]);
    if (zero_limbs == 0 && bits == 0) return;
    const std::size_t n = magnitude.size() - zero_limbs;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t low = magnitude[i + zero_limbs];
        const std::uint32_t high = i + zero_limbs + 1 < magnitude.size() ? magnitude[i + zero_limbs + 1] : 0;
        magnitude[i] = bits ? (low >> bits) | (high << (32 - bits)) : low;
    }
    magnitude.resize(n, 0);
    Trim(magnitude);
    exponent += 32 * static_cast<long>(zero_limbs) + bits;
}

Dyadic Dyadic::operator-() const
{
    Dyadic r = *this;
    if (!r.magnitude.empty()) r.negative = !r.negative;
    return r;
}

Dyadic Dyadic::Times_Power_Of_Two(int k) const
{
    Dyadic r = *this;
    if (!r.magnitude.empty()) r.exponent += k;
    return r;
}

Dyadic operator+(const Dyadic& x, const Dyadic& y)
{
    if (x.Is_Zero()) return y;
    if (y.Is_Zero()) return x;
    // Both magnitudes on the finer of the two exponents.
    const bool x_finer = x.exponent <= y.exponent;
    const Dyadic& fine = x_finer ? x : y;
    const Dyadic& coarse = x_finer ? y : x;
    const Limbs lifted = Shifted_Left(coarse.magnitude, coarse.exponent - fine.exponent);
    Dyadic r;
    r.exponent = fine.exponent;
    if (fine.negative == coarse.negative) {
        r.magnitude = Sum_Of_Magnitudes(fine.magnitude, lifted);
        r.negative = fine.negative;
    } else {
        const int order = Compare_Magnitudes(fine.magnitude, lifted);
        if (order == 0) return Dyadic();
        r.magnitude = order > 0 ? Difference_Of_Magnitudes(fine.magnitude, lifted)
                                : Difference_Of_Magnitudes(lifted, fine.magnitude);
        r.negative = order > 0 ? fine.negative : coarse.negative;
    }
    r.Normalize();
    return r;
}

Dyadic operator-(const Dyadic& x, const Dyadic& y)
{
    return x + (-y);
}

Dyadic operator*(const Dyadic& x, const Dyadic& y)
{
    if (x.Is_Zero() || y.Is_Zero()) return Dyadic();
    Dyadic r;
    // Odd times odd is odd: the product needs no normalizing.
    r.magnitude = Product_Of_Magnitudes(x.magnitude, y.magnitude);
    r.exponent = x.exponent + y.exponent;
    r.negative = x.negative != y.negative;
    return r;
}

int Compare(const Dyadic& x, const Dyadic& y)
{
    if (x.Sign() != y.Sign()) return x.Sign() < y.Sign() ? -1 : 1;
    if (x.Is_Zero()) return 0;
    // Same sign: the leading bits' positions decide unless they coincide.
    const long lx = x.Leading_Exponent(), ly = y.Leading_Exponent();
    const int sign = x.negative ? -1 : 1;
    if (lx != ly) return lx < ly ? -sign : sign;
    return (x - y).Sign();
}

long Dyadic::Leading_Exponent() const
{
    return exponent + 32 * static_cast<long>(magnitude.size() - 1) + Bit_Length(magnitude.back()) - 1;
}

bool Dyadic::Is_Double(double* value) const
{
    if (magnitude.empty()) {
        *value = 0;
        return true;
    }
    // An odd magnitude of at most 53 bits whose last bit lies on or above
    // the subnormal spacing, and whose leading bit lies below 2^1024.
    const long top = Leading_Exponent();
    if (top - exponent >= 53 || exponent < -1074 || top > 1023) return false;
    const std::uint64_t m = magnitude.size() == 2 ? (std::uint64_t(magnitude[1]) << 32) | magnitude[0] : magnitude[0];
    // Exact: m has at most 53 bits and the result is representable.
    const double v = std::ldexp(double(m), static_cast<int>(exponent));
    *value = negative ? -v : v;
    return true;
}

double Dyadic::Approximation() const
{
    if (magnitude.empty()) return 0;
    long shift;
    const double top = Leading_Bits(magnitude, &shift);
    const long e = std::clamp(exponent + shift, -100000L, 100000L);
    // ldexp in two steps, since the bits may be scaled far beyond one step's range.
    const int half = static_cast<int>(e / 2);
    const double v = std::ldexp(std::ldexp(top, half), static_cast<int>(e - half));
    return negative ? -v : v;
}

namespace {

// The 64 bits of a magnitude from bit position low (of weight 2^low, bit 0
// the least significant; below 0, zeros) upward.
std::uint64_t Bits_From(const Limbs& x, long low)
{
    std::uint64_t bits = 0;
    for (int k = 0; k < 64; k += 32) {
        const long position = low + k;
        // The 32 bits from position on, out of the two limbs they straddle.
        std::uint64_t word = 0;
        for (int side = 0; side < 2; ++side) {
            const long limb = (position >= 0 ? position / 32 : (position - 31) / 32) + side;
            if (limb < 0 || limb >= static_cast<long>(x.size())) continue;
            const long shift = limb * 32 - position;  // where that limb's bit 0 lands
            const std::uint64_t v = x[static_cast<std::size_t>(limb)];
            if (shift >= 0) word |= shift < 64 ? v << shift : 0;
            else word |= -shift < 64 ? v >> -shift : 0;
        }
        bits |= (word & 0xffffffffu) << k;
    }
    return bits;
}

}  // namespace

// The top 128 bits of the magnitude, from its leading bit down, as two
// 64-bit halves: the upper one rounded once to a double, what that rounding
// leaves (an integer below 2^11) carried into the lower one exactly, and
// their sum rounded once more: the bits below 128 and these roundings are
// within 2^-105 of the value.
void Dyadic::Leading_Parts(double* high, double* low, long* exponent_of) const
{
    if (magnitude.empty()) {
        *high = *low = 0;
        *exponent_of = 0;
        return;
    }
    const long top = Leading_Exponent();
    const long lead = top - exponent;  // the leading bit's position in the magnitude
    const std::uint64_t upper = Bits_From(magnitude, lead - 63), lower = Bits_From(magnitude, lead - 127);
    const double upper_rounded = static_cast<double>(upper);
    double left;  // upper - upper_rounded, exactly
    if (upper_rounded >= 0x1p64) {
        left = -static_cast<double>(~upper + 1);
    } else {
        const std::uint64_t back = static_cast<std::uint64_t>(upper_rounded);
        left = upper >= back ? static_cast<double>(upper - back) : -static_cast<double>(back - upper);
    }
    // The value is (upper 2^64 + lower) 2^(top - 127).
    const double hi = std::ldexp(upper_rounded, -63);
    const double lo = std::ldexp(left * 0x1p64 + static_cast<double>(lower), -127);
    double sum = hi + lo, rest = lo - (sum - hi);
    long e = top;
    if (std::fabs(sum) >= 2) {
        sum /= 2;
        rest /= 2;
        ++e;
    }
    CUBIC_ASSERT(std::fabs(sum) >= 1 && std::fabs(sum) <= 2);
    *high = negative ? -sum : sum;
    *low = negative ? -rest : rest;
    *exponent_of = e;
}

double Approximate_Quotient(const Dyadic& x, const Dyadic& y)
{
    if (x.Is_Zero()) return 0;
    long sx, sy;
    const double tx = Leading_Bits(x.magnitude, &sx), ty = Leading_Bits(y.magnitude, &sy);
    const long e = std::clamp((x.exponent + sx) - (y.exponent + sy), -100000L, 100000L);
    const int half = static_cast<int>(e / 2);
    const double v = std::ldexp(std::ldexp(tx / ty, half), static_cast<int>(e - half));
    return x.negative != y.negative ? -v : v;
}
