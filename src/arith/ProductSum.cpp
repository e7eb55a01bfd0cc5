// Exact sums of products of four doubles: each product an integer of a few
// digits times a power of two, the sum a two's complement integer of 384
// bits whose lowest bit is the lowest of the products'.
#include "arith/ProductSum.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "arith/Contract.h"
#include "arith/DoubleBits.h"
#include "arith/DoubleDouble.h"

namespace {

using Digit = Product_Digit;
constexpr int digit_bits = product_digit_bits;
#if defined(__SIZEOF_INT128__) && !defined(CUBIC_NARROW_LIMBS)
__extension__ typedef unsigned __int128 Double_Digit;
#else
using Double_Digit = std::uint64_t;
#endif
static_assert(sizeof(Double_Digit) == 2 * sizeof(Digit), "a product of two digits fills a double digit");

// A product is below 2^7 (2^53)^4 = 2^219, a sum of five of them shifted by
// at most widest_spread below 2^(219 + 160 + 3): 384 bits hold it with its
// sign, and a product shifted into place, one digit more than it spans,
// stays inside them.
constexpr int product_bits = 7 + 4 * 53;
constexpr int sum_bits = 384;
static_assert(product_bits + widest_spread + 3 < sum_bits - 1, "the sum and its sign fit");
constexpr int sum_digits = sum_bits / digit_bits;
constexpr int pair_digits = 2 * significand_digits;
// The digits a product may occupy, of the 4 significand_digits + 1 it has.
constexpr int product_digits = (product_bits + digit_bits - 1) / digit_bits;
static_assert(2 * pair_digits + 1 > product_digits, "a product's digits reach one past those in use");

template <std::size_t n>
using Digits = std::array<Digit, n>;

// x y, schoolbook: each step x_i y_j + r + carry fits two digits,
// (2^w - 1)^2 + 2 (2^w - 1) = 2^2w - 1.
template <std::size_t n, std::size_t m>
Digits<n + m> Times(const Digit (&x)[n], const Digit (&y)[m])
{
    Digits<n + m> r{};
    for (std::size_t j = 0; j < m; ++j) {
        Digit carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Double_Digit t = Double_Digit(x[i]) * y[j] + r[i + j] + carry;
            r[i + j] = static_cast<Digit>(t);
            carry = static_cast<Digit>(t >> digit_bits);
        }
        r[n + j] = carry;
    }
    return r;
}

// |x| = significand 2^e, the significand below 2^53, in digits.
void Significand_Of(double x, Digit (&s)[significand_digits], int* e)
{
    const std::uint64_t m = Integer_Significand(x, e);
    for (int j = 0; j < significand_digits; ++j) s[j] = static_cast<Digit>(m >> (j * digit_bits));
}

struct Integer_Product {
    Digits<2 * pair_digits + 1> digit;  // the magnitude, least significant first
    int exponent;  // of the magnitude's lowest bit
    bool negative;
};

// k p below 2^(7 + 106) fills no more digits than p: the digit past them is
// zero, and (k p) q is formed from them.
static_assert(7 + 2 * 53 <= pair_digits * digit_bits, "k p fits the digits of p");

Integer_Product Product_Of(const Product_Term& t)
{
    const Digit k[1] = {static_cast<Digit>(std::abs(t.k))};
    Integer_Product product{{}, t.p->exponent, (t.k < 0) != t.p->negative};
    const Digits<pair_digits + 1> kp = Times(t.p->digit, k);
    if (!t.q) {
        std::copy(kp.begin(), kp.end(), product.digit.begin());
        return product;
    }
    Digit kp_digits[pair_digits];
    std::copy(kp.begin(), kp.begin() + pair_digits, kp_digits);
    const Digits<2 * pair_digits> kpq = Times(kp_digits, t.q->digit);
    std::copy(kpq.begin(), kpq.end(), product.digit.begin());
    product.exponent += t.q->exponent;
    product.negative = product.negative != t.q->negative;
    return product;
}

// sum += (-1)^negative |p| 2^shift modulo 2^sum_bits, the sum in two's
// complement: the digits past product_digits are zeros. Shifted by up to
// widest_spread, the product's bits stay below sum_bits - 1, but the digit
// that takes its top bits may lie past the sum's last one: it holds only
// zeros then, and the loop stops at the sum's end.
template <bool negative>
void Accumulate(Digit sum[sum_digits], const Integer_Product& p, int shift)
{
    const int q = shift / digit_bits, r = shift % digit_bits;
    CUBIC_ASSERT(shift >= 0 && shift <= widest_spread);
    Digit carry = 0, below = 0;
    int i = q;
    for (int j = 0; j <= product_digits && i < sum_digits; ++j, ++i) {
        const Digit d = p.digit[j];
        const Digit part = r == 0 ? d : static_cast<Digit>(static_cast<Digit>(d << r) | below);
        below = r == 0 ? 0 : static_cast<Digit>(d >> (digit_bits - r));
        const Digit x = sum[i];
        const Digit s = negative ? x - part : x + part;
        const Digit t = negative ? s - carry : s + carry;
        carry = negative ? Digit(x < part) | Digit(s < carry) : Digit(s < part) | Digit(t < s);
        sum[i] = t;
    }
    for (; carry != 0 && i < sum_digits; ++i) {
        const Digit x = sum[i];
        sum[i] = negative ? x - 1 : x + 1;
        carry = negative ? x == 0 : sum[i] == 0;
    }
}

void Negate(Digit sum[sum_digits])
{
    Digit carry = 1;
    for (int i = 0; i < sum_digits; ++i) {
        sum[i] = static_cast<Digit>(~sum[i] + carry);
        carry = carry != 0 && sum[i] == 0;
    }
}

// The position of the leading bit of v > 0, from exact conversions of at
// most 32 bits.
int Leading_Bit(Digit v)
{
    const std::uint64_t w = v;
    const auto top = static_cast<std::uint32_t>(w >> 32);
    return top != 0 ? 32 + Binary_Exponent(static_cast<double>(top))
                    : Binary_Exponent(static_cast<double>(static_cast<std::uint32_t>(w)));
}

// The 64 bits of the magnitude from bit position on, zeros below bit 0.
std::uint64_t Bits_From(const Digit sum[sum_digits], int position)
{
    std::uint64_t bits = 0;
    const int first = position >= 0 ? position / digit_bits : -((-position + digit_bits - 1) / digit_bits);
    for (int i = std::max(first, 0); i <= first + 64 / digit_bits && i < sum_digits; ++i) {
        const int at = i * digit_bits - position;  // where digit i's lowest bit lands
        const std::uint64_t v = sum[i];
        bits |= at >= 64 ? 0 : at >= 0 ? v << at : v >> -at;
    }
    return bits;
}

// The magnitude times 2^lowest. In units of the leading 64 bits' last one,
// the value is upper + lower 2^-64 plus the bits below, under 2^-64; upper
// less its last 11 bits is a double, and the rest, below 2^12, is rounded
// twice (lower's conversion by 2^-54, the sum by 2^-42). All of it is under
// 2^-41.9 against a value of at least 2^63: within 2^-104.9 relative.
Leading_Parts Leading_Parts_Of(const Digit magnitude[sum_digits], bool negative, int lowest)
{
    int h = sum_digits - 1;
    while (h >= 0 && magnitude[h] == 0) --h;
    if (h < 0) return {0, 0, 0};
    const int lead = h * digit_bits + Leading_Bit(magnitude[h]);
    const std::uint64_t upper = Bits_From(magnitude, lead - 63), lower = Bits_From(magnitude, lead - 127);
    constexpr std::uint64_t last_11_bits = 0x7ff;
    const double rest = static_cast<double>(upper & last_11_bits) + static_cast<double>(lower) * 0x1p-64;
    const Double_Double v = Normalized(static_cast<double>(upper & ~last_11_bits), rest);
    const double high = v.hi * 0x1p-63, low = v.lo * 0x1p-63;
    return {negative ? -high : high, negative ? -low : low, lead + lowest};
}

}  // namespace

Exact_Pair Pair_Of(double x, double y)
{
    Exact_Pair pair{};
    pair.zero = x == 0 || y == 0;
    if (pair.zero) return pair;
    Digit sx[significand_digits], sy[significand_digits];
    int ex, ey;
    Significand_Of(x, sx, &ex);
    Significand_Of(y, sy, &ey);
    const Digits<pair_digits> product = Times(sx, sy);
    std::copy(product.begin(), product.end(), pair.digit);
    pair.exponent = ex + ey;
    pair.negative = (x < 0) != (y < 0);
    return pair;
}

bool Exact_Product_Sum(const Product_Term* terms, int n, Leading_Parts* sum)
{
    CUBIC_ASSERT(n >= 0 && n <= 5);
    Integer_Product products[5];
    int m = 0;
    int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
    for (int i = 0; i < n; ++i) {
        if (terms[i].k == 0 || terms[i].p->zero || (terms[i].q && terms[i].q->zero)) continue;
        products[m] = Product_Of(terms[i]);
        lowest = std::min(lowest, products[m].exponent);
        highest = std::max(highest, products[m].exponent);
        ++m;
    }
    if (m == 0) {
        *sum = {0, 0, 0};
        return true;
    }
    if (highest - lowest > widest_spread) return false;
    Digit total[sum_digits] = {};
    for (int i = 0; i < m; ++i) {
        const int shift = products[i].exponent - lowest;
        if (products[i].negative) Accumulate<true>(total, products[i], shift);
        else Accumulate<false>(total, products[i], shift);
    }
    const bool negative = (total[sum_digits - 1] >> (digit_bits - 1)) != 0;
    if (negative) Negate(total);
    *sum = Leading_Parts_Of(total, negative, lowest);
    return true;
}
