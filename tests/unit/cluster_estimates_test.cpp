#include "estimate/ClusterEstimates.h"

#include <cmath>

#include <gtest/gtest.h>

#include "arith/PowerOfTwoScaling.h"
#include "rounded_roots.h"

namespace {

struct Cluster_Case {
    const char* equation;
    Cubic p;
};

// Three roots within 2^-20 of each other, where the closed forms in double
// place them about as far off as they lie apart.
const Cluster_Case cluster_cases[] = {
    {"-1e244 (x-1)^3, its coefficients rounded",
     {-1.0000000000000001e+244, 3.0000000000000004e+244, -3.0000000000000004e+244, 1.0000000000000001e+244}},
    {"-3e-195 (x-1)^3, its coefficients rounded",
     {-3.0000000000000003e-195, 9.0000000000000012e-195, -9.0000000000000012e-195, 3.0000000000000003e-195}},
    {"(x-2)(x-2-2^-24)(x-2+2^-24)", {1, -6, 12 - 0x1p-48, -8 + 0x1p-47}},
    {"(x+3)(x+3-2^-22)(x+3+2^-22)", {1, 9, 27 - 0x1p-44, 27 - 3 * 0x1p-44}},
};

double Ulps_Apart(double x, double y)
{
    return std::fabs(x - y) / (std::nextafter(std::fabs(y), INFINITY) - std::fabs(y));
}

TEST(Cluster_Estimates, WithinAFewDoublesOfTheRoots)
{
    for (const Cluster_Case& c : cluster_cases) {
        const Rounded_Roots exact = Correctly_Rounded_Roots({c.p.a, c.p.b, c.p.c, c.p.d});
        ASSERT_EQ(exact.real_count, 3) << c.equation;
        const int m = Root_Scale_Exponent(c.p);
        double roots[3];
        ASSERT_TRUE(Cluster_Estimates(Scaled(c.p, m), roots)) << c.equation;
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(Ulps_Apart(std::ldexp(roots[k], m), exact.real[k]), 4) << c.equation << ", root " << k;
        }
    }
}

TEST(Cluster_Estimates, NoneWithoutThreeRealRootsOrInRange)
{
    double roots[3];
    EXPECT_FALSE(Cluster_Estimates({1, 0, 1, 0}, roots)) << "x^3+x";
    EXPECT_FALSE(Cluster_Estimates({1, -3, 3, -1 + 0x1p-52}, roots)) << "(x-1)^3 + 2^-52, one real root";
    EXPECT_FALSE(Cluster_Estimates({0x1p-600, 1, 1, 1}, roots)) << "a below 2^-500";
}

}  // namespace
