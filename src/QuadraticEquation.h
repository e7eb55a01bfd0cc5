// The two roots of a quadratic equation with double coefficients, by the
// formula that avoids cancellation.
#ifndef QUADRATIC_EQUATION_H
#define QUADRATIC_EQUATION_H

// The two roots of a*x^2 + b*x + c = 0 (a != 0), each as a real and an
// imaginary part.
class QuadraticEquation {
public:
    QuadraticEquation();

    void Set_Quadratic_Coef(double a1, double b1, double c1);
    void Get_Quadratic_Root1(double* real1, double* imag1) const;
    void Get_Quadratic_Root2(double* real2, double* imag2) const;

private:
    void Get_Real_Roots(double* plus_root, double* minus_root) const;
    void Get_Complex_Root(double* real, double* imag) const;

    double a;
    double b;
    double c;
    // What Set_Quadratic_Coef derives, in the variable y = x / 2^k:
    int k;
    bool split;  // roots too far apart for any scaling: -b/a and -c/b
    double D;    // discriminant b^2 - 4ac: its sign chooses real or complex roots
    double A;    // b / (-2a): the real part both roots share
    double B;    // b^2 / (4a^2) - c/a: the square of half the distance between the roots
    double P;    // c / a: the product of the roots
};

#endif
