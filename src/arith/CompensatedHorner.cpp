// A cubic's value at a real or complex point by the compensated Horner
// scheme, and the bound on its error.
#include "arith/CompensatedHorner.h"

#include <initializer_list>
#include <limits>

#include "arith/ErrorFree.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

double Bound(double size, double magnitude, double factor)
{
    return (2 * u * size + factor * u * u * magnitude) * (1 + 8 * u) + underflow_allowance;
}

// Horner's rule whose products and sums keep their rounding errors, the
// errors summed by Horner's rule of their own; magnitude is
// sum |coef| |x|^k, against which the error is bounded.
struct Compensated_Sum {
    double sum, correction, magnitude;
};

inline Compensated_Sum Compensated_Horner(const Cubic& p, double x)
{
    const Split_Factor factor = Split_Factor_Of(x);
    double sum = p.a, correction = 0, magnitude = std::fabs(p.a);
    for (const double coefficient : {p.b, p.c, p.d}) {
        double sum_error;
        const Double_Double product = Exact_Product(sum, factor);
        sum = Two_Sum(product.hi, coefficient, &sum_error);
        correction = correction * x + (product.lo + sum_error);
        magnitude = magnitude * std::fabs(x) + std::fabs(coefficient);
    }
    return {sum, correction, magnitude};
}

}  // namespace

Evaluation Evaluate(const Cubic& p, double x)
{
    const Compensated_Sum s = Compensated_Horner(p, x);
    const double value = s.sum + s.correction;
    return {value, Bound(std::fabs(value), s.magnitude, real_error_factor)};
}

Evaluation Evaluate(const Cubic& p, const Cubic& low, double x)
{
    const Compensated_Sum s = Compensated_Horner(p, x);
    const double low_value = ((low.a * x + low.b) * x + low.c) * x + low.d;
    const double value = s.sum + (s.correction + low_value);
    return {value, Bound(std::fabs(value), s.magnitude, real_error_factor)};
}

Complex_Evaluation Evaluate(const Cubic& p, Complex z)
{
    const double x = z.re, y = z.im;
    double sr = p.a, si = 0, cr = 0, ci = 0;
    const double modulus = std::fabs(x) + std::fabs(y);
    double magnitude = std::fabs(p.a);
    const Split_Factor x_factor = Split_Factor_Of(x), y_factor = Split_Factor_Of(y);
    for (const double coefficient : {p.b, p.c, p.d}) {
        // (sr + i si)(x + i y) + coefficient, each product and sum with its error.
        double e1, e2, e3;
        const Double_Double xr = Exact_Product(sr, x_factor), yi = Exact_Product(si, y_factor);
        const Double_Double yr = Exact_Product(sr, y_factor), xi = Exact_Product(si, x_factor);
        const double real = Two_Sum(Two_Sum(xr.hi, -yi.hi, &e1), coefficient, &e2);
        const double imag = Two_Sum(yr.hi, xi.hi, &e3);
        const double real_error = ((xr.lo - yi.lo) + e1) + e2;
        const double imag_error = (yr.lo + xi.lo) + e3;
        const double next_cr = (cr * x - ci * y) + real_error;
        ci = (cr * y + ci * x) + imag_error;
        cr = next_cr;
        sr = real;
        si = imag;
        magnitude = magnitude * modulus + std::fabs(coefficient);
    }
    const double re = sr + cr, im = si + ci;
    return {{re, im}, Bound(std::fabs(re) + std::fabs(im), magnitude, complex_error_factor)};
}
