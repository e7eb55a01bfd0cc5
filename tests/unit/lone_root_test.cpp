// The lone root of a split cubic from the quotient of two coefficients and
// Pellet's bound on the other two roots: each enclosure must hold the exact
// root (MPFR), each root proven must be the correctly rounded one, in the
// double range or beyond it, and nearly all must be proven.
//
// The sources are compiled into this test with the solver's floating-point
// options (see error_bound_tests in CMakeLists.txt).
#include "rounding/LoneRoot.h"

#include <mpfr.h>

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "arith/DoubleBits.h"
#include "mpfr_number.h"
#include "rounded_roots.h"

namespace {

using Big = Mpfr_Number<4000>;

// Whether the root Newton's iteration reaches from the enclosure's center
// lies within its radius.
bool Holds(const Cubic& p, const Real_Root_Enclosure& e)
{
    Big x, value, slope, t;
    mpfr_set_d(x.v, e.center, MPFR_RNDN);
    mpfr_add_d(x.v, x.v, e.rest, MPFR_RNDN);
    mpfr_mul_2si(x.v, x.v, e.e, MPFR_RNDN);
    for (int i = 0; i < 8; ++i) {
        Value_And_Slope(p, x.v, value, slope);
        mpfr_div(t.v, value.v, slope.v, MPFR_RNDN);
        mpfr_sub(x.v, x.v, t.v, MPFR_RNDN);
    }
    mpfr_mul_2si(x.v, x.v, -e.e, MPFR_RNDN);
    mpfr_sub_d(x.v, x.v, e.center, MPFR_RNDN);
    mpfr_sub_d(x.v, x.v, e.rest, MPFR_RNDN);
    mpfr_abs(x.v, x.v, MPFR_RNDN);
    return mpfr_cmp_d(x.v, e.radius) <= 0;
}

// The reference's lone root: the real root of largest magnitude for a
// large one, of least for a small one.
double Reference_Lone_Root(const Cubic& p, Split split)
{
    const Rounded_Roots exact = Correctly_Rounded_Roots({p.a, p.b, p.c, p.d});
    double lone = exact.real[0];
    for (int k = 1; k < exact.real_count; ++k) {
        const bool further = std::fabs(exact.real[k]) > std::fabs(lone);
        if (split == Split::Large_Root ? further : !further) lone = exact.real[k];
    }
    return lone;
}

::testing::AssertionResult Checked(const Cubic& p, Split split, bool* proven)
{
    Real_Root_Enclosure e;
    const Proven_Real_Root r = Prove_Lone_Root(p, split, &e);
    *proven = r.proven;
    if (e.radius < 0) return ::testing::AssertionSuccess();
    if (!Holds(p, e)) return ::testing::AssertionFailure() << "the root lies outside its enclosure";
    const double exact = Reference_Lone_Root(p, split);
    if (r.proven && !(r.value == exact && std::signbit(r.value) == std::signbit(exact))) {
        return ::testing::AssertionFailure() << "proven " << r.value << " where the root rounds to " << exact;
    }
    return ::testing::AssertionSuccess();
}

struct Case {
    const char* equation;
    Cubic p;
    Split split;
};

// Lone roots in the range, beyond it (to an infinity) and below it (a
// subnormal, a zero), beside a pair and beside two real roots.
const Case cases[] = {
    {"(x - 1e200)(x^2 + x + 1)", {1, -1e200, -1e200 + 1, -1e200}, Split::Large_Root},
    {"(x + 3e250)(x - 1)(x - 2)", {1, 3e250, -9e250, 6e250}, Split::Large_Root},
    {"1e-300 x^3 - 1e300 x^2 + x + 1 (its large root 1e600)", {1e-300, -1e300, 1, 1}, Split::Large_Root},
    {"(x - 1e-300)(x^2 + x + 1)", {1, 1 - 1e-300, 1 - 1e-300, -1e-300}, Split::Small_Root},
    {"x^3 + x^2 + 1e300 x - 1e-20 (its small root 1e-320)", {1, 1, 1e300, -1e-20}, Split::Small_Root},
    {"x^3 + x^2 + 1e300 x + 1e-40 (its small root -1e-340, -0)", {1, 1, 1e300, 1e-40}, Split::Small_Root},
};

TEST(Lone_Root, TableOfSplitCubics)
{
    for (const Case& c : cases) {
        ASSERT_EQ(Split_Of(c.p, Root_Scale_Exponent(c.p)), c.split) << c.equation;
        bool proven;
        EXPECT_TRUE(Checked(c.p, c.split, &proven)) << c.equation;
        EXPECT_TRUE(proven) << c.equation;
    }
}

// Coefficients of random magnitudes over the whole double range, subnormal
// ones included: of those split, every enclosure holds, every root proven
// is correctly rounded, and nearly all are proven.
TEST(Lone_Root, SeededSplitCubics)
{
    std::mt19937_64 engine(20261218);
    auto magnitude = [&]() {
        const double x = std::ldexp(std::uniform_real_distribution<double>(1, 2)(engine),
                                    std::uniform_int_distribution<int>(-1074, 1023)(engine));
        return engine() & 1 ? -x : x;
    };
    int split = 0, proven = 0;
    for (int i = 0; i < 800; ++i) {
        const Cubic p{magnitude(), magnitude(), magnitude(), magnitude()};
        const Split s = Split_Of(p, Root_Scale_Exponent(p));
        if (s == Split::None) continue;
        ++split;
        bool taken;
        ASSERT_TRUE(Checked(p, s, &taken)) << p.a << ", " << p.b << ", " << p.c << ", " << p.d;
        proven += taken;
    }
    EXPECT_GT(split, 350);
    EXPECT_GT(proven, split * 95 / 100);
}

// Roots only 2^64 to 2^120 apart, which one scaling would hold, where the
// other two roots move the lone one by more than the quotient's rounding:
// a pair or two real roots near 1 beside a root far above or below them.
TEST(Lone_Root, SeededRootsFewBitsApart)
{
    std::mt19937_64 engine(20261219);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); };
    int enclosed = 0, proven = 0;
    for (int i = 0; i < 400; ++i) {
        const int gap = static_cast<int>(uniform(64, 120));
        const bool large = engine() & 1;
        const double r = std::ldexp(uniform(1, 2), large ? gap : -gap) * (engine() & 1 ? 1 : -1);
        const double u = uniform(-2, 2), w = uniform(0.1, 2);
        // The other two u +- iw, or u +- w.
        const double sum = 2 * u, product = engine() & 1 ? u * u + w * w : u * u - w * w;
        const Cubic p{1, -(r + sum), r * sum + product, -r * product};
        const Split s = large ? Split::Large_Root : Split::Small_Root;
        Real_Root_Enclosure e;
        if (!Enclose_Lone_Root(p, s, &e)) continue;
        ++enclosed;
        bool taken;
        ASSERT_TRUE(Checked(p, s, &taken)) << p.a << ", " << p.b << ", " << p.c << ", " << p.d;
        proven += taken;
    }
    EXPECT_GT(enclosed, 300);
    EXPECT_GT(proven, enclosed * 8 / 10);
}

}  // namespace
