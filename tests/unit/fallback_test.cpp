// Equations whose roots floating point proves, kept off the exact search:
// each once took the search hundreds of exact comparisons (a hundred
// microseconds and more), although a proof holds for every root. The roots
// are checked against the correctly rounded reference as well.

#include <cmath>
#include <cstdio>
#include <string>

#include <cubic/cubic.h>
#include <gtest/gtest.h>

#include "case_name.h"
#include "rounded_roots.h"
#include "rounding/FallbackCounts.h"

namespace {

struct Proven_Case {
    const char* name;
    double a, b, c, d;
};

void PrintTo(const Proven_Case& q, std::ostream* os)
{
    char coefficients[128];
    std::snprintf(coefficients, sizeof coefficients, "a=%.17g b=%.17g c=%.17g d=%.17g", q.a, q.b, q.c, q.d);
    *os << q.name << ": " << coefficients;
}

class No_Exact_Search : public testing::TestWithParam<Proven_Case> {};

TEST_P(No_Exact_Search, ProvesEveryRoot)
{
    const Proven_Case& q = GetParam();
    const Fallback_Counts before = fallback_counts;
    cubic_roots roots;
    cubic_solve(q.a, q.b, q.c, q.d, &roots);
    EXPECT_EQ(fallback_counts.real_roots - before.real_roots, 0);
    EXPECT_EQ(fallback_counts.pair_real_parts - before.pair_real_parts, 0);
    EXPECT_EQ(fallback_counts.pair_imag_parts - before.pair_imag_parts, 0);
    EXPECT_EQ(fallback_counts.comparisons - before.comparisons, 0);

    const Rounded_Roots exact = Correctly_Rounded_Roots({q.a, q.b, q.c, q.d});
    ASSERT_EQ(roots.real_count, exact.real_count);
    for (int k = 0; k < exact.real_count; ++k) EXPECT_EQ(roots.re[k], exact.real[k]) << "root " << k;
    if (exact.real_count == 1) {
        EXPECT_EQ(roots.re[1], exact.pair_real);
        EXPECT_EQ(roots.im[1], exact.pair_imag);
    }
}

// Two roots 2^-26 or so apart relative to their size, where the deflated
// quadratic's discriminant is lost to rounding, or its roots are good to
// only 30 bits; with a third root beyond the double range where the
// coefficients span 2^2000, so that no one scaling holds the three.
const Proven_Case proven_cases[] = {
    {"roots 15.6627773 and 15.6627777, a double root of the deflated quadratic", 6.2787769457167419,
     -192.86011165721629, 1420.4723988087253, 938.6191909704321},
    {"roots -9.2341081e-138 and -9.2341080e-138 beside one below -2^1024", 1.0312904755553956e-310,
     4.0874809539271062e+295, 7.5488482078791542e+158, 3.4853440241018769e+21},
    {"roots 1.35771230e-154 and 1.35771232e-154 beside one above 2^1024", -2.0136308514620047e-299,
     3.7014915759580348e+224, -1.0051121354642482e+71, 6.8232655952757639e-84},
    // bc - ad cancels to the low part of ad: the pair's real part, 2^-54 or
    // so, lies 2^-551 below its modulus.
    {"pair 3.9e-17 +- 1e150 i beside -1e300", 1e-300, 1, 1, 1.0000000000000001e+300},
    // A real part below the normal range, whose estimate lies half-way
    // between two subnormals while its remainder decides which.
    {"pair 1.0939e-308 +- 113176 i beside one below -2^1024", 5.5631913796148367e-309, 9.6230750696257539e+83,
     -2.105288194860737e-224, 1.232602876539046e+94},
};

INSTANTIATE_TEST_SUITE_P(Table, No_Exact_Search, testing::ValuesIn(proven_cases),
                         [](const testing::TestParamInfo<Proven_Case>& info) { return Case_Name(info.param.name); });

}  // namespace
