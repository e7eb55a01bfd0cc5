// The side of a real root of a cubic on which the midpoint between a double
// and the next lies, from a compensated evaluation where its error bound
// decides: an exact search needs exact arithmetic only for the few midpoints
// within the evaluation's error of a root or of a critical point.
#ifndef ROOT_SIDE_FILTER_H
#define ROOT_SIDE_FILTER_H

#include "arith/Cubic.h"
#include "rounding/ScaledCubic.h"

class Root_Side_Filter {
public:
    // The entered cubic and the sign of its discriminant (not zero).
    Root_Side_Filter(const Cubic& entered, int discriminant_sign);

    // sign(r_k - m), for the real roots r_0 < r_1 < r_2 (r_0 alone where the
    // discriminant is negative) and m the midpoint between x and the next
    // double above it; undecided where the bounds do not tell, or x lies
    // where the scaling cannot hold the midpoint (a zero, a subnormal, the
    // largest doubles).
    int Side(int k, double x);

    // The signs of a p' and of a (3am + b) at the midpoint last asked
    // about, where the bounds told them, else side_undecided.
    int Slope_Sign() const { return last.slope; }
    int Inflection_Sign() const { return last.inflection; }

private:
    // The signs of p, p' and 3a m + b at the midpoint, each -1, 1 or
    // undecided.
    struct Signs {
        int value, slope, inflection;
    };
    Signs Signs_At(double x);

    Signs last{};
    Cubic entered;
    int discriminant_sign;
    // The entered cubic scaled around the last binade asked for.
    Scaled_Cubic scaled;
    bool have_scaled = false;
};

#endif
