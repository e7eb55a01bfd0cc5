// The judge of printed roots: each against the correctly rounded root, and
// the first against where Newton's iteration from -1000000 settles.
#include "judge.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "rounded_roots.h"

namespace {

bool Same_Bits(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

std::string Text_Of(double x)
{
    std::ostringstream s;
    s.precision(17);
    s << x;
    return s.str();
}

// Where Newton's iteration from -1000000 stops, as the program defines it:
// each operation rounded to 53 bits, but in MPFR's exponent range, where
// nothing overflows (the program's scaled variable gives the same). It stops
// at a zero derivative or on an iterate seen among the last few (two equal
// iterates, or a cycle about a root); false where it has not within
// max_passes.
bool Newton_Stop(const Coefficients& p, double* stop)
{
    constexpr int max_passes = 5000, remembered = 8;
    mpfr_t a, b, c, d, x, slope, step, t;
    for (mpfr_t* v : {&a, &b, &c, &d, &x, &slope, &step, &t}) mpfr_init2(*v, 53);
    mpfr_set_d(a, p.a, MPFR_RNDN);
    mpfr_set_d(b, p.b, MPFR_RNDN);
    mpfr_set_d(c, p.c, MPFR_RNDN);
    mpfr_set_d(d, p.d, MPFR_RNDN);
    mpfr_set_d(x, -1000000, MPFR_RNDN);
    mpfr_t last[remembered];
    for (mpfr_t& v : last) {
        mpfr_init2(v, 53);
        mpfr_set_nan(v);
    }
    bool stopped = false;
    for (int pass = 0; pass < max_passes && !stopped; ++pass) {
        // ((a 3) x) x + (b + b) x + c
        mpfr_mul_ui(slope, a, 3, MPFR_RNDN);
        mpfr_mul(slope, slope, x, MPFR_RNDN);
        mpfr_mul(slope, slope, x, MPFR_RNDN);
        mpfr_add(t, b, b, MPFR_RNDN);
        mpfr_mul(t, t, x, MPFR_RNDN);
        mpfr_add(slope, slope, t, MPFR_RNDN);
        mpfr_add(slope, slope, c, MPFR_RNDN);
        if (mpfr_zero_p(slope)) break;
        // ((((a + a) x) x) x + (b x) x - d) / slope
        mpfr_add(step, a, a, MPFR_RNDN);
        for (int k = 0; k < 3; ++k) mpfr_mul(step, step, x, MPFR_RNDN);
        mpfr_mul(t, b, x, MPFR_RNDN);
        mpfr_mul(t, t, x, MPFR_RNDN);
        mpfr_add(step, step, t, MPFR_RNDN);
        mpfr_sub(step, step, d, MPFR_RNDN);
        mpfr_div(step, step, slope, MPFR_RNDN);
        for (const mpfr_t& v : last) stopped = stopped || mpfr_equal_p(v, step);
        mpfr_set(last[pass % remembered], x, MPFR_RNDN);
        mpfr_set(x, step, MPFR_RNDN);
    }
    *stop = mpfr_get_d(x, MPFR_RNDN);
    for (mpfr_t* v : {&a, &b, &c, &d, &x, &slope, &step, &t}) mpfr_clear(*v);
    for (mpfr_t& v : last) mpfr_clear(v);
    return stopped;
}

// Of three real roots in ascending order, the one Newton's iteration from
// -1000000 settles on, or -1 where it settles on none (it does not stop, or
// stops far from every root, at a zero derivative or in a cycle).
int Root_Newton_Reaches(const Coefficients& p, const double real[3])
{
    double stop;
    if (!Newton_Stop(p, &stop)) return -1;
    int nearest = -1;
    for (int k = 0; k < 3; ++k) {
        if (real[k] == stop) return k;
        if (std::isinf(real[k]) || std::isinf(stop)) continue;
        if (nearest < 0 || std::fabs(real[k] - stop) < std::fabs(real[nearest] - stop)) nearest = k;
    }
    if (nearest < 0) return -1;
    const double gap = std::fabs(real[nearest] - stop);
    return gap <= 0x1p-20 * std::fabs(stop) || gap <= 0x1p-1000 ? nearest : -1;
}

}  // namespace

Rounding_Verdict Judge_Rounding(const Coefficients& p, const Printed_Roots_Of_Cubic& printed)
{
    const Rounded_Roots exact = Correctly_Rounded_Roots(p);
    Rounding_Verdict verdict;
    std::ostringstream why;
    auto wrong_root = [&](const char* which, double expected, double actual) {
        if (Same_Bits(expected, actual)) return;
        ++verdict.roots_wrong;
        why << which << " is " << Text_Of(actual) << ", the exact root rounds to " << Text_Of(expected) << "; ";
    };
    if (exact.discriminant_sign < 0) {
        if (!(printed.imag2 > 0 && printed.imag3 < 0)) {
            verdict.structure_wrong = true;
            why << "the discriminant is negative but no complex pair is printed; ";
        }
        wrong_root("X1", exact.real[0], printed.real1);
        wrong_root("X2's real part", exact.pair_real, printed.real2);
        wrong_root("X2's imaginary part", exact.pair_imag, printed.imag2);
        wrong_root("X3's real part", exact.pair_real, printed.real3);
        wrong_root("X3's imaginary part", -exact.pair_imag, printed.imag3);
    } else {
        if (!Same_Bits(printed.imag2, 0.0) || !Same_Bits(printed.imag3, 0.0)) {
            verdict.structure_wrong = true;
            why << "the roots are all real (discriminant " << (exact.discriminant_sign > 0 ? "positive" : "zero")
                << ") but the imaginary parts printed are " << Text_Of(printed.imag2) << " and "
                << Text_Of(printed.imag3) << "; ";
        }
        // X1 is fixed where d = 0 (+0, or -b/a where c = 0 too), where
        // -1000000 is left of every root (the leftmost root), and otherwise
        // where Newton's iteration from there settles (the root it settles
        // on); the other two in descending order.
        double rest[3] = {exact.real[0], exact.real[1], exact.real[2]};
        int first = -1;
        if (p.c == 0 && p.d == 0) {
            for (int k = 0; k < 3; ++k) rest[k] = exact.real[k] == 0 ? 0.0 : exact.real[k];
            first = rest[0] != 0 ? 0 : 2;
            if (p.b == 0) first = 0;
        } else if (p.d == 0) {
            for (int k = 0; k < 3 && first < 0; ++k) first = exact.real[k] == 0 ? k : -1;
            if (first >= 0) rest[first] = 0.0;  // the closed form's +0
        } else if (exact.real[0] >= -1000000) {
            first = 0;
        } else {
            first = Root_Newton_Reaches(p, exact.real);
            // Where the iteration does not settle, any root.
            for (int k = 0; k < 3 && first < 0; ++k) first = Same_Bits(exact.real[k], printed.real1) ? k : -1;
            if (first < 0) first = 0;
        }
        wrong_root("X1", rest[first], printed.real1);
        double others[2];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            if (k != first) others[n++] = rest[k];
        }
        wrong_root("X2", std::max(others[0], others[1]), printed.real2);
        wrong_root("X3", std::min(others[0], others[1]), printed.real3);
    }
    verdict.why = why.str();
    return verdict;
}
