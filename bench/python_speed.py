"""cubic.solve beside the library's own loop, numpy.roots and a numpy closed form.

On the same 1,000,000 cubics (a, b, c, d standard normal, seed 1): the time
per equation of cubic.solve on the whole arrays, of cubic_solve in a C++ loop
(solve_lines --time, every answer stored), of numpy.roots in a Python loop
(on the first 10,000) and of Cardano's and Viete's formulas vectorised in
numpy; then each one's error against the library's roots, in units in the
last place of the root's modulus, and the fraction of roots that are the
library's bits.

    python3 bench/python_speed.py

builds the module and solve_lines in build/bench-python for this interpreter.
"""
import os
import subprocess
import sys
import time
from pathlib import Path

import numpy as np

SOURCE = Path(__file__).resolve().parent.parent
BUILD = SOURCE / "build" / "bench-python"
COUNT = 1_000_000
LOOP_COUNT = 10_000


def build():
    subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(BUILD), "-DCMAKE_BUILD_TYPE=Release", "-DCUBIC_TESTS=OFF",
                    "-DCUBIC_PYTHON=ON", "-DPython3_EXECUTABLE=" + sys.executable], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(BUILD), "--target", "cubic_module", "solve_lines", "-j2"], check=True,
                   stdout=subprocess.DEVNULL)
    sys.path.insert(0, str(BUILD / "python" / "module"))


def fastest(function, repeats):
    """The fastest of several runs, in seconds."""
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        function()
        best = min(best, time.perf_counter() - start)
    return best


def solve_lines(a, b, c, d, *options):
    columns = [np.ascontiguousarray(x).view(np.uint64).tolist() for x in (a, b, c, d)]
    lines = "".join("%x %x %x %x\n" % row for row in zip(*columns))
    return subprocess.run([str(BUILD / "python" / "solve_lines"), *options], input=lines, capture_output=True,
                          text=True, check=True).stdout


def library_roots(a, b, c, d):
    """cubic_solve's roots, from their bit patterns."""
    parts = np.array([[int(v, 16) for v in line.split()[2:]] for line in solve_lines(a, b, c, d).splitlines()],
                     dtype=np.uint64).view(np.float64)
    roots = np.empty((len(parts), 3), dtype=np.complex128)
    roots.real, roots.imag = parts[:, :3], parts[:, 3:]
    return roots


def numpy_roots_loop(a, b, c, d):
    roots = np.full((len(a), 3), complex(np.nan, np.nan))
    for k in range(len(a)):
        found = np.roots([a[k], b[k], c[k], d[k]])
        roots[k, :len(found)] = found
    return roots


def closed_form(a, b, c, d):
    """Cardano's formula where the discriminant is positive, Viete's
    trigonometric one elsewhere; real roots first, then the pair."""
    with np.errstate(all="ignore"):
        shift = -b / (3 * a)
        p = (3 * a * c - b * b) / (3 * a * a)
        q = (2 * b ** 3 - 9 * a * b * c + 27 * a * a * d) / (27 * a ** 3)
        discriminant = (q / 2) ** 2 + (p / 3) ** 3
        root = np.sqrt(np.abs(discriminant))
        u = np.cbrt(-q / 2 + root)
        v = np.cbrt(-q / 2 - root)
        one_real = np.stack([u + v + shift, -(u + v) / 2 + shift + 0.75 ** 0.5 * (u - v) * 1j,
                             -(u + v) / 2 + shift - 0.75 ** 0.5 * (u - v) * 1j], axis=-1)
        one_real[:, 1:] = np.where((np.abs(u - v) > 0)[:, None], one_real[:, 1:],
                                   one_real[:, 1:].real.astype(complex))
        m = 2 * np.sqrt(-p / 3)
        theta = np.arccos(np.clip(3 * q / (p * m), -1, 1)) / 3
        three_real = np.sort(np.stack([m * np.cos(theta - 2 * np.pi * k / 3) + shift for k in range(3)], axis=-1),
                             axis=-1).astype(complex)
    return np.where((discriminant > 0)[:, None], one_real, three_real)


def in_library_order(roots):
    """Each row's roots sorted by real part, then imaginary part, so that rows
    from different methods pair up root by root."""
    order = np.lexsort((roots.imag, roots.real), axis=-1)
    return np.take_along_axis(roots, order, axis=-1)


def accuracy(roots, reference):
    roots, reference = in_library_order(roots), in_library_order(reference)
    error = np.abs(roots - reference) / np.spacing(np.abs(reference))
    same = (roots.real.view(np.uint64) == reference.real.view(np.uint64)) & (
        roots.imag.view(np.uint64) == reference.imag.view(np.uint64))
    error = error[np.isfinite(error)]
    return np.median(error), np.max(error), np.mean(same)


def main():
    build()
    import cubic

    rng = np.random.default_rng(1)
    a, b, c, d = rng.standard_normal((4, COUNT))
    library_ns = float(solve_lines(a, b, c, d, "--time"))
    module_ns = fastest(lambda: cubic.solve(a, b, c, d), 5) / COUNT * 1e9
    reference = library_roots(a, b, c, d)
    loop_ns = fastest(lambda: numpy_roots_loop(a[:LOOP_COUNT], b[:LOOP_COUNT], c[:LOOP_COUNT], d[:LOOP_COUNT]),
                      1) / LOOP_COUNT * 1e9
    closed_ns = fastest(lambda: closed_form(a, b, c, d), 3) / COUNT * 1e9

    print("numpy %s, Python %s; %d cubics, a, b, c, d standard normal (seed 1)" %
          (np.__version__, sys.version.split()[0], COUNT))
    print("%-36s %10s %10s %14s %12s %12s" % ("", "ns/cubic", "/library", "median ulps", "max ulps", "same bits"))
    print("%-36s %10.1f %10.2f" % ("cubic_solve in a C++ loop", library_ns, 1.0))
    rows = [("cubic.solve", module_ns, cubic.solve(a, b, c, d).roots, reference),
            ("numpy.roots in a loop (first %d)" % LOOP_COUNT, loop_ns,
             numpy_roots_loop(a[:LOOP_COUNT], b[:LOOP_COUNT], c[:LOOP_COUNT], d[:LOOP_COUNT]), reference[:LOOP_COUNT]),
            ("Cardano/Viete vectorised in numpy", closed_ns, closed_form(a, b, c, d), reference)]
    for name, ns, roots, expected in rows:
        median, largest, same = accuracy(roots, expected)
        print("%-36s %10.1f %10.2f %14.3g %12.3g %11.1f%%" % (name, ns, ns / library_ns, median, largest, 100 * same))
    print("cubic.solve / C++ loop: %.2f; numpy.roots loop / cubic.solve: %.0f; closed form / cubic.solve: %.2f" %
          (module_ns / library_ns, loop_ns / module_ns, closed_ns / module_ns))


if __name__ == "__main__":
    main()
