// A complex number as two doubles: every operation on it is written out in
// double arithmetic in a fixed order, so that no library routine's rounding
// (complex division, complex absolute value, hypot) enters a result.
#ifndef COMPLEX_H
#define COMPLEX_H

struct Complex {
    double re, im;
};

#endif
