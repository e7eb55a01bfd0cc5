// Power-of-two scalings of a polynomial's variable and coefficients, and the
// split of a cubic whose roots no one scaling can hold.
#include "arith/PowerOfTwoScaling.h"

#include <algorithm>
#include <limits>

namespace {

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
    for (int k = 0; k <= n; ++k) scaled[k] = Times_Power_Of_Two_Of_Any(coefficients[k], (n - k) * m - t);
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


namespace {

// The exponent given to a zero coefficient: far enough below every other,
// scaled or not, that it drops out of each maximum below, and far enough
// above the least int that no sum of it overflows.
constexpr int zero_exponent = -(1 << 20);

// The coefficients' exponents, a's first (a != 0), each zero's
// zero_exponent.
struct Exponents {
    int e[4];
};

// False where a coefficient is not finite.
bool Exponents_Of(const Cubic& p, Exponents* x)
{
    CUBIC_ASSERT(p.a != 0);
    const double c[] = {p.a, p.b, p.c, p.d};
    int beyond = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t bits = Bits_Of(c[k]);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        beyond |= biased == 0x7ff;
        x->e[k] = biased != 0 ? biased - 1023 : (bits << 1) == 0 ? zero_exponent : Binary_Exponent(c[k]);
    }
    return !beyond;
}

bool Is_Zero(const Exponents& x, int k)
{
    return x.e[k] == zero_exponent;
}

// Root_Scale_Exponent for a != 0; 0 where b, c and d are zero.
int Scale_Exponent(const Exponents& x)
{
    const int m = std::max({x.e[1] - x.e[0] + 1, Ceiling_Of_Quotient(x.e[2] - x.e[0] + 1, 2),
                            Ceiling_Of_Quotient(x.e[3] - x.e[0] + 1, 3)});
    return m > zero_exponent / 8 ? m + 1 : 0;
}

// The largest and smallest exponent of the nonzero coefficients scaled by
// m; a zero's scaled exponent lies far below a's, which takes its place in
// the smallest.
void Scaled_Exponent_Range(const Exponents& x, int m, int* top, int* bottom)
{
    const int scaled[] = {x.e[0] + 3 * m, x.e[1] + 2 * m, x.e[2] + m, x.e[3]};
    *top = std::max({scaled[0], scaled[1], scaled[2], scaled[3]});
    const auto or_a = [&](int k) { return Is_Zero(x, k) ? scaled[0] : scaled[k]; };
    *bottom = std::min({scaled[0], or_a(1), or_a(2), or_a(3)});
}

// Within 960 binades of the largest, which lies in [1, 2), every scaled
// coefficient stays normal.
bool Within_Normal_Range(int top, int bottom)
{
    return top - bottom < 960;
}

bool Fits(const Exponents& x, int m)
{
    int top, bottom;
    Scaled_Exponent_Range(x, m, &top, &bottom);
    return Within_Normal_Range(top, bottom);
}

// Split_Of where one scaling cannot hold the cubic.
Split Split_By_Exponents(const Cubic& p, const Exponents& x)
{
    // Bits between the two groups' sizes that make the coupling between
    // them vanish below the last bit of either.
    constexpr double separated = 64;
    const auto exponent = [&](int k) { return Is_Zero(x, k) ? 0.0 : x.e[k]; };
    const double ea = exponent(0), eb = exponent(1), ec = exponent(2), ed = exponent(3);
    constexpr double none = -std::numeric_limits<double>::infinity();
    double large_root_gap = none, small_root_gap = none;
    if (p.b != 0) large_root_gap = (eb - ea) - std::max(p.c != 0 ? ec - eb : none, (ed - eb) / 2);
    if (p.c != 0) small_root_gap = (p.b != 0 && eb - ea > ec - eb ? ec - eb : (ec - ea) / 2) - (ed - ec);
    if (std::max(large_root_gap, small_root_gap) < separated) return Split::None;
    return large_root_gap >= small_root_gap ? Split::Large_Root : Split::Small_Root;
}

}  // namespace

bool Fits_One_Scaling(const Cubic& p, int m)
{
    Exponents x;
    return !Exponents_Of(p, &x) || Fits(x, m);
}

Split Split_Of(const Cubic& p, int m)
{
    Exponents x;
    if (!Exponents_Of(p, &x)) return Split::None;
    return Fits(x, m) ? Split::None : Split_By_Exponents(p, x);
}

Cubic_Scaling Scaling_Of(const Cubic& p, bool may_split)
{
    Exponents x;
    if (!Exponents_Of(p, &x)) return {0, Split::None, p, false, 0};
    const int m = Scale_Exponent(x);
    int top, bottom;
    Scaled_Exponent_Range(x, m, &top, &bottom);
    const bool fits = Within_Normal_Range(top, bottom);
    const Split split = may_split && !fits ? Split_By_Exponents(p, x) : Split::None;
    if (split != Split::None) return {m, split, p, false, 0};
    return {m,
            split,
            {Times_Power_Of_Two(p.a, 3 * m - top), Times_Power_Of_Two(p.b, 2 * m - top),
             Times_Power_Of_Two(p.c, m - top), Times_Power_Of_Two(p.d, -top)},
            fits,
            bottom - top};
}
