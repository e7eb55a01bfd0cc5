#include <mpfr.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "arith/CompensatedHorner.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

// A number of 4000 bits: every sum and product of two doubles, and p(x) for
// the cubics below, exactly.
struct Exact {
    mpfr_t v;
    Exact() { mpfr_init2(v, 4000); mpfr_set_zero(v, 1); }
    explicit Exact(double x) : Exact() { mpfr_set_d(v, x, MPFR_RNDN); }
    ~Exact() { mpfr_clear(v); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
};

// Whether x + y == sum + error, or x * y, exactly.
bool Exact_Split(double x, double y, double high, double low, bool product)
{
    Exact exact, split, xv(x), yv(y), hv(high), lv(low);
    if (product) mpfr_mul(exact.v, xv.v, yv.v, MPFR_RNDN); else mpfr_add(exact.v, xv.v, yv.v, MPFR_RNDN);
    mpfr_add(split.v, hv.v, lv.v, MPFR_RNDN);
    return mpfr_equal_p(exact.v, split.v) != 0;
}

struct Pair {
    const char* name;
    double x, y;
};

const Pair pairs[] = {
    {"1 + 2^-60", 1, 0x1p-60},
    {"0.1 + 0.2", 0.1, 0.2},
    {"1e16 + -1e-16", 1e16, -1e-16},
    {"third * third", 1.0 / 3, 1.0 / 3},
    {"(1 + 2^-52)^2", 1 + 0x1p-52, 1 + 0x1p-52},
    {"-1e150 * 3.3e140", -1e150, 3.3e140},
    {"1e-150 * 7.1e-140", 1e-150, 7.1e-140},
};

TEST(Error_Free, SumAndProductErrorsAreExact)
{
    for (const Pair& q : pairs) {
        double error;
        const double sum = Two_Sum(q.x, q.y, &error);
        EXPECT_TRUE(Exact_Split(q.x, q.y, sum, error, false)) << q.name << ": sum";
        const double product = q.x * q.y;
        EXPECT_TRUE(Exact_Split(q.x, q.y, product, Product_Error(q.x, q.y, product), true)) << q.name << ": product";
    }
}

// Dekker's product and a correct fused multiply-add give the same error, to
// the bit, wherever the error is not below the subnormal range.
TEST(Error_Free, DekkersProductAgreesWithFusedMultiplyAdd)
{
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state;
    };
    for (int i = 0; i < 100000; ++i) {
        const double x = std::ldexp(1 + double(next() >> 11) * 0x1p-53, int(next() % 1500) - 500) * (next() & 1 ? 1 : -1);
        const double y = std::ldexp(1 + double(next() >> 11) * 0x1p-53, int(next() % 520) - 500);
        const double product = x * y;
        if (!std::isfinite(product) || std::fabs(product) < 0x1p-900) continue;
        ASSERT_EQ(std::fma(x, y, -product), Product_Error(x, y, product)) << x << " * " << y;
    }
}

struct Point {
    const char* name;
    Cubic p;
    double x, y;  // the point x + iy
};

// Points close to roots, where Horner's rule loses most digits to
// cancellation.
const Point points[] = {
    {"(x-1)^3 at 1 + 2^-20", {1, -3, 3, -1}, 1 + 0x1p-20, 0},
    {"(x-1)^3 at 0.99999", {1, -3, 3, -1}, 0.99999, 0},
    {"(x-1)(x-2)(x-3) at 2 + 2^-40", {1, -6, 11, -6}, 2 + 0x1p-40, 0},
    {"(x-1)(x-1e-9)(x+1) at 1e-9", {1, -1e-9, -1, 1e-9}, 1e-9, 0},
    {"(x-1)(x^2+1) at i(1 + 2^-30)", {1, -1, 1, -1}, 0, 1 + 0x1p-30},
    {"(x-1)(x^2+1) at 2^-40 + i", {1, -1, 1, -1}, 0x1p-40, 1},
    {"(x+2)(x^2-2x+2) at 1.0000001 + 0.9999999i", {1, 0, -2, 4}, 1.0000001, 0.9999999},
    {"(x-3)(x^2+1e-6) at 1e-12 + 0.001i", {1, -3, 1e-6, -3e-6}, 1e-12, 0.001},
};

// The exact p(x + iy), real and imaginary parts.
void Exact_Value(const Cubic& p, double x, double y, Exact& re, Exact& im)
{
    Exact xv(x), yv(y), t1, t2;
    mpfr_set_d(re.v, p.a, MPFR_RNDN);
    mpfr_set_zero(im.v, 1);
    for (const double coefficient : {p.b, p.c, p.d}) {
        // (re + i im)(x + i y) + coefficient
        mpfr_mul(t1.v, re.v, xv.v, MPFR_RNDN);
        mpfr_mul(t2.v, im.v, yv.v, MPFR_RNDN);
        mpfr_sub(t1.v, t1.v, t2.v, MPFR_RNDN);
        mpfr_mul(t2.v, re.v, yv.v, MPFR_RNDN);
        mpfr_mul(im.v, im.v, xv.v, MPFR_RNDN);
        mpfr_add(im.v, im.v, t2.v, MPFR_RNDN);
        mpfr_add_d(re.v, t1.v, coefficient, MPFR_RNDN);
    }
}

double Magnitude(const Cubic& p, double r)
{
    return ((std::fabs(p.a) * r + std::fabs(p.b)) * r + std::fabs(p.c)) * r + std::fabs(p.d);
}

// Real points: within the stated bound, which is itself that of Horner's
// rule in twice the precision, u|p(x)| + 36u^2 * sum |coef||x|^k, up to a
// factor of about two.
TEST(Compensated_Horner, RealValueIsWithinItsBound)
{
    for (const Point& q : points) {
        if (q.y != 0) continue;
        Exact re, im;
        Exact_Value(q.p, q.x, 0, re, im);
        const double exact = mpfr_get_d(re.v, MPFR_RNDN);
        const Evaluation e = Evaluate(q.p, q.x);
        EXPECT_LE(std::fabs(e.value - exact), e.bound) << q.name;
        EXPECT_LE(e.bound, 4 * u * std::fabs(exact) + 200 * u * u * Magnitude(q.p, std::fabs(q.x))) << q.name;
    }
}

// Complex points: as accurate as Horner's rule in twice the precision,
// checked against 4u|p(z)| + 200u^2 * sum |coef||z|^k.
TEST(Compensated_Horner, ComplexValueIsAsAccurateAsTwiceThePrecision)
{
    for (const Point& q : points) {
        Exact re, im;
        Exact_Value(q.p, q.x, q.y, re, im);
        const std::complex<double> exact(mpfr_get_d(re.v, MPFR_RNDN), mpfr_get_d(im.v, MPFR_RNDN));
        const Complex computed = Evaluate(q.p, Complex{q.x, q.y});
        const std::complex<double> value(computed.re, computed.im);
        const double tolerance = 4 * u * std::abs(exact) + 200 * u * u * Magnitude(q.p, std::hypot(q.x, q.y));
        EXPECT_LE(std::abs(value - exact), tolerance) << q.name;
    }
}

}  // namespace
