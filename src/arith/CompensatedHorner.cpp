// A cubic's value at a real or complex point by the compensated Horner
// scheme, and a bound on the error of the real value.
#include "arith/CompensatedHorner.h"

#include <initializer_list>
#include <limits>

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

// Every product and sum of Horner's rule keeps its rounding error, and the
// errors run through Horner's rule of their own.
Complex Evaluate(const Cubic& p, Complex z)
{
    const double x = z.re, y = z.im;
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
