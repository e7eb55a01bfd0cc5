#!/usr/bin/env python3
"""Compares one build's answers to the corpus with the reference build's, byte
for byte, equation by equation. Prints the first equation that differs (its
coefficients and the lines of both answers that differ) and a summary line;
exits 1 when anything differs.

    python3 tests/platforms/compare.py NAME CORPUS REFERENCE_OUTPUT OUTPUT [--crlf]

With --crlf it also compares the output with its CR LF line ends read as LF,
which tells line-end trouble from different roots.
"""

import argparse
import sys

CRLF, LF = b"\r\n", b"\n"


def answers(output):
    # Every answer starts at its equation's first prompt. What comes before
    # the first prompt is empty; after the last prompt comes the answer to
    # the end of input.
    return output.split(b"a= ")[1:]


def show(text):
    return text.decode("ascii", "backslashreplace").replace("\r", "\\r")


class Comparison:
    def __init__(self, equations, reference, output):
        self.equations = equations
        self.ref, self.out = answers(reference), answers(output)
        self.differing = [i for i, (r, o) in enumerate(zip(self.ref, self.out)) if r != o]
        # An answer missing on either side (a build that stopped early) differs.
        self.differing += range(min(len(self.ref), len(self.out)), max(len(self.ref), len(self.out)))

    def count(self):
        """Differing equations, and whether the answer to the end of input differs."""
        n = len(self.equations)
        return sum(1 for i in self.differing if i < n), any(i >= n for i in self.differing)

    def show_first(self, name):
        i = self.differing[0]
        ref = self.ref[i] if i < len(self.ref) else b""
        out = self.out[i] if i < len(self.out) else b""
        where = f"equation {i + 1}, a b c d = {show(self.equations[i])}" if i < len(self.equations) \
            else "the end of input"
        print(f"{name}: first difference at {where}")
        if out.replace(CRLF, LF) == ref and out != ref:
            print("  only line ends: CR LF where the reference has LF")
            return
        ref_lines, out_lines = ref.split(LF), out.split(LF)
        for k in range(max(len(ref_lines), len(out_lines))):
            r = show(ref_lines[k]) if k < len(ref_lines) else "(nothing)"
            o = show(out_lines[k]) if k < len(out_lines) else "(nothing)"
            if r != o:
                print(f"  reference: {r}")
                print(f"  {name}: {o}")


def summary(name, comparison, total):
    count, end = comparison.count()
    text = f"{count} of {total} equations print differently"
    if end:
        text += ", and the answer to the end of input"
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("name")
    parser.add_argument("corpus")
    parser.add_argument("reference")
    parser.add_argument("output")
    parser.add_argument("--crlf", action="store_true", help="also compare with CR LF read as LF")
    args = parser.parse_args()
    with open(args.corpus, "rb") as f:
        equations = f.read().splitlines()
    with open(args.reference, "rb") as f:
        reference = f.read()
    with open(args.output, "rb") as f:
        output = f.read()

    total = len(equations)
    if output == reference:
        print(f"{args.name}: same bytes for all {total} equations")
        return 0
    raw = Comparison(equations, reference, output)
    raw.show_first(args.name)
    line = f"{args.name}: {summary(args.name, raw, total)}"
    if args.crlf:
        mapped = Comparison(equations, reference, output.replace(CRLF, LF))
        if mapped.differing:
            if mapped.differing[0] != raw.differing[0]:
                mapped.show_first(f"{args.name} (CR LF read as LF)")
            line += f"; with CR LF read as LF, {summary(args.name, mapped, total)}"
        else:
            line += "; with CR LF read as LF, none"
    print(line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
