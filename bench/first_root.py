#!/usr/bin/env python3
"""Which root is X1 where a real root lies below -1000000?

X1 is the real root that Newton's iteration from -1000000 reaches. For a
seeded batch of cubics whose coefficients span 1e-300..1e300 (and 1e-12..1e12),
each with three real roots, this runs the iteration as
the program defines it (each operation rounded to 53 bits, in an exponent
range without overflow, which is what the program's scaled variable gives)
and compares the root it approaches with the X1 that a build of the program
prints.

usage: bench/first_root.py PROGRAM [--count N] [--seed S]
Prints how many equations it judged, how many X1s are another root than the
iteration's, and the first few of those.
"""
import argparse
import random
import subprocess

import mpmath
from fractions import Fraction


def cubics(rnd, n):
    for spread in (300, 12):
        for _ in range(n):
            yield [rnd.choice([-1, 1]) * 10 ** rnd.uniform(-spread, spread) for _ in range(4)]


def three_real_roots(c):
    """Whether the discriminant, computed exactly, is positive."""
    a, b, cc, d = (Fraction(x) for x in c)
    return 18 * a * b * cc * d - 4 * b ** 3 * d + b * b * cc * cc - 4 * a * cc ** 3 - 27 * a * a * d * d > 0


def iterate(c):
    """The iteration's stop: two equal iterates, a zero slope, or a cycle."""
    with mpmath.workprec(53):
        a, b, cc, d = (mpmath.mpf(x) for x in c)
        x = mpmath.mpf(-1000000)
        seen = set()
        for _ in range(20000):
            slope = ((a * 3) * x) * x + (b + b) * x + cc
            if slope == 0:
                return x, "zero slope"
            nxt = ((((a + a) * x) * x) * x + (b * x) * x - d) / slope
            if nxt == x:
                return x, "converged"
            if nxt in seen:
                return x, "cycle"
            seen.add(nxt)
            x = nxt
        return x, "no stop"


def printed_first_roots(program, equations):
    text = "".join("%r %r %r %r\n" % tuple(c) for c in equations) + "0 0 0 0\n"
    out = subprocess.run([program], input=text.encode(), stdout=subprocess.PIPE).stdout.decode()
    return [mpmath.mpf(line[4:].strip()) for line in out.splitlines() if line.startswith("X1= ")]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--count", type=int, default=20000)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    chosen = [c for c in cubics(rnd, args.count) if c[0] != 0 and three_real_roots(c)]
    printed = printed_first_roots(args.program, chosen)
    judged = wrong = 0
    examples = []
    for c, x1 in zip(chosen, printed):
        stop, how = iterate(c)
        if how not in ("converged", "cycle"):
            continue
        judged += 1
        if mpmath.isinf(x1):
            hit = abs(stop) > mpmath.mpf(2) ** 1024 and mpmath.sign(stop) == mpmath.sign(x1)
        else:
            # Below the double range the printed root is a subnormal or a zero.
            hit = abs(stop - x1) <= max(abs(stop) * mpmath.mpf(2) ** -40, mpmath.mpf(2) ** -1074)
        if not hit:
            wrong += 1
            if len(examples) < 5:
                examples.append((c, mpmath.nstr(stop, 17), mpmath.nstr(x1, 17)))
    print(f"{len(chosen)} cubics with three real roots, {judged} whose iteration stops; "
          f"{wrong} print another root as X1")
    for c, stop, x1 in examples:
        print(f"  {c[0]!r} {c[1]!r} {c[2]!r} {c[3]!r}: iteration ends at {stop}, X1 = {x1}")


if __name__ == "__main__":
    main()
