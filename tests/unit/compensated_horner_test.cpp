#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "arith/CompensatedHorner.h"
#include "arith/ErrorFree.h"
#include "mpfr_number.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

// Knuth's MMIX linear congruential generator: the same draws everywhere.
struct Random_Bits {
    std::uint64_t state;
    std::uint64_t operator()()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state;
    }
};

// A number of 4000 bits: every sum and product of two doubles, and p(x) for
// the cubics below, exactly.
using Exact = Mpfr_Number<4000>;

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
        EXPECT_TRUE(Exact_Split(q.x, q.y, product, Exact_Product(q.x, q.y).lo, true)) << q.name << ": product";
    }
}

// The two ways to a product's error, each as Exact_Product takes it.
Double_Double Dekker_Product(double x, double y)
{
    return Exact_Product_By<Product_Error::Dekker>(x, y);
}

#ifdef CUBIC_FUSED_PRODUCT_ERROR
Double_Double Fused_Product(double x, double y)
{
    return Exact_Product_By<Product_Error::Fused>(x, y);
}
#endif

// Dekker's product and the processor's fused multiply-add give the same
// error as a correct fma, to the bit, wherever the error is not below the
// subnormal range, scaled factors beyond 2^960 included.
TEST(Error_Free, DekkersProductAgreesWithFusedMultiplyAdd)
{
    Random_Bits next{12345};
    for (int i = 0; i < 100000; ++i) {
        const double x = std::ldexp(1 + double(next() >> 11) * 0x1p-53, int(next() % 1500) - 500) * (next() & 1 ? 1 : -1);
        const double y = std::ldexp(1 + double(next() >> 11) * 0x1p-53, int(next() % 520) - 500);
        const double product = x * y;
        if (!std::isfinite(product) || std::fabs(product) < 0x1p-900) continue;
        ASSERT_EQ(std::fma(x, y, -product), Dekker_Product(x, y).lo) << x << " * " << y;
#ifdef CUBIC_FUSED_PRODUCT_ERROR
        if (fused_multiply_add_available) {
            ASSERT_EQ(std::fma(x, y, -product), Fused_Product(x, y).lo) << x << " * " << y;
        }
#endif
    }
}

// x y - hi - lo, exactly, in units of the smallest subnormal.
double Subnormal_Units_Off(double x, double y, Double_Double p)
{
    Exact exact, xv(x), yv(y), hv(p.hi), lv(p.lo);
    mpfr_mul(exact.v, xv.v, yv.v, MPFR_RNDN);
    mpfr_sub(exact.v, exact.v, hv.v, MPFR_RNDN);
    mpfr_sub(exact.v, exact.v, lv.v, MPFR_RNDN);
    mpfr_mul_2si(exact.v, exact.v, 1074, MPFR_RNDN);
    return mpfr_get_d(exact.v, MPFR_RNDA);
}

struct Hard_Product {
    const char* name;
    double x, y;
    bool within_dekker;  // |x y| < 2^1023 and the exponents add up to -969 or more
};

const Hard_Product hard_products[] = {
    {"(1 - 2^-53)^2", 1 - 0x1p-53, 1 - 0x1p-53, true},
    {"(1 - 2^-53)(1 + 2^-52)", 1 - 0x1p-53, 1 + 0x1p-52, true},
    {"(2 - 2^-52)^2", 2 - 0x1p-52, 2 - 0x1p-52, true},
    {"third * -third", 1.0 / 3, -1.0 / 3, true},
    {"2^-500 * 2^400", 0x1p-500, 0x1p400, true},
    {"2^-1074 * (2^1000 - ulp)", 0x1p-1074, 0x1.fffffffffffffp+999, true},
    {"-2^1023 * (1 + 2^-52)", -0x1p1023, 1 + 0x1p-52, true},
    {"(2^1001 - ulp)(2^23 - ulp), near overflow, scaled", 0x1.fffffffffffffp+1000, 0x1.fffffffffffffp+22, true},
    {"DBL_MAX * (1 - 2^-53), scaled", DBL_MAX, 1 - 0x1p-53, true},
    {"(2^970 + ulp) * -(2^-1022 + ulp), scaled", 0x1.0000000000001p+970, -0x1.0000000000001p-1022, true},
    {"(2^512 - ulp)^2, near overflow", 0x1.fffffffffffffp+511, 0x1.fffffffffffffp+511, false},
    {"(2^-484 + ulp)(2^-485 + ulp), error 2^-1073", 0x1.0000000000001p-484, 0x1.0000000000001p-485, true},
    {"(2^-484 - ulp)(2^-484 - ulp), error in subnormal units", 0x1.fffffffffffffp-485, 0x1.fffffffffffffp-485, true},
    {"(2^-485 + 3 ulp)(2^-485 + 5 ulp), exponents adding to -970", 0x1.0000000000003p-485, 0x1.0000000000005p-485, false},
};

// hi + lo = x y exactly, for each variant on the cases in its domain: the
// fused error wherever its exact value is a double, short of overflow.
TEST(Error_Free, ProductsAtTheEdgesOfTheRangeAreExact)
{
    for (const Hard_Product& q : hard_products) {
        const Double_Double dekker = Dekker_Product(q.x, q.y);
        EXPECT_EQ(dekker.hi, q.x * q.y) << q.name;
        if (q.within_dekker) {
            EXPECT_EQ(Subnormal_Units_Off(q.x, q.y, dekker), 0) << q.name << ": Dekker";
        }
    }
#ifdef CUBIC_FUSED_PRODUCT_ERROR
    if (!fused_multiply_add_available) GTEST_SKIP() << "this processor has no fused multiply-add";
    for (const Hard_Product& q : hard_products) {
        const Double_Double fused = Fused_Product(q.x, q.y);
        EXPECT_EQ(fused.hi, q.x * q.y) << q.name;
        EXPECT_EQ(Subnormal_Units_Off(q.x, q.y, fused), 0) << q.name << ": fused";
    }
#else
    GTEST_SKIP() << "no fused multiply-add on this target";
#endif
}

// Below the subnormal range the errors are inexact: the fused one is
// rounded once, Dekker's a few times, far within the 2^16 subnormal units
// that underflow_allowance grants each compensated evaluation.
TEST(Error_Free, ErrorsBelowTheSubnormalRangeAreWithinAFewUnits)
{
    Random_Bits next{54321};
    double dekker_worst = 0, fused_worst = 0;
    for (int i = 0; i < 20000; ++i) {
        const int ex = int(next() % 120) - 560;
        const double x = std::ldexp(1 + double(next() >> 11) * 0x1p-53, ex) * (next() & 1 ? 1 : -1);
        const double y = std::ldexp(1 + double(next() >> 11) * 0x1p-53, -1040 + int(next() % 70) - ex);
        dekker_worst = std::max(dekker_worst, std::fabs(Subnormal_Units_Off(x, y, Dekker_Product(x, y))));
#ifdef CUBIC_FUSED_PRODUCT_ERROR
        if (fused_multiply_add_available) {
            fused_worst = std::max(fused_worst, std::fabs(Subnormal_Units_Off(x, y, Fused_Product(x, y))));
        }
#endif
    }
    EXPECT_GT(dekker_worst, 0);
    EXPECT_LE(dekker_worst, 4);
#ifdef CUBIC_FUSED_PRODUCT_ERROR
    if (fused_multiply_add_available) {
        EXPECT_GT(fused_worst, 0);
        EXPECT_LE(fused_worst, 0.5);
    }
#endif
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
        const Complex_Evaluation computed = Evaluate(q.p, Complex{q.x, q.y});
        const std::complex<double> value(computed.value.re, computed.value.im);
        const double tolerance = 4 * u * std::abs(exact) + 200 * u * u * Magnitude(q.p, std::hypot(q.x, q.y));
        EXPECT_LE(std::abs(value - exact), tolerance) << q.name;
        EXPECT_LE(std::abs(value - exact), computed.bound) << q.name;
    }
}

// The worst points a search found (random cubics with clustered, spread and
// complex roots, points a few units in the last place around them or
// anywhere, then hill-climbing on the coefficients' and the point's last
// bits, each value compared with its exact one in MPFR): the bound must hold
// there, and must not be so loose that it is never approached.
struct Point_Case {
    Cubic p;
    double x, y;  // the point x + iy
};

// computed - exact, rounded to a double (away from zero, so that an error
// is never understated).
double Error(double computed, const Exact& exact)
{
    Exact d;
    mpfr_set_d(d.v, computed, MPFR_RNDN);
    mpfr_sub(d.v, d.v, exact.v, MPFR_RNDA);
    return mpfr_get_d(d.v, MPFR_RNDA);
}

// The observed error must lie within the bound, and above 1/64 of it.
void Expect_Near_Its_Bound(double error, double bound, const char* what, int row)
{
    EXPECT_LE(error, bound) << what << ", row " << row;
    EXPECT_GT(error, bound / 64) << what << ", row " << row << ": " << error / bound << " of the bound";
}

// Real points. Where the value is near zero (the first four), the bound's
// u^2 term is all of it, and the largest error found is 0.024 of the bound
// (1.5u^2 * sum |coef||x|^k against 64u^2). Elsewhere the final rounding of
// the value dominates: up to 0.41 of the bound (the next three).
const Point_Case real_points[] = {
    {{-0x1.2818285914b2bp+0, 0x1.06c052851b218p+17, 0x1.141b3e51e61eep+42, -0x1.c2944bb53786ap+2}, 0x1.fcd19b956e79fp+20, 0},
    {{-0x1.7df5ea23ab0a6p+1, 0x1.79cbc8091b9abp+26, -0x1.027d26aac9ee8p+49, 0x1.301b200c8a2b8p+28}, 0x1.2d2d8842cc0ebp-21, 0},
    {{-0x1.e983416782f25p-3, -0x1.5688f44a81f4ep-1, 0x1.ff694154d2085p-1, 0x1.4cafb27292c78p+0}, 0x1.aa9dac5367d57p+0, 0},
    {{0x1.2f845b8e4692p-1, 0x1.0272178a0e565p+29, 0x1.f7f56fab1b38bp+46, -0x1.53d6fd51e731p+48}, -0x1.f355acaed5f1bp+17, 0},
    {{0x1.4f4af7de0b982p+0, 0x1.0841c0408d306p-3, -0x1.d54d38e95ffe7p+0, -0x1.c48b3ce78f34fp-1}, 0x1.55101e10eea41p+0, 0},
    {{0x1.315f6d5f67f26p-2, -0x1.8166232b224f6p-6, -0x1.f9cdb6ebd1848p-3, -0x1.8d7af0ce63983p-5}, 0x1.0874e4ded7056p+0, 0},
    {{0x1.24599a864ec4fp-1, -0x1.25105a45fc24ep+0, 0x1.14cbfd46379a9p-2, 0x1.f4e97b67b273dp-11}, -0x1.c887d3ae7179ep-9, 0},
};

TEST(Compensated_Horner, BoundIsApproachedAtTheWorstRealPointsFound)
{
    int row = 0;
    for (const Point_Case& q : real_points) {
        ++row;
        Exact re, im;
        Exact_Value(q.p, q.x, 0, re, im);
        const Evaluation e = Evaluate(q.p, q.x);
        Expect_Near_Its_Bound(std::fabs(Error(e.value, re)), e.bound, "p(x)", row);
    }
}

// Complex points, the error's modulus against the bound: near roots of the
// pair at most 0.045 of it (11.5u^2 * sum |coef||z|^k against 256u^2; the
// first five); away from roots, where the final rounding of the value
// dominates, up to 0.49 (the last two).
const Point_Case complex_points[] = {
    {{0x1.11142dd611318p+0, 0x1.86190b93ec684p+12, 0x1.35c4b0fb078b4p+76, 0x1.ba82696adeea9p+88}, -0x1.be95f222da5cap-32,
     0x1.10a7d6d8c6c79p+38},
    {{0x1.7c63de47417c5p-1, -0x1.2ccd19799f1cfp+33, -0x1.2c958a7166db1p+3, -0x1.3bbe68881befbp+29}, -0x1.01248875cbacdp-31,
     0x1.06480e64a844ap-2},
    {{-0x1.ca74d8042bf51p-1, -0x1.84eaa15c32c69p+22, 0x1.9d5cbea0ccefp-2, -0x1.4ce840b8ba42ap+1}, 0x1.101765c88f7eap-25,
     0x1.4ef4dbd2dde67p-11},
    {{-0x1.875222ce30386p-4, 0x1.803cce6b78296p-6, -0x1.f290a163f4a7ep-2, 0x1.4580b3da73326p-5}, 0x1.4f27a3a87b9f9p-4,
     0x1.206343aa0028dp+1},
    {{0x1.8c6bdab7e9f99p+2, -0x1.5ef6161bac55dp+0, 0x1.229e9d2f6b1afp+3, -0x1.5482737030365p-1}, 0x1.2e30c96b5b5bfp-4,
     0x1.3440b5968fe0ap+0},
    {{0x1.02990fc131cbap+1, -0x1.6f313df09c846p+1, -0x1.40f11ff40e508p+0, -0x1.3d03b33660478p+1}, 0x1.670862b57bb0fp+1,
     0x1.0d5068bdebep-9},
    {{-0x1.2e0a2ae532d0ap+1, 0x1.d54947e286c4cp+1, -0x1.1f11a0195cc94p+1, 0x1.3c97f830400d8p+1}, 0x1.a94c287748408p-2,
     0x1.9738cf0e3069p-5},
};

TEST(Compensated_Horner, BoundIsApproachedAtTheWorstComplexPointsFound)
{
    int row = 0;
    for (const Point_Case& q : complex_points) {
        ++row;
        Exact re, im;
        Exact_Value(q.p, q.x, q.y, re, im);
        const Complex_Evaluation e = Evaluate(q.p, Complex{q.x, q.y});
        const double error = std::hypot(Error(e.value.re, re), Error(e.value.im, im));
        Expect_Near_Its_Bound(error, e.bound, "p(z)", row);
    }
}

}  // namespace
