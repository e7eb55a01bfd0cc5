// A cubic a*x^3 + b*x^2 + c*x + d by its coefficients, and its derivative.
#ifndef CUBIC_H
#define CUBIC_H

struct Cubic {
    double a, b, c, d;
};

// p'(x) in the order that Newton's iteration has always used.
inline double Slope(const Cubic& p, double x)
{
    return ((p.a * 3) * x) * x + (p.b + p.b) * x + p.c;
}

#endif
