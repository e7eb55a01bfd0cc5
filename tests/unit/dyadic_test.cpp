// Dyadic arithmetic against GMP's integers and rationals and MPFR, on
// magnitudes and exponent gaps around every limb boundary (32 and 64 bits
// and their neighbours), through cancellation, and at the largest sizes the
// solver forms. Built twice: with the limbs the compiler offers and with
// 32-bit limbs.

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include "arith/Dyadic.h"

namespace {

// An exact reference value, integer * 2^exponent.
struct Exact {
    mpz_class integer;
    long exponent;
};

mpq_class Power_Of_Two(long k)
{
    mpq_class p = 1;
    if (k >= 0) p.get_num() <<= static_cast<mp_bitcnt_t>(k);
    else p.get_den() <<= static_cast<mp_bitcnt_t>(-k);
    return p;
}

mpq_class Rational(const Exact& x)
{
    return mpq_class(x.integer) * Power_Of_Two(x.exponent);
}

// Built from 30-bit pieces of the integer, each a double placed by its
// power of two: only small sums on the way.
Dyadic To_Dyadic(const Exact& x)
{
    mpz_class rest = abs(x.integer);
    Dyadic d;
    for (long k = 0; rest != 0; k += 30, rest >>= 30) {
        const mpz_class piece = rest & 0x3fffffff;
        d = d + Dyadic(static_cast<double>(piece.get_ui())).Times_Power_Of_Two(static_cast<int>(x.exponent + k));
    }
    return sgn(x.integer) < 0 ? -d : d;
}

// A dyadic read back exactly: its leading double peeled off until nothing
// is left.
mpq_class Rational(const Dyadic& x)
{
    mpq_class q = 0;
    Dyadic rest = x;
    for (int i = 0; i < 2000 && !rest.Is_Zero(); ++i) {
        const long top = rest.Leading_Exponent();
        const double part = rest.Times_Power_Of_Two(static_cast<int>(-top)).Approximation();
        q += mpq_class(part) * Power_Of_Two(top);
        rest = rest - Dyadic(part).Times_Power_Of_Two(static_cast<int>(top));
    }
    EXPECT_TRUE(rest.Is_Zero());
    return q;
}

int Sign(const mpq_class& q)
{
    return sgn(q);
}

// The double equal to q, if one is.
bool Exact_Double(const mpq_class& q, double* value)
{
    mpfr_t v;
    mpfr_init2(v, 53);
    mpfr_set_q(v, q.get_mpq_t(), MPFR_RNDN);
    *value = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clear(v);
    return std::isfinite(*value) && mpq_class(*value) == q;
}

// |q|'s binary exponent, floor(log2 |q|), q != 0.
long Binary_Exponent(const mpq_class& q)
{
    mpfr_t v;
    mpfr_init2(v, 64);
    mpfr_set_q(v, q.get_mpq_t(), MPFR_RNDZ);
    const long e = mpfr_get_exp(v) - 1;
    mpfr_clear(v);
    return e;
}

// Every reading of x against its exact value q.
void Expect_Readings(const Dyadic& x, const mpq_class& q, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(Sign(q), x.Sign());
    ASSERT_EQ(q, Rational(x));
    double expected, got;
    const bool is_double = Exact_Double(q, &expected);
    ASSERT_EQ(is_double, x.Is_Double(&got));
    if (is_double) {
        EXPECT_EQ(expected, got);
    }
    double high, low;
    long e;
    x.Leading_Parts(&high, &low, &e);
    if (q == 0) {
        EXPECT_TRUE(high == 0 && low == 0);
        return;
    }
    EXPECT_EQ(Binary_Exponent(q), x.Leading_Exponent());
    // Cut to its leading limbs: toward zero, within the bound it states.
    for (const std::size_t limbs : {1, 3, 6}) {
        Dyadic cut;
        long error;
        if (!x.Truncated(limbs, &cut, &error)) continue;
        const mpq_class c = Rational(cut);
        EXPECT_EQ(Sign(q), Sign(c));
        EXPECT_LE(abs(c), abs(q));
        EXPECT_LT(abs(q - c), Power_Of_Two(error)) << limbs << " limbs";
    }
    // 1 <= |high| <= 2, |low| within half an ulp of high, high + low within
    // 2^-104 of the value relative to it.
    const mpq_class scaled = q * Power_Of_Two(-e);
    EXPECT_TRUE(std::fabs(high) >= 1 && std::fabs(high) <= 2) << high;
    EXPECT_LE(std::fabs(low), 0x1p-53 * std::fabs(high));
    EXPECT_LE(abs(mpq_class(high) + mpq_class(low) - scaled), abs(scaled) * Power_Of_Two(-104));
    // About 50 bits, or beyond the range an infinity or a zero.
    const double approximation = x.Approximation();
    const long top = x.Leading_Exponent();
    if (top > 1100) {
        EXPECT_EQ(q > 0 ? HUGE_VAL : -HUGE_VAL, approximation);
    } else if (top < -1200) {
        EXPECT_EQ(0.0, approximation);
    } else if (top > -1000 && top < 1000) {
        EXPECT_LE(abs(mpq_class(approximation) - q), abs(q) * Power_Of_Two(-50));
    }
}

// The sum, difference and product of x and y, and their order, against the
// rationals, with every reading of each result.
void Expect_Arithmetic(const Exact& x, const Exact& y, const std::string& what)
{
    SCOPED_TRACE(what);
    const Dyadic dx = To_Dyadic(x), dy = To_Dyadic(y);
    const mpq_class qx = Rational(x), qy = Rational(y);
    ASSERT_EQ(qx, Rational(dx));
    ASSERT_EQ(qy, Rational(dy));
    ASSERT_EQ(Sign(qx - qy), Compare(dx, dy));
    ASSERT_EQ(Sign(qy - qx), Compare(dy, dx));
    ASSERT_EQ(0, Compare(dx, dx));
    Expect_Readings(dx + dy, qx + qy, "x + y");
    Expect_Readings(dy + dx, qx + qy, "y + x");
    Expect_Readings(dx - dy, qx - qy, "x - y");
    Expect_Readings(dy - dx, qy - qx, "y - x");
    Expect_Readings(dx * dy, qx * qy, "x * y");
    // The result equals the reference built from pieces, and its lowest bit
    // counts.
    const Exact product{x.integer * y.integer, x.exponent + y.exponent};
    EXPECT_EQ(0, Compare(dx * dy, To_Dyadic(product)));
    if (product.integer != 0) {
        const Exact above{product.integer + 1, product.exponent};
        EXPECT_EQ(-1, Compare(dx * dy, To_Dyadic(above)));
        EXPECT_EQ(1, Compare(To_Dyadic(above), dx * dy));
    }
}

mpz_class Ones(unsigned bits)
{
    return (mpz_class(1) << bits) - 1;
}

// Odd integers of the given length: all ones (every carry propagates), the
// two end bits alone (every borrow does), and a fixed scatter of bits.
std::vector<mpz_class> Shapes(unsigned bits)
{
    std::vector<mpz_class> shapes{Ones(bits)};
    if (bits > 1) shapes.push_back((mpz_class(1) << (bits - 1)) + 1);
    if (bits > 2) {
        std::mt19937_64 engine(bits);
        mpz_class scatter = (mpz_class(1) << (bits - 1)) + 1;
        for (unsigned k = 1; k + 1 < bits; ++k) {
            if (engine() & 1) scatter += mpz_class(1) << k;
        }
        shapes.push_back(scatter);
    }
    return shapes;
}

const unsigned lengths[] = {1, 2, 63, 64, 65, 127, 128, 129};
const long gaps[] = {0, 1, 31, 32, 33, 63, 64, 65, 1000, 2000};

// Every length against every length at every exponent gap, of both signs:
// the limb boundaries of either limb, for alignment, carries and borrows.
TEST(Dyadic, AgreesWithGmpAcrossLimbBoundaries)
{
    for (const unsigned lx : lengths) {
        for (const unsigned ly : lengths) {
            const std::vector<mpz_class> xs = Shapes(lx), ys = Shapes(ly);
            for (std::size_t s = 0; s < std::max(xs.size(), ys.size()); ++s) {
                const mpz_class& ix = xs[s % xs.size()];
                const mpz_class& iy = ys[s % ys.size()];
                for (const long gap : gaps) {
                    for (const int signs : {0, 1, 2, 3}) {
                        const Exact x{signs & 1 ? -ix : ix, -70};
                        const Exact y{signs & 2 ? -iy : iy, -70 + gap};
                        Expect_Arithmetic(x, y,
                                          std::to_string(lx) + " bits against " + std::to_string(ly) + " bits, " +
                                              std::to_string(gap) + " apart, signs " + std::to_string(signs) +
                                              ", shape " + std::to_string(s));
                        if (::testing::Test::HasFatalFailure()) return;
                    }
                }
            }
        }
    }
}

// x - (x - 2^k) = 2^k and x - x = 0, for long x, across limb boundaries of
// k: the leading limbs cancel and the result is a single bit.
TEST(Dyadic, CancelsToASingleBitAndToZero)
{
    for (const unsigned length : {64u, 65u, 129u, 2000u}) {
        for (const long bit : {0L, 1L, 31L, 32L, 33L, 63L, 64L, 65L, 127L, 128L}) {
            if (static_cast<unsigned long>(bit) >= length) continue;
            for (const long exponent : {-1100L, 0L, 37L}) {
                const Exact x{Ones(length) << 3, exponent};
                const Exact almost{x.integer - (mpz_class(1) << bit), exponent};
                const Dyadic dx = To_Dyadic(x), da = To_Dyadic(almost);
                const std::string what = std::to_string(length) + " bits less bit " + std::to_string(bit) +
                                         " at 2^" + std::to_string(exponent);
                Expect_Readings(dx - da, Power_Of_Two(exponent + bit), what);
                Expect_Readings(da - dx, -Power_Of_Two(exponent + bit), what);
                Expect_Readings(dx + (-da), Power_Of_Two(exponent + bit), what);
                EXPECT_EQ(1, Compare(dx, da)) << what;
                EXPECT_EQ(-1, Compare(-dx, -da)) << what;
                EXPECT_TRUE((dx - dx).Is_Zero()) << what;
                EXPECT_TRUE((dx + (-dx)).Is_Zero()) << what;
                EXPECT_EQ(0, (dx - dx).Sign()) << what;
            }
        }
    }
}

double Random_Double(std::mt19937_64& engine, int low, int high)
{
    std::uniform_real_distribution<double> significand(1, 2);
    std::uniform_int_distribution<int> exponent(low, high);
    const double v = std::ldexp(significand(engine), exponent(engine));
    return engine() & 1 ? -v : v;
}

// Products of ten doubles, from the subnormals to the top of the range, and
// sums of such products at the far ends of it: the largest quantities the
// solver forms, over 20,000 bits.
TEST(Dyadic, LargestQuantitiesAgreeWithGmp)
{
    std::mt19937_64 engine(20261215);
    const auto small = [&](int round) {
        return round % 2 ? std::numeric_limits<double>::denorm_min() * static_cast<double>(engine() % 4096 | 1)
                         : Random_Double(engine, -1022, -1000);
    };
    for (int round = 0; round < 6; ++round) {
        // Products of five at each end, then of ten.
        Dyadic high[2] = {Dyadic(1.0), Dyadic(1.0)}, low[2] = {Dyadic(1.0), Dyadic(1.0)};
        mpq_class qhigh[2] = {1, 1}, qlow[2] = {1, 1};
        for (int half = 0; half < 2; ++half) {
            for (int k = 0; k < 5; ++k) {
                const double h = Random_Double(engine, 1000, 1023), l = small(round);
                high[half] = high[half] * Dyadic(h);
                low[half] = low[half] * Dyadic(l);
                qhigh[half] *= mpq_class(h);
                qlow[half] *= mpq_class(l);
            }
        }
        const std::string what = "round " + std::to_string(round);
        const Dyadic high10 = high[0] * high[1], low10 = low[0] * low[1];
        const mpq_class qhigh10 = qhigh[0] * qhigh[1], qlow10 = qlow[0] * qlow[1];
        Expect_Readings(high10, qhigh10, what + ", a large product of ten");
        Expect_Readings(low10, qlow10, what + ", a small product of ten");
        Expect_Readings(high10 + low10, qhigh10 + qlow10, what + ", their sum");
        Expect_Readings(low10 - high10, qlow10 - qhigh10, what + ", their difference");
        Expect_Readings((high[0] + low[0]) * (high[1] - low[1]), (qhigh[0] + qlow[0]) * (qhigh[1] - qlow[1]),
                        what + ", a product of sums of five");
        EXPECT_EQ(Sign(qhigh10 - qlow10), Compare(high10, low10)) << what;
        EXPECT_EQ(0, Compare(high10 + low10 - high10, low10)) << what;
    }
}

// A seeded random walk of sums, differences and products of random-length
// values at random exponents, each step against GMP.
TEST(Dyadic, RandomArithmeticAgreesWithGmp)
{
    std::mt19937_64 engine(7);
    gmp_randclass random(gmp_randinit_default);
    random.seed(7);
    std::uniform_int_distribution<unsigned> length(1, 700);
    std::uniform_int_distribution<long> exponent(-1500, 1500);
    for (int i = 0; i < 1500; ++i) {
        const auto draw = [&] {
            mpz_class m = random.get_z_bits(length(engine)) | 1;
            return Exact{engine() & 1 ? -m : m, exponent(engine)};
        };
        const Exact x = draw();
        Exact y = draw();
        // Now and then y shares x's leading bits, so that they cancel.
        if (i % 4 == 0) y = Exact{x.integer + (random.get_z_bits(length(engine) % 90) | 1), x.exponent};
        Expect_Arithmetic(x, y, "step " + std::to_string(i));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
