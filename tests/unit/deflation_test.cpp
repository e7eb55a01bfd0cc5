#include <cmath>

#include <gtest/gtest.h>

#include "estimate/Deflation.h"
#include "arith/PowerOfTwoScaling.h"
#include "estimate/RealRootSearch.h"
#include "ulp.h"

namespace {

// Dividing a large root out from the leading coefficient cancels; from the
// constant term it does not. 107.3x^3+1.544e8x^2+9477x-9.053e-4 has the
// roots -1439869.52, -6.146e-5 and 9.538e-8: the quadratic must keep the
// two small ones real (a negative discriminant would make them a pair).
TEST(Deflation, KahansChoiceKeepsSmallRootsReal)
{
    const Cubic cubic{107.25693490389796, 154435991.83935568, 9476.880633104201, -0.0009053240727896014};
    const int m = Root_Scale_Exponent(cubic);
    const Cubic p = Scaled(cubic, m);
    int passes;
    const double r = Root_From_Far_Left(p, m, default_newton_patience, &passes);
    EXPECT_NEAR(-1439869.5242517262, std::ldexp(r, m), 1e-9);
    const Quadratic q = Deflate(p, r);
    const double discriminant = q.b * q.b - 4 * q.a * q.c;
    EXPECT_GT(discriminant, 0);
    const double small = std::ldexp((-q.b + std::sqrt(discriminant)) / (2 * q.a), m);
    EXPECT_NEAR(9.5381498010485118e-8, small, 1e-6 * 9.5381498010485118e-8);
}

// (x-1)(x-2)(x-3) divided by (x-1) is x^2 - 5x + 6, exactly.
TEST(Deflation, ExactRootGivesTheExactQuadratic)
{
    const Quadratic q = Deflate({1, -6, 11, -6}, 1);
    EXPECT_EQ(1, q.a);
    EXPECT_EQ(-5, q.b);
    EXPECT_EQ(6, q.c);
}

struct Refinement_Case {
    const char* name;
    double start, other;
    double expected;
};

// (x-1)(x-2)(x-3) with the first root 1: a start refined onto 3 is kept
// only where 3 lies closer to it than half its distance to the other root.
const Refinement_Case refinement_cases[] = {
    {"2.9, other root 2: refined to 3", 2.9, 2, 3},
    {"2.9, other root 2.95: kept", 2.9, 2.95, 2.9},
    {"2.0000001, other root 3: refined to 2", 2.0000001, 3, 2},
};

TEST(Deflation, RefinementStaysNearItsStart)
{
    const Cubic p{1, -6, 11, -6};
    for (const Refinement_Case& q : refinement_cases) {
        EXPECT_EQ(q.expected, Refine_Deflated_Root(p, q.start, 1, q.other)) << q.name;
    }
}

// (x-1)(x^2+1e-6): the pair +-0.001i from a start with an imaginary part
// a quarter off, to within an ulp of each part, and a start that would
// slide onto the real root 1 is kept.
TEST(Deflation, PairRefinedAgainstTheCubic)
{
    const Cubic p{1, -1, 1e-6, -1e-6};
    const Complex z = Refine_Deflated_Pair(p, {1e-9, 0.00075}, 1);
    EXPECT_LE(std::fabs(z.re), 1e-20);
    EXPECT_LE(Ulps_Between(0.001, z.im), 1);
    const Complex kept = Refine_Deflated_Pair(p, {0.9, 1e-3}, 1);
    EXPECT_EQ(0.9, kept.re);
    EXPECT_EQ(1e-3, kept.im);
}

}  // namespace
