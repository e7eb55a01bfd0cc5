// The lone root of a split cubic from the quotient of two coefficients and
// Pellet's bound on the other two roots: each enclosure must hold the exact
// root (MPFR), each root proven must be the correctly rounded one, in the
// double range or beyond it, and nearly all must be proven.
//
// The sources are compiled into this test with the solver's floating-point
// options (see error_bound_tests in CMakeLists.txt).
#include "rounding/LoneRoot.h"
#include "rounding/VietaPair.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "arith/DoubleBits.h"
#include "mpfr_number.h"
#include "rounded_roots.h"

namespace {

using Big = Mpfr_Number<4000>;

// The root Newton's iteration reaches from the enclosure's center, in its
// units.
void Exact_Root(const Cubic& p, const Real_Root_Enclosure& e, Big& x)
{
    Big value, slope, t;
    mpfr_set_d(x.v, e.center, MPFR_RNDN);
    mpfr_add_d(x.v, x.v, e.rest, MPFR_RNDN);
    mpfr_mul_2si(x.v, x.v, e.e, MPFR_RNDN);
    for (int i = 0; i < 8; ++i) {
        Value_And_Slope(p, x.v, value, slope);
        mpfr_div(t.v, value.v, slope.v, MPFR_RNDN);
        mpfr_sub(x.v, x.v, t.v, MPFR_RNDN);
    }
    mpfr_mul_2si(x.v, x.v, -e.e, MPFR_RNDN);
}

// Whether that root lies within the enclosure's radius.
bool Holds(const Cubic& p, const Real_Root_Enclosure& e)
{
    Big x;
    Exact_Root(p, e, x);
    mpfr_sub_d(x.v, x.v, e.center, MPFR_RNDN);
    mpfr_sub_d(x.v, x.v, e.rest, MPFR_RNDN);
    mpfr_abs(x.v, x.v, MPFR_RNDN);
    return mpfr_cmp_d(x.v, e.radius) <= 0;
}

// An enclosure of the same root whose center lies off it by all but 2^-20
// of its radius, 2^-40 of the root, on the side given.
Real_Root_Enclosure Off_Center(const Cubic& p, const Real_Root_Enclosure& e, double side)
{
    Big x, t;
    Exact_Root(p, e, x);
    const double radius = 0x1p-40 * std::fabs(e.center);
    mpfr_add_d(x.v, x.v, side * radius * (1 - 0x1p-20), MPFR_RNDN);
    const double center = mpfr_get_d(x.v, MPFR_RNDN);
    mpfr_sub_d(t.v, x.v, center, MPFR_RNDN);
    return {center, mpfr_get_d(t.v, MPFR_RNDN), radius * (1 + 0x1p-30), e.e};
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

// The lone root's enclosure and proof checked against the reference; *seen
// and *proven count them.
::testing::AssertionResult Tallied(const Cubic& p, Split split, int* seen, int* proven)
{
    Real_Root_Enclosure e;
    const Proven_Real_Root r = Prove_Lone_Root(p, split, &e);
    ++*seen;
    *proven += r.proven;
    if (e.radius < 0) return ::testing::AssertionSuccess();
    const auto failure = [&]() {
        return ::testing::AssertionFailure() << p.a << ", " << p.b << ", " << p.c << ", " << p.d << ": ";
    };
    if (!Holds(p, e)) return failure() << "the root lies outside its enclosure";
    const double exact = Reference_Lone_Root(p, split);
    if (r.proven && !(r.value == exact && std::signbit(r.value) == std::signbit(exact))) {
        return failure() << "proven " << r.value << " where the root rounds to " << exact;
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
        int seen = 0, proven = 0;
        EXPECT_TRUE(Tallied(c.p, c.split, &seen, &proven)) << c.equation;
        EXPECT_EQ(proven, 1) << c.equation;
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
        if (s != Split::None) {
            ASSERT_TRUE(Tallied(p, s, &split, &proven));
        }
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
        if (Enclose_Lone_Root(p, s, &e)) {
            ASSERT_TRUE(Tallied(p, s, &enclosed, &proven));
        }
    }
    EXPECT_GT(enclosed, 300);
    EXPECT_GT(proven, enclosed * 8 / 10);
}

// Three real roots far apart, each gap 2^64 to 2^400: the largest and the
// smallest as lone roots, the middle one from both by x1 x2 x3 = -d/a. Its
// enclosure holds the exact root, also from the ends' enclosures with
// their centers all but their radii off (on the same side, where their
// moves add up), and proven it is the correctly rounded one.
TEST(Lone_Root, MiddleRootFromBothEnds)
{
    std::mt19937_64 engine(20261220);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); };
    auto sign = [&]() { return engine() & 1 ? 1.0 : -1.0; };
    int proven = 0;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        const double middle = sign() * uniform(1, 2);
        const double small = sign() * std::ldexp(uniform(1, 2), -static_cast<int>(uniform(64, 400)));
        const double large = sign() * std::ldexp(uniform(1, 2), static_cast<int>(uniform(64, 400)));
        const Cubic p{1, -(small + middle + large), small * middle + small * large + middle * large,
                      -small * middle * large};
        Real_Root_Enclosure low, high, x;
        ASSERT_TRUE(Enclose_Lone_Root(p, Split::Small_Root, &low) && Enclose_Lone_Root(p, Split::Large_Root, &high));
        ASSERT_TRUE(Enclose_Third_Root_By_Vieta(p, low, high, &x));
        ASSERT_TRUE(Holds(p, x)) << p.a << ", " << p.b << ", " << p.c << ", " << p.d;
        // What the ends' radii move it by, to first order exact.
        const double side = sign();
        ASSERT_TRUE(Enclose_Third_Root_By_Vieta(p, Off_Center(p, low, side), Off_Center(p, high, side), &x));
        ASSERT_TRUE(Holds(p, x)) << "off center: " << p.a << ", " << p.b << ", " << p.c << ", " << p.d;
        const Proven_Real_Root r = Prove_Third_Root_By_Vieta(p, low, high);
        if (!r.proven) continue;
        ++proven;
        const Rounded_Roots exact = Correctly_Rounded_Roots({p.a, p.b, p.c, p.d});
        double by_size[3] = {exact.real[0], exact.real[1], exact.real[2]};
        std::sort(by_size, by_size + 3, [](double s, double t) { return std::fabs(s) < std::fabs(t); });
        EXPECT_EQ(r.value, by_size[1]) << p.a << ", " << p.b << ", " << p.c << ", " << p.d;
    }
    EXPECT_GT(proven, n * 2 / 3);
}

}  // namespace
