// The accurate double-double sum's bound, 3u^2/(1 - 4u) of the exact sum
// however much the terms cancel, against the exact sums in MPFR: on the
// cancellations the rounding proofs meet (a pair's real part far below its
// modulus, from bc - ad) and on a seeded search for the worst.
#include "arith/DoubleDouble.h"

#include <mpfr.h>

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "mpfr_number.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;
constexpr double bound = 3 * u * u / (1 - 4 * u);

// |computed - (x + y)| / |x + y|, exactly (four doubles within 2^2100 of
// each other fit 2400 bits), or 0 where x + y = 0 and computed is 0 too.
double Relative_Error(Double_Double x, Double_Double y, Double_Double computed)
{
    Mpfr_Number<2400> exact(x.hi), error(computed.hi);
    for (const double part : {x.lo, y.hi, y.lo}) mpfr_add_d(exact.v, exact.v, part, MPFR_RNDN);
    mpfr_add_d(error.v, error.v, computed.lo, MPFR_RNDN);
    mpfr_sub(error.v, error.v, exact.v, MPFR_RNDN);
    if (mpfr_zero_p(exact.v)) return mpfr_zero_p(error.v) ? 0 : std::numeric_limits<double>::infinity();
    mpfr_div(error.v, error.v, exact.v, MPFR_RNDN);
    return std::fabs(mpfr_get_d(error.v, MPFR_RNDU));
}

struct Sum_Case {
    const char* name;
    Double_Double x, y;
};

TEST(Accurate_Sum, WithinItsBoundWhereTheTermsCancel)
{
    const Double_Double one_ulp_apart = Exact_Product(1 + 0x1p-52, 1 - 0x1p-52);
    const Sum_Case cases[] = {
        // bc - ad for 1e-300 x^3 + x^2 + x + 1e300: exactly the low part of ad.
        {"bc - ad of 1e-300, 1, 1, 1e300", {1, 0}, Exact_Product(-1e-300, 1.0000000000000001e+300)},
        {"(1 - 2^-104) - (1 + 2^-105)", one_ulp_apart, {-1, -0x1p-105}},
        {"x - x", {1.5, 0x1p-54}, {-1.5, -0x1p-54}},
        {"cancellation to the last bit of lo", {1, 0x1p-60}, {-1, -0x1p-60 + 0x1p-112}},
        {"no cancellation", {1, 0x1p-54}, {0x1p-30, 0x1p-84}},
        {"below the normal range", {0x1p-1020, 0x1p-1073}, {-0x1p-1020, 0x1p-1074}},
    };
    for (const Sum_Case& c : cases) {
        EXPECT_LE(Relative_Error(c.x, c.y, Accurate_Sum(c.x, c.y)), bound) << c.name;
    }
}

// Double-doubles whose high parts cancel to within a few units in the last
// place, their low parts anywhere within half an ulp: the largest error
// found must stay within the bound and come within a factor of 8 of it, so
// that a bound far too loose is noticed too.
TEST(Accurate_Sum, SearchComesNearTheBound)
{
    std::mt19937_64 engine(2017);
    std::uniform_real_distribution<double> unit(1, 2), half(-0.5, 0.5);
    std::uniform_int_distribution<int> apart(-8, 8), binade(-40, 40);
    double worst = 0;
    for (int i = 0; i < 200000; ++i) {
        const double xh = unit(engine);
        const double yh = -(xh + apart(engine) * 0x1p-52) * std::ldexp(1.0, i % 2 ? 0 : binade(engine) / 40);
        const Double_Double x = Normalized(xh, half(engine) * 0x1p-52);
        const Double_Double y = Normalized(yh, half(engine) * 0x1p-52 * std::ldexp(1.0, apart(engine)));
        worst = std::fmax(worst, Relative_Error(x, y, Accurate_Sum(x, y)));
    }
    EXPECT_LE(worst, bound);
    EXPECT_GT(worst, bound / 8) << worst / bound << " of the bound";
}

}  // namespace
