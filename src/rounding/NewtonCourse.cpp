// Where Newton's iteration from -1000000 goes, from the exact signs of the
// cubic and its derivatives at its first iterates.
#include "rounding/NewtonCourse.h"

#include <cmath>
#include <limits>

#include "arith/CompensatedHorner.h"
#include "arith/DoubleBits.h"
#include "arith/Dyadic.h"
#include "estimate/RealRootSearch.h"

namespace {

// A point y 2^s, y a double: where the iterate may lie beyond the double
// range.
struct Wide_Point {
    double y;
    long s;
};

using Signs = Cubic_Signs;

// The sign of c0 x^k0 + c1 x^k1 + ... (the coefficients with their
// multipliers), where one term exceeds every other by 2^4 at least: the
// others then sum to less than half of it. Each term's binary exponent comes
// from its mantissas, products of a few numbers in [1/2, 1) that neither
// overflow nor underflow, whatever the exponents.
bool Dominant_Sign(const double coefficient[], const double multiplier[], const int power[], int n,
                   const Wide_Point& x, int* sign)
{
    int ey;
    const double my = std::frexp(x.y, &ey);
    int terms = 0;
    long top = 0, second = 0;
    for (int k = 0; k < n; ++k) {
        int ec, em;
        double m = std::frexp(coefficient[k], &ec) * multiplier[k];
        for (int j = 0; j < power[k]; ++j) m *= my;
        if (m == 0) continue;
        m = std::frexp(m, &em);
        const long e = ec + em + power[k] * (ey + x.s);
        if (terms == 0 || e > top) {
            second = top;
            top = e;
            *sign = m > 0 ? 1 : -1;
        } else if (terms == 1 || e > second) {
            second = e;
        }
        ++terms;
    }
    if (terms == 0) *sign = 0;
    return terms <= 1 || top >= second + 4;
}

Signs Filtered_Signs(const Cubic& p, const Wide_Point& x)
{
    const double value[4] = {p.a, p.b, p.c, p.d}, value_times[4] = {1, 1, 1, 1};
    const int value_powers[4] = {3, 2, 1, 0};
    const double slope[3] = {p.a, p.b, p.c}, slope_times[3] = {3, 2, 1};
    const int slope_powers[3] = {2, 1, 0};
    const double curvature[2] = {p.a, p.b}, curvature_times[2] = {3, 1};
    const int curvature_powers[2] = {1, 0};
    Signs s;
    s.known = Dominant_Sign(value, value_times, value_powers, 4, x, &s.value) &&
              Dominant_Sign(slope, slope_times, slope_powers, 3, x, &s.slope) &&
              Dominant_Sign(curvature, curvature_times, curvature_powers, 2, x, &s.curvature);
    return s;
}

// Whether the scaled cubic is the entered one times a power of two, each
// coefficient exactly: none lost to underflow.
bool Scaled_Exactly(const Cubic& entered, const Cubic& p)
{
    const double e[] = {entered.a, entered.b, entered.c, entered.d}, q[] = {p.a, p.b, p.c, p.d};
    for (int k = 0; k < 4; ++k) {
        if ((e[k] == 0) != (q[k] == 0) || (q[k] != 0 && !(std::fabs(q[k]) >= std::numeric_limits<double>::min()))) {
            return false;
        }
    }
    return true;
}

// p(x), p'(x) and p''(x)/2, exactly.
struct Exact_Values {
    Dyadic value, slope, half_curvature;
};

Exact_Values Values_At(const Cubic& p, const Dyadic& x)
{
    const Dyadic a(p.a), b(p.b), c(p.c), d(p.d);
    // Each sum of these long numbers runs over every limb: 3a x once for
    // both derivatives, and 2b as a shift.
    const Dyadic three_a_x = (a + a.Times_Power_Of_Two(1)) * x;
    return {((a * x + b) * x + c) * x + d, (three_a_x + b.Times_Power_Of_Two(1)) * x + c, three_a_x + b};
}

Signs Signs_Of(const Exact_Values& v)
{
    return {true, v.value.Sign(), v.slope.Sign(), v.half_curvature.Sign()};
}

// x - p(x)/p'(x) = (x p'(x) - p(x)) / p'(x), rounded to 53 bits with no
// bound on the exponent: the step where no one scaling of the variable holds
// the roots. In any one scaling, a coefficient whose term is small beside
// the largest would lose its bits to underflow, and with them the slope.
Wide_Point Exact_Newton_Step(const Dyadic& numerator_value, const Dyadic& slope)
{
    double numerator, denominator, low;
    long numerator_exponent, denominator_exponent;
    numerator_value.Leading_Parts(&numerator, &low, &numerator_exponent);
    slope.Leading_Parts(&denominator, &low, &denominator_exponent);
    return {numerator / denominator, numerator_exponent - denominator_exponent};
}

// The same where the signs came without the exact values: x p'(x) - p(x) is
// 2a x^3 + b x^2 - d, which with p'(x) needs a x once and fewer products and
// sums of these long numbers than the values and then the step.
Wide_Point Exact_Newton_Step(const Cubic& p, const Dyadic& x)
{
    const Dyadic a(p.a), b(p.b), c(p.c), d(p.d);
    const Dyadic ax = a * x, two_ax = ax.Times_Power_Of_Two(1);
    return Exact_Newton_Step(((two_ax + b) * x) * x - d, (two_ax + ax + b.Times_Power_Of_Two(1)) * x + c);
}

bool Same_Point(const Wide_Point& x, const Wide_Point& y)
{
    int ex, ey;
    const double mx = std::frexp(x.y, &ex), my = std::frexp(y.y, &ey);
    return mx == my && ex + x.s == ey + y.s;
}

// Where p, p' and p'' are not zero at x and every root of p is real, the
// Budan-Fourier count is exact: as many roots lie right of x as the signs
// of p, p', p'' and p''' vary there.
int Roots_Left_Of(const Signs& s, int sign_a)
{
    const int sequence[4] = {s.value, s.slope, s.curvature, sign_a};
    int variations = 0;
    for (int k = 0; k < 3; ++k) variations += sequence[k] != sequence[k + 1];
    return 3 - variations;
}

// Passes of Newton's iteration from -1000000 watched for Fourier's
// condition before the iteration is left to run.
constexpr int fourier_passes = 8;

}  // namespace

// p(y) by the compensated scheme within its bound; p'(y) = (3a y + 2b) y + c
// and p''(y)/2 = 3a y + b by Horner's rule within gamma(5) and gamma(3) of
// sum |coef| |y|^k (Higham, Accuracy and Stability of Numerical Algorithms,
// 2nd ed., 5.1; 3a rounds once more), taken as 8u and 4u to cover the
// bounds' own roundings, with the allowance for underflow.
Cubic_Signs Floating_Point_Signs(const Cubic& p, double y)
{
    constexpr double u = std::numeric_limits<double>::epsilon() / 2;
    const Evaluation value = Evaluate(p, y);
    const double ay = std::fabs(y), aa = std::fabs(p.a), ab = std::fabs(p.b);
    const double slope = (3 * p.a * y + 2 * p.b) * y + p.c;
    const double slope_bound = 8 * u * ((3 * aa * ay + 2 * ab) * ay + std::fabs(p.c)) + underflow_allowance;
    const double curvature = 3 * p.a * y + p.b;
    const double curvature_bound = 4 * u * (3 * aa * ay + ab) + underflow_allowance;
    const bool known = std::fabs(value.value) > value.bound && std::fabs(slope) > slope_bound &&
                       std::fabs(curvature) > curvature_bound;
    auto sign = [](double v) { return v > 0 ? 1 : -1; };
    return {known, sign(value.value), sign(slope), sign(curvature)};
}

Dyadic Exact_Point(const Wide_Point& x)
{
    return Dyadic(x.y).Times_Power_Of_Two(int(x.s));
}

Newton_Course Newton_Course_Of(const Cubic& entered, const Cubic* p, int m)
{
    Newton_Course course;
    const int sign_a = entered.a > 0 ? 1 : -1;
    Wide_Point x{newton_start, 0};
    double y = Times_Power_Of_Two(newton_start, -m);
    const bool exact_scaling = p && Scaled_Exactly(entered, *p) && Times_Power_Of_Two(y, m) == newton_start;
    for (int pass = 0; pass < fourier_passes; ++pass) {
        // The signs in floating point where one term rules each of p, p'
        // and p'', as it mostly does where the roots lie far apart; exactly
        // where not. The exact values, once made, also give the exact step.
        Exact_Values exact;
        bool exact_made = false;
        // The iterates are the scaled cubic's own doubles; in a scaling
        // that lost nothing, the start included, its signs are the entered
        // one's.
        Signs signs{false, 0, 0, 0};
        if (exact_scaling) signs = Floating_Point_Signs(*p, y);
        if (!signs.known) signs = Filtered_Signs(entered, x);
        if (!signs.known) {
            exact = Values_At(entered, Exact_Point(x));
            exact_made = true;
            signs = Signs_Of(exact);
        }
        // At a root or a zero of the derivative the iteration stops where it is.
        if (signs.value == 0 || signs.slope == 0) return course;
        if (signs.value == signs.curvature) {
            const int left = Roots_Left_Of(signs, sign_a);
            const int index = signs.value == signs.slope ? left - 1 : left;
            if (index >= 0 && index < 3) course.index = index;
            return course;
        }
        Wide_Point next;
        if (p) {
            const double scaled_slope = Slope(*p, y);
            if (scaled_slope == 0) return course;
            y = Newton_Step(*p, y, scaled_slope);
            next = {y, m};
        } else {
            const Dyadic at = Exact_Point(x);
            next = exact_made ? Exact_Newton_Step(at * exact.slope - exact.value, exact.slope)
                              : Exact_Newton_Step(entered, at);
        }
        if (!(std::isfinite(next.y) && next.y != 0)) return course;
        // Two equal iterates: the iteration ends here, within rounding of a root.
        if (Same_Point(next, x)) {
            course.stopped = true;
            course.stop = Times_Power_Of_Two(x.y, int(x.s));
            return course;
        }
        x = next;
    }
    return course;
}

int Nearest_Root_Index(const double sorted[3], double x)
{
    for (int k = 0; k < 3; ++k) {
        if (sorted[k] == x) return k;
    }
    int nearest = 0;
    for (int k = 1; k < 3; ++k) {
        if (std::fabs(sorted[k] - x) < std::fabs(sorted[nearest] - x)) nearest = k;
    }
    return nearest;
}
