#include "CubicEquation.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "QuadraticEquation.h"

// Measurements of the iteration (bench/) may build this file with the
// patience rule set aside and the passes counted.
#ifndef CUBIC_NEWTON_PATIENCE
#define CUBIC_NEWTON_PATIENCE 64
#endif
#ifdef CUBIC_COUNT_PASSES
long long cubic_newton_passes = 0;
#define CUBIC_COUNT_PASS() ++cubic_newton_passes
#else
#define CUBIC_COUNT_PASS()
#endif

namespace {

QuadraticEquation QE;

// Which of b, c and d are exactly zero decides how the first root is found.
enum class Form {
    Cube,              // a*x^3
    CubeAndConstant,   // a*x^3 + d
    CubeAndLinear,     // a*x^3 + c*x
    CubeAndSquare,     // a*x^3 + b*x^2
    NoConstant,        // a*x^3 + b*x^2 + c*x
    General,           // d != 0 and b or c non-zero: Newton's iteration
};

Form Form_Of(double b, double c, double d)
{
    const bool b0 = b == 0, c0 = c == 0, d0 = d == 0;
    if (b0 && c0) return d0 ? Form::Cube : Form::CubeAndConstant;
    if (d0) {
        if (b0) return Form::CubeAndLinear;
        return c0 ? Form::CubeAndSquare : Form::NoConstant;
    }
    return Form::General;
}

bool Has_Quadratic(Form form)
{
    return form != Form::Cube && form != Form::CubeAndSquare;
}

// The cubic in the scaled variable y = x / 2^m, its coefficients further
// multiplied by one power of two so that the largest has magnitude in [1, 2).
// Both scalings are exact unless a coefficient leaves the normal range, and
// every step below commutes with them: for ordinary coefficients the results
// are bit for bit those of the unscaled cubic, and near the limits of the
// double range no intermediate overflows.
struct Cubic {
    double a, b, c, d;
};

int Ceiling_Of_Quotient(int n, int k)
{
    return n >= 0 ? (n + k - 1) / k : -((-n) / k);
}

// The smallest m for which Fujiwara's bound puts every root inside
// |x| < 2^m: |x| <= 2 * max(|b/a|, |c/a|^(1/2), |d/a|^(1/3)).
int Root_Scale_Exponent(double a, double b, double c, double d)
{
    if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d))) return 0;
    const int la = std::ilogb(a);
    bool any = false;
    int m = 0;
    const double coefficients[] = {b, c, d};
    for (int k = 1; k <= 3; ++k) {
        const double v = coefficients[k - 1];
        if (v == 0) continue;
        const int e = Ceiling_Of_Quotient(std::ilogb(v) - la + 1, k);
        m = any ? std::max(m, e) : e;
        any = true;
    }
    return any ? m + 1 : 0;
}

Cubic Scaled(double a, double b, double c, double d, int m)
{
    if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d))) return {a, b, c, d};
    const double coefficients[] = {a, b, c, d};
    int t = std::numeric_limits<int>::min();
    for (int k = 0; k < 4; ++k) {
        if (coefficients[k] != 0) t = std::max(t, std::ilogb(coefficients[k]) + (3 - k) * m);
    }
    return {std::ldexp(a, 3 * m - t), std::ldexp(b, 2 * m - t), std::ldexp(c, m - t), std::ldexp(d, -t)};
}

// Where the roots differ in size by more than one scaling can hold in the
// double range, the scaled cubic loses a coefficient to underflow (as in
// 1, -1.2e308, 7, 8, with roots 1.2e308 and +-2.5e-154). Its roots then fall
// into a group of large and a group of small ones, far enough apart that
// each group solves the equation of its own terms alone, to every digit:
// one large root -b/a and the quadratic b, c, d; or one small root -d/c and
// the quadratic a, b, c. Which split it is, Newton's polygon of the
// coefficients' exponents tells; where it shows no such gap between the
// roots' sizes, the coefficient lost was negligible at every root (as c in
// -5.3e-119, -3.1e-131, -4.4e-253, 3.3e198, whose roots all have modulus
// 4e105), and the scaled cubic serves.
enum class Split { None, Large_Root, Small_Root };

// Whether every non-zero coefficient of the scaled cubic stays well inside
// the normal range.
bool Fits_One_Scaling(double a, double b, double c, double d, int m)
{
    if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d))) return true;
    const double coefficients[] = {a, b, c, d};
    int top = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::max();
    for (int k = 0; k < 4; ++k) {
        if (coefficients[k] == 0) continue;
        const int e = std::ilogb(coefficients[k]) + (3 - k) * m;
        top = std::max(top, e);
        bottom = std::min(bottom, e);
    }
    return top - bottom < 960;
}

// For the general form, d != 0.
Split Split_Of(double a, double b, double c, double d, int m)
{
    // Bits between the two groups' sizes that make the coupling between
    // them vanish below the last bit of either.
    constexpr double separated = 64;
    if (Fits_One_Scaling(a, b, c, d, m)) return Split::None;
    const double ea = std::ilogb(a), eb = b != 0 ? std::ilogb(b) : 0, ec = c != 0 ? std::ilogb(c) : 0,
                 ed = std::ilogb(d);
    constexpr double none = -std::numeric_limits<double>::infinity();
    double large_root_gap = none, small_root_gap = none;
    if (b != 0) large_root_gap = (eb - ea) - std::max(c != 0 ? ec - eb : none, (ed - eb) / 2);
    if (c != 0) small_root_gap = (b != 0 && eb - ea > ec - eb ? ec - eb : (ec - ea) / 2) - (ed - ec);
    if (std::max(large_root_gap, small_root_gap) < separated) return Split::None;
    return large_root_gap >= small_root_gap ? Split::Large_Root : Split::Small_Root;
}

// Whether Get_Cubic_Root1 leaves the quadratic of unscaled coefficients:
// after a split, and for a*x^3 + b*x^2 + c*x and a*x^3 + c*x where one
// scaling cannot hold a, b and c (the quadratic scales itself).
bool Quadratic_Is_Unscaled(Form form, double a, double b, double c, double d, int m)
{
    if (form == Form::General) return Split_Of(a, b, c, d, m) != Split::None;
    return (form == Form::CubeAndLinear || form == Form::NoConstant) && !Fits_One_Scaling(a, b, c, d, m);
}

double Slope(const Cubic& p, double x)
{
    return ((p.a * 3) * x) * x + (p.b + p.b) * x + p.c;
}

// p(x) by Graillat, Langlois and Louvet's compensated Horner scheme, which
// is as accurate as Horner's rule in twice the working precision, together
// with their bound on its error: u*|p(x)| + gamma(2n)^2 * sum |coef|*|x|^k,
// n = 3, u = 2^-53 (here with a safety factor of about two).
struct Evaluation {
    double value;
    double bound;
};

// Knuth's TwoSum: x + y = sum + error exactly.
double Two_Sum(double x, double y, double* error)
{
    const double sum = x + y;
    const double z = sum - x;
    *error = (x - (sum - z)) + (y - z);
    return sum;
}

// The rounding error of x * y, exactly.
double Product_Error(double x, double y, double product)
{
    return std::fma(x, y, -product);
}

Evaluation Evaluate(const Cubic& p, double x)
{
    constexpr double u = std::numeric_limits<double>::epsilon() / 2;
    double s = p.a;
    double correction = 0;
    double magnitude = std::fabs(p.a);
    for (const double coefficient : {p.b, p.c, p.d}) {
        const double product = s * x;
        double sum_error;
        const double sum = Two_Sum(product, coefficient, &sum_error);
        correction = correction * x + (Product_Error(s, x, product) + sum_error);
        s = sum;
        magnitude = magnitude * std::fabs(x) + std::fabs(coefficient);
    }
    const double value = s + correction;
    const double bound = 2 * u * std::fabs(value) + 80 * u * u * magnitude
                         + 8 * std::numeric_limits<double>::denorm_min();
    return {value, bound};
}

// Newton's iteration from far left, in the scaled variable, with the
// step rearranged into one quotient: x - p(x)/p'(x) = (2a x^3 + b x^2 - d) / p'(x).
// Rounded to double, the iterates near a root can cycle for ever among a
// few neighbours of the root (2, -4, -22, 24 alternates around -3,
// -2, -3, 6, -1 cycles through three values). The iteration therefore also
// ends where p(x) as computed is within a small multiple of Horner's
// rounding-error bound, gamma(2n) * sum |coef|*|x|^k (Higham, Accuracy and
// Stability of Numerical Algorithms, 5.1), so that no step can tell a better
// point from this one; and where it is not converging at all,
// wandering about an extremum with no new smallest residual for a long run
// of passes. Refine and Bracket_Root take over from there.
double Newton_From_Far_Left(const Cubic& p, double x)
{
    constexpr int last_pass = 100000;
    constexpr int passes_without_progress = CUBIC_NEWTON_PATIENCE;
    constexpr double noise = 8 * std::numeric_limits<double>::epsilon();
    double smallest = std::numeric_limits<double>::infinity();
    int since_smallest = 0;
    for (int k = 0; k < last_pass; ++k) {
        CUBIC_COUNT_PASS();
        const double r = x;
        const double slope = Slope(p, r);
        if (slope == 0) return r;
        const double residual = std::fabs(((p.a * r + p.b) * r + p.c) * r + p.d);
        const double ar = std::fabs(r);
        const double size = ((std::fabs(p.a) * ar + std::fabs(p.b)) * ar + std::fabs(p.c)) * ar + std::fabs(p.d);
        if (residual <= noise * size) return r;
        if (residual < smallest) {
            smallest = residual;
            since_smallest = 0;
        } else if (++since_smallest == passes_without_progress) {
            return r;
        }
        const double next = ((((p.a + p.a) * r) * r) * r + (p.b * r) * r - p.d) / slope;
        if (next == r) return r;
        x = next;
    }
    return x;
}

// Newton's steps with the residual from the compensated scheme: with the
// residual accurate to about its own last bit, the iteration settles on the
// double nearest the root wherever the root is not ill-conditioned.
double Refine(const Cubic& p, double x)
{
    double previous = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 8; ++i) {
        const Evaluation e = Evaluate(p, x);
        if (!(std::fabs(e.value) > e.bound)) return x;
        const double next = x - e.value / Slope(p, x);
        if (!std::isfinite(next) || next == x) return x;
        if (next == previous) {
            return std::fabs(Evaluate(p, next).value) < std::fabs(e.value) ? next : x;
        }
        previous = x;
        x = next;
    }
    return x;
}

int Sign(double v)
{
    return (v > 0) - (v < 0);
}

// x is a root when p(x) cannot be told from zero, or p changes sign between
// x and one of its neighbouring doubles.
bool Is_Root(const Cubic& p, double x)
{
    if (!std::isfinite(x)) return false;
    const Evaluation e = Evaluate(p, x);
    if (!std::isfinite(e.value)) return false;
    if (!(std::fabs(e.value) > e.bound)) return true;
    for (const double toward : {-1.0, 1.0}) {
        const Evaluation n = Evaluate(p, std::nextafter(x, toward * std::numeric_limits<double>::infinity()));
        if (!(std::fabs(n.value) > n.bound) || Sign(n.value) != Sign(e.value)) return true;
    }
    return false;
}

// A point strictly between lo and hi that halves the bracket, by exponent
// where the ends differ in magnitude by much, so that roots of any size are
// reached in a bounded number of steps.
double Bisection_Point(double lo, double hi)
{
    if (lo < 0 && hi > 0) return 0;
    const double near = std::max(std::min(std::fabs(lo), std::fabs(hi)), std::numeric_limits<double>::min());
    const double far = std::max(std::fabs(lo), std::fabs(hi));
    double mid = far > 4 * near ? std::sqrt(near) * std::sqrt(far) : lo + (hi - lo) / 2;
    if (hi <= 0 && far > 4 * near) mid = -mid;
    if (!(mid > lo && mid < hi)) mid = lo + (hi - lo) / 2;
    return mid;
}

// Every real root of the scaled cubic lies inside (-1, 1), where p changes
// sign; Newton's steps that stay inside the shrinking bracket, and halvings
// where they do not, find a root from any start.
double Bracket_Root(const Cubic& p, double x)
{
    const int direction = p.a > 0 ? 1 : -1;  // sign of p(+1)
    double lo = -1, hi = 1;                  // p(lo) has sign -direction
    if (!(x > lo && x < hi)) x = 0;
    double width = hi - lo;
    for (int i = 0; i < 4000; ++i) {
        const Evaluation e = Evaluate(p, x);
        if (!(std::fabs(e.value) > e.bound)) return x;
        if (Sign(e.value) == direction) hi = x; else lo = x;
        if (std::nextafter(lo, hi) == hi) {
            if (lo == -1) return hi;
            if (hi == 1) return lo;
            return std::fabs(Evaluate(p, lo).value) < std::fabs(Evaluate(p, hi).value) ? lo : hi;
        }
        double next = x - e.value / Slope(p, x);
        if (!(next > lo && next < hi) || hi - lo > width / 2) next = Bisection_Point(lo, hi);
        width = hi - lo;
        x = next;
    }
    return x;
}

// Whether p(x) = a (x - t)^3, as far as the compensated scheme can tell:
// p(x) - a (x - t)^3 is at most quadratic, so it vanishes where it vanishes
// at three points. Near a triple root every iterate is a root within
// rounding, (x - 1)^3 would print 0.99999999983 and a complex pair 1.5e-8
// off the axis; its roots are 1, 1 and 1.
bool Is_Triple_Root(const Cubic& p, double t)
{
    if (!(std::fabs(t) > 0x1p-300 && std::fabs(t) < 0x1p300)) return false;
    // Exact steps: a power of two well above the spacing of doubles at t,
    // whose cube times a is exact too.
    const double h = std::ldexp(1.0, std::ilogb(t) - 8);
    for (const double step : {0.0, -h, h}) {
        const Evaluation e = Evaluate(p, t + step);
        if (!(std::fabs(e.value - p.a * step * step * step) <= e.bound)) return false;
    }
    return true;
}

double General_Root(const Cubic& p, double start)
{
    double x = Refine(p, Newton_From_Far_Left(p, start));
    if (!Is_Root(p, x)) x = Bracket_Root(p, x);
    return x;
}

// p(z) at a complex point by the same compensated scheme, on the real and
// imaginary parts (Graillat and Menissier-Morain, 2012): every product and
// sum of Horner's rule keeps its rounding error, and the errors run through
// Horner's rule of their own.
std::complex<double> Evaluate(const Cubic& p, std::complex<double> z)
{
    const double x = z.real(), y = z.imag();
    double sr = p.a, si = 0, cr = 0, ci = 0;
    for (const double coefficient : {p.b, p.c, p.d}) {
        // (sr + i si)(x + i y) + coefficient
        const double xr = sr * x, yi = si * y, yr = sr * y, xi = si * x;
        double e1, e2, e3;
        const double real_product = Two_Sum(xr, -yi, &e1);
        const double real = Two_Sum(real_product, coefficient, &e2);
        const double imag = Two_Sum(yr, xi, &e3);
        const double real_error = Product_Error(sr, x, xr) - Product_Error(si, y, yi) + e1 + e2;
        const double imag_error = Product_Error(sr, y, yr) + Product_Error(si, x, xi) + e3;
        const double next_cr = (cr * x - ci * y) + real_error;
        ci = (cr * y + ci * x) + imag_error;
        cr = next_cr;
        sr = real;
        si = imag;
    }
    return {sr + cr, si + ci};
}

// Newton's steps at a complex root with that residual. The pair's
// imaginary part, a double of its own, then comes out to its last digits
// even where the pair lies close to the real axis, where the quadratic's
// formula leaves it accurate only relative to the root's modulus.
std::complex<double> Refine(const Cubic& p, std::complex<double> z)
{
    std::complex<double> previous(std::numeric_limits<double>::quiet_NaN(), 0);
    for (int i = 0; i < 8; ++i) {
        const std::complex<double> value = Evaluate(p, z);
        if (value == 0.0) return z;
        const std::complex<double> next = z - value / ((3 * p.a * z + 2 * p.b) * z + p.c);
        if (!std::isfinite(next.real()) || !std::isfinite(next.imag()) || next == z) return z;
        if (next == previous) return std::abs(Evaluate(p, next)) < std::abs(value) ? next : z;
        previous = z;
        z = next;
    }
    return z;
}

// A root of the deflated quadratic carries the rounding errors of the
// deflation; Newton's steps against the cubic itself remove them. They are
// kept only where they stayed closer to the start than to either other root,
// so that two printed roots never become one.
double Refine_Deflated_Root(const Cubic& p, double x, double first, double other)
{
    const double refined = Refine(p, x);
    const double reach = std::min(std::fabs(x - first), std::fabs(x - other)) / 2;
    return std::fabs(refined - x) < reach ? refined : x;
}

// The same for the upper root z of a complex pair: kept where it stayed
// closer to the start than to the first root and to its own conjugate.
std::complex<double> Refine_Deflated_Pair(const Cubic& p, std::complex<double> z, double first)
{
    const std::complex<double> refined = Refine(p, z);
    const double reach = std::min(std::abs(z - first), 2 * z.imag()) / 2;
    return std::abs(refined - z) < reach && refined.imag() > 0 ? refined : z;
}

}  // namespace

CubicEquation::CubicEquation() : a(0), b(0), c(0), d(0), qA(0), qB(0), qC(0), x1(0) {}

void CubicEquation::Set_Cubic_Coef(double a1, double b1, double c1, double d1)
{
    a = a1;
    b = b1;
    c = c1;
    d = d1;
}

void CubicEquation::Get_Cubic_Root1(double* real1)
{
    if (a == 0) return;
    const Form form = Form_Of(b, c, d);
    switch (form) {
    case Form::Cube:
        *real1 = 0;
        return;
    case Form::CubeAndSquare:
        *real1 = (-b) / a;
        return;
    default:
        break;
    }
    const int m = Root_Scale_Exponent(a, b, c, d);
    if (form == Form::CubeAndLinear || form == Form::NoConstant) {
        // The quadratic is a, b, c itself, scaled with the cubic where
        // the scaling holds all three, so that its roots can be refined
        // against the cubic.
        *real1 = 0;
        x1 = 0;
        const Cubic p = Quadratic_Is_Unscaled(form, a, b, c, d, m) ? Cubic{a, b, c, d} : Scaled(a, b, c, d, m);
        qA = p.a;
        qB = p.b;
        qC = p.c;
        return;
    }
    const Split split = form == Form::General ? Split_Of(a, b, c, d, m) : Split::None;
    if (split == Split::Large_Root) {
        *real1 = (-b) / a;
        x1 = *real1;
        qA = b;
        qB = c;
        qC = d;
        return;
    }
    if (split == Split::Small_Root) {
        *real1 = (-d) / c;
        x1 = *real1;
        qA = a;
        qB = b;
        qC = c;
        return;
    }
    const Cubic p = Scaled(a, b, c, d, m);
    qA = p.a;
    if (form == Form::CubeAndConstant) {
        // The library's cube root need not be correctly rounded (the one at
        // hand misses 1/64 = 0.25^3); a compensated Newton step settles it.
        x1 = Refine(p, std::cbrt(-p.d / p.a));
        qB = p.a * x1;
        qC = (x1 * x1) * p.a;
    } else if (const double t = -p.b / (p.a * 3); Is_Triple_Root(p, t)) {
        // The quadratic (x - t)^2, written so that its discriminant is
        // exactly zero.
        x1 = t;
        qA = 1;
        qB = -2 * x1;
        qC = x1 * x1;
    } else {
        // The start -1000000 in the scaled variable; far beyond every root it
        // only adds passes, and beyond 2^100 its cube could overflow.
        x1 = General_Root(p, std::max(std::ldexp(-1000000.0, -m), -0x1p100));
        // Synthetic division from the leading coefficient, qB = a*r + b,
        // cancels when r is much larger than the other roots; Kahan's choice
        // divides from the constant term instead when its terms are the
        // smaller ones.
        if (x1 != 0 && std::fabs(p.a) * x1 * x1 > std::fabs(p.d / x1)) {
            qC = -p.d / x1;
            qB = (qC - p.c) / x1;
        } else {
            qB = p.a * x1 + p.b;
            qC = qB * x1 + p.c;
        }
    }
    *real1 = std::ldexp(x1, m);
}

void CubicEquation::Get_Cubic_Root2(double* real2, double* imag2)
{
    Get_Deflated_Root(true, real2, imag2);
}

void CubicEquation::Get_Cubic_Root3(double* real3, double* imag3)
{
    Get_Deflated_Root(false, real3, imag3);
}

// The root of the deflated quadratic with +sqrt(B) (plus) or -sqrt(B),
// refined against the cubic wherever one scaling holds the whole cubic, the
// quadratic being in that scaled variable.
void CubicEquation::Get_Deflated_Root(bool plus, double* real, double* imag) const
{
    if (a == 0) return;
    const Form form = Form_Of(b, c, d);
    if (!Has_Quadratic(form)) {
        *real = 0;
        *imag = 0;
        return;
    }
    double root_plus, imag_plus, root_minus, imag_minus;
    QE.Set_Quadratic_Coef(qA, qB, qC);
    QE.Get_Quadratic_Root1(&root_plus, &imag_plus);
    QE.Get_Quadratic_Root2(&root_minus, &imag_minus);
    double root = plus ? root_plus : root_minus;
    const double root_imag = plus ? imag_plus : imag_minus;
    const int m = Root_Scale_Exponent(a, b, c, d);
    if (Quadratic_Is_Unscaled(form, a, b, c, d, m)) {
        *real = root;
        *imag = root_imag;
        return;
    }
    const Cubic p = Scaled(a, b, c, d, m);
    double imag_part = root_imag;
    if (root_imag == 0) {
        root = Refine_Deflated_Root(p, root, x1, plus ? root_minus : root_plus);
    } else {
        // The upper root of the pair is refined; the lower is its conjugate.
        const std::complex<double> z = Refine_Deflated_Pair(p, {root, std::fabs(root_imag)}, x1);
        root = z.real();
        imag_part = std::copysign(z.imag(), root_imag);
    }
    *real = std::ldexp(root, m);
    *imag = std::ldexp(imag_part, m);
}
