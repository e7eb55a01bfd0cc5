// A cubic's value at a complex point by the compensated Horner scheme, and
// the bound on its error.
#include "arith/CompensatedHorner.h"

#include <initializer_list>

#include "arith/ErrorFree.h"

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
    return {{re, im}, Compensated_Bound(std::fabs(re) + std::fabs(im), magnitude, complex_error_factor)};
}
