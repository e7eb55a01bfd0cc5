"""The library's own answers, from the solve_lines program beside the module.

Coefficients go to it and roots come back as bit patterns, so that the
comparison with the module is bit for bit, NaNs included.
"""
import os
import subprocess

import numpy as np


def bits(x):
    """The float64 values' bit patterns as uint64."""
    return np.ascontiguousarray(x, dtype=np.float64).view(np.uint64)


def _lines(a, b, c, d):
    columns = [bits(np.ravel(x)) for x in (a, b, c, d)]
    return "".join("%x %x %x %x\n" % row for row in zip(*(column.tolist() for column in columns)))


def solve(a, b, c, d, program=None):
    """cubic_solve on equal-length 1-d arrays: status, real_count, and the
    roots' real and imaginary parts as uint64 bit patterns of shape (n, 3)."""
    program = program or os.environ["CUBIC_SOLVE_LINES"]
    out = subprocess.run([program], input=_lines(a, b, c, d), capture_output=True, text=True, check=True).stdout
    rows = [line.split() for line in out.splitlines()]
    status = np.array([int(row[0], 16) for row in rows], dtype=np.int32)
    real_count = np.array([int(row[1], 16) for row in rows], dtype=np.int32)
    parts = np.array([[int(v, 16) for v in row[2:8]] for row in rows], dtype=np.uint64).reshape(-1, 6)
    return status, real_count, parts[:, :3], parts[:, 3:]
