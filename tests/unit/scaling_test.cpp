#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "arith/PowerOfTwoScaling.h"

namespace {

constexpr double tiny = std::numeric_limits<double>::denorm_min();
constexpr double huge = std::numeric_limits<double>::max();

// The bit tricks agree with the library's ilogb, ldexp and nextafter,
// subnormals, overflow and underflow included.
TEST(Bits, AgreeWithTheLibrary)
{
    for (const double x : {1.0, -1.0, 0.75, 3.0, 1e300, -1e-300, huge, std::numeric_limits<double>::min(), tiny,
                           -3 * tiny, 0x1.8p-1060}) {
        EXPECT_EQ(std::ilogb(x), Binary_Exponent(x)) << x;
        for (const int n : {0, 1, -1, 60, -60, 1023, -1022, 1100, -1100, -1074, 2000, -2000}) {
            const double expected = std::ldexp(x, n), actual = Times_Power_Of_Two(x, n);
            EXPECT_TRUE(expected == actual || (std::isnan(expected) && std::isnan(actual))) << x << " * 2^" << n;
            EXPECT_EQ(Bits_Of(expected), Bits_Of(Times_Power_Of_Two_Of_Any(x, n))) << x << " * 2^" << n;
        }
    }
    for (const double x : {1.0, -1.0, 0.0, -0.0, tiny, -tiny, huge, -huge, 1e-310, 0x1p-1022, -2.5}) {
        EXPECT_EQ(std::nextafter(x, std::numeric_limits<double>::infinity()), Next_Double(x, true)) << x;
        EXPECT_EQ(std::nextafter(x, -std::numeric_limits<double>::infinity()), Next_Double(x, false)) << x;
    }
}

// Underflow to a subnormal rounds once, to nearest even, as ldexp does:
// 1.5 * 2^-1074 lies halfway between 1 and 2 subnormal units.
TEST(Bits, UnderflowRoundsLikeLdexp)
{
    EXPECT_EQ(2 * tiny, Times_Power_Of_Two(1.5, -1074));
    EXPECT_EQ(std::ldexp(1.5, -1074), Times_Power_Of_Two(1.5, -1074));
    EXPECT_EQ(std::ldexp(1 + 0x1p-52, -1070), Times_Power_Of_Two(1 + 0x1p-52, -1070));
    // Ties to the even neighbour, below and above: 2.5 and 3.5 units, and
    // 2^51 + 1/2 units from a significand whose last bit alone is dropped.
    EXPECT_EQ(2 * tiny, Times_Power_Of_Two(1.25, -1073));
    EXPECT_EQ(-4 * tiny, Times_Power_Of_Two(-1.75, -1073));
    EXPECT_EQ(0x1p-1023, Times_Power_Of_Two(1 + 0x1p-52, -1023));
    EXPECT_EQ(0x1p-1023 + 2 * tiny, Times_Power_Of_Two(1 + 0x3p-52, -1023));
    // Every significand's last bits, at every power from just above the
    // normal range to below the last subnormal, normal and subnormal x.
    std::uint64_t bits = 0x9e3779b97f4a7c15;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 6364136223846793005 + 1442695040888963407;
        const int exponent = static_cast<int>((bits >> 40) % 2098) - 1074;
        const double x = std::ldexp(1 + static_cast<double>(bits >> 12) * 0x1p-52, exponent) * (bits & 1 ? -1 : 1);
        for (int n = -1090; n <= -1010; n += 1 + static_cast<int>(bits >> 61)) {
            ASSERT_EQ(Bits_Of(std::ldexp(x, n)), Bits_Of(Times_Power_Of_Two(x, n))) << x << " * 2^" << n;
        }
        // A subnormal x, scaled up into the normal range and down out of it.
        const double small = Double_From_Bits(bits >> 12) * (bits & 2 ? -1 : 1);
        for (int n = -60; n <= 1100; n += 1 + static_cast<int>(bits >> 59)) {
            ASSERT_EQ(Bits_Of(std::ldexp(small, n)), Bits_Of(Times_Power_Of_Two_Of_Any(small, n))) << small << " * 2^" << n;
        }
        // Far beyond either end of the range.
        for (int n = -2200; n <= 2200; n += 37 + static_cast<int>(bits >> 58)) {
            const double expected = std::ldexp(x, n), actual = Times_Power_Of_Two(x, n);
            ASSERT_EQ(expected, actual) << x << " * 2^" << n;
            ASSERT_EQ(std::signbit(expected), std::signbit(actual)) << x << " * 2^" << n;
        }
    }
}

struct Scaled_Case {
    const char* name;
    Cubic p;
    double largest_root;  // modulus
};

const Scaled_Case scaled_cases[] = {
    {"(x-1)(x-2)(x-3)", {1, -6, 11, -6}, 3},
    {"x^3-8", {1, 0, 0, -8}, 2},
    {"(x-1e7)(x-1)(x+1)", {1, -1e7, -1, 1e7}, 1e7},
    {"1e300(3x^3-2x^2+x+5)", {3e300, -2e300, 1e300, 5e300}, 1.1},
    {"(x-1e-100)^3", {1, -3e-100, 3e-200, -1e-300}, 1e-100},
    {"(x-1e100)(x^2+1)", {1, -1e100, 1, -1e100}, 1e100},
};

// In y = x / 2^m every root has |y| < 1, the largest coefficient lies in
// [1, 2), and every coefficient is the original times a power of two.
TEST(Scaling, RootsInsideTheUnitIntervalLargestCoefficientNearOne)
{
    for (const Scaled_Case& q : scaled_cases) {
        const int m = Root_Scale_Exponent(q.p);
        EXPECT_LT(q.largest_root, std::ldexp(1.0, m)) << q.name;
        EXPECT_GT(q.largest_root, std::ldexp(1.0, m - 4)) << q.name << ": the bound is loose";
        const Cubic s = Scaled(q.p, m);
        const double largest = std::fmax(std::fmax(std::fabs(s.a), std::fabs(s.b)), std::fmax(std::fabs(s.c), std::fabs(s.d)));
        EXPECT_GE(largest, 1) << q.name;
        EXPECT_LT(largest, 2) << q.name;
        const double original[] = {q.p.a, q.p.b, q.p.c, q.p.d}, scaled[] = {s.a, s.b, s.c, s.d};
        for (int k = 0; k < 4; ++k) {
            if (original[k] == 0) continue;
            const double ratio = scaled[k] / original[k];
            EXPECT_EQ(std::ldexp(1.0, std::ilogb(ratio)), ratio) << q.name << ", coefficient " << k;
        }
        EXPECT_TRUE(Fits_One_Scaling(q.p, m)) << q.name;
        // The solver's one pass over the exponents: the same scaling.
        const Cubic_Scaling once = Scaling_Of(q.p, true);
        EXPECT_EQ(once.m, m) << q.name;
        EXPECT_EQ(once.split, Split::None) << q.name;
        EXPECT_TRUE(once.exact) << q.name;
        const double scaled_once[] = {once.scaled.a, once.scaled.b, once.scaled.c, once.scaled.d};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(scaled_once[k], scaled[k]) << q.name << ", coefficient " << k;
            if (scaled[k] != 0) {
                EXPECT_GE(std::fabs(scaled[k]), std::ldexp(1.0, once.smallest_exponent)) << q.name;
            }
        }
    }
}

struct Split_Case {
    const char* name;
    Cubic p;
    Split split;
};

const Split_Case split_cases[] = {
    {"(x-1)(x-2)(x-3)", {1, -6, 11, -6}, Split::None},
    {"roots 1.2e308 and +-2.5e-154", {1, -1.23456789e308, 7, 8}, Split::Large_Root},
    {"roots 1e300, +-i", {1, -1e300, 1, -1e-300}, Split::Large_Root},
    {"roots -1e-320 and a pair of modulus 1", {1, 1, 1, 1e-320}, Split::Small_Root},
    {"roots 7e402, -2.8e86, -5.6e-376", {-3.0251883928918704e-232, 2.1177610222745817e+171, 6.026044940174836e+257,
                                         3.391027006714473e-118},
     Split::Small_Root},
    // c underflows in the scaled cubic, but every root has modulus 4e105.
    {"c negligible at every root", {-5.3110169373769199e-119, -3.0619147569638109e-131, -4.4158372558232495e-253,
                                    3.329324643287947e+198},
     Split::None},
};

TEST(Scaling, SplitWhereTheRootsAreTooFarApart)
{
    for (const Split_Case& q : split_cases) {
        EXPECT_EQ(q.split, Split_Of(q.p, Root_Scale_Exponent(q.p))) << q.name;
        EXPECT_EQ(q.split, Scaling_Of(q.p, true).split) << q.name;
    }
}

// The quadratic's exponent comes from the same rule: x^2 - 2^100 x + 1 has
// roots 2^100 and 2^-100, inside 2^102 (twice the bound, rounded up).
TEST(Scaling, QuadraticExponentFollowsFujiwara)
{
    const double coefficients[] = {1, -0x1p100, 1};
    int k = 0;
    ASSERT_TRUE(Root_Scale_Exponent(coefficients, 2, &k));
    EXPECT_EQ(102, k);
    const double no_lower[] = {3, 0, 0};
    EXPECT_FALSE(Root_Scale_Exponent(no_lower, 2, &k));
}

}  // namespace
