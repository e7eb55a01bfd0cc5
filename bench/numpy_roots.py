"""Roots of the cubics in a file, one 'a b c d' a line, by numpy.roots.

Writes one line per cubic: the real and imaginary parts of its three roots.
"""
import sys

import numpy


def main(source, target):
    with open(source) as cubics, open(target, "w") as out:
        for line in cubics:
            try:
                roots = list(numpy.roots([float(v) for v in line.split()]))
            except numpy.linalg.LinAlgError:  # a coefficient ratio overflowed
                roots = []
            roots += [complex("nan")] * (3 - len(roots))
            out.write(" ".join("%r %r" % (float(z.real), float(z.imag)) for z in roots) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
