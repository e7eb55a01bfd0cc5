// Exact dyadic numbers, an integer of any length times a power of two: every
// double is one, and sums, differences and products of them stay exact.
#ifndef DYADIC_H
#define DYADIC_H

#include <cstdint>
#include <vector>

// The limbs of a magnitude, least significant first: the first 16 in place,
// since allocating every intermediate would cost more than the arithmetic
// (coefficients within a hundred binades of each other keep every value of
// the exact comparisons within 512 bits), the rest on the heap.
class Limbs {
public:
    Limbs() = default;
    Limbs(std::size_t n, std::uint32_t v) { resize(n, v); }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::uint32_t& operator[](std::size_t i) { return data()[i]; }
    std::uint32_t operator[](std::size_t i) const { return data()[i]; }
    std::uint32_t back() const { return data()[count - 1]; }
    void push_back(std::uint32_t v) { resize(count + 1, v); }
    void resize(std::size_t n, std::uint32_t v);
    // Drops leading zero limbs.
    void Trim()
    {
        std::size_t n = count;
        while (n > 0 && data()[n - 1] == 0) --n;
        if (n != count) resize(n, 0);
    }

private:
    static constexpr std::size_t in_place = 16;
    std::uint32_t* data() { return on_heap ? heap.data() : local; }
    const std::uint32_t* data() const { return on_heap ? heap.data() : local; }

    std::size_t count = 0;
    bool on_heap = false;
    std::uint32_t local[in_place] = {};
    std::vector<std::uint32_t> heap;
};

// The value is (-1)^negative * magnitude * 2^exponent, the magnitude held in
// 32-bit limbs, least significant first, always odd (or empty for zero), so
// that every value has one representation.
//
// Sizes stay bounded by the inputs: a product of k doubles spans at most
// 53k bits, and a sum of such products at most their exponents' spread
// more. The largest quantity the solver forms, a polynomial of degree 10 in
// doubles from 2^-1074 to 2^1024, needs about 22,000 bits (700 limbs).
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

    // The value as (high + low) 2^exponent, 1 <= |high| <= 2, |low| at most
    // half an ulp of high, within 2^-104 of the value relative to it; zero
    // as high = low = 0.
    void Leading_Parts(double* high, double* low, long* exponent) const;

private:
    void Normalize();

    Limbs magnitude;
    long exponent = 0;
    bool negative = false;
};

#endif
