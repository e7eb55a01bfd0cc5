// The three roots of a cubic equation with double coefficients, each the
// exact root rounded once to a double.
#ifndef CUBIC_EQUATION_H
#define CUBIC_EQUATION_H

struct Cubic;
struct Cubic_Scaling;
struct Distinct_Roots;
struct Quadratic;
struct Scaled_Cubic;
class Root_Offers;

// The three roots of a*x^3 + b*x^2 + c*x + d = 0 (a != 0): first a real
// root, then the two roots of the quadratic left when it is divided out.
// Call Set_Cubic_Coef, then Get_Cubic_Root1, then Get_Cubic_Root2 and
// Get_Cubic_Root3: Get_Cubic_Root1 finds all three, the last two hand out
// what it left. With a = 0 there is no cubic, and every part written is
// NaN. One object may be used by one thread at a time; objects share
// nothing.
class CubicEquation {
public:
    CubicEquation();

    void Set_Cubic_Coef(double a1, double b1, double c1, double d1);
    void Get_Cubic_Root1(double* real1);
    void Get_Cubic_Root2(double* real2, double* imag2);
    void Get_Cubic_Root3(double* real3, double* imag3);
    // After Get_Cubic_Root1, with finite coefficients: the exact sign of the
    // discriminant, 1 for three distinct real roots, 0 for a multiple root,
    // -1 for a complex pair (0 where a = 0).
    int Get_Discriminant_Sign() const;

    // For a caller that puts the real roots in order itself, as the
    // library's call does: X1 may then be any real root, and nothing is
    // spent on finding the one Newton's iteration from -1000000 reaches.
    // The roots are the same doubles; only which real root is X1 may differ.
    friend void Leave_First_Root_Free(CubicEquation& equation);

    // For a caller that has scaled the cubic (Scaling_Of, may_split true)
    // and tried the common path of distinct roots (DistinctRoots.h) itself,
    // as the library's call does: where that path applies (d and b or c
    // non-zero), Get_Cubic_Root1 then takes that scaling, which must outlive
    // the call, and goes to the general solver at once rather than make
    // either again.
    friend void Leave_Common_Path_Out(CubicEquation& equation, const Cubic_Scaling& scaling);

private:
    struct Offered;

    bool Take_Distinct_Roots(const Distinct_Roots& roots, const Cubic_Scaling& scaling, double* real1);
    void Estimate_Roots(Root_Offers& rounding, const Cubic_Scaling& scaling, double* real1);
    void Solve_Quadratic_Beside_Zero(const Cubic& cubic, Root_Offers& rounding);
    double Solve_Split(const Cubic& cubic, bool large, Root_Offers& rounding);
    void Solve_Deflated_Quadratic(const Scaled_Cubic& scaled, double x1, Root_Offers& rounding);
    bool Pair_Proven_By_Real_Root(const Quadratic& q, Root_Offers& rounding, const Scaled_Cubic& scaled);
    Offered Offer_Deflated_Roots(Root_Offers& rounding, const Scaled_Cubic& scaled, double plus_real,
                                 double plus_imag, double minus_real) const;
    void Offer_Scaled_Quadratic_Roots(Root_Offers& rounding) const;
    void Follow_Newton_From_Far_Left(Root_Offers& rounding) const;

    double a;
    double b;
    double c;
    double d;
    // What Get_Cubic_Root1 decides for these coefficients. The variable is
    // scaled, y = x / 2^m, so that every root has |y| < 1 (m = 0 for the
    // forms with a double root at zero).
    int m;
    bool split;             // one scaling cannot hold the roots (see Split_Of)
    bool quadratic_scaled;  // qA..qC are in y and the cubic refines their roots; else in x
    // The quadratic qA*x^2 + qB*x + qC left once the first root is divided out.
    double qA;
    double qB;
    double qC;
    // The second and third roots, in x.
    double x2_real;
    double x2_imag;
    double x3_real;
    double x3_imag;
    int discriminant_sign;
    bool first_root_free;  // see Leave_First_Root_Free
    const Cubic_Scaling* scaling_given;  // see Leave_Common_Path_Out; none where null
};

#endif
