#include "CubicEquation.h"

#include <cmath>

#include "CompensatedHorner.h"
#include "Cubic.h"
#include "Deflation.h"
#include "ExactRoots.h"
#include "PowerOfTwoScaling.h"
#include "QuadraticEquation.h"
#include "RealRootSearch.h"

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

}  // namespace

CubicEquation::CubicEquation()
    : a(0), b(0), c(0), d(0), m(0), split(false), quadratic_scaled(false), qA(0), qB(0), qC(0), x2_real(0),
      x2_imag(0), x3_real(0), x3_imag(0)
{
}

void CubicEquation::Set_Cubic_Coef(double a1, double b1, double c1, double d1)
{
    a = a1;
    b = b1;
    c = c1;
    d = d1;
}

// Everything is computed in y = x / 2^m with the coefficients multiplied by
// one more power of two, so that every root has |y| < 1 and the largest
// coefficient is near 1. Powers of two are exact and every step commutes
// with them: for ordinary coefficients each result is bit for bit that of
// the unscaled cubic, and near the ends of the double range nothing
// overflows.
// The floating-point solver below finds every root to within a few units
// in the last place; the exact rounding then proves each one nearest or,
// where no proof holds, finds the nearest double by exact search, and
// decides the roots' structure by the exact sign of the discriminant.
void CubicEquation::Get_Cubic_Root1(double* real1)
{
    if (a == 0) return;
    double x1;
    Estimate_Roots(&x1);
    const Printed_Roots r = Exactly_Rounded_Roots(a, b, c, d, {x1, x2_real, x2_imag, x3_real, x3_imag});
    *real1 = r.real1;
    x2_real = r.real2;
    x2_imag = r.imag2;
    x3_real = r.real3;
    x3_imag = r.imag3;
}

void CubicEquation::Estimate_Roots(double* real1)
{
    const Form form = Form_Of(b, c, d);
    const Cubic cubic{a, b, c, d};
    m = 0;
    split = false;
    quadratic_scaled = false;
    if (form == Form::Cube || form == Form::CubeAndSquare) {
        // A double root at zero beside 0 or -b/a.
        *real1 = form == Form::Cube ? 0 : (-b) / a;
        x2_real = x2_imag = x3_real = x3_imag = 0;
        return;
    }
    m = Root_Scale_Exponent(cubic);
    if (form == Form::CubeAndLinear || form == Form::NoConstant) {
        // The root 0 and the quadratic a, b, c, scaled with the cubic where
        // the scaling holds all three, so that its roots can be refined
        // against the cubic.
        *real1 = 0;
        quadratic_scaled = Fits_One_Scaling(cubic, m);
        const Cubic p = quadratic_scaled ? Scaled(cubic, m) : cubic;
        qA = p.a;
        qB = p.b;
        qC = p.c;
        Solve_Deflated_Quadratic(p, 0);
        return;
    }
    const Split parts = form == Form::General ? Split_Of(cubic, m) : Split::None;
    split = parts != Split::None;
    if (split) {
        // Each group of roots from its own terms, unscaled.
        if (parts == Split::Large_Root) {
            *real1 = (-b) / a;
            qA = b;
            qB = c;
            qC = d;
        } else {
            *real1 = (-d) / c;
            qA = a;
            qB = b;
            qC = c;
        }
        Solve_Deflated_Quadratic(cubic, *real1);
        return;
    }
    const Cubic p = Scaled(cubic, m);
    quadratic_scaled = true;
    double x1;
    if (form == Form::CubeAndConstant) {
        // The library's cube root need not be correctly rounded (the one at
        // hand misses 1/64 = 0.25^3); a compensated Newton step settles it.
        x1 = Refine(p, std::cbrt(-p.d / p.a));
        qA = p.a;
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
        int passes;
        x1 = Root_From_Far_Left(p, m, default_newton_patience, &passes);
        const Quadratic q = Deflate(p, x1);
        qA = q.a;
        qB = q.b;
        qC = q.c;
    }
    *real1 = Times_Power_Of_Two(x1, m);
    Solve_Deflated_Quadratic(p, x1);
}

// The roots of qA, qB, qC, refined against p (in the scaled variable) where
// the quadratic is scaled with it; x1 is the first root there.
void CubicEquation::Solve_Deflated_Quadratic(const Cubic& p, double x1)
{
    double plus_real, plus_imag, minus_real, minus_imag;
    QE.Set_Quadratic_Coef(qA, qB, qC);
    QE.Get_Quadratic_Root1(&plus_real, &plus_imag);
    QE.Get_Quadratic_Root2(&minus_real, &minus_imag);
    if (!quadratic_scaled) {
        x2_real = plus_real;
        x2_imag = plus_imag;
        x3_real = minus_real;
        x3_imag = minus_imag;
        return;
    }
    if (plus_imag == 0) {
        x2_real = Refine_Deflated_Root(p, plus_real, x1, minus_real);
        x3_real = Refine_Deflated_Root(p, minus_real, x1, plus_real);
    } else {
        // The upper root of the pair is refined; the lower is its conjugate.
        const std::complex<double> z = Refine_Deflated_Pair(p, {plus_real, std::fabs(plus_imag)}, x1);
        x2_real = x3_real = z.real();
        plus_imag = std::copysign(z.imag(), plus_imag);
        minus_imag = std::copysign(z.imag(), minus_imag);
    }
    x2_real = Times_Power_Of_Two(x2_real, m);
    x2_imag = Times_Power_Of_Two(plus_imag, m);
    x3_real = Times_Power_Of_Two(x3_real, m);
    x3_imag = Times_Power_Of_Two(minus_imag, m);
}

void CubicEquation::Get_Cubic_Root2(double* real2, double* imag2)
{
    if (a == 0) return;
    *real2 = x2_real;
    *imag2 = x2_imag;
}

void CubicEquation::Get_Cubic_Root3(double* real3, double* imag3)
{
    if (a == 0) return;
    *real3 = x3_real;
    *imag3 = x3_imag;
}
