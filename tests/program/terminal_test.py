#!/usr/bin/env python3
"""The program at a terminal, as a person types: each prompt, and each
answer of the batch mode, is on the screen before the next line is typed,
although output otherwise waits in a 64 KiB buffer. Runs the program on a
pseudo-terminal and types a line only once what it waits for has arrived.

    terminal_test.py PROGRAM

Exits 77 (skipped) where no pseudo-terminal can be had.
"""
import os
import re
import select
import sys
import time

SKIPPED = 77


class Terminal:
    def __init__(self, argv):
        import pty
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.execv(argv[0], argv)
            finally:
                os._exit(127)
        self.screen = ""

    def _read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 4096)
        except OSError:  # the program has closed the terminal
            data = b""
        self.screen += data.decode("utf-8", "replace").replace("\r\n", "\n")
        return bool(data)

    def expect(self, pattern, what):
        """Waits up to five seconds for the screen to end with `pattern`."""
        deadline = time.monotonic() + 5
        while not re.search(pattern + r"\Z", self.screen):
            left = deadline - time.monotonic()
            if left <= 0 or not self._read(left):
                fail(f"expected {what} on the screen", self.screen)

    def type_line(self, line):
        os.write(self.fd, line.encode() + b"\n")

    def end_of_input(self):
        os.write(self.fd, b"\x04")

    def exit_code(self):
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and self._read(deadline - time.monotonic()):
            pass
        for _ in range(100):
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.05)
        fail("the program did not end", self.screen)


def fail(message, screen):
    print(message + "; the screen:", file=sys.stderr)
    print(screen, file=sys.stderr)
    sys.exit(1)


def dialogue(program):
    """Every prompt before its coefficient is typed, the roots before the
    next prompt."""
    t = Terminal([program])
    for name, value in zip("abcd", ["1", "-6", "11", "-6"]):
        t.expect(f"(^|\n){name}= ?", f"the prompt {name}=")
        t.type_line(value)
    t.expect("\na= ?", "the second prompt a=")
    if "\nX3= 2 + 0i\n" not in t.screen:
        fail("no roots before the second prompt", t.screen)
    for _ in range(4):
        t.type_line("0")
    if t.exit_code() != 0:
        fail("the dialogue did not end with 0", t.screen)


def batch(program):
    """Each record's line is answered before the next is typed."""
    t = Terminal([program, "--batch"])
    t.type_line("1 -6 11 -6")
    t.expect(r"\ncubic\t3\t1\t0\t2\t0\t3\t0\n", "the answer to 1 -6 11 -6")
    t.type_line("1 0 0 -8")
    t.expect(r"\ncubic\t1\t2\t[^\n]*\n", "the answer to 1 0 0 -8")
    t.end_of_input()
    if t.exit_code() != 0:
        fail("the batch did not end with 0", t.screen)


def main():
    if os.name != "posix":
        print("no pseudo-terminals here: the terminal test is skipped")
        return SKIPPED
    program = os.path.abspath(sys.argv[1])
    try:
        os.close(os.open("/dev/ptmx", os.O_RDWR | os.O_NOCTTY))
    except OSError as error:
        print(f"no pseudo-terminal ({error}): the terminal test is skipped")
        return SKIPPED
    dialogue(program)
    batch(program)
    print("2 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
