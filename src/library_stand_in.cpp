// TEMPORARY: a stand-in for the library's cubic_solve, so that the batch mode
// builds and runs before the library itself is merged. It is not exact for
// a = 0, nor for the order of roots that the solver finds equal; delete this
// file and the one CMake line that builds it when the library arrives.

#include <algorithm>
#include <cmath>
#include <limits>

#include "../include/cubic/cubic.h"
#include "CubicEquation.h"

namespace {

constexpr double not_a_root = std::numeric_limits<double>::quiet_NaN();

void Clear(cubic_roots* roots, int status, int count)
{
    roots->status = status;
    roots->count = count;
    roots->real_count = 0;
    roots->discriminant_sign = 0;
    for (int k = 0; k < 3; ++k) roots->re[k] = roots->im[k] = not_a_root;
}

void Put_Real(cubic_roots* roots, double x)
{
    roots->re[roots->real_count] = x;
    roots->im[roots->real_count] = 0.0;
    ++roots->real_count;
}

void Put_Pair(cubic_roots* roots, int k, double u, double v)
{
    roots->re[k] = roots->re[k + 1] = u;
    roots->im[k] = std::fabs(v);
    roots->im[k + 1] = -std::fabs(v);
}

void Solve_Cubic(double a, double b, double c, double d, cubic_roots* roots)
{
    CubicEquation equation;
    double x1, re2, im2, re3, im3;
    equation.Set_Cubic_Coef(a, b, c, d);
    equation.Get_Cubic_Root1(&x1);
    equation.Get_Cubic_Root2(&re2, &im2);
    equation.Get_Cubic_Root3(&re3, &im3);
    Put_Real(roots, x1);
    if (im2 == 0 && im3 == 0) {
        Put_Real(roots, re2);
        Put_Real(roots, re3);
        std::sort(roots->re, roots->re + 3);
        roots->discriminant_sign = x1 == re2 || re2 == re3 || x1 == re3 ? 0 : 1;
    } else {
        Put_Pair(roots, 1, re2, im2);
        roots->discriminant_sign = -1;
    }
}

void Solve_Quadratic(double b, double c, double d, cubic_roots* roots)
{
    const double discriminant = c * c - 4 * b * d;
    const double u = -c / (2 * b);
    const double w = std::sqrt(std::fabs(discriminant)) / std::fabs(2 * b);
    if (discriminant < 0) {
        Put_Pair(roots, 0, u, w);
        roots->discriminant_sign = -1;
    } else {
        Put_Real(roots, u - w);
        Put_Real(roots, u + w);
        roots->discriminant_sign = discriminant > 0 ? 1 : 0;
    }
}

}  // namespace

extern "C" int cubic_solve(double a, double b, double c, double d, cubic_roots* roots)
{
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) {
        Clear(roots, CUBIC_NOT_FINITE, 0);
    } else if (a != 0) {
        Clear(roots, CUBIC_DEGREE_3, 3);
        Solve_Cubic(a, b, c, d, roots);
    } else if (b != 0) {
        Clear(roots, CUBIC_DEGREE_2, 2);
        Solve_Quadratic(b, c, d, roots);
    } else if (c != 0) {
        Clear(roots, CUBIC_DEGREE_1, 1);
        Put_Real(roots, -d / c);
    } else {
        Clear(roots, d != 0 ? CUBIC_DEGREE_0 : CUBIC_EVERY_X, 0);
    }
    return roots->status;
}
