#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "QuadraticEquation.h"
#include "case_name.h"

namespace {

struct Root {
    double real, imag;
};

struct Quadratic_Case {
    const char* name;
    double a, b, c;
    Root root1, root2;
};

// Exact comparison that also tells -0 from +0.
void Expect_Same(double expected, double actual, const std::string& what)
{
    EXPECT_EQ(expected, actual) << what;
    EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << what << " (sign of zero)";
}

void PrintTo(const Quadratic_Case& q, std::ostream* os)
{
    char coefficients[96];
    std::snprintf(coefficients, sizeof coefficients, "a=%.17g b=%.17g c=%.17g", q.a, q.b, q.c);
    *os << q.name << ": " << coefficients;
}

class Quadratic_Roots : public testing::TestWithParam<Quadratic_Case> {};

TEST_P(Quadratic_Roots, AreExact)
{
    const Quadratic_Case& q = GetParam();
    QuadraticEquation equation;
    equation.Set_Quadratic_Coef(q.a, q.b, q.c);
    Root r1{}, r2{};
    equation.Get_Quadratic_Root1(&r1.real, &r1.imag);
    equation.Get_Quadratic_Root2(&r2.real, &r2.imag);
    Expect_Same(q.root1.real, r1.real, "root 1, real part");
    Expect_Same(q.root1.imag, r1.imag, "root 1, imaginary part");
    Expect_Same(q.root2.real, r2.real, "root 2, real part");
    Expect_Same(q.root2.imag, r2.imag, "root 2, imaginary part");
}

const Quadratic_Case quadratic_cases[] = {
    {"(x-3)(x-2)", 1, -5, 6, {3, 0}, {2, 0}},
    {"(x+1)^2", 1, 2, 1, {-1, 0}, {-1, 0}},
    {"x^2+x+1", 1, 1, 1, {-0.5, std::sqrt(0.75)}, {-0.5, -std::sqrt(0.75)}},
    {"x^2+1", 1, 0, 1, {-0.0, 1}, {-0.0, -1}},
    {"-x^2+1", -1, 0, 1, {1, 0}, {-1, 0}},
    {"x^2-4", 1, 0, -4, {2, 0}, {-2, 0}},
    {"x^2", 1, 0, 0, {0, 0}, {-0.0, 0}},
    // A - sqrt(B) would cancel to 7.450580596923828125e-09; the cubic x(x^2-1e8x+1) refines
    // the larger root further, to the double nearest 1e8 - 1e-8.
    {"x^2-1e8x+1", 1, -1e8, 1, {1e8, 0}, {1.0000000000000001e-8, 0}},
    {"x^2+1e8x+1", 1, 1e8, 1, {-1.0000000000000001e-8, 0}, {-1e8, 0}},
    // b*b and 4*a*c overflow unless the coefficients are scaled first.
    {"1e300(x-3)(x-2)", 1e300, -5e300, 6e300, {3, 0}, {2, 0}},
    {"1e-300(x-3)(x-2)", 1e-300, -5e-300, 6e-300, {3, 0}, {2, 0}},
};

INSTANTIATE_TEST_SUITE_P(Table, Quadratic_Roots, testing::ValuesIn(quadratic_cases),
                         [](const testing::TestParamInfo<Quadratic_Case>& info) { return Case_Name(info.param.name); });

// Independent rounding can leave D >= 0 while B < 0; that is a double root,
// never the square root of a negative number.
TEST(Quadratic_Roots, NearlyDoubleRootIsNeverNaN)
{
    const double third = 1.0 / 3;
    for (double c : {third * third, std::nextafter(third * third, 0.0), std::nextafter(third * third, 1.0)}) {
        QuadraticEquation equation;
        equation.Set_Quadratic_Coef(1, -2 * third, c);
        double r1, i1, r2, i2;
        equation.Get_Quadratic_Root1(&r1, &i1);
        equation.Get_Quadratic_Root2(&r2, &i2);
        for (double v : {r1, i1, r2, i2}) EXPECT_TRUE(std::isfinite(v)) << "c = " << c;
        EXPECT_NEAR(r1, third, 1e-7);
        EXPECT_NEAR(r2, third, 1e-7);
    }
}

TEST(Quadratic_Roots, NotANumberCoefficientGivesDefinedOutputs)
{
    QuadraticEquation equation;
    equation.Set_Quadratic_Coef(1, std::numeric_limits<double>::quiet_NaN(), 1);
    double r1 = 7, i1 = 7, r2 = 7, i2 = 7;
    equation.Get_Quadratic_Root1(&r1, &i1);
    equation.Get_Quadratic_Root2(&r2, &i2);
    EXPECT_TRUE(std::isnan(r1) && std::isnan(i1) && std::isnan(r2) && std::isnan(i2));
}

}  // namespace
