// Exact sums of products of four doubles in a fixed width against GMP's
// rationals: products placed across every digit boundary, cancellation to
// a single bit and to zero, the widest spread of exponents held and the
// first refused, and the discriminant of every cubic of the test families.
// Built twice: with the digits the compiler offers and with 32-bit digits.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include "arith/ProductSum.h"
#include "families.h"
#include "rounding/Discriminant.h"

namespace {

mpq_class Power_Of_Two(long k)
{
    mpq_class p = 1;
    if (k >= 0) p.get_num() <<= static_cast<mp_bitcnt_t>(k);
    else p.get_den() <<= static_cast<mp_bitcnt_t>(-k);
    return p;
}

struct Term {
    int k;
    double x[4];
};

mpq_class Exact_Sum(const std::vector<Term>& terms)
{
    mpq_class sum = 0;
    for (const Term& t : terms) sum += mpq_class(t.k) * t.x[0] * t.x[1] * t.x[2] * t.x[3];
    return sum;
}

// The exponent of x's last significand bit, as the sum takes it.
int Lowest_Bit(double x)
{
    return std::fpclassify(x) == FP_SUBNORMAL ? -1074 : std::ilogb(x) - 52;
}

// Whether the terms' lowest bits lie within widest_spread of each other.
bool Within_Width(const std::vector<Term>& terms)
{
    int lowest = 1 << 20, highest = -(1 << 20);
    for (const Term& t : terms) {
        if (t.k == 0 || t.x[0] == 0 || t.x[1] == 0 || t.x[2] == 0 || t.x[3] == 0) continue;
        const int e = Lowest_Bit(t.x[0]) + Lowest_Bit(t.x[1]) + Lowest_Bit(t.x[2]) + Lowest_Bit(t.x[3]);
        lowest = std::min(lowest, e);
        highest = std::max(highest, e);
    }
    return highest - lowest <= widest_spread;
}

// 1 <= |high| <= 2, |low| within half an ulp of high, high + low within
// 2^-104 of the value relative to it; zero exactly as zero.
void Expect_Leading_Parts(const Leading_Parts& s, const mpq_class& exact, const std::string& what)
{
    SCOPED_TRACE(what);
    if (exact == 0) {
        EXPECT_TRUE(s.high == 0 && s.low == 0);
        return;
    }
    ASSERT_EQ(sgn(exact), s.high > 0 ? 1 : -1);
    EXPECT_TRUE(std::fabs(s.high) >= 1 && std::fabs(s.high) <= 2) << s.high;
    EXPECT_LE(std::fabs(s.low), 0x1p-53 * std::fabs(s.high));
    const mpq_class scaled = exact * Power_Of_Two(-s.exponent);
    EXPECT_LE(abs(mpq_class(s.high) + mpq_class(s.low) - scaled), abs(scaled) * Power_Of_Two(-104));
}

// The sum of the terms, each from two exact products of two factors.
void Expect_Sum(const std::vector<Term>& terms, const std::string& what)
{
    std::vector<Exact_Pair> pairs;
    pairs.reserve(2 * terms.size());
    std::vector<Product_Term> products;
    for (const Term& t : terms) {
        pairs.push_back(Pair_Of(t.x[0], t.x[1]));
        pairs.push_back(Pair_Of(t.x[2], t.x[3]));
        products.push_back({t.k, &pairs[pairs.size() - 2], &pairs.back()});
    }
    Leading_Parts s;
    const bool held = Exact_Product_Sum(products.data(), static_cast<int>(products.size()), &s);
    ASSERT_EQ(Within_Width(terms), held) << what;
    if (held) Expect_Leading_Parts(s, Exact_Sum(terms), what);
}

constexpr double all_ones = 0x1.fffffffffffffp0;  // 2^53 - 1 in its significand

// The largest significands, their products carrying across every digit,
// each term shifted against the first by every amount up to the widest
// spread and one past it, added and subtracted.
TEST(Product_Sum, CarriesAcrossEveryDigitBoundary)
{
    for (int shift = 0; shift <= widest_spread + 1; ++shift) {
        const double far = std::ldexp(all_ones, shift);
        for (const int k : {1, -1, 96, -127}) {
            const std::string what = "shift " + std::to_string(shift) + ", k " + std::to_string(k);
            Expect_Sum({{127, {all_ones, all_ones, all_ones, all_ones}}, {k, {far, all_ones, all_ones, all_ones}}},
                       what);
            Expect_Sum({{-1, {1, 1, 1, 1}}, {k, {far, all_ones, -all_ones, 1.5}}, {1, {0x1p-52, 1, 1, 1}}}, what);
        }
    }
}

// Terms that cancel to zero, to the last bit of the largest, and to a bit
// far below it: the leading parts come from the bits that are left.
TEST(Product_Sum, CancellationToOneBitAndToZero)
{
    const double below_one = 0x1.fffffffffffffp-1;  // 1 - 2^-53
    const double subnormal = 0x1.8p-1070;
    const struct {
        const char* what;
        std::vector<Term> terms;
    } cases[] = {
        {"p - p", {{3, {all_ones, 1.25, -7, 0.5}}, {3, {-all_ones, 1.25, -7, 0.5}}}},
        {"(1 - 2^-53)^4 - 1 + 4 2^-53", {{1, {below_one, below_one, below_one, below_one}}, {-1, {1, 1, 1, 1}},
                                         {4, {0x1p-53, 1, 1, 1}}}},
        {"(2 - 2^-52)^2 - 4 + 2^-50 = 2^-104",
         {{1, {all_ones, all_ones, 1, 1}}, {-4, {1, 1, 1, 1}}, {1, {0x1p-50, 1, 1, 1}}}},
        {"five terms of one sign", {{18, {1, 2, 3, 4}}, {4, {0.1, 0.2, 0.3, 0.4}}, {1, {5, 6, 7, 8}},
                                     {4, {all_ones, 3, 3, 3}}, {27, {1e-3, 1e-3, 1e3, 1e3}}}},
        {"subnormal factors", {{1, {subnormal, 1, 1, 1}}, {-1, {0x1p-1070, 0x1p-1, 0x1p1, 1}}}},
        {"a zero factor drops its term", {{1, {0, 1e300, 1e300, 1e300}}, {5, {1e-300, 1e-300, 1e-300, 1}}}},
    };
    for (const auto& c : cases) Expect_Sum(c.terms, c.what);
}

// The discriminant of every cubic of the accuracy and rounding families
// (near-multiple roots, pairs close to the axis, exactly multiple roots,
// the ends of the double range), and its sign as the solver decides it.
TEST(Product_Sum, EveryDiscriminantOfTheTestFamilies)
{
    int held = 0;
    for (const Family& family : Exact_Test_Families(300, 20261215)) {
        for (const Coefficients& p : family.cubics) {
            const double a = p.a, b = p.b, c = p.c, d = p.d;
            const std::vector<Term> terms = {
                {18, {a, b, c, d}}, {-4, {b, b, b, d}}, {1, {b, b, c, c}}, {-4, {a, c, c, c}}, {-27, {a, a, d, d}}};
            const std::string what = family.name + ": " + std::to_string(a) + ", " + std::to_string(b) + ", " +
                                     std::to_string(c) + ", " + std::to_string(d);
            Leading_Parts s;
            const bool fits = Discriminant_Leading_Parts(a, b, c, d, &s);
            ASSERT_EQ(Within_Width(terms), fits) << what;
            if (!fits) continue;
            ++held;
            const mpq_class exact = Exact_Sum(terms);
            Expect_Leading_Parts(s, exact, what);
            EXPECT_EQ(sgn(exact), Discriminant_Sign(a, b, c, d)) << what;
        }
    }
    EXPECT_GT(held, 3000);
}

}  // namespace
