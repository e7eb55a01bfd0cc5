// The pair's parts from the enclosed real root by Vieta's relations: the
// enclosures of u and v^2 must hold the exact values (computed in MPFR from
// the exact double coefficients), and a part proven must be the correctly
// rounded one; where v is far below |u| the cancellation in v^2 = q - u^2
// leaves too few bits, and nothing may be proven; where the cubic has three
// real roots, v^2 <= 0 and no imaginary part may be proven either.
//
// The sources are compiled into this test with the solver's floating-point
// options (see error_bound_tests in CMakeLists.txt).
#include "rounding/VietaPair.h"

#include <mpfr.h>

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "arith/DoubleBits.h"
#include "rounded_roots.h"

namespace {

struct Big {
    mpfr_t v;
    Big() { mpfr_init2(v, 1500); mpfr_set_zero(v, 1); }
    ~Big() { mpfr_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

// The exact u and v^2 (to 1500 bits) for the real root near start:
// u = -(b/a + r)/2, v^2 = c/a - 2ur - u^2.
void Exact_Pair(const Cubic& p, double start, Big& u, Big& v2)
{
    Big r, value, slope, t;
    mpfr_set_d(r.v, start, MPFR_RNDN);
    for (int i = 0; i < 40; ++i) {
        mpfr_set_d(value.v, p.a, MPFR_RNDN);
        mpfr_mul_ui(slope.v, value.v, 3, MPFR_RNDN);
        for (const double coefficient : {p.b, p.c, p.d}) {
            mpfr_mul(value.v, value.v, r.v, MPFR_RNDN);
            mpfr_add_d(value.v, value.v, coefficient, MPFR_RNDN);
        }
        mpfr_mul(slope.v, slope.v, r.v, MPFR_RNDN);
        mpfr_add_d(slope.v, slope.v, 2 * p.b, MPFR_RNDN);
        mpfr_mul(slope.v, slope.v, r.v, MPFR_RNDN);
        mpfr_add_d(slope.v, slope.v, p.c, MPFR_RNDN);
        mpfr_div(t.v, value.v, slope.v, MPFR_RNDN);
        mpfr_sub(r.v, r.v, t.v, MPFR_RNDN);
    }
    mpfr_set_d(u.v, p.b, MPFR_RNDN);
    mpfr_div_d(u.v, u.v, p.a, MPFR_RNDN);
    mpfr_add(u.v, u.v, r.v, MPFR_RNDN);
    mpfr_div_si(u.v, u.v, -2, MPFR_RNDN);
    mpfr_set_d(v2.v, p.c, MPFR_RNDN);
    mpfr_div_d(v2.v, v2.v, p.a, MPFR_RNDN);
    mpfr_mul(t.v, u.v, r.v, MPFR_RNDN);
    mpfr_mul_2si(t.v, t.v, 1, MPFR_RNDN);
    mpfr_sub(v2.v, v2.v, t.v, MPFR_RNDN);
    mpfr_sqr(t.v, u.v, MPFR_RNDN);
    mpfr_sub(v2.v, v2.v, t.v, MPFR_RNDN);
}

// |exact 2^-e - (x.hi + x.lo)| <= radius.
bool Holds(const Big& exact, int e, const Double_Double& x, double radius)
{
    Big d;
    mpfr_mul_2si(d.v, exact.v, -e, MPFR_RNDN);
    mpfr_sub_d(d.v, d.v, x.hi, MPFR_RNDN);
    mpfr_sub_d(d.v, d.v, x.lo, MPFR_RNDN);
    mpfr_abs(d.v, d.v, MPFR_RNDN);
    return mpfr_cmp_d(d.v, radius) <= 0;
}

struct Outcome {
    bool enclosed, real_proven, imag_proven;
};

// The real root near r proven in its own scaling, the pair enclosed and
// rounded in the scaling of its modulus m, as the solver offers them.
Outcome Check_Pair(const Cubic& p, double r, double m, const char* name)
{
    const int er = Binary_Exponent(r), ep = Binary_Exponent(m);
    const Proven_Real_Root root = Prove_Real_Root(Scaled_Around(p, er), -1, Times_Power_Of_Two(r, -er));
    const Real_Root_Enclosure& e = root.enclosure;
    if (e.radius < 0) return {false, false, false};
    const Scaled_Cubic s = Scaled_Around(p, ep);
    const int k = e.e - ep;
    const Real_Root_Enclosure moved{Times_Power_Of_Two(e.center, k), Times_Power_Of_Two(e.rest, k),
                                    Times_Power_Of_Two(e.radius, k), ep};
    Big u, v2;
    Exact_Pair(p, Times_Power_Of_Two(e.center, e.e), u, v2);
    Pair_Enclosure z;
    if (s.lost == 0 && Enclose_Pair_By_Vieta(s.p, moved, &z)) {
        EXPECT_TRUE(Holds(u, ep, z.real, z.real_radius)) << name << ": u outside its enclosure";
        EXPECT_TRUE(Holds(v2, 2 * ep, z.imag_squared, z.imag_squared_radius)) << name << ": v^2 outside its enclosure";
    }
    const Proven_Pair proven = Prove_Pair_By_Vieta(s, e);
    const Rounded_Roots exact = Correctly_Rounded_Roots({p.a, p.b, p.c, p.d});
    if (exact.discriminant_sign >= 0) {
        EXPECT_FALSE(proven.imag_proven) << name << ": a pair proven where the roots are real";
        return {true, proven.real_proven, proven.imag_proven};
    }
    if (proven.real_proven) {
        EXPECT_EQ(proven.real, exact.pair_real) << name;
    }
    if (proven.imag_proven) {
        EXPECT_EQ(proven.imag, exact.pair_imag) << name;
    }
    return {true, proven.real_proven, proven.imag_proven};
}

// (x - r)(x^2 - 2ux + u^2 + v^2), the coefficients rounded to double.
Cubic From_Pair(double r, double u, double v)
{
    const double q = u * u + v * v;
    return {1, -(2 * u + r), q + 2 * u * r, -(r * q)};
}

struct Pair_Case {
    const char* name;
    double r, u, v;
    bool real_proven, imag_proven;
};

// Each scale apart: the relation c/a + s r for a root below the pair's
// modulus, -d/(a r) above it. u's own cancellation (s = b/a + r) costs
// log2(r/|u|) bits, v^2's (q - u^2) twice log2(|u|/v): at r = 1.5 2^52 and
// u = 1, b/a's rounding alone, 2^-53 |b/a| / 2, exceeds the gap below 1, and
// at v = 2^-26 |u| that of v^2 leaves some 50 bits. The coefficients are
// exact where a part is expected not to be proven.
const Pair_Case pair_cases[] = {
    {"(x-1)(x^2-2x+5)", 1, 1, 2, true, true},
    {"(x+3)(x^2+x+1)", -3, -0.5, std::sqrt(0.75), true, true},
    {"r 2^20 above the pair", 0x1.3p20, 0.7, 1.3, true, true},
    {"(x-1.5*2^52)(x^2-2x+2)", 0x1.8p52, 1, 1, false, false},
    {"r 2^-30 below the pair", 0x1.5p-30, -1.1, 0.9, true, true},
    {"r 2^-150 below the pair", 0x1.5p-150, -1.1, 0.9, true, true},
    {"v 2^30 above u", 1.25, 0x1.1p-30, 1.5, true, true},
    {"(x-0.75)(x^2-3x+2.25+2^-20)", 0.75, 1.5, 0x1p-10, true, true},
    {"(x-2^-10)(x^2-2x+1+2^-52)", 0x1p-10, 1, 0x1p-26, true, false},
    {"all near 1e100", 3e100, -1e100, 2e100, true, true},
    {"all near 1e-100", 3e-100, -1e-100, 2e-100, true, true},
};

TEST(Vieta_Pair, EnclosesAndRoundsEachScale)
{
    for (const Pair_Case& c : pair_cases) {
        const Outcome o = Check_Pair(From_Pair(c.r, c.u, c.v), c.r, std::fmax(std::fabs(c.u), c.v), c.name);
        ASSERT_TRUE(o.enclosed) << c.name;
        EXPECT_EQ(o.real_proven, c.real_proven) << c.name;
        EXPECT_EQ(o.imag_proven, c.imag_proven) << c.name;
    }
}

// Seeded pairs at every ratio of the roots' sizes, and pairs near the real
// axis whose rounded coefficients may have three real roots: each
// enclosure holds, each part proven is the correctly rounded one, and the
// pairs well apart from the axis are nearly all proven.
TEST(Vieta_Pair, SeededPairsNearAndFarFromTheRealAxis)
{
    std::mt19937_64 engine(20240611);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); };
    auto magnitude = [&](double lo, double hi) { return (engine() & 1 ? 1 : -1) * std::pow(10.0, uniform(lo, hi)); };
    int apart = 0, apart_proven = 0;
    for (int i = 0; i < 1500; ++i) {
        const double r = magnitude(-8, 8), modulus = std::pow(10.0, uniform(-8, 8));
        const double angle = uniform(0.001, 3.14);
        const double u = modulus * std::cos(angle), v = modulus * std::sin(angle);
        const Outcome o = Check_Pair(From_Pair(r, u, v), r, std::fmax(std::fabs(u), v), "seeded pair");
        ++apart;
        apart_proven += o.real_proven && o.imag_proven;
    }
    EXPECT_GT(apart_proven, apart * 9 / 10);
    for (int i = 0; i < 500; ++i) {
        const double r = magnitude(-3, 3), u = magnitude(-3, 3);
        const double v = std::fabs(u) * std::pow(10.0, uniform(-16, -9));
        Check_Pair(From_Pair(r, u, v), r, std::fabs(u), "near-real pair");
    }
}

}  // namespace
