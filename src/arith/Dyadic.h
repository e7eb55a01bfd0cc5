// Exact dyadic numbers, an integer of any length times a power of two: every
// double is one, and sums, differences and products of them stay exact.
#ifndef DYADIC_H
#define DYADIC_H

#include <cstddef>
#include <cstdint>

// A limb of a magnitude: 64 bits where the compiler multiplies two of them
// into 128 (a 128-bit integer type, or MSVC's _umul128 on x64), 32 bits
// elsewhere. Only the speed differs: every result is the same exact value.
// CUBIC_NARROW_LIMBS asks for 32 bits anywhere, so that the tests reach that
// arithmetic on any machine.
#if !defined(CUBIC_NARROW_LIMBS) && defined(__SIZEOF_INT128__)
using Limb = std::uint64_t;
#elif !defined(CUBIC_NARROW_LIMBS) && defined(_MSC_VER) && defined(_M_X64)
#define CUBIC_LIMB_INTRINSICS
using Limb = std::uint64_t;
#else
using Limb = std::uint32_t;
#endif
constexpr int limb_bits = 8 * sizeof(Limb);

// The limbs of a magnitude, least significant first, in place: the largest
// quantity the solver forms (below) fits, so that no exact comparison
// allocates. Only the limbs in use are copied.
class Limbs {
public:
    // User-provided, so that a value-initialized Dyadic does not clear
    // every limb first.
    Limbs() {}
    Limbs(const Limbs& other) : count(other.count) { Copy_From(other); }
    Limbs& operator=(const Limbs& other)
    {
        count = other.count;
        Copy_From(other);
        return *this;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Limb* data() { return limb; }
    const Limb* data() const { return limb; }
    Limb& operator[](std::size_t i) { return limb[i]; }
    Limb operator[](std::size_t i) const { return limb[i]; }
    Limb back() const { return limb[count - 1]; }
    // n limbs, those beyond the present ones left for the caller to write.
    void Set_Size(std::size_t n);
    // Drops leading zero limbs.
    void Trim()
    {
        while (count > 0 && limb[count - 1] == 0) --count;
    }

    // 24,576 bits, beyond the 22,000 that the largest quantity needs.
    static constexpr std::size_t capacity = 24576 / limb_bits;

private:
    void Copy_From(const Limbs& other);

    std::size_t count = 0;
    Limb limb[capacity];  // those from count on are not in use
};

// The value is (-1)^negative * magnitude * 2^exponent, the magnitude held in
// limbs, least significant first, always odd (or empty for zero), so
// that every value has one representation.
//
// Sizes stay bounded by the inputs: a product of k doubles spans at most
// 53k bits, and a sum of such products at most their exponents' spread
// more. The largest quantity the solver forms, a polynomial of degree 10 in
// doubles from 2^-1074 to 2^1024, needs about 22,000 bits.
class Dyadic {
public:
    Dyadic() = default;
    explicit Dyadic(double x);  // x finite

    static Dyadic Power_Of_Two(int k);

    int Sign() const { return magnitude.empty() ? 0 : negative ? -1 : 1; }
    bool Is_Zero() const { return magnitude.empty(); }

    Dyadic operator-() const;
    Dyadic Times_Power_Of_Two(int k) const;

    friend Dyadic operator+(const Dyadic& x, const Dyadic& y);
    friend Dyadic operator-(const Dyadic& x, const Dyadic& y);
    friend Dyadic operator*(const Dyadic& x, const Dyadic& y);

    // sign(x - y)
    friend int Compare(const Dyadic& x, const Dyadic& y);

    // Whether the value is a finite double, and that double.
    bool Is_Double(double* value) const;

    // log2 |value| to within one: the exponent of its leading bit. Zero has none.
    long Leading_Exponent() const;

    // The value to about 50 bits, beyond the double range as an infinity or a
    // zero: a starting point for searches, never a result.
    double Approximation() const;

    // x / y to about 50 bits, likewise (y != 0).
    friend double Approximate_Quotient(const Dyadic& x, const Dyadic& y);

    // The value with its magnitude cut to its top `limbs` limbs (toward
    // zero): false where it has no more, and the value is exact; otherwise
    // |value - result| < 2^error_exponent.
    bool Truncated(std::size_t limbs, Dyadic* result, long* error_exponent) const;

    // The value as (high + low) 2^exponent, 1 <= |high| <= 2, |low| at most
    // half an ulp of high, within 2^-104 of the value relative to it; zero
    // as high = low = 0.
    void Leading_Parts(double* high, double* low, long* exponent) const;

private:
    // x + (-1)^negative_y |y|, into r.
    static void Sum(const Dyadic& x, const Dyadic& y, bool negative_y, Dyadic* r);
    // sign(|x| - |y|).
    static int Compare_Magnitudes(const Dyadic& x, const Dyadic& y);
    void Normalize();

    Limbs magnitude;
    long exponent = 0;
    bool negative = false;
};

#endif
