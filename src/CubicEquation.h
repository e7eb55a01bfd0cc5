#ifndef CUBIC_EQUATION_H
#define CUBIC_EQUATION_H

// The three roots of a*x^3 + b*x^2 + c*x + d = 0 (a != 0): first a real
// root, then the two roots of the quadratic left when it is divided out.
// Call Set_Cubic_Coef, then Get_Cubic_Root1, then Get_Cubic_Root2 and
// Get_Cubic_Root3: the last two read the quadratic that Get_Cubic_Root1 left.
class CubicEquation {
public:
    CubicEquation();

    void Set_Cubic_Coef(double a1, double b1, double c1, double d1);
    void Get_Cubic_Root1(double* real1);
    void Get_Cubic_Root2(double* real2, double* imag2);
    void Get_Cubic_Root3(double* real3, double* imag3);

private:
    void Get_Deflated_Root(bool plus, double* real, double* imag) const;

    double a;
    double b;
    double c;
    double d;
    // The quadratic qA*x^2 + qB*x + qC that remains once the first root is
    // divided out, in the variable scaled by the power of two that
    // Get_Cubic_Root1 chose for the coefficients a to d.
    double qA;
    double qB;
    double qC;
    // The first root in that scaled variable: the second and third roots are
    // refined against the cubic only where they cannot slide onto it.
    double x1;
};

#endif
