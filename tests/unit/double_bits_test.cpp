// The bit-level helpers the proofs lean on, against values written out:
// the significand and exponent of doubles of every kind, and the half gaps
// to the neighbours on either side, whose asymmetry at a power of two
// flips with the sign.
#include "arith/DoubleBits.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct Split_Case {
    const char* name;
    double x, significand;
    int exponent;
};

TEST(Double_Bits, SplitExponentOfEveryKind)
{
    const Split_Case cases[] = {
        {"-6", -6, -1.5, 2},
        {"1", 1, 1, 0},
        {"the least normal", std::numeric_limits<double>::min(), 1, -1022},
        {"the least subnormal", 0x1p-1074, 1, -1074},
        {"-3 units of 2^-1074", -0x3p-1074, -1.5, -1073},
        {"the largest subnormal", 0x1p-1022 - 0x1p-1074, 2 - 0x1p-51, -1023},
        {"a subnormal with low bits", 0x1.00001p-1030, 0x1.00001p0, -1030},
        {"0", 0, 0, 0},
    };
    for (const Split_Case& c : cases) {
        const Significand_And_Exponent s = Split_Exponent(c.x);
        EXPECT_EQ(s.significand, c.significand) << c.name;
        EXPECT_EQ(s.exponent, c.exponent) << c.name;
        EXPECT_EQ(std::ldexp(s.significand, s.exponent), c.x) << c.name;
    }
}

struct Gap_Case {
    const char* name;
    double y, below, above;
};

TEST(Double_Bits, HalfGapsOnEitherSide)
{
    const double half_ulp_of_1 = 0x1p-53;
    const Gap_Case cases[] = {
        {"1.5", 1.5, half_ulp_of_1, half_ulp_of_1},
        {"-1.5", -1.5, half_ulp_of_1, half_ulp_of_1},
        // Toward zero from a power of two the doubles are twice as dense.
        {"1", 1, half_ulp_of_1 / 2, half_ulp_of_1},
        {"-1", -1, half_ulp_of_1, half_ulp_of_1 / 2},
        {"-2^-900", -0x1p-900, 0x1p-953, 0x1p-954},
        {"3 2^40", 0x3p40, 0x1p-12, 0x1p-12},
    };
    for (const Gap_Case& c : cases) {
        double below, above;
        Half_Gaps(c.y, &below, &above);
        EXPECT_EQ(below, c.below) << c.name;
        EXPECT_EQ(above, c.above) << c.name;
        // The half-way points are where rounding changes.
        EXPECT_EQ(c.y - below * 0.75, c.y) << c.name;
        EXPECT_NE(c.y - below * 1.25, c.y) << c.name;
        EXPECT_EQ(c.y + above * 0.75, c.y) << c.name;
        EXPECT_NE(c.y + above * 1.25, c.y) << c.name;
    }
}

}  // namespace
