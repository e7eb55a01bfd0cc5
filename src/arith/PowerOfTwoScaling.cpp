// Power-of-two scalings of a polynomial's variable and coefficients, and the
// split of a cubic whose roots no one scaling can hold.
#include "arith/PowerOfTwoScaling.h"

#include <algorithm>
#include <limits>

namespace {

// n / k rounded up, for the degrees k = 1, 2, 3 of a cubic's terms: each a
// division by a constant, which compiles to a multiplication.
int Ceiling_Of_Quotient(int n, int k)
{
    if (k == 1) return n;
    if (k == 2) return n >= 0 ? (n + 1) / 2 : -((-n) / 2);
    return n >= 0 ? (n + 2) / 3 : -((-n) / 3);
}

bool All_Finite(const Cubic& p)
{
    return std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c) && std::isfinite(p.d);
}

}  // namespace

bool Root_Scale_Exponent(const double* coefficients, int n, int* m)
{
    const int lead = Binary_Exponent(coefficients[0]);
    bool any = false;
    for (int k = 1; k <= n; ++k) {
        if (coefficients[k] == 0) continue;
        // |coefficients[k] / coefficients[0]|^(1/k) < 2^e
        const int e = Ceiling_Of_Quotient(Binary_Exponent(coefficients[k]) - lead + 1, k);
        *m = any ? std::max(*m, e) : e;
        any = true;
    }
    if (any) *m += 1;
    return any;
}

void Scale_Coefficients(const double* coefficients, int n, int m, double* scaled, int* top)
{
    int t = std::numeric_limits<int>::min();
    for (int k = 0; k <= n; ++k) {
        if (coefficients[k] != 0) t = std::max(t, Binary_Exponent(coefficients[k]) + (n - k) * m);
    }
    for (int k = 0; k <= n; ++k) scaled[k] = Times_Power_Of_Two(coefficients[k], (n - k) * m - t);
    *top = t;
}

int Root_Scale_Exponent(const Cubic& p)
{
    if (!All_Finite(p)) return 0;
    const double coefficients[] = {p.a, p.b, p.c, p.d};
    int m = 0;
    return Root_Scale_Exponent(coefficients, 3, &m) ? m : 0;
}

Cubic Scaled(const Cubic& p, int m)
{
    if (!All_Finite(p)) return p;
    const double coefficients[] = {p.a, p.b, p.c, p.d};
    double scaled[4];
    int top;
    Scale_Coefficients(coefficients, 3, m, scaled, &top);
    return {scaled[0], scaled[1], scaled[2], scaled[3]};
}

bool Fits_One_Scaling(const Cubic& p, int m)
{
    if (!All_Finite(p)) return true;
    const double coefficients[] = {p.a, p.b, p.c, p.d};
    int top = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::max();
    for (int k = 0; k < 4; ++k) {
        if (coefficients[k] == 0) continue;
        const int e = Binary_Exponent(coefficients[k]) + (3 - k) * m;
        top = std::max(top, e);
        bottom = std::min(bottom, e);
    }
    return top - bottom < 960;
}

Split Split_Of(const Cubic& p, int m)
{
    // Bits between the two groups' sizes that make the coupling between
    // them vanish below the last bit of either.
    constexpr double separated = 64;
    if (Fits_One_Scaling(p, m)) return Split::None;
    const double ea = Binary_Exponent(p.a), eb = p.b != 0 ? Binary_Exponent(p.b) : 0,
                 ec = p.c != 0 ? Binary_Exponent(p.c) : 0, ed = Binary_Exponent(p.d);
    constexpr double none = -std::numeric_limits<double>::infinity();
    double large_root_gap = none, small_root_gap = none;
    if (p.b != 0) large_root_gap = (eb - ea) - std::max(p.c != 0 ? ec - eb : none, (ed - eb) / 2);
    if (p.c != 0) small_root_gap = (p.b != 0 && eb - ea > ec - eb ? ec - eb : (ec - ea) / 2) - (ed - ec);
    if (std::max(large_root_gap, small_root_gap) < separated) return Split::None;
    return large_root_gap >= small_root_gap ? Split::Large_Root : Split::Small_Root;
}
