#!/usr/bin/env python3
"""Writes the fixed corpus of cubics that every platform's build must answer
with the same bytes: one equation a b c d a line, in the dialogue's input
format, a never zero. The same arguments always give the same file.

    python3 tests/platforms/corpus.py [--count N] [--seed S] > corpus.txt

Families (each a share of N, each from its own seeded generator, so that a
family's equations do not depend on the others' sizes):
  small       whole coefficients in [-10, 10]
  int_roots   a(x - r1)(x - r2)(x - r3) with whole roots, repeated ones too
  scaled      small whole cubics with all four coefficients scaled by one power
              of two or ten, or the variable scaled, up to the double range's ends
  wide        independent magnitudes 2^-1074 to 2^1023, some coefficients zero
  decimal     short decimals with exponents over the double range
  near_multi  double and triple roots split by relative gaps 1e-3 to 1e-16
  tiny_imag   a real root and a complex pair 1e-4 to 1e-16 of its size off the axis
  extremes    the double range's ends, subnormals, signed zeros, powers of two
  digits      long decimals: 17 to 40 digits, and exact midpoints between doubles
  cubes       a x^3 + d, whose root is a cube root
"""

import argparse
import math
import random
import sys
from decimal import Decimal, localcontext
from fractions import Fraction

DBL_MAX = sys.float_info.max
DBL_MIN = sys.float_info.min
DBL_TRUE_MIN = 5e-324


def token(x):
    """A double as the shortest decimal that reads back as it."""
    if x == int(x) and abs(x) < 1e16:
        s = str(int(x))
        return "-0" if x == 0 and math.copysign(1, x) < 0 else s
    return repr(x)


def random_double(rng, lo_exp=-1074, hi_exp=1023):
    """A finite double with its binary exponent uniform in [lo_exp, hi_exp]."""
    e = rng.randint(lo_exp, hi_exp)
    m = 1 + rng.getrandbits(52) / 2**52
    x = math.ldexp(m, e) if e >= -1022 else math.ldexp(rng.getrandbits(52) or 1, -1074)
    return -x if rng.getrandbits(1) else x


def poly_from_roots(a, roots):
    r1, r2, r3 = roots
    return a, -a * (r1 + r2 + r3), a * (r1 * r2 + r1 * r3 + r2 * r3), -a * r1 * r2 * r3


def small(rng):
    a = rng.choice([v for v in range(-10, 11) if v])
    return [a] + [rng.randint(-10, 10) for _ in range(3)]


def int_roots(rng):
    a = rng.choice([-3, -2, -1, 1, 2, 3, 5])
    r = [rng.randint(-30, 30) for _ in range(3)]
    shape = rng.random()
    if shape < 0.25:
        r[1] = r[0]  # a double root
    elif shape < 0.35:
        r[1] = r[2] = r[0]  # a triple root
    return list(poly_from_roots(a, r))


def scaled(rng):
    c = small(rng)
    kind = rng.random()
    if kind < 0.4:  # all four by one power of two
        t = rng.randint(-1070, 1015)
        return [math.ldexp(v, t) for v in c]
    if kind < 0.7:  # all four by one power of ten, written as decimals
        t = rng.randint(-300, 300)
        return ["0" if v == 0 else f"{v}e{t}" for v in c]
    s = 2.0 ** rng.randint(-340, 340)  # the variable by a power of two
    return [c[0] * s**3, c[1] * s * s, c[2] * s, c[3]]


def wide(rng):
    a = random_double(rng, -1022, 1023)
    rest = [0.0 if rng.random() < 0.1 else random_double(rng) for _ in range(3)]
    if rng.random() < 0.3:  # magnitudes close together, somewhere in the range
        centre = rng.randint(-1000, 1000)
        a = random_double(rng, centre - 20, centre + 20)
        rest = [random_double(rng, centre - 20, centre + 20) for _ in range(3)]
    return [a] + rest


def decimal(rng):
    def one(nonzero):
        if not nonzero and rng.random() < 0.1:
            return "0"
        digits = str(rng.randint(1, 9999))
        sign = "-" if rng.getrandbits(1) else ""
        exponent = rng.randint(-307 if nonzero else -330, 300)
        point = rng.randint(0, len(digits))
        mantissa = digits[:point] + "." + digits[point:] if point < len(digits) else digits
        return f"{sign}{mantissa}e{exponent}"
    return [one(True)] + [one(False) for _ in range(3)]


def near_multi(rng):
    a = rng.choice([1.0, -1.0, 2.0, 0.5, 3.0, rng.uniform(-10, 10) or 1.0])
    r = rng.choice([rng.randint(-20, 20) or 1, rng.uniform(-100, 100), random_double(rng, -60, 60)])
    gap = r * 10.0 ** -rng.uniform(3, 16)
    other = rng.choice([rng.uniform(-100, 100), r * rng.uniform(-3, 3), random_double(rng, -60, 60)])
    if rng.random() < 0.35:
        roots = (r - gap, r, r + gap)  # near a triple root
    else:
        roots = (r, r + gap, other)  # near a double root
    return list(poly_from_roots(a, roots))


def tiny_imag(rng):
    a = rng.choice([1.0, -1.0, 2.0, rng.uniform(-10, 10) or 1.0])
    u = rng.choice([rng.randint(-20, 20) or 1, rng.uniform(-100, 100), random_double(rng, -40, 40)])
    v = abs(u) * 10.0 ** -rng.uniform(4, 16)
    s = rng.choice([rng.uniform(-100, 100), u, random_double(rng, -40, 40)])
    # a(x - s)(x^2 - 2ux + u^2 + v^2)
    p, q = -2 * u, u * u + v * v
    return [a, a * (p - s), a * (q - s * p), -a * s * q]


EXTREMES = [
    DBL_MAX, math.nextafter(DBL_MAX, 0), DBL_MIN, math.nextafter(DBL_MIN, 0), DBL_TRUE_MIN,
    2 * DBL_TRUE_MIN, 1.0, math.nextafter(1.0, 2), math.nextafter(1.0, 0), 2.0**1023, 2.0**-1022,
    2.0**-1074, 1e308, 1e-308, 1e-320, 1e300, 1e-300, 1e154, 1e-154, 2.0**511, 2.0**-537,
    3.0, 0.1, 1e16, 2.0**53 + 2, 0.0,
]


def extremes(rng):
    def one(nonzero):
        x = rng.choice(EXTREMES) if rng.random() < 0.7 else random_double(rng)
        while nonzero and x == 0:
            x = rng.choice(EXTREMES)
        return -x if rng.getrandbits(1) else x
    return [one(True)] + [one(False) for _ in range(3)]


def digits(rng):
    def one(nonzero):
        x = random_double(rng, -1022 if nonzero else -1074, 1023)
        if rng.random() < 0.3:
            x = random_double(rng, -40, 40)
        if rng.random() < 0.5:
            # The exact midpoint between x and its neighbour away from zero:
            # a reader that rounds it wrongly gets the other neighbour.
            y = math.nextafter(x, math.copysign(math.inf, x))
            if math.isinf(y):
                y = math.nextafter(x, 0)
            mid = (Fraction(x) + Fraction(y)) / 2
            with localcontext() as context:
                context.prec = 1200
                text = format(Decimal(mid.numerator) / Decimal(mid.denominator), "e")
            return text
        n = rng.randint(17, 40)
        mantissa = str(rng.randint(10 ** (n - 1), 10**n - 1))
        exponent = math.floor(math.log10(abs(x))) - n + 1
        return ("-" if x < 0 else "") + mantissa + f"e{exponent}"
    return [one(True)] + [one(False) for _ in range(3)]


def cubes(rng):
    kind = rng.random()
    if kind < 0.3:
        a, d = rng.choice([v for v in range(-10, 11) if v]), rng.randint(-1000, 1000) or 1
    elif kind < 0.6:
        a, d = rng.uniform(-10, 10) or 1.0, rng.uniform(-1e6, 1e6)
    else:
        a, d = random_double(rng, -1022, 1023), random_double(rng)
    return [a, 0, 0, d]


FAMILIES = [
    ("small", 0.175, small),
    ("int_roots", 0.075, int_roots),
    ("scaled", 0.075, scaled),
    ("wide", 0.15, wide),
    ("decimal", 0.05, decimal),
    ("near_multi", 0.15, near_multi),
    ("tiny_imag", 0.15, tiny_imag),
    ("extremes", 0.075, extremes),
    ("digits", 0.075, digits),
    ("cubes", 0.025, cubes),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--count", type=int, default=200000, help="equations (default 200000)")
    parser.add_argument("--seed", default="cubic", help="seed (default cubic)")
    args = parser.parse_args()
    out = []
    total = 0
    for i, (name, share, make) in enumerate(FAMILIES):
        n = args.count - total if i == len(FAMILIES) - 1 else round(args.count * share)
        total += n
        rng = random.Random(f"{args.seed}/{name}")
        made = 0
        while made < n:
            eq = make(rng)
            values = [float(v) for v in eq]
            if not all(math.isfinite(v) for v in values):
                continue  # beyond the double range: the dialogue refuses it
            if values[0] == 0:
                continue  # a = 0 would end the dialogue
            out.append(" ".join(v if isinstance(v, str) else token(v) for v in eq))
            made += 1
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
