// The error bounds the rounding proofs rest on, on the inputs where a
// search came closest to them: each bound must hold, and must not be so
// loose that it is never approached. The searches (random cubics with
// clustered, spread and complex roots, points a few units in the last place
// around them or anywhere, then hill-climbing on the coefficients' and the
// point's last bits) compared each value with its exact one in MPFR.
//
// The proofs' own evaluation and enclosure live inside RootProofs.cpp,
// which is compiled into this test so that they are checked as the solver
// runs them.
#include "../src/rounding/RootProofs.cpp"

#include <mpfr.h>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Numbers of 5000 bits: p(x + iy) for doubles x, y and coefficients within
// 2^+-100 of 1, exactly.
struct Exact {
    mpfr_t v;
    Exact() { mpfr_init2(v, 5000); mpfr_set_zero(v, 1); }
    ~Exact() { mpfr_clear(v); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
};

void Exact_Value(const Cubic& p, double x, double y, Exact& re, Exact& im)
{
    Exact xv, yv, t1, t2;
    mpfr_set_d(xv.v, x, MPFR_RNDN);
    mpfr_set_d(yv.v, y, MPFR_RNDN);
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

// computed - exact, rounded to a double (away from zero, so that an error
// is never understated).
double Error(double computed, const Exact& exact)
{
    Exact d;
    mpfr_set_d(d.v, computed, MPFR_RNDN);
    mpfr_sub(d.v, d.v, exact.v, MPFR_RNDA);
    return mpfr_get_d(d.v, MPFR_RNDA);
}

struct Point {
    Cubic p;
    double x, y;  // the point x + iy
};

// The observed error must lie within the bound, and above 1/64 of it.
void Expect_Near_Its_Bound(double error, double bound, const char* what, int row)
{
    EXPECT_LE(error, bound) << what << ", row " << row;
    EXPECT_GT(error, bound / 64) << what << ", row " << row << ": " << error / bound << " of the bound";
}

// Real points. Where the value is near zero (the first four), the bound's
// u^2 term is all of it, and the largest error found is 0.019 of Evaluate's
// bound (1.5u^2 * sum |coef||x|^k against 80u^2) and 0.024 of the proofs'
// (against 64u^2). Elsewhere the final rounding of the value dominates: up
// to 0.39 of Evaluate's bound, 0.41 of the proofs' (the next three).
const Point real_points[] = {
    {{-0x1.2818285914b2bp+0, 0x1.06c052851b218p+17, 0x1.141b3e51e61eep+42, -0x1.c2944bb53786ap+2}, 0x1.fcd19b956e79fp+20, 0},
    {{-0x1.7df5ea23ab0a6p+1, 0x1.79cbc8091b9abp+26, -0x1.027d26aac9ee8p+49, 0x1.301b200c8a2b8p+28}, 0x1.2d2d8842cc0ebp-21, 0},
    {{-0x1.e983416782f25p-3, -0x1.5688f44a81f4ep-1, 0x1.ff694154d2085p-1, 0x1.4cafb27292c78p+0}, 0x1.aa9dac5367d57p+0, 0},
    {{0x1.2f845b8e4692p-1, 0x1.0272178a0e565p+29, 0x1.f7f56fab1b38bp+46, -0x1.53d6fd51e731p+48}, -0x1.f355acaed5f1bp+17, 0},
    {{0x1.4f4af7de0b982p+0, 0x1.0841c0408d306p-3, -0x1.d54d38e95ffe7p+0, -0x1.c48b3ce78f34fp-1}, 0x1.55101e10eea41p+0, 0},
    {{0x1.315f6d5f67f26p-2, -0x1.8166232b224f6p-6, -0x1.f9cdb6ebd1848p-3, -0x1.8d7af0ce63983p-5}, 0x1.0874e4ded7056p+0, 0},
    {{0x1.24599a864ec4fp-1, -0x1.25105a45fc24ep+0, 0x1.14cbfd46379a9p-2, 0x1.f4e97b67b273dp-11}, -0x1.c887d3ae7179ep-9, 0},
};

TEST(Error_Bounds, CompensatedHornerAtRealPoints)
{
    int row = 0;
    for (const Point& q : real_points) {
        ++row;
        Exact re, im;
        Exact_Value(q.p, q.x, 0, re, im);
        const Evaluation e = Evaluate(q.p, q.x);
        Expect_Near_Its_Bound(std::fabs(Error(e.value, re)), e.bound, "Evaluate", row);
        const Bounded b = Compensated_Value(With_Scaling(q.p, q.p, 0), q.x);
        Expect_Near_Its_Bound(std::fabs(Error(b.value, re)), b.bound, "the proofs' real evaluation", row);
    }
}

// Complex points, the error's modulus against the bound: near roots of the
// pair at most 0.045 of it (11.5u^2 * sum |coef||z|^k against 256u^2; the
// first five); away from roots, where the final rounding of the value
// dominates, up to 0.49 (the last two).
const Point complex_points[] = {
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

TEST(Error_Bounds, CompensatedHornerAtComplexPoints)
{
    int row = 0;
    for (const Point& q : complex_points) {
        ++row;
        Exact re, im;
        Exact_Value(q.p, q.x, q.y, re, im);
        const Bounded_Complex b = Compensated_Value(With_Scaling(q.p, q.p, 0), q.x, q.y);
        const double error = std::hypot(Error(b.re, re), Error(b.im, im));
        Expect_Near_Its_Bound(error, b.bound, "the proofs' complex evaluation", row);
    }
}

// p, p' and p'' at x, exactly.
void Exact_Derivatives(const Cubic& p, const mpfr_t x, Exact& value, Exact& slope, Exact& curvature)
{
    mpfr_set_d(value.v, p.a, MPFR_RNDN);
    mpfr_mul_ui(slope.v, value.v, 3, MPFR_RNDN);
    mpfr_mul_ui(curvature.v, value.v, 6, MPFR_RNDN);
    mpfr_mul(curvature.v, curvature.v, x, MPFR_RNDN);
    mpfr_add_d(curvature.v, curvature.v, 2 * p.b, MPFR_RNDN);
    for (const double coefficient : {p.b, p.c, p.d}) {
        mpfr_mul(value.v, value.v, x, MPFR_RNDN);
        mpfr_add_d(value.v, value.v, coefficient, MPFR_RNDN);
    }
    mpfr_mul(slope.v, slope.v, x, MPFR_RNDN);
    mpfr_add_d(slope.v, slope.v, 2 * p.b, MPFR_RNDN);
    mpfr_mul(slope.v, slope.v, x, MPFR_RNDN);
    mpfr_add_d(slope.v, slope.v, p.c, MPFR_RNDN);
}

double Magnitude_Above(const Exact& x)
{
    return std::fabs(mpfr_get_d(x.v, MPFR_RNDA));
}

// The enclosure about y - value/D, given the tightest true premises: the
// evaluation's actual error for its bound, D the double nearest p'(y) and
// its actual distance from p'(y), |p''(y)|. The root must lie within the
// radius. Close to the root (the first three), the evaluation's error over
// D is nearly all of the radius and the root lies up to 0.9985 of it away;
// 2^-8 to 2^-38 away from the root (the last three), the contraction's
// term q*rho dominates, Newton's step falling short by up to 0.143 of the
// radius.
const Point enclosure_points[] = {
    {{0x1.bda49c9793cdp-2, -0x1.d02c4461ea8b8p+0, 0x1.2a8877915133bp+1, -0x1.b8f4c2e1a10fdp-1}, 0x1.ca8bc4a1f1a8dp+0, 0},
    {{-0x1.fe272b345ea8dp+0, 0x1.ef87cc4e14746p+2, -0x1.204fd60f7e5ebp+3, 0x1.6cfe958cbebedp+1}, 0x1.064a42088d4edp-1, 0},
    {{-0x1.95d4ceef49edfp+0, -0x1.eab72b33ec7dfp+2, -0x1.88cc9d902035cp+3, -0x1.a09107138078fp+2}, -0x1.6b2e529c38227p+0,
     0},
    {{-0x1.752a6b748e324p+0, -0x1.3e2142f3837b1p+2, -0x1.540dd49912fbfp+2, -0x1.d1fc02f95d452p+0}, -0x1.b883de3cac0bdp-1,
     0},
    {{0x1.0dd83fa53adc4p-1, 0x1.e88b38df86a35p-2, 0x1.9e620e5f220dbp-4, 0x1.9a3a52f5ceb8ep-8}, -0x1.1dcba919c1e3cp-3, 0},
    {{0x1.c0b17feb5a2p-4, 0x1.1d7fe4442524p-1, 0x1.d9e9be5cf710ep-1, 0x1.fccb76b27acb9p-2}, -0x1.ef8856efb392ep+0, 0},
};

TEST(Error_Bounds, EnclosureHoldsTheRoot)
{
    int row = 0;
    for (const Point& q : enclosure_points) {
        ++row;
        Exact x, value, slope, curvature, difference;
        mpfr_set_d(x.v, q.x, MPFR_RNDN);
        Exact_Derivatives(q.p, x.v, value, slope, curvature);
        const Bounded computed = Compensated_Value(With_Scaling(q.p, q.p, 0), q.x);
        mpfr_sub_d(difference.v, value.v, computed.value, MPFR_RNDN);
        const double error = Magnitude_Above(difference);
        const double d = mpfr_get_d(slope.v, MPFR_RNDN);
        mpfr_sub_d(difference.v, slope.v, d, MPFR_RNDN);
        const double step = -computed.value / d;
        double rest;
        const double center = Two_Sum(q.x, step, &rest);
        const Enclosure enclosure = Enclose(std::fabs(computed.value), error, std::fabs(d), Magnitude_Above(difference),
                                            Magnitude_Above(curvature), std::fabs(q.p.a), std::fabs(step));
        ASSERT_GE(enclosure.radius, 0) << "row " << row;
        // The root within rho of x, by Newton's iteration in MPFR.
        Exact root;
        mpfr_set(root.v, x.v, MPFR_RNDN);
        for (int i = 0; i < 40; ++i) {
            Exact_Derivatives(q.p, root.v, value, slope, curvature);
            mpfr_div(difference.v, value.v, slope.v, MPFR_RNDN);
            mpfr_sub(root.v, root.v, difference.v, MPFR_RNDN);
        }
        mpfr_sub_d(difference.v, root.v, q.x, MPFR_RNDN);
        ASSERT_LE(Magnitude_Above(difference), enclosure.rho) << "row " << row;
        mpfr_sub_d(difference.v, root.v, center, MPFR_RNDN);
        mpfr_sub_d(difference.v, difference.v, rest, MPFR_RNDN);
        Expect_Near_Its_Bound(Magnitude_Above(difference), enclosure.radius, "the enclosure", row);
    }
}

}  // namespace
