// The double nearest a real number known through exact comparisons: a
// search over the doubles ordered by their bit patterns.
#include "rounding/NearestDouble.h"

#include <cmath>
#include <cstdint>

#include "arith/Contract.h"
#include "arith/DoubleBits.h"
#include "rounding/FallbackCounts.h"

#ifdef CUBIC_COUNT_FALLBACKS
Fallback_Counts fallback_counts;
#endif

namespace {

using Key = Ordered_Key;

// The half-way point between DBL_MAX and the next power of two, 2^1024 - 2^970:
// from it on, values round to infinity.
Dyadic Overflow_Threshold()
{
    return Dyadic::Power_Of_Two(1024) - Dyadic::Power_Of_Two(970);
}

// Between the doubles of keys k and k + 1.
Dyadic Midpoint_Above(Key k)
{
    if (k == -infinity_key) return -Overflow_Threshold();
    if (k + 1 == infinity_key) return Overflow_Threshold();
    return (Dyadic(Double_Of(k)) + Dyadic(Double_Of(k + 1))).Times_Power_Of_Two(-1);
}

// Of two neighbours, the one whose last bit of significand is zero (for the
// infinities, whose significand is zero, that makes ties at the overflow
// threshold go to infinity, as IEEE 754 has it).
Key Even_Of(Key k)
{
    const Key magnitude = k < 0 ? -k : k;
    return magnitude % 2 == 0 ? k : k + 1;
}

}  // namespace

Dyadic Midpoint_Above(double x)
{
    return Midpoint_Above(Key_Of(x));
}

// The answer is the smallest key k whose midpoint above is not below the
// value; the midpoint above the largest key, +infinity, is taken as
// infinite. Galloping from the start brackets k, bisection finds it. Keys
// span nearly 2^64, so the search counts in unsigned positions, key + offset.
double Nearest_Double(const Side_Of& side, double start)
{
    return Nearest_Double(side, nullptr, start);
}

double Nearest_Double(const Side_Of& side, const Quick_Side_Of& quick_side, double start)
{
    using Position = std::uint64_t;
    constexpr Position offset = Position(infinity_key) + 1;  // -infinity is at 1
    constexpr Position top = offset + Position(infinity_key);  // +infinity
    auto key_at = [](Position n) { return static_cast<Key>(n - offset); };
    int side_at_high = -1;
    auto at_or_above = [&](Position n, int* s) {
        if (n >= top) {
            *s = -1;
            return true;
        }
        if (quick_side) {
            *s = quick_side(Double_Of(key_at(n)));
            if (*s != side_undecided) return *s <= 0;
        }
        CUBIC_COUNT_FALLBACK(comparisons);
        *s = side(Midpoint_Above(key_at(n)));
        return *s <= 0;
    };
    Position n0 = std::isnan(start) ? offset : Position(Key_Of(start)) + offset;
    if (n0 >= top) n0 = top - 1;
    Position low, high;  // at_or_above(low) is false, at_or_above(high) true; 0 stands below -infinity
    int s;
    if (at_or_above(n0, &s)) {
        high = n0;
        side_at_high = s;
        for (Position step = 1;; step *= 2) {
            if (step >= high) {
                low = 0;
                break;
            }
            low = high - step;
            if (!at_or_above(low, &s)) break;
            high = low;
            side_at_high = s;
        }
    } else {
        low = n0;
        for (Position step = 1;; step *= 2) {
            high = step >= top - low ? top : low + step;
            if (at_or_above(high, &s)) {
                side_at_high = s;
                break;
            }
            low = high;
        }
    }
    while (high - low > 1) {
        const Position middle = low + (high - low) / 2;
        if (at_or_above(middle, &s)) {
            high = middle;
            side_at_high = s;
        } else {
            low = middle;
        }
    }
    // The value lies between the midpoints below and above the double at high.
    CUBIC_ASSERT(high == low + 1 && side_at_high <= 0);
    const Key k = side_at_high == 0 ? Even_Of(key_at(high)) : key_at(high);
    if (k == 0) {
        CUBIC_COUNT_FALLBACK(comparisons);
        return side(Dyadic()) < 0 ? -0.0 : 0.0;
    }
    return Double_Of(k);
}
