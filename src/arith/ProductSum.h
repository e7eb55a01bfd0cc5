// Sums of a few products of four (or two) doubles and a small integer,
// exactly, in an integer of fixed width: the discriminant and the
// coefficients of the pair's resolvent cubic without dyadic numbers of any
// length, wherever the terms' exponents lie close enough together for that
// width. Each product is formed from exact products of two doubles, which
// the terms share.
#ifndef PRODUCT_SUM_H
#define PRODUCT_SUM_H

#include <cstdint>

// Digits of 64 bits where the compiler multiplies two of them into 128, of
// 32 bits elsewhere (CUBIC_NARROW_LIMBS asks for those anywhere, so that the
// tests reach them): only the speed differs.
#if defined(__SIZEOF_INT128__) && !defined(CUBIC_NARROW_LIMBS)
using Product_Digit = std::uint64_t;
#else
using Product_Digit = std::uint32_t;
#endif
constexpr int product_digit_bits = 8 * sizeof(Product_Digit);
constexpr int significand_digits = (53 + product_digit_bits - 1) / product_digit_bits;

// x y exactly: a magnitude below 2^106, least significant digit first, the
// exponent of its lowest bit, its sign; zero where x or y is.
struct Exact_Pair {
    Product_Digit digit[2 * significand_digits];
    int exponent;
    bool negative;
    bool zero;
};

Exact_Pair Pair_Of(double x, double y);  // x, y finite

// k p q, |k| < 2^7; k p where q is null.
struct Product_Term {
    int k;
    const Exact_Pair* p;
    const Exact_Pair* q;
};

// A value as (high + low) 2^exponent, 1 <= |high| <= 2, |low| at most half an
// ulp of high, within 2^-104 of the value relative to it (as
// Dyadic::Leading_Parts gives it); zero as high = low = 0.
struct Leading_Parts {
    double high, low;
    int exponent;
};

// The sum of n <= 5 terms. False where the nonzero terms' lowest bits lie
// more than widest_spread bits apart: the caller then takes dyadic numbers.
constexpr int widest_spread = 160;
bool Exact_Product_Sum(const Product_Term* terms, int n, Leading_Parts* sum);

#endif
