// The signs that decide Newton's course, from floating point with Horner's
// bounds, against the exact signs in MPFR: the same wherever the bounds
// decide, at doubles a few units in the last place from the roots, the
// critical points and the inflection point, where the values are smallest
// beside their bounds; and decided almost everywhere farther away, so that
// the exact evaluation is left for the points that need it.
#include "rounding/NewtonCourse.h"

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "arith/DoubleBits.h"
#include "case_name.h"
#include "mpfr_number.h"

namespace {

// p(y), p'(y) and p''(y)/2 exactly for coefficients and points within
// 2^+-600 of 1.
using Exact = Mpfr_Number<5000>;

int Sign_Of(const Exact& x)
{
    return mpfr_sgn(x.v) > 0 ? 1 : mpfr_sgn(x.v) < 0 ? -1 : 0;
}

Cubic_Signs Exact_Signs(const Cubic& p, double y)
{
    Exact x(y), value, slope, curvature(p.a);
    Value_And_Slope(p, x.v, value, slope);
    // p''(y)/2 = 3a y + b.
    mpfr_mul_ui(curvature.v, curvature.v, 3, MPFR_RNDN);
    mpfr_mul(curvature.v, curvature.v, x.v, MPFR_RNDN);
    mpfr_add_d(curvature.v, curvature.v, p.b, MPFR_RNDN);
    return {true, Sign_Of(value), Sign_Of(slope), Sign_Of(curvature)};
}

struct Signs_Case {
    const char* name;
    Cubic p;
    std::vector<double> points;  // near the roots, the critical points and the inflection point
};

void PrintTo(const Signs_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Newton_Signs : public testing::TestWithParam<Signs_Case> {};

TEST_P(Newton_Signs, AgreeWithTheExactSignsWhereDecided)
{
    const Signs_Case& c = GetParam();
    std::mt19937_64 engine(11);
    int far = 0, far_decided = 0;
    for (const double t : c.points) {
        for (int i = 0; i < 4000; ++i) {
            // 2^0 to 2^44 doubles away on either side, or the double itself.
            const int distance = static_cast<int>(engine() % 46) - 1;
            const std::int64_t step = distance < 0 ? 0 : (std::int64_t(1) << distance) * (engine() & 1 ? 1 : -1);
            const double y = Double_Of(Key_Of(t) + step);
            const Cubic_Signs quick = Floating_Point_Signs(c.p, y);
            if (distance >= 30) {
                ++far;
                far_decided += quick.known;
            }
            if (!quick.known) continue;
            const Cubic_Signs exact = Exact_Signs(c.p, y);
            ASSERT_EQ(quick.value, exact.value) << "p at " << y;
            ASSERT_EQ(quick.slope, exact.slope) << "p' at " << y;
            ASSERT_EQ(quick.curvature, exact.curvature) << "p'' at " << y;
        }
    }
    EXPECT_GE(far_decided, far * 95 / 100) << "decided at " << far_decided << " of " << far << " far points";
}

// Cubics with random roots, at the doubles within 8 units in the last place
// of their critical points and inflection point, where p' or p'' is far
// smaller than the terms it sums: the rounding there often takes the
// computed value across zero, so that a bound too small shows at once.
TEST(Newton_Signs, AgreeAtCriticalAndInflectionPoints)
{
    std::mt19937_64 engine(5);
    std::uniform_real_distribution<double> root(-4, 4);
    int decided = 0;
    for (int i = 0; i < 3000; ++i) {
        const double r1 = root(engine), r2 = root(engine), r3 = root(engine);
        const Cubic p{1, -(r1 + r2 + r3), r1 * r2 + r1 * r3 + r2 * r3, -(r1 * r2 * r3)};
        const double inflection = -p.b / 3, spread = std::sqrt(std::fabs(p.b * p.b - 3 * p.c)) / 3;
        for (const double t : {inflection, inflection - spread, inflection + spread}) {
            for (int k = -8; k <= 8; ++k) {
                const double y = Double_Of(Key_Of(t) + k);
                const Cubic_Signs quick = Floating_Point_Signs(p, y);
                if (!quick.known) continue;
                ++decided;
                const Cubic_Signs exact = Exact_Signs(p, y);
                ASSERT_EQ(quick.value, exact.value) << "p at " << y << " for roots " << r1 << ", " << r2 << ", " << r3;
                ASSERT_EQ(quick.slope, exact.slope) << "p' at " << y << " for roots " << r1 << ", " << r2 << ", " << r3;
                ASSERT_EQ(quick.curvature, exact.curvature)
                    << "p'' at " << y << " for roots " << r1 << ", " << r2 << ", " << r3;
            }
        }
    }
    // The bounds decide some of these points: those where the value
    // clears its bound by a little.
    EXPECT_GT(decided, 0);
}

const double sqrt3 = std::sqrt(3.0);

const Signs_Case signs_cases[] = {
    {"(x-1)(x-2)(x-3)", {1, -6, 11, -6}, {1, 2, 3, 2 - 1 / sqrt3, 2 + 1 / sqrt3}},
    {"(x-1)^2(x+3)", {1, 1, -5, 3}, {1, -3, -5.0 / 3, -1.0 / 3}},
    {"x^3-2", {1, 0, 0, -2}, {std::cbrt(2.0), 0x1p-20}},
    {"(2x-1)^3+2^-40, a near-triple inflection", {8, -12, 6, -1 + 0x1p-40}, {0.5, 0.5 - 0x1p-15}},
    {"-(x-1e-8)(x-1)(x-1e8)", {-1, 1e8 + 1 + 1e-8, -(1e8 + 1 + 1), 1}, {1e-8, 1, 1e8, 3.3e7, 5e-9}},
    {"x^3-2^-600 x, roots 0 and +-2^-300", {1, 0, -0x1p-600, 0}, {0x1p-300, -0x1p-300, 0x1p-301}},
};

INSTANTIATE_TEST_SUITE_P(Table, Newton_Signs, testing::ValuesIn(signs_cases),
                         [](const testing::TestParamInfo<Signs_Case>& info) { return Case_Name(info.param.name); });

}  // namespace
