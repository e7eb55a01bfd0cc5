// How often the exact fallbacks run: counted only in the measurement builds
// (bench/), which define CUBIC_COUNT_FALLBACKS.
#ifndef FALLBACK_COUNTS_H
#define FALLBACK_COUNTS_H

#ifdef CUBIC_COUNT_FALLBACKS
struct Fallback_Counts {
    long long discriminants = 0;   // signs of the discriminant decided exactly
    long long real_roots = 0;      // real roots rounded by the exact search
    long long pair_real_parts = 0;  // real parts of a pair found by exact comparisons
    long long pair_imag_parts = 0;  // imaginary parts of a pair that needed the exact discriminant
    long long rational_roots = 0;  // multiple roots rounded as exact quotients
    long long comparisons = 0;     // exact comparisons made by those searches
};
extern Fallback_Counts fallback_counts;
#define CUBIC_COUNT_FALLBACK(field) ++fallback_counts.field
#else
#define CUBIC_COUNT_FALLBACK(field)
#endif

#endif
