// Exact dyadic numbers: schoolbook arithmetic on limbs with double-limb
// intermediate products.
#include "arith/Dyadic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "arith/Contract.h"
#include "arith/DoubleBits.h"

#ifdef CUBIC_LIMB_INTRINSICS
#include <intrin.h>
#endif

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

// The three steps every algorithm below is made of, each on whole limbs
// with its carry, here once for each way the compiler offers a product of
// two limbs.
#ifdef CUBIC_LIMB_INTRINSICS

// x y + a + b, which fits two limbs: (2^n - 1)^2 + 2 (2^n - 1) = 2^2n - 1.
// The low limb is returned.
inline Limb Multiply_Add(Limb x, Limb y, Limb a, Limb b, Limb* high)
{
    unsigned __int64 h;
    unsigned __int64 low = _umul128(x, y, &h);
    unsigned char carry = _addcarry_u64(0, low, a, &low);
    _addcarry_u64(carry, h, 0, &h);
    carry = _addcarry_u64(0, low, b, &low);
    _addcarry_u64(carry, h, 0, &h);
    *high = h;
    return low;
}

// x + y + carry, the carry in and out 0 or 1.
inline Limb Add_With_Carry(Limb x, Limb y, Limb* carry)
{
    unsigned __int64 sum;
    *carry = _addcarry_u64(static_cast<unsigned char>(*carry), x, y, &sum);
    return sum;
}

// x - y - borrow modulo 2^n, the borrow in and out 0 or 1.
inline Limb Subtract_With_Borrow(Limb x, Limb y, Limb* borrow)
{
    unsigned __int64 difference;
    *borrow = _subborrow_u64(static_cast<unsigned char>(*borrow), x, y, &difference);
    return difference;
}

#else

#if defined(__SIZEOF_INT128__) && !defined(CUBIC_NARROW_LIMBS)
__extension__ typedef unsigned __int128 Wide;
#else
typedef std::uint64_t Wide;
#endif
static_assert(sizeof(Wide) == 2 * sizeof(Limb), "a product of two limbs fills a wide integer");

inline Limb Multiply_Add(Limb x, Limb y, Limb a, Limb b, Limb* high)
{
    const Wide t = Wide(x) * y + a + b;
    *high = static_cast<Limb>(t >> limb_bits);
    return static_cast<Limb>(t);
}

inline Limb Add_With_Carry(Limb x, Limb y, Limb* carry)
{
    const Wide t = Wide(x) + y + *carry;
    *carry = static_cast<Limb>(t >> limb_bits);
    return static_cast<Limb>(t);
}

// Below zero, the wide difference wraps to all ones above the low limb.
inline Limb Subtract_With_Borrow(Limb x, Limb y, Limb* borrow)
{
    const Wide t = Wide(x) - y - *borrow;
    *borrow = static_cast<Limb>(t >> limb_bits) & 1;
    return static_cast<Limb>(t);
}

#endif

#if defined(__GNUC__)

// The position of the lowest set bit of v != 0.
int Trailing_Zeros(std::uint64_t v)
{
    return __builtin_ctzll(v);
}

// The bits of v != 0 up to its leading one.
int Bit_Length(std::uint64_t v)
{
    return 64 - __builtin_clzll(v);
}

#else

// By de Bruijn's sequence (Leiserson, Prokop and Randall): v & -v isolates
// the bit, the multiplication moves a distinct five-bit pattern for each
// position to the top.
int Trailing_Zeros(std::uint32_t v)
{
    static const int position[32] = {0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20, 15, 25, 17, 4,  8,
                                     31, 27, 13, 23, 21, 19, 16, 7,  26, 12, 18, 6,  11, 5,  10, 9};
    return position[((v & (~v + 1)) * 0x077CB531u) >> 27];
}

int Trailing_Zeros(std::uint64_t v)
{
    const std::uint32_t low = static_cast<std::uint32_t>(v);
    return low != 0 ? Trailing_Zeros(low) : 32 + Trailing_Zeros(static_cast<std::uint32_t>(v >> 32));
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

int Bit_Length(std::uint64_t v)
{
    const std::uint32_t high = static_cast<std::uint32_t>(v >> 32);
    return high != 0 ? 32 + Bit_Length(high) : Bit_Length(static_cast<std::uint32_t>(v));
}

#endif

// The bits of a non-empty magnitude.
long Bit_Count(const Limbs& x)
{
    return limb_bits * static_cast<long>(x.size() - 1) + Bit_Length(static_cast<std::uint64_t>(x.back()));
}

// The limbs of x 2^shift (shift >= 0), made as they are read: a magnitude lifted onto a
// finer exponent without a copy. Limbs [whole, size()) can be read, the
// ones below whole are zero and the top one may be.
class Lifted {
public:
    Lifted(const Limbs& x, long shift)
        : whole(static_cast<std::size_t>(shift) / limb_bits), limbs(x.data()), count(x.size()),
          bits(static_cast<int>(static_cast<std::size_t>(shift) % limb_bits)), next(limbs)
    {
    }

    std::size_t size() const { return whole + count + (bits != 0 ? 1 : 0); }

    // Limb i, anywhere from whole on.
    Limb operator[](std::size_t i) const
    {
        const std::size_t j = i - whole;
        return Join(j < count ? limbs[j] : 0, j > 0 ? limbs[j - 1] : 0);
    }

    // The limbs in order, from whole on.
    Limb Next()
    {
        const Limb current = next != limbs + count ? *next++ : 0;
        const Limb v = Join(current, previous);
        previous = current;
        return v;
    }

    // The lowest limb that is not zero for certain.
    const std::size_t whole;

private:
    // The lifted limb made of x's limb current and the one below it. In two
    // steps, so that no bits are left where bits = 0.
    Limb Join(Limb current, Limb below) const
    {
        return (current << bits) | ((below >> 1) >> (limb_bits - 1 - bits));
    }

    const Limb* limbs;
    std::size_t count;
    int bits;
    const Limb* next;
    Limb previous = 0;
};

// |fine| + |coarse| 2^shift.
void Add_Magnitudes(const Limbs& fine, Lifted coarse, Limbs* out)
{
    const std::size_t f = fine.size(), m = coarse.size(), w = coarse.whole;
    out->Set_Size(std::max(f, m) + 1);
    Limb* r = out->data();
    std::size_t i = 0;
    for (; i < std::min(f, w); ++i) r[i] = fine[i];
    for (; i < w; ++i) r[i] = 0;
    Limb carry = 0;
    for (; i < std::min(f, m); ++i) r[i] = Add_With_Carry(fine[i], coarse.Next(), &carry);
    for (; i < f; ++i) r[i] = Add_With_Carry(fine[i], 0, &carry);
    for (; i < m; ++i) r[i] = Add_With_Carry(0, coarse.Next(), &carry);
    r[i] = carry;
    out->Trim();
}

// |fine| - |coarse| 2^shift, where that is positive.
void Subtract_Lifted(const Limbs& fine, Lifted coarse, Limbs* out)
{
    const std::size_t f = fine.size(), m = std::min(coarse.size(), f), w = coarse.whole;
    CUBIC_ASSERT(w < f);
    out->Set_Size(f);
    Limb* r = out->data();
    std::size_t i = 0;
    for (; i < w; ++i) r[i] = fine[i];
    Limb borrow = 0;
    for (; i < m; ++i) r[i] = Subtract_With_Borrow(fine[i], coarse.Next(), &borrow);
    for (; i < f; ++i) r[i] = Subtract_With_Borrow(fine[i], 0, &borrow);
    out->Trim();
}

// |coarse| 2^shift - |fine|, where that is positive.
void Subtract_From_Lifted(Lifted coarse, const Limbs& fine, Limbs* out)
{
    const std::size_t f = fine.size(), m = coarse.size(), w = coarse.whole;
    CUBIC_ASSERT(f <= m);
    out->Set_Size(m);
    Limb* r = out->data();
    std::size_t i = 0;
    Limb borrow = 0;
    for (; i < std::min(f, w); ++i) r[i] = Subtract_With_Borrow(0, fine[i], &borrow);
    for (; i < w; ++i) r[i] = Subtract_With_Borrow(0, 0, &borrow);
    for (; i < f; ++i) r[i] = Subtract_With_Borrow(coarse.Next(), fine[i], &borrow);
    for (; i < m; ++i) r[i] = Subtract_With_Borrow(coarse.Next(), 0, &borrow);
    out->Trim();
}

// sign(|fine| - |coarse| 2^shift), both non-empty.
int Compare_Lifted(const Limbs& fine, const Limbs& coarse, long shift)
{
    const long fine_bits = Bit_Count(fine), coarse_bits = Bit_Count(coarse) + shift;
    if (fine_bits != coarse_bits) return fine_bits < coarse_bits ? -1 : 1;
    // The same leading limb: compare down to the lifted one's lowest.
    const Lifted lifted(coarse, shift);
    for (std::size_t i = fine.size(); i-- > lifted.whole;) {
        if (fine[i] != lifted[i]) return fine[i] < lifted[i] ? -1 : 1;
    }
    // Below that the lifted one is zero and the odd one is not.
    return lifted.whole > 0 ? 1 : 0;
}

// Schoolbook, the shorter factor in the outer loop, each row's carry out
// written to the limb no earlier row has reached.
void Multiply_Magnitudes(const Limbs& x, const Limbs& y, Limbs* out)
{
    const Limbs& shorter = x.size() <= y.size() ? x : y;
    const Limbs& longer = x.size() <= y.size() ? y : x;
    const std::size_t n = longer.size();
    const Limb* l = longer.data();
    out->Set_Size(shorter.size() + n);
    Limb* r = out->data();
    Limb carry = 0;
    for (std::size_t j = 0; j < n; ++j) r[j] = Multiply_Add(shorter[0], l[j], 0, carry, &carry);
    r[n] = carry;
    for (std::size_t i = 1; i < shorter.size(); ++i) {
        const Limb s = shorter[i];
        Limb* row = r + i;
        carry = 0;
        for (std::size_t j = 0; j < n; ++j) row[j] = Multiply_Add(s, l[j], row[j], carry, &carry);
        row[n] = carry;
    }
    out->Trim();
}

// The k-th 32-bit piece of a magnitude, as though it were held in 32-bit
// limbs, so that what depends on that split does not depend on the limb.
std::uint32_t Piece(const Limbs& x, std::size_t k)
{
    constexpr std::size_t per_limb = limb_bits / 32;
    return static_cast<std::uint32_t>(x[k / per_limb] >> (32 * (k % per_limb)));
}

// The leading 64 bits of a magnitude, and the power of two they stand for
// relative to its least significant bit.
double Leading_Bits(const Limbs& x, long* shift)
{
    const std::size_t n = static_cast<std::size_t>((Bit_Count(x) + 31) / 32);
    if (n <= 2) {
        *shift = 0;
        return double(n == 2 ? (std::uint64_t(Piece(x, 1)) << 32) | Piece(x, 0) : Piece(x, 0));
    }
    // Three pieces give at least 65 significant bits; the rest only nudge the
    // last of them.
    *shift = 32 * static_cast<long>(n - 3);
    return std::ldexp(double(Piece(x, n - 1)), 64) + std::ldexp(double(Piece(x, n - 2)), 32) +
           double(Piece(x, n - 3));
}

}  // namespace

Dyadic::Dyadic(double x)
{
    if (x == 0) return;
    negative = std::signbit(x);
    int e;
    std::uint64_t m = Integer_Significand(x, &e);
    const int zeros = Trailing_Zeros(m);
    m >>= zeros;
    exponent = static_cast<long>(e) + zeros;
    std::size_t n = 0;
    magnitude.Set_Size(64 / limb_bits);
    for (; m != 0; ++n) {
        magnitude[n] = static_cast<Limb>(m);
        m = (m >> (limb_bits / 2)) >> (limb_bits / 2);
    }
    magnitude.Set_Size(n);
}

Dyadic Dyadic::Power_Of_Two(int k)
{
    Dyadic p;
    p.magnitude.Set_Size(1);
    p.magnitude[0] = 1;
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
    Limb* x = magnitude.data();
    std::size_t zero_limbs = 0;
    while (x[zero_limbs] == 0) ++zero_limbs;
    const int bits = Trailing_Zeros(static_cast<std::uint64_t>(x[zero_limbs]));
    if (zero_limbs == 0 && bits == 0) return;
    const std::size_t n = magnitude.size() - zero_limbs;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Limb low = x[i + zero_limbs], high = x[i + zero_limbs + 1];
        x[i] = (low >> bits) | ((high << 1) << (limb_bits - 1 - bits));
    }
    x[n - 1] = x[n - 1 + zero_limbs] >> bits;
    magnitude.Set_Size(n);
    magnitude.Trim();
    exponent += limb_bits * static_cast<long>(zero_limbs) + bits;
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

// On the finer of the two exponents, the other magnitude lifted as it is
// read. The finer one's lowest bit is set, and the lifted one's is clear
// unless the exponents agree: only then can the result end in zeros.
void Dyadic::Sum(const Dyadic& x, const Dyadic& y, bool negative_y, Dyadic* r)
{
    if (y.Is_Zero()) {
        *r = x;
        return;
    }
    if (x.Is_Zero()) {
        *r = y;
        r->negative = negative_y;
        return;
    }
    const bool x_finer = x.exponent <= y.exponent;
    const Dyadic& fine = x_finer ? x : y;
    const Dyadic& coarse = x_finer ? y : x;
    const bool negative_fine = x_finer ? x.negative : negative_y;
    const bool negative_coarse = x_finer ? negative_y : x.negative;
    const long shift = coarse.exponent - fine.exponent;
    const Lifted lifted(coarse.magnitude, shift);
    r->exponent = fine.exponent;
    if (negative_fine == negative_coarse) {
        Add_Magnitudes(fine.magnitude, lifted, &r->magnitude);
        r->negative = negative_fine;
    } else {
        const int order = Compare_Lifted(fine.magnitude, coarse.magnitude, shift);
        if (order == 0) {
            r->magnitude.Set_Size(0);
        } else if (order > 0) {
            Subtract_Lifted(fine.magnitude, lifted, &r->magnitude);
        } else {
            Subtract_From_Lifted(lifted, fine.magnitude, &r->magnitude);
        }
        r->negative = order > 0 ? negative_fine : negative_coarse;
    }
    if (shift == 0) r->Normalize();
}

Dyadic operator+(const Dyadic& x, const Dyadic& y)
{
    Dyadic r;
    Dyadic::Sum(x, y, y.negative, &r);
    return r;
}

Dyadic operator-(const Dyadic& x, const Dyadic& y)
{
    Dyadic r;
    Dyadic::Sum(x, y, !y.negative, &r);
    return r;
}

Dyadic operator*(const Dyadic& x, const Dyadic& y)
{
    Dyadic r;
    if (x.Is_Zero() || y.Is_Zero()) return r;
    // Odd times odd is odd: the product needs no normalizing.
    Multiply_Magnitudes(x.magnitude, y.magnitude, &r.magnitude);
    r.exponent = x.exponent + y.exponent;
    r.negative = x.negative != y.negative;
    return r;
}

int Dyadic::Compare_Magnitudes(const Dyadic& x, const Dyadic& y)
{
    if (x.exponent <= y.exponent) return Compare_Lifted(x.magnitude, y.magnitude, y.exponent - x.exponent);
    return -Compare_Lifted(y.magnitude, x.magnitude, x.exponent - y.exponent);
}

int Compare(const Dyadic& x, const Dyadic& y)
{
    if (x.Sign() != y.Sign()) return x.Sign() < y.Sign() ? -1 : 1;
    if (x.Is_Zero()) return 0;
    return x.Sign() * Dyadic::Compare_Magnitudes(x, y);
}

bool Dyadic::Truncated(std::size_t limbs, Dyadic* result, long* error_exponent) const
{
    const std::size_t n = magnitude.size();
    if (n <= limbs) return false;
    const std::size_t dropped = n - limbs;
    result->magnitude.Set_Size(limbs);
    for (std::size_t i = 0; i < limbs; ++i) result->magnitude[i] = magnitude[i + dropped];
    // The dropped limbs hold less than one unit of the lowest one kept.
    result->exponent = exponent + limb_bits * static_cast<long>(dropped);
    result->negative = negative;
    result->Normalize();
    *error_exponent = exponent + limb_bits * static_cast<long>(dropped);
    return true;
}

long Dyadic::Leading_Exponent() const
{
    return exponent + Bit_Count(magnitude) - 1;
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
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < magnitude.size(); ++i) m |= std::uint64_t(magnitude[i]) << (limb_bits * i);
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
    const long first = low >= 0 ? low / limb_bits : (low - (limb_bits - 1)) / limb_bits;
    for (long limb = std::max(first, 0L); limb * limb_bits < low + 64 && limb < static_cast<long>(x.size()); ++limb) {
        const long shift = limb * limb_bits - low;  // where that limb's bit 0 lands
        const std::uint64_t v = x[static_cast<std::size_t>(limb)];
        if (shift >= 0) bits |= v << shift;
        else bits |= v >> -shift;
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
