// The discriminant bc (bc + 18ad) - 4(ac^3 + b^3 d) - 27(ad)^2 of doubles
// x = (-1)^s M 2^e, M a whole number below 2^53, is a sum of five terms
// k M1 M2 M3 M4 2^E. Scaled by 2^-E0, E0 the least E among the non-zero
// terms, it is the whole number D = sum k M1 M2 M3 M4 2^(E - E0), zero
// exactly where the discriminant is; where D mod p is not zero, neither is
// D. With p = 2^31 - 1, 2^31 = 1 (mod p): each reduction folds the bits
// above the 31st onto those below, and 2^(E - E0) is 2^((E - E0) mod 31).
// b^2 - 3ac, two such terms, likewise.
#include "rounding/DiscriminantResidue.h"

#include <cstdint>

#include "arith/DoubleBits.h"

namespace {

using Residue = std::uint64_t;

constexpr Residue prime = (Residue(1) << 31) - 1;

// Congruent to x and below 2^31 + 8 for any 64-bit x: the first fold leaves
// less than 2^34, the second less than 2^31 + 2^3. Two such numbers
// multiply within 63 bits, and one shifted by at most 30 within 62.
Residue Folded(Residue x)
{
    x = (x & prime) + (x >> 31);
    return (x & prime) + (x >> 31);
}

// A finite double as (-1)^negative M 2^exponent with M whole.
struct Whole_Parts {
    Residue residue;  // folded M
    int exponent;
    bool negative, zero;
};

Whole_Parts Parts_Of(double x)
{
    const std::uint64_t bits = Bits_Of(x);
    const int biased = Biased_Exponent(x);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const std::uint64_t whole = biased == 0 ? fraction : fraction | (std::uint64_t(1) << 52);
    return {Folded(whole), (biased == 0 ? 1 : biased) - 1075, (bits >> 63) != 0, x == 0};
}

// The residue of D = sum k M1 M2 M3 M4 2^(E - E0) over the non-zero terms:
// zero where none is.
Residue Sum_Residue(const Residue residue[], const int exponent[], const bool negative[], const bool zero[],
                    int count)
{
    int least = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (zero[i]) continue;
        if (!any || exponent[i] < least) least = exponent[i];
        any = true;
    }
    // Each term below 2^31 + 8: eight times p exceeds the sum of five.
    Residue sum = 8 * prime;
    for (int i = 0; i < count; ++i) {
        if (zero[i]) continue;
        const Residue scaled = Folded(residue[i] << ((exponent[i] - least) % 31));
        sum = negative[i] ? sum - scaled : sum + scaled;
    }
    return Folded(sum);
}

bool Not_Zero(Residue r)
{
    return r != 0 && r != prime;
}

}  // namespace

bool Discriminant_Not_Zero(double a, double b, double c, double d)
{
    const Whole_Parts A = Parts_Of(a), B = Parts_Of(b), C = Parts_Of(c), D = Parts_Of(d);
    const Residue ad = Folded(A.residue * D.residue), bc = Folded(B.residue * C.residue);
    // The terms 18 (ad)(bc), -4 (bb)(bd), (bc)(bc), -4 (ac)(cc), -27 (ad)(ad).
    const Residue residue[5] = {Folded(18 * Folded(ad * bc)),
                                Folded(4 * Folded(Folded(B.residue * B.residue) * Folded(B.residue * D.residue))),
                                Folded(bc * bc),
                                Folded(4 * Folded(Folded(A.residue * C.residue) * Folded(C.residue * C.residue))),
                                Folded(27 * Folded(ad * ad))};
    const int exponent[5] = {A.exponent + B.exponent + C.exponent + D.exponent, 3 * B.exponent + D.exponent,
                             2 * (B.exponent + C.exponent), A.exponent + 3 * C.exponent,
                             2 * (A.exponent + D.exponent)};
    // A term is negative where an odd number of its factors, k among them,
    // are.
    const bool negative[5] = {(A.negative != B.negative) != (C.negative != D.negative), B.negative == D.negative, false,
                              A.negative == C.negative, true};
    const bool zero[5] = {A.zero || B.zero || C.zero || D.zero, B.zero || D.zero, B.zero || C.zero,
                          A.zero || C.zero, A.zero || D.zero};
    return Not_Zero(Sum_Residue(residue, exponent, negative, zero, 5));
}

bool Triple_Root_Excluded(double a, double b, double c)
{
    const Whole_Parts A = Parts_Of(a), B = Parts_Of(b), C = Parts_Of(c);
    const Residue residue[2] = {Folded(B.residue * B.residue), Folded(3 * Folded(A.residue * C.residue))};
    const int exponent[2] = {2 * B.exponent, A.exponent + C.exponent};
    const bool negative[2] = {false, A.negative == C.negative};
    const bool zero[2] = {B.zero, A.zero || C.zero};
    return Not_Zero(Sum_Residue(residue, exponent, negative, zero, 2));
}
