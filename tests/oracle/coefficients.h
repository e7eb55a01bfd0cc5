#ifndef TESTS_COEFFICIENTS_H
#define TESTS_COEFFICIENTS_H

#include <algorithm>
#include <cmath>

// A cubic's coefficients, a*x^3 + b*x^2 + c*x + d.
struct Coefficients {
    double a, b, c, d;
};

// How many binary orders of magnitude the non-zero coefficients span.
inline int Exponent_Spread(const Coefficients& p)
{
    int top = -100000, bottom = 100000;
    for (double v : {p.a, p.b, p.c, p.d}) {
        if (v == 0) continue;
        top = std::max(top, std::ilogb(v));
        bottom = std::min(bottom, std::ilogb(v));
    }
    return top - bottom;
}

#endif
