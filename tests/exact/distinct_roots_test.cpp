// The common path's roots against the correctly rounded reference: never a
// wrong double where it takes a cubic, and the cases it must leave to the
// general solver left.

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CubicEquation.h"
#include "DistinctRoots.h"
#include "estimate/RealRootSearch.h"
#include "families.h"
#include "rounded_roots.h"

namespace {

bool Same_Bits(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

bool Taken(const Coefficients& p, Distinct_Roots* roots)
{
    const Cubic cubic{p.a, p.b, p.c, p.d};
    return Proven_Distinct_Roots(cubic, Scaling_Of(cubic, p.d != 0), Unscaled_Closed_Form_Root(cubic), roots);
}

// Where it takes a cubic, the structure and every part are the reference's.
::testing::AssertionResult Agrees_With_Reference(const Coefficients& p, const Distinct_Roots& r)
{
    const Rounded_Roots exact = Correctly_Rounded_Roots(p);
    const bool pair = r.pair_imag != 0;
    const bool same = pair ? exact.discriminant_sign < 0 && Same_Bits(exact.real[0], r.real[0]) &&
                                 Same_Bits(exact.pair_real, r.pair_real) && Same_Bits(exact.pair_imag, r.pair_imag)
                           : exact.discriminant_sign > 0 && Same_Bits(exact.real[0], r.real[0]) &&
                                 Same_Bits(exact.real[1], r.real[1]) && Same_Bits(exact.real[2], r.real[2]);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "taken as " << (pair ? "a pair" : "three real roots") << ": "
                                         << r.real[0] << ", " << r.real[1] << ", " << r.real[2] << ", "
                                         << r.pair_real << " +- i " << r.pair_imag;
}

struct Case {
    const char* equation;
    Coefficients p;
    bool taken;
};

// Taken: distinct roots in one scaling, a pair that Vieta's relations cannot
// resolve (far smaller than the real root, or b far below the others), a
// root far below the scaling's unit, a pair so close to the real axis that
// v comes from its own cubic, a purely imaginary pair (u = -0 or +0 as a's
// sign gives it), the root 0 where d = 0 beside the quadratic's. Left:
// multiple roots, roots too far apart for one scaling.
const Case cases[] = {
    {"(x-1)(x-2)(x-3)", {1, -6, 11, -6}, true},
    // Beside the first root 1e6, Vieta's relations round 1 but lose 1e-9 to
    // the cancellation in u - w: only that one is proven from its estimate.
    {"(x-1e6)(x-1)(x-1e-9)", {1, -(1e6 + 1 + 1e-9), 1e6 + 1e-3 + 1e-9, -1e-3}, true},
    {"(x+1)(x^2+2x+2)", {1, 3, 4, 2}, true},
    {"(x-1e6)(x^2-2e-6x+2e-12)", {1, -1e6 - 2e-6, 2 + 2e-12, -2e-6}, true},
    {"x^3+2^-900x^2+x+1", {1, 0x1p-900, 1, 1}, true},
    {"(x-1)(x-1e-30)(x+1)", {1, -1e-30, -1, 1e-30}, true},
    {"(x-1)((x-1)^2+2^-52)", {1, -3, 3 + 0x1p-52, -1 - 0x1p-52}, true},
    {"(x-1)(x^2+1)", {1, -1, 1, -1}, true},
    {"-(x-1)(x^2+1)", {-1, 1, -1, 1}, true},
    {"x(x-1)(x-2)", {1, -3, 2, 0}, true},
    {"x(x^2+2x+5)", {1, 2, 5, 0}, true},
    {"-x(x^2+1)", {-1, 0, -1, 0}, true},
    {"x(x^2-2)", {1, 0, -2, 0}, true},
    {"x(x-1)^2", {1, -2, 1, 0}, false},
    {"(x-1)^2(x-2)", {1, -4, 5, -2}, false},
    {"(x-1)^3", {1, -3, 3, -1}, false},
    {"1e-300x^3+x^2+x+1e300", {1e-300, 1, 1, 1e300}, false},
};

TEST(Distinct_Roots, TakesTheCommonCasesAndLeavesTheRest)
{
    for (const Case& c : cases) {
        Distinct_Roots r;
        const bool taken = Taken(c.p, &r);
        EXPECT_EQ(c.taken, taken) << c.equation;
        if (taken) {
            EXPECT_TRUE(Agrees_With_Reference(c.p, r)) << c.equation;
        }
    }
}

TEST(Distinct_Roots, NeverTakesAWrongDouble)
{
    for (const Family& family : Exact_Test_Families(200, 20261215)) {
        for (const Coefficients& p : family.cubics) {
            if (p.a == 0 || (p.d == 0 ? p.c == 0 : p.b == 0 && p.c == 0) || !std::isfinite(p.a + p.b + p.c + p.d)) {
                continue;
            }
            Distinct_Roots r;
            if (!Taken(p, &r)) continue;
            ASSERT_TRUE(Agrees_With_Reference(p, r))
                << family.name << ": " << p.a << ", " << p.b << ", " << p.c << ", " << p.d;
        }
    }
}

// Roots too far apart for one scaling: the root apart and the group's two,
// each proven in its own scaling, a root beyond the double range as the
// infinity or zero it rounds to. Over every family and cubics of random
// magnitudes across the whole range, many of them split.
TEST(Distinct_Roots, SplitRootsNeverTakeAWrongDouble)
{
    std::vector<Coefficients> cubics;
    for (const Family& family : Exact_Test_Families(200, 20261217)) {
        cubics.insert(cubics.end(), family.cubics.begin(), family.cubics.end());
    }
    std::mt19937_64 engine(20261217);
    auto magnitude = [&]() {
        const double x = std::ldexp(std::uniform_real_distribution<double>(1, 2)(engine),
                                    std::uniform_int_distribution<int>(-1074, 1023)(engine));
        return engine() & 1 ? -x : x;
    };
    for (int i = 0; i < 3000; ++i) cubics.push_back({magnitude(), magnitude(), magnitude(), magnitude()});
    int split = 0, taken = 0;
    for (const Coefficients& p : cubics) {
        if (p.a == 0 || p.d == 0 || (p.b == 0 && p.c == 0) || !std::isfinite(p.a + p.b + p.c + p.d)) continue;
        const Cubic cubic{p.a, p.b, p.c, p.d};
        const Cubic_Scaling scaling = Scaling_Of(cubic, true);
        if (scaling.split == Split::None) continue;
        ++split;
        Distinct_Roots r;
        if (!Proven_Split_Roots(cubic, scaling.split, &r)) continue;
        ++taken;
        ASSERT_TRUE(Agrees_With_Reference(p, r)) << p.a << ", " << p.b << ", " << p.c << ", " << p.d;
    }
    EXPECT_GT(split, 1000);
    EXPECT_GT(taken, split * 8 / 10);
}

struct Printed {
    double x[5];
    int sign;
};

Printed Dialogue_Roots(const Coefficients& p, bool common_path)
{
    CubicEquation equation;
    const Cubic cubic{p.a, p.b, p.c, p.d};
    const Cubic_Scaling scaling = Scaling_Of(cubic, true);
    if (!common_path) Leave_Common_Path_Out(equation, scaling);
    Printed r;
    equation.Set_Cubic_Coef(p.a, p.b, p.c, p.d);
    equation.Get_Cubic_Root1(&r.x[0]);
    equation.Get_Cubic_Root2(&r.x[1], &r.x[2]);
    equation.Get_Cubic_Root3(&r.x[3], &r.x[4]);
    r.sign = equation.Get_Discriminant_Sign();
    return r;
}

// The dialogue's roots in the dialogue's order, X1 where Newton's iteration
// from -1000000 goes included, the same bits with the common path as
// without it: (x+2e6)(x-1)(x-2), whose iteration starts right of its
// leftmost root, cubics with the root 0 (X1 there), and every family.
TEST(Distinct_Roots, DialoguePrintsWhatTheGeneralSolverPrints)
{
    std::vector<Coefficients> cubics = {{1, 2e6 - 3, 2 - 6e6, 4e6}, {1, -1e7, 1, -1e7}, {1, 3, 2, 0},
                                        {-2, -1, 1, 0}, {1, 0, 2, 0}, {1, 0, -3, 0}};
    for (const Family& family : Exact_Test_Families(300, 20261216)) {
        cubics.insert(cubics.end(), family.cubics.begin(), family.cubics.end());
    }
    for (const Coefficients& p : cubics) {
        const Printed common = Dialogue_Roots(p, true), general = Dialogue_Roots(p, false);
        bool same = common.sign == general.sign;
        for (int k = 0; k < 5; ++k) same = same && Same_Bits(common.x[k], general.x[k]);
        ASSERT_TRUE(same) << p.a << ", " << p.b << ", " << p.c << ", " << p.d << ": X1 " << common.x[0] << " against "
                          << general.x[0];
    }
}

}  // namespace
